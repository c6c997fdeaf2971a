// What the user before left open over his windows when the workstation locked: a report's Date
// Entry, a viewer's export dialog, a message, a rights prompt. At another user's unlock each is
// cancelled, so that nothing of it is shown to him or runs for him (no report, no file, no audit
// line), and the notice names it under the band that names him. The same user's unlock keeps it.
#include "launchers_fixture.h"

#include "lab/shared/frmDateEntry.h"
#include "lab/shared/guardedwindows.h"
#include "tests/support/localdb_fixture.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>

namespace launcherstest {
namespace {

using shelltest::FakeUser;

// A rights prompt as the program's own: a modal window, passed only when it is accepted.
class PromptingRights : public platform::RightsPrompt {
public:
    std::function<void(QDialog&)> whileShown;
    void setConnection(std::shared_ptr<platform::Connection>) override {}
    void setPasswordDeptCode(const QString&) override {}
    void setPasswordRightCode(const QString&) override {}
    void setPasswordtitle(const QString& t) override { m_title = t; }
    void ShowMain() override {
        QDialog prompt;
        prompt.setObjectName(QStringLiteral("RightsPrompt"));
        prompt.setWindowTitle(m_title);
        support::ScriptedDialogs& dialogs = static_cast<support::ScriptedDialogs&>(platform::dialogs());
        dialogs.onModal(QStringLiteral("QDialog"), [this](QWidget* w) {
            auto& d = static_cast<QDialog&>(*w);
            if (whileShown) whileShown(d);
            if (d.isVisible()) d.accept();  // the right password, typed by the user who opened it
        });
        m_valid = platform::showModal(&prompt) == QDialog::Accepted;
        dialogs.clearModalHandler(QStringLiteral("QDialog"));
    }
    bool Valid() const override { return m_valid; }
    QString Employeecode() const override { return QStringLiteral("ADMIN"); }

private:
    QString m_title;
    bool m_valid = false;
};

class DialogsAcrossTheLockTest : public LaunchersTest {
protected:
    void SetUp() override {
        LaunchersTest::SetUp();
        user->code = QStringLiteral("ADMIN");
        user->name = QStringLiteral("Arturo R. Dizon");
        user->initials = QStringLiteral("ARD");
        grantFinancialRight(user->code);
        // MT01 holds no financial right.
        conn->execNative(QStringLiteral("DELETE FROM Laboratory.tbLabPasswordMain WHERE EmployeeID = 'MT01' AND "
                                        "RightCode = '12'"));
        other = std::make_shared<FakeUser>();
        other->code = QStringLiteral("MT01");
        other->name = QStringLiteral("Teodoro S. Villaran");
        other->initials = QStringLiteral("TSV");
        other->letters = {QStringLiteral("A")};
        other->connection = conn;
        ASSERT_TRUE(out.isValid());
        // What the screen shows under the notice of what the unlock closed.
        platform.dialogs().whileShown = [this](const support::RecordedMessage& m) {
            if (!m.prompt.contains(QStringLiteral("had left these open"))) return;
            // The band's text, and the part of it the marquee shows.
            bandUnderNotice = main->lblTmpAnnounce->text();
            bandShownUnderNotice = main->lblAnnounce->text();
            statusUnderNotice = main->sBarPanels[0]->text();
            financialUnderNotice = main->mnuFinReports->menuAction()->isEnabled();
        };
        conn->clearCommandLog();
    }

    QString notice() {
        for (const QString& p : platform.dialogs().prompts())
            if (p.contains(QStringLiteral("had left these open"))) return p;
        return {};
    }

    void expectNoticeUnderTheNewUser() {
        EXPECT_TRUE(bandUnderNotice.startsWith(QStringLiteral("Signed in as Teodoro S. Villaran.")))
            << bandUnderNotice.toStdString();
        EXPECT_FALSE(bandShownUnderNotice.contains(user->name)) << bandShownUnderNotice.toStdString();
        EXPECT_TRUE(statusUnderNotice.startsWith(QStringLiteral("TSV"))) << statusUnderNotice.toStdString();
        EXPECT_FALSE(financialUnderNotice);
    }

