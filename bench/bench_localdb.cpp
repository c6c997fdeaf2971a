// The embedded stand-in database: one stored-procedure call, and one transaction of 100 inserts,
// on a fresh in-memory database.
#include "backends/localdb/localdb.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

std::shared_ptr<localdb::LocalConnection> openFresh() {
    auto conn = localdb::LocalConnection::open();
    conn->setClock(QDateTime(QDate(2026, 12, 7), QTime(9, 30)));
    conn->execNative(QStringLiteral("CREATE TABLE Laboratory.tbBench (Code varchar(20), Name varchar(50), Amount money, "
                                    "Stamp datetime)"));
    return conn;
}

void BM_ProcedureCall(benchmark::State& state) {
    auto conn = openFresh();
    for (auto _ : state) {
        platform::Recordset rs = conn->call(QStringLiteral("Laboratory..Lab_GetDatePart"), {4});
        benchmark::DoNotOptimize(rs.recordCount());
        conn->clearCommandLog();
    }
}
BENCHMARK(BM_ProcedureCall);

void BM_Insert100InOneTransaction(benchmark::State& state) {
    auto conn = openFresh();
    const QDateTime stamp(QDate(2026, 12, 7), QTime(9, 30));
    for (auto _ : state) {
        conn->beginTrans();
        for (int i = 0; i < 100; ++i)
            conn->execute(QStringLiteral("INSERT INTO Laboratory..tbBench (Code, Name, Amount, Stamp) VALUES (?, ?, ?, ?)"),
                          {QString::number(i), QStringLiteral("name"), 12.5, stamp});
        conn->commitTrans();
        state.PauseTiming();
        conn->execNative(QStringLiteral("DELETE FROM Laboratory.tbBench"));
        conn->clearCommandLog();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Insert100InOneTransaction);

void BM_OpenFreshDatabase(benchmark::State& state) {
    openFresh();  // the schema template is built once per process
    for (auto _ : state) benchmark::DoNotOptimize(localdb::LocalConnection::open());
}
BENCHMARK(BM_OpenFreshDatabase);

// Translating a statement of nested calls, beside its baseline: a flat statement of the same length.
// The time of both grows with the text alone. A comment numbered per run keeps the translation cache
// out of the measure.
QString nestedCalls(int depth) {
    return QStringLiteral("select ") + QStringLiteral("abs(").repeated(depth) + QStringLiteral("a") +
           QStringLiteral(")").repeated(depth) + QStringLiteral(" from tbX");
}

void translateEach(benchmark::State& state, const QString& sql) {
    long n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(localdb::LocalConnection::translate(sql + QStringLiteral(" -- %1").arg(++n)));
    state.SetBytesProcessed(state.iterations() * sql.size());
}

void BM_TranslateNestedCalls(benchmark::State& state) { translateEach(state, nestedCalls(int(state.range(0)))); }
BENCHMARK(BM_TranslateNestedCalls)->Arg(8)->Arg(16)->Arg(32);

void BM_TranslateFlatBaseline(benchmark::State& state) {
    const int length = int(nestedCalls(int(state.range(0))).size());
    QString sql = QStringLiteral("select a");
    while (sql.size() + 9 < length) sql += QStringLiteral(", a");
    translateEach(state, sql + QStringLiteral(" from tbX"));
}
BENCHMARK(BM_TranslateFlatBaseline)->Arg(8)->Arg(16)->Arg(32);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
