// The windows that take back posted charges open as at their first opening every time the main
// window opens them (F8, the "Credit Memo" entry): nothing of the slip, the tags, the reason or the
// buttons the user left in them comes back, nor the width its long lines gave the window, the
// keyboard is in the charge-slip box, and F8 carries only its two approval flags from one opening
// to the next. A press given to one of them as it is left acts before it goes, or not at all.
#include "lab/corrections/ChargeSlipPanel.h"
#include "lab/corrections/frmCancellation.h"
#include "lab/corrections/frmCashCancellationRequest.h"
#include "tests/app/unlock_fixture.h"
#include "tests/support/keyboard.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace unlocktest {
namespace {

using lab::corrections::ChargeSlipPanel;
using lab::corrections::frmCancellation;

// The supervisor refuses every approval.
struct RefusingRights : platform::RightsPrompt {
    void setConnection(std::shared_ptr<platform::Connection>) override {}
    void setPasswordDeptCode(const QString&) override {}
    void setPasswordRightCode(const QString&) override {}
    void setPasswordtitle(const QString&) override {}
    void ShowMain() override {}
    bool Valid() const override { return false; }
    QString Employeecode() const override { return {}; }
};

class OpenAfresh : public UnlockOnDemoRows {
protected:
    void SetUp() override {
        UnlockOnDemoRows::SetUp();
        signIn(mt01);
    }
    // F8 on the main window, as the keyboard gives it.
    void pressF8() {
        EXPECT_TRUE(support::runAsEvent([&] { support::pressKey(main, Qt::Key_F8); }));
    }
    // The main window's "Credit Memo" entry.
    void openCreditMemo() {
        EXPECT_TRUE(support::runAsEvent([&] { main->RunMenuEntry(1, 9); }));
    }
    // Types the slip's number where the keyboard is, then Enter.
    static void typeSlip(QWidget* window, const QString& slip) {
        support::typeKeys(window, slip);
        support::pressKey(window, Qt::Key_Return);
    }
    // A click on the line of exam `code`, as the user tags it.
    static void clickLine(ChargeSlipPanel& p, const QString& code) {
        for (int r = 0; r < p.grdRequests->rowCount(); ++r) {
            const QTableWidgetItem* item = p.grdRequests->item(r, lab::corrections::kColCode);
            if (item && item->text() == code) {
                // Scrolled into view first, as the user does when the window is narrower than the lines.
                p.grdRequests->scrollToItem(item);
                support::clickOnScreen(p.grdRequests->viewport(), QPointF(p.grdRequests->visualItemRect(item).center()));
                return;
            }
        }
        ADD_FAILURE() << "no line " << code.toStdString();
    }
    QStringList auditRemarks() const {
        QStringList out;
        for (const QString& line : auditLines()) out << line.section(QLatin1Char(' '), 1);
        return out;
    }
};

// What the user finds in a window on the charge-slip panel as it opens.
struct Found {
    QString slip, patient, reason;
    int lines = -1;
    bool tagged = true, cancelButton = true, selectAll = true, selectAllTicked = true, quantityBox = true;
    bool keyboardInSlipBox = false;
    QRect geometry;  // the window's, once what its showing or a load posted has run
};

Found found(QDialog& w) {
    ChargeSlipPanel& p = *w.findChild<ChargeSlipPanel*>();
    auto* reason = w.findChild<QLineEdit*>(QStringLiteral("txtReason"));
    QApplication::setActiveWindow(&w);
    // The lists and boxes are made room for once the changes of a turn of the event loop are in.
    QCoreApplication::processEvents();
    return {p.txtCSNum->text(),
            p.txtPatientName->text(),
            reason ? reason->text() : QString(),
            p.DataRows(),
            p.HasTaggedRows(),
            w.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->isEnabled(),
            p.chkSelectAll->isEnabled(),
            p.chkSelectAll->isChecked(),
            p.txtEntry->isVisible(),
            QApplication::focusWidget() == p.txtCSNum,
            w.geometry()};
}

// F8 and Credit Memo, each left the ways the user leaves it after a slip was loaded by its number
// and URINALYSIS (two units) was tagged by a click, F8's quantity box open over it with the
// keyboard: opened again from the main window, the box is empty, no line shows or is tagged, the
// reason is empty, the buttons are as at the first opening, the window is as large and where it was at
// its first opening (the slip's long lines had widened it), and the keyboard is in the charge-slip box:
// the next slip typed goes there and loads, with nothing said.
TEST_F(OpenAfresh, F8AndCreditMemoOpenAsAtTheirFirstOpening) {
    enum class Way { CloseKey, Esc, CloseBox };
    struct Case {
        const char* name;
        bool f8;  // else Credit Memo
        const char* slip;
        const char* reason;  // typed before leaving (F8): it then asks before it closes
        Way way;
    } cases[] = {
        {"F8, Alt+L", true, "C5905L", "", Way::CloseKey},
        {"F8, a reason typed, Esc, Yes", true, "C5905L", "WRONG EXAM", Way::Esc},
        {"F8, a reason typed, close box, Yes", true, "C5905L", "WRONG EXAM", Way::CloseBox},
        {"Credit Memo, Alt+X, Yes", false, "LB690", "", Way::CloseKey},
        {"Credit Memo, Esc, Yes", false, "LB690", "", Way::Esc},
        {"Credit Memo, close box, Yes", false, "LB690", "", Way::CloseBox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString className = c.f8 ? QStringLiteral("lab::corrections::frmCancellation")
                                       : QStringLiteral("lab::frmCashCancellationRequest");
        const QString slip = QString::fromLatin1(c.slip);
        int openings = 0;
        bool asked = false, goneAtOnce = false, quantityBoxLeft = false;
        Found first, loaded, again, typed;
        QStringList saidAgain;
        platform.dialogs().onModal(className, [&](QWidget* window) {
            auto& w = static_cast<QDialog&>(*window);
            ChargeSlipPanel& p = *w.findChild<ChargeSlipPanel*>();
            if (++openings > 1) {
                again = found(w);
                platform.dialogs().clearMessages();
                typeSlip(&w, slip);
                typed = found(w);
                saidAgain = platform.dialogs().prompts();
                return;
            }
            first = found(w);
            typeSlip(&w, slip);
            loaded = found(w);
            clickLine(p, QStringLiteral("3001"));
            if (*c.reason) {
                support::clickOnScreen(w.findChild<QLineEdit*>(QStringLiteral("txtReason")));
                support::typeKeys(&w, QString::fromLatin1(c.reason));
            }
            quantityBoxLeft = p.txtEntry->isVisible();
            const bool asks = w.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->isEnabled();
            if (asks) platform.dialogs().answer(platform::MsgResult::Yes);
            switch (c.way) {
            case Way::CloseKey: support::pressKey(&w, c.f8 ? Qt::Key_L : Qt::Key_X, Qt::AltModifier); break;
            case Way::Esc: support::pressKey(&w, Qt::Key_Escape); break;
            case Way::CloseBox: support::closeOnScreen(&w); break;
            }
            asked = platform.dialogs().shown(QStringLiteral("Tagged Items Found."));
            EXPECT_EQ(asked, asks);
            goneAtOnce = !w.isVisible();
        });
        for (int time = 0; time < 2; ++time) c.f8 ? pressF8() : openCreditMemo();
        ASSERT_EQ(openings, 2) << platform.dialogs().prompts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(goneAtOnce);
        EXPECT_TRUE(quantityBoxLeft);  // the tag opened URINALYSIS's quantity box, left open
        for (const Found* f : {&first, &again}) {
            const char* const at = f == &first ? "first opening" : "opened again";
            EXPECT_EQ(f->slip.toStdString(), "") << at;
            EXPECT_EQ(f->patient.toStdString(), "") << at;
            EXPECT_EQ(f->reason.toStdString(), "") << at;
            EXPECT_EQ(f->lines, 0) << at;
            EXPECT_FALSE(f->tagged) << at;
            EXPECT_FALSE(f->cancelButton) << at;
            EXPECT_FALSE(f->selectAll) << at;
            EXPECT_FALSE(f->selectAllTicked) << at;
            EXPECT_FALSE(f->quantityBox) << at;
            EXPECT_TRUE(f->keyboardInSlipBox) << at;
        }
        // The slip's long lines widened the window; the next opening is as wide, and where, the first was.
        EXPECT_GT(loaded.geometry.width(), first.geometry.width());
        EXPECT_EQ(again.geometry, first.geometry);
        // The next slip typed goes into the charge-slip box and loads.
        EXPECT_EQ(typed.slip, slip);
        EXPECT_GT(typed.lines, 0);
        EXPECT_FALSE(typed.tagged);
        EXPECT_TRUE(saidAgain.isEmpty()) << saidAgain.join(QStringLiteral(" | ")).toStdString();
    }
}

// F8 carries its two approval flags from one opening to the next, and nothing else: the flag that
// the patient may have billed charges taken back (set by Cancel Request for a patient whose bill
// was closed today, the approval refused), and the flag of a cash patient's slip.
TEST_F(OpenAfresh, F8CarriesOnlyItsTwoApprovalFlagsToItsNextOpening) {
    lab::G().gobjRights = std::make_shared<RefusingRights>();
    conn->execNative("UPDATE Patient_Data.tbPatient SET BillingDate = datetime('now', 'localtime', 'start of day', '+8 hours') "
                     "WHERE IDNum = '2612007'");
    struct Case {
        const char* slip;
        const char* code;
        bool pressCancel;
        bool canCancelBilled, cashPatient;
    } cases[] = {
        {"C5907L", "2001", true, true, false},
        {"LB690", "2001", false, false, true},
    };
    frmCancellation& w = frmCancellation::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slip);
        int openings = 0;
        bool canCancelBilledLeft = false, cashPatientLeft = false;
        bool canCancelBilledAgain = !c.canCancelBilled, cashPatientAgain = !c.cashPatient;
        QString slipAgain = QStringLiteral("?");
        platform.dialogs().onModal(QStringLiteral("lab::corrections::frmCancellation"), [&](QWidget*) {
            if (++openings > 1) {
                slipAgain = w.panel->txtCSNum->text();
                canCancelBilledAgain = w.CanCancelBilledFlag();
                cashPatientAgain = w.CashPatient();
                return;
            }
            typeSlip(&w, QString::fromLatin1(c.slip));
            clickLine(*w.panel, QString::fromLatin1(c.code));
            if (c.pressCancel) {
                w.txtReason->setText(QStringLiteral("WRONG PATIENT"));
                support::clickOnScreen(w.cmdCancel);
            }
            canCancelBilledLeft = w.CanCancelBilledFlag();
            cashPatientLeft = w.CashPatient();
            if (w.cmdCancel->isEnabled()) platform.dialogs().answer(platform::MsgResult::Yes);
            support::pressKey(&w, Qt::Key_L, Qt::AltModifier);
        });
        pressF8();
        pressF8();
        ASSERT_EQ(openings, 2);
        EXPECT_EQ(canCancelBilledLeft, c.canCancelBilled);
        EXPECT_EQ(cashPatientLeft, c.cashPatient);
        EXPECT_EQ(slipAgain.toStdString(), "");
        EXPECT_EQ(canCancelBilledAgain, c.canCancelBilled);
        EXPECT_EQ(cashPatientAgain, c.cashPatient);
    }
}