    std::shared_ptr<FakeUser> other;
    QTemporaryDir out;
    QString bandUnderNotice, bandShownUnderNotice, statusUnderNotice;
    bool financialUnderNotice = true;
};

// Ctrl+R (Daily Statistical Report): ADMIN stops at its Date Entry, the dates typed; the lock comes
// and MT01 unlocks. The Date Entry is gone and no report opens for MT01: no viewer, no "OPENED
// REPORT" line; the notice names the Date Entry under MT01's name, and Financial Reports is off.
TEST_F(DialogsAcrossTheLockTest, AnotherUsersUnlockCancelsTheDateEntryOfAFinancialReport) {
    bool openAfter = true;
    QString title;
    platform.dialogs().onModal(QStringLiteral("lab::frmDateEntry"), [&](QWidget* w) {
        auto& d = static_cast<lab::frmDateEntry&>(*w);
        title = lab::WindowName(&d);
        d.dtStart->setDate(start);
        d.dtEnd->setDate(end);
        lockAndUnlock(other);
        openAfter = d.isVisible();
    });
    EXPECT_TRUE(support::runAsEvent([&] { main->findChild<QAction*>(QStringLiteral("mFin_StatDaily"))->trigger(); }));
    EXPECT_FALSE(openAfter);
    // The dialog every report shares is named by the report it was asked for.
    EXPECT_EQ(title, QStringLiteral("Date Entry of the report \"Statistical Report\""));
    EXPECT_EQ(lab::G().gobjCurrentUser->Employeecode(), QStringLiteral("MT01"));
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 0);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(auditOpened().isEmpty()) << auditOpened().join(" | ").toStdString();
    EXPECT_EQ(lab::G().gstrStartDate, QStringLiteral("CANCEL"));
    EXPECT_TRUE(notice().startsWith(QStringLiteral("ADMIN had left these open: %1.").arg(title))) << notice().toStdString();
    expectNoticeUnderTheNewUser();
    EXPECT_FALSE(main->mnuFinReports->menuAction()->isEnabled());
}

// The same user unlocks: his Date Entry is where he left it, and its OK opens the report for him.
TEST_F(DialogsAcrossTheLockTest, TheSameUsersUnlockKeepsTheDateEntryAndItsReport) {
    bool openAfter = false;
    platform.dialogs().onModal(QStringLiteral("lab::frmDateEntry"), [&](QWidget* w) {
        auto& d = static_cast<lab::frmDateEntry&>(*w);
        d.dtStart->setDate(start);
        d.dtEnd->setDate(end);
        lockAndUnlock(user);
        openAfter = d.isVisible();
        d.cmdDate[0]->click();
    });
    main->findChild<QAction*>(QStringLiteral("mFin_StatDaily"))->trigger();
    EXPECT_TRUE(openAfter);
    EXPECT_TRUE(notice().isEmpty()) << notice().toStdString();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(auditOpened(), QStringList{QStringLiteral("OPENED REPORT DailyStatistical.RPT")});
    EXPECT_EQ(auditEmployees().value(int(auditRemarks().indexOf(auditOpened().value(0)))), QStringLiteral("ADMIN"));
}

// The right is checked again as the report opens, after its dates: ADMIN's financial right
// withdrawn while his Date Entry is open, its OK opens nothing and says why.
TEST_F(DialogsAcrossTheLockTest, AReportChecksItsRightAgainAfterItsDates) {
    platform.dialogs().onModal(QStringLiteral("lab::frmDateEntry"), [&](QWidget* w) {
        auto& d = static_cast<lab::frmDateEntry&>(*w);
        d.dtStart->setDate(start);
        d.dtEnd->setDate(end);
        conn->execNative(QStringLiteral("UPDATE Laboratory.tbLabPasswordMain SET Active = '0' WHERE EmployeeID = 'ADMIN' "
                                        "AND RightCode = '12'"));
        d.cmdDate[0]->click();
    });
    main->findChild<QAction*>(QStringLiteral("mFin_StatDaily"))->trigger();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(auditOpened().isEmpty());
    ASSERT_EQ(platform.dialogs().messages().size(), 1u) << platform.dialogs().prompts().join(" | ").toStdString();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt,
              QStringLiteral("The report was not opened: it needs a right that ADMIN does not hold now."));
    EXPECT_EQ(platform.dialogs().lastMessage().title, QStringLiteral("Security Check"));
}

