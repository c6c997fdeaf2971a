// The report layer on a 10,000-row grouped logbook: the first page on screen (open, run the data
// command, lay out and draw page 1) against the whole report written to PDF. And the first page of a
// report over the embedded database with 1,000 and with 1,000,000 rows in range (goal: at most 100 ms
// and memory that does not grow with the rows), beside the same statement's first rows on bare
// SQLite. And the whole report written to PDF over 10,000 and 100,000 rows of the embedded database,
// with the most laid-out pages alive at once and the growth of resident memory (both flat: pages are
// laid out, drawn and dropped one at a time), beside a bare baseline that steps the same statement on
// bare SQLite and draws its rows straight onto PDF pages. And every page of 10,000 audit lines with
// short remarks in a wrapped column laid out, beside the same remarks laid out by bare QTextLayouts.
#include "backends/localdb/localdb.h"
#include "backends/reporting/ReportBands.h"
#include "backends/reporting/ReportEngine.h"
#include "tests/support/scripted_connection.h"
#include "bench_memory.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <map>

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
        state.PauseTiming();
        pages = report->pageCount();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Logbook10k_WholeReportToPdf)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// The first page over a million rows

// A day-by-day logbook: every charged exam in the date range, in the order of the index on the
// request date, so that its rows stream as the pages need them.
constexpr const char* kDailyLogbook = R"json({
  "title": "Daily Logbook",
  "parameters": ["StartDate", "EndDate"],
  "database": "Laboratory",
  "data": {
    "sql": "select RequestDate, RefNum, HospNum, IDNum, ItemID, Quantity, Amount from {db}..tbLabMaster where RequestDate >= convert(datetime, ?) and RequestDate < dateadd(day, 1, convert(datetime, ?)) order by RequestDate",
    "args": ["param:StartDate", "param:EndDate"]
  },
  "columns": [
    {"field": "RequestDate", "heading": "Date", "width": 90, "format": "MM/dd/yyyy hh:mm"},
    {"field": "RefNum", "heading": "Charge Slip", "width": 80},
    {"field": "HospNum", "heading": "Hospital No.", "width": 80},
    {"field": "IDNum", "heading": "Admission No.", "width": 80},
    {"field": "ItemID", "heading": "Exam", "width": 60},
    {"field": "Quantity", "heading": "Qty", "width": 40, "align": "right", "format": "0"},
    {"field": "Amount", "heading": "Amount", "width": 80, "align": "right", "format": "#,##0.00"}
  ],
  "totals": [{"column": "Amount", "function": "sum"}],
  "grandTotal": "GRAND TOTAL ({count} exams)"
})json";

// A data folder with `rows` charged exams, all in December 2026, made once per size.
struct Hospital {
    QTemporaryDir data;
    QTemporaryDir reports;
    std::shared_ptr<localdb::LocalConnection> conn;
};

// Dropped before the application object goes (main), with the connections' files.
std::map<int, std::unique_ptr<Hospital>>& hospitals() {
    static std::map<int, std::unique_ptr<Hospital>> made;
    return made;
}

Hospital& hospital(int rows) {
    auto& h = hospitals()[rows];
    if (!h) {
        h = std::make_unique<Hospital>();
        h->conn = localdb::LocalConnection::open({h->data.path()});
        h->conn->execNative(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
            "INSERT INTO Laboratory.tbLabMaster (HospNum, IDNum, ItemID, RefNum, RequestDate, SectionID, Amount) "
            "SELECT 'H' || (i % 50000), 'A' || i, 'CBC', 'C' || i || 'L', "
            "datetime('2026-12-01', '+' || (i * 2592000 / ?1) || ' seconds'), 'HEM', 150 FROM n"), {rows});
        QFile f(h->reports.filePath(QStringLiteral("DailyLogbook.json")));
        f.open(QIODevice::WriteOnly);
        f.write(kDailyLogbook);
    }
    return *h;
}