// A press given by an access key acts before the key typed after it, in every window, F8 among
// them: C5905L loaded, Alt+P ("&Print Chargeslip") and at once Esc. The slip is printed once, before
// the window hears the Esc; nothing of the press comes after the window is gone, nothing is said,
// and the button is not left drawn down.
TEST_F(OpenAfresh, APrintPressedAsF8IsLeftPrintsOnceBeforeTheWindowGoes) {
    frmCancellation& w = frmCancellation::instance();
    bool goneAtOnce = false;
    int viewersAtEsc = -1;
    QStringList linesAtEsc;
    platform.dialogs().onModal(QStringLiteral("lab::corrections::frmCancellation"), [&](QWidget*) {
        typeSlip(&w, QStringLiteral("C5905L"));
        ASSERT_GT(w.panel->DataRows(), 0);
        conn->clearCommandLog();
        support::pressKeyAtOnce(&w, Qt::Key_P, Qt::AltModifier);
        viewersAtEsc = platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer"));
        linesAtEsc = auditRemarks();
        support::pressKeyAtOnce(&w, Qt::Key_Escape);
        goneAtOnce = !w.isVisible();
    });
    pressF8();
    support::awaitDelayedClicks(&w);
    EXPECT_TRUE(goneAtOnce);
    EXPECT_FALSE(w.cmdPrint->isDown());
    EXPECT_EQ(viewersAtEsc, 1);
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 1);
    EXPECT_EQ(auditRemarks(), linesAtEsc);
    EXPECT_TRUE(platform.dialogs().messages().empty()) << platform.dialogs().prompts().join(QStringLiteral(" | ")).toStdString();
}

}  // namespace
}  // namespace unlocktest
