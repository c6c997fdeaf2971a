// The example definitions shipped in reports/ open and render with data of their own shape.
#include "report_fixture.h"

#include <QDateTime>

using namespace reporting_test;

// Opens the shipped definitions in reports/ instead of the fixture's temporary folder, keeping the
// fixture's scripted connection.
class ExampleReports : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        // Replaces the engine that the base SetUp made; unlike the fixture's, this one is given no
        // list of procedure names.
        engine = std::make_unique<reporting::DefinitionEngine>(db, QStringLiteral(LAB_SOURCE_DIR "/reports"));
    }
};

TEST_F(ExampleReports, GroupedLogbookTotalsEachSection) {
    db->respond = [](const Command&) {
        // All three rows share this moment; the first detail's first cell must show it as
        // 12/03/2026.
        const QDateTime day(QDate(2026, 12, 3), QTime(9, 30));
        return table({"SectionID", "RequestDate", "RefNum", "HospNum", "IDNum", "ItemID", "Quantity", "Amount"},
                     {{"CHE", day, "C1L", "000123", "A1", "FBS", 1, 120.0},
                      {"CHE", day, "C2L", "000124", "A2", "BUN", 2, 200.5},
                      {"HEM", day, "C3L", "000125", "A3", "CBC", 1, 150.0}});
    };
    // A Windows path in mixed case still opens the shipped example.
    auto report = engine->open("C:\\Lab\\exampleGroupedLogbook.RPT");
    report->setDocumentText("St. Example General Hospital");
    report->setDatabase("Laboratory");
    report->setParameter(0, "12/01/2026");
    report->setParameter(1, "12/31/2026");
    report->setParameter(2, "12 Main Street");
    ASSERT_EQ(report->pageCount(), 1);
    const auto footers = bands(*report, Kind::GroupFooter);
    ASSERT_EQ(footers.size(), 2);
    // CHE holds C1L and C2L: quantities 1+2=3 and amounts 120.0+200.5=320.50; adding HEM gives the
    // grand total 4 and 470.50, both read from the cells after the first five.
    EXPECT_EQ(footers[0].text, "Total for CHE (2 exams)");
    EXPECT_EQ(footers[0].cells.mid(5), (QStringList{"3", "320.50"}));
    EXPECT_EQ(bands(*report, Kind::GrandTotal).value(0).cells.mid(5), (QStringList{"4", "470.50"}));
    EXPECT_EQ(bands(*report, Kind::Detail).value(0).cells.value(0), "12/03/2026");
    EXPECT_TRUE(db->log.value(0).text.contains("from Laboratory..tbLabMaster"));
}

TEST_F(ExampleReports, ChargeSlipListsReadersFeesAfterTheExams) {
    // The readers' fees command is told apart by "PF <> 0"; any other command gets the exam rows
    // of the charge slip.
    db->respond = [](const Command& c) {
        if (c.text.contains("PF <> 0")) return table({"ReaderID", "DoctorName", "PF"}, {{"D01", "Dr. Example", 300.0}});
        return table({"ItemID", "Quantity", "Amount", "RequestDate"}, {{"CBC", 1, 150.0, QDateTime(QDate(2026, 12, 3), QTime(9, 5))}});
    };
    auto report = engine->open("ExampleChargeSlip.rpt");
    report->setParameter(0, "C100L");
    // The subreport takes its own parameter, set separately, and runs its own command, which makes
    // two in the log.
    report->openSubreport("ReaderFees").setParameter(0, "C100L");
    const QString text = report->renderedText(1);
    EXPECT_TRUE(text.contains("Charge Slip No. C100L")) << text.toStdString();
    EXPECT_TRUE(text.contains("Readers' Fees")) << text.toStdString();
    EXPECT_TRUE(text.contains("Total readers' fees |  |  | 300.00")) << text.toStdString();
    EXPECT_EQ(db->log.size(), 2);
}
