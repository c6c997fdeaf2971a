// A window's close whose work for what stays behind fails: Register Walk-in, opened from F6's cash
// look-up list ("Add Walk-In Patient"), with the network lost as it closes. The list behind cannot
// be read again; the window closes all the same, by Exit, Esc or its close box (answered Yes), and
// the failure is said once, when the window is gone.
#include "lab/cash/frmAssessmentEntry.h"
#include "lab/patients/frmPatientList.h"
#include "lab/patients/frmRegisterOPD.h"
#include "tests/app/unlock_fixture.h"
#include "tests/support/keyboard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace unlocktest {
namespace {

const QString kNetworkLost =
    QStringLiteral("[DBNETLIB][ConnectionWrite (send()).]General network error. Check your network documentation.");

class ClosingWork : public UnlockOnDemoRows {
protected:
    void SetUp() override {
        UnlockOnDemoRows::SetUp();
        signIn(admin);
    }
};

TEST_F(ClosingWork, RegisterWalkInClosesWhenTheListBehindCannotBeReadAndSaysSoOnce) {
    struct Way {
        const char* name;
        std::function<void(lab::frmRegisterOPD&)> close;
    };
    const Way ways[] = {
        {"Exit", [](lab::frmRegisterOPD& r) { support::clickOnScreen(r.cmdOPD[1]); }},
        {"Esc", [](lab::frmRegisterOPD& r) { support::pressKey(&r, Qt::Key_Escape); }},
        {"close box", [](lab::frmRegisterOPD& r) { support::closeOnScreen(&r); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        platform.dialogs().clearMessages();
        bool registerOpenAfter = true, listOpenAfter = false;
        int saidWhileOpen = 0;
        auto fixture = platform.dialogs().whileShown;
        platform.dialogs().whileShown = [&, fixture](const support::RecordedMessage& m) {
            fixture(m);
            if (m.prompt.contains(QStringLiteral("General network error")) && lab::frmRegisterOPD::instance().isVisible())
                ++saidWhileOpen;
            // The network goes while the window's question is up: the next command, the list's
            // reading once the window has closed, fails.
            if (m.prompt.startsWith(QStringLiteral("Are you sure")) && lab::frmRegisterOPD::instance().isVisible())
                conn->failCommand(1, kNetworkLost);
        };
        platform.dialogs().onModal(QStringLiteral("lab::frmAssessmentEntry"), [&](QWidget* w) {
            auto& cash = static_cast<lab::frmAssessmentEntry&>(*w);
            cash.optPatientType[0]->setChecked(true);
            support::typeKeys(cash.txtLName, QStringLiteral("SANTOS"));
            support::pressKey(cash.txtLName, Qt::Key_Return);
            // Back in F6 once the list is gone, the cashier leaves it too (Exit, its question: Yes).
            platform.dialogs().answer(platform::MsgResult::Yes);
            support::clickOnScreen(cash.cmdSave[4]);
        });
        platform.dialogs().onModal(QStringLiteral("lab::frmPatientList"), [&](QWidget* w) {
            auto& list = static_cast<lab::frmPatientList&>(*w);
            support::clickOnScreen(list.cmdAddWalkIn);
            listOpenAfter = list.isVisible();
            support::clickOnScreen(list.cmdClose);
        });
        platform.dialogs().onModal(QStringLiteral("lab::frmRegisterOPD"), [&](QWidget* w) {
            auto& r = static_cast<lab::frmRegisterOPD&>(*w);
            support::typeKeys(r.txtOPD[0], QStringLiteral("SANTOS"));
            platform.dialogs().answer(platform::MsgResult::Yes);  // "Are you sure you want to exit without saving?"
            way.close(r);
            registerOpenAfter = r.isVisible();
        });
        EXPECT_TRUE(support::runAsEvent([&] { support::pressKey(main, Qt::Key_F6); }));
        platform.dialogs().whileShown = fixture;
        conn->failCommand(0);

        EXPECT_FALSE(registerOpenAfter);
        EXPECT_TRUE(listOpenAfter);
        EXPECT_EQ(platform.dialogs().prompts().filter(QStringLiteral("General network error")).size(), 1)
            << platform.dialogs().prompts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(saidWhileOpen, 0);
        EXPECT_EQ(platform.dialogs().prompts().filter(QStringLiteral("Are you sure you want to exit without saving?")).size(), 2);
        EXPECT_EQ(platform.dialogs().pendingAnswers(), 0);
    }
}

}  // namespace
}  // namespace unlocktest
