// A report viewer left open across the lock. A viewer opened behind a right (the financial reports',
// or the letters of a report's menu item) belongs to the user who opened it: another user's unlock
// closes it, and its print and export check, when they run, the right of whoever is signed in. An
// export that is done is a line of the audit trail. A message of the report never shows over the
// lock screen.
#include "launchers_fixture.h"

#include "backends/reporting/ReportViewerWidget.h"
#include "lab/shell/admin/frmUserLogs.h"
#include "platform/cursor_model.h"
#include "tests/support/localdb_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace launcherstest {
namespace {

using shelltest::FakeUser;

class ViewerAcrossTheLockTest : public LaunchersTest {
protected:
    void SetUp() override {
        LaunchersTest::SetUp();
        // ADMIN opens the report; MT01, who holds no financial right, may unlock after him.
        other = adminThenMT01();
        answerDates();
        ASSERT_TRUE(out.isValid());
    }

    void onViewer(const std::function<void(lab::frmReportViewer&)>& inside) {
        platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"),
                                   [inside](QWidget* w) { inside(static_cast<lab::frmReportViewer&>(*w)); });
    }

    QStringList exportLines() const { return auditRemarks().filter(QStringLiteral("EXPORTED REPORT")); }

    std::shared_ptr<FakeUser> other;
    QTemporaryDir out;
};

// Financial Reports > Daily Statistical Report, left open; MT01 unlocks: the viewer is gone, and its
// export, pressed all the same, is refused under MT01's name. No file, no audit line.
TEST_F(ViewerAcrossTheLockTest, AnotherUsersUnlockClosesTheViewerAndRefusesItsExport) {
    const QString path = out.filePath(QStringLiteral("daily.pdf"));
    bool openBefore = false, openAfter = true;
    onViewer([&](lab::frmReportViewer& viewer) {
        openBefore = viewer.isVisible();
        lockAndUnlock(other);
        openAfter = viewer.isVisible();
        platform.dialogs().answerSaveFile(path);
        viewer.imgPDF_Click();
    });
    EXPECT_TRUE(support::runAsEvent([&] { item("mFin_StatDaily")->trigger(); }));
    EXPECT_TRUE(openBefore);
    EXPECT_FALSE(openAfter);
    EXPECT_EQ(lab::G().gobjCurrentUser->Employeecode(), QStringLiteral("MT01"));
    const QStringList said = platform.dialogs().prompts();
    ASSERT_EQ(said.size(), 2) << said.join(" | ").toStdString();
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("ADMIN had these windows open under his own rights: Daily Statistical Report.")))
        << said[0].toStdString();
    EXPECT_EQ(said[1], QStringLiteral("Nothing was exported: Daily Statistical Report was opened under the rights of ADMIN, "
                                      "and MT01 is signed in now. Open it again from the menu as yourself."));
    EXPECT_EQ(platform.dialogs().lastMessage().title, QStringLiteral("Security Check"));
    EXPECT_TRUE(platform.dialogs().fileDialogs().empty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(exportLines().isEmpty());
    EXPECT_FALSE(lab::G().gobjReport);
}

// A viewer opened from a window that stands behind the rights prompt (User Logs, the prompt passed by
// ADMIN) holds that window's grant: MT01's unlock closes the window and the viewer over it.
TEST_F(ViewerAcrossTheLockTest, AViewerOpenedFromAGuardedWindowClosesWithItOnAnotherUsersUnlock) {
    rights->answers = {true};
    bool viewerOpenAfter = true, logsOpenAfter = true;
    platform.dialogs().onModal(QStringLiteral("lab::frmUserLogs"), [&](QWidget* logs) {
        onViewer([&](lab::frmReportViewer& viewer) {
            lockAndUnlock(other);
            viewerOpenAfter = viewer.isVisible();
            logsOpenAfter = logs->isVisible();
        });
        static_cast<lab::frmUserLogs*>(logs)->cmdPrint_Click();
    });
    EXPECT_TRUE(support::runAsEvent([&] { item("mnuUserLogs")->trigger(); }));
    ASSERT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 1)
        << platform.dialogs().prompts().join(" | ").toStdString();
    EXPECT_FALSE(viewerOpenAfter);
    EXPECT_FALSE(logsOpenAfter);
    EXPECT_EQ(lab::G().gobjCurrentUser->Employeecode(), QStringLiteral("MT01"));
}

