// The one way a user action that Qt calls runs (platform::runInSession, and its slot form): an error
// it raises is said, the server's description for a database error, and goes no further; the end
// of the session it waited in stops it without a word; and the box that says an error, closed by
// another user's unlock, lets nothing escape either.
#include "platform/database.h"
#include "platform/dialogs.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <functional>
#include <stdexcept>

namespace {

// Another user's unlock while a box stands: the session the box was shown in ends under it.
void unlockUnderEveryBox(support::ScriptedDialogs& dialogs) {
    dialogs.whileShown = [](const support::RecordedMessage&) { platform::endSession(); };
}

TEST(UserAction, SaysItsErrorAndStopsAtTheEndOfItsSession) {
    struct Case {
        const char* name;
        std::function<void()> action;
        bool unlockUnderTheBox;
        bool ranToItsEnd;
        QStringList shown;  // the boxes, in order
        bool errorSaid;     // the last box says the error, with the warning icon
    };
    const Case cases[] = {
        {"runs to its end", [] { platform::msgBox(QStringLiteral("Saved.")); }, false, true, {QStringLiteral("Saved.")}, false},
        {"a database error: its description",
         [] { throw platform::DatabaseError(QStringLiteral("The server went away"), QStringLiteral("EXEC Lab_X")); }, false,
         false, {QStringLiteral("The server went away")}, true},
        {"another error: its text", [] { throw std::runtime_error("Index out of range"); }, false, false,
         {QStringLiteral("Index out of range")}, true},
        {"its own box closed by another user's unlock",
         [] {
             platform::msgBox(QStringLiteral("Are you sure you want to save changes?"), platform::MsgButtons::YesNo);
             platform::msgBox(QStringLiteral("Changes saved."));
         },
         true, false, {QStringLiteral("Are you sure you want to save changes?")}, false},
        {"the box of its error closed by another user's unlock",
         [] { throw platform::DatabaseError(QStringLiteral("Connection lost")); }, true, false,
         {QStringLiteral("Connection lost")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support::PlatformScope platform;
        if (c.unlockUnderTheBox) unlockUnderEveryBox(platform.dialogs());
        bool ranToItsEnd = false;
        EXPECT_NO_THROW(ranToItsEnd = platform::runInSession(c.action));
        EXPECT_EQ(ranToItsEnd, c.ranToItsEnd);
        EXPECT_EQ(platform.dialogs().prompts(), c.shown);
        if (c.errorSaid) {
            EXPECT_EQ(platform.dialogs().lastMessage().icon, platform::MsgIcon::Exclamation);
        }
    }
}

// The slot form, connected to a button clicked through the window system: an error and the end of a
// session stop at the slot, and the button takes the next click.
TEST(UserAction, ASlotStopsWhatItRaisesBeforeQtsFrames) {
    support::PlatformScope platform;
    unlockUnderEveryBox(platform.dialogs());
    QPushButton button(QStringLiteral("Save"));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, platform::inSession([&] {
        ++clicks;
        if (clicks == 1) throw std::runtime_error("Index out of range");
        platform::msgBox(QStringLiteral("Are you sure you want to save changes?"), platform::MsgButtons::YesNo);
        ++clicks;
    }));
    EXPECT_NO_THROW(button.click());
    EXPECT_NO_THROW(button.click());
    EXPECT_EQ(clicks, 2);  // the second click stopped at its box
    EXPECT_EQ(platform.dialogs().prompts(),
              QStringList({QStringLiteral("Index out of range"), QStringLiteral("Are you sure you want to save changes?")}));
}

}  // namespace
