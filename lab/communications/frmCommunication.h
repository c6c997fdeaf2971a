// "Communication Request Entry": one ward request of one patient visit. The pending list sets the
// visit's properties and shows the window modally; the window loads the nurse's pending laboratory
// rows into the requested table, priced from the amounts the request carries, and lets the user
// delay or revoke rows, add exams (the added-exam table), print the request form without charging,
// send the request for payment, or charge and print.
//
// Every posting is a variant of the one posting engine (CommunicationPostings.h); the window only
// hands it the header and the rows of its current table. A posting that fails prints nothing and
// claims nothing; the window closes after a charge or a send for payment, whatever the result.
#pragma once

#include "lab/charging/RequestEntryWindow.h"
#include "lab/pricing/MarkUpEngine.h"
#include "lab/pricing/MarkUpWidgets.h"
#include "platform/components.h"
#include "platform/database.h"
#include "platform/entrygrid.h"

#include <QDateTime>
#include <QDialog>
#include <QPixmap>
#include <QVector>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace lab {

class frmCommunication : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString IdNum READ IdNum WRITE setIdNum)
    Q_PROPERTY(QString DoctorID READ DoctorID WRITE setDoctorID)
    Q_PROPERTY(QString PatientType READ PatientType WRITE setPatientType)
    Q_PROPERTY(QString RequestingNurse READ RequestingNurse WRITE setRequestingNurse)
    Q_PROPERTY(QString RequestDepartmentID READ RequestDepartmentID WRITE setRequestDepartmentID)
    Q_PROPERTY(int Transplant READ Transplant WRITE setTransplant)
    Q_PROPERTY(int Dialysis READ Dialysis WRITE setDialysis)
    Q_PROPERTY(bool WithDonor READ WithDonor WRITE setWithDonor)
    Q_PROPERTY(QString DonorName READ DonorName WRITE setDonorName)
    Q_PROPERTY(double Discounted READ Discounted WRITE setDiscounted)
    Q_PROPERTY(QDateTime AdmDate READ AdmDate WRITE setAdmDate)

