// The test doubles every window test relies on: if they answered or recorded wrongly, every test
// built on them would pass or fail for the wrong reason.
#include "tests/backends/qtui/test_windows.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using support::DialogsScope;
using support::PlatformScope;
using support::ScriptedDialogs;

// Each case shows a box with nothing queued and expects the button at the 1-based default
// position, e.g. YesNoCancel with default 3 gives Cancel. YesNo with default 3, which names no
// button, gives the first button (Yes). OK with default 0 gives OK.
TEST(ScriptedDialogs, DefaultButtonGivesTheAnswerWhenNothingIsQueued) {
    struct Case {
        MsgButtons buttons;
        int defaultButton;
        MsgResult expected;
    };
    const Case cases[] = {
        {MsgButtons::OK, 1, MsgResult::OK},
        {MsgButtons::OKCancel, 2, MsgResult::Cancel},
        {MsgButtons::YesNo, 1, MsgResult::Yes},
        {MsgButtons::YesNo, 2, MsgResult::No},
        {MsgButtons::YesNoCancel, 3, MsgResult::Cancel},
        {MsgButtons::AbortRetryIgnore, 2, MsgResult::Retry},
        {MsgButtons::RetryCancel, 1, MsgResult::Retry},
        {MsgButtons::YesNo, 3, MsgResult::Yes},  // no third button: the first one
        {MsgButtons::OK, 0, MsgResult::OK},
    };
    ScriptedDialogs d;
    for (const Case& c : cases) {
        // The streamed button kind and default name the failing row, which the loop alone would
        // not tell.
        EXPECT_EQ(d.message({"q", c.buttons, MsgIcon::Question, {}, c.defaultButton}), c.expected)
            << int(c.buttons) << " default " << c.defaultButton;
    }
}

TEST(ScriptedDialogs, RecordsEveryMessageAndAnswersFromTheQueueInOrder) {
    // The scope's dialogs are the ones platform::msgBox and platform::showError reach, so the test
    // goes through the platform calls rather than calling the double directly.
    DialogsScope scope;
    // Queued answers are used one per box in showing order: No for the first box, Cancel for the
    // second.
    scope->answer({MsgResult::No, MsgResult::Cancel});

    EXPECT_EQ(platform::msgBox("Save changes?", MsgButtons::YesNo, MsgIcon::Question), MsgResult::No);
    EXPECT_EQ(platform::msgBox("Print?", MsgButtons::YesNoCancel, MsgIcon::Question, "Print", 1), MsgResult::Cancel);
    // An error is recorded as a message too, as an OK box with the Exclamation icon (checked
    // below), so four messages are expected.
    platform::showError("Error encountered while saving data!");
    // Queue empty again: the default button answers.
    EXPECT_EQ(platform::msgBox("Exit?", MsgButtons::YesNo, MsgIcon::Question, {}, 2), MsgResult::No);

    // Every box is kept in showing order, together with the answer it got.
    const auto& m = scope->messages();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].prompt, "Save changes?");
    EXPECT_EQ(m[0].title, "Laboratory");  // no title given: the program's title
    EXPECT_EQ(m[0].answer, MsgResult::No);
    EXPECT_EQ(m[1].title, "Print");
    EXPECT_EQ(m[1].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(m[2].icon, MsgIcon::Exclamation);
    EXPECT_EQ(m[2].buttons, MsgButtons::OK);
    EXPECT_EQ(m[3].defaultButton, 2);
    EXPECT_EQ(scope->pendingAnswers(), 0);
    // shown matches part of a prompt: "saving data" lies inside the error text.
    EXPECT_TRUE(scope->shown("saving data"));
    EXPECT_FALSE(scope->shown("not asked"));
    EXPECT_EQ(scope->lastMessage().prompt, "Exit?");
}

TEST(ScriptedDialogs, AnAnswerThatIsNotAButtonOfTheBoxFailsTheTest) {
    ScriptedDialogs d;
    d.answer(MsgResult::Yes);
    // Abort is neither the queued answer nor the box's button, so the check below proves the
    // call's own result was assigned.
    MsgResult got = MsgResult::Abort;
    // Yes cannot answer an OK box, so the double raises a nonfatal failure and still answers OK,
    // the box's one button.
    EXPECT_NONFATAL_FAILURE(got = d.message({"Done.", MsgButtons::OK, MsgIcon::Information, {}, 1}),
                            "is not a button");
    EXPECT_EQ(got, MsgResult::OK);
    // lastMessage on a double that showed nothing fails the test instead of handing back a
    // message.
    ScriptedDialogs none;
    EXPECT_NONFATAL_FAILURE(none.lastMessage(), "no message was shown");
}