void BM_ReportFirstPage_StandIn(benchmark::State& state) {
    Hospital& h = hospital(int(state.range(0)));
    reporting::DefinitionEngine engine(h.conn, h.reports.path());
    QImage screen(900, 1165, QImage::Format_RGB32);
    double grown = 0;
    for (auto _ : state) {
        const double before = bench::residentMiB();
        auto report = engine.open(QStringLiteral("DailyLogbook.rpt"));
        report->setDocumentText(QStringLiteral("ST. EXAMPLE GENERAL HOSPITAL"));
        report->setParameter(0, QStringLiteral("12/01/2026"));
        report->setParameter(1, QStringLiteral("12/31/2026"));
        report->hasPage(1);
        QPainter painter(&screen);
        painter.scale(screen.width() / report->pageSize().width(), screen.width() / report->pageSize().width());
        report->paintPage(painter, 1);
        painter.end();
        grown = std::max(grown, bench::residentMiB() - before);
    }
    state.counters["rss_growth_MiB"] = grown;
}
BENCHMARK(BM_ReportFirstPage_StandIn)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The logbook's data command for December 2026 on bare SQLite, prepared and bound.
sqlite3_stmt* monthOfLogbook(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "select RequestDate, RefNum, HospNum, IDNum, ItemID, Quantity, Amount from \"Laboratory.tbLabMaster\" "
                       "where RequestDate >= ?1 and RequestDate < ?2 order by RequestDate",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, "2026-12-01 00:00:00", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, "2027-01-01 00:00:00", -1, SQLITE_STATIC);
    return st;
}

