// What a reader sees on the pages: header, groups, details, totals, paging and sub-reports.
#include "report_fixture.h"

#include <functional>

#include "platform/money.h"

using namespace reporting_test;
using platform::RenderedRow;

namespace {

// Collects only the text of each rendered row and drops the cells, so a test can check that a
// band's caption appears somewhere on a given page.
QStringList texts(const QVector<RenderedRow>& rows) {
    QStringList out;
    for (const auto& r : rows) out << r.text;
    return out;
}

}  // namespace

TEST_F(ReportFixture, OnePageShowsHeaderRowsGroupTotalsAndGrandTotal) {
    // Each row here gives Section, RefNum, Exam and Amount. The two CHE amounts sum to 1,300.00,
    // and adding HEM's 150 gives the grand total of 1,450.00.
    auto report = openLogbook({{"CHE", "C1", "FBS", 1200.25}, {"CHE", "C2", "BUN", 99.75}, {"HEM", "C3", "CBC", 150}});
    ASSERT_EQ(report->pageCount(), 1);
    const auto page = report->renderedPage(1);

    QStringList header;
    for (const auto& r : page.rows)
        if (r.kind == Kind::HeaderLine) header << r.text;
    EXPECT_EQ(header, (QStringList{"St. Example General Hospital", "12 Main Street, Example City", "Laboratory Logbook",
                                   "From 12/01/2026 to 12/31/2026"}));

    // Each non-header row becomes its text and its cells joined by " : ". A row with only one of
    // the two shows just that part, which is why detail rows read "C1|FBS|1,200.25".
    QStringList seen;
    for (const auto& r : page.rows) {
        if (r.kind == Kind::HeaderLine) continue;
        QStringList parts;
        if (!r.text.isEmpty()) parts << r.text;
        if (!r.cells.isEmpty()) parts << r.cells.join("|");
        seen << parts.join(" : ");
    }
    // A total band puts the row count under the first column, leaves Exam blank and puts the sum
    // under Amount, so "2||1,300.00" means two rows totalling 1,300.00. The page-number band comes
    // last.
    EXPECT_EQ(seen, (QStringList{
                        "Charge Slip|Exam|Amount",
                        "Section: CHE",
                        "C1|FBS|1,200.25",
                        "C2|BUN|99.75",
                        "Subtotal CHE : 2||1,300.00",
                        "Section: HEM",
                        "C3|CBC|150.00",
                        "Subtotal HEM : 1||150.00",
                        "GRAND TOTAL : 3||1,450.00",
                        "Page 1",
                    }));
}

TEST_F(ReportFixture, RenderedTextReadsLikeThePage) {
    auto report = openLogbook({{"CHE", "C1", "FBS", 10}});
    const QString text = report->renderedText(1);
    EXPECT_TRUE(text.contains("Section: CHE")) << text.toStdString();
    EXPECT_TRUE(text.contains("C1 | FBS | 10.00")) << text.toStdString();
    // The rendered text joins cells with " | ", so the empty Exam cell of the total shows as two
    // spaces between bars.
    EXPECT_TRUE(text.contains("GRAND TOTAL | 1 |  | 10.00")) << text.toStdString();
    // Pages are numbered from 1, and this report has a single page, so both page 2 and page 0 are
    // out of range and throw.
    EXPECT_THROW(report->renderedText(2), platform::ReportError);
    EXPECT_THROW(report->renderedText(0), platform::ReportError);
}

