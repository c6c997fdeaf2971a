// Another user's unlock over whatever the user before left open, for every window the main window
// opens (each entry of the dispatcher, each menu item and list button that opens a window none of
// them opens) with a question left up in it, and for each kind of box over one window: a message,
// a question, a file dialog, a rights prompt, a report viewer, a report's Date Entry. Each time
// the unlock closes everything above the main window, the notice names the window, and nothing
// that waited on the box acts afterwards: no row changes, no audit line under either name, no
// message after the notice.
#include "backends/components/rights_prompt.h"
#include "lab/charging/frmChargeSlipVerification.h"
#include "lab/shared/frmDateEntry.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "lab/shell/modShell.h"
#include "tests/app/unlock_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace unlocktest {
namespace {

const QString kQuestion = QStringLiteral("Keep what you typed?");
const QString kAfterTheBox = QStringLiteral("AFTER THE BOX");

// One way the main window opens a window: an entry, a menu item, a list button.
struct Opening {
    QString name;
    std::function<void()> open;
};

// What one opening left behind after another user's unlock.
struct Left {
    bool reached = false;  // a window came up
    QString window;        // its name in messages
    bool eventEnded = false;
    bool wentOn = false;   // the code after the box ran
};

class UnlockTable : public UnlockTest {
protected:
    void SetUp() override {
        UnlockTest::SetUp();
        signIn(admin);
    }

    // Every window the main window opens, each once: the dispatcher's entries, then the menu
    // items and list buttons that open something no entry opens.
    std::vector<Opening> openings() {
        std::vector<Opening> out;
        QSet<QString> covered;
        for (const lab::SubMenuEntry& e : lab::frmLABMain::EntryTable()) {
            if (e.needs.isEmpty()) continue;  // a section pick, the machine interface: no window
            covered.unite(QSet<QString>(e.needs.begin(), e.needs.end()));
            const int mode = e.mode, index = e.index;
            out.push_back({QStringLiteral("entry %1.%2 (%3)").arg(mode).arg(index).arg(e.needs.join(QLatin1Char(','))),
                           [this, mode, index] {
                               // The mode's button, then the entry's label, as the user clicks them.
                               if (!main->SelectMainMenu(mode)) return;
                               main->lblSubMenus_Click(index);
                           }});
        }
        for (QAction* a : main->findChildren<QAction*>()) {
            // Out of reach: switched off for this laboratory, or hidden without a key.
            if (!a->isEnabled() || (!a->isVisible() && a->shortcut().isEmpty())) continue;
            const QStringList opens = a->property(lab::frmLABMain::kOpensProperty).toStringList();
            if (opens.isEmpty() || QSet<QString>(opens.begin(), opens.end()).subtract(covered).isEmpty()) continue;
            covered.unite(QSet<QString>(opens.begin(), opens.end()));
            out.push_back({QStringLiteral("menu item %1 (%2)").arg(a->objectName(), opens.join(QLatin1Char(','))),
                           [a] { a->trigger(); }});
        }
        for (QPushButton* b : main->findChildren<QPushButton*>()) {
            const QStringList opens = b->property(lab::frmLABMain::kOpensProperty).toStringList();
            if (opens.isEmpty() || QSet<QString>(opens.begin(), opens.end()).subtract(covered).isEmpty()) continue;
            covered.unite(QSet<QString>(opens.begin(), opens.end()));
            out.push_back({QStringLiteral("button %1 (%2)").arg(b->objectName(), opens.join(QLatin1Char(','))),
                           [b] { b->click(); }});
        }
        return out;
    }

    // ADMIN signs in again at the stand-by (nothing is open: no notice), and the main window is his.
    void startOver() {
        lockAndUnlock(admin);
        lab::G().gobjRights = std::make_shared<PassingRights>();
        atNotice = {};
        platform.dialogs().clearMessages();
        conn->clearCommandLog();
    }

    // The code that waits on a box: it stamps, writes its audit line and says so, as the windows'
    // own code does after theirs.
    static void goOn(Left& left) {
        left.wentOn = true;
        modGlobal::LogUserAction(lab::currentUser().Employeecode(), kAfterTheBox);
        platform::msgBox(QStringLiteral("Done."));
    }

