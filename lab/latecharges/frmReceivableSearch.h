// The pick list of billed patients: the admissions whose bill is made that match a search text (an
// admission number or a last name). The late-charge window shows it modally and reads the chosen
// admission back through its properties, which outlive the closing of the window.
#pragma once

#include "lab/shared/formhelpers.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lab {

class frmReceivableSearch : public QDialog {
    Q_OBJECT
public:
    static frmReceivableSearch& instance();

    // Set by the caller before the window is shown.
    void setPatientRecord(const QString& v) { m_patientRecord = v; }
    void setListCaption(const QString& v) { m_listCaption = v; }
    void setCurrentCaption(const QString& v) { m_currentCaption = v; }
    void setPatientQuery(const QString&) {}
    void setEnableAddPatient(bool) {}
    bool EnableAddPatient() const { return false; }

    // Read back after it closed.
    bool Valid() const { return m_valid; }
    // A new showing starts without a choice.
    void ClearChoice() { m_valid = false; }
    QString HospNum() const { return m_v.value(QStringLiteral("HospNum")); }
    QString IdNum() const { return m_v.value(QStringLiteral("IdNum")); }
    QString LastName() const { return m_v.value(QStringLiteral("LastName")); }
    QString FirstName() const { return m_v.value(QStringLiteral("FirstName")); }
    QString MiddleName() const { return m_v.value(QStringLiteral("MiddleName")); }
    QString RoomID() const { return m_v.value(QStringLiteral("RoomID")); }
    QString CivilStatus() const { return m_v.value(QStringLiteral("CivilStatus")); }
    QString Sex() const { return m_v.value(QStringLiteral("Sex")); }
    QString BirthDate() const { return m_v.value(QStringLiteral("BirthDate")); }
    QString Age() const { return m_v.value(QStringLiteral("Age")); }
    QString Street() const { return m_v.value(QStringLiteral("Street")); }
    QString Barangay() const { return m_v.value(QStringLiteral("Barangay")); }
    QString Town() const { return m_v.value(QStringLiteral("Town")); }
    QString AccountNum() const { return m_v.value(QStringLiteral("AccountNum")); }
    QString Company() const { return m_v.value(QStringLiteral("Company")); }
    QString CompanyClassID() const { return m_v.value(QStringLiteral("CompanyClassID")); }
    // Never filled by this list.
    QString AdmDate() const { return {}; }
    QString DcrDate() const { return {}; }
    QString BillingDate() const { return {}; }
    QString Province() const { return {}; }
    QString BloodType() const { return {}; }
    QString Doctor() const { return {}; }
    QString DoctorCode() const { return {}; }

    // The window's steps, public for the tests that drive it as a user would.
    void Form_Load();
    void SearchPatients();
    // Select or a double click: the list's current row. An empty list chooses nothing.
    void ChooseRow();
    void cmdClose_Click();

    QComboBox* cmbSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QCheckBox* chkCurrent = nullptr;
    QLabel* lblLabel[2] = {};
    QTableWidget* grdTable = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmReceivableSearch();
    void SetUpList();
    void act(const std::function<void()>& action);

    QString m_patientRecord, m_listCaption, m_currentCaption;
    bool m_valid = false;
    modGlobal::SearchBoxEnter m_searchEnter;
    QHash<QString, QString> m_v;
};

}  // namespace lab
