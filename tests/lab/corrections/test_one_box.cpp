// One box for one refusal: a check that runs as the keyboard leaves a box does not run when a
// message box takes the keyboard, nor after Enter already refused what the box held; every such
// check of the windows that take back posted charges is held to it, with message boxes that take
// the activation as the window system's do, keys and clicks as a user gives them, and the windows
// opened modally as the menus open them.
#include "lab/corrections/frmCancellation.h"
#include "lab/corrections/frmCashCancellationRequest.h"
#include "lab/corrections/frmRefund.h"
#include "platform/entrygrid.h"
#include "tests/lab/corrections/corrections_fixture.h"
#include "tests/support/keyboard.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>

namespace correctionstest {
namespace {

using lab::corrections::ChargeSlipPanel;

const QString kAbove = QStringLiteral("Quantity should be less than or equal to Original Quantity!");
const QString kAboveLeft = QStringLiteral("Cannot accept quantity greater than original quantity");
const QString kWhole =
    QStringLiteral("A line is taken back whole: its cancel quantity can only be its quantity, 2. Untag the line to keep it.");
const QString kIncomplete = QStringLiteral("No items are posted in the list for Credit Memo generation.");
const QString kReminder = QStringLiteral("Pls. enter quantity to be cancelled.");

// The windows that stand on the charge-slip panel, each with a slip of the demo hospital whose
// URINALYSIS line has two units.
struct PanelWindow {
    const char* name;
    std::function<QDialog&()> window;
    const char* slip;
};
const PanelWindow kPanelWindows[] = {
    {"F8 Request Cancellation", []() -> QDialog& { return lab::corrections::frmCancellation::instance(); }, "C5905L"},
    {"Request For Refund", []() -> QDialog& { return lab::frmCashCancellationRequest::instance(); }, "LB690"},
    {"late-charge cancellation", []() -> QDialog& { return lab::corrections::frmResultsReports::instance(); }, "C5905L"},
};

class OneBox : public CorrectionsTest {
protected:
    void SetUp() override {
        CorrectionsTest::SetUp();
        lab::G().gstrTinNo = QStringLiteral("000-123-456-000");
    }
    void TearDown() override {
        platform.dialogs().boxesTakeActivation = false;
        QApplication::setActiveWindow(nullptr);
        CorrectionsTest::TearDown();
    }
    // Opens `window` as the menus do; `act` runs while it is up, and the window is put away after.
    void whileOpen(QWidget& window, const std::function<void()>& act) {
        platform.dialogs().onModal(QString::fromLatin1(window.metaObject()->className()), [&](QWidget* w) {
            QApplication::setActiveWindow(w);
            act();
            w->hide();
        });
        platform::showModal(&window);
    }
};

// The charge-slip panel's "Cancel Qty" box in each window that stands on it: URINALYSIS (two units)
// tagged, a refused number typed over the 2 the tag put there, and the box left by Enter, by Tab, or
// by a click on "&Print Chargeslip". Enter says its refusal once and empties the box, so that the
// Tab that follows has only the line's missing quantity to remind of, once; leaving says its own
// refusal once and keeps the keyboard in the box, and the button does nothing.
TEST_F(OneBox, TheCancelQuantityBoxSaysEachRefusalOnceInEveryWindowOnThePanel) {
    enum class Leave { Enter, Tab, Click };
    const struct {
        const char* typed;
        Leave leave;
        QStringList said;
    } cases[] = {
        {"3", Leave::Enter, {kAbove, kReminder}}, {"1", Leave::Enter, {kWhole, kReminder}},
        {"3", Leave::Tab, {kAboveLeft}},          {"1", Leave::Tab, {kWhole}},
        {"3", Leave::Click, {kAboveLeft}},        {"1", Leave::Click, {kWhole}},
    };
    for (const auto& win : kPanelWindows) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(win.name) + ", typed " + c.typed + ", left by " +
                         (c.leave == Leave::Enter ? "Enter" : c.leave == Leave::Tab ? "Tab" : "a click"));
            QStringList said;
            QString held, cell;
            bool keyboardInBox = false;
            int windowsShown = 0;
            QDialog& w = win.window();
            whileOpen(w, [&] {
                ChargeSlipPanel& p = *w.findChild<ChargeSlipPanel*>();
                p.txtCSNum->setFocus();
                p.txtCSNum->clear();
                support::typeKeys(&w, QString::fromLatin1(win.slip));
                support::pressKey(&w, Qt::Key_Return);
                const int urinalysis = rowOfCode(p, QStringLiteral("3001"));
                ASSERT_GT(urinalysis, 0);
                ASSERT_EQ(p.OriginalQuantity(urinalysis), 2);
                p.grdRequests->setFocus();
                p.SetCurrentRow(urinalysis);
                support::pressKey(&w, Qt::Key_Space);
                ASSERT_TRUE(p.txtEntry->hasFocus());
                ASSERT_EQ(p.txtEntry->text(), "2");
                support::typeKeys(&w, QString::fromLatin1(c.typed));
                platform.dialogs().clearMessages();
                platform.dialogs().boxesTakeActivation = true;
                windowsShown = int(platform.dialogs().modalWindows().size());
                switch (c.leave) {
                case Leave::Enter:
                    support::pressKey(&w, Qt::Key_Return);
                    QApplication::processEvents();  // the window is active again once the box is gone
                    // The number refused on Enter is gone: leaving now has nothing to refuse.
                    support::pressKey(&w, Qt::Key_Tab);
                    break;
                case Leave::Tab: support::pressKey(&w, Qt::Key_Tab); break;
                case Leave::Click: support::clickOnScreen(w.findChild<QPushButton*>(QStringLiteral("cmdPrint"))); break;
                }
                QApplication::processEvents();
                said = platform.dialogs().prompts();
                windowsShown = int(platform.dialogs().modalWindows().size()) - windowsShown;
                platform.dialogs().boxesTakeActivation = false;
                keyboardInBox = p.txtEntry->hasFocus();
                held = p.txtEntry->text();
                cell = p.Cell(urinalysis, lab::corrections::kColCancelQty);
                p.txtCSNum->clear();  // the next case starts afresh: no line tagged, nothing to refuse
                w.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->setEnabled(false);
            });
            EXPECT_EQ(said, c.said);
            EXPECT_EQ(windowsShown, 0);  // nothing printed
            EXPECT_TRUE(keyboardInBox);
            if (c.leave == Leave::Enter) EXPECT_EQ(cell, "");
            else EXPECT_EQ(held, QString::fromLatin1(c.typed));
        }
    }
}

