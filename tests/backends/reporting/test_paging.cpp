// Printing, the PDF export and the viewer hold a few laid-out pages at a time, however long the
// report: pages are laid out, drawn and dropped in turn, a page dropped is laid out again from the
// rows when asked for, a range of pages reads no row after its last page, and long work can be
// cancelled without leaving a half-written file.
#include "report_fixture.h"

#include "backends/reporting/DefinitionReport.h"
#include "backends/reporting/ReportBands.h"
#include "backends/reporting/ReportViewerWidget.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

using namespace reporting_test;

namespace {

reporting::DefinitionReport& asDefinitionReport(platform::Report& report) {
    return static_cast<reporting::DefinitionReport&>(report);
}

bool pagingHavePdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

QString pagePdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pagePdfText(const QByteArray& pdf, const QString& folder) {
    const QString path = folder + QStringLiteral("/range.pdf");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(pdf);
    f.close();
    return pagePdfText(path);
}

int pageDetailRows(platform::Report& report, int page) {
    int n = 0;
    for (const auto& row : report.renderedPage(page).rows) n += row.kind == Kind::Detail ? 1 : 0;
    return n;
}

// The pages of a PDF as pdftotext separates them.
int pagePdfPages(const QString& text) { return int(text.count(QLatin1Char('\f'))); }

}  // namespace

