// The in-patient information inquiry and its slip, and the walk-in master file.
#include "lab/patients/frmPatientInfo.h"
#include "lab/patients/frmWalkInUpdate.h"
#include "tests/lab/patients/patients_fixture.h"
#include "tests/support/keyboard.h"
#include "tests/support/menu_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

using namespace patientstest;
using lab::frmPatientInfo;
using lab::frmWalkInUpdate;

class PatientInfo : public PatientWindowsTest {
protected:
    frmPatientInfo& info() { return frmPatientInfo::instance(); }
    void search(const QString& text) {
        info().txtSearchCriteria->setText(text);
        pressKey(info().txtSearchCriteria, Qt::Key_Return);
    }
};

TEST_F(PatientInfo, AdmissionFoundFillsTheWindowAndEachPrintHoldsOneSlip) {
    info().Form_Load();
    info().cmdPrint->click();  // before any search: the name label's own text
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].page.contains("NAME: PATIENT NAME")) << shown[0].page.toStdString();

    search(QStringLiteral("2612015"));
    EXPECT_EQ(info().lblPatientName->text(), "DE LEON, RICARDO");
    EXPECT_EQ(info().txtInfo[3]->text(), "0010001");
    EXPECT_EQ(info().txtInfo[4]->text(), "2612015");
    EXPECT_EQ(info().txtInfo[5]->text(), "68");
    EXPECT_EQ(info().txtInfo[7]->text(), "Married");
    EXPECT_EQ(info().txtInfo[9]->text(), "12/04/2026 2:00:00 PM");
    EXPECT_EQ(info().txtInfo[10]->text(), "");
    EXPECT_EQ(info().txtInfo[11]->text(), "MED101");
    EXPECT_EQ(info().txtInfo[12]->text(), "DELA PAZ, ANTONIO");
    EXPECT_TRUE(platform.dialogs().messages().empty());

    info().cmdPrint->click();
    info().cmdPrint->click();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(info().SlipText().count(QStringLiteral("NAME:")), 1) << "one slip per print";
    EXPECT_EQ(shown[2].params.value(0), "NAME: DE LEON, RICARDO          BLOOD TYPE :");
    EXPECT_TRUE(shown[2].params.value(1).toString().startsWith("HOSP. # : 0010001"));
    EXPECT_EQ(shown[2].params.value(3), "DOCTOR : DELA PAZ, ANTONIO");
}