// The reminder of a quantity left out, as the keyboard leaves the grid by Tab: said once, and the
// quantity box opens on the line with the keyboard in it.
TEST_F(OneBox, TheReminderOfAQuantityLeftOutIsSaidOnceAsTheGridIsLeft) {
    using lab::corrections::frmCancellation;
    QStringList said;
    bool keyboardInBox = false;
    int current = 0, urinalysis = 0;
    whileOpen(frmCancellation::instance(), [&] {
        ChargeSlipPanel& p = *frmCancellation::instance().panel;
        QWidget* w = p.window();
        p.txtCSNum->setFocus();
        p.txtCSNum->clear();
        support::typeKeys(w, QStringLiteral("C5905L"));
        support::pressKey(w, Qt::Key_Return);
        urinalysis = rowOfCode(p, QStringLiteral("3001"));
        ASSERT_GT(urinalysis, 0);
        p.grdRequests->setFocus();
        p.SetCurrentRow(urinalysis);
        support::pressKey(w, Qt::Key_Space);
        ASSERT_TRUE(p.txtEntry->hasFocus());
        support::pressKey(w, Qt::Key_Backspace);
        support::pressKey(w, Qt::Key_Return);  // an empty box is taken: the line keeps no quantity
        ASSERT_FALSE(p.txtEntry->isVisible());
        ASSERT_EQ(p.Cell(urinalysis, lab::corrections::kColCancelQty), "");
        p.grdRequests->setFocus();
        p.SetCurrentRow(urinalysis == 1 ? 2 : 1);
        platform.dialogs().clearMessages();
        platform.dialogs().boxesTakeActivation = true;
        support::pressKey(w, Qt::Key_Tab);
        QApplication::processEvents();
        said = platform.dialogs().prompts();
        platform.dialogs().boxesTakeActivation = false;
        keyboardInBox = p.txtEntry->isVisible() && p.txtEntry->hasFocus();
        current = p.CurrentRow();
        frmCancellation::instance().cmdCancel->setEnabled(false);
    });
    EXPECT_EQ(said, QStringList{kReminder});
    EXPECT_TRUE(keyboardInBox);
    EXPECT_EQ(current, urinalysis);
}

