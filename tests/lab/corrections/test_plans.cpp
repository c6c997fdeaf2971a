// The statements the corrections send as text are served by an index at a hospital's size (their
// procedures are checked with every other procedure of the stand-in).
#include "tests/support/localdb_fixture.h"
#include "tests/support/query_plans.h"

#include <gtest/gtest.h>

namespace correctionstest {
namespace {

TEST(CorrectionPlans, StatementsUseAnIndexOnGrowingTables) {
    auto conn = support::freshDatabase();
    const char* const statements[] = {
        "SELECT ISNULL(LABORATORY.DBO.fn_LabCanCancelBilled(?),'') AS CancelBilled",
        // what earlier credit memos took back from a charge
        "Select isnull(-sum(Quantity), 0) as Qty, isnull(-sum(Amount), 0) as Amt From (Select Quantity, Amount "
        "From Billing..tbBillDailyBill Where RefNum = ? And ItemID = ? And IDNum = ? And Cancelled = 0 And "
        "BillingFlag = 'CM' Union All Select Quantity, Amount From Billing..tbBillOPDailyOut Where RefNum = ? And "
        "ItemID = ? And IDNum = ? And Cancelled = 0 And BillingFlag = 'CM') x",
    };
    for (const char* tsql : statements) {
        const auto scans = support::growingTableScansOfStatement(*conn, QString::fromLatin1(tsql));
        EXPECT_TRUE(scans.isEmpty()) << tsql << "\n" << support::describe(scans).toStdString();
    }
}

}  // namespace
}  // namespace correctionstest