// An outer group that changes while the inner value stays the same must close both groups.
TEST_F(ReportFixture, NestedGroupsCloseInnerAndOuterTotalsInOrder) {
    define("Nested.json", R"({
      "title": "Nested",
      "data": {"sql": "select * from {db}..tbLabMaster"},
      "groups": [{"field": "Section", "header": "S {value}", "footer": "end S {value} {count}"},
                 {"field": "Day", "header": "D {value}", "footer": "end D {value} {count}"}],
      "columns": [{"field": "Amount", "format": "0.00"}],
      "totals": [{"column": "Amount"}],
      "grandTotal": "all {count}"
    })");
    // The rows come already sorted by Section and then Day, and each change of value closes the
    // open groups. At row three, Day changes from d1 to d2 under the same CHE, which closes only
    // the inner group.
    db->respond = [](const Command&) {
        return table({"Section", "Day", "Amount"},
                     {{"CHE", "d1", 1}, {"CHE", "d1", 2}, {"CHE", "d2", 4}, {"HEM", "d2", 8}});
    };
    auto report = engine->open("Nested.rpt");
    QStringList seen;
    for (const auto& r : body(*report)) {
        if (r.kind == Kind::Detail) seen << "row " + r.cells.join("");
        else if (r.kind == Kind::ColumnHeadings) continue;
        else seen << r.text + (r.cells.isEmpty() ? QString() : " = " + r.cells.join(""));
    }
    // The footer counts and sums only its own group's rows: d1 gives 1+2 = 3.00 over 2 rows, CHE
    // gives 1+2+4 = 7.00 over 3 rows, and the grand total gives 15.00 over all 4 rows.
    EXPECT_EQ(seen, (QStringList{"S CHE", "D d1", "row 1.00", "row 2.00", "end D d1 2 = 3.00", "D d2", "row 4.00",
                                 "end D d2 1 = 4.00", "end S CHE 3 = 7.00", "S HEM", "D d2", "row 8.00",
                                 "end D d2 1 = 8.00", "end S HEM 1 = 8.00", "all 4 = 15.00"}));
}

// Without a format a value prints in its general form: a date as every report prints its dates
// (mm/dd/yyyy, with its time of day when it has one), a picture as nothing, an amount and an
// unformatted sum without trailing zeros.
TEST_F(ReportFixture, ValuesWithoutAFormatPrintInTheirGeneralForm) {
    define("General.json", R"({
      "title": "General",
      "data": {"sql": "select * from {db}..tbLabMaster"},
      "columns": [{"field": "Text"}, {"field": "Day"}, {"field": "Stamp"}, {"field": "Amount"}, {"field": "Pic"},
                  {"field": "Flag"}],
      "totals": [{"column": "Text", "function": "count"}, {"column": "Amount"}],
      "grandTotal": "all"
    })");
    db->respond = [](const Command&) {
        // The second row checks edge values: an empty string, a date of 12/30/1899, a time of
        // exactly midnight, a null picture and false.
        return table({"Text", "Day", "Stamp", "Amount", "Pic", "Flag"},
                     {{"abc", QDate(2026, 12, 5), QDateTime(QDate(2026, 12, 5), QTime(15, 4, 5)),
                       QVariant::fromValue(platform::Money::parse("12.5000").value()), QByteArray("x"), true},
                      {"", QDate(1899, 12, 30), QDateTime(QDate(2026, 12, 6), QTime(0, 0)), 2.25, QVariant(), false}});
    };
    auto report = engine->open("General.rpt");
    const auto details = bands(*report, Kind::Detail);
    ASSERT_EQ(details.size(), 2);
    // The Money value parsed from "12.5000" prints as "12.5", so trailing zeros are not kept from
    // the stored scale. The byte-array picture prints as an empty cell, and a bool prints as
    // "True" or "False".
    EXPECT_EQ(details[0].cells, (QStringList{"abc", "12/05/2026", "12/05/2026 3:04:05 PM", "12.5", "", "True"}));
    // A date-time whose time is midnight prints without its time of day, and the 1899 date still
    // prints as an ordinary date.
    EXPECT_EQ(details[1].cells, (QStringList{"", "12/30/1899", "12/06/2026", "2.25", "", "False"}));
    // The count total counts both Text rows, including the empty string, giving 2. The unformatted
    // sum is 12.5 + 2.25 = 14.75.
    EXPECT_EQ(bands(*report, Kind::GrandTotal).value(0).cells, (QStringList{"2", "", "", "14.75", "", ""}));
}