TEST_F(PatientInfo, ClosedAccountIsToldFirstAndTheDataStillShownAndClosingAsks) {
    conn->execNative("UPDATE Patient_Data.tbPatient SET OkeyLab = 0 WHERE IDNum = '2612007'");
    info().Form_Load();
    search(QStringLiteral("2612007"));
    EXPECT_EQ(platform.dialogs().lastMessage().title, "CLOSED ACCOUNT");
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Patient`s account has been closed! Please coordinate with BILLING.");
    EXPECT_EQ(info().txtInfo[10]->text(), "12/05/2026 11:00:00 AM");
    EXPECT_EQ(info().txtInfo[0]->text(), "GARCIANO");
    support::showAsMenuWindow(info());
    platform.dialogs().answer(platform::MsgResult::No);
    info().cmdClose->click();
    EXPECT_TRUE(info().isVisible());
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Are you sure you want to exit?");
    platform.dialogs().answer(platform::MsgResult::Yes);
    info().cmdClose->click();
    EXPECT_FALSE(info().isVisible());
}

// ---- walk-in master file -------------------------------------------------------------------------

class WalkInMasterFile : public PatientWindowsTest {
protected:
    void SetUp() override {
        PatientWindowsTest::SetUp();
        support::showAsMenuWindow(w());
    }
    void TearDown() override {
        platform.dialogs().answer(platform::MsgResult::Yes);
        w().close();
        PatientWindowsTest::TearDown();
    }
    frmWalkInUpdate& w() { return frmWalkInUpdate::instance(); }
    void list(const QString& text) {
        w().txtSearch->setText(text);
        pressKey(w().txtSearch, Qt::Key_Return);
    }
    void edit(const QString& hospNum) {
        pick(w().grdTable, 1, hospNum);
        w().cmdEdit->click();
    }
};

TEST_F(WalkInMasterFile, ListsByLastNameLoadsAndSavesWhatTheDatabaseDid) {
    EXPECT_FALSE(w().cmbSearchBy->isEnabled());
    list(QStringLiteral("MOR"));
    EXPECT_EQ(column(w().grdTable, 1), (QStringList{"W1002", "W1001"}));
    // The birth date in the window's date form ("" where none is recorded), whole in its column.
    const int born = 6;
    EXPECT_EQ(w().grdTable->horizontalHeaderItem(born)->text(), "BirthDate");
    for (const QString& shown : column(w().grdTable, born))
        EXPECT_TRUE(shown.isEmpty() || QDate::fromString(shown, QStringLiteral("MM/dd/yyyy")).isValid()) << shown.toStdString();
    const int set = w().grdTable->columnWidth(born);
    w().grdTable->resizeColumnToContents(born);
    EXPECT_LE(w().grdTable->columnWidth(born), set);
    EXPECT_EQ(support::loggedCalls(conn, "Patient_Data..spGlobal_ListWalkIn").value(0).params, (QVariantList{"0", "MOR"}));
    edit(QStringLiteral("W1002"));
    EXPECT_EQ(w().ssWalkIn->currentIndex(), 1);
    EXPECT_EQ(w().txtLastName->text(), "MORALES");
    EXPECT_FALSE(w().BirthDate().isValid());  // none recorded: an empty picker
    EXPECT_EQ(w().cmbSex->currentText(), "FEMALE");
    EXPECT_EQ(w().cmbCivil->currentText(), "SINGLE");  // no code recorded
    w().txtFirstName->setText(QStringLiteral("ANNA MARIE"));
    w().setBirthDate(QDate(1994, 3, 21));
    // The hospital's procedure returns no rows (the stand-in's neither): the save that raised no
    // error is reported done.
    w().cmdSave->click();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Patient's information has been updated.");
    EXPECT_EQ(support::loggedCalls(conn, "Patient_Data..spGlobal_UpdateWalkIn").value(0).params,
              (QVariantList{"W1002", "MORALES", "ANNA MARIE", "CRUZ", "03/21/1994", "32", "F", "1", "", "", ""}));
    const platform::Recordset row =
        conn->queryNative("SELECT FirstName, BirthDate FROM Patient_Data.tbCashPatient WHERE HospNum = 'W1002'");
    EXPECT_EQ(row.text(0), "ANNA MARIE");
    EXPECT_EQ(row.text(1), "1994-03-21 00:00:00");
    EXPECT_EQ(w().ssWalkIn->currentIndex(), 0);
    EXPECT_EQ(w().txtHospNum->text(), "");
}

TEST_F(WalkInMasterFile, AnUnloadedOrVanishedRecordIsNeverReportedSaved) {
    w().ssWalkIn->setCurrentIndex(1);
    w().cmdSave->click();
    EXPECT_FALSE(platform.dialogs().shown("Patient's information has been updated."));
    EXPECT_TRUE(support::loggedCalls(conn, "Patient_Data..spGlobal_UpdateWalkIn").isEmpty());

    list(QStringLiteral("DIMAANO"));
    edit(QStringLiteral("W1003"));
    EXPECT_EQ(w().cmbCivil->currentText(), "SINGLE");  // a code out of the list
    // The server refuses the save: its description is shown, the entry stays on the page unsaved.
    w().txtFirstName->setText(QStringLiteral("RODELIO"));
    conn->failCommand(1, QStringLiteral("The row is locked by another session"));
    w().cmdSave->click();
    EXPECT_FALSE(platform.dialogs().shown("Patient's information has been updated."));
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.contains("The row is locked by another session"));
    EXPECT_EQ(w().ssWalkIn->currentIndex(), 1);
    EXPECT_EQ(w().txtFirstName->text(), "RODELIO");
    EXPECT_EQ(conn->queryNative("SELECT FirstName FROM Patient_Data.tbCashPatient WHERE HospNum = 'W1003'").text(0), "RODEL");
}

TEST_F(WalkInMasterFile, LeavingTheBirthDateSetsTheAgeInCompletedYears) {
    list(QStringLiteral("MORALES"));
    edit(QStringLiteral("W1001"));
    // Today is the workstation's date.
    const QDate today = platform.environment().now().date();
    struct Case {
        QDate born;
        const char* age;
        const char* expected;
        bool told;
    };
    const Case cases[] = {
        {today.addYears(-30).addDays(1), "30", "29", true},  // the birthday is tomorrow
        {today.addYears(-30), "29", "30", true},             // the birthday is today
        {today.addYears(-30), "30", "30", false},            // already right: nothing said
    };
    for (const Case& c : cases) {
        platform.dialogs().clearMessages();
        w().txtAge->setText(QString::fromLatin1(c.age));
        w().setBirthDate(c.born);
        w().dtpBirthDate_LostFocus();
        EXPECT_EQ(w().txtAge->text(), QString::fromLatin1(c.expected)) << c.born.toString().toStdString();
        EXPECT_EQ(platform.dialogs().messages().size(), c.told ? 1u : 0u);
    }
}

// From the keyboard alone: a name typed and Enter lists the walk-ins; Enter again in the search box
// takes the lit one to the edit page, as Enter in the list does; Alt+S there saves him (no tab takes
// the key away). A search typed anew is listed first, never taken for the one lit before.
TEST_F(WalkInMasterFile, TheKeyboardListsPicksAndSaves) {
    using support::typeKeys;
    const auto key = [&](int k, Qt::KeyboardModifiers mods = Qt::NoModifier) { support::pressKey(&w(), k, mods); };
    w().txtSearch->setFocus();
    typeKeys(&w(), QStringLiteral("mor"));
    key(Qt::Key_Return);
    EXPECT_EQ(column(w().grdTable, 1), (QStringList{"W1002", "W1001"}));
    EXPECT_EQ(w().ssWalkIn->currentIndex(), 0);
    key(Qt::Key_Return);
    ASSERT_EQ(w().ssWalkIn->currentIndex(), 1);
    EXPECT_EQ(w().txtHospNum->text(), "W1002");
    w().txtFirstName->setFocus();
    w().txtFirstName->selectAll();
    typeKeys(&w(), QStringLiteral("ana"));
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Patient's information has been updated.");
    EXPECT_EQ(conn->queryNative("SELECT FirstName FROM Patient_Data.tbCashPatient WHERE HospNum = 'W1002'").text(0), "ANA");
    EXPECT_EQ(w().ssWalkIn->currentIndex(), 0);

    // Back on the list (read again after the save): Alt+E edits the lit walk-in.
    key(Qt::Key_E, Qt::AltModifier);
    ASSERT_EQ(w().ssWalkIn->currentIndex(), 1);
    EXPECT_EQ(w().txtHospNum->text(), "W1002");
    w().ssWalkIn->setCurrentIndex(0);

    // Another name typed: Enter lists it, the next Enter takes it.
    w().txtSearch->setFocus();
    w().txtSearch->selectAll();
    typeKeys(&w(), QStringLiteral("dim"));
    key(Qt::Key_Return);
    EXPECT_EQ(w().ssWalkIn->currentIndex(), 0);
    EXPECT_EQ(column(w().grdTable, 1), QStringList{"W1003"});
    key(Qt::Key_Return);
    EXPECT_EQ(w().ssWalkIn->currentIndex(), 1);
    EXPECT_EQ(w().txtHospNum->text(), "W1003");
    EXPECT_EQ(support::loggedCalls(conn, "Patient_Data..spGlobal_ListWalkIn").size(), 3);
    QApplication::setActiveWindow(nullptr);
}

// The search-by box shows its entry whole ("Last Name", not cut short).
TEST_F(WalkInMasterFile, TheSearchByBoxShowsItsEntryWhole) {
    QApplication::processEvents();
    QComboBox* box = w().cmbSearchBy;
    ASSERT_EQ(box->currentText(), "Last Name");
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.currentText = box->currentText();
    const QRect text = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    EXPECT_GE(text.width(), box->fontMetrics().horizontalAdvance(box->currentText()))
        << "room " << text.width() << " for " << box->fontMetrics().horizontalAdvance(box->currentText());
}
