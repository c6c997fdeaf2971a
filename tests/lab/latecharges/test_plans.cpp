// The statements the late-charge and manual request windows send as text are served by an index at
// a hospital's size (their procedures are checked with every other procedure of the stand-in).
#include "tests/support/localdb_fixture.h"
#include "tests/support/query_plans.h"

#include <gtest/gtest.h>

namespace latecharges {
namespace {

TEST(LateChargePlans, StatementsUseAnIndexOnGrowingTables) {
    auto conn = support::freshDatabase();
    const char* const statements[] = {
        "SELECT TOP 1 IDNum FROM LABORATORY..tbLabMaster WHERE RefNum = ? AND IDNum <> ?",
        "SELECT LastName, FirstName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?",
        "Select * from Build_File..tbCoLabProfile Where ExamId = ?",
    };
    for (const char* tsql : statements) {
        const auto scans = support::growingTableScansOfStatement(*conn, QString::fromLatin1(tsql));
        EXPECT_TRUE(scans.isEmpty()) << tsql << "\n" << support::describe(scans).toStdString();
    }
}

}  // namespace
}  // namespace latecharges