TEST_F(ReportFixture, NoRowsGivesOnePageWithHeaderAndZeroGrandTotal) {
    // With no rows, no group ever opens, so no group footer is printed. The grand total still
    // prints, with a count of 0 and a formatted sum of 0.00.
    auto report = openLogbook({});
    ASSERT_EQ(report->pageCount(), 1);
    EXPECT_TRUE(bands(*report, Kind::Detail).isEmpty());
    EXPECT_TRUE(bands(*report, Kind::GroupFooter).isEmpty());
    const auto grand = bands(*report, Kind::GrandTotal);
    ASSERT_EQ(grand.size(), 1);
    EXPECT_EQ(grand[0].cells, (QStringList{"0", "", "0.00"}));
    EXPECT_EQ(bands(*report, Kind::HeaderLine).first().text, "St. Example General Hospital");
}

// Sums are exact: many amounts that binary floating point would drift on.
TEST_F(ReportFixture, TotalsAreExactOverManyRows) {
    QVector<QVector<QVariant>> rows;
    // Adding 0.1 a thousand times in binary floating point does not come out at exactly 100, so
    // the expected "100.00" shows that the sum is kept exactly.
    for (int i = 0; i < 1000; ++i) rows.push_back({"CHE", QString("C%1").arg(i), "FBS", 0.1});
    auto report = openLogbook(rows);
    const auto grand = bands(*report, Kind::GrandTotal);
    ASSERT_EQ(grand.size(), 1);
    EXPECT_EQ(grand[0].cells, (QStringList{"1000", "", "100.00"}));
}

TEST_F(ReportFixture, LongReportIsLaidOutLazilyAndLosesNoRowAtPageBreaks) {
    // The test expects 20 group footers of 500 rows each, each summing to 625.00. Twenty such
    // groups give the grand total of 10,000 rows and 12,500.00.
    auto report = openLogbook(manyRows(10000, 500));
    ASSERT_TRUE(report->hasPage(1));
    // Asking only whether page 1 exists lays out that one page; the remaining pages wait until
    // something asks past them.
    EXPECT_EQ(report->pageCountSoFar(), 1);
    EXPECT_FALSE(report->layoutComplete());

    // pageCount forces the whole layout, and after it there is no page beyond the last one.
    const int pages = report->pageCount();
    EXPECT_TRUE(report->layoutComplete());
    EXPECT_GT(pages, 100);
    EXPECT_FALSE(report->hasPage(pages + 1));

    int expected = 1;
    for (int p = 1; p <= pages; ++p) {
        const auto rows = report->renderedPage(p).rows;
        ASSERT_GE(rows.size(), 6);
        // Every page repeats the header and the column headings and ends with its number.
        EXPECT_EQ(rows[0].text, "St. Example General Hospital");
        // Four header lines come first, at indexes 0 to 3, so the column headings are the fifth
        // row of every page.
        EXPECT_EQ(rows[4].kind, Kind::ColumnHeadings) << "page " << p;
        EXPECT_EQ(rows.last().text, QString("Page %1").arg(p));
        // A group header is never the last band of a page.
        EXPECT_NE(rows[rows.size() - 2].kind, Kind::GroupHeader) << "page " << p;
        for (const auto& r : rows) {
            if (r.kind == Kind::Detail) {
                // The detail rows must run C1, C2 and so on across page breaks, with none skipped
                // or repeated, ending at C10000 so that the counter reaches 10001.
                ASSERT_EQ(r.cells[0], QString("C%1").arg(expected++)) << "page " << p;
            }
        }
    }
    EXPECT_EQ(expected, 10001);

    const auto footers = bands(*report, Kind::GroupFooter);
    // The footers are counted over the whole report, so groups that span page breaks are each
    // closed exactly once.
    ASSERT_EQ(footers.size(), 20);
    for (const auto& f : footers) EXPECT_EQ(f.cells, (QStringList{"500", "", "625.00"}));
    EXPECT_EQ(bands(*report, Kind::GrandTotal).value(0).cells, (QStringList{"10000", "", "12,500.00"}));
}

