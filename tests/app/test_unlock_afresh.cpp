// What another user's unlock leaves of the work of the user before, through the real windows: a
// window it closed opens afresh for the next user, whatever it held (a refund revoked, a credit
// memo saved); what was saved stays saved and the notice claims nothing untrue of it, naming what
// the saved work still owed (a form never printed); a box of a window the lock screen took the
// keyboard from never shows over the lock screen, but at the same user's unlock; and the notice of
// an unlock left up over the next lock closes unnamed.
#include "lab/cash/frmAssessmentEntry.h"
#include "lab/corrections/ChargeSlipPanel.h"
#include "lab/corrections/frmCashCancellationRequest.h"
#include "lab/corrections/frmRefund.h"
#include "lab/patients/frmWalkInUpdate.h"
#include "lab/shared/datebox.h"
#include "lab/shell/frmStandBy.h"
#include "platform/entrygrid.h"
#include "tests/app/unlock_fixture.h"
#include "tests/support/keyboard.h"
#include "tests/support/localdb_fixture.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace unlocktest {
namespace {

class UnlockAfresh : public UnlockOnDemoRows {
protected:
    // At the first message shown once `saved` holds (the box a save says itself done with), the
    // workstation locks and `unlocking` signs in; `then` runs after the unlock, under the box.
    void lockAtTheFirstBoxAfter(std::function<bool()> saved, std::shared_ptr<Person> unlocking,
                                std::function<void()> then = [] {}) {
        auto fixture = platform.dialogs().whileShown;
        auto done = std::make_shared<bool>(false);
        platform.dialogs().whileShown = [this, fixture, saved, unlocking, then, done](const support::RecordedMessage& m) {
            fixture(m);
            if (*done || isNotice(m.prompt) || !saved()) return;
            *done = true;
            lockAndUnlock(unlocking);
            then();
        };
    }
};

// MT01 revokes LB690's FBS in Credit Memo (Request For Refund) and leaves "Request/s successfully
// revoked." up; ADMIN unlocks. The refund stays saved, the notice says its form was not printed
// (and no longer that nothing was saved), no form is printed for ADMIN, and ADMIN's Credit Memo
// opens empty, as at its first opening: a new window, the old one deleted once the program is back
// at its loop, not under its own handler, which the unlock's loop stands on.
TEST_F(UnlockAfresh, TheRefundWindowOpensEmptyAndTheNoticeSaysItsFormWasNotPrinted) {
    signIn(mt01);
    const auto refunded = [&] {
        return scalar(QStringLiteral("SELECT count(*) FROM Billing.tbCashCMAdvise WHERE UserID = 'MT01' AND ItemID = '2001'"))
            .toInt();
    };
    ASSERT_EQ(refunded(), 0);
    QPointer<QWidget> first;
    bool firstAliveUnderItsHandler = false;
    lockAtTheFirstBoxAfter([&] { return refunded() > 0; }, admin, [&] { firstAliveUnderItsHandler = !first.isNull(); });
    struct Seen {
        QString slip;
        int rows = -1;
        bool refundButton = true;
    };
    QVector<Seen> seen;
    platform.dialogs().onModal(QStringLiteral("lab::frmCashCancellationRequest"), [&](QWidget* window) {
        auto& w = static_cast<lab::frmCashCancellationRequest&>(*window);
        lab::corrections::ChargeSlipPanel& p = *w.panel;
        seen.append({p.txtCSNum->text(), p.DataRows(), w.cmdCancel->isEnabled()});
        if (seen.size() > 1) {
            EXPECT_NE(window, first.data());
            return;  // ADMIN only looks
        }
        first = window;
        p.txtCSNum->setText(QStringLiteral("LB690"));
        support::pressKey(p.txtCSNum, Qt::Key_Return);
        for (int r = 1; r <= p.DataRows(); ++r)
            if (p.Cell(r, lab::corrections::kColCode) == QLatin1String("2001")) p.ToggleRow(r);
        ASSERT_TRUE(w.cmdCancel->isEnabled());
        w.cmdCancel->click();
    });
    const auto openCreditMemo = [&] { main->RunMenuEntry(1, 9); };
    EXPECT_TRUE(support::runAsEvent(openCreditMemo));
    ASSERT_EQ(refunded(), 1);
    ASSERT_TRUE(atNotice.shown) << platform.dialogs().prompts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(atNotice.text.contains(QStringLiteral("the message \"Request/s successfully revoked.\""))) << atNotice.text.toStdString();
    EXPECT_TRUE(atNotice.text.contains(QStringLiteral("the refund form of LB690")) &&
                atNotice.text.contains(QStringLiteral("was not printed")))
        << atNotice.text.toStdString();
    EXPECT_FALSE(atNotice.text.contains(QStringLiteral("nothing typed in them was saved"))) << atNotice.text.toStdString();
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 0);
    EXPECT_TRUE(shownWindows().isEmpty()) << shownWindows().join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(firstAliveUnderItsHandler);
    QApplication::processEvents();  // the program back at its loop
    EXPECT_TRUE(first.isNull());

