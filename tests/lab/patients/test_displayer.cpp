// The displayer window: prepared by its caller, listed through its search box, and a chosen row
// written into the window the mode names: the out-patient entry (a small host here), the ledger.
// Also the ledger's registered-visit search and its second out-patient look-up with the twin list.
#include "backends/qtui/qt_entry_grid.h"
#include "lab/patients/frmDisplayOutPatient.h"
#include "lab/patients/frmProcPosted.h"
#include "lab/patients/frmReceivablePatientList.h"
#include "tests/lab/patients/patients_fixture.h"
#include "tests/support/menu_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace patientstest;
using lab::DisplayerTarget;
using lab::frmDisplayOutPatient;

namespace {
// The dialog fake files modal windows under this class name, and both the onModal handlers and
// modalCount look the displayer up by it.
const QString kDisplayer = QStringLiteral("lab::frmDisplayOutPatient");
}  // namespace

// The boxes of the out-patient entry window that the displayer writes into.
class EntryHost : public QDialog, public lab::DisplayerHost {
public:
    // Gives the displayer the boxes it writes into: an ID box, five labels, and a 15-column, 2-row
    // exam grid. The doctor box starts disabled, so its later enabled state shows that
    // displayerPatientWritten ran.
    EntryHost() {
        id = new QLineEdit(this);
        for (QLabel*& l : labels) l = new QLabel(this);
        grid = new qtui::QtEntryGrid(this);
        grid->setCols(15);
        grid->setRows(2);
        doctor = new QLineEdit(this);
        doctor->setEnabled(false);
    }
    QLineEdit* displayerIdBox() override { return id; }
    // Indexes outside 0..4 give null instead of reading past the array.
    QLabel* displayerLabel(int index) override { return index >= 0 && index < 5 ? labels[index] : nullptr; }
    platform::EntryGrid* displayerExamGrid() override { return grid; }
    // Enabling the doctor box is the only visible effect of this callback, and the tests check it
    // to tell that a patient was written.
    void displayerPatientWritten() override { doctor->setEnabled(true); }

    // Returns six strings: the ID box, then labels 0 to 4. A host nothing was written to gives six
    // empty strings, which the no-choice tests compare against.
    QStringList texts() const {
        QStringList out{id->text()};
        for (QLabel* l : labels) out << l->text();
        return out;
    }
    QStringList row1() const {
        QStringList out;
        // These are grid row 1, the first exam row, at columns 1, 2, 3, 6, 7, 8 and 9. They match,
        // in order, the Code, Exam Description, Type, Qty, Item Price, Price and Amount fields in
        // the communication-entry cases.
        for (int c : {1, 2, 3, 6, 7, 8, 9}) out << grid->Get_CellText(1, c);
        return out;
    }

    QLineEdit* id;
    QLabel* labels[5];
    qtui::QtEntryGrid* grid;
    QLineEdit* doctor;
};

