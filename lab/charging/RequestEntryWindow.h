// What the in-patient and out-patient request entry windows share: the user finds a patient, puts
// exams on the rows of the exam grid (each priced by the patient's rate, STAT and mark-up rules,
// with its specimen and reader) and charges them to the patient's bill under one charge-slip number;
// the charge slip is then shown for printing. Where the two windows differ in behaviour without
// differing in steps, the difference is data of `EntryWindowVariant`; the patient look-up and the
// doctor entry are each window's own.
#pragma once

#include "lab/pricing/MarkUpEngine.h"
#include "lab/pricing/MarkUpWidgets.h"
#include "lab/charging/ChargePosting.h"
#include "lab/charging/ExamGrid.h"

#include <QDialog>
#include <QSet>

#include <memory>

class QCheckBox;
class QGridLayout;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace lab {

// The exam grid as the mark-up engine sees it; a row's surcharge flag is the grid's row tag.
class GridMarkUpTable : public MarkUpTable {
public:
    explicit GridMarkUpTable(platform::EntryGrid& grid) : m_grid(grid) {}
    int Rows() const override { return m_grid.Rows(); }
    QString TextMatrix(int row, int col) const override { return m_grid.Get_CellText(row, col); }
    void setTextMatrix(int row, int col, const QString& text) override { m_grid.setCellText(row, col, text); }
    bool RowSurcharged(int row) const override { return m_grid.rowTag(row).toBool(); }

private:
    platform::EntryGrid& m_grid;
};

class RequestEntryWindow;

struct EntryWindowVariant {
    QString caption, heading;
    charging::EntryRules rules;
    posting::PostingVariant posting;
    QString printCaption;              // the charge slip viewer's caption
    bool entriesCheck = true;          // "No Entries" when the first row has no exam
    bool clearSavedOnActivate = false; // every activation re-arms the exit question
    bool doctorInEnableStep = true;    // the enable step enables the doctor code and button
    bool listsAtEveryGridSetUp = false;  // the hidden lists are filled by each grid set-up, not at the opening
    bool markUps = true;               // the mark-up engine prices the rows (chkStat, holiday, ER)
    bool seriesCheck = true;           // the user's charge-slip series is checked at the opening
    // A failed posting keeps the window as it was, its rows and patient kept for another try.
    bool keepEntriesOnFailure = false;
    // Closing asks whenever rows that were not posted are on the grid, not only before the first
    // posting.
    bool askWhileRowsUnsaved = false;
    bool printThenClear = false;       // Save/Print prints and clears for the next request, not closes
    // Save/Exit closes the window after a failed row check too (else it stays, its rows kept).
    bool exitAfterFailedCheck = true;
    // What a committed posting saved, as its messages name it before the number.
    QString savedNoun = QStringLiteral("The charge slip");
    // Places the patient part's controls, built by the base, in the patient frame's grid.
    void (*layoutPatient)(RequestEntryWindow&, QGridLayout&, const std::function<QLabel*(const char*)>&) = nullptr;
};

class RequestEntryWindow : public QDialog {
    Q_OBJECT
public:
    ~RequestEntryWindow() override;

    void setGetSpecimen(const QString& v) { m_getSpecimen = v; }
    void setGetSpecimenID(const QString& v) { m_getSpecimenID = v; }
    void setCancelled(bool v) { m_cancelled = v; }
    void setWithDonor(bool v) { m_grid->state().donor = v; }
    void setDiscounted(double v) { m_discounted = v; }
    void setDonorName(const QString& v) { m_donorName = v; }
    void Initialize_TableInput();

    // The window's steps, public for the tests that drive it as a user would.
    void Form_Load();
    // Enter in the patient box (0) or the doctor name box (1).
    virtual void txtRequestEntry_Enter(int index) = 0;
    virtual void cmdBrowse_Click() = 0;
    virtual void txtDoctorID_Enter() = 0;
    virtual void cmdBrowseDoctor_Click() = 0;
    void cmdSaveNext_Click();
    void cmdSaveExit_Click();
    void cmdSavePrint_Click();
    void cmdCancel_Click();
    void cmdExit_Click();
    void SaveRequests();
    // The print-out of the slip just saved: true when it was printed or shown; false when it was
    // not, after the report output said why. A failure it does not catch is thrown.
    virtual bool PrintChargeSlip();
    void LoadChargeSlipSetup();
    void lvwSpecimen_KeyPress(int keyAscii);

    bool printFlag() const { return m_print; }
    bool savedFlag() const { return m_saved; }
    QString chargeSlip() const { return m_chargeSlip; }
    charging::ExamGrid& examGrid() { return *m_grid; }
    charging::RowPricing& pricing() { return *m_pricing; }
    MarkUpEngine& markUps() { return *m_markUps; }
    const EntryWindowVariant& variant() const { return m_variant; }