// A viewer's Export Report dialog, ADMIN's file name typed in it, left open: MT01's unlock cancels
// it with the viewer. No file is written and no export line is added.
TEST_F(DialogsAcrossTheLockTest, AnotherUsersUnlockCancelsAViewersExportDialog) {
    answerDates();
    const QString path = out.filePath(QStringLiteral("daily.pdf"));
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* w) {
        platform.dialogs().whileFileDialogShown = [&](const support::RecordedFileDialog&) {
            platform.dialogs().whileFileDialogShown = nullptr;
            lockAndUnlock(other);
        };
        platform.dialogs().answerSaveFile(path);  // what ADMIN typed
        static_cast<lab::frmReportViewer*>(w)->imgPDF_Click();
    });
    EXPECT_TRUE(support::runAsEvent([&] { main->findChild<QAction*>(QStringLiteral("mFin_StatDaily"))->trigger(); }));
    EXPECT_EQ(platform.dialogs().fileDialogs().size(), 1u);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(out.path()).isEmpty());
    EXPECT_TRUE(auditRemarks().filter(QStringLiteral("EXPORTED REPORT")).isEmpty());
    const QString said = notice();
    EXPECT_TRUE(said.startsWith(QStringLiteral("ADMIN had these windows open under his own rights: Daily Statistical Report.")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("ADMIN had left these open: the file dialog \"Export Report\"."))) << said.toStdString();
    expectNoticeUnderTheNewUser();
}

// A question of a financial report's launch (Laboratory Send Outs: "by section?") left open: MT01's
// unlock cancels it, and the launch goes no further for him: no Date Entry, no report, no line.
TEST_F(DialogsAcrossTheLockTest, AnotherUsersUnlockCancelsAReportsQuestionAndItsLaunch) {
    answerDates();
    const auto showQuestion = platform.dialogs().whileShown;
    platform.dialogs().whileShown = [&](const support::RecordedMessage& m) {
        if (m.prompt == QLatin1String("Do you wish to generate report by section?")) {
            platform.dialogs().whileShown = showQuestion;
            lockAndUnlock(other);
        }
    };
    platform.dialogs().answer(platform::MsgResult::No);  // what ADMIN was about to answer
    EXPECT_TRUE(support::runAsEvent([] { shell::runAction(QStringLiteral("report:Report_SendOuts.RPT")); }));
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmDateEntry")), 0);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(auditOpened().isEmpty());
    EXPECT_TRUE(notice().startsWith(
        QStringLiteral("ADMIN had left these open: the message \"Do you wish to generate report by section?\".")))
        << platform.dialogs().prompts().join(" | ").toStdString();
    // The launch ends with the question: nothing of it is said to MT01 after his notice.
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.contains(QStringLiteral("had left these open")))
        << platform.dialogs().prompts().join(" | ").toStdString();
    expectNoticeUnderTheNewUser();
}

// User Logs stands behind a rights prompt: ADMIN's prompt left open, MT01's unlock cancels it, and
// User Logs does not open.
TEST_F(DialogsAcrossTheLockTest, AnotherUsersUnlockCancelsARightsPrompt) {
    auto prompting = std::make_shared<PromptingRights>();
    bool openAfter = true;
    prompting->whileShown = [&](QDialog& prompt) {
        lockAndUnlock(other);
        openAfter = prompt.isVisible();
    };
    lab::G().gobjRights = prompting;
    EXPECT_TRUE(support::runAsEvent([&] { main->findChild<QAction*>(QStringLiteral("mnuUserLogs"))->trigger(); }));
    EXPECT_FALSE(openAfter);
    // No "Access denied!" for MT01 after his notice: the prompt was ADMIN's.
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.contains(QStringLiteral("had left these open")))
        << platform.dialogs().prompts().join(" | ").toStdString();
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmUserLogs")), 0);
    const QString said = notice();
    EXPECT_TRUE(said.startsWith(QStringLiteral("ADMIN had left these open: "))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("User Logs")) || said.contains(QStringLiteral("Password")))
        << said.toStdString();
    expectNoticeUnderTheNewUser();
}

}  // namespace
}  // namespace launcherstest