class Displayer : public PatientWindowsTest {
protected:
    void SetUp() override {
        PatientWindowsTest::SetUp();
        // Each test gets a fresh code search in the globals. Its SearchMode is checked after a
        // mode 0 choice.
        lab::G().gobjCodeSearch = std::shared_ptr<platform::CodeSearch>(lab::G().components->createCodeSearch());
        // Exam 1001 is the only code the code search can resolve. Request 2612040B asks for 9999,
        // so that row comes back with no name and zero prices.
        support::insertRows(conn, "Build_File.tbCoLabExam", {"LabExamID", "LabExam", "SectionID"},
                            {{"1001", "COMPLETE BLOOD COUNT", "H"}});
        // Of these four requests, the mode 0 test expects only 2612031B and 2612040B in the list.
        support::insertRows(conn, "Station.tbNurseCommunicationFile",
                            {"IDNum", "HospNum", "RequestNum", "ItemID", "Quantity", "Amount", "Stat", "PatientType",
                             "StationID", "RequestDate", "RequestingNurse", "RecordStatus"},
                            {{"2612031B", "0010001", "RQ1", "1001", 2, 280.0, "Y", "O", "OPD", "2026-12-07 08:40:00", "NURSE A", QVariant()},
                             {"2612040B", "0010002", "RQ2", "9999", 1, 150.0, "N", "O", "ER", "2026-12-07 08:50:00", "NURSE B", QVariant()},
                             // charged already, and a ward request: not listed
                             {"2612031B", "0010001", "RQ0", "1001", 1, 280.0, "N", "O", "OPD", "2026-12-06 08:40:00", "NURSE A", "P"},
                             {"2612015", "0010001", "RQ3", "1001", 1, 350.0, "N", "I", "MED", "2026-12-07 08:45:00", "NURSE C", QVariant()}});
        // Routes the out-patient entry target to this fixture's host. TearDown sets it back to an
        // empty function so no later test reaches a destroyed host.
        lab::setDisplayerHost(DisplayerTarget::OutpatientEntry, [this] { return &host; });
        // Clearing the log here means loggedCalls and listings() count only what the test itself
        // causes, not the setup inserts.
        conn->clearCommandLog();
    }
    void TearDown() override {
        lab::setDisplayerHost(DisplayerTarget::OutpatientEntry, {});
        PatientWindowsTest::TearDown();
    }
    // Prepares the window as a caller does, puts the search text in and shows it; `act` plays the user.
    void open(int mode, const QString& text, std::function<void(frmDisplayOutPatient&)> act) {
        // Prepares the window as a caller would. The last argument reappears as the window title
        // and, with three trailing spaces, as lblTitle. The width list is in twips: mode 1 gives
        // column 0 TwipsToPixels(3500).
        modGlobal::SetUpDisplayerWindow(0, 0, 4, 2, 0, 1, QStringLiteral("  FullName       |  HospNum  |  IDNum  "),
                                        QStringLiteral("Up,Down,PgUp & PgDown Keys to Scroll"),
                                        QStringLiteral("3500,1000,1000,1000"), QStringLiteral("600,,,"),
                                        QStringLiteral("Cash Basis List"));
        frmDisplayOutPatient& d = frmDisplayOutPatient::instance();
        d.setMode(mode);
        // A space goes in first so that the next setText is a real change even when the box
        // already holds the same text, for example on a repeated open with "MORALES". That way
        // whatever reacts to the change runs on every open.
        d.txtSearchStr->setText(QStringLiteral(" "));
        d.txtSearchStr->setText(text);
        // The handler runs while the displayer is shown modally. Checks written after open()
        // therefore see the state left once act has closed it.
        platform.dialogs().onModal(kDisplayer, [act](QWidget* w) { act(*qobject_cast<frmDisplayOutPatient*>(w)); });
        d.Show();
    }
    // The registered-visit listings sent so far.
    int listings() { return int(support::loggedCalls(conn, "laboratory..sp_Search_SubRegisteredOPD").size()); }
    // One host serves every open() in a test, so a write from any earlier loop case would still
    // show in later texts().
    EntryHost host;
};

TEST_F(Displayer, SetUpShapesTheWindowAndAChoiceWritesThePatientIntoTheEntryWindow) {
    const QString hospital = QStringLiteral("W1001");
    // Mode 3 lists names. The choice is made by hospital number in column 1, and that number is
    // what sp_Search_FullCashPatient receives.
    open(3, QStringLiteral("MORALES"), [&](frmDisplayOutPatient& d) {
        EXPECT_EQ(d.windowTitle(), "Cash Basis List");
        EXPECT_EQ(d.lblTitle->text(), "Cash Basis List   ");
        EXPECT_EQ(d.lblHelpTip->text(), "Up,Down,PgUp & PgDown Keys to Scroll");
        EXPECT_TRUE(lab::G().gblnDisplayEventsOn);
        EXPECT_FALSE(lab::G().gblnDisplaySelected);
        EXPECT_EQ(column(d.grdDispWindow, 0), (QStringList{"MORALES, ANNA CRUZ", "MORALES, JUAN PEREZ"}));
        pick(d.grdDispWindow, 1, hospital);
        EXPECT_EQ(d.txtSearchStr->text(), "MORALES, JUAN PEREZ") << "the row's name, copied without listing again";
        d.grdDispWindow_DblClick();
    });
    // gblnDisplaySelected is false while the window is open and becomes true only after a
    // double-click choice.
    EXPECT_TRUE(lab::G().gblnDisplaySelected);
    EXPECT_EQ(support::loggedCalls(conn, "laboratory..sp_Search_FullCashPatient").value(0).params,
              (QVariantList{hospital}));
    const QStringList t = host.texts();
    EXPECT_EQ(t.value(0), hospital);
    // In mode 3, label 0 stays empty and label 1 gets the sex.
    EXPECT_EQ(t.mid(1, 2), (QStringList{"", "M"}));
    EXPECT_FALSE(t.value(3).isEmpty()) << "the age from the birth date";
    EXPECT_EQ(t.mid(4), (QStringList{"MORALES, JUAN", hospital}));
    // After a write, the ID box is locked and the doctor box is opened.
    EXPECT_FALSE(host.id->isEnabled());
    EXPECT_TRUE(host.doctor->isEnabled());
}