// With no handler, a window is only recorded by class name and showModal returns 0, for a dialog
// and a main window alike.
TEST(ScriptedDialogs, ModalWithoutHandlerIsRecordedAndNeverShown) {
    ScriptedDialogs d;
    frmOuterTest dialog;
    frmPlainTest window;
    EXPECT_EQ(d.showModal(&dialog), 0);
    EXPECT_EQ(d.showModal(&window), 0);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(d.modalWindows(), QStringList({"frmOuterTest", "frmPlainTest"}));
}

// Handlers are keyed on class name, and the outer handler opens the inner window through
// platform::showModal while the outer one is still showing.
TEST(ScriptedDialogs, HandlerDrivesTheWindowAndNestedModalWindows) {
    DialogsScope scope;
    frmOuterTest outer;
    auto* box = new QLineEdit(&outer);
    frmInnerTest inner;
    QString seenByInner;

    // This handler runs only when the inner window is shown. It sees the text the outer handler
    // typed, and done(5) becomes the inner showModal's result.
    scope->onModal("frmInnerTest", [&](QWidget* w) {
        EXPECT_TRUE(w->isVisible());
        seenByInner = box->text();
        static_cast<QDialog*>(w)->done(5);
    });
    scope->onModal("frmOuterTest", [&](QWidget* w) {
        EXPECT_EQ(w, &outer);
        box->setText("CBC");
        EXPECT_EQ(platform::showModal(&inner), 5);
        // accept() ends the outer dialog, so showModal gives QDialog::Accepted and the window is
        // hidden afterwards.
        outer.accept();
    });

    EXPECT_EQ(platform::showModal(&outer), QDialog::Accepted);
    EXPECT_EQ(seenByInner, "CBC");
    EXPECT_FALSE(outer.isVisible());
    // Windows are listed in the order their showing started, so outer comes before inner although
    // inner finished first.
    EXPECT_EQ(scope->modalWindows(), QStringList({"frmOuterTest", "frmInnerTest"}));
    EXPECT_EQ(scope->modalCount("frmInnerTest"), 1);
}

