// Reports read their rows as their pages need them: the first page comes from the first rows, and a
// report laid out from streamed rows is the same report as one laid out from rows read whole.
#include "report_fixture.h"

using namespace reporting_test;

namespace {

int detailRows(platform::Report& report, int page) {
    int n = 0;
    for (const auto& row : report.renderedPage(page).rows) n += row.kind == Kind::Detail ? 1 : 0;
    return n;
}

TEST_F(ReportFixture, TheFirstPageReadsNoMoreRowsThanItShows) {
    db->streams = true;
    auto report = openLogbook(manyRows(10000, 700));
    ASSERT_TRUE(report->hasPage(1));
    const int shown = detailRows(*report, 1);
    ASSERT_GT(shown, 10);
    // The row that did not fit is held for the next page; nothing beyond it is read.
    EXPECT_LE(db->rowsFetched, shown + 1);
    EXPECT_FALSE(report->layoutComplete());

    ASSERT_TRUE(report->hasPage(2));
    EXPECT_LE(db->rowsFetched, shown + detailRows(*report, 2) + 1);
}

// Every page of the whole report, its group tree and the file the export writes are the same whether
// the rows streamed or came whole.
TEST_F(ReportFixture, AStreamedReportExportsAsTheMaterializedOne) {
    const auto rows = manyRows(3000, 450);
    auto wholeText = [&](bool streams) {
        db->streams = streams;
        auto report = openLogbook(rows);
        report->exportTo(folder.filePath(streams ? "streamed.rtf" : "whole.rtf"), platform::ExportFormat::Rtf);
        QStringList pages;
        // Read in order, each page comes from the rows once; the report keeps only the pages near
        // the one last read, so counting them all first would read the rows again.
        for (int p = 1; report->hasPage(p); ++p) pages << report->renderedText(p);
        for (const auto& mark : report->groupTree()) pages << QStringLiteral("%1 %2 %3").arg(mark.level).arg(mark.caption).arg(mark.page);
        return pages;
    };
    const QStringList whole = wholeText(false);
    const QStringList streamed = wholeText(true);
    EXPECT_GT(whole.size(), 20);
    EXPECT_EQ(streamed, whole);
    EXPECT_EQ(db->rowsFetched, 2 * rows.size());  // the file and the pages each read every row once
    QFile a(folder.filePath("whole.rtf")), b(folder.filePath("streamed.rtf"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

}  // namespace
