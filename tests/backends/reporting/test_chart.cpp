// A report that declares a chart draws its figures as bars or lines after its table, in the one
// drawing that the viewer, the printer and the PDF share.
#include "report_fixture.h"

#include "backends/reporting/DefinitionReport.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <map>

using namespace reporting_test;

namespace {

const char* kDivisionChart = R"({
  "title": "Graph Annual Examinations",
  "parameters": ["Year"],
  "data": {"sql": "select Division, Exams, Income from {db}..tbLabAnnual where ReportYear = ?", "args": ["param:Year"]},
  "columns": [
    {"field": "Division", "heading": "Division", "width": 80},
    {"field": "Exams", "heading": "Examinations", "width": 90, "align": "right", "format": "#,##0"},
    {"field": "Income", "heading": "Income", "width": 90, "align": "right", "format": "#,##0.00"}
  ],
  "chart": {"type": "%1", "title": "Examinations of {param:Year}", "category": "Division",
            "series": [{"field": "Exams", "label": "Examinations"}, {"field": "Income", "label": "Income"}]}
})";

const QColor kFirstSeries(0x2f, 0x5f, 0x9e), kSecondSeries(0xd9, 0x6c, 0x1e);

}  // namespace

class ChartFixture : public ReportFixture {
protected:
    std::shared_ptr<platform::Report> openChart(const QString& type, const QVector<QVector<QVariant>>& rows) {
        define(QStringLiteral("GraphDivisions.json"), QString::fromLatin1(kDivisionChart).arg(type).toUtf8());
        db->respond = [rows](const Command&) { return table({"Division", "Exams", "Income"}, rows); };
        auto report = engine->open(QStringLiteral("GraphDivisions.rpt"));
        report->setParameter(0, QStringLiteral("2026"));
        return report;
    }

    static QImage draw(platform::Report& report, int page) {
        const QSizeF size = report.pageSize();
        QImage image(int(size.width() * 2), int(size.height() * 2), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.scale(2, 2);
        report.paintPage(p, page);
        return image;
    }

    // The bars of one colour, left to right: each one's height in pixels at its middle.
    static QVector<int> barHeights(const QImage& image, const QColor& colour) {
        auto columnHeight = [&](int x) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y) n += image.pixelColor(x, y) == colour ? 1 : 0;
            return n;
        };
        QVector<int> heights;
        int start = -1;
        for (int x = 0; x <= image.width(); ++x) {
            const bool in = x < image.width() && columnHeight(x) > 0;
            if (in && start < 0) start = x;
            if (!in && start >= 0) {
                if (x - start > 30) heights << columnHeight((start + x) / 2);  // the legend's swatches are narrower
                start = -1;
            }
        }
        return heights;
    }
};

// Rows of one category add up; the chart comes after the table and its grand total, with its title,
// its legend and its categories, and its bars stand in the proportion of the figures.
TEST_F(ChartFixture, BarsStandInTheProportionOfTheFiguresAfterTheTable) {
    auto report = openChart("bar", {{"ACP", 100, 150}, {"HTM", 300, 600}, {"ACP", 100, 150}, {"IMM", 50, 300}});
    ASSERT_EQ(report->pageCount(), 1);
    const auto rows = report->renderedPage(1).rows;
    int lastDetail = -1, chart = -1;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].kind == Kind::Detail) lastDetail = i;
        if (rows[i].kind == Kind::Chart) chart = i;
    }
    ASSERT_GE(chart, 0);
    EXPECT_GT(chart, lastDetail);
    EXPECT_EQ(rows[chart].text, "Examinations of 2026");
    EXPECT_EQ(rows[chart].cells, (QStringList{"Examinations", "Income", "ACP", "HTM", "IMM"}));

    const QImage image = draw(*report, 1);
    const QVector<int> exams = barHeights(image, kFirstSeries);
    ASSERT_EQ(exams.size(), 3);  // ACP 200, HTM 300, IMM 50 on one axis with the income
    const QVector<int> income = barHeights(image, kSecondSeries);
    ASSERT_EQ(income.size(), 3);  // 300, 600, 300
    EXPECT_NEAR(double(exams[1]) / exams[0], 1.5, 0.03);
    EXPECT_NEAR(double(exams[2]) / exams[0], 0.25, 0.03);
    EXPECT_NEAR(double(income[1]) / income[0], 2.0, 0.03);
    EXPECT_NEAR(double(income[2]) / income[0], 1.0, 0.03);
    EXPECT_NEAR(double(income[1]) / exams[1], 2.0, 0.03);
}

