// The cash assessment window: the laboratory enters the exams of a cash patient (a walk-in, a
// registered out-patient or a confined patient who pays cash), prices them on the cash basis and
// saves them as an unpaid assessment under an assessment number ("LB" & n) for the cashier. In paid
// mode (a caller hands it an official receipt first) the same rows are posted as charges instead.
//
// The exam table is the entry windows' exam grid (`ExamGrid`, with the cash rules); the price of a
// new row is the cash rate (`CashRates.h`) with the surcharge, STAT and mark-up rules; both saves
// are variants of the one posting engine, which takes the assessment number inside the save's
// transaction. A failed save keeps the rows on screen and gives its number back.
#pragma once

#include "lab/charging/ChargePosting.h"
#include "lab/charging/ExamGrid.h"
#include "lab/charging/RequestEntryWindow.h"
#include "lab/pricing/MarkUpEngine.h"
#include "lab/pricing/MarkUpWidgets.h"
#include "platform/components.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace lab {

class frmAssessmentEntry : public QDialog {
    Q_OBJECT
public:
    static frmAssessmentEntry& instance();
    ~frmAssessmentEntry() override;

    // Paid mode: set by a caller before the window is shown.
    void setOrNumber(const QString& v) { m_orNumber = v; }
    void setPaid(bool v) { m_paid = v; }
    void setItemID(const QString& v) { m_itemID = v; }
    // The last-name box's text in paid mode: the load of the window empties the box, then puts it in.
    void setPaidLastName(const QString& v) { m_paidLastName = v; }
    void setDoctorID(const QString& v) { m_doctorID = v; }
    // Set by the exam search dialog; kept only.
    void setGetSpecimen(const QString& v) { mstrSpecimen = v; }
    void setGetSpecimenID(const QString& v) { mstrSpecimenID = v; }
    void setCancelled(bool v) { mblnSearchCancelled = v; }

    void Init_CashTable();
    void Initialize_TableInput();
    bool Search_RegisteredOPD();

    // The window's steps, public for the tests that drive it as a user would.
    void Form_Load();
    void optPatientType_Click(int index);
    void txtLName_Enter();
    void txtPackageCode_Enter();
    void ExpandPackage();
    void AddExam(const QString& searchText);
    void ChangeExamType();
    void SearchDoctor(const QString& searchText);
    void txtDoctorID_Change();
    void txtDoctorID_Enter();
    // Leaving the doctor name box: false (and a message) while it is empty.
    bool txtDoctorName_Validate();
    void SetReader(const QString& searchText, const QString& examId);
    void LoadSpecimens(const QString& examId, const QString& specimenText);
    void lvwSpecimen_KeyPress(int keyAscii);
    QString GetDoctorRevenueID(const QString& doctorId);
    QString GetDefaultPathologist();
    // "Save/&Next" (0), "Save/&Print" (3), "E&xit" (4).
    void cmdSave_Click(int index);
    void cmdSaveExit_Click();
    void cmdCancel_Click();
    void chkStat_Click();
    void chkAMPickup_Click();
    // The grid's events.
    void grdInput_KeyPress(int& keyAscii);
    void grdInput_Change();
    void grdInput_LookUp();
    bool ValidateExamCodes();
    void SaveAssessment();
    void SaveRequests();
    // The print-out that "Save/&Print" asks for once the save is committed; a print-out that fails
    // says that the assessment stands and offers the print-out (never the save) again.
    void PrintSavedChargeSlip();
    // Each print-out: true when it was shown or printed; false when the report output failed and
    // said so; a failure to stage or read it is raised.
    bool PrintChargeSlip();
    bool PrintStagedChargeSlip();

    bool savedFlag() const { return mblnSaved; }
    bool assessmentSaved() const { return mblnAssessmentSaved; }
    QString assessmentNumber() const { return mstrAssessmentNum; }
    bool afterHours() const { return m_grid->state().afterHours; }
    charging::ExamGrid& examGrid() { return *m_grid; }
    MarkUpEngine& markUps() { return *m_markUps; }