public:
    static frmCommunication& instance();
    ~frmCommunication() override;

    // Properties the pending list sets before it shows the window.
    QString IdNum() const { return m_idNum; }
    void setIdNum(const QString& v) { m_idNum = v; }
    QString DoctorID() const { return m_doctorID; }
    void setDoctorID(const QString& v) { m_doctorID = v; }
    QString PatientType() const { return m_patientType; }
    void setPatientType(const QString& v) { m_patientType = v; }
    QString RequestingNurse() const { return m_requestingNurse; }
    void setRequestingNurse(const QString& v) { m_requestingNurse = v; }
    QString RequestDepartmentID() const { return m_requestDepartmentID; }
    void setRequestDepartmentID(const QString& v) { m_requestDepartmentID = v; }
    int Transplant() const { return m_transplant; }
    void setTransplant(int v) { m_transplant = v; }
    int Dialysis() const { return m_dialysis; }
    void setDialysis(int v) { m_dialysis = v; }
    bool WithDonor() const { return m_withDonor; }
    void setWithDonor(bool v) { m_withDonor = v; }
    QString DonorName() const { return m_donorName; }
    void setDonorName(const QString& v) { m_donorName = v; }
    double Discounted() const { return m_discounted; }
    void setDiscounted(double v) { m_discounted = v; }
    QDateTime AdmDate() const { return m_admDate; }
    void setAdmDate(const QDateTime& v) { m_admDate = v; }

    // The window's steps, public for the tests that drive it as a user would.
    void Form_Load();
    void Initialize_TableInput();
    void Initialize_TableInput_CanEdit();
    void LoadNurseRequest(platform::EntryGrid& table);
    void LoadChargeSlipSetup();
    void CheckUserChargeSlip();
    bool isVIP(const QString& strAdmNum);
    QString GetDoctorRevenueID(const QString& doctorCode);
    QString GetDefaultPathologist();
    // Buttons.
    void cmdDelay_Click();
    void Revoke();  // F3 and "&Revoke": the question, then RevokeRequest
    void RevokeRequest();
    void RevokeAddedExam();
    void cmdAdd_Click();
    void cmdPrint_Click();
    void cmdForPayment_Click();
    void cmdPrintRequestForm_Click();
    // Rows.
    void AddExam(const QString& code);
    void AddRequestedExam(const QString& code);
    void ChangeExamType(platform::EntryGrid& table);
    void LoadSpecimens(const QString& examCode, const QString& specimenText);
    void lvwSpecimen_KeyPress(int keyAscii);
    void SetReader(const QString& readerText, const QString& examCode);
    void txtRequestEntry_KeyPress(int index, int& keyAscii);
    void grdInput_KeyPress(int& keyAscii);
    void grdInput_Change();
    void grdInput_LookUp();
    void grdInput_EnterCell();
    void grdNewInput_KeyPress(int& keyAscii);
    void grdNewInput_Change();
    void grdNewInput_EnterCell();
    void InitMarkUps();
    // A click on the requested table's frame: the cursor leaves the Amount column for the Code.
    void fraTable_Click();
    // Postings and print-outs.
    void ChargeRequest();
    void SaveRequests();
    void SaveAddedRequests();
    bool SendForPayment();
    // False when the print-outs could not be staged (the posting has said what stands).
    bool PrintChargeDocuments();
    // The patient as the notice of an unlock names him with what his charge still owes.
    QString patientNamed() const;
    // Each true when its print-out was shown.
    bool PrintChargeSlip();
    void PrintRequestFormOnly();
    bool PrintRequestForm(const QString& typeText, const QString& sectionId, const QString& documentKey);
    void SaveDonorScreening();
    // Routines that no operation of the window calls.
    // Lists the laboratory's pending in-patient requests in the pending list's grid (reached by the
    // list's registered name), its first row current and bold; whether anything is pending.
    bool FillPendingListGrid();
    // Writes a master row for each member of the profile (up to 16, to the first without a code),
    // found through the exam search and priced at its first rate, under the window's charge-slip
    // number, all in one transaction; `memberNote` becomes the rows' 14th value. Whether they stand.
    bool SaveProfileItemsBySearch(const QString& profileCode, const QString& unused, const QString& memberNote);
    // Shows the second help image in the first help picture when the toggle is 1, else the first,
    // and flips the toggle.
    void ToggleHelpImage();
    // The entry windows' check of the requested table's data rows: each has a numeric code, then
    // each a numeric amount; the first that has not is made current and "Please fill-in valid Exam
    // Codes." is shown. Whether every row passed.
    bool ValidateExamCodes();

    bool savedFlag() const { return mblnSaved; }
    bool addMode() const { return mblnAddMode; }
    int requestCount() const { return mintRequestCount; }
    bool afterHours() const { return mblnAfterHours; }
    QString chargeSlipNo() const { return mstrChargeSlipNo; }
    platform::EntryGrid& currentTable() { return *mgrdCurrent; }
    MarkUpEngine& markUps() { return *m_markUps; }

    // Controls, by the laboratory's names.
    QLineEdit* txtRequestEntry[2] = {};
    QLabel* lblRequestEntry[9] = {};
    QLabel* lblPackage = nullptr;
    QLabel* lblToday = nullptr;
    QLabel* lblBatchTotal = nullptr;
    QLabel* lblisVIP = nullptr;  // lblisVIP(1)
    QLabel* imgHelpFile[1] = {};  // the help pictures
    QVector<QPixmap> imgHelp;     // the help image list: images 1 and 2
    QComboBox* cboDialysis = nullptr;
    QComboBox* cboTransplant = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QGroupBox* fraTable = nullptr;
    QGroupBox* fraNewTable = nullptr;
    QGroupBox* fraMarkups = nullptr;
    QGroupBox* fraSpecimen = nullptr;
    QTreeWidget* lvwSpecimen = nullptr;
    platform::EntryGrid* grdInput = nullptr;
    platform::EntryGrid* grdNewInput = nullptr;
    QCheckBox* chkHoliday = nullptr;
    QCheckBox* chkStat = nullptr;
    QCheckBox* chkERPatient = nullptr;
    QPushButton* cmdDelay = nullptr;
    QPushButton* cmdRevoke = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdMarkUpOption = nullptr;
    QPushButton* cmdPrintRequestForm = nullptr;
    QPushButton* cmdForPayment = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExit = nullptr;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmCommunication();
    void buildControls();
    void Unload();
    // Types and prices one requested row from the request's values (`rs` stands on the row).
    void PriceRequestedRow(platform::EntryGrid& table, int r, const platform::Recordset& rs);
    void RepriceByType(platform::EntryGrid& table);
    void ShowTotal(platform::EntryGrid& table, bool withFees);
    bool QuantityCheck();
    posting::SlipHeader Header() const;
    // The rows Send for Payment posts: those of the current table without its entry row.
    QVector<posting::SlipRow> PaymentRows() const;
    QString RoomClass() const;
    MarkUpTable& markUpTableOf(platform::EntryGrid* table);

    std::unique_ptr<GridMarkUpTable> m_inputTable, m_newInputTable;
    std::unique_ptr<MarkUpWidgets> m_markUpHost;
    std::unique_ptr<MarkUpEngine> m_markUps;
    std::shared_ptr<platform::AdmissionSearch> mobjPatientSearch;

    platform::EntryGrid* mgrdCurrent = nullptr;
    bool mblnInpatient = false;
    bool mblnAfterHours = false;
    bool mblnClockAfterHours = false;  // after hours by the clock and the holiday greeting
    bool mblnAddMode = false;
    bool mblnSaved = false;
    bool mblnLoadFailed = false;
    bool mblnRefused = false;  // the last posting was refused before anything was written
    bool mblnReturnToCode = false;
    bool mblnLookupSucceeded = false;
    bool mblnCodeRejected = false;
    bool mblnExamAccepted = false;
    bool mblnPriceChanged = false;
    int mintRequestCount = 0;
    int mintHelpToggle = 0;
    int m_maxQty = 0;
    QString mstrRequestNum, mstrStat, mstrChargeSlipNo, mstrChargeSlipSetup, mstrCurrentExam, mstrPathoSelection;
    QString mstrRemarks, mstrDonorRequestNum;
    QDateTime mdtmRequestDate, mdtmBirthDate;

    QString m_idNum, m_doctorID, m_patientType, m_requestingNurse, m_requestDepartmentID, m_donorName;
    int m_transplant = 0, m_dialysis = 0;
    bool m_withDonor = false;
    double m_discounted = 0;
    QDateTime m_admDate;
};

}  // namespace lab