    // ADMIN opens a window by `open`; in its first window that comes up, `leaveBox` leaves a box
    // open and locks from under it, where MT01 unlocks; then the code after the box.
    Left openLeaveAndUnlock(const std::function<void()>& open, const std::function<void()>& leaveBox, Left& left) {
        platform.dialogs().onAnyOtherModal([&](QWidget* w) {
            if (left.reached) return;  // what the window opens itself on its way up
            left.reached = true;
            left.window = lab::WindowName(w);
            leaveBox();
            goOn(left);
        });
        left.eventEnded = !support::runAsEvent(open);
        platform.dialogs().onAnyOtherModal(nullptr);
        // A window the main window shows without waiting on it (the in-patient census): the box is
        // left over it.
        if (!left.reached && !shownWindows().isEmpty()) {
            left.reached = true;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w != main && w->isWindow()) left.window = lab::WindowName(w);
            left.eventEnded = !support::runAsEvent([&] {
                leaveBox();
                goOn(left);
            });
        }
        return left;
    }

    // A question left up: the lock comes while it waits for an answer.
    void leaveQuestion() {
        whileMessage(kQuestion, [this] { lockAndUnlock(mt01); });
        platform.dialogs().answer(platform::MsgResult::Yes);  // what ADMIN was about to answer
        platform::msgBox(kQuestion, platform::MsgButtons::YesNo, platform::MsgIcon::Question);
    }

    // What must hold after another user's unlock over `left`; the faults, one line each.
    QStringList faultsAfter(const Left& left, const QString& name) {
        QStringList faults;
        auto fault = [&](const QString& what) { faults << name + QStringLiteral(": ") + what; };
        if (!left.reached) {
            fault(QStringLiteral("no window came up; said: ") + platform.dialogs().prompts().join(QStringLiteral(" | ")));
            return faults;
        }
        if (left.wentOn) fault(QStringLiteral("the code after the box ran"));
        if (!atNotice.shown) {
            fault(QStringLiteral("no notice; said: ") + platform.dialogs().prompts().join(QStringLiteral(" | ")));
            return faults;
        }
        if (left.window.isEmpty()) fault(QStringLiteral("the window has no name for the notice: ") + atNotice.text);
        else if (!atNotice.text.contains(left.window))
            fault(QStringLiteral("the notice does not name \"%1\": %2").arg(left.window, atNotice.text));
        if (!atNotice.windows.isEmpty()) fault(QStringLiteral("shown under the notice: ") + atNotice.windows.join(QStringLiteral(", ")));
        if (!atNotice.band.startsWith(QStringLiteral("Signed in as Teodoro S. Villaran.")))
            fault(QStringLiteral("the band under the notice: ") + atNotice.band);
        if (const QStringList after = shownWindows(); !after.isEmpty()) fault(QStringLiteral("shown afterwards: ") + after.join(QStringLiteral(", ")));
        if (const QStringList said = messagesAfterNotice(); !said.isEmpty()) fault(QStringLiteral("said after the notice: ") + said.join(QStringLiteral(" | ")));
        if (const QStringList lines = auditLinesAfterLogOn(); !lines.isEmpty()) fault(QStringLiteral("audit lines after the log-on: ") + lines.join(QStringLiteral(" | ")));
        if (const QStringList writes = writesAfterLogOn(); !writes.isEmpty()) fault(QStringLiteral("written after the log-on: ") + writes.join(QStringLiteral(" | ")));
        if (changes() != atNotice.changes) fault(QStringLiteral("%1 rows changed after the notice").arg(changes() - atNotice.changes));
        if (lab::currentUser().Employeecode() != QLatin1String("MT01")) fault(QStringLiteral("signed in: ") + lab::currentUser().Employeecode());
        return faults;
    }
};