TEST_F(ChartFixture, LinesDrawEachSeriesAcrossTheCategories) {
    auto report = openChart("line", {{"2024", 100, 5000}, {"2025", 200, 7000}, {"2026", 150, 6000}});
    const QImage image = draw(*report, 1);
    int first = 0, second = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            first += image.pixelColor(x, y) == kFirstSeries ? 1 : 0;
            second += image.pixelColor(x, y) == kSecondSeries ? 1 : 0;
        }
    EXPECT_GT(first, 100);
    EXPECT_GT(second, 100);
}

// The PDF is the same drawing: its text holds the table, the chart's title, legend and categories.
TEST_F(ChartFixture, ThePdfHoldsTheTableAndTheChartsLabels) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    auto report = openChart("bar", {{"ACP", 100, 5000}, {"HTM", 300, 20000}});
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.pdf");
    report->exportTo(path, platform::ExportFormat::Pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(-1));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* expected : {"20,000.00", "Examinations of 2026", "Examinations", "Income", "ACP", "HTM", "20,000"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
}

// A chart on a page that has no room left goes whole to the next page; one with more categories
// than it can show draws the first ones and says so, while the table lists every row.
TEST_F(ChartFixture, AChartStaysWholeAndShowsAtMostItsCategories) {
    QVector<QVector<QVariant>> rows;
    for (int i = 0; i < 90; ++i) rows.push_back({QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')), i, i * 10});
    auto report = openChart("bar", rows);
    const int pages = report->pageCount();
    ASSERT_GE(pages, 2);
    const auto last = report->renderedPage(pages).rows;
    const platform::RenderedRow* chart = nullptr;
    for (const auto& r : last)
        if (r.kind == Kind::Chart) chart = &r;
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->cells.size(), 2 + reporting::kChartCategories);
    EXPECT_EQ(chart->cells.last(), QStringLiteral("S%1").arg(reporting::kChartCategories - 1));
    int allDetails = 0;
    for (int p = 1; p <= pages; ++p)
        for (const auto& r : report->renderedPage(p).rows) allDetails += r.kind == Kind::Detail ? 1 : 0;
    EXPECT_EQ(allDetails, 90);
    EXPECT_FALSE(draw(*report, pages).isNull());
}

TEST_F(ReportFixture, AFaultyChartIsRefusedWithItsReason) {
    struct Case {
        const char* chart;
        const char* reason;
    };
    for (const Case& c : {Case{R"({"type": "pie", "category": "A", "series": [{"field": "B"}]})", "unknown chart type \"pie\""},
                          Case{R"({"series": [{"field": "B"}]})", "needs a \"category\""},
                          Case{R"({"category": "A"})", "at least one series"},
                          Case{R"({"category": "A", "series": [{"label": "B"}]})", "needs a \"field\""},
                          Case{R"({"category": "A", "series": [{"field": "B"}], "title": "{param:Nope}"})", "\"Nope\" names no parameter"}}) {
        SCOPED_TRACE(c.chart);
        define("Faulty.json", QByteArray(R"({"title": "Faulty", "columns": [{"field": "A"}], "chart": )") + c.chart + "}");
        try {
            engine->open("Faulty.rpt");
            ADD_FAILURE() << "opened";
        } catch (const platform::ReportError& e) {
            EXPECT_TRUE(e.description().contains(c.reason)) << e.description().toStdString();
        }
    }
}
