// "Cost Center Number Verification": takes a laboratory document number, checks with the server
// that it names a cost-center document and shows that document's cost-center slip.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lab {

class frmVerification : public QDialog {
    Q_OBJECT
public:
    static frmVerification& instance();

    // 0 "&View", 1 "&Cancel".
    void cmdView_Click(int index);

    QLineEdit* txtDocNumber = nullptr;
    QPushButton* cmdView[2] = {};

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }

private:
    frmVerification();
    void ViewSlip();
};

}  // namespace lab
