#include "platform/database.h"

#include <gtest/gtest.h>

using platform::DatabaseError;
using platform::Recordset;

TEST(Recordset, NavigatesBothWaysAndReadsFieldsWithoutCase) {
    Recordset rs({"ExamID", "Rate"}, {{QVariant("CBC"), QVariant(150)}, {QVariant("FBS"), QVariant()}});
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(rs.text("examid"), "CBC");
    rs.moveNext();
    EXPECT_TRUE(rs.isNull("RATE"));
    EXPECT_EQ(rs.text("rate"), "");
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.value("ExamID"), DatabaseError);
    rs.moveLast();
    rs.movePrevious();
    EXPECT_EQ(rs.text(0), "CBC");
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    rs.moveFirst();
    EXPECT_THROW(rs.value("NoSuchField"), DatabaseError);
}

TEST(Recordset, EmptyIsBothEofAndBof) {
    Recordset rs({"a"}, {});
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(rs.recordCount(), 0);
}