// Each case reopens the window with the same host. Cancelling, pressing Escape, or pressing Enter
// or double-clicking on an empty list must leave all six texts empty and the ID box enabled.
TEST_F(Displayer, LeavingWithoutAChoiceWritesNothing) {
    struct Case {
        const char* how;
        QString text;
        std::function<void(frmDisplayOutPatient&)> act;
    } cases[] = {
        {"Cancel", QStringLiteral("MORALES"), [](frmDisplayOutPatient& d) { d.cmdSearch->click(); }},
        {"Escape", QStringLiteral("MORALES"), [](frmDisplayOutPatient& d) { pressKey(d.grdDispWindow, Qt::Key_Escape); }},
        {"Enter with an empty list", QStringLiteral("NOBODY"),
         [](frmDisplayOutPatient& d) { pressKey(d.txtSearchStr, Qt::Key_Return); }},
        {"double click on an empty list", QStringLiteral("NOBODY"), [](frmDisplayOutPatient& d) { d.grdDispWindow_DblClick(); }},
    };
    for (const Case& c : cases) {
        open(3, c.text, c.act);
        EXPECT_FALSE(lab::G().gblnDisplaySelected) << c.how;
        EXPECT_EQ(host.texts(), (QStringList{"", "", "", "", "", ""})) << c.how;
        EXPECT_TRUE(host.id->isEnabled()) << c.how;
    }
}

TEST_F(Displayer, SearchBoxAndGridKeys) {
    // "GARCIA" is a prefix of "GARCIANO", so both patients' visits are listed, four rows in all.
    open(1, QStringLiteral("GARCIA"), [&](frmDisplayOutPatient& d) {
        // GARCIA's two visits and GARCIANO's two.
        ASSERT_EQ(d.grdDispWindow->rowCount(), 4);
        EXPECT_EQ(d.grdDispWindow->columnWidth(0), modGlobal::TwipsToPixels(3500)) << "mode 1 sizes its columns";
        // Down in the search box moves to grid index 1. With only one row listed it stays at index
        // 0 instead.
        pressKey(d.txtSearchStr, Qt::Key_Down);
        EXPECT_EQ(d.grdDispWindow->currentRow(), 1) << "grid row 2";

        // AutoSearch clear: typing lists nothing, Enter lists.
        d.chkAutoSearch->setChecked(false);
        // Auto search is off, so setText alone must not add a listing. The Enter on the next lines
        // adds exactly one.
        const int before = listings();
        d.txtSearchStr->setText(QStringLiteral("GARCIANO"));
        EXPECT_EQ(listings(), before);
        pressKey(d.txtSearchStr, Qt::Key_Return);
        EXPECT_EQ(listings(), before + 1);
        ASSERT_EQ(d.grdDispWindow->rowCount(), 2);

        // Backspace on one character lists at once, for the text still in the box.
        d.txtSearchStr->setText(QStringLiteral("2612031"));
        pressKey(d.txtSearchStr, Qt::Key_Return);
        ASSERT_EQ(d.grdDispWindow->rowCount(), 1);
        pressKey(d.txtSearchStr, Qt::Key_Down);
        EXPECT_EQ(d.grdDispWindow->currentRow(), 0) << "grid row 1 with one row listed";
        d.txtSearchStr->setText(QStringLiteral("G"));
        // Auto search is still off here, so the relisting to four rows comes from the Backspace
        // handling, not from the text change.
        pressKey(d.txtSearchStr, Qt::Key_Backspace);
        EXPECT_EQ(d.grdDispWindow->rowCount(), 4);

        // Moving through the grid copies the row's name without listing; Enter in the grid chooses.
        const int moved = listings();
        // Moving the current cell copies that row's name into the search box but leaves the
        // listing count unchanged.
        d.grdDispWindow->setCurrentCell(2, 0);
        EXPECT_EQ(d.txtSearchStr->text(), d.grdDispWindow->item(2, 0)->text());
        EXPECT_EQ(listings(), moved);
        // In mode 1, column 1 holds visit numbers. Choosing 2612040B writes that visit number into
        // the host's ID box.
        pick(d.grdDispWindow, 1, QStringLiteral("2612040B"));
        pressKey(d.grdDispWindow, Qt::Key_Return);
    });
    EXPECT_TRUE(lab::G().gblnDisplaySelected);
    EXPECT_EQ(host.id->text(), "2612040B");
}