// Every window of the main window, a question left up in it, MT01's unlock: the window and the
// question close, the notice names the window, and nothing of ADMIN's goes on.
TEST_F(UnlockTable, EveryWindowOfTheMainWindowClosesWholeAtAnotherUsersUnlock) {
    QStringList faults, names;
    const std::vector<Opening> all = openings();
    for (const Opening& o : all) {
        startOver();
        Left left;
        openLeaveAndUnlock(o.open, [this] { leaveQuestion(); }, left);
        names << o.name;
        faults << faultsAfter(left, o.name);
    }
    EXPECT_GE(all.size(), 100u) << names.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// Each kind of box left up over one window (Cash Communication, as its list button opens it), with
// MT01's unlock from under it: the box and the window close, and the code after the box does not
// act: no file written, no "Access denied!", no report.
TEST_F(UnlockTable, EveryKindOfBoxClosesWithItsWindowAndWhatWaitedOnItStops) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("export.pdf"));
    auto& dialogs = platform.dialogs();
    struct Box {
        const char* kind;
        const char* named;  // what the notice names of the box besides the window ("" for no name)
        std::function<void()> leave;
    };
    const std::vector<Box> boxes = {
        {"message", "the message \"Check the slip.\"",
         [&] {
             whileMessage(QStringLiteral("Check the slip."), [&] { lockAndUnlock(mt01); });
             platform::msgBox(QStringLiteral("Check the slip."), platform::MsgButtons::OK, platform::MsgIcon::Information);
         }},
        {"question", "Keep what you typed?", [&] { leaveQuestion(); }},
        {"file dialog", "the file dialog \"Export Report\"",
         [&] {
             dialogs.whileFileDialogShown = [&](const support::RecordedFileDialog&) {
                 dialogs.whileFileDialogShown = nullptr;
                 lockAndUnlock(mt01);
             };
             dialogs.answerSaveFile(file);  // the name ADMIN typed
             const QString chosen = platform::saveFileName(nullptr, QStringLiteral("Export Report"), folder.path(),
                                                           QStringLiteral("PDF (*.pdf)|*.pdf"));
             QFile out(chosen);
             if (out.open(QIODevice::WriteOnly)) out.write("%PDF-1.4");
         }},
        {"rights prompt", "Build File Access Check",
         [&] {
             lab::G().gobjRights = std::shared_ptr<platform::RightsPrompt>(factory->createRightsPrompt());
             dialogs.onModal(QStringLiteral("components::frmRightsPrompt"), [&](QWidget* w) {
                 static_cast<components::frmRightsPrompt*>(w)->txtUserID->setText(QStringLiteral("ADMIN"));  // half-typed
                 lockAndUnlock(mt01);
             });
             if (!shell::AskRightsOrRefuse(QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("Build File Access Check")))
                 return;
         }},
        {"report viewer", "Outpatient Chargeslip",
         [&] {
             dialogs.onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget*) { lockAndUnlock(mt01); });
             if (modGlobal::OpenCrystalReport(QStringLiteral("\\LabChargeslip_NewFormat.rpt"), QStringLiteral("Laboratory"),
                                              {lab::G().gstrAddress, QStringLiteral("Original Copy"), QStringLiteral("2612028B"),
                                               QStringLiteral("C5901L")}))
                 modGlobal::ShowCrystalReport(false, QStringLiteral("Outpatient Chargeslip"), false);
         }},
        {"date dialog", "Date Entry",
         [&] {
             dialogs.onModal(QStringLiteral("lab::frmDateEntry"), [&](QWidget* w) {
                 auto& d = static_cast<lab::frmDateEntry&>(*w);
                 d.dtStart->setDate(QDate(2026, 12, 1));
                 lockAndUnlock(mt01);
             });
             lab::frmDateEntry::instance().lblTitle->setText(QStringLiteral("Daily Census"));
             platform::showModal(&lab::frmDateEntry::instance());
         }},
    };
    QStringList faults;
    for (const Box& box : boxes) {
        startOver();
        Left left;
        openLeaveAndUnlock([this] { main->cmdCashCommunication->click(); }, box.leave, left);
        const QString name = QString::fromLatin1(box.kind);
        faults << faultsAfter(left, name);
        if (left.window != QLatin1String("Cash Communication") && !left.window.contains(QStringLiteral("Paid")))
            faults << name + QStringLiteral(": the window reached is ") + left.window;
        if (!atNotice.text.contains(QString::fromLatin1(box.named)))
            faults << name + QStringLiteral(": the notice does not name the box: ") + atNotice.text;
        if (platform.dialogs().shown(QStringLiteral("Access denied!"))) faults << name + QStringLiteral(": Access denied! shown");
        for (const char* cls : {"components::frmRightsPrompt", "lab::frmReportViewer", "lab::frmDateEntry"})
            dialogs.clearModalHandler(QString::fromLatin1(cls));
    }
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// A window with no caption shown by another window, not by an item of the main window (the
// charge-slip series window a request entry asks for, its caption taken away here): it closes all
// the same, and the notice names what it can without an empty place in its list.
TEST_F(UnlockTable, AWindowWithoutACaptionOpenedByAnotherWindowClosesAndLeavesNoGapInTheNotice) {
    lab::frmChargeSlipVerification::instance().setWindowTitle(QString());
    Left left;
    openLeaveAndUnlock([] { platform::showModal(&lab::frmChargeSlipVerification::instance()); }, [this] { leaveQuestion(); },
                       left);
    EXPECT_TRUE(left.eventEnded);
    EXPECT_FALSE(left.wentOn);
    EXPECT_FALSE(lab::frmChargeSlipVerification::instance().isVisible());
    EXPECT_TRUE(atNotice.text.startsWith(QStringLiteral("ADMIN had left these open: the message \"Keep what you typed?\".")))
        << atNotice.text.toStdString();
    EXPECT_TRUE(atNotice.windows.isEmpty()) << atNotice.windows.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(messagesAfterNotice().isEmpty()) << messagesAfterNotice().join(QStringLiteral(" | ")).toStdString();
}

}  // namespace
}  // namespace unlocktest