// User Logs, opened by ADMIN, lists the first page of a long day and is left open; MT01 unlocks: the
// window is gone and its listing with it. The database is held by no read of ADMIN's list, and User
// Logs opened by MT01 starts with an empty list.
TEST_F(ViewerAcrossTheLockTest, AnotherUsersUnlockEndsUserLogsListing) {
    QVector<QVariantList> lines;
    for (int i = 0; i < 600; ++i)
        lines.push_back({support::fixedNow().toString(QStringLiteral("yyyy-MM-dd 08:%1:%2"))
                             .arg(i / 60, 2, 10, QLatin1Char('0'))
                             .arg(i % 60, 2, 10, QLatin1Char('0')),
                         "ADMIN", "LB", QStringLiteral("PRINTED SLIP %1").arg(i)});
    support::insertRows(conn, QStringLiteral("Build_File.tbBuild_LogUserUpdate"), {"TransDate", "UserId", "Department", "Remarks"},
                        lines);
    rights->answers = {true, true};
    int openings = 0, listedBefore = -1, listedForMT01 = -1;
    bool logsOpenAfter = true, stillReading = true;
    platform.dialogs().onModal(QStringLiteral("lab::frmUserLogs"), [&](QWidget* w) {
        auto& logs = static_cast<lab::frmUserLogs&>(*w);
        if (++openings > 1) {
            listedForMT01 = logs.lvwLogs->topLevelItemCount();
            logs.close();
            return;
        }
        logs.cmdSearch_Click();
        listedBefore = logs.lvwLogs->topLevelItemCount();
        lockAndUnlock(other);
        logsOpenAfter = logs.isVisible();
        // SQLite refuses to rebuild the database while any statement still reads it.
        try {
            conn->execNative(QStringLiteral("VACUUM"));
            stillReading = false;
        } catch (const platform::DatabaseError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    });
    EXPECT_TRUE(support::runAsEvent([&] { item("mnuUserLogs")->trigger(); }));
    EXPECT_EQ(lab::G().gobjCurrentUser->Employeecode(), QStringLiteral("MT01"));
    EXPECT_EQ(listedBefore, platform::CursorModel::kBatch);
    EXPECT_FALSE(logsOpenAfter);
    EXPECT_FALSE(stillReading);
    EXPECT_TRUE(support::runAsEvent([&] { item("mnuUserLogs")->trigger(); }));
    EXPECT_EQ(openings, 2);
    EXPECT_EQ(listedForMT01, 0);
}

// The price list of the Financial Reports group on the left-hand bar is a financial report too: its
// viewer is ADMIN's, and MT01's unlock closes it.
TEST_F(ViewerAcrossTheLockTest, ThePriceListOfTheFinancialGroupClosesOnAnotherUsersUnlock) {
    bool openAfter = true;
    onViewer([&](lab::frmReportViewer& viewer) {
        lockAndUnlock(other);
        openAfter = viewer.isVisible();
    });
    main->SelectMainMenu(3);
    EXPECT_FALSE(support::runAsEvent([&] { main->OpenSubMenuItem(6); }));
    ASSERT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 1)
        << platform.dialogs().prompts().join(" | ").toStdString();
    EXPECT_FALSE(openAfter);
}

// The same user unlocks: the viewer stays, and its export is written and is a line of the audit
// trail naming the report and the file, under his name.
TEST_F(ViewerAcrossTheLockTest, TheOpenersOwnUnlockKeepsTheViewerAndItsExportIsAnAuditLine) {
    const QString path = out.filePath(QStringLiteral("daily.pdf"));
    bool openAfter = false;
    onViewer([&](lab::frmReportViewer& viewer) {
        lockAndUnlock(user);
        openAfter = viewer.isVisible();
        platform.dialogs().answerSaveFile(path);
        viewer.imgPDF_Click();
    });
    item("mFin_StatDaily")->trigger();
    EXPECT_TRUE(openAfter);
    EXPECT_TRUE(platform.dialogs().prompts().isEmpty()) << platform.dialogs().prompts().join(" | ").toStdString();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(exportLines(),
              QStringList{QStringLiteral("EXPORTED REPORT DailyStatistical.RPT TO ") + QDir::toNativeSeparators(path)});
    const QStringList remarks = auditRemarks();
    EXPECT_EQ(auditEmployees().value(int(remarks.indexOf(exportLines().value(0)))), QStringLiteral("ADMIN"));
}