    // Controls, by the laboratory's names.
    QRadioButton* optPatientType[3] = {};
    QGroupBox* fraPatientType = nullptr;
    QLineEdit* txtLName = nullptr;
    QLineEdit* txtHospNum = nullptr;
    QLineEdit* txtIdNumber = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtStatus = nullptr;
    QLineEdit* txtRoomClassId = nullptr;  // hidden
    QLineEdit* txtRoom = nullptr;         // hidden
    QLabel* lblRequest13 = nullptr;       // lblRequest(13): "Transaction No. :" or "Hospital No. :"
    QLabel* lblRequest9 = nullptr;        // lblRequest(9): "Package " (hidden)
    QComboBox* cboTransplant = nullptr;
    QComboBox* cboDialysis = nullptr;
    QLabel* lblTransplant = nullptr;
    QLabel* lblDialysis = nullptr;
    QLineEdit* txtDoctorID = nullptr;
    QLineEdit* txtDoctorName = nullptr;
    QPushButton* cmdBrowseDoctor = nullptr;
    QLineEdit* txtPackageCode = nullptr;  // hidden
    QLineEdit* txtPackageName = nullptr;  // hidden
    QPushButton* cmdBrowse = nullptr;     // hidden
    QLabel* lblDiscount = nullptr;
    QLabel* lblDiscountType = nullptr;
    QLabel* lblNetAmount = nullptr;       // hidden
    QLabel* lblAssessmentNum = nullptr;   // hidden
    QLabel* lblTotalRequests = nullptr;   // hidden: "Number of Requests"
    QCheckBox* chkAMPickup = nullptr;     // "In AM Pickup"
    QCheckBox* chkForward = nullptr;      // "Forward Result to OP-SERVICE", hidden
    QGroupBox* fraTable = nullptr;
    QGroupBox* fraMarkups = nullptr;
    QGroupBox* fraSpecimen = nullptr;
    QTreeWidget* lvwSpecimen = nullptr;
    platform::EntryGrid* grdInput = nullptr;
    QCheckBox* chkHoliday = nullptr;
    QCheckBox* chkStat = nullptr;
    QCheckBox* chkERPatient = nullptr;
    QLabel* lblBatchTotal = nullptr;
    QLabel* lblToday = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QPushButton* cmdSave[5] = {};  // indexes 0, 3, 4
    QPushButton* cmdSaveExit = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdMarkUpOption = nullptr;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmAssessmentEntry();
    void buildControls();
    void EnableEntry();
    void DisableEntry();
    void ResetEntry();
    // The reset for the next patient after a committed save: a failure in it is reported as such.
    void ResetAfterSave();
    // Enter in "Type" (withSpecimen) or the type cell changed.
    void TypeConfirmed(bool withSpecimen);
    // "P " and the amounts with the readers' fees, whatever recomputed them.
    void UpdateTotal();
    posting::SlipHeader SlipHeaderOfWindow() const;
    // After a save: what the window keeps of it.
    void TakeResult(const posting::PostingResult& result);
    bool HasExamRows() const;
    QString patientTypeText() const;

    std::unique_ptr<charging::ExamGrid> m_grid;
    std::unique_ptr<charging::RowPricing> m_pricing;
    std::unique_ptr<GridMarkUpTable> m_table;
    std::unique_ptr<MarkUpWidgets> m_markUpHost;
    std::unique_ptr<MarkUpEngine> m_markUps;
    std::shared_ptr<platform::AdmissionSearch> mobjAdmissionSearch;

    bool mblnSaved = false;
    bool mblnAssessmentSaved = false;
    QString mstrAssessmentNum, mstrPatientName, mstrSectionID, mstrAfterHours;
    QString mstrSpecimen, mstrSpecimenID;
    bool mblnSearchCancelled = false;
    bool m_clockAfterHours = false;  // after hours by the clock and the holiday, at the table set-up
    QString m_orNumber, m_itemID, m_doctorID;
    QString m_paidLastName;
    bool m_paid = false;
};

}  // namespace lab
