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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