    EXPECT_TRUE(support::runAsEvent(openCreditMemo));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1].slip.toStdString(), "");
    EXPECT_EQ(seen[1].rows, 0);
    EXPECT_FALSE(seen[1].refundButton);
    EXPECT_EQ(refunded(), 1);
}

// The credit memo (frmRefund, through its entry): MT01 credits one FBS of C2003L for 2612015 and
// leaves its success box up (Save), or its form in the viewer (Save && Print); ADMIN unlocks. The
// credit stays, once; ADMIN's window opens empty with nothing to save, so that no second credit can
// be made of the list of the user before; the form left in its viewer is named as owed.
class UnlockCreditMemo : public UnlockAfresh {
protected:
    void leaveAndUnlock(bool print) {
        signIn(mt01);
        const auto credits = [&] {
            return scalar(QStringLiteral("SELECT coalesce(group_concat(RefNum || ' ' || ItemID || ' ' || Quantity || ' ' || "
                                         "printf('%.2f', Amount) || ' ' || UserID, ', '), '') FROM Billing.tbBillDailyBill "
                                         "WHERE BillingFlag = 'CM' AND RefNum = 'C2003L'"));
        };
        ASSERT_EQ(credits(), QString());
        if (print)
            platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget*) {
                if (lab::currentUser().Employeecode() == QLatin1String("MT01")) lockAndUnlock(admin);
            });
        else
            lockAtTheFirstBoxAfter([&] { return !credits().isEmpty(); }, admin);
        struct Seen {
            QString admission, slip;
            bool save = true, savePrint = true;
        };
        QVector<Seen> seen;
        platform.dialogs().onModal(QStringLiteral("lab::frmRefund"), [&](QWidget* window) {
            auto& w = static_cast<lab::frmRefund&>(*window);
            platform::EntryGrid& g = *w.grdInput;
            seen.append({w.txtAdmNum->text(), g.Get_CellText(1, 1), w.cmdSave->isEnabled(), w.cmdPrint->isEnabled()});
            if (seen.size() > 1) {
                // ADMIN presses what he finds: there is nothing to save.
                w.cmdSave->click();
                w.cmdPrint->click();
                return;
            }
            w.txtAdmNum->setText(QStringLiteral("2612015"));
            support::pressKey(w.txtAdmNum, Qt::Key_Return);
            const auto enter = [&](int col, const QString& text) {
                g.setRow(1);
                g.setCol(col);
                g.setCellText(1, col, text);
                int key = 13;
                w.grdInput_KeyPress(key);
            };
            enter(1, QStringLiteral("C2003L"));
            enter(2, QStringLiteral("2001"));
            ASSERT_EQ(g.Get_CellText(1, 8), QStringLiteral("83.33"));
            (print ? w.cmdPrint : w.cmdSave)->click();
        });
        const auto openCreditMemo = [&] { main->RunMenuEntry(1, 10); };
        EXPECT_TRUE(support::runAsEvent(openCreditMemo));
        const std::string credited = "C2003L 2001 -1 -83.33 MT01";
        EXPECT_EQ(credits().toStdString(), credited);
        ASSERT_TRUE(atNotice.shown) << platform.dialogs().prompts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(atNotice.text.contains(QStringLiteral("nothing typed in them was saved"))) << atNotice.text.toStdString();
        EXPECT_EQ(atNotice.text.contains(QStringLiteral("the credit memo form of the credit saved for 2612015")), print)
            << atNotice.text.toStdString();

        EXPECT_TRUE(support::runAsEvent(openCreditMemo));
        ASSERT_EQ(seen.size(), 2);
        EXPECT_EQ(seen[1].admission.toStdString(), "");
        EXPECT_EQ(seen[1].slip.toStdString(), "");
        EXPECT_FALSE(seen[1].save);
        EXPECT_FALSE(seen[1].savePrint);
        EXPECT_EQ(credits().toStdString(), credited);
    }
};

TEST_F(UnlockCreditMemo, LeftAtItsSuccessBox) { leaveAndUnlock(false); }

TEST_F(UnlockCreditMemo, LeftWithItsFormInTheViewer) { leaveAndUnlock(true); }