TEST_F(ReportFixture, GroupTreeNamesEachGroupWithThePageOfItsHeader) {
    // Dividing 3,000 rows into groups of 400 gives 7.5, so the test expects 8 groups, the last of
    // them partial. The call to pageCount lays out every page before the tree is read.
    auto report = openLogbook(manyRows(3000, 400));
    report->pageCount();
    const auto marks = report->groupTree();
    ASSERT_EQ(marks.size(), 8);
    for (int i = 0; i < marks.size(); ++i) {
        // The caption pads the index to three digits, so group 0 reads "Section: S000" and group 7
        // reads "Section: S007".
        EXPECT_EQ(marks[i].caption, QString("Section: S%1").arg(i, 3, 10, QLatin1Char('0')));
        EXPECT_TRUE(texts(report->renderedPage(marks[i].page).rows).contains(marks[i].caption)) << i;
    }
}

TEST_F(ReportFixture, ChangingAParameterRunsTheCommandAgain) {
    auto report = openLogbook({{"CHE", "C1", "FBS", 1}});
    report->pageCount();
    // Changing the first parameter after the layout must run the data command again; the fourth
    // header line shows the new start date.
    report->setParameter(0, "11/01/2026");
    EXPECT_EQ(report->renderedPage(1).rows[3].text, "From 11/01/2026 to 12/31/2026");
    // Exactly two commands are expected: one for the first layout and one after the parameter
    // changed.
    ASSERT_EQ(db->log.size(), 2);
    EXPECT_EQ(db->log[1].params.value(0).toString(), "11/01/2026");
}

// Two amounts whose total does not fit stop the layout on a later page. The pages laid out before it
// are whole and stay (a page dropped among them is laid out again); asking past them (another page,
// the page count, an export) fails the same way instead of going on after the failed row with totals
// that miss it; a changed parameter starts afresh.
TEST_F(ReportFixture, LayoutThatFailsPartWayKeepsThePagesBeforeIt) {
    QVector<QVector<QVariant>> rows = manyRows(400, 100);
    // Each of the two amounts fits on its own, but their running sum does not, so the layout
    // throws when it reaches the second of them.
    rows[350][3] = rows[351][3] = 9e14;
    auto report = openLogbook(rows);
    ASSERT_TRUE(report->hasPage(1));
    // Returns true only when the call throws an exception whose message is exactly "Overflow". Any
    // other message gives false, and so does a call that does not throw at all.
    const auto overflows = [](const std::function<void()>& ask) {
        try {
            ask();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what()) == "Overflow";
        }
        return false;
    };
    const QString pdf = folder.filePath("out.pdf");
    EXPECT_TRUE(overflows([&] { report->pageCount(); }));
    const int read = report->pageCountSoFar();
    EXPECT_GT(read, 1);
    EXPECT_FALSE(report->layoutComplete());
    EXPECT_FALSE(report->groupTree().isEmpty());
    EXPECT_TRUE(report->hasPage(read));
    const QString first = report->renderedText(1);
    EXPECT_TRUE(first.contains("Laboratory Logbook")) << first.toStdString();
    // The pages are rendered from the last one back to the first, and page 1 is then compared with
    // its first rendering, so pages rendered again must come out the same.
    for (int page = read; page >= 1; --page) EXPECT_TRUE(report->renderedText(page).contains("Page " + QString::number(page)));
    EXPECT_EQ(report->renderedText(1), first);
    // Asking about any page past the laid-out ones repeats the same overflow instead of resuming
    // after the failed row.
    EXPECT_TRUE(overflows([&] { report->hasPage(read + 1); }));
    EXPECT_TRUE(overflows([&] { report->renderedPage(read + 1); }));
    EXPECT_TRUE(overflows([&] { report->layoutMore(5); }));
    EXPECT_TRUE(overflows([&] { report->exportTo(pdf, platform::ExportFormat::Pdf); }));
    EXPECT_TRUE(overflows([&] { report->pageCount(); }));
    // The failed export must leave no file behind.
    EXPECT_FALSE(QFile::exists(pdf));

    // With the second large amount lowered to 7, the sum fits again. The new respond captures a
    // copy of the corrected rows.
    rows[351][3] = 7;
    db->respond = [rows](const Command&) {
        return table({QStringLiteral("Section"), QStringLiteral("RefNum"), QStringLiteral("Exam"), QStringLiteral("Amount")}, rows);
    };
    report->setParameter(0, QStringLiteral("11/01/2026"));
    // A changed parameter starts the layout afresh, so the grand total now covers all 400 rows,
    // including the remaining 9e14 and the 7.
    EXPECT_EQ(bands(*report, Kind::GrandTotal).value(0).cells, (QStringList{"400", "", "900,000,000,000,504.50"}));
}

