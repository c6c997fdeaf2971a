// "Result Editing": the exams of one patient that have results, red when verified and blue while
// not, and the hand-off of the chosen one to the result entry window in edit mode (where a verified
// result needs a supervisor's clearance). The list is read again at every activation, so a result
// edited or verified meanwhile shows its new state.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lab {

class frmEditResult : public QDialog {
    Q_OBJECT
public:
    static frmEditResult& instance();

    void setCSNumber(const QString& v) { m_csNumber = v; }
    QString CSNumber() const { return m_csNumber; }
    void setIdnumber(const QString& v) { m_idNumber = v; }
    QString Idnumber() const { return m_idNumber; }
    void setStatus(const QString& v) { m_status = v; }
    QString Status() const { return m_status; }
    void setViewing(bool v) { m_viewing = v; }
    bool Viewing() const { return m_viewing; }

    void Form_Activate();
    void LoadPatientExams();
    // A click on a row, Enter in the list and "&Edit Result".
    void cmdEditResult_Click();
    // Whether a row shows the verified (red) icon.
    static bool IsVerifiedIcon(const QTreeWidgetItem* item);

    QLineEdit *txtPatientName = nullptr, *txtHospNum = nullptr, *txtAge = nullptr, *txtSex = nullptr,
              *txtAccountNum = nullptr, *txtAdmNum = nullptr;
    QTreeWidget* grdResults = nullptr;
    QPushButton* cmdEditResult = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmEditResult();

    QString m_csNumber, m_idNumber, m_status;
    bool m_viewing = false;
};

}  // namespace lab
