// "Patient Listing": the ledger's pick list of out-patients and walk-ins. It lists, as the user
// types, the patients that the ledger's patient record finds, and hands back the chosen patient's
// hospital number and ID number (a walk-in's ID number is its hospital number). Leaving it without
// a choice sets `isCancel` and leaves the last choice's numbers as they were.
//
// `frmPatientListNew` is its twin for the ledger's second out-patient look-up: the same window
// without "Add Walkin", captioned "Form2" until its caller titles it, opening centred on the
// window in front.
#pragma once

#include "lab/shared/formhelpers.h"

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace modGlobal {
class GridFeed;
}

namespace lab {

class frmReceivablePatientList : public QDialog {
    Q_OBJECT
public:
    static frmReceivablePatientList& instance();

    QString SearchString;
    short ListOption = 0;  // 4 out-patients of the current visit, 5 previous ones too; 1 allows "Add Walkin"
    QString HospNumber;
    QString Idnumber;
    bool isCancel = false;
    QString DrugID() const { return m_drugID; }

    // Loads the window and shows it modally.
    int Show();
    // Lists the matching patients, reading them as the list shows them (more as the user scrolls).
    void PatientList(const QString& strSearch, short intOption);
    // The rows the list has read so far (tests: what opening the list cost).
    qint64 rowsRead() const;
    ~frmReceivablePatientList() override;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdAddWalkIn_Click();
    void chkAuto_Click();

    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    QTableWidget* flexMSHList = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QCheckBox* chkAuto = nullptr;
    QPushButton* cmdAddWalkIn = nullptr;

    void reject() override { cmdCancel_Click(); }

protected:
    // What tells the twins apart.
    struct Variant {
        QString objectName;
        QString caption;
        bool addWalkIn;      // has the "Add Walkin" button
        bool centreOnOwner;  // opens centred on the window in front
    };
    explicit frmReceivablePatientList(const Variant& variant);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();

    Variant m_variant;

    QString m_drugID;
    int m_upCounter = 0;
    std::unique_ptr<modGlobal::GridFeed> m_feed;
    modGlobal::SearchBoxEnter m_searchEnter;
};

class frmPatientListNew : public frmReceivablePatientList {
    Q_OBJECT
public:
    static frmPatientListNew& instance();

private:
    frmPatientListNew();
};

}  // namespace lab