TEST_F(Displayer, ModeOneVisitGoesToTheEntryWindowWithItsNumbers) {
    // Enter in the search box with a single row listed chooses it directly, without a double
    // click.
    open(1, QStringLiteral("2612031B"), [&](frmDisplayOutPatient& d) { pressKey(d.txtSearchStr, Qt::Key_Return); });
    // The entry window's own pair: the visit in the ID box, the person's number in the fifth label.
    const QStringList t = host.texts();
    // Unlike mode 3, mode 1 fills label 0 with "HMO01".
    EXPECT_EQ(t.mid(0, 3), (QStringList{"2612031B", "HMO01", "M"}));
    EXPECT_FALSE(t.value(3).isEmpty());
    EXPECT_EQ(t.mid(4), (QStringList{"DE LEON, RICARDO MANALO", "0010001"}));
    EXPECT_FALSE(host.id->isEnabled());
    EXPECT_TRUE(host.doctor->isEnabled());
}

// Mode 0 with an empty search lists the pending requests. For 2612031B the amount is 2 × 280.00 =
// 560.00, Stat "Y" gives STAT and "N" gives ROUTINE.
TEST_F(Displayer, CommunicationEntryFillsTheFirstExamRow) {
    struct Case {
        QString id;
        QStringList row;  // Code, Exam Description, Type, Qty, Item Price, Price, Amount
    } cases[] = {
        {"2612031B", {"1001", "COMPLETE BLOOD COUNT", "STAT", "2", "280.00", "280.00", "560.00"}},
        // an exam code the code search does not know: no name, no price
        {"2612040B", {"9999", "", "ROUTINE", "1", ".00", ".00", ".00"}},
    };
    for (const Case& c : cases) {
        open(0, QString(), [&](frmDisplayOutPatient& d) {
            EXPECT_EQ(column(d.grdDispWindow, 0), (QStringList{"2612031B", "2612040B"}));
            pick(d.grdDispWindow, 0, c.id);
            d.grdDispWindow_DblClick();
        });
        EXPECT_EQ(host.id->text(), c.id);
        EXPECT_EQ(host.row1(), c.row) << c.id.toStdString();
        // After each choice the code search is still in search mode.
        EXPECT_TRUE(lab::G().gobjCodeSearch->SearchMode());
    }
}

// Mode 1 follows the ledger flag. Mode 4 goes to the ledger even with the flag false. Modes 3 and
// 0 go to the entry window even with the flag set. Print mode matters only for a ledger-bound
// choice, where it selects RePrinting.
TEST(DisplayerTarget, ModeLedgerFlagAndPrintModeChooseTheWindow) {
    struct Case {
        int mode;
        bool printMode, forLedger;
        DisplayerTarget target;
    } cases[] = {
        {1, false, false, DisplayerTarget::OutpatientEntry}, {1, true, false, DisplayerTarget::OutpatientEntry},
        {1, false, true, DisplayerTarget::Ledger},           {1, true, true, DisplayerTarget::RePrinting},
        {4, false, false, DisplayerTarget::Ledger},          {4, true, false, DisplayerTarget::RePrinting},
        {3, false, true, DisplayerTarget::OutpatientEntry},  {0, false, true, DisplayerTarget::OutpatientEntry},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lab::displayerTargetOf(c.mode, c.printMode, c.forLedger), c.target)
            << c.mode << " " << c.printMode << " " << c.forLedger;
}

// The ledger's registered-visit search and second out-patient look-up.
class LedgerSearches : public Displayer {
protected:
    // The ledger is shown after the base SetUp, so the seeded rows and the host routing are
    // already in place. TearDown hides it before the base teardown runs.
    void SetUp() override {
        Displayer::SetUp();
        support::showAsMenuWindow(ledger());
    }
    void TearDown() override {
        ledger().hide();
        Displayer::TearDown();
    }
    lab::frmProcPosted& ledger() { return lab::frmProcPosted::instance(); }
    QString label(int i) { return ledger().lblRequestEntry[i]->text(); }
};

