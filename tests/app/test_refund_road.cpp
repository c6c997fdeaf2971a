// The refund as a user takes it: a cash patient's exams assessed and paid in the cash window, one
// of them refunded in the window the "Credit Memo" entry opens (found through the program's window
// registry, as the main window finds it), and the refund form printed with the advice.
#include "app/windows.h"
#include "lab/cash/frmAssessmentEntry.h"
#include "lab/corrections/ChargeSlipPanel.h"
#include "lab/corrections/frmCashCancellationRequest.h"
#include "lab/shell/modShell.h"
#include "tests/lab/charging/entry_fixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class RefundRoad : public requeststest::EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        app::registerLaboratoryWindows();
    }
    void TearDown() override {
        shell::clearWindowRegistry();
        shell::clearActionRegistry();
        EntryTest::TearDown();
    }
};

TEST_F(RefundRoad, AssessedPaidThenOneExamRefundedWithItsAdvicePrinted) {
    // 1. The cash window: two exams for the walk-in MORALES, paid at the cashier.
    lab::frmAssessmentEntry& cash = lab::frmAssessmentEntry::instance();
    cash.Form_Load();
    cash.txtLName->setText(QStringLiteral("MORALES, JUAN PEREZ"));
    cash.txtHospNum->setText(QStringLiteral("W1001"));
    cash.txtIdNumber->setText(QStringLiteral("TW1001C"));
    cash.txtDoctorID->setText(QStringLiteral("8206"));
    cash.txtDoctorName->setText(QStringLiteral("GUEVARA,LOURDES"));
    platform::EntryGrid& g = *cash.grdInput;
    const QStringList rows[] = {{"1001", "COMPLETE BLOOD COUNT (CBC)", "ROUTINE", "01", "1", "350.00", "HEMA"},
                                {"2001", "FASTING BLOOD SUGAR (FBS)", "ROUTINE", "02", "1", "180.00", "CHEM"}};
    for (int i = 0; i < 2; ++i) {
        g.setCellText(i + 1, 1, rows[i][0]);
        g.setCellText(i + 1, 2, rows[i][1]);
        g.setCellText(i + 1, 3, rows[i][2]);
        g.setCellText(i + 1, 4, rows[i][3]);
        g.setCellText(i + 1, 6, rows[i][4]);
        g.setCellText(i + 1, 9, rows[i][5]);
        g.setCellText(i + 1, 13, rows[i][6]);
    }
    cash.setPaid(true);
    cash.setOrNumber(QStringLiteral("OR-0045200"));
    const QString slip = QStringLiteral("LB%1").arg(
        conn->queryNative("SELECT AssessmentNum FROM Billing.tbAssessmentNum").value(0).toInt() + 1);
    cash.SaveRequests();
    cash.setPaid(false);
    ASSERT_TRUE(cash.savedFlag()) << platform.dialogs().prompts().join('\n').toStdString();

    // 2. "Credit Memo": the refund window, found by name as the main window finds it.
    QWidget* window = shell::windowInstance(QStringLiteral("frmCashCancellationRequest"));
    ASSERT_NE(window, nullptr);
    auto& refund = static_cast<lab::frmCashCancellationRequest&>(*window);
    QVariantList form;
    QString page, advice;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* v) {
        form = parametersOf(*reportOf(v));
        page = reportOf(v)->renderedText(1);
    });
    platform.dialogs().onModal(QStringLiteral("lab::frmCashCancellationRequest"), [&](QWidget*) {
        lab::corrections::ChargeSlipPanel& p = *refund.panel;
        p.txtCSNum->setText(slip);
        p.SearchAndLoad();
        ASSERT_EQ(p.DataRows(), 2);
        const int fbs = p.Cell(1, lab::corrections::kColCode) == "2001" ? 1 : 2;
        p.ToggleRow(fbs);
        refund.cmdCancel->click();
        advice = refund.AdviceNumber();  // the window's until it closes
        refund.cmdClose->click();
    });
    platform::showModal(&refund);

    EXPECT_TRUE(platform.dialogs().shown("Request/s successfully revoked."));
    EXPECT_EQ(advice, "LB41");
    EXPECT_EQ(conn->queryNative("SELECT group_concat(ItemID || ':' || Cancelled, ',') FROM "
                                "(SELECT * FROM Laboratory.tbLabMaster WHERE RefNum = ?1 ORDER BY LabMasterID)",
                                {slip})
                  .text(0),
              "1001:0,2001:1");
    EXPECT_EQ(conn->queryNative("SELECT AdviseNum || ' ' || ORNumber || ' ' || ItemID || ' ' || printf('%.2f', RefundAmount) "
                                "FROM Billing.tbCashCMAdvise WHERE UserID = 'RC01'")
                  .text(0),
              "LB41 OR-0045200 2001 180.00");
    ASSERT_EQ(form.size(), 7);
    EXPECT_EQ(form[6].toString(), "LB41");
    EXPECT_TRUE(page.contains("FASTING BLOOD SUGAR (FBS)")) << page.toStdString();
    EXPECT_TRUE(page.contains("180.00")) << page.toStdString();
}

}  // namespace
