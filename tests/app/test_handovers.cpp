// What one folder's window hands to another's through the program's own wiring: the composition
// root connects them, so the test registers the program's windows and drives the first window.
#include "app/windows.h"
#include "lab/patients/frmAddWalkIn.h"
#include "lab/requests/frmOutpatientRequestEntry.h"
#include "lab/shell/modShell.h"
#include "tests/lab/shared/db_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each test starts with the program's own windows registered and a last walk-in number on file.
class Handovers : public sharedtest::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // With W1003 recorded as the last walk-in, the test expects the next saved walk-in to take
        // HospNum W1004.
        support::insertRows(conn, "Patient_Data.tbLastWalkInNum", {"lastopd", "transnum"}, {{"W1003", "1003"}});
        app::registerLaboratoryWindows();
    }
    void TearDown() override {
        shell::clearWindowRegistry();
        shell::clearActionRegistry();
        DbTest::TearDown();
    }
};

TEST_F(Handovers, AWalkInSavedInTheWalkInEntryShowsItsOrNumberOnTheOutPatientEntry) {
    lab::frmAddWalkIn& entry = lab::frmAddWalkIn::instance();
    // Runs when Show opens the entry modally: it types a last name and clicks Save.
    platform.dialogs().onModal(QStringLiteral("lab::frmAddWalkIn"), [&](QWidget*) {
        entry.txtLastName->setText(QStringLiteral("SANTOS"));
        entry.cmdSave->click();
    });
    // The OR number set before Show is what the handover must put on the out-patient entry's fifth
    // label, index 4.
    entry.setPatOrNum(QStringLiteral("OR-5512"));
    entry.Show();
    ASSERT_TRUE(entry.NewEntry());
    EXPECT_EQ(support::rowCount(conn, "Patient_Data.tbCashPatient", "HospNum = 'W1004'"), 1);
    EXPECT_EQ(lab::frmOutpatientRequestEntry::instance().lblRequestEntry[4]->text(), "OR-5512");

    // A save that fails writes nothing there.
    lab::frmOutpatientRequestEntry::instance().lblRequestEntry[4]->setText(QStringLiteral("before"));
    platform.dialogs().onModal(QStringLiteral("lab::frmAddWalkIn"), [&](QWidget*) {
        entry.txtLastName->setText(QStringLiteral("CRUZ"));
        // The connection fails the save's command, so nothing should be handed over.
        conn->failCommand(1);
        entry.cmdSave->click();
        // Queued before Exit is clicked, so the box that Exit raises is answered Yes and the
        // window closes.
        platform.dialogs().answer(platform::MsgResult::Yes);
        entry.cmdExit->click();
    });
    entry.setPatOrNum(QStringLiteral("OR-5513"));
    entry.Show();
    EXPECT_EQ(lab::frmOutpatientRequestEntry::instance().lblRequestEntry[4]->text(), "before");
}

}  // namespace
