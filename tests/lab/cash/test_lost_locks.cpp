// The cash window's saves once the program has lost its locks on the data folder's file (something
// in it opened the file outside the database): every save is refused until the program is started
// again, and each says so in the database's own words, every time it is tried, instead of "Unable to
// Save Data!", which would leave the user trying again for ever. Nothing of it is stored.
#include "lab/cash/frmAssessmentPackage.h"
#include "tests/lab/cash/assessment_fixture.h"
#include "tests/lab/cash/lists_fixture.h"
#include "tests/support/lost_locks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace cashtest {
namespace {

// What the user must read: the save was not made, and the program must be started again.
void expectRestartSaid(const support::ScriptedDialogs& dialogs) {
    ASSERT_EQ(dialogs.messages().size(), 1u) << dialogs.prompts().join(" | ").toStdString();
    const QString said = dialogs.lastMessage().prompt;
    EXPECT_TRUE(said.startsWith(QStringLiteral("This save was not made: the database file"))) << said.toStdString();
    EXPECT_TRUE(said.endsWith(QStringLiteral("Close the program and start it again, then save again."))) << said.toStdString();
}

class AssessmentOnLostLocks : public AssessmentTest {
protected:
    std::shared_ptr<localdb::LocalConnection> openDatabase() override { return data.open(); }
    support::DataFolder data;
};

// F6's out-patient 2612033B with doctor 8201 and exam 2001: Save/Next, then Save/Next again, then
// the same rows as a paid request. Each press says the restart, the rows stay for after it, and no
// line, charge or audit line is stored.
TEST_F(AssessmentOnLostLocks, EverySaveSaysToStartAgainAndStoresNothing) {
    if (!data.locksHeld()) GTEST_SKIP() << "this system does not list the process's locks";
    const int lines = support::rowCount(conn, "Billing.tbCashAssessment");
    const int masters = support::rowCount(conn, "Laboratory.tbLabMaster");
    const int audit = support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate");
    run([&] {
        patient(1, "2612033B");
        doctor("8201");
        addCode("2001");
        ASSERT_EQ(cell(1, 1), "2001");
        data.loseLocks();
        ASSERT_FALSE(data.locksHeld());
        for (const char* press : {"Save/Next", "Save/Next again"}) {
            SCOPED_TRACE(press);
            platform.dialogs().clearMessages();
            w().cmdSave[0]->click();
            expectRestartSaid(platform.dialogs());
            EXPECT_FALSE(w().assessmentSaved());
            EXPECT_EQ(cell(1, 1), "2001");
        }
        SCOPED_TRACE("paid");
        w().setPaid(true);
        w().setOrNumber(QStringLiteral("OR-0045130"));
        platform.dialogs().clearMessages();
        w().cmdSave[0]->click();
        w().setPaid(false);
        expectRestartSaid(platform.dialogs());
        EXPECT_EQ(cell(1, 1), "2001");
    });
    EXPECT_EQ(support::rowCount(conn, "Billing.tbCashAssessment"), lines);
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster"), masters);
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate"), audit);
}

}  // namespace
}  // namespace cashtest

namespace cashlists {
namespace {

class PackageOnLostLocks : public ListsTest {
protected:
    std::shared_ptr<localdb::LocalConnection> openDatabase() override { return data.open(); }
    lab::frmAssessmentPackage& w() { return lab::frmAssessmentPackage::instance(); }
    support::DataFolder data;
};

// The package assessment's Save/Next says the restart, keeps the package on screen and stores no line.
TEST_F(PackageOnLostLocks, TheSaveSaysToStartAgainAndStoresNothing) {
    if (!data.locksHeld()) GTEST_SKIP() << "this system does not list the process's locks";
    const int lines = support::rowCount(conn, "Billing.tbCashAssessment");
    w().Initialize_TableInput();
    w().txtLName->setText("MORALES, JUAN PEREZ");
    w().txtHospNum->setText("W1001");
    w().txtIdNumber->setText("TW1001C");
    w().txtRoomClassId->setText("A");
    w().txtDoctorID->setText("8206");
    w().txtDoctor->setText("DR. LOURDES GUEVARA");
    w().txtPackageCode->setText("9001");
    w().EnableEntry();
    w().ExpandPackage();
    ASSERT_TRUE(w().cmdRequestEntry[0]->isEnabled());
    data.loseLocks();
    platform.dialogs().clearMessages();
    w().cmdRequestEntry_Click(0);
    cashtest::expectRestartSaid(platform.dialogs());
    EXPECT_EQ(w().txtLName->text(), "MORALES, JUAN PEREZ");
    EXPECT_EQ(support::rowCount(conn, "Billing.tbCashAssessment"), lines);
}

}  // namespace
}  // namespace cashlists
