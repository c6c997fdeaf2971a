// "Blood Bank Communication": one visit's pending blood-bank requests, priced, for the blood bank
// to issue. The user types the quantity issued of each item (it must be the quantity asked for),
// may delay items or revoke one, and "Save and &Print" charges the issued items under a number of
// the one series for all, acknowledges them to the ward, stages the request form and prints it
// straight to the printer. Only the pending list opens it, with the six properties below.
#pragma once

#include "lab/charging/ChargePosting.h"

#include <QDialog>
#include <QString>
#include <QVector>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

namespace platform {
class AdmissionSearch;
class EntryGrid;
}

namespace lab {

class OwedPrintOut;

class frmCommBBK : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString IdNum MEMBER IdNum)
    Q_PROPERTY(QString DoctorID MEMBER DoctorID)
    Q_PROPERTY(QString PatientType MEMBER PatientType)
    Q_PROPERTY(QString RequestingNurse MEMBER RequestingNurse)
    Q_PROPERTY(int Dialysis MEMBER Dialysis)
    Q_PROPERTY(int Transplant MEMBER Transplant)
public:
    static frmCommBBK& instance();
    ~frmCommBBK() override;

    QString IdNum, DoctorID, PatientType, RequestingNurse;
    int Dialysis = 0, Transplant = 0;

    // Grid columns.
    enum Col {
        ColMarker = 0, ColCode, ColExam, ColStat, ColSpecimenId, ColSpecimen, ColRequested, ColIssued,
        ColItemPrice, ColPrice, ColAmount, ColRemarks, ColSpare, ColSection, ColCount
    };

    // The window's load: the patient, then the requests.
    void Form_Load();
    void LoadPatient();
    void LoadNurseRequest();
    void Initialize_TableInput();

    void cmdDelay_Click();
    void cmdRevoke_Click();
    void cmdExit_Click() { close(); }
    void cmdSave_Click();
    // The grid's events.
    void grdInput_CellEntered();
    void grdInput_CellChanged();
    void grdInput_KeyPress(int& keyAscii);

    bool HasEntries();
    bool SaveRequests();
    // Stages the charge-slip lines and the request-form rows of the posted items, in one
    // transaction, then prints the form. Raises on a failure of the staging.
    // Stages the user's slip lines and request-form rows, then prints the form that `form` owes.
    void PrintChargeDocuments(OwedPrintOut& form);
    // True when the form was printed (or, without a printer, shown).
    bool PrintRequestForm(const QString& typeText, const QString& sectionCode);

    // The unit price of a request row by its STAT flag, morning pick-up and the exam's STAT type,
    // with the column 3 text it shows ("STAT"/"ROUTINE").
    struct Priced {
        platform::Money price;
        QString type;
    };
    Priced PriceRow(const QString& itemID, const QString& stat, bool amPickup, platform::Money amount,
                    const QString& rowPatientType);

    platform::EntryGrid* grdInput = nullptr;
    QLabel* lblAdmNo = nullptr;
    QLabel* lblHospNo = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblAge = nullptr;
    QLabel* lblSex = nullptr;
    QLabel* lblRoom = nullptr;
    QLabel* lblRoomClass = nullptr;
    QLabel* lblAccount = nullptr;
    QLabel* lblDoctor = nullptr;
    QLabel* lblStation = nullptr;
    QLabel* lblRequestedBy = nullptr;
    QLabel* lblRequestDate = nullptr;
    QLabel* lblLabNo = nullptr;
    QLabel* lblTotal = nullptr;
    QComboBox* cboDialysis = nullptr;
    QComboBox* cboTransplant = nullptr;
    QPushButton* cmdDelay = nullptr;
    QPushButton* cmdRevoke = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdSave = nullptr;

    bool mblnSaved = false;
    QString mstrChargeSlipNo;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    frmCommBBK();
    // Checks an Issued cell against the quantity asked for: an equal one gets its Amount; another is
    // refused with the message and emptied. Whether it was accepted.
    bool AcceptIssued(int row);
    // The issued quantity of a row as a number (0 when the cell holds none).
    double issued(int row) const;
    // The rows that are charged: an issued quantity above 0 and no delay marker, up to the first
    // such row without a code.
    QVector<int> postedRows() const;
    void showTotal();

    std::shared_ptr<platform::AdmissionSearch> m_search;
    QString m_roomClassID;  // the admission's room class; empty for an out-patient visit
    QVector<QString> m_postedRequestNums;  // after a posting: the request number of each posted row
    QDateTime mdtmRequestDate;
};

}  // namespace lab
