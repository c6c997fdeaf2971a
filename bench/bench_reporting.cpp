// The report layer on a 10,000-row grouped logbook: the first page on screen (open, run the data
// command, lay out and draw page 1) against the whole report written to PDF.
#include "backends/reporting/ReportEngine.h"
#include "tests/support/scripted_connection.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

platform::Recordset logbookRows(int count) {
    QVector<QVector<QVariant>> rows;
    rows.reserve(count);
    const QDateTime start(QDate(2026, 12, 1), QTime(7, 0));
    for (int i = 0; i < count; ++i) {
        rows.push_back({QStringLiteral("S%1").arg(i / 500, 2, 10, QLatin1Char('0')), start.addSecs(i * 60),
                        QStringLiteral("C%1L").arg(100000 + i), QStringLiteral("%1").arg(200000 + i % 997),
                        QStringLiteral("A%1").arg(i % 311), QStringLiteral("EX%1").arg(i % 41), 1 + i % 3, 120.5 + i % 7});
    }
    return platform::Recordset({"SectionID", "RequestDate", "RefNum", "HospNum", "IDNum", "ItemID", "Quantity", "Amount"}, rows);
}

std::shared_ptr<platform::Report> openLogbook(reporting::DefinitionEngine& engine) {
    auto report = engine.open(QStringLiteral("ExampleGroupedLogbook.rpt"));
    report->setDocumentText(QStringLiteral("ST. EXAMPLE GENERAL HOSPITAL"));
    report->setDatabase(QStringLiteral("Laboratory"));
    report->setParameter(0, QStringLiteral("12/01/2026"));
    report->setParameter(1, QStringLiteral("12/31/2026"));
    report->setParameter(2, QStringLiteral("12 Main Street, Example City"));
    return report;
}

// Answers every command with the same rows, as a server would for the logbook's date range.
std::shared_ptr<support::ScriptedConnection> cannedConnection(platform::Recordset rows) {
    auto c = std::make_shared<support::ScriptedConnection>();
    c->respond = [rows](const support::SentCommand&) { return rows; };
    return c;
}

reporting::DefinitionEngine& engine() {
    static reporting::DefinitionEngine e(cannedConnection(logbookRows(10000)), QStringLiteral(LAB_SOURCE_DIR "/reports"));
    return e;
}

void BM_Logbook10k_FirstPage(benchmark::State& state) {
    QImage screen(900, 1165, QImage::Format_RGB32);
    for (auto _ : state) {
        auto report = openLogbook(engine());
        report->hasPage(1);
        QPainter painter(&screen);
        painter.scale(screen.width() / report->pageSize().width(), screen.width() / report->pageSize().width());
        report->paintPage(painter, 1);
        painter.end();
        benchmark::DoNotOptimize(report->pageCountSoFar());
    }
}
BENCHMARK(BM_Logbook10k_FirstPage)->Unit(benchmark::kMillisecond);

void BM_Logbook10k_WholeReportToPdf(benchmark::State& state) {
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        auto report = openLogbook(engine());
        report->exportTo(dir.filePath(QStringLiteral("logbook.pdf")), platform::ExportFormat::Pdf);
        pages = report->pageCountSoFar();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Logbook10k_WholeReportToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
