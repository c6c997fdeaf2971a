// A press given to a window that closes before the press has acted does nothing: File > User Logs
// as the menu opens it, a day listed, "&Print" held down by the mouse and the window left at once.
// Nothing of the press acts once the window is gone, nor in the window opened again meanwhile.
// Pressed by its access key, Print acts at once, before the key typed after it, and nothing more.
#include "shell_fixture.h"

#include "lab/shared/modGlobal.h"
#include "lab/shell/admin/frmUserLogs.h"
#include "tests/support/keyboard.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <utility>

namespace shelltest {
namespace {

using lab::frmUserLogs;

class ClosedWindowInput : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        signInOnTheDemoHospital();
        // Lines of the server's today, which the window searches when it opens: more than its first
        // page.
        const QString today = support::fixedNow().date().toString(QStringLiteral("yyyy-MM-dd"));
        QVector<QVariantList> rows;
        for (int i = 0; i < kLines; ++i)
            rows.push_back({today + QStringLiteral(" 07:%1:%2").arg(i / 60 % 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')),
                            QStringLiteral("MT01"), QStringLiteral("LB"), QStringLiteral("PRINTED SLIP %1").arg(i)});
        support::insertRows(conn, QStringLiteral("Build_File.tbBuild_LogUserUpdate"), {"TransDate", "UserId", "Department", "Remarks"},
                            rows);
    }
    // What this workstation's last print staged, which a print replaces.
    void stagedByTheLastPrint() {
        conn->execute(QStringLiteral("DELETE FROM Laboratory..tbTempUserLogs WHERE Workstation = host_name()"));
        conn->execute(QStringLiteral("INSERT INTO Laboratory..tbTempUserLogs (UserId, Department, Remarks, Workstation, LineNo) "
                                     "VALUES ('MT01', 'LB', 'STAGED BY THE LAST PRINT', host_name(), 1)"));
    }
    // The lines this workstation staged for its last print of the log.
    QStringList staged() const {
        QStringList remarks;
        for (platform::Recordset rs = conn->query(QStringLiteral("SELECT Remarks FROM Laboratory..tbTempUserLogs WHERE "
                                                                  "Workstation = host_name() ORDER BY Remarks"));
             !rs.eof(); rs.moveNext())
            remarks << rs.text(0);
        return remarks;
    }
    int openedReports() const {
        return support::rowCount(conn, QStringLiteral("Build_File.tbBuild_LogUserUpdate"), QStringLiteral("Remarks LIKE 'OPENED REPORT%'"));
    }
    // The newest of the day's slip lines the list shows, and how many of them it shows.
    static std::pair<QString, int> listedSlips(const frmUserLogs& w) {
        QString newest;
        int n = 0;
        for (int i = 0; i < w.lvwLogs->topLevelItemCount(); ++i) {
            const QString remarks = w.lvwLogs->topLevelItem(i)->text(2);
            if (!remarks.startsWith(QLatin1String("PRINTED SLIP"))) continue;
            if (n++ == 0) newest = remarks;
        }
        return {newest, n};
    }
    static constexpr int kLines = 3000;
};

// File > User Logs, Enter in the search box, and as the list shows the user presses Print (Alt+P,
// or the mouse held on it) and at once leaves the window (Esc, its close box); the mouse is
// let go only after. Whether or not User Logs is opened again at once: the mouse's press opens no
// report, stages nothing and stores no "OPENED REPORT" line; Alt+P prints once, before the window
// heard the key after it, and nothing more. Print is not left drawn down, and the window opened
// again lists the day, newest first, at its Search.
TEST_F(ClosedWindowInput, PrintPressedAsUserLogsIsLeftActsBeforeTheWindowGoesOrNotAtAll) {
    frmLABMain& main = loadMain();
    QAction* userLogs = main.findChild<QAction*>(QStringLiteral("mnuUserLogs"));
    ASSERT_TRUE(userLogs);
    frmUserLogs& w = frmUserLogs::instance();
    enum class Press { AltP, MouseHeld };
    enum class Way { Esc, CloseBox };
    struct Case {
        const char* name;
        Press press;
        Way way;
        bool openedAgainAtOnce;  // before the mouse is let go
    } cases[] = {
        {"Alt+P, Esc", Press::AltP, Way::Esc, false},
        {"Alt+P, close box", Press::AltP, Way::CloseBox, false},
        {"Alt+P, Esc, opened again at once", Press::AltP, Way::Esc, true},
        {"Alt+P, close box, opened again at once", Press::AltP, Way::CloseBox, true},
        // Esc with the mouse held on a button lets the button go without a click: the close box.
        {"mouse held on Print, close box", Press::MouseHeld, Way::CloseBox, false},
        {"mouse held on Print, close box, opened again at once", Press::MouseHeld, Way::CloseBox, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stagedByTheLastPrint();
        const int reportsBefore = openedReports();
        const int viewers = platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer"));
        platform.dialogs().clearMessages();
        rights->answers = {true, true};
        int openings = 0;
        std::pair<QString, int> listedAgain;
        bool goneAtOnce = false, printDownAgain = true, printDownAfter = true;
        int viewersAtLeaving = -1;
        platform.dialogs().onModal(QStringLiteral("lab::frmUserLogs"), [&](QWidget*) {
            if (++openings > 1) {
                // Opened again while the press of the first opening may still act: it must not
                // act here either. Then its Search lists the day.
                support::awaitDelayedClicks(&w);
                if (c.press == Press::MouseHeld) support::releaseOnScreen(w.cmdPrint);
                printDownAgain = w.cmdPrint->isDown();
                w.cmdSearch->click();
                listedAgain = listedSlips(w);
                return;
            }
            w.txtSearch->setFocus();
            support::pressKey(&w, Qt::Key_Return);
            // The user's keys and clicks come as the list shows.
            if (c.press == Press::AltP) support::pressKeyAtOnce(&w, Qt::Key_P, Qt::AltModifier);
            else support::pressOnScreen(w.cmdPrint);
            viewersAtLeaving = platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer"));
            switch (c.way) {
            case Way::Esc: support::pressKeyAtOnce(&w, Qt::Key_Escape); break;
            case Way::CloseBox: support::closeOnScreen(&w); break;
            }
            goneAtOnce = !w.isVisible();
            if (c.openedAgainAtOnce) userLogs->trigger();
        });
        EXPECT_TRUE(support::runAsEvent([&] { userLogs->trigger(); }));
        support::awaitDelayedClicks(&w);
        if (c.press == Press::MouseHeld && !c.openedAgainAtOnce) support::releaseOnScreen(w.cmdPrint);
        printDownAfter = w.cmdPrint->isDown();
        EXPECT_TRUE(goneAtOnce);
        if (!c.openedAgainAtOnce) {
            EXPECT_TRUE(support::runAsEvent([&] { userLogs->trigger(); }));
        }
        support::awaitDelayedClicks(&w);
        EXPECT_EQ(openings, 2);
        // Its first page: the newest lines, the day's last slip among them, and not the whole day.
        EXPECT_EQ(listedAgain.first, QStringLiteral("PRINTED SLIP %1").arg(kLines - 1));
        EXPECT_GT(listedAgain.second, 0);
        EXPECT_LT(listedAgain.second, kLines);
        EXPECT_FALSE(printDownAfter);
        EXPECT_FALSE(printDownAgain);
        const int printed = c.press == Press::AltP ? 1 : 0;
        EXPECT_EQ(viewersAtLeaving, viewers + printed);  // printed before the window was left
        EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), viewers + printed);
        if (printed) {
            EXPECT_FALSE(staged().isEmpty());
            EXPECT_FALSE(staged().contains(QStringLiteral("STAGED BY THE LAST PRINT")));
        } else {
            EXPECT_EQ(staged(), QStringList{QStringLiteral("STAGED BY THE LAST PRINT")});
        }
        EXPECT_EQ(openedReports(), reportsBefore + printed);
        EXPECT_TRUE(platform.dialogs().messages().empty()) << platform.dialogs().prompts().join("|").toStdString();
        EXPECT_FALSE(w.isVisible());
    }
}

}  // namespace
}  // namespace shelltest