TEST(ScriptedDialogs, AWindowTheHandlerLeavesOpenIsClosedAndADialogThenGivesRejected) {
    ScriptedDialogs d;
    frmOuterTest dialog;
    // The leftover Accepted lets the test tell the Rejected of a dialog the double closed apart
    // from a stale result.
    dialog.setResult(QDialog::Accepted);  // left over from an earlier showing
    frmPlainTest window;
    d.onModal("frmOuterTest", [](QWidget*) {});
    d.onModal("frmPlainTest", [](QWidget* w) { EXPECT_TRUE(w->isVisible()); });
    EXPECT_EQ(d.showModal(&dialog), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    // A main window has no dialog result, so its showModal gives 0.
    EXPECT_EQ(d.showModal(&window), 0);
    EXPECT_FALSE(window.isVisible());
}

TEST(ScriptedDialogs, AWindowThatDeletesItselfOnCloseIsNotTouchedAfterwards) {
    ScriptedDialogs d;
    // QPointer goes null when the window is deleted, so the check below sees the deletion without
    // touching freed memory.
    QPointer<frmPlainTest> window = new frmPlainTest;
    window->setAttribute(Qt::WA_DeleteOnClose);
    d.onModal("frmPlainTest", [](QWidget* w) { delete w; });
    EXPECT_EQ(d.showModal(window), 0);
    EXPECT_TRUE(window.isNull());
}

// File dialogs and text prompts each answer from their own queue. An empty queue counts as
// cancelled.
TEST(ScriptedDialogs, FileDialogsAndPromptsAnswerFromTheirOwnQueues) {
    ScriptedDialogs d;
    d.answerOpenFile("/tmp/sig.jpg");
    d.answerSaveFile("/tmp/out.rtf");
    d.answerInput("1234");
    d.cancelInput();

    EXPECT_EQ(d.openFileName(nullptr, "Open", "/tmp", "JPEG (*.jpg)"), "/tmp/sig.jpg");
    // A cancelled file dialog gives an empty name.
    EXPECT_EQ(d.openFileName(nullptr, "Open", "/tmp", "JPEG (*.jpg)"), "");  // queue empty: cancelled
    EXPECT_EQ(d.saveFileName(nullptr, "Save", "", "Rich Text Format (*.rtf)"), "/tmp/out.rtf");
    bool ok = false;
    EXPECT_EQ(d.inputText(nullptr, "Code", "Enter code", "", true, &ok), "1234");
    EXPECT_TRUE(ok);
    // The queued cancel sets ok to false whatever default text is passed.
    d.inputText(nullptr, "Code", "Enter code", "x", false, &ok);
    EXPECT_FALSE(ok);
    d.inputText(nullptr, "Code", "Enter code", "x", false, &ok);
    EXPECT_FALSE(ok);  // queue empty: cancelled

    // The cancelled open is recorded too, which makes three file dialogs. The save is at index 2.
    ASSERT_EQ(d.fileDialogs().size(), 3u);
    EXPECT_FALSE(d.fileDialogs()[0].save);
    EXPECT_TRUE(d.fileDialogs()[2].save);
    EXPECT_EQ(d.fileDialogs()[2].filter, "Rich Text Format (*.rtf)");
    ASSERT_EQ(d.inputs().size(), 3u);
    EXPECT_TRUE(d.inputs()[0].password);
    EXPECT_TRUE(d.messages().empty());  // none of these is a message box
}

// A PlatformScope nested in a DialogsScope replaces dialogs, registry and environment, and on
// leaving restores only what was there before.
TEST(PlatformScope, InstallsTheDoublesAndPutsBackWhatWasInstalledBefore) {
    DialogsScope outer;
    {
        PlatformScope scope;
        EXPECT_EQ(&platform::dialogs(), &scope.dialogs());
        EXPECT_EQ(&platform::registry(), &scope.registry());
        EXPECT_EQ(&platform::environment(), &scope.environment());
        scope.environment().setUserName("BBKUSER");
        EXPECT_EQ(platform::environment().userName(), "BBKUSER");
    }
    EXPECT_EQ(&platform::dialogs(), &outer.dialogs());
    // The outer scope installed only dialogs, so reaching the registry or environment without a
    // PlatformScope throws logic_error.
    EXPECT_THROW(platform::registry(), std::logic_error);
    EXPECT_THROW(platform::environment(), std::logic_error);
}

TEST(FixedEnvironment, ReadsOnlyWhatTheTestSet) {
    support::FixedEnvironment env;
    EXPECT_FALSE(env.userName().isEmpty());
    // An unset variable reads empty, even one the process itself has.
    EXPECT_EQ(env.variable("PATH"), "");  // never the process's own
    env.setVariable("USERNAME", "jdoe");
    EXPECT_EQ(env.variable("USERNAME"), "jdoe");
    EXPECT_FALSE(env.programFolder().isEmpty());
}

// Application, section and key are each compared without case.
TEST(MemoryRegistry, KeysMatchWithoutCaseAndDeleteRemovesOnlyTheOneValue) {
    support::MemoryRegistry reg;
    EXPECT_EQ(reg.getSetting("LABORATORY", "Settings", "NotifyRequest", "1"), "1");
    reg.saveSetting("LABORATORY", "Settings", "Agent", "1");
    reg.saveSetting("LABORATORY", "Settings", "NotifyRequest", "0");
    reg.saveSetting("Talvor Laboratory", "SetIdleTime", "SetTime", "15");
    EXPECT_EQ(reg.getSetting("Laboratory", "settings", "AGENT"), "1");
    reg.saveSetting("laboratory", "SETTINGS", "agent", "0");  // overwrites, no second value
    EXPECT_EQ(reg.getSetting("LABORATORY", "Settings", "Agent"), "0");
    // Agent, NotifyRequest and SetTime give three values. The differently cased save of agent
    // replaced the existing value rather than adding one.
    EXPECT_EQ(reg.size(), 3);
    reg.deleteSetting("LABORATORY", "Settings", "Agent");
    EXPECT_FALSE(reg.contains("LABORATORY", "Settings", "Agent"));
    EXPECT_EQ(reg.getSetting("LABORATORY", "Settings", "NotifyRequest"), "0");
    // SetTime exists only under another application name, so this lookup falls back to the given
    // default.
    EXPECT_EQ(reg.getSetting("LABORATORY", "SetIdleTime", "SetTime", "none"), "none");  // section counts
}
