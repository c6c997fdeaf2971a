// The last-resort handler: an error that escapes an event's handler is shown with its description
// and the program goes on delivering events.
#include "app/last_resort.h"
#include "platform/database.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#if defined(__SANITIZE_ADDRESS__)
#define LAB_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LAB_LEAK_CHECKS 1
#endif
#endif
#ifdef LAB_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace {

struct LeakCheckPause {
    LeakCheckPause() {
#ifdef LAB_LEAK_CHECKS
        __lsan_disable();
#endif
    }
    ~LeakCheckPause() {
#ifdef LAB_LEAK_CHECKS
        __lsan_enable();
#endif
    }
};

TEST(LastResort, AnErrorThatEscapesAnEventIsShownAndTheNextEventIsDelivered) {
    // Qt is not exception-safe: an error unwinding through an event's delivery leaves some of the
    // widget's bookkeeping allocated. The program accepts that small loss to go on; the leak checker
    // is told so for this test alone.
    LeakCheckPause pause;
    support::PlatformScope platform;
    QPushButton button(QStringLiteral("Save"));
    button.resize(80, 30);
    int clicks = 0;
    QString failWith;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        if (failWith == QLatin1String("database")) throw platform::DatabaseError(QStringLiteral("The server went away"));
        if (failWith == QLatin1String("other")) throw std::runtime_error("Index out of range");
        if (failWith == QLatin1String("unknown")) throw 42;
    });
    // A click as the event loop delivers it: the release reaches the button through the application.
    auto click = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        app::deliverTrapped([&] { return qApp->notify(&button, &press); });
        return app::deliverTrapped([&] { return qApp->notify(&button, &release); });
    };
    struct Case {
        const char* failWith;
        const char* shown;  // empty: nothing shown
    } cases[] = {
        {"", ""},
        {"database", "The server went away"},
        {"other", "Index out of range"},
        {"unknown", "an error of unknown kind"},
        {"", ""},
    };
    int expectedClicks = 0;
    for (const Case& c : cases) {
        platform.dialogs().clearMessages();
        failWith = QString::fromLatin1(c.failWith);
        const bool handled = click();
        EXPECT_EQ(clicks, ++expectedClicks) << c.failWith << ": the event was delivered";
        if (!*c.shown) {
            EXPECT_TRUE(handled);
            EXPECT_TRUE(platform.dialogs().messages().empty());
            continue;
        }
        EXPECT_FALSE(handled) << c.failWith;
        ASSERT_EQ(platform.dialogs().messages().size(), 1u) << c.failWith;
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(
            QStringLiteral("An unexpected error occurred: ") + QString::fromLatin1(c.shown)))
            << platform.dialogs().lastMessage().prompt.toStdString();
        EXPECT_EQ(platform.dialogs().lastMessage().icon, platform::MsgIcon::Critical);
    }
}

}  // namespace

namespace {

// An Alt key whose button is off (Save/&Next before there is anything to save) or that no button has
// reaches the box with the keyboard as a plain key press; the program's delivery drops it there, so
// that Alt+N then Alt+V never types "NV" into a patient's name. Letters typed without Alt still go in.
TEST(ProgramDelivery, AnAltKeyNoButtonTookNeverTypesItsLetter) {
    support::PlatformScope platform;
    QWidget window;
    auto* name = new QLineEdit(&window);
    auto* saveNext = new QPushButton(QStringLiteral("Save/&Next"), &window);
    saveNext->setEnabled(false);
    auto* list = new QComboBox(&window);
    list->setEditable(true);
    window.show();
    const auto type = [](QWidget* box, Qt::Key key, const QString& text, Qt::KeyboardModifiers held) {
        QKeyEvent press(QEvent::KeyPress, key, held, text);
        app::deliverToProgram(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, held, text);
        app::deliverToProgram(box, &release);
    };
    for (QWidget* box : {static_cast<QWidget*>(name), static_cast<QWidget*>(list)}) {
        type(box, Qt::Key_N, QStringLiteral("n"), Qt::AltModifier);
        type(box, Qt::Key_V, QStringLiteral("v"), Qt::AltModifier);
        type(box, Qt::Key_A, QStringLiteral("a"), Qt::NoModifier);
        // Ctrl+Alt is AltGr on some keyboards: its character is typed.
        type(box, Qt::Key_At, QStringLiteral("@"), Qt::ControlModifier | Qt::AltModifier);
    }
    EXPECT_EQ(name->text(), QStringLiteral("a@"));
    EXPECT_EQ(list->currentText(), QStringLiteral("a@"));
}

}  // namespace
