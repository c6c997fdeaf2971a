// The statements the cash lists send as text are served by an index at a hospital's size (their
// procedures are checked with every other procedure of the stand-in).
#include "tests/support/localdb_fixture.h"
#include "tests/support/query_plans.h"

#include <gtest/gtest.h>

namespace cashlists {
namespace {

TEST(CashListPlans, StatementsUseAnIndexOnGrowingTables) {
    auto conn = support::freshDatabase();
    const char* const statements[] = {
        "UPDATE Station..tbNurseLogbook SET RequestPrintDate = getdate(),  RequestPrintedBy = ? WHERE RevenueId = 'LB' and ReferenceNum = ?",
        "UPDATE LABORATORY..TBLABMASTER SET PRINTSTATUS = 'Y' WHERE refnum = ?",
        "SELECT ChargeSlip FROM Laboratory..tbLabRequestFormPrinted WHERE ChargeSlip = ?",
        "Select * from Build_File..tbCoLabProfile Where ExamId = ?",
    };
    for (const char* tsql : statements) {
        const auto scans = support::growingTableScansOfStatement(*conn, QString::fromLatin1(tsql));
        EXPECT_TRUE(scans.isEmpty()) << tsql << "\n" << support::describe(scans).toStdString();
    }
}

}  // namespace
}  // namespace cashlists
