// A long list's first screen: the exam search over a catalogue of 1,000 and of 1,000,000 exams whose
// codes all begin with the typed text, as the window shows it when it opens (the procedure's rows streamed,
// one batch read into the list's model), beside bare SQLite stepping the same statement for the
// same rows on the same database file in the same run, and beside the whole list read at once (what
// the window did before it read its rows as it shows them). Each reports the growth of resident
// memory while it ran.
#include "backends/localdb/localdb.h"
#include "platform/cursor_model.h"
#include "bench_memory.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <map>

namespace {

const QString kProcedure = QStringLiteral("Laboratory..Lab_SearchLabExamNew");
const QVariantList kArgs{QStringLiteral("X"), QString(), QStringLiteral("0")};

// A data folder whose catalogue holds `exams` exams coded "X0000000" on, made once per size.
struct Catalogue {
    QTemporaryDir data;
    std::shared_ptr<localdb::LocalConnection> conn;
};

std::map<int, std::unique_ptr<Catalogue>>& catalogues() {
    static std::map<int, std::unique_ptr<Catalogue>> made;
    return made;
}

Catalogue& catalogue(int exams) {
    auto& c = catalogues()[exams];
    if (!c) {
        c = std::make_unique<Catalogue>();
        c->conn = localdb::LocalConnection::open({c->data.path()});
        c->conn->execNative(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1) "
                                           "INSERT INTO Build_File.tbCoLabExam (LabExamID, LabExam, SectionID) "
                                           "SELECT printf('X%07d', i), printf('EXAM %07d', i), 'CHEM' FROM n"),
                            {exams});
        c->conn->execNative(QStringLiteral("ANALYZE"));
    }
    return *c;
}

// The window's way: the procedure's rows streamed, one batch read into the list's model.
void BM_ExamListFirstScreen_StandIn(benchmark::State& state) {
    Catalogue& c = catalogue(int(state.range(0)));
    double grown = 0;
    for (auto _ : state) {
        const double before = bench::residentMiB();
        platform::CursorModel model(c.conn->openCallCursor(kProcedure, kArgs), {QStringLiteral("Code"), QStringLiteral("Exam")},
                                    {QStringLiteral("Code"), QStringLiteral("Description")});
        benchmark::DoNotOptimize(model.fetch(platform::CursorModel::kBatch));
        grown = std::max(grown, bench::residentMiB() - before);
    }
    state.counters["rss_growth_MiB"] = grown;
}
BENCHMARK(BM_ExamListFirstScreen_StandIn)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The procedure's statement on bare SQLite, on the catalogue's own file: prepared, bound and stepped
// for the same batch of rows (the stand-in's prefix function written out as the prefix it gives).
void BM_ExamListFirstRows_BareSqlite(benchmark::State& state) {
    Catalogue& c = catalogue(int(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open_v2(c.data.filePath(QStringLiteral("Hospital.db")).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const char* sql =
        "SELECT e.LabExamID AS Code, e.LabExam AS Exam FROM \"Build_File.tbCoLabExam\" e "
        "WHERE e.LabExamID BETWEEN ?1 AND ?1 || char(1114111) AND e.LabExamID LIKE ?1 || '%' AND e.Status <> 'I' "
        "UNION "
        "SELECT e.LabExamID, e.LabExam FROM \"Build_File.tbCoLabExam\" e "
        "WHERE e.LabExam BETWEEN ?1 AND ?1 || char(1114111) AND e.LabExam LIKE ?1 || '%' AND e.Status <> 'I' "
        "ORDER BY 1";
    double grown = 0;
    for (auto _ : state) {
        const double before = bench::residentMiB();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        sqlite3_bind_text(st, 1, "X", 1, SQLITE_STATIC);
        int n = 0;
        while (n < platform::CursorModel::kBatch && sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            ++n;
        }
        sqlite3_finalize(st);
        grown = std::max(grown, bench::residentMiB() - before);
    }
    sqlite3_close(db);
    state.counters["rss_growth_MiB"] = grown;
}
BENCHMARK(BM_ExamListFirstRows_BareSqlite)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The list read whole before its first row shows, as a procedure call reads it.
void BM_ExamListWhole_StandIn(benchmark::State& state) {
    Catalogue& c = catalogue(int(state.range(0)));
    double grown = 0;
    for (auto _ : state) {
        const double before = bench::residentMiB();
        benchmark::DoNotOptimize(c.conn->call(kProcedure, kArgs).recordCount());
        grown = std::max(grown, bench::residentMiB() - before);
    }
    state.counters["rss_growth_MiB"] = grown;
}
BENCHMARK(BM_ExamListWhole_StandIn)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    catalogues().clear();
    return 0;
}