TEST_F(ReportFixture, ColumnsWiderThanThePageAreNarrowedTogether) {
    define("Wide.json", R"({"title": "Wide", "data": {"sql": "select 1"}, "page": {"orientation": "landscape"},
      "columns": [{"field": "A", "width": 600}, {"field": "B", "width": 600}]})");
    db->respond = [](const Command&) { return table({"A", "B"}, {{"x", "y"}}); };
    auto report = engine->open("Wide");
    // With a landscape orientation, the page is wider than it is tall. Even so, the 1,200 units of
    // requested column width still leave both cells printed.
    EXPECT_GT(report->pageSize().width(), report->pageSize().height());
    EXPECT_EQ(bands(*report, Kind::Detail).value(0).cells, (QStringList{"x", "y"}));
}

// ---- sub-reports

namespace {
const char* kSlip = R"({
  "title": "Charge Slip",
  "parameters": ["RefNum"],
  "data": {"sql": "select Exam, Amount from {db}..tbLabMaster where RefNum = ?", "args": ["param:RefNum"]},
  "header": ["{company}", "Slip {param:RefNum}"],
  "columns": [{"field": "Exam", "heading": "Exam"}, {"field": "Amount", "heading": "Amount", "format": "0.00", "align": "right"}],
  "totals": [{"column": "Amount"}],
  "grandTotal": "TOTAL",
  "subreports": [{
    "name": "ReaderFees", "title": "Readers' Fees", "parameters": ["RefNum", "Kind"],
    "data": {"procedure": "{db}..Lab_ReaderFees", "args": ["param:RefNum", "param:Kind"]},
    "columns": [{"field": "Reader", "heading": "Reader"}, {"field": "PF", "heading": "Fee", "format": "0.00"}],
    "totals": [{"column": "PF"}],
    "grandTotal": "Total fees"
  }]
})";
}  // namespace