// F6: 2612033B with FBS, Save/Print; the assessment and its audit line are stored and the slip's
// viewer is up when MT01 unlocks. The notice names what was closed and says that what ADMIN saved
// stays saved, never that nothing was; the assessment stays as it was saved.
TEST_F(UnlockAfresh, TheNoticeOverASavedAssessmentClaimsNothingUntrue) {
    signIn(admin);
    const auto assessed = [&] { return support::rowCount(conn, QStringLiteral("Billing.tbCashAssessment")); };
    const int before = assessed();
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget*) { lockAndUnlock(mt01); });
    platform.dialogs().onModal(QStringLiteral("lab::frmAssessmentEntry"), [&](QWidget*) {
        auto& cash = lab::frmAssessmentEntry::instance();
        assessFbsFor2612033B(cash, Qt::Key_P);
    });
    EXPECT_TRUE(support::runAsEvent([&] { support::pressKey(main, Qt::Key_F6); }));
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 1);
    ASSERT_GT(assessed(), before) << platform.dialogs().prompts().join(QStringLiteral(" | ")).toStdString();
    const QString slip = scalar(QStringLiteral("SELECT RefNum FROM Billing.tbCashAssessment ORDER BY rowid DESC LIMIT 1"));
    EXPECT_FALSE(auditLines().filter(QStringLiteral("ADMIN ")).filter(slip).isEmpty()) << auditLines().join(" | ").toStdString();
    ASSERT_TRUE(atNotice.shown) << platform.dialogs().prompts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(atNotice.text.startsWith(QStringLiteral("ADMIN had left these open: Assessment Entry"))) << atNotice.text.toStdString();
    EXPECT_FALSE(atNotice.text.contains(QStringLiteral("nothing typed in them was saved"))) << atNotice.text.toStdString();
    EXPECT_TRUE(atNotice.text.contains(QStringLiteral("what ADMIN had saved stays saved"))) << atNotice.text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Billing.tbCashAssessment WHERE RefNum = ?1"), {slip}).toInt(), 1);
    EXPECT_TRUE(writesAfterLogOn().isEmpty()) << writesAfterLogOn().join(QStringLiteral(" | ")).toStdString();
}

// Update Walk-In File (Ctrl+W): ALCANTARA, his row, a birth date typed, and the lock comes while the
// date box has the keyboard. The box of its rule ("The patient's age will be updated to N.") never
// stands over the lock screen (the keyboard going to another window is no leaving of the box): at the
// same user's unlock the date box has the keyboard and the date as he left them, and leaving it shows
// the box and puts the age right; at another user's the window is dropped with what it held. Nothing
// is stored either way.
class UnlockWalkIn : public UnlockAfresh {
protected:
    struct Left {
        bool overTheLock = false;   // the box was up while the lock screen was
        bool openAfter = false;     // the walk-in window was there after the unlock
        bool dateKept = false;      // the date box had the keyboard and the date typed after the unlock
        QString ageAfter;           // the age once the date box was left after the unlock
    };

    Left typeBirthDateAndLock(const std::shared_ptr<Person>& unlocking) {
        signIn(admin);
        Left left;
        const QString ageBox = QStringLiteral("The patient's age will be updated to ");
        auto fixture = platform.dialogs().whileShown;
        platform.dialogs().whileShown = [&, fixture](const support::RecordedMessage& m) {
            fixture(m);
            if (m.prompt.startsWith(ageBox) && lab::frmStandBy::instance().isVisible()) left.overTheLock = true;
        };
        platform.dialogs().onModal(QStringLiteral("lab::frmStandBy"), [&](QWidget* window) {
            auto* standBy = static_cast<lab::frmStandBy*>(window);
            platform.dialogs().whileWaitingForUnlock = [&, standBy](QWidget*) {
                standBy->cmdOK_Click();
            };
            // The stand-by's loop: the window system gives it the keyboard, the date box is left.
            QApplication::processEvents();
            if (standBy->isVisible()) standBy->cmdOK_Click();
            platform.dialogs().whileWaitingForUnlock = nullptr;
        });
        platform.dialogs().onModal(QStringLiteral("lab::frmWalkInUpdate"), [&](QWidget* window) {
            auto& w = static_cast<lab::frmWalkInUpdate&>(*window);
            w.txtSearch->setFocus();
            support::typeKeys(&w, QStringLiteral("ALCANTARA"));
            support::pressKey(&w, Qt::Key_Return);
            support::pressKey(&w, Qt::Key_Return);
            ASSERT_EQ(w.ssWalkIn->currentIndex(), 1);
            ASSERT_NE(w.txtAge->text(), QString::number(expectedAge()));
            support::clickOnScreen(w.dtpBirthDate);
            support::typeKeys(&w, QStringLiteral("1/1/1970"));
            ASSERT_TRUE(w.dtpBirthDate->hasFocus());
            factory->next = unlocking;
            main->mnuLock_Click();
            left.openAfter = w.isVisible();
            if (w.isVisible()) {
                // The window's keyboard stays in the date box, with the date as typed.
                left.dateKept = w.focusWidget() == w.dtpBirthDate && w.dtpBirthDate->text() == QStringLiteral("01/01/1970");
                EXPECT_TRUE(ageBoxes().isEmpty()) << "the age box came before the date box was left";
                support::pressKey(&w, Qt::Key_Tab);
            }
            left.ageAfter = w.txtAge->text();
            if (w.isVisible()) platform.dialogs().answer(platform::MsgResult::Yes);  // "Are you sure you want to exit?"
        });
        EXPECT_TRUE(support::runAsEvent([&] { support::pressKey(main, Qt::Key_W, Qt::ControlModifier); }));
        EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmStandBy")), 1);
        return left;
    }
    static int expectedAge() {
        const QDate today = QDate::currentDate();
        return today.year() - 1970;  // born on New Year's Day: this year's birthday has come
    }
    QString storedWalkIns() {
        return scalar(QStringLiteral("SELECT group_concat(HospNum || BirthDate || Age) FROM Patient_Data.tbCashPatient"));
    }
    QStringList ageBoxes() { return platform.dialogs().prompts().filter(QStringLiteral("age will be updated")); }
};

