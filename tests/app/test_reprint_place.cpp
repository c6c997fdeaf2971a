// Where a print-out that a save owes is printed again, told to the user who reads it: the key of the
// main window that prints it again (F8 for a charge slip, F7 for a request form) is named only to a
// user whose rights open what the key opens; anyone else is told who can print it again. Read in the
// notice of another user's unlock, in the viewer's message when a slip's read runs past the time a
// command may take (a communication's Charge && Print), in a save's message when its slip's read
// does (F5), and in the notice's quote of such a message, which the user who unlocked reads.
#include "lab/communications/frmCommunication.h"
#include "lab/requests/frmOutpatientRequestEntry.h"
#include "lab/shared/frmReportViewer.h"
#include "platform/database.h"
#include "platform/reporting.h"
#include "tests/app/unlock_fixture.h"
#include "tests/support/keyboard.h"
#include "tests/support/print_keeping.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>

namespace unlocktest {
namespace {

const QString kSlipKey = QStringLiteral("F8 (Chargeslip Duplicate/Cancellation)");
const QString kFormKey = QStringLiteral("F7 (Request Form Reprinting)");

// The charge slip's report reads past the command time: the first page's read (in its viewer, or
// before it is shown) runs a command on a connection of its own that the stand-in stops at the
// command timeout, as a slow slip's read is. Nothing is printed on the workstation's queue (there is
// no printer: the viewer shows it).
class SlowSlip : public support::NoPrinterReport {
public:
    using NoPrinterReport::NoPrinterReport;
    bool preparePage(int page) override {
        readSlowly();
        return NoPrinterReport::preparePage(page);
    }
    bool hasPage(int page) override {
        readSlowly();
        return NoPrinterReport::hasPage(page);
    }

private:
    void readSlowly() {
        if (fileName().contains(QStringLiteral("LabChargeslip_NewFormat"), Qt::CaseInsensitive)) {
            support::readPastTheCommandTime(*lab::db().openAnother());
        }
    }
};

using SlowSlipEngine = support::ReportsOpenedAs<SlowSlip>;

class ReprintPlace : public UnlockOnDemoRows {
protected:
    void SetUp() override {
        UnlockOnDemoRows::SetUp();
        lab::G().reportEngine = std::make_shared<support::NoPrinterEngine>(lab::G().reportEngine);
        clerk->connection = conn;
        signIn(admin);
    }
    // A ward's request charged by Charge && Print.
    void chargeAndPrint(const char* id, const char* department) {
        platform.dialogs().onModal(QStringLiteral("lab::frmCommunication"),
                                   [](QWidget*) { support::clickOnScreen(lab::frmCommunication::instance().cmdPrint); });
        EXPECT_TRUE(openWardRequest("frmCommunication", QString::fromLatin1(id), QString::fromLatin1(department)));
    }
    // A user who holds D alone: F8's entry opens for him, F7's does not.
    std::shared_ptr<Person> clerk = person("DR01", "Dolores R. Reyes", "DRR", {"C", "D"});
};

// ADMIN charges a ward's request; the lock comes while its slip is in its viewer, and another user
// signs in: his notice says who prints the slip and the request form again, naming a key only when
// his rights open it.
TEST_F(ReprintPlace, TheUnlocksNoticeNamesAKeyOnlyToAUserItOpensFor) {
    struct Row {
        const char* who;
        std::shared_ptr<Person> unlocking;
        const char* id;
        const char* department;
        QString slip, form;  // what the notice says of each
        QStringList notNamed;
    };
    const QString slipByOthers = QStringLiteral("a user with the right to reprint charge slips can print it again");
    const QString formByOthers = QStringLiteral("a user with the right to reprint request forms can print it again");
    const QVector<Row> rows = {
        {"RC01 (neither key)", rc01, "2612015", "MED", QStringLiteral(" may not have been printed: ") + slipByOthers,
         QStringLiteral(" was not printed: ") + formByOthers, {QStringLiteral("F8"), QStringLiteral("F7")}},
        {"DR01 (F8, not F7)", clerk, "2612009", "ICU", QStringLiteral(" may not have been printed: ") + kSlipKey + QStringLiteral(" prints it again"),
         QStringLiteral(" was not printed: ") + formByOthers, {QStringLiteral("F7"), QStringLiteral("reprint charge slips")}},
        {"MT01 (both keys)", mt01, "2612004", "PRV", QStringLiteral(" may not have been printed: ") + kSlipKey + QStringLiteral(" prints it again"),
         QStringLiteral(" was not printed: ") + kFormKey + QStringLiteral(" prints it again"), {QStringLiteral("the right to reprint")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.who);
        lockAndUnlock(admin);
        atNotice = {};
        int viewers = 0;
        platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget*) {
            if (++viewers == 1) lockAndUnlock(row.unlocking);
        });
        chargeAndPrint(row.id, row.department);
        platform.dialogs().clearModalHandler(QStringLiteral("lab::frmReportViewer"));
        ASSERT_TRUE(atNotice.shown) << platform.dialogs().prompts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(lab::currentUser().Employeecode(), row.unlocking->code);
        const QString slip = scalar(QStringLiteral("SELECT RefNum FROM Laboratory.tbLabMaster WHERE IDNum = ?1 ORDER BY "
                                                   "LabMasterID DESC LIMIT 1"),
                                    {QString::fromLatin1(row.id)});
        EXPECT_TRUE(atNotice.text.contains(QStringLiteral("the charge slip %1 (").arg(slip))) << atNotice.text.toStdString();
        EXPECT_TRUE(atNotice.text.contains(row.slip)) << atNotice.text.toStdString();
        EXPECT_TRUE(atNotice.text.contains(QStringLiteral("the request form of %1 (").arg(slip))) << atNotice.text.toStdString();
        EXPECT_TRUE(atNotice.text.contains(row.form)) << atNotice.text.toStdString();
        for (const QString& part : row.notNamed) EXPECT_FALSE(atNotice.text.contains(part)) << atNotice.text.toStdString();
    }
}

// The user signed in charges a ward's request with Charge && Print; its slip's read in the viewer runs
// past the command time (one second here): the box says so and who prints it again, for him, not to
// choose a shorter period or fewer rows. The request form that follows is shown as usual.
TEST_F(ReprintPlace, ASlipReadPastTheCommandTimeInItsViewerSaysWhoPrintsItAgain) {
    struct Row {
        const char* who;
        std::shared_ptr<Person> user;
        const char* id;
        const char* department;
        QString printAgain;
    };
    const QVector<Row> rows = {
        {"ADMIN", admin, "2612015", "MED", QStringLiteral("Print it again from ") + kSlipKey + QStringLiteral(".")},
        {"RC01", rc01, "2612009", "ICU", QStringLiteral("A user with the right to reprint charge slips can print it again.")},
        {"MT01", mt01, "2612004", "PRV", QStringLiteral("Print it again from ") + kSlipKey + QStringLiteral(".")},
    };
    lab::G().reportEngine = std::make_shared<SlowSlipEngine>(lab::G().reportEngine);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.who);
        signIn(row.user);
        platform.dialogs().clearMessages();
        QStringList shown;
        platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* w) {
            auto& viewer = static_cast<lab::frmReportViewer&>(*w);
            shown << viewer.windowTitle();
            // The slip's reading stops, which closes the window: waited for as it comes.
            if (viewer.windowTitle() == QLatin1String("Communication Chargeslip")) {
                while (!viewer.unloaded()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            } else {
                viewer.close();
            }
        });
        lab::db().setCommandTimeout(1);
        chargeAndPrint(row.id, row.department);
        lab::db().setCommandTimeout(120);
        platform.dialogs().clearModalHandler(QStringLiteral("lab::frmReportViewer"));
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.first(), QStringLiteral("Communication Chargeslip"));
        const QString overTime = QStringLiteral("Reading it took longer than the 1 second a command may take, and was stopped. ");
        EXPECT_TRUE(platform.dialogs().prompts().contains(overTime + row.printAgain))
            << platform.dialogs().prompts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(platform.dialogs().prompts().filter(QStringLiteral("Choose a shorter period")).isEmpty());
    }
}

