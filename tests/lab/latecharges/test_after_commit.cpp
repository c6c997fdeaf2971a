// A posting that has committed stands, whatever fails after it. For each save button of the four
// request windows a clean save tells which commands follow its commit: the print-out, the window
// made ready for the next patient, and the window's next opening after a save that closed it. Each of
// them then fails in turn, as a busy server's "database is locked" does, and the user tries every way
// to save again: each save button and its key, Enter in each box the window offers. One slip stands
// with one set of rows, and the message of the failure says it is saved and names its number.
#include "lab/requests/frmInpatientRequestEntry.h"
#include "lab/requests/frmOutpatientRequestEntry.h"
#include "tests/lab/latecharges/latecharges_fixture.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QSet>
#include <QWindow>

// The window system's delivery of a key to a window: the shortcut check first, then the key.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods, const QString& text,
                                    bool autorep, ushort count);

namespace latecharges {
namespace {

namespace col = lab::charging::col;
using localdb::CommandLogEntry;

const QString kLocked = QStringLiteral("database is locked");

// Alt and a letter, as the keyboard sends them to the window: the button of that mnemonic is
// pressed, and clicked once its press has shown (the click is awaited).
void pressAltKey(lab::RequestEntryWindow& window, int key) {
    QWindow* handle = window.windowHandle();
    if (!handle || !window.isVisible()) return;
    QApplication::setActiveWindow(&window);  // the keys go to the window the user works in
    qt_handleKeyEvent(handle, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, QString(), false, 1);
    qt_handleKeyEvent(handle, QEvent::KeyPress, key, Qt::AltModifier, QString(), false, 1);
    qt_handleKeyEvent(handle, QEvent::KeyRelease, key, Qt::AltModifier, QString(), false, 1);
    qt_handleKeyEvent(handle, QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier, QString(), false, 1);
    QElapsedTimer waited;
    waited.start();
    auto down = [&window] {
        for (QPushButton* b : {window.cmdSaveNext, window.cmdSaveExit, window.cmdSavePrint})
            if (b->isDown()) return true;
        return false;
    };
    while (down() && waited.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(down()) << "a save button pressed by its key was never clicked";
}

// One window and one of its save buttons.
struct AfterCommitCase {
    int window;  // index into AfterCommitTest::windows()
    const char* name;
    QPushButton* lab::RequestEntryWindow::*control;
};

class AfterCommitTest : public LateChargesTest, public ::testing::WithParamInterface<AfterCommitCase> {
protected:
    lab::frmOutpatientRequestEntry& outpatient() { return lab::frmOutpatientRequestEntry::instance(); }
    lab::frmInpatientRequestEntry& inpatient() { return lab::frmInpatientRequestEntry::instance(); }
    void TearDown() override {
        QApplication::setActiveWindow(nullptr);  // the keys made the window active
        LateChargesTest::TearDown();
    }

    struct Window {
        const char* name;
        std::function<lab::RequestEntryWindow&()> window;
        QString noun;                    // what the messages say is saved
        std::function<void()> prepare;   // the window opened: patient, doctor, exams
    };
    QVector<Window> windows() {
        auto enter = [](QLineEdit* box) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(box, &key);
        };
        return {
            {"out-patient", [this]() -> lab::RequestEntryWindow& { return outpatient(); }, "The charge slip",
             [this, enter] {
                 outpatient().txtRequestEntry[0]->setText("2612031B");
                 enter(outpatient().txtRequestEntry[0]);  // the unpaid-bill notice answered OK
                 outpatient().txtDoctorID->setText("8206");
                 enter(outpatient().txtDoctorID);
                 addCode(outpatient(), "1001");
             }},
            {"in-patient", [this]() -> lab::RequestEntryWindow& { return inpatient(); }, "The charge slip",
             [this] {
                 inpatient().txtRequestEntry[0]->setText("2612015");
                 inpatient().txtRequestEntry_Enter(0);
                 addCode(inpatient(), "1001");
                 addCode(inpatient(), "2003");
             }},
            {"late charge", [this]() -> lab::RequestEntryWindow& { return late(); }, "The charge slip",
             [this] {
                 grantLate();
                 pickBilled("2611032");
                 late().SearchDoctor("8201");
                 addCode(late(), "1001");
                 addCode(late(), "6001");
                 enterCell(late(), 2, col::ReaderName, "8102");
             }},
            {"manual request", [this]() -> lab::RequestEntryWindow& { return manual(); }, "The request",
             [this] {
                 fillManualHeader("123", "OR-1");
                 addCode(manual(), "1001");
                 addCode(manual(), "6001");
                 enterCell(manual(), 2, col::ReaderName, "8102");
             }},
        };
    }

    // Runs `drive` in the shown window.
    void runIn(lab::RequestEntryWindow& w, std::function<void()> drive) {
        run(w, QString::fromLatin1(w.metaObject()->className()), std::move(drive));
    }

    // Every way a user has to save again: each save button the window offers, pressed by its key the
    // first time it is on and clicked after that; and the same after Enter in each box the window
    // offers. (A key's click waits for the button's press to show: once per button is enough.)
    static void saveAgainEveryWay(lab::RequestEntryWindow& w) {
        QSet<QPushButton*> keyed;
        auto buttons = [&w, &keyed] {
            const std::pair<QPushButton*, int> keys[] = {
                {w.cmdSaveNext, Qt::Key_N}, {w.cmdSaveExit, Qt::Key_V}, {w.cmdSavePrint, Qt::Key_P}};
            for (const auto& [button, key] : keys) {
                if (!button->isEnabled()) continue;
                if (keyed.contains(button) || !w.isVisible()) {
                    button->click();
                } else {
                    keyed.insert(button);
                    pressAltKey(w, key);
                }
            }
        };
        buttons();
        for (QLineEdit* box : w.findChildren<QLineEdit*>()) {
            if (!box->isVisibleTo(&w) || !box->isEnabled() || w.grdInput->widget()->isAncestorOf(box)) continue;
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(box, &enter);
            buttons();
        }
    }

    // The rows a slip writes, counted: master rows, bills, logbooks, numbers taken.
    QVector<int> slipTables() {
        QVector<int> n;
        for (const char* t : {"Laboratory.tbLabMaster", "Billing.tbBillDailyBill", "Billing.tbBillOPDailyOut",
                              "Station.tbNurseLogbook", "Laboratory.tbChargeslipTaken"})
            n << support::rowCount(conn, QString::fromLatin1(t));
        return n;
    }
};

TEST_P(AfterCommitTest, AFailureAfterTheCommitSaysTheSlipIsSavedAndNothingPostsItAgain) {
    const AfterCommitCase& c = GetParam();
    const Window win = windows()[c.window];
    // A clean save: the commands up to the posting's commit, and those after it until the user would
    // try again (in the window opened again, when the save closed it).
    lab::RequestEntryWindow* w = &win.window();
    int commit = 0, last = 0;
    bool closes = false;
    QString number;
    runIn(*w, [&] {
        win.prepare();
        conn->clearCommandLog();
        (w->*c.control)->click();
        number = w->chargeSlip();
        closes = !w->isVisible();
        if (!closes) last = int(conn->commandLog().size());
    });
    if (closes) runIn(*w, [&] { last = int(conn->commandLog().size()); });
    const QVector<CommandLogEntry> log = conn->commandLog();
    for (int i = 0; i < log.size() && commit == 0; ++i) {
        if (!log[i].text.contains(QStringLiteral("appendlabmaster"), Qt::CaseInsensitive)) continue;
        for (int j = i + 1; j < log.size() && commit == 0; ++j)
            if (log[j].kind == CommandLogEntry::Kind::Commit) commit = j + 1;
    }
    const QVector<int> saved = slipTables();
    const int rows = support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = ?1", {number});
    TearDown();
    ASSERT_GT(commit, 0);
    ASSERT_GT(last, commit);
    ASSERT_GT(rows, 0);
    const QString standing = win.noun + u' ' + number + QStringLiteral(" is saved");

    for (int n = commit + 1; n <= last; ++n) {
        SetUp();
        w = &win.window();
        QString failed, remark;  // the command failing, and the remark of an audit line
        int saidAtSave = 0;
        bool failedAtSave = false, closedBySave = false;
        const int viewers = platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer"));
        runIn(*w, [&] {
            win.prepare();
            conn->clearCommandLog();
            platform.dialogs().clearMessages();
            conn->failCommand(n, kLocked);
            (w->*c.control)->click();
            failedAtSave = conn->commandLog().size() >= n;
            if (failedAtSave) {
                failed = conn->commandLog()[n - 1].text;
                remark = conn->commandLog()[n - 1].params.value(2).toString();
            }
            saidAtSave = int(platform.dialogs().messages().size());
            closedBySave = !w->isVisible();
            if (!closedBySave) saveAgainEveryWay(*w);
        });
        if (closedBySave) runIn(*w, [&] {
            if (!failedAtSave && conn->commandLog().size() >= n) {
                failed = conn->commandLog()[n - 1].text;
                remark = conn->commandLog()[n - 1].params.value(2).toString();
            }
            saveAgainEveryWay(*w);
        });
        SCOPED_TRACE(QStringLiteral("command %1 failing: %2").arg(n).arg(failed.left(80)).toStdString());
        EXPECT_FALSE(conn->inTransaction());
        // The one slip stands, and no row of it was posted a second time.
        EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = ?1", {number}), rows);
        EXPECT_EQ(slipTables(), saved);
        EXPECT_TRUE(w->grdInput->Get_CellText(1, col::Code).isEmpty());
        // What the save said: a failure is never bare, it says the slip stands and names it. Only
        // the day's greeting and an audit line fail in silence; but the print-out's report, opened
        // all the same, says that its line is missing.
        const bool auditLine = failed.contains(QStringLiteral("spBuild_LogUserUpdate"));
        const bool openedLine = auditLine && remark.startsWith(QStringLiteral("OPENED REPORT "));
        const bool silent = failed.contains(QStringLiteral("global_HolidayTagging")) ||
                            failed.contains(QStringLiteral("datepart(weekday")) || (auditLine && !openedLine);
        const auto said = platform.dialogs().messages();
        int failures = 0;
        for (int i = 0; i < saidAtSave && i < int(said.size()); ++i) {
            if (!said[i].prompt.contains(kLocked)) continue;
            ++failures;
            if (openedLine) {
                // Named as the slip's print-out is captioned (Manual Backlog prints its staged slip
                // under a caption of its own), not by its file.
                const QString shownAs = w->variant().printCaption.isEmpty()
                                            ? QStringLiteral("MANUAL REQUEST ENTRY CHARGESLIP PRINTOUT")
                                            : w->variant().printCaption;
                EXPECT_EQ(said[i].prompt, QStringLiteral("The report \"%1\" is opened. Its line in the audit trail could "
                                                         "not be written.\n\nThe database said: database is locked\n\nIf "
                                                         "it happens again, call the system administrator.")
                                              .arg(shownAs));
                continue;
            }
            EXPECT_TRUE(said[i].prompt.startsWith(standing)) << said[i].prompt.toStdString();
            if (said[i].prompt.contains(QStringLiteral("print-out"))) {
                EXPECT_EQ(said[i].prompt, standing + QStringLiteral("; only its print-out could not be made:\r\ndatabase is "
                                                                    "locked\r\n\r\nRetry prints it again; Cancel goes on "
                                                                    "without it."));
                EXPECT_EQ(said[i].buttons, platform::MsgButtons::RetryCancel);
            } else {
                EXPECT_EQ(said[i].prompt, standing + QStringLiteral(", but the window could not be made ready for the next "
                                                                    "patient: database is locked\r\nPlease close the "
                                                                    "window and open it again."));
            }
        }
        EXPECT_EQ(failures, failedAtSave && !silent ? 1 : 0) << platform.dialogs().prompts().join(" | ").toStdString();
        // Save/Print: the slip reached the printer or the viewer once, after a failed print-out too
        // (Retry, the message's first button).
        if (c.control == &lab::RequestEntryWindow::cmdSavePrint) {
            int printed = platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")) - viewers;
            for (const auto& report : engine->opened) printed += report->prints;
            EXPECT_EQ(printed, 1);
        }
        TearDown();
    }
    SetUp();
}

const AfterCommitCase kAfterCommitCases[] = {
    {0, "OutpatientSaveNext", &lab::RequestEntryWindow::cmdSaveNext},
    {0, "OutpatientSaveExit", &lab::RequestEntryWindow::cmdSaveExit},
    {0, "OutpatientSavePrint", &lab::RequestEntryWindow::cmdSavePrint},
    {1, "InpatientSaveNext", &lab::RequestEntryWindow::cmdSaveNext},
    {1, "InpatientSaveExit", &lab::RequestEntryWindow::cmdSaveExit},
    {1, "InpatientSavePrint", &lab::RequestEntryWindow::cmdSavePrint},
    {2, "LateChargeSaveNext", &lab::RequestEntryWindow::cmdSaveNext},
    {2, "LateChargeSaveExit", &lab::RequestEntryWindow::cmdSaveExit},
    {2, "LateChargeSavePrint", &lab::RequestEntryWindow::cmdSavePrint},
    {3, "ManualSaveNext", &lab::RequestEntryWindow::cmdSaveNext},
    {3, "ManualSaveExit", &lab::RequestEntryWindow::cmdSaveExit},
    {3, "ManualSavePrint", &lab::RequestEntryWindow::cmdSavePrint},
};
INSTANTIATE_TEST_SUITE_P(EveryWindowAndButton, AfterCommitTest, ::testing::ValuesIn(kAfterCommitCases),
                         [](const ::testing::TestParamInfo<AfterCommitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace latecharges