TEST_F(ReportFixture, SubreportPrintsAfterTheReportWithItsOwnParametersAndTotals) {
    define("ChargeSlip.json", kSlip);
    // The fake database tells the two commands apart by the procedure flag: the sub-report calls a
    // procedure, and the main report runs plain SQL.
    db->respond = [](const Command& c) {
        if (c.procedure) return table({"Reader", "PF"}, {{"DR1", 100}, {"DR2", 50.5}});
        return table({"Exam", "Amount"}, {{"CBC", 150}});
    };
    // The name is opened in upper case with an .rpt suffix, yet it finds ChargeSlip.json. The
    // sub-report is then found by the lower-case "readerfees".
    auto report = engine->open("CHARGESLIP.RPT");
    report->setDatabase("STATION");
    report->setParameter(0, "C100L");
    EXPECT_EQ(report->subreportNames(), QStringList{"ReaderFees"});
    platform::Report& fees = report->openSubreport("readerfees");
    EXPECT_EQ(fees.parameterNames(), (QStringList{"RefNum", "Kind"}));
    fees.setParameter(0, "C100L");
    fees.setParameter(1, 2);

    QStringList seen;
    // A band with text prints it, followed by a space and its cells. This is why "TOTAL |150.00"
    // keeps the bar left by the empty Exam cell, and why the sub-report title ends with a space.
    for (const auto& r : body(*report)) seen << (r.text.isEmpty() ? r.cells.join("|") : r.text + " " + r.cells.join("|"));
    EXPECT_EQ(seen, (QStringList{"CBC|150.00", "TOTAL |150.00", "Readers' Fees ", "Reader|Fee", "DR1|100.00",
                                 "DR2|50.50", "Total fees |150.50"}));

    // The sub-report reads from its parent's database until given its own.
    ASSERT_EQ(db->log.size(), 2);
    // The {db} in the procedure name is replaced by the parent's database, STATION, and the two
    // sub-report parameters are passed in order.
    EXPECT_TRUE(db->log[1].procedure);
    EXPECT_EQ(db->log[1].text, "STATION..Lab_ReaderFees");
    EXPECT_EQ(db->log[1].params, (QVariantList{"C100L", 2}));
    fees.setDatabase("Billing");
    report->pageCount();
    // After the sub-report gets its own database, the next layout calls Billing. The parent's
    // command just before it still reads from STATION.
    EXPECT_EQ(db->log.last().text, "Billing..Lab_ReaderFees");
    EXPECT_EQ(db->log[db->log.size() - 2].text, "select Exam, Amount from STATION..tbLabMaster where RefNum = ?");
}

TEST_F(ReportFixture, UnknownSubreportIsAClearError) {
    define("ChargeSlip.json", kSlip);
    auto report = engine->open("ChargeSlip.rpt");
    try {
        // Asking for a sub-report that the definition does not name throws a ReportError, and its
        // description names the missing sub-report.
        report->openSubreport("Payments");
        FAIL() << "no error";
    } catch (const platform::ReportError& e) {
        EXPECT_TRUE(e.description().contains("Payments")) << e.what();
    }
}

TEST_F(ReportFixture, SubreportPrintsTheParentsDocumentText) {
    define("ChargeSlip.json", kSlip);
    auto report = engine->open("ChargeSlip.rpt");
    report->setDocumentText("St. Example General Hospital");
    platform::Report& fees = report->openSubreport("ReaderFees");
    // The sub-report takes the parent's document text until it is given its own. Setting its text
    // leaves the parent's unchanged.
    EXPECT_EQ(fees.documentText(), "St. Example General Hospital");
    fees.setDocumentText("Other");
    EXPECT_EQ(fees.documentText(), "Other");
    EXPECT_EQ(report->documentText(), "St. Example General Hospital");
}

TEST_F(ReportFixture, SubreportAtTheStartPrintsBeforeTheRowsAndGroupCaptionsReadFields) {
    define("Summary.json", R"({
      "data": {"sql": "select Section, SectionName, Exam from {db}..x"},
      "groups": [{"field": "Section", "header": "{value} - {field:SectionName}"}],
      "columns": [{"field": "Exam", "heading": "Exam"}],
      "subreports": [{"name": "Notes", "title": "Notes", "placement": "start",
                      "data": {"sql": "select Note from {db}..y"}, "columns": [{"field": "Note"}]}]
    })");
    db->respond = [](const Command& c) {
        // The notes query is told apart from the main query by the ..y table in its text.
        if (c.text.contains("..y")) return table({"Note"}, {{"first"}});
        return table({"Section", "SectionName", "Exam"}, {{"CHE", "Chemistry", "FBS"}});
    };
    auto report = engine->open("Summary");
    QStringList seen;
    for (const auto& r : body(*report)) seen << (r.text.isEmpty() ? r.cells.join("|") : r.text);
    // The start placement prints the Notes title, its column headings (empty, since Note has no
    // heading) and its row before the main column headings. The group caption fills
    // {field:SectionName} from the row.
    EXPECT_EQ(seen, (QStringList{"Notes", "", "first", "Exam", "CHE - Chemistry", "FBS"}));
}