// The grid and its quantity box are left together: URINALYSIS (two units) clicked, its quantity
// rubbed out with BackSpace, and the box left by Tab, by a click on "&Print Chargeslip", by its
// access key, or by that key once the keyboard has come back into the box by Shift+Tab. The reminder
// is said once, the keyboard is in the line's quantity box, and nothing is printed. It reminds and
// does not lock: the same key or click once more goes on without it. Coming back into the box by
// Shift+Tab after that, Alt+P reminds again and prints nothing.
TEST_F(OneBox, LeavingTheQuantityBoxEmptyRemindsOnceAndPrintsNothingInEveryWindowOnThePanel) {
    enum class Leave { Tab, Click, AccessKey, AccessKeyAfterShiftTab };
    const struct {
        const char* name;
        Leave leave;
    } ways[] = {
        {"Tab", Leave::Tab},
        {"a click on Print Chargeslip", Leave::Click},
        {"Alt+P", Leave::AccessKey},
        {"Alt+P, back in the box by Shift+Tab", Leave::AccessKeyAfterShiftTab},
    };
    for (const auto& win : kPanelWindows) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(win.name) + ", left by " + way.name);
            QStringList said, saidAgain, saidBack;
            int printed = -1, printedAgain = -1, printedBack = -1, current = 0, urinalysis = 0;
            bool keyboardInBox = false, keyboardInBoxAgain = true;
            QString cell;
            QDialog& w = win.window();
            whileOpen(w, [&] {
                ChargeSlipPanel& p = *w.findChild<ChargeSlipPanel*>();
                auto* print = w.findChild<QPushButton*>(QStringLiteral("cmdPrint"));
                p.txtCSNum->setFocus();
                p.txtCSNum->clear();
                support::typeKeys(&w, QString::fromLatin1(win.slip));
                support::pressKey(&w, Qt::Key_Return);
                urinalysis = rowOfCode(p, QStringLiteral("3001"));
                ASSERT_GT(urinalysis, 0);
                ASSERT_EQ(p.OriginalQuantity(urinalysis), 2);
                // The line's exam, where the user sees it (the grid may still be scrolled to a
                // quantity box of the case before).
                QTableWidgetItem* exam = p.grdRequests->item(urinalysis - 1, 3);
                p.grdRequests->scrollToItem(exam);
                ASSERT_TRUE(p.grdRequests->viewport()->rect().contains(p.grdRequests->visualItemRect(exam).center()));
                support::clickOnScreen(p.grdRequests->viewport(), p.grdRequests->visualItemRect(exam).center());
                ASSERT_TRUE(p.txtEntry->hasFocus());
                ASSERT_EQ(p.txtEntry->text(), "2");
                if (way.leave == Leave::AccessKeyAfterShiftTab) {
                    support::pressKey(&w, Qt::Key_Tab);  // the line has its quantity: nothing to say
                    ASSERT_FALSE(p.txtEntry->hasFocus());
                    support::pressKey(&w, Qt::Key_Tab, Qt::ShiftModifier);
                    ASSERT_TRUE(p.txtEntry->hasFocus());
                }
                support::pressKey(&w, Qt::Key_Backspace);
                ASSERT_EQ(p.Cell(urinalysis, lab::corrections::kColCancelQty), "");
                const auto leave = [&] {
                    switch (way.leave) {
                    case Leave::Tab: support::pressKey(&w, Qt::Key_Tab); break;
                    case Leave::Click: support::clickOnScreen(print); break;
                    case Leave::AccessKey:
                    case Leave::AccessKeyAfterShiftTab: support::pressKey(&w, Qt::Key_P, Qt::AltModifier); break;
                    }
                    QApplication::processEvents();
                };
                platform.dialogs().clearMessages();
                platform.dialogs().boxesTakeActivation = true;
                int before = int(platform.dialogs().modalWindows().size());
                leave();
                said = platform.dialogs().prompts();
                printed = int(platform.dialogs().modalWindows().size()) - before;
                keyboardInBox = p.txtEntry->isVisible() && p.txtEntry->hasFocus();
                current = p.CurrentRow();
                cell = p.Cell(urinalysis, lab::corrections::kColCancelQty);
                // Once more, from the box the reminder opened.
                platform.dialogs().clearMessages();
                before = int(platform.dialogs().modalWindows().size());
                leave();
                saidAgain = platform.dialogs().prompts();
                printedAgain = int(platform.dialogs().modalWindows().size()) - before;
                keyboardInBoxAgain = p.txtEntry->hasFocus();
                if (way.leave == Leave::Tab) {
                    // Back into the box, as the user may come back to it.
                    support::pressKey(&w, Qt::Key_Tab, Qt::ShiftModifier);
                    platform.dialogs().clearMessages();
                    before = int(platform.dialogs().modalWindows().size());
                    support::pressKey(&w, Qt::Key_P, Qt::AltModifier);
                    QApplication::processEvents();
                    saidBack = platform.dialogs().prompts();
                    printedBack = int(platform.dialogs().modalWindows().size()) - before;
                }
                platform.dialogs().boxesTakeActivation = false;
                p.txtCSNum->clear();  // the next case starts afresh
                w.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->setEnabled(false);
            });
            EXPECT_EQ(said, QStringList{kReminder});
            EXPECT_EQ(printed, 0);
            EXPECT_TRUE(keyboardInBox);
            EXPECT_EQ(current, urinalysis);
            EXPECT_EQ(cell, "");
            EXPECT_FALSE(saidAgain.contains(kReminder)) << saidAgain.join(QStringLiteral(" | ")).toStdString();
            if (way.leave == Leave::Tab) {
                EXPECT_FALSE(keyboardInBoxAgain);  // gone on to the next control
                EXPECT_EQ(saidBack, QStringList{kReminder});
                EXPECT_EQ(printedBack, 0);
            } else {
                EXPECT_EQ(printedAgain, 1);  // the slip printed
            }
        }
    }
}

