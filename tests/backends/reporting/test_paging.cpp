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
#include <QProgressBar>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

using namespace reporting_test;

namespace {

reporting::DefinitionReport& asDefinitionReport(platform::Report& report) {
    return static_cast<reporting::DefinitionReport&>(report);
}

bool pagingHavePdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

QString pagePdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(-1)) return {};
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

// A cancel from the progress handler stops every export part-way: the call says so, and no half a
// report is left under the name (the export writes straight into it: the report viewer keeps an
// earlier file by writing into a partial file of its own). With the progress option off, nothing
// is told and nothing stops.
TEST_F(ReportFixture, CancellingAnExportLeavesNoHalfAReport) {
    for (const auto format : {platform::ExportFormat::Pdf, platform::ExportFormat::Xlsx, platform::ExportFormat::Rtf}) {
        auto report = openLogbook(manyRows(6000, 700));
        const QString own = folder.filePath(QString::number(int(format)));
        ASSERT_TRUE(QDir().mkpath(own));
        const QString path = QDir(own).filePath(QStringLiteral("kept") + platform::exportExtension(format));
        int started = 0, told = 0, ended = 0;
        report->setProgressHandler([&](int done, int) {
            if (done == 0) ++started;
            if (done > 0) ++told;
            if (done < 0) ++ended;
            return told < 2;
        });
        EXPECT_THROW(report->exportTo(path, format), platform::ReportCancelled) << int(format);
        EXPECT_EQ(started, 1) << int(format);
        EXPECT_EQ(told, 2) << int(format);
        EXPECT_EQ(ended, 1) << int(format);
        EXPECT_TRUE(QDir(own).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "a partial file was left";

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

// While the report shown is exported (here as its window does, on the report itself), the viewer
// shows the progress with its navigator off; its Cancel stops the export, no file is written, and
// the navigator comes back.
TEST_F(ReportFixture, TheViewerShowsTheProgressOfAnExportAndCancelsIt) {
    auto report = openLogbook(manyRows(20000, 700));
    reporting::ReportViewerWidget viewer;
    viewer.resize(900, 700);
    viewer.setReport(report);
    auto* next = viewer.findChild<QToolButton*>(QStringLiteral("cmdNextPage"));
    ASSERT_TRUE(next && next->isEnabled());
    bool sawProgress = false, navigatorOff = false, secondPrintRefused = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!viewer.busy()) return;
        sawProgress = viewer.progressBar()->isVisibleTo(&viewer) && viewer.progressBar()->maximum() == 0;
        navigatorOff = !next->isEnabled();
        // A second print while the first runs is refused, never started inside it.
        try {
            viewer.printReport();
        } catch (const platform::ReportError& e) {
            secondPrintRefused = e.description().contains(QStringLiteral("still being printed"));
        }
        viewer.cancelButton()->click();
    });
    poll.start();
    const QString path = folder.filePath(QStringLiteral("cancelled.pdf"));
    EXPECT_THROW(report->exportTo(path, platform::ExportFormat::Pdf), platform::ReportCancelled);
    poll.stop();
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(navigatorOff);
    EXPECT_TRUE(secondPrintRefused);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(viewer.busy());
    EXPECT_FALSE(viewer.progressBar()->isVisibleTo(&viewer));
    EXPECT_TRUE(next->isEnabled());

    // Once the viewer has counted the pages, the progress tells the total.
    while (!report->layoutComplete()) viewer.layoutSomeMore();
    int total = 0;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] { total = std::max(total, viewer.progressBar()->maximum()); });
    watch.start();
    report->exportTo(path, platform::ExportFormat::Pdf);
    watch.stop();
    EXPECT_EQ(total, report->pageCountSoFar());
}

// A viewer that leaves the report (its window closes) while the report is exported stops the export;
// the report exports again afterwards without the viewer.
TEST_F(ReportFixture, LeavingTheReportCancelsItsExport) {
    auto report = openLogbook(manyRows(20000, 700));
    auto viewer = std::make_unique<reporting::ReportViewerWidget>();
    viewer->setReport(report);
    QTimer::singleShot(0, viewer.get(), [&] { viewer->setReport(nullptr); });
    const QString path = folder.filePath(QStringLiteral("left.rtf"));
    EXPECT_THROW(report->exportTo(path, platform::ExportFormat::Rtf), platform::ReportCancelled);
    EXPECT_FALSE(QFile::exists(path));
    viewer.reset();
    EXPECT_NO_THROW(report->exportTo(path, platform::ExportFormat::Rtf));
    EXPECT_TRUE(QFile::exists(path));
}

// A report whose groups and sub-report run over many pages, read backwards (so that most pages are
// dropped and laid out again from the first rows), reads page for page as it reads forwards: the
// groups, their totals and the sub-report carry over the page breaks the same way.
TEST_F(ReportFixture, PagesLaidOutAgainAreThePagesFirstLaidOut) {
    define(QStringLiteral("Grouped.json"), R"json({
      "title": "Grouped Slip",
      "data": {"sql": "select Section, Exam, Amount from {db}..tbLabMaster"},
      "groups": [{"field": "Section", "header": "Section: {value}", "footer": "Subtotal {value} ({count})"}],
      "columns": [{"field": "Exam", "heading": "Exam"}, {"field": "Amount", "heading": "Amount", "format": "0.00", "align": "right"}],
      "totals": [{"column": "Amount"}],
      "grandTotal": "TOTAL",
      "subreports": [{
        "name": "Fees", "title": "Readers' Fees",
        "data": {"procedure": "{db}..Lab_ReaderFees"},
        "columns": [{"field": "Reader", "heading": "Reader"}, {"field": "PF", "heading": "Fee", "format": "0.00"}],
        "totals": [{"column": "PF"}],
        "grandTotal": "Total fees"
      }]
    })json");
    db->streams = true;
    db->respond = [](const Command& c) {
        QVector<QVector<QVariant>> rows;
        if (c.procedure) {
            for (int i = 0; i < 900; ++i) rows.push_back({QStringLiteral("DR%1").arg(i), 10 + i});
            return table({QStringLiteral("Reader"), QStringLiteral("PF")}, rows);
        }
        for (int i = 0; i < 1500; ++i)
            rows.push_back({QStringLiteral("S%1").arg(i / 130), QStringLiteral("E%1").arg(i), 1.5 + i % 3});
        return table({QStringLiteral("Section"), QStringLiteral("Exam"), QStringLiteral("Amount")}, rows);
    };
    auto forwards = engine->open(QStringLiteral("Grouped.rpt"));
    QStringList inOrder;
    for (int p = 1; forwards->hasPage(p); ++p) inOrder << forwards->renderedText(p);
    ASSERT_GT(inOrder.size(), 40);
    ASSERT_TRUE(inOrder.last().contains(QStringLiteral("Total fees")));

    auto backwards = engine->open(QStringLiteral("Grouped.rpt"));
    const int pages = backwards->pageCount();
    ASSERT_EQ(pages, inOrder.size());
    QStringList reversed;
    for (int p = pages; p >= 1; --p) reversed.prepend(backwards->renderedText(p));
    EXPECT_EQ(reversed, inOrder);
    EXPECT_LE(asDefinitionReport(*backwards).pagesHeld(), reporting::DefinitionReport::kPagesHeld);
    EXPECT_EQ(backwards->groupTree().size(), forwards->groupTree().size());
}