TEST_F(LedgerSearches, RegisteredVisitChosenInTheDisplayerFillsTheLedger) {
    ledger().txtRequestEntry->setText(QStringLiteral("NOBODY"));
    // For an unknown visit the search returns false without ever opening the displayer.
    EXPECT_FALSE(ledger().Search_RegisteredOPD());
    EXPECT_EQ(platform.dialogs().modalCount(kDisplayer), 0);

    // The ledger opens the displayer in mode 4, titled "Registered OPD List", with its own box
    // text copied into the search box.
    platform.dialogs().onModal(kDisplayer, [](QWidget* w) {
        auto* d = qobject_cast<frmDisplayOutPatient*>(w);
        EXPECT_EQ(d->windowTitle(), "Registered OPD List");
        EXPECT_EQ(d->mode(), 4);
        EXPECT_EQ(d->txtSearchStr->text(), "2612031");
        ASSERT_EQ(d->grdDispWindow->rowCount(), 1);
        d->grdDispWindow_DblClick();
    });
    ledger().txtRequestEntry->setText(QStringLiteral("2612031"));
    EXPECT_TRUE(ledger().Search_RegisteredOPD());
    // The short number typed in the box is replaced by the full visit number of the chosen row.
    EXPECT_EQ(ledger().txtRequestEntry->text(), "2612031B");
    EXPECT_EQ(label(0), "0010001");
    EXPECT_EQ(label(2), "") << "a visit without a discharge";
    EXPECT_EQ(label(3), "12/07/2026 08:30:00 AM");
    // Mode 4 routes to the ledger, so the entry host stays untouched.
    EXPECT_EQ(host.texts(), (QStringList{"", "", "", "", "", ""})) << "not the entry window";
}

TEST_F(LedgerSearches, SecondOutPatientLookUpAndItsTwinList) {
    ledger().txtRequestEntry->setText(QStringLiteral("2611020B"));
    ledger().SearchOutpatient();
    // A visit number sends option "5" as the first parameter of the assessment look-up.
    EXPECT_EQ(support::loggedCalls(conn, "RADIOLOGY..Radio_CashAssessmentInfo").value(0).params.value(0), "5");
    EXPECT_EQ(label(2), "GARCIA, LUZVIMINDA SORIANO");
    EXPECT_EQ(label(1), "OPD");
    EXPECT_EQ(label(3), "OPD");
    EXPECT_TRUE(ledger().cmdView->isEnabled());

    const QString twin = QStringLiteral("lab::frmPatientListNew");
    // A name opens frmPatientListNew, which has no walk-in button either as a member or as a child
    // widget. Choosing row 0 brings back W1002.
    platform.dialogs().onModal(twin, [](QWidget* w) {
        auto* l = qobject_cast<lab::frmPatientListNew*>(w);
        EXPECT_EQ(l->cmdAddWalkIn, nullptr);
        EXPECT_EQ(l->findChild<QPushButton*>(QStringLiteral("cmdAddWalkIn")), nullptr);
        EXPECT_EQ(l->txtSearch->text(), "MORALES");
        ASSERT_EQ(l->flexMSHList->rowCount(), 2);
        l->flexMSHList->setCurrentCell(0, 0);
        l->cmdOK->click();
    });
    ledger().txtRequestEntry->setText(QStringLiteral("MORALES"));
    ledger().SearchOutpatient();
    EXPECT_EQ(ledger().txtRequestEntry->text(), "W1002");
    EXPECT_EQ(label(2), "MORALES, ANNA CRUZ");

    platform.dialogs().onModal(twin, [](QWidget* w) { qobject_cast<lab::frmPatientListNew*>(w)->cmdCancel->click(); });
    ledger().txtRequestEntry->setText(QStringLiteral("NOBODY"));
    ledger().SearchOutpatient();
    // Label 0 still holds W1002 from the previous choice. The counts below show both look-ups used
    // the twin list and never the receivable list.
    EXPECT_EQ(label(0), "W1002") << "leaving the list changes nothing";
    EXPECT_EQ(platform.dialogs().modalCount(twin), 2);
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReceivablePatientList")), 0);
}

// The two list windows differ in caption and in whether a walk-in button exists, and both have the
// same six named children.
TEST(PatientLists, TheTwinsDifferOnlyInTheirData) {
    struct Case {
        QDialog* window;
        const char* caption;
        bool addWalkIn;
    } cases[] = {
        {&lab::frmReceivablePatientList::instance(), "Patient Listing", true},
        {&lab::frmPatientListNew::instance(), "Form2", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.window->windowTitle(), c.caption);
        EXPECT_EQ(c.window->findChild<QPushButton*>(QStringLiteral("cmdAddWalkIn")) != nullptr, c.addWalkIn) << c.caption;
        for (const char* name : {"txtSearch", "cmdSearch", "flexMSHList", "cmdOK", "cmdCancel", "chkAuto"})
            EXPECT_NE(c.window->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << c.caption << " " << name;
    }
    // This is a plain TEST with no fixture teardown, so it resets the globals itself.
    lab::resetGlobals();
}