// The same statement on bare SQLite: prepared, bound and stepped for the first 60 rows.
void BM_ReportFirstRows_BareSqlite(benchmark::State& state) {
    Hospital& h = hospital(int(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open_v2(h.data.filePath(QStringLiteral("Hospital.db")).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* st = monthOfLogbook(db);
        int n = 0;
        while (n < 60 && sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            ++n;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_ReportFirstRows_BareSqlite)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// The whole report to PDF

// Resident memory now and at its peak since the peak was last reset, in MiB.
double statusMiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Lets the peak of resident memory start again from what is resident now.
void resetPeakResident() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

void BM_WholeReportToPdf_StandIn(benchmark::State& state) {
    Hospital& h = hospital(int(state.range(0)));
    reporting::DefinitionEngine engine(h.conn, h.reports.path());
    QTemporaryDir out;
    double grown = 0;
    int held = 0;
    for (auto _ : state) {
        resetPeakResident();
        const double before = statusMiB("VmRSS:");
        const int alive = reporting::Page::alive();
        reporting::Page::resetPeak();
        auto report = engine.open(QStringLiteral("DailyLogbook.rpt"));
        report->setDocumentText(QStringLiteral("ST. EXAMPLE GENERAL HOSPITAL"));
        report->setParameter(0, QStringLiteral("12/01/2026"));
        report->setParameter(1, QStringLiteral("12/31/2026"));
        report->exportTo(out.filePath(QStringLiteral("logbook.pdf")), platform::ExportFormat::Pdf);
        held = std::max(held, reporting::Page::peak() - alive);
        grown = std::max(grown, statusMiB("VmHWM:") - before);
    }
    state.counters["peak_pages_held"] = held;
    state.counters["peak_rss_growth_MiB"] = grown;
    state.counters["pdf_MiB"] = QFileInfo(out.filePath(QStringLiteral("logbook.pdf"))).size() / (1024.0 * 1024.0);
}
BENCHMARK(BM_WholeReportToPdf_StandIn)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The baseline: the same rows stepped on bare SQLite and drawn as plain lines, 55 to a page.
void BM_WholeReportToPdf_BareBaseline(benchmark::State& state) {
    Hospital& h = hospital(int(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open_v2(h.data.filePath(QStringLiteral("Hospital.db")).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QTemporaryDir out;
    double grown = 0;
    for (auto _ : state) {
        resetPeakResident();
        const double before = statusMiB("VmRSS:");
        QPdfWriter writer(out.filePath(QStringLiteral("bare.pdf")));
        writer.setPageSize(QPageSize(QPageSize::Letter));
        QPainter painter(&writer);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(9);
        painter.scale(writer.width() / 612.0, writer.width() / 612.0);
        painter.setFont(font);
        sqlite3_stmt* st = monthOfLogbook(db);
        int line = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (line == 55) {
                writer.newPage();
                line = 0;
            }
            QString text;
            for (int c = 0; c < 7; ++c)
                text += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))) + QLatin1Char(' ');
            painter.drawText(QPointF(36, 60 + 12 * line++), text);
        }
        sqlite3_finalize(st);
        painter.end();
        grown = std::max(grown, statusMiB("VmHWM:") - before);
    }
    sqlite3_close(db);
    state.counters["peak_rss_growth_MiB"] = grown;
}
BENCHMARK(BM_WholeReportToPdf_BareBaseline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---------------------------------------------------------------------------------------------
// Short remarks in a wrapped column

// The audit list's shape: a date, a user, a remark that wraps within its column and a workstation,
// on landscape pages. Its remarks are the short ones of a day's audit trail, each on one line.
constexpr const char* kAuditLines = R"json({
  "title": "Audit Lines",
  "data": {"sql": "select TransDate, UserId, Remarks, HostName from Build_File..tbBuild_LogUserUpdate", "args": []},
  "columns": [
    {"field": "TransDate", "heading": "Date", "width": 116, "format": "General Date"},
    {"field": "UserId", "heading": "User", "width": 60},
    {"field": "Remarks", "heading": "Remarks", "width": 360, "wrap": true},
    {"field": "HostName", "heading": "Workstation", "width": 90}
  ],
  "grandTotal": "{count} lines",
  "page": {"paper": "Letter", "orientation": "landscape"}
})json";

QString shortRemark(int i) {
    static const char* remarks[] = {"LOGGED ON", "LOGGED OFF", "SAVED REQUEST LB%1", "PRINTED CHARGE SLIP C%1L",
                                    "VERIFIED RESULT OF LB%1", "EXPORTED REPORT Laboratory_Audit.rpt TO /tmp/audit-%1.pdf"};
    const QString remark = QString::fromLatin1(remarks[i % 6]);
    return remark.contains(u'%') ? remark.arg(100000 + i) : remark;
}

platform::Recordset auditLines(int count) {
    QVector<QVector<QVariant>> rows;
    rows.reserve(count);
    const QDateTime start(QDate(2026, 12, 1), QTime(7, 0));
    for (int i = 0; i < count; ++i)
        rows.push_back({start.addSecs(i * 30), QStringLiteral("MT%1").arg(i % 9, 2, 10, QLatin1Char('0')), shortRemark(i),
                        QStringLiteral("LAB-PC%1").arg(i % 12, 2, 10, QLatin1Char('0'))});
    return platform::Recordset({"TransDate", "UserId", "Remarks", "HostName"}, rows);
}

// Every page of 10,000 audit lines laid out (no drawing): what the viewer's "Page N of M" and a
// print pay for the wrapped column.
void BM_ShortRemarks_LayOutEveryPage(benchmark::State& state) {
    QTemporaryDir reports;
    QFile f(reports.filePath(QStringLiteral("AuditLines.json")));
    f.open(QIODevice::WriteOnly);
    f.write(kAuditLines);
    f.close();
    reporting::DefinitionEngine engine(cannedConnection(auditLines(int(state.range(0)))), reports.path());
    int pages = 0;
    for (auto _ : state) {
        auto report = engine.open(QStringLiteral("AuditLines.rpt"));
        report->setDocumentText(QStringLiteral("ST. EXAMPLE GENERAL HOSPITAL"));
        pages = report->pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ShortRemarks_LayOutEveryPage)->Arg(10000)->Unit(benchmark::kMillisecond);

// The baseline: the same remarks, each laid out by a bare QTextLayout in the column's width and
// font, their heights added up into pages of the same body.
void BM_ShortRemarks_BareTextLayout(benchmark::State& state) {
    const int count = int(state.range(0));
    QStringList remarks;
    for (int i = 0; i < count; ++i) remarks << shortRemark(i);
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(9);
    // The landscape page less its margins, footer, header (the hospital's name and the title) and headings.
    const double body = 612 - 2 * 36 - 16 - (20 + 15 + 18);
    int pages = 0;
    for (auto _ : state) {
        double y = 0;
        pages = 1;
        for (const QString& remark : remarks) {
            QTextLayout layout(remark, font);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            double height = 0;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(356);
                height += line.height();
            }
            layout.endLayout();
            height = std::max(height, 12.0);
            if (y + height > body) {
                ++pages;
                y = 0;
            }
            y += height;
        }
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ShortRemarks_BareTextLayout)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    hospitals().clear();
    return 0;
}
