// "Clear Patient": one discharge notice with the patient's hospital data. The laboratory looks at
// the admission's charges and statement of account, and clears the patient for discharge once no
// request is pending. A cleared notice shows read-only. The window is shown through
// `Load_DischargeInfo`; a showing without a loaded notice offers nothing to clear.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace lab {

class frmClearPatient : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString IdNum READ idNum WRITE setIdNum)
public:
    static frmClearPatient& instance();

    void setIdNum(const QString& id) { m_idNum = id; }
    QString idNum() const { return m_idNum; }
    // Loads the notice of that admission and shows the window modally.
    void Load_DischargeInfo(const QString& strIdNum);

    void cmdSave_Click();
    void cmdIgnore_Click();
    void cmdView_Click();
    void cmdSOA_Click();

    QLineEdit *txtSname = nullptr, *txtFname = nullptr, *txtMname = nullptr;
    QLineEdit *txtHospNo = nullptr, *txtAdmNo = nullptr, *txtAdmDate = nullptr, *txtRoomNo = nullptr,
              *txtDoctor = nullptr;
    QLineEdit *txtNoticeDate = nullptr, *txtOrderDate = nullptr, *txtDischargeNurse = nullptr, *txtRemarks = nullptr;
    QLineEdit *txtClearedBy = nullptr, *txtClearDate = nullptr, *txtClearRemarks = nullptr;
    QPushButton *cmdSave = nullptr, *cmdIgnore = nullptr, *cmdView = nullptr, *cmdSOA = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    frmClearPatient();
    void clear();
    void load(const QString& idNumber);

    QString m_idNum;
    bool m_loaded = false;  // a notice is on the window
};

}  // namespace lab