// A box that says where to print a slip again (its read ran past the command time: F5's save box, or
// the slip's viewer's box after Charge && Print) is up when the lock comes, and another user unlocks.
// The box said it for the user signed in then; the notice quotes it as the user who unlocked reads
// it: the key to a user it opens for, who can print it again to one it does not; the rest word for
// word.
TEST_F(ReprintPlace, TheUnlocksNoticeQuotesABoxAsTheUserWhoUnlockedReadsIt) {
    enum class Road { F5Save, SlipViewer };
    struct Row {
        const char* name;
        Road road;
        std::shared_ptr<Person> shownTo, reader;
        const char* id;  // the request charged (Charge && Print)
        const char* department;
        QString said, read;  // where to print it again, as the box said it, and as the notice quotes it
    };
    const QString fromF8 = QStringLiteral("Print it again from ") + kSlipKey + QStringLiteral(".");
    const QString byOthers = QStringLiteral("A user with the right to reprint charge slips can print it again.");
    const QVector<Row> rows = {
        {"F5's save box, ADMIN's, read by RC01", Road::F5Save, admin, rc01, "", "", fromF8, byOthers},
        {"F5's save box, ADMIN's, read by MT01", Road::F5Save, admin, mt01, "", "", fromF8, fromF8},
        {"the slip viewer's box, ADMIN's, read by RC01", Road::SlipViewer, admin, rc01, "2612015", "MED", fromF8, byOthers},
        {"the slip viewer's box, RC01's, read by MT01", Road::SlipViewer, rc01, mt01, "2612009", "ICU", byOthers, fromF8},
    };
    lab::G().reportEngine = std::make_shared<SlowSlipEngine>(lab::G().reportEngine);
    const QString overTime = QStringLiteral("Reading it took longer than the 1 second a command may take, and was stopped. ");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The user before signs in at the stand-by; nothing is open.
        lockAndUnlock(row.shownTo);
        atNotice = {};
        platform.dialogs().clearMessages();
        whileMessage(row.road == Road::F5Save ? QStringLiteral("The charge slip ") : QStringLiteral("Reading it took longer"),
                     [&] { lockAndUnlock(row.reader); });
        lab::db().setCommandTimeout(1);
        if (row.road == Road::F5Save) {
            platform.dialogs().onModal(QStringLiteral("lab::frmOutpatientRequestEntry"), [](QWidget* w) {
                keyOutpatientSlipFor2612031B(static_cast<lab::frmOutpatientRequestEntry&>(*w));
            });
            EXPECT_TRUE(support::runAsEvent([&] { main->RunMenuEntry(0, 1); }));
        } else {
            // The slip's reading stops, and its box comes: waited for as it comes.
            platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [](QWidget* w) {
                auto& viewer = static_cast<lab::frmReportViewer&>(*w);
                while (!viewer.unloaded()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            });
            chargeAndPrint(row.id, row.department);
        }
        lab::db().setCommandTimeout(120);
        platform.dialogs().clearModalHandler(QStringLiteral("lab::frmReportViewer"));
        QStringList said;  // before the notice
        for (const QString& prompt : platform.dialogs().prompts())
            if (!isNotice(prompt)) said << prompt;
        ASSERT_TRUE(atNotice.shown) << said.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(lab::currentUser().Employeecode(), row.reader->code);
        // The box said it for its own user.
        EXPECT_EQ(said.filter(overTime + row.said).size(), 1) << said.join(QStringLiteral(" | ")).toStdString();
        // The notice quotes it whole, worded for the user who unlocked.
        const QString quoted = row.road == Road::F5Save
                                   ? QStringLiteral("only its print-out could not be made: ") + overTime + row.read +
                                         QStringLiteral(" Retry prints it again; Cancel goes on without it.\"")
                                   : QStringLiteral("the message \"") + overTime + row.read + QStringLiteral("\"");
        EXPECT_TRUE(atNotice.text.contains(quoted)) << atNotice.text.toStdString();
        if (row.read != row.said) {
            EXPECT_FALSE(atNotice.text.contains(row.said)) << atNotice.text.toStdString();
        }
        if (row.read == byOthers) {
            EXPECT_FALSE(atNotice.text.contains(QStringLiteral("F8"))) << atNotice.text.toStdString();
        }
    }
}

}  // namespace
}  // namespace unlocktest