    // Controls, by the laboratory's names.
    QLineEdit* txtRequestEntry[2] = {};
    QLabel* lblRequestEntry[8] = {};
    QLineEdit* txtAccountName = nullptr;
    QLineEdit* txtPhilhealth = nullptr;
    QLineEdit* txtDoctorID = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QLineEdit* txtStudyId = nullptr;
    QLineEdit* txtStudyName = nullptr;
    QLabel* lblisVIP = nullptr;  // lblisVIP(1); in-patient only
    QLabel* lblPackage = nullptr;
    QLabel* lblBatchTotal = nullptr;
    QLabel* lblTotalRequests = nullptr;
    QLabel* lblToday = nullptr;
    QLabel* lblHelp = nullptr;
    QGroupBox* fraTable = nullptr;
    QGroupBox* fraMarkups = nullptr;
    QGroupBox* fraSpecimen = nullptr;
    QGroupBox* fraStudy = nullptr;
    QTreeWidget* lvwSpecimen = nullptr;
    platform::EntryGrid* grdInput = nullptr;
    QCheckBox* chkHoliday = nullptr;
    QCheckBox* chkStat = nullptr;
    QCheckBox* chkERPatient = nullptr;
    QComboBox* cboTransplant = nullptr;
    QComboBox* cboDialysis = nullptr;
    QComboBox* cmbRush = nullptr;
    QPushButton* cmdSaveNext = nullptr;
    QPushButton* cmdSaveExit = nullptr;
    QPushButton* cmdSavePrint = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdBrowseDoctor = nullptr;
    QPushButton* cmdMarkUpOption = nullptr;
    QPushButton* cmdCDF = nullptr;  // hidden: "&View Patient's CDF"

public slots:
    void reject() override;

protected:
    explicit RequestEntryWindow(EntryWindowVariant variant, QWidget* parent = nullptr);
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Each window's own part of the shared steps.
    virtual void BeforeLoad() {}
    virtual void AfterClearEntry() {}
    virtual void AfterOpening() {}
    virtual void ExitConfirmed() {}  // Yes to the exit question
    virtual void AfterClose() {}
    virtual bool PatientKey(QObject*, QKeyEvent&) { return false; }  // true: the key was taken
    // The posting's patient values: hospital number, room, doctor code and name, forward flag.
    virtual posting::SlipHeader PatientHeader() const = 0;
    virtual QString patientRoom() const { return {}; }
    // The ID number the posting records: the patient box as typed, unless the window says otherwise.
    virtual QString patientIdNumber() const;
    virtual QString patientRoomClass() const { return {}; }
    virtual QString patientFeeRoomClass() const { return patientRoomClass(); }
    // The slip's number, taken before the posting's transaction.
    virtual QString TakeNumber();
    // Whatever the window needs before a posting besides the rows; shows its own message.
    virtual bool ReadyToSave() { return true; }
    void Activated();

    void EnableEntry();
    // The enable step; a correction after a failed row check runs it without moving the cell.
    void EnableEntry(bool toFirstRow);
    // An exam put on a row or a row removed: ends the wait for a correction after a failed check.
    void RowCorrected();
    void ClearEntry();
    // The controls as an opening shows them (the clear step, then what differs at an opening).
    void OpeningState();
    void FillHiddenLists();
    static void ShowClosedBill();
    // The package question for a patient under a package: true to go on; No sets the saved flag
    // and closes the window.
    bool PackageAccepted(const QString& package, bool underPackage, const QString& patientName);
    bool HasEntries() const;
    bool ConfirmResearchStudy();
    QString GetPhilHealthMembership(const QString& admissionNumber);
    QString GetDefaultPathologist();
    // The save buttons' common first steps: stopped (no entries, study not confirmed), the row
    // check failed, or the posting ran (its outcome is the print flag).
    enum class SaveStep { Stopped, CheckFailed, Posted };
    SaveStep beginSave();
    void setSaveButtons(bool enabled);

    QString m_doctorCode;
    bool m_print = false;
    bool m_saved = false;

private:
    void buildControls();

    EntryWindowVariant m_variant;
    std::unique_ptr<charging::ExamGrid> m_grid;
    std::unique_ptr<charging::RowPricing> m_pricing;
    std::unique_ptr<GridMarkUpTable> m_table;
    std::unique_ptr<MarkUpWidgets> m_markUpHost;
    std::unique_ptr<MarkUpEngine> m_markUps;
    QString m_chargeSlip, m_setting;
    QString m_getSpecimen, m_getSpecimenID, m_donorName;
    QDateTime m_requestDate;
    double m_discounted = 0;
    bool m_cancelled = false;
    bool m_closing = false;
    // The saved slip's print-out runs: the window coming back to the front from it (the keyboard
    // given back after "Reading the report...", the slip's viewer closed) is no return of the user's.
    bool m_printingSaved = false;
    bool m_refused = false;  // the last posting refused a row before taking a number
    bool m_nothingToPost = false;  // the last posting found no row to write and took no number
    // The exams (by code) whose open Item Price the window emptied when their quantity was
    // entered, and which the user has not typed again since: a save stops at their row.
    QSet<QString> m_priceToRetype;
    // After Enter in (row, column): notes an open price emptied by the quantity, or typed anew.
    void NotePriceRetyping(int row, int column);
    // Before a save: false, with the row made current and the message shown, while an emptied open
    // price waits to be typed again.
    bool OpenPricesTyped();
    // A failed row check left the save buttons off until a row is corrected or removed.
    bool m_awaitingCorrection = false;
    bool m_committed = false;  // the last posting committed
    // What a save button does once its posting has committed: the print-out (if asked), then the
    // window closed or made ready for the next patient. The posting stands whatever fails here: the
    // user reads that it is saved, under its number, and what failed, and the rows it posted leave
    // the grid before anything is read, so that no save of this window can post them again.
    void AfterCommit(bool printOut, bool thenClose);
    // The print-out of the saved slip; a failure says the save stands and offers the print-out again.
    void PrintSaved();
};

}  // namespace lab