// The credit memo's list, left with its first line incomplete (a charge slip typed, no item): by
// Tab after Enter took the slip, by Tab while the slip is still being typed, by a click on "&Save",
// or by its access key. Each says so once, keeps the keyboard in the list, and saves nothing.
TEST_F(OneBox, TheCreditMemoListLeftIncompleteSaysSoOnce) {
    enum class Leave { EnterThenTab, Tab, Click, AccessKey };
    const struct {
        const char* name;
        Leave leave;
    } cases[] = {
        {"Enter, then Tab", Leave::EnterThenTab},
        {"Tab while typing", Leave::Tab},
        {"a click on Save while typing", Leave::Click},
        {"Alt+S while typing", Leave::AccessKey},
    };
    const auto credits = [&] {
        return scalar("SELECT count(*) FROM (SELECT BillingFlag FROM Billing.tbBillDailyBill UNION ALL "
                      "SELECT BillingFlag FROM Billing.tbBillOPDailyOut) WHERE BillingFlag = 'CM'");
    };
    const QString before = credits();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList said;
        bool keyboardInList = false;
        QString slip;
        lab::frmRefund& memo = lab::frmRefund::instance();
        whileOpen(memo, [&] {
            QWidget* grid = memo.grdInput->widget();
            memo.txtAdmNum->setFocus();
            support::typeKeys(&memo, QStringLiteral("2612015"));
            support::pressKey(&memo, Qt::Key_Return);
            ASSERT_TRUE(memo.frame3->isEnabled());
            ASSERT_TRUE(grid->hasFocus());
            support::typeKeys(&memo, QStringLiteral("C2003L"));
            platform.dialogs().clearMessages();
            platform.dialogs().boxesTakeActivation = true;
            switch (c.leave) {
            case Leave::EnterThenTab:
                support::pressKey(&memo, Qt::Key_Return);
                support::pressKey(&memo, Qt::Key_Tab);
                break;
            case Leave::Tab: support::pressKey(&memo, Qt::Key_Tab); break;
            case Leave::Click: support::clickOnScreen(memo.cmdSave); break;
            case Leave::AccessKey: support::pressKey(&memo, Qt::Key_S, Qt::AltModifier); break;
            }
            QApplication::processEvents();
            said = platform.dialogs().prompts();
            platform.dialogs().boxesTakeActivation = false;
            keyboardInList = QApplication::focusWidget() == grid || grid->isAncestorOf(QApplication::focusWidget());
            slip = memo.grdInput->Get_CellText(1, 1);
        });
        EXPECT_EQ(said, QStringList{kIncomplete});
        EXPECT_TRUE(keyboardInList);
        EXPECT_EQ(slip, "C2003L");  // what was typed is kept
        EXPECT_EQ(credits(), before);  // nothing credited
    }
}

}  // namespace
}  // namespace correctionstest