// The PDF written page by page from a run of its own reads as the report laid out through its pages
// (counted first, so every page is laid out a second time from the rows before it is drawn), with
// the rows streamed or read whole.
TEST_F(ReportFixture, AStreamedPdfReadsAsTheReportDrawnPageByPage) {
    if (!pagingHavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const auto rows = manyRows(3000, 450);
    for (const bool streams : {false, true}) {
        db->streams = streams;
        auto report = openLogbook(rows);
        const int pages = report->pageCount();
        ASSERT_GT(pages, 20);

        const QString drawnPath = folder.filePath(QStringLiteral("drawn.pdf"));
        {
            QPdfWriter writer(drawnPath);
            writer.setPageSize(QPageSize(report->pageSize(), QPageSize::Point));
            writer.setPageMargins(QMarginsF());
            QPainter painter(&writer);
            const double scale = double(writer.width()) / report->pageSize().width();
            for (int p = 1; p <= pages; ++p) {
                if (p > 1) writer.newPage();
                painter.save();
                painter.scale(scale, scale);
                report->paintPage(painter, p);
                painter.restore();
            }
        }
        const QString exportedPath = folder.filePath(QStringLiteral("exported.pdf"));
        report->exportTo(exportedPath, platform::ExportFormat::Pdf);

        const QString drawn = pagePdfText(drawnPath), exported = pagePdfText(exportedPath);
        EXPECT_EQ(pagePdfPages(exported), pages) << "streams " << streams;
        EXPECT_TRUE(exported.contains(QStringLiteral("Subtotal S006"))) << "streams " << streams;
        EXPECT_TRUE(exported.contains(QStringLiteral("C3000"))) << "streams " << streams;
        EXPECT_EQ(exported, drawn) << "streams " << streams;
    }
}

// Over a report of hundreds of pages, the PDF export and the viewer's paging keep a bounded number of
// pages alive; a page dropped and asked for again is the page first shown.
TEST_F(ReportFixture, PagesHeldStayBoundedOverALongReport) {
    db->streams = true;
    auto report = openLogbook(manyRows(20000, 700));
    auto& r = asDefinitionReport(*report);
    const QString firstPage = report->renderedText(1);

    const int before = reporting::Page::alive();
    reporting::Page::resetPeak();
    report->exportTo(folder.filePath(QStringLiteral("long.pdf")), platform::ExportFormat::Pdf);
    EXPECT_LE(reporting::Page::peak() - before, 2) << "the export held more than the page it drew";

    reporting::Page::resetPeak();
    const int pages = report->pageCount();
    ASSERT_GT(pages, 300);
    EXPECT_LE(r.pagesHeld(), reporting::DefinitionReport::kPagesHeld);
    for (const int p : {pages, 150, 1, pages / 2, 2}) ASSERT_FALSE(report->renderedText(p).isEmpty()) << p;
    EXPECT_LE(r.pagesHeld(), reporting::DefinitionReport::kPagesHeld);
    EXPECT_LE(reporting::Page::peak() - before, reporting::DefinitionReport::kPagesHeld + 2);
    EXPECT_EQ(report->renderedText(1), firstPage);
    EXPECT_EQ(report->pageCountSoFar(), pages);
    EXPECT_TRUE(report->layoutComplete());
}

// Pages 3 to 4 of a long report: the rows are read up to the last row of page 4 (and the one row that
// did not fit on it), the document has those two pages only, and a range past the end is refused.
TEST_F(ReportFixture, ARangeOfPagesReadsNoRowAfterItsLastPage) {
    db->streams = true;
    const auto rows = manyRows(5000, 700);
    int throughPage4 = 0;
    {
        auto counted = openLogbook(rows);
        for (int p = 1; p <= 4; ++p) throughPage4 += pageDetailRows(*counted, p);
    }
    auto report = openLogbook(rows);
    db->rowsFetched = 0;
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    EXPECT_EQ(asDefinitionReport(*report).writePdf(pdf, 3, 4), 2);
    EXPECT_LE(db->rowsFetched, throughPage4 + 1);
    EXPECT_GE(db->rowsFetched, throughPage4);
    if (pagingHavePdfToText()) {
        const QString text = pagePdfText(pdf.data(), folder.path());
        EXPECT_EQ(pagePdfPages(text), 2);
        EXPECT_TRUE(text.contains(QStringLiteral("Page 3")));
        EXPECT_TRUE(text.contains(QStringLiteral("Page 4")));
        EXPECT_FALSE(text.contains(QStringLiteral("Page 2")));
        EXPECT_FALSE(text.contains(QStringLiteral("Page 5")));
    }

    auto small = openLogbook(manyRows(30, 10));
    QBuffer none;
    none.open(QIODevice::WriteOnly);
    EXPECT_THROW(asDefinitionReport(*small).writePdf(none, 5, 6), platform::ReportError);
    EXPECT_THROW(asDefinitionReport(*small).writePdf(none, 2, 1), platform::ReportError);
}

// A cancel from the progress handler stops every export part-way: the call says so and the file
// that was there stays as it was. With the progress option off, nothing is told and nothing stops.
TEST_F(ReportFixture, CancellingAnExportLeavesTheFileAsItWas) {
    for (const auto format : {platform::ExportFormat::Pdf, platform::ExportFormat::Xlsx, platform::ExportFormat::Rtf}) {
        auto report = openLogbook(manyRows(6000, 700));
        const QString path = folder.filePath(QStringLiteral("kept") + platform::exportExtension(format));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("the previous export");
        }
        int told = 0;
        report->setProgressHandler([&](int done, int) {
            ++told;
            return done < 2 || told < 2;
        });
        EXPECT_THROW(report->exportTo(path, format), platform::ReportCancelled) << int(format);
        EXPECT_EQ(told, 2) << int(format);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("the previous export")) << int(format);
        f.close();
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QFileInfo(path).fileName()).size(), 1)
            << "a partial file was left beside it";

        told = 0;
        report->setOption(platform::ReportOptions::ProgressDialog, false);
        EXPECT_NO_THROW(report->exportTo(path, format)) << int(format);
        EXPECT_EQ(told, 0) << int(format);
    }
}

// The viewer's background layout runs to the end of a long report with a few pages held, and a page
// far behind is laid out again when shown.
TEST_F(ReportFixture, TheViewerHoldsAFewPagesOfALongReport) {
    db->streams = true;
    auto report = openLogbook(manyRows(12000, 700));
    reporting::ReportViewerWidget viewer;
    viewer.resize(900, 700);
    viewer.setReport(report);
    const QString firstPage = report->renderedText(1);
    while (!report->layoutComplete()) viewer.layoutSomeMore();
    EXPECT_GT(viewer.pageCountSoFar(), 200);
    EXPECT_LE(asDefinitionReport(*report).pagesHeld(), reporting::DefinitionReport::kPagesHeld);
    viewer.showLastPage();
    viewer.showPage(1);
    EXPECT_EQ(viewer.currentPage(), 1);
    EXPECT_EQ(report->renderedText(1), firstPage);
    EXPECT_LE(asDefinitionReport(*report).pagesHeld(), reporting::DefinitionReport::kPagesHeld);
}
