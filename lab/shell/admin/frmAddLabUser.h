// "User Rights": finds an employee by code, ticks the laboratory right codes he holds and replaces
// his grants with the ticked ones in one transaction.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace lab {

class frmAddLabUser : public QDialog {
    Q_OBJECT
public:
    static frmAddLabUser& instance();

    QLineEdit* txtEmployeeCode;
    QLineEdit* txtEmployeeName;
    QTreeWidget* lvRights;
    QTableWidget* gridSearch;
    QCheckBox* chkCheckAll;
    QPushButton* cmdSave;
    QPushButton* cmdExit;

    // True when no character of the text is a digit.
    static bool IsLastName(const QString& text);

    void Form_Load();
    // Enter in the code box: the employee and his active grants.
    void txtEmployeeCode_Enter();
    void ResetEditing();
    void chkCheckAll_Click();
    // True when the grants were replaced.
    bool cmdSave_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmAddLabUser();
    bool m_loading = false;
};

}  // namespace lab
