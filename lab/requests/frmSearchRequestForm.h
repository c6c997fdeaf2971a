// "REQUEST FORM PRINT-OUT": finds the request form of a charge slip by its number, the patient's
// last name or the official-receipt number, and opens it. Other windows drive it without showing
// it: they write into its boxes and press Search, so that only the request form shows.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lab {

class frmSearchRequestForm : public QDialog {
    Q_OBJECT
public:
    static frmSearchRequestForm& instance();

    // Finds the form and shows it. False when a read failed (the user was told why): the patient's,
    // or every read of the form's request rows; a form not found, or not searched for, is no failure.
    // With `failure`, a failed read is not told but given there, in the database's words, for a
    // caller that says it in one message with what it means to him.
    bool cmdSearch_Click(QString* failure = nullptr);
    void txtCSNum_Enter();

    QLineEdit* txtCSNum = nullptr;
    QLineEdit* txtORNum = nullptr;
    QPushButton* cmdSearch = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Each opening starts a new search: both boxes empty, the cursor in the first.
    void showEvent(QShowEvent* event) override;

private:
    frmSearchRequestForm();
    void focusFirstBox();
};

}  // namespace lab