TEST_F(UnlockWalkIn, AtTheSameUsersUnlockTheBoxShowsThen) {
    const QString stored = storedWalkIns();
    const Left left = typeBirthDateAndLock(admin);
    EXPECT_FALSE(left.overTheLock);
    EXPECT_TRUE(left.dateKept);
    EXPECT_EQ(ageBoxes().join(QStringLiteral(" | ")).toStdString(),
              QStringLiteral("The patient's age will be updated to %1.").arg(expectedAge()).toStdString());
    EXPECT_TRUE(left.openAfter);
    EXPECT_EQ(left.ageAfter, QString::number(expectedAge()));
    EXPECT_FALSE(atNotice.shown) << atNotice.text.toStdString();
    EXPECT_EQ(storedWalkIns(), stored) << "a walk-in's row changed";
}

TEST_F(UnlockWalkIn, AtAnotherUsersUnlockTheBoxIsDroppedWithItsWindow) {
    const QString stored = storedWalkIns();
    const Left left = typeBirthDateAndLock(mt01);
    EXPECT_FALSE(left.overTheLock);
    EXPECT_TRUE(ageBoxes().isEmpty()) << ageBoxes().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(left.openAfter);
    ASSERT_TRUE(atNotice.shown) << platform.dialogs().prompts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(atNotice.text.startsWith(QStringLiteral("ADMIN had left these open: Update Walk-In File."))) << atNotice.text.toStdString();
    EXPECT_TRUE(messagesAfterNotice().isEmpty()) << messagesAfterNotice().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(writesAfterLogOn().isEmpty()) << writesAfterLogOn().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(storedWalkIns(), stored) << "a walk-in's row changed";
}

// MT01's notice of what ADMIN left is still up when the lock comes again, and RC01 unlocks: the
// notice closes, and no later notice names it as a window of MT01's.
TEST_F(UnlockAfresh, ANoticeLeftUpOverTheNextLockClosesUnnamed) {
    signIn(admin);
    bool lockedOverTheNotice = false;
    auto fixture = platform.dialogs().whileShown;
    platform.dialogs().whileShown = [&, fixture](const support::RecordedMessage& m) {
        fixture(m);
        if (!isNotice(m.prompt) || lockedOverTheNotice) return;
        lockedOverTheNotice = true;
        lockAndUnlock(rc01);
    };
    whileMessage(QStringLiteral("Check the slip."), [&] { lockAndUnlock(mt01); });
    EXPECT_FALSE(support::runAsEvent([] {
        platform::msgBox(QStringLiteral("Check the slip."), platform::MsgButtons::OK, platform::MsgIcon::Information);
    }));
    ASSERT_TRUE(lockedOverTheNotice);
    EXPECT_TRUE(atNotice.text.startsWith(QStringLiteral("ADMIN had left these open: the message \"Check the slip.\"")))
        << atNotice.text.toStdString();
    QStringList notices;
    for (const QString& p : platform.dialogs().prompts())
        if (isNotice(p)) notices << p;
    EXPECT_EQ(notices.join(QStringLiteral("\n----\n")).toStdString(), atNotice.text.toStdString());
    EXPECT_EQ(lab::currentUser().Employeecode(), QStringLiteral("RC01"));
    EXPECT_TRUE(shownWindows().isEmpty()) << shownWindows().join(QStringLiteral(", ")).toStdString();
}

}  // namespace
}  // namespace unlocktest
