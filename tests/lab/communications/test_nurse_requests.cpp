// The nurse requests of the stand-in: what the listing procedures give the pending list, column by
// column, and what lab_GetNurseRequest gives the laboratory's and the blood bank's windows.
#include "platform/vb.h"
#include "tests/lab/communications/comm_fixture.h"

namespace commtest {
namespace {

class NurseRequestsTest : public CommTest {
protected:
    // Column `c` of every row a procedure lists.
    QStringList listed(const QString& procedure, const QVariantList& params, int c) {
        QStringList out;
        for (platform::Recordset rs = conn->call(procedure, params); !rs.eof(); rs.moveNext())
            out << rs.text(c);
        return out;
    }
};

// Each listing gives its own kind of request, credit memos included, with the columns the list reads
// by position: 1 ID number, 3 STAT flag, 8 doctor, 9 item, 11 request number, 13 nurse, 14 department,
// 15 patient type, 16 dialysis, 17 transplant, 19 printed.
TEST_F(NurseRequestsTest, TheListingsGiveTheirKindOfRequestInTheColumnsTheListReads) {
    struct Case {
        const char* procedure;
        const char* mode;
        QStringList idNumbers;  // each visit listed, in order of first appearance
    } cases[] = {
        {"laboratory..LAB_Get_NursingRequestsIPD", "1", {"2612007", "2612018", "2612004", "2612015", "2612009", "2612012"}},
        {"laboratory..LAB_Get_NursingRequestsIPD", "2", {"2612018", "2612015", "2612009", "2612004"}},
        {"laboratory..LAB_Get_NursingRequestsER", "1", {"2612040B"}},
        {"laboratory..LAB_Get_NursingRequestsOPD", "1", {"2612031B"}},
        {"laboratory..LAB_Get_NursingRequestsOPD", "2", {"2612031B"}},
        {"laboratory..LAB_Get_NursingRequests", "1", {"2612007", "2612018", "2612004", "2612015", "2612009", "2612012"}},
        {"laboratory..LAB_Get_NursingRequests", "2", {"2612018", "2612015", "2612009", "2612004"}},
        {"laboratory..LAB_Get_NursingRequests", "3", {"2612031B"}},
        {"laboratory..LAB_Get_NursingRequests", "4", {"2612031B", "2612040B"}},
    };
    for (const Case& c : cases) {
        QStringList ids = listed(QString::fromLatin1(c.procedure), {QString::fromLatin1(c.mode), QString(), QStringLiteral("labuser")}, 1);
        ids.removeDuplicates();
        EXPECT_EQ(ids, c.idNumbers) << c.procedure << " " << c.mode;
    }
    // The credit memo of the private-room patient, and the printed NICU request, by position.
    platform::Recordset rs = conn->call(QStringLiteral("laboratory..LAB_Get_NursingRequests"), {QStringLiteral("1"), QString()});
    QStringList memo, printed;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int c = 0; c < 20; ++c) cells << rs.text(c);
        if (cells[9] == "00") memo = cells;
        if (cells[1] == "2612018") printed = cells;
    }
    ASSERT_EQ(memo.size(), 20);
    EXPECT_EQ(memo[0], "GARCIA, LUZVIMINDA SORIANO");
    EXPECT_EQ(memo[1], "2612004");
    EXPECT_EQ(memo[11], "RQ2612-0105");
    EXPECT_EQ(memo[13], "ANGELA REYES, RN");
    EXPECT_EQ(memo[14], "PRV");
    EXPECT_EQ(memo[15], "I");
    ASSERT_EQ(printed.size(), 20);
    EXPECT_EQ(printed[19], "P");
    EXPECT_EQ(printed[8], "8202");
}

// The search narrows a listing to the last names that begin with the text; an empty text lists all.
TEST_F(NurseRequestsTest, TheSearchNarrowsByTheBeginningOfTheLastName) {
    const auto ids = [&](const char* mode, const char* name) {
        QStringList out = listed(QStringLiteral("laboratory..LAB_Get_NursingRequests"),
                                 {QString::fromLatin1(mode), QString::fromLatin1(name)}, 1);
        out.removeDuplicates();
        return out;
    };
    EXPECT_EQ(ids("1", "GAR"), QStringList{"2612004"});
    EXPECT_EQ(ids("1", "garcia"), QStringList{"2612004"});
    EXPECT_EQ(ids("2", "DE"), QStringList{"2612015"});
    EXPECT_TRUE(ids("1", "ZZZ").isEmpty());
    EXPECT_EQ(ids("1", "").size(), 6);
}

// A visit's pending items for one department, oldest first, without the credit memo; the room
// columns and the exam's section, specimen name and class come with them.
TEST_F(NurseRequestsTest, AVisitsPendingItemsForTheLaboratoryOrTheBloodBank) {
    struct Case {
        const char* id;
        const char* dept;
        const char* station;
        QStringList items;
    } cases[] = {
        {"2612015", "LB", "", {"1001", "2001", "2002"}},
        {"2612015", "LB", "MED", {"1001", "2001", "2002"}},
        {"2612015", "LB", "ICU", {}},
        {"2612015", "BBK", "", {"5004", "5001"}},
        {"2612004", "LB", "", {"2003"}},  // the credit memo is no item to charge
        {"2612004", "BBK", "", {"5003"}},
        {"2612031B", "BBK", "", {"5001"}},
        {"2612099", "LB", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listed(QStringLiteral("laboratory..lab_GetNurseRequest"),
                         {QString::fromLatin1(c.id), QString::fromLatin1(c.dept), QString::fromLatin1(c.station)}, 3),
                  c.items)
            << c.id << " " << c.dept << " " << c.station;
    platform::Recordset rs = conn->call(QStringLiteral("laboratory..lab_GetNurseRequest"),
                                        {QStringLiteral("2612015"), QStringLiteral("BBK"), QString()});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text("RoomID"), "MED101");
    EXPECT_EQ(rs.text("RoomDescription"), "MEDICAL WARD ROOM 101");
    EXPECT_EQ(rs.text("RequestNum"), "RQ2612-0120");
    EXPECT_EQ(rs.text("LabExam"), "PRE-TRANSFUSION TESTS");
    EXPECT_EQ(rs.text("Specimen"), "WHOLE BLOOD (EDTA)");
    EXPECT_EQ(rs.text("labsectionid"), "BBNK");
    EXPECT_EQ(rs.text("Stat"), "N");
    EXPECT_EQ(rs.text("PatientType"), "I");
    EXPECT_EQ(rs.value("Amount").toDouble(), 800.0);
    rs.moveNext();
    EXPECT_TRUE(vb::CBool(rs.value("AmPickup")));
}

}  // namespace
}  // namespace commtest
