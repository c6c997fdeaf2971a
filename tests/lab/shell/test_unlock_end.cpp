// Another user's unlock over a working window of the menus; and an unlock whose log-in the database
// refuses until the program is started again (its file lost
// its locks): nobody can sign in and the stand-by cannot be closed, so its refusal offers the
// program's end, and Yes ends the program as the exit does, with nothing of the locked session left
// to run on; No leaves the workstation locked, to be offered again at the next try.
#include "shell_fixture.h"

#include "lab/shared/guardedwindows.h"
#include "lab/shell/frmStandBy.h"
#include "platform/database.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>

namespace shelltest {
namespace {

const QString kRefusal = QStringLiteral(
    "This save was not made: the database file \"/data/Hospital.db\" was opened outside the database while the "
    "program had it open, which took away the locks that keep its saves safe. Close the program and start it again, "
    "then save again.");

class UnlockEndTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        first = signIn({"A"});
        main = &loadMain();
        // Every later log-in is the database's refusal, as the log-in component throws it.
        auto refused = std::make_shared<FakeUser>();
        refused->onShowMain = [] {
            throw platform::DatabaseError(kRefusal, QString(), platform::DatabaseError::Kind::RestartNeeded);
        };
        factory->users = {refused, refused};
    }

    std::shared_ptr<FakeUser> first;
    frmLABMain* main = nullptr;
};

TEST_F(UnlockEndTest, TheRefusalAtTheUnlockOffersTheProgramsEndAndYesEndsIt) {
    // What the user before left open over his window when the workstation locked.
    QDialog leftOpen;
    leftOpen.setWindowTitle(QStringLiteral("Cash Assessment"));
    bool leftOpenAfter = true, standByAfterNo = false, standByAfterYes = true;
    int endsAfterNo = -1;
    platform.dialogs().onModal(QStringLiteral("QDialog"), [&](QWidget*) {
        platform.dialogs().onModal(QStringLiteral("lab::frmStandBy"), [&](QWidget* w) {
            auto* standBy = static_cast<frmStandBy*>(w);
            platform.dialogs().answer(platform::MsgResult::No);
            standBy->cmdOK_Click();
            standByAfterNo = standBy->isVisible();
            endsAfterNo = programEnds;
            platform.dialogs().answer(platform::MsgResult::Yes);
            standBy->cmdOK_Click();
            standByAfterYes = standBy->isVisible();
        });
        main->mnuLock_Click();
        leftOpenAfter = leftOpen.isVisible();
    });
    // What waited on the window left open goes no further once the program ends.
    EXPECT_FALSE(support::runAsEvent([&] { platform::showModal(&leftOpen); }));

    // No: still locked, the program running.
    EXPECT_TRUE(standByAfterNo);
    EXPECT_EQ(endsAfterNo, 0);
    // Yes: the stand-by goes, and the program ends as the exit ends it.
    EXPECT_FALSE(standByAfterYes);
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(leftOpenAfter);
    EXPECT_EQ(lab::G().gobjCurrentUser, nullptr);
    EXPECT_FALSE(main->tmrMarquee->isActive());
    EXPECT_FALSE(main->tmrIdle->isActive());

    // The refusal, each time: why, what the database said, and the offer; nothing else.
    const auto& said = platform.dialogs().messages();
    ASSERT_EQ(said.size(), 2u) << platform.dialogs().prompts().join(" | ").toStdString();
    for (const auto& m : said) {
        EXPECT_TRUE(m.prompt.startsWith(
            QStringLiteral("The workstation was not unlocked: signing in is a save, and the database refused it.")))
            << m.prompt.toStdString();
        // Worded for the unlock: nothing is to be saved again after the restart.
        EXPECT_TRUE(m.prompt.contains(QString(kRefusal).replace(QStringLiteral(", then save again."), QStringLiteral("."))));
        EXPECT_FALSE(m.prompt.contains(QStringLiteral("save again"))) << m.prompt.toStdString();
        EXPECT_TRUE(m.prompt.endsWith(QStringLiteral("Close the program and start it again.\n\nEnd the program now?")))
            << m.prompt.toStdString();
        EXPECT_EQ(m.buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(m.icon, platform::MsgIcon::Critical);
    }
    // The user who locked stays the one the lines name: his lock, the failed tries; nobody logged on.
    EXPECT_FALSE(auditRemarks().contains(QStringLiteral("LOGGED ON LAB MODULE")));
    EXPECT_EQ(auditRemarks().filter(QStringLiteral("FAILED UNLOCK OF LAB MODULE")).size(), 2);
}

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

// A working window of the menus, left open by the user before, closes unsaved at another user's
// unlock, and what waited on it goes no further; the band, the status bar and Financial Reports
// name the user who unlocked at once, and the notice names the window.
TEST_F(ShellTest, AnotherUsersUnlockClosesAWorkingWindowAndNamesHimAtOnce) {
    auto first = signIn({"A"});
    grantFinancialRight(first->code);
    frmLABMain& w = loadMain();
    ASSERT_TRUE(w.mnuFinReports->menuAction()->isEnabled());
    auto next = std::make_shared<FakeUser>();
    next->code = QStringLiteral("RC01");
    next->name = QStringLiteral("Rosa C. Cruz");
    next->initials = QStringLiteral("RCC");
    next->letters = {"A"};
    next->connection = conn;
    factory->users = {next};

    QDialog working;
    working.setWindowTitle(QStringLiteral("Cash Assessment"));
    working.setWindowModality(Qt::ApplicationModal);
    bool openAfter = true;
    QString band, status;
    bool financial = true;
    platform.dialogs().onModal(QStringLiteral("QDialog"), [&](QWidget* shown) {
        platform.dialogs().onModal(QStringLiteral("lab::frmStandBy"),
                                   [](QWidget* standBy) { static_cast<frmStandBy*>(standBy)->cmdOK_Click(); });
        // As the unlock returns, before any event runs: the activation waits while a window is
        // shown modally, and, without a window manager, may never come while it is.
        w.mnuLock_Click();
        openAfter = shown->isVisible();
        band = w.lblTmpAnnounce->text();
        status = w.sBarPanels[0]->text();
        financial = w.mnuFinReports->menuAction()->isEnabled();
    });
    bool wentOn = false;
    EXPECT_FALSE(support::runAsEvent([&] {
        platform::showModal(&working);
        wentOn = true;
    }));

    EXPECT_FALSE(openAfter);
    EXPECT_FALSE(wentOn);
    EXPECT_TRUE(band.startsWith(QStringLiteral("Signed in as Rosa C. Cruz."))) << band.toStdString();
    EXPECT_TRUE(status.startsWith(QStringLiteral("RCC"))) << status.toStdString();
    EXPECT_FALSE(financial);
    ASSERT_EQ(platform.dialogs().prompts().size(), 1) << platform.dialogs().prompts().join(" | ").toStdString();
    EXPECT_TRUE(platform.dialogs().prompts().first().startsWith(QStringLiteral("MT01 had left these open: Cash Assessment.")))
        << platform.dialogs().prompts().first().toStdString();
}

}  // namespace
}  // namespace shelltest
