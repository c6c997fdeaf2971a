// The result entry hand-off: which component gets the request, with which properties in which order,
// the supervisor's clearance of a verified result, and what the window does when a component or the
// request is missing.
#include "lab/results/clsGetPXRequestInfo.h"
#include "lab/results/frmRandomEntry.h"
#include "lab/results/frmResultEntry.h"
#include "tests/lab/results/results_fixture.h"

#include <QLabel>
#include <QPushButton>

namespace resultstest {
namespace {

// The full name the demo hospital holds for employee MT01. Every route that reaches a result-entry
// component must pass exactly this as EmployeeName.
const QString kMedTech = QStringLiteral("TEODORO S. VILLARAN");

// handOff drives the hand-off window the way an opener does. shownName and enterEnabled keep what
// the window showed at the moment it became modal, before any press could close it.
class HandOffTest : public ResultsTest {
protected:
    // Opens the hand-off window for `number` as an opener does and presses "&Enter Result" in it.
    void handOff(const QString& number, bool edit, int entryMode, bool press = true) {
        // The window is one shared instance, so a property set here stays set until a later caller
        // overwrites it. TheEditingListPassesTheEntryModeAWorklistSetLast depends on this.
        lab::frmResultEntry& w = lab::frmResultEntry::instance();
        w.setRequestNum(number);
        w.setEditMode(edit);
        w.setEntryMode(entryMode);
        // The callback runs while the window is modal, acting as the user inside it. It reads the
        // header and the button before pressing, because the press ends the hand-off and unloads
        // the window.
        platform.dialogs().onModal(QStringLiteral("lab::frmResultEntry"), [this, press](QWidget* window) {
            auto& handOffWindow = static_cast<lab::frmResultEntry&>(*window);
            shownName = handOffWindow.lblName->text();
            enterEnabled = handOffWindow.cmdEnterExam->isEnabled();
            if (press) handOffWindow.cmdEnterExam_Click();
        });
        platform::showModal(&w);
    }
    // Snapshots written only by the modal callback. They keep their last values if a hand-off
    // never reaches it.
    QString shownName;
    bool enterEnabled = false;
};

// Five routes. A pending hand-entered exam goes to Vantrelle. A pending instrument exam goes to
// Ostravelle with an empty SupervisorId. A verified result first asks ScriptedRights for
// clearance; Ostravelle then receives the approver SUP01. A refused clearance calls no component
// and shows "Access denied!".
TEST_F(HandOffTest, EachRoadReachesItsComponentWithItsPropertiesInOrder) {
    // The worklist exists before the first hand-off, so each case can check that it was repainted
    // exactly once.
    lab::frmRandomEntry::instance();  // an open worklist, repainted by each hand-off
    struct Case {
        const char* name;
        const char* slip;
        const char* item;
        // Copied into ScriptedRights::answerValid. With false, ShowMain leaves Valid false and
        // does not change lastApprover.
        bool clearance;  // the supervisor answers the prompt
        QStringList expected;
        QStringList asked;
        bool denied;
    };
    const QString cbcPending = labNumber("C7201L", "1001"), plateletPending = labNumber("C7201L", "1002");
    const QString cbcVerified = labNumber("C7206L", "1001"), crossmatchVerified = labNumber("C7203L", "5002");
    // The dept/right/title string that ScriptedRights records for each prompt. Only the verified
    // cases expect it.
    const QString clearance = QStringLiteral("3/1/Supervisor's Clearance");
    // The prompt last passed by someone else: a hand-off without clearance names no supervisor.
    rights->lastApprover = QStringLiteral("OLDSUP");
    const Case cases[] = {
        {"not verified, entered by hand", "C7201L", "1002", true,
         {"Vantrelle.Employeecode(MT01)", "Vantrelle.EmployeeName(" + kMedTech + ")", "Vantrelle.EditMode(False)",
          "Vantrelle.EntryMode(1)", "Vantrelle.Clerk(False)", "Vantrelle.CanVerify(True)",
          "Vantrelle.Show_ResultEntry(" + plateletPending + ")"},
         {}, false},
        {"not verified, instrument", "C7201L", "1001", true,
         {"Ostravelle.SupervisorId()", "Ostravelle.Employeecode(MT01)", "Ostravelle.EmployeeName(" + kMedTech + ")",
          "Ostravelle.EditMode(False)", "Ostravelle.EntryMode(1)", "Ostravelle.Clerk(False)",
          "Ostravelle.Show_ResultEntry(" + cbcPending + ")"},
         {}, false},
        {"verified, cleared, instrument", "C7206L", "1001", true,
         {"Ostravelle.SupervisorId(SUP01)", "Ostravelle.Employeecode(MT01)", "Ostravelle.EmployeeName(" + kMedTech + ")",
          "Ostravelle.EditMode(False)", "Ostravelle.EntryMode(1)", "Ostravelle.Clerk(False)",
          "Ostravelle.Show_ResultEntry(" + cbcVerified + ")"},
         {clearance}, false},
        {"verified, cleared, entered by hand", "C7203L", "5002", true,
         {"Vantrelle.Employeecode(MT01)", "Vantrelle.EmployeeName(" + kMedTech + ")", "Vantrelle.EditMode(False)",
          "Vantrelle.EntryMode(1)", "Vantrelle.Clerk(False)", "Vantrelle.CanVerify(True)",
          "Vantrelle.Show_ResultEntry(" + crossmatchVerified + ")"},
         {clearance}, false},
        {"verified, clearance refused", "C7206L", "1001", false, {}, {clearance}, true},
    };
    // The logs and counters live for the whole test. They are cleared at the start of each case,
    // so every expectation sees only that case's hand-off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls->calls.clear();
        rights->asked.clear();
        rights->answerValid = c.clearance;
        platform.dialogs().clearMessages();
        conn->clearCommandLog();
        // Read before the hand-off, so the +1 check below proves one repaint per hand-off. This
        // includes the case where clearance is refused.
        const int repaints = lab::frmRandomEntry::instance().RepaintCount();
        // Every case passes edit mode false and entry mode 1. That is why each expected list holds
        // EditMode(False) and EntryMode(1).
        handOff(labNumber(c.slip, c.item), false, 1);
        EXPECT_EQ(calls->calls, c.expected);
        EXPECT_EQ(rights->asked, c.asked);
        EXPECT_EQ(platform.dialogs().shown("Access denied!"), c.denied);
        // In the refused case, no Lab_CheckInstrumentExam command is logged. The clearance is
        // therefore settled before the instrument look-up would run.
        if (c.denied) {
            EXPECT_EQ(platform.dialogs().lastMessage().title, "Unauthorized user");
            EXPECT_EQ(platform.dialogs().lastMessage().icon, platform::MsgIcon::Information);
            // Refused before the instrument test.
            EXPECT_TRUE(support::loggedCalls(conn, "Lab_CheckInstrumentExam").isEmpty());
        }
        EXPECT_EQ(lab::frmRandomEntry::instance().RepaintCount(), repaints + 1);
        // The window must be hidden and unloaded after a delivered or a refused hand-off alike, so
        // the next case loads it afresh.
        EXPECT_FALSE(lab::frmResultEntry::instance().isVisible());
        EXPECT_FALSE(lab::frmResultEntry::instance().isLoaded());  // components released
    }
}

// A padded number is trimmed for Lab_CheckInstrumentExam. The component still receives it with
// both spaces. Edit mode true also reaches Vantrelle as EditMode(True).
TEST_F(HandOffTest, TheNumberIsTrimmedForTheCommandsButHandedOverAsShown) {
    const QString number = labNumber("C7201L", "1002");
    handOff(QStringLiteral(" ") + number + QStringLiteral(" "), true, 0);
    EXPECT_EQ(support::loggedCalls(conn, "Lab_CheckInstrumentExam").value(0).params, QVariantList{number});
    EXPECT_EQ(calls->of("Vantrelle").last(), "Show_ResultEntry( " + number + " )");
    EXPECT_TRUE(calls->of("Vantrelle").contains("EditMode(True)"));
}

// Setting only the request number decides the header colour. Exam 1001 of C7201L expects the light
// red, and exam 1002 expects the other colour. The opener's setExamId, made after the number,
// replaces the exam ID written from the logbook, even with an empty one. Form_Unload makes each
// case load afresh.
TEST_F(HandOffTest, AStatRequestShowsTheLightRedHeader) {
    struct Case {
        const char* slip;
        const char* item;
        QColor colour;
    } cases[] = {{"C7201L", "1001", QColor(0xFF, 0xC0, 0xC0)}, {"C7201L", "1002", QColor(0x00, 0x00, 0x80)}};
    for (const Case& c : cases) {
        lab::frmResultEntry& w = lab::frmResultEntry::instance();
        w.setRequestNum(labNumber(c.slip, c.item));
        w.setExamId(QString());
        EXPECT_EQ(w.headerColour(), c.colour) << c.item;
        EXPECT_EQ(w.lblExamID->text(), "");  // the opener's own write replaces the logbook's
        w.setExamId(QString::fromLatin1(c.item));
        EXPECT_EQ(w.lblExamID->text(), c.item);
        w.Form_Unload();
    }
}

// The entry mode persists on the shared window. An opener that sets only the number and edit mode
// hands over the EntryMode(1) left by the worklist's earlier hand-off.
TEST_F(HandOffTest, TheEditingListPassesTheEntryModeAWorklistSetLast) {
    const QString number = labNumber("C7201L", "1002");
    handOff(number, true, 0);
    EXPECT_TRUE(calls->calls.contains("Vantrelle.EntryMode(0)"));
    handOff(number, false, 1);  // a worklist per exam
    // Cleared after the worklist's hand-off, so the checks below see only the editing list's
    // calls.
    calls->calls.clear();
    lab::frmResultEntry& w = lab::frmResultEntry::instance();
    w.setRequestNum(number);  // the editing list sets the number and the edit mode only
    w.setEditMode(true);
    platform::showModal(&w);
    EXPECT_TRUE(calls->calls.contains("Vantrelle.EntryMode(1)"));
    EXPECT_TRUE(calls->calls.contains("Vantrelle.EditMode(True)"));
}

// Refusing Vantrelle on the hand-entered route never tries the instrument component, so the count
// is 0. Refusing Ostravelle on the instrument route tries it once. Both cases show the install
// message naming both DLLs, then the error's description. No component receives a call.
TEST_F(HandOffTest, AComponentThatCannotBeCreatedIsNamedAndTheHandOffFailsWithItsError) {
    struct Case {
        bool refuseEntry, refuseInstrument;
        int instrumentTried;
    } cases[] = {{true, false, 0}, {false, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refuseEntry ? "plain refused" : "instrument refused");
        factory->refuseEntry = c.refuseEntry;
        factory->refuseInstrumentEntry = c.refuseInstrument;
        // Only the instrument counter is compared per case, so only it is reset.
        calls->instrumentEntriesCreated = 0;
        platform.dialogs().clearMessages();
        // The request goes to the refused component's road.
        handOff(labNumber("C7201L", c.refuseEntry ? "1002" : "1001"), false, 0);
        const QStringList prompts = platform.dialogs().prompts();
        // The assert stops the case before prompts[1] is read if fewer than two messages appeared.
        ASSERT_EQ(prompts.size(), 2);
        EXPECT_EQ(prompts[0], "Please install 'Vantrelle.dll' and 'Ostravelle.dll'.");
        EXPECT_EQ(platform.dialogs().messages()[0].icon, platform::MsgIcon::Exclamation);
        EXPECT_EQ(platform.dialogs().messages()[0].title, platform::programTitle());
        EXPECT_FALSE(prompts[1].isEmpty());  // the error's description
        EXPECT_EQ(calls->instrumentEntriesCreated, c.instrumentTried);
        EXPECT_TRUE(calls->calls.isEmpty());
        EXPECT_FALSE(lab::frmResultEntry::instance().isVisible());
    }
}

// A request the look-up does not find is not shown under the header the shared record still holds
// (the verification list keeps it), nor handed over with that header's verified flag.
TEST_F(HandOffTest, ARequestThatIsNotFoundShowsNoOnesHeaderAndIsNotHandedOver) {
    // A verified request is loaded into the shared look-up record first. Without the checks below,
    // the missing request could show that record's header or use its verified flag.
    ASSERT_TRUE(lab::gobjPXRequestInfo().GetPatientRequestInfo(labNumber("C7206L", "1001")));  // verified, ESTRELLA
    handOff(QStringLiteral("2612-99999"), false, 0);
    // Expected: an empty name, a disabled Enter Result button, the not-found message, no clearance
    // prompt and no component call.
    EXPECT_EQ(shownName, "");
    EXPECT_FALSE(enterEnabled);
    EXPECT_TRUE(platform.dialogs().shown("Lab # 2612-99999 was not found"));
    EXPECT_TRUE(rights->asked.isEmpty());
    EXPECT_TRUE(calls->calls.isEmpty());
}

}  // namespace
}  // namespace resultstest