// The print and the export of a viewer check the right it was opened behind when they run: the
// financial reports' right withdrawn, or the letters of a list's menu item, while it is open; or
// another user signed in by then.
TEST_F(ViewerAcrossTheLockTest, PrintAndExportCheckTheRightWhenTheyRun) {
    const QString holds = QStringLiteral(" needs the right it was opened with, and ADMIN does not hold it now.");
    const QString another = QStringLiteral(" was opened under the rights of ADMIN, and MT01 is signed in now. Open it again "
                                           "from the menu as yourself.");
    struct Case {
        const char* item;
        QString caption;
        std::function<void()> withdraw;
        QString why;
    };
    const Case cases[] = {
        {"mFin_StatDaily", QStringLiteral("Daily Statistical Report"), [&] { grantFinancialRight(user->code, false); }, holds},
        {"mRep_PendingResults", QStringLiteral("List of Requests Without Results"),
         [&] { user->letters = {QStringLiteral("S")}; }, holds},
        {"mFin_StatDaily", QStringLiteral("Daily Statistical Report"), [&] { lab::G().gobjCurrentUser = other; }, another},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        lab::G().gobjCurrentUser = user;
        grantFinancialRight(user->code, true);
        user->letters = {QStringLiteral("A"), QStringLiteral("S")};
        platform.dialogs().clearMessages();
        const QString path = out.filePath(QStringLiteral("%1.xlsx").arg(QLatin1String(c.item)));
        onViewer([&](lab::frmReportViewer& viewer) {
            c.withdraw();
            viewer.imgPrint_Click();
            platform.dialogs().answerSaveFile(path);
            viewer.imgExcel_Click();
        });
        item(c.item)->trigger();
        EXPECT_EQ(platform.dialogs().prompts(), (QStringList{QStringLiteral("Nothing was printed: ") + c.caption + c.why,
                                                            QStringLiteral("Nothing was exported: ") + c.caption + c.why}));
        EXPECT_EQ(platform.dialogs().lastMessage().title, QStringLiteral("Security Check"));
        EXPECT_FALSE(QFile::exists(path));
    }
    EXPECT_TRUE(exportLines().isEmpty());
}

// A report's reading stopped by the time limit while the workstation is locked: nothing shows over
// the lock screen. The opener's own unlock shows the message then; another user's, which closes the
// viewer, never does.
TEST_F(ViewerAcrossTheLockTest, AReportsMessageNeverShowsOverTheLockScreen) {
    // Daily Statistical Report, here a report whose command runs past its limit after a few pages.
    QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("Reports")));
    QFile definition(QDir(program.path()).filePath(QStringLiteral("Reports/DailyStatistical.json")));
    ASSERT_TRUE(definition.open(QIODevice::WriteOnly));
    definition.write(R"json({"title": "Daily Statistical", "database": "Laboratory",
      "data": {"sql": "select n as N from {db}..tbSlow union all select a.n from {db}..tbSlow a, {db}..tbSlow b, {db}..tbSlow c, {db}..tbSlow d where a.n * b.n * c.n * d.n < 0"},
      "columns": [{"field": "N", "heading": "Number", "width": 90}]})json");
    definition.close();
    platform.environment().setProgramFolder(program.path());
    lab::G().reportEngine = std::make_shared<reporting::DefinitionEngine>(conn, modGlobal::ReportsFolder());
    conn->execNative(QStringLiteral("CREATE TABLE Laboratory.tbSlow (n int)"));
    conn->execNative(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 300) "
                                    "INSERT INTO Laboratory.tbSlow (n) SELECT i FROM k"));
    platform.dialogs().waitsForReports = false;

    const QString limit = QStringLiteral("The command ran for longer than the 2 seconds a command may take, and was stopped.");
    for (bool sameUser : {true, false}) {
        SCOPED_TRACE(sameUser);
        lab::G().gobjCurrentUser = user;
        // (An unlock signs in on a connection as a log-on gives it, with the server's limit.)
        conn->setCommandTimeout(2);
        platform.dialogs().clearMessages();
        QStringList saidWhileLocked;
        onViewer([&](lab::frmReportViewer& viewer) {
            auto& control = *static_cast<reporting::ReportViewerWidget*>(viewer.crViewer1);
            while (control.currentPage() != 1) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            lockAndUnlock(sameUser ? user : other, [&](QWidget*) {
                // Until the layout stops at the limit (reading() alone is false between two steps).
                control.waitForReading(true);
                saidWhileLocked = platform.dialogs().prompts();
            });
            // What waited for the unlock is posted as the stand-by window goes.
            QCoreApplication::processEvents();
        });
        EXPECT_TRUE(support::runAsEvent([&] { item("mFin_StatDaily")->trigger(); }));
        EXPECT_TRUE(saidWhileLocked.isEmpty()) << saidWhileLocked.join(" | ").toStdString();
        const QStringList said = platform.dialogs().prompts();
        ASSERT_EQ(said.size(), 1) << said.join(" | ").toStdString();
        if (sameUser) EXPECT_TRUE(said[0].startsWith(limit)) << said[0].toStdString();
        else EXPECT_TRUE(said[0].startsWith(QStringLiteral("ADMIN had these windows open"))) << said[0].toStdString();
    }
}

}  // namespace
}  // namespace launcherstest
