// A second close that reaches a window while the question of its own close stands, with no window
// manager, on the program's own dialogs (each window of the menus and each box in a modal loop of its
// own): the close box (the window system's close request), Esc, Alt+F4 or the window's exit key. It
// does not act under the question: the question stays, and its answer decides. On No the window
// stands, shown, with the keyboard, holding what was typed in it; on Yes it closes as its exit closes
// it. The main window's Yes, which ends the program, is walked in the program's own run
// (test_program_end.cpp).
#include "lab/cash/frmAssessmentEntry.h"
#include "lab/cash/frmVerification.h"
#include "tests/app/unlock_fixture.h"
#include "tests/support/no_window_manager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>

namespace unlocktest::closeunderbox {
namespace {

using platform::MsgResult;

enum class Second { CloseBox, Esc, AltF4, ExitKey };

struct Key {
    int key = 0;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};

// A window that asks before it closes, as the program opens it and as its user leaves it.
struct Asking {
    const char* name;
    QString className;  // empty: the main window itself
    Key open;           // at the main window
    Key exit;           // the window's own exit key
    QString question;
    std::function<QLineEdit*(QWidget*)> typedIn;  // a box the user typed in before he left
    std::vector<MsgResult> answers;
};

class CloseUnderBox : public UnlockWithRealDialogs {
protected:
    void leaveWithASecondClose(const Asking& asking);
};

// Whether `w` is on the screen: shown, and so is its window of the window system. (A window whose
// window of the window system went from under it still counts itself shown.)
bool onScreen(const QWidget* w) {
    const QWindow* handle = w->windowHandle();
    return w->isVisible() && handle && handle->handle() && handle->isVisible();
}

// What the user saw of one leaving.
struct Seen {
    QWidget* window = nullptr;
    bool shownUnderQuestion = false;   // the window, once the second close had come
    bool questionAfterSecond = false;  // the question, then
    int questions = 0;                 // the times the question came up
    QStringList otherBoxes;
    bool shownAfter = false;
    bool keyboardAfter = false;
    QString typedBefore, typedAfter;
};

// Leaves `asking` as its user does, with each second close of the table while the question stands,
// and each of its answers.
void CloseUnderBox::leaveWithASecondClose(const Asking& asking) {
    const struct {
        const char* name;
        Second second;
    } seconds[] = {
        {"close box", Second::CloseBox},
        {"Esc", Second::Esc},
        {"Alt+F4", Second::AltF4},
        {"exit key", Second::ExitKey},
    };
    const support::NoWindowManager bareX;

    for (const auto& second : seconds)
        for (const MsgResult answer : asking.answers) {
            SCOPED_TRACE(std::string(asking.name) + ", then " + second.name + " while its question stands, " +
                         (answer == MsgResult::Yes ? "Yes" : "No"));
            Seen seen;
            bool leaving = false;  // the user leaves the window for good: Yes, nothing else
            const auto pressAt = [](Key k) { support::NoWindowManager::pressAtKeyboard(k.key, k.mods); };

            // Each box as it comes up, in its own loop.
            const auto onBox = [&](QMessageBox* box) {
                if (box->text() != asking.question) {
                    seen.otherBoxes << box->text();
                    if (QAbstractButton* b = box->defaultButton() ? box->defaultButton() : box->buttons().value(0)) b->click();
                    return;
                }
                ++seen.questions;
                if (leaving) {
                    box->button(QMessageBox::Yes)->click();
                    return;
                }
                switch (second.second) {
                case Second::CloseBox: support::closeOnScreen(seen.window); break;
                case Second::Esc: pressAt({Qt::Key_Escape}); break;
                case Second::AltF4: pressAt({Qt::Key_F4, Qt::AltModifier}); break;
                case Second::ExitKey: pressAt(asking.exit); break;
                }
                QCoreApplication::processEvents();
                seen.shownUnderQuestion = onScreen(seen.window);
                seen.questionAfterSecond = box->isVisible();
                // A key the question took (Esc) answered it already.
                if (box->isVisible())
                    box->button(answer == MsgResult::Yes ? QMessageBox::Yes : QMessageBox::No)->click();
            };
            // The window, once it is up: the user types in it, then leaves it.
            const auto leave = [&](QWidget* w) {
                seen.window = w;
                QLineEdit* box = asking.typedIn ? asking.typedIn(w) : nullptr;
                if (box) {
                    support::NoWindowManager::click(box);
                    support::NoWindowManager::pressAtKeyboard(Qt::Key_7);
                    seen.typedBefore = box->text();
                }
                pressAt(asking.exit);
                // What the window system had for the program, handed on.
                QCoreApplication::processEvents();
                seen.shownAfter = onScreen(w);
                seen.keyboardAfter = QApplication::activeWindow() == w;
                seen.typedAfter = box ? box->text() : QString();
                if (w->isVisible() && w != main) {
                    leaving = true;
                    pressAt(asking.exit);
                }
                // A window nobody can see or leave any more ends its loop here, not never.
                if (w->isVisible() && w != main) {
                    ADD_FAILURE() << "the window could not be left";
                    w->hide();
                }
            };
            AsShown user([&](QWidget* w) {
                if (auto* box = qobject_cast<QMessageBox*>(w)) onBox(box);
                else if (!asking.className.isEmpty() && w->metaObject()->className() == asking.className) leave(w);
            });

            support::NoWindowManager::click(main);
            if (asking.className.isEmpty()) leave(main);
            else pressAt(asking.open);
            ASSERT_NE(seen.window, nullptr) << "the window did not open";

            EXPECT_TRUE(seen.shownUnderQuestion) << "the window went while its question stood";
            EXPECT_EQ(seen.questions, leaving ? 2 : 1);
            EXPECT_TRUE(seen.otherBoxes.isEmpty()) << seen.otherBoxes.join(QStringLiteral(" | ")).toStdString();
            // The question has the keyboard: Esc there answers it, as its No; every other close
            // leaves it standing.
            const bool escToQuestion = second.second == Second::Esc ||
                                       (second.second == Second::ExitKey && asking.exit.key == Qt::Key_Escape);
            EXPECT_EQ(seen.questionAfterSecond, !escToQuestion);
            const bool stands = answer == MsgResult::No || escToQuestion;
            if (stands) {
                EXPECT_TRUE(seen.shownAfter) << "No left the window off the screen";
                EXPECT_TRUE(seen.keyboardAfter) << "No left the keyboard elsewhere";
                EXPECT_EQ(seen.typedAfter, seen.typedBefore);
            } else {
                EXPECT_FALSE(seen.shownAfter);
            }
            // The next row starts at the main window, shown, as the user left it.
            QCoreApplication::processEvents();
            if (!onScreen(main)) {
                main->hide();
                main->show();
            }
            EXPECT_FALSE(seen.window != main && seen.window->isVisible());
        }
}

TEST_F(CloseUnderBox, TheMainWindowLeftByEsc) {
    leaveWithASecondClose({"main window, Esc", {}, {}, {Qt::Key_Escape}, QStringLiteral("Are you sure you want to exit?"),
                           nullptr, {MsgResult::No}});
}

TEST_F(CloseUnderBox, VerificationLeftByItsCancel) {
    leaveWithASecondClose({"Verification (Ctrl+F), Alt+C", QStringLiteral("lab::frmVerification"),
                           {Qt::Key_F, Qt::ControlModifier}, {Qt::Key_C, Qt::AltModifier},
                           QStringLiteral("Are you sure you want to exit?"),
                           [](QWidget* w) { return static_cast<lab::frmVerification*>(w)->txtDocNumber; },
                           {MsgResult::No, MsgResult::Yes}});
}

TEST_F(CloseUnderBox, CashPatientRequestsLeftUnsavedByItsExit) {
    leaveWithASecondClose({"Cash Patient Requests (F6), Alt+X", QStringLiteral("lab::frmAssessmentEntry"), {Qt::Key_F6},
                           {Qt::Key_X, Qt::AltModifier}, QStringLiteral("Are you sure you want to exit without saving?"),
                           [](QWidget* w) { return static_cast<lab::frmAssessmentEntry*>(w)->txtLName; },
                           {MsgResult::No, MsgResult::Yes}});
}

}  // namespace
}  // namespace unlocktest::closeunderbox
