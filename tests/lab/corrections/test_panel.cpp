// The charge-slip panel: each window's status names and tagging rules, the load of a slip with its
// header and lines, tagging and Select All, the "Cancel Qty" box, and a load starting afresh.
#include "lab/corrections/frmCancellation.h"
#include "tests/lab/corrections/corrections_fixture.h"
#include "tests/support/menu_window.h"

#include <QPushButton>

namespace correctionstest {
namespace {

using namespace lab::corrections;

// status code x window -> the name shown, and whether the line may be tagged ("-" cannot be named).
TEST(PanelRulesTable, StatusNamesAndTaggingOfEachWindow) {
    const PanelRules cancel = CancellationRules(), late = LateChargeRules(), refund = RefundRules(), fix = CorrectionRules();
    const struct {
        const char* code;
        const char* name;            // the same name in every window that knows the code
        bool cancel, late, refund;   // taggable
        bool namedInCorrection;
    } cases[] = {
        {"W", "With Result", false, false, false, true}, {"R", "Cancelled", false, false, false, true},
        {"1", "Paid", false, false, true, true},         {"X", "Pending", true, true, true, true},
        {"P", "PF", true, true, true, false},            {"", "Unpaid", true, true, true, true},
        {"C", "Credit Memo", false, false, false, false}, {"Q", "as returned", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromLatin1(c.code);
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(StatusText(refund, code, "as returned"), name);
        const QString cancelName = code == "C" ? QStringLiteral("as returned") : name;
        EXPECT_EQ(StatusText(cancel, code, "as returned"), cancelName);
        EXPECT_EQ(StatusText(late, code, "as returned"), cancelName);
        EXPECT_EQ(StatusText(fix, code, "as returned"), c.namedInCorrection ? name : QStringLiteral("as returned"));
        EXPECT_EQ(IsTaggableCode(cancel, code), c.cancel);
        EXPECT_EQ(IsTaggableCode(late, code), c.late);
        EXPECT_EQ(IsTaggableCode(refund, code), c.refund);
        EXPECT_FALSE(IsTaggableCode(fix, code));
    }
    EXPECT_EQ(cancel.searchKind, "3");
    EXPECT_EQ(refund.searchKind, "9");
    EXPECT_TRUE(cancel.formatAmounts);
    EXPECT_FALSE(late.formatAmounts);
}

class PanelTest : public CorrectionsTest {
protected:
    frmCancellation& w() { return frmCancellation::instance(); }
    ChargeSlipPanel& p() { return *w().panel; }
};

// A slip with a line in every state: the header, the lines in order with their status names, the
// amounts formatted, the 15 columns with the window's headers, and which lines a click can tag.
TEST_F(PanelTest, ASlipLoadsItsHeaderAndLinesAndOnlyPendingLinesTag) {
    support::showAsMenuWindow(w());
    // Before a slip is typed, no column is headed by its number.
    for (int c = 0; c < p().grdRequests->columnCount(); ++c) {
        const QString heading = p().grdRequests->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_FALSE(!heading.isEmpty() && heading.toInt() > 0) << "column " << c << " headed " << heading.toStdString();
    }
    enterSlip(p(), "C5905L");
    EXPECT_EQ(p().txtAdmNum->text(), "2612015");
    EXPECT_EQ(p().txtHospNum->text(), "0010001");
    EXPECT_TRUE(p().txtPatientName->text().startsWith("DE LEON, RICARDO")) << p().txtPatientName->text().toStdString();
    EXPECT_EQ(p().lblPatientType->text(), "In Patient");
    EXPECT_TRUE(p().txtDoctor->text().startsWith("DR. "));
    EXPECT_EQ(p().txtRoom->text(), "MED101");
    EXPECT_TRUE(p().chkService->isChecked());
    EXPECT_FALSE(p().chkService->isEnabled());
    EXPECT_TRUE(p().chkSelectAll->isEnabled());
    EXPECT_EQ(column(p(), 2), (QStringList{"1001", "3001", "2001", "2010"}));
    EXPECT_EQ(column(p(), 6), (QStringList{"Pending", "Pending", "With Result", "Cancelled"}));
    EXPECT_EQ(column(p(), 5), (QStringList{"350.00", "240.00", "198.00", "280.00"}));
    EXPECT_EQ(column(p(), 9), (QStringList{"1", "2", "1", "1"}));
    EXPECT_EQ(p().grdRequests->columnCount(), 15);
    EXPECT_EQ(p().grdRequests->horizontalHeaderItem(9)->text(), "Qty");
    EXPECT_EQ(p().grdRequests->horizontalHeaderItem(14)->text(), "Cancel Qty");
    EXPECT_TRUE(p().grdRequests->isColumnHidden(8));
    EXPECT_TRUE(p().grdRequests->isColumnHidden(13));

    // Lines with a result or cancelled stay untagged; Select All tags only the pending ones, twice untags them.
    p().ToggleRow(3);
    p().ToggleRow(4);
    EXPECT_FALSE(p().HasTaggedRows());
    p().chkSelectAll->setChecked(true);
    EXPECT_EQ(column(p(), 13), (QStringList{"Y", "Y", "", ""}));
    p().chkSelectAll->setChecked(false);
    EXPECT_EQ(column(p(), 13), (QStringList{"", "", "", ""}));
    // A click while Select All is ticked leaves that line alone tagged and the tick cleared.
    p().chkSelectAll->setChecked(true);
    p().ToggleRow(1);
    EXPECT_FALSE(p().chkSelectAll->isChecked());
    EXPECT_EQ(column(p(), 13), (QStringList{"Y", "", "", ""}));
    EXPECT_EQ(p().ActionRows(), (QVector<int>{1}));
    w().cmdCancel->setEnabled(false);
    w().hide();
}

// Typing into the box clears the header and the lines and disables Select All; the reason stays.
TEST_F(PanelTest, TypingIntoTheBoxClearsTheWindow) {
    support::showAsMenuWindow(w());
    enterSlip(p(), "C5905L");
    w().txtReason->setText("WRONG EXAM");
    p().txtCSNum->setText("C5905");
    EXPECT_EQ(p().txtPatientName->text(), "");
    EXPECT_EQ(p().lblPatientType->text(), "");
    EXPECT_FALSE(p().chkSelectAll->isEnabled());
    EXPECT_EQ(column(p(), 2), (QStringList{"", "", "", ""}));
    EXPECT_EQ(w().txtReason->text(), "WRONG EXAM");
    // A cleared row holds no line and is never tagged.
    p().ToggleRow(1);
    EXPECT_FALSE(p().HasTaggedRows());
    w().hide();
}

// Messages of the search and the load.
TEST_F(PanelTest, UnknownNumbersSaySo) {
    support::showAsMenuWindow(w());
    enterSlip(p(), "C9999L");
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "No Record Found!");
    p().txtCSNum->setText("C9999L");
    EXPECT_FALSE(p().LoadChargeSlip());
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Chargeslip Number does not exists!");
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Message");
    EXPECT_FALSE(p().chkSelectAll->isEnabled());
    w().hide();
}

// Loading a slip starts afresh: no tags, no Select All tick, the cancel button off and the patient's
// billed-charges flag gone, whatever the slip before left.
TEST_F(PanelTest, ALoadResetsTagsTheButtonAndThePatientsFlag) {
    conn->execNative("UPDATE Patient_Data.tbPatient SET BillingDate = datetime('now', 'localtime', 'start of day', '+8 hours') "
                     "WHERE IDNum = '2612007'");
    rights->answers = {false};
    support::showAsMenuWindow(w());
    enterSlip(p(), "C5907L");
    p().ToggleRow(1);
    w().txtReason->setText("WRONG PATIENT");
    ASSERT_TRUE(w().cmdCancel->isEnabled());
    w().cmdCancel_Click();  // the flag is set, the approval refused
    EXPECT_TRUE(w().CanCancelBilledFlag());

    p().chkSelectAll->setChecked(true);
    enterSlip(p(), "C5905L");
    EXPECT_FALSE(p().HasTaggedRows());
    EXPECT_FALSE(p().chkSelectAll->isChecked());
    EXPECT_FALSE(w().cmdCancel->isEnabled());
    EXPECT_FALSE(w().CanCancelBilledFlag());

    // The closed bill of the first patient is refused again once billing closed it for good.
    conn->execNative("UPDATE Patient_Data.tbPatient SET BillingDate = datetime('now', 'localtime', '-2 days') WHERE IDNum = '2612007'");
    enterSlip(p(), "C5907L");
    p().ToggleRow(1);
    rights->asked.clear();
    w().cmdCancel_Click();
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Closed Bill");
    EXPECT_TRUE(rights->asked.isEmpty());
    w().cmdCancel->setEnabled(false);
    w().hide();
}

// "Cancel Qty": a line is taken back whole, so the box holds the line's quantity; a smaller number
// is refused with a message instead of being ignored, a larger one as before.
TEST_F(PanelTest, TheCancelQuantityIsTheWholeLine) {
    support::showAsMenuWindow(w());
    enterSlip(p(), "C5905L");
    p().ToggleRow(2);  // two units
    EXPECT_EQ(p().Cell(2, 14), "2");
    EXPECT_TRUE(p().txtEntry->isVisible());
    p().txtEntry->setText("1");
    EXPECT_FALSE(p().txtEntry_Enter());
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith("A line is taken back whole"));
    EXPECT_EQ(p().Cell(2, 14), "");
    p().txtEntry->setText("1");
    EXPECT_FALSE(p().txtEntry_Validate());
    p().txtEntry->setText("3");
    EXPECT_FALSE(p().txtEntry_Enter());
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Quantity should be less than or equal to Original Quantity!");
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Invalid Entry");
    p().txtEntry->setText("3");
    EXPECT_FALSE(p().txtEntry_Validate());
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Cannot accept quantity greater than original quantity");
    p().txtEntry->setText("2");
    EXPECT_TRUE(p().txtEntry_Enter());
    EXPECT_FALSE(p().txtEntry->isVisible());
    // A line of one unit never opens the box.
    p().ToggleRow(1);
    EXPECT_FALSE(p().txtEntry->isVisible());
    EXPECT_EQ(p().Cell(1, 14), "");
    w().cmdCancel->setEnabled(false);
    w().hide();
}

}  // namespace
}  // namespace correctionstest
