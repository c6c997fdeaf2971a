// The embedded stand-in database, each measure beside its bare SQLite baseline in the same run:
//  - one procedure call against the same statement prepared once on bare SQLite (goal: at most 3x);
//  - a transaction of 20 inserts, in memory and on disk, against bare SQLite with the same journal
//    settings (goal: at most 3x in memory, 2x on disk);
//  - each look-up the windows make on a table of 1,000 and of 1,000,000 rows (goal: the larger at
//    most twice the smaller);
//  - opening a fresh in-memory database (what every test pays).
#include "backends/localdb/localdb.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <map>

namespace {

const QDateTime kNow(QDate(2026, 12, 7), QTime(9, 30));

// ---------------------------------------------------------------------------------------------
// Bare SQLite

class Bare {
public:
    explicit Bare(const QString& file = QStringLiteral(":memory:")) {
        sqlite3_open(file.toUtf8().constData(), &m_db);
    }
    ~Bare() {
        for (auto& [sql, st] : m_statements) sqlite3_finalize(st);
        sqlite3_close(m_db);
    }
    void exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string what = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(what);
        }
    }
    // The statement prepared once, as a program that keeps its statements would.
    sqlite3_stmt* prepared(const char* sql) {
        auto it = m_statements.find(sql);
        if (it != m_statements.end()) return it->second;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        m_statements.emplace(sql, st);
        return st;
    }

private:
    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_statements;
};

// ---------------------------------------------------------------------------------------------
// One procedure call

constexpr const char* kExamTable =
    "CREATE TABLE tbCoLabExam (LabExamID varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY, "
    "LabExam varchar(100) COLLATE NOCASE NOT NULL, SectionID varchar(10) COLLATE NOCASE NOT NULL, "
    "IsStat char(1) COLLATE NOCASE)";
constexpr const char* kExamRows =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
    "INSERT INTO %1tbCoLabExam (LabExamID, LabExam, SectionID, IsStat) "
    "SELECT 'E' || printf('%03d', i), 'EXAM ' || i, 'HEM', CASE WHEN i % 2 = 0 THEN 'Y' ELSE 'N' END FROM n";

void BM_ProcedureCall_StandIn(benchmark::State& state) {
    auto conn = localdb::LocalConnection::open();
    conn->setClock(kNow);
    conn->execNative(QString::fromLatin1(kExamRows).arg(QStringLiteral("Build_File.")));
    const QVariantList args{QStringLiteral("E050")};
    for (auto _ : state) {
        platform::Recordset rs = conn->call(QStringLiteral("Laboratory..Lab_GetExamType"), args);
        benchmark::DoNotOptimize(rs.text(0));
    }
}
BENCHMARK(BM_ProcedureCall_StandIn);

void BM_ProcedureCall_BareSqlite(benchmark::State& state) {
    Bare bare;
    bare.exec(kExamTable);
    bare.exec(QString::fromLatin1(kExamRows).arg(QString()).toUtf8().constData());
    sqlite3_stmt* st = bare.prepared("SELECT IsStat AS Stat FROM tbCoLabExam WHERE LabExamID = ?1");
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, "E050", 4, SQLITE_STATIC);
        std::string stat;
        while (sqlite3_step(st) == SQLITE_ROW) stat = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_reset(st);
        benchmark::DoNotOptimize(stat);
    }
}
BENCHMARK(BM_ProcedureCall_BareSqlite);

// A procedure that reads the server's date (Lab_GetDatePart), on the machine's clock as the program
// runs it, beside the same SELECT prepared in bare SQLite reading SQLite's own clock.
void BM_DatePartCall_StandIn(benchmark::State& state) {
    auto conn = localdb::LocalConnection::open();
    const QVariantList args{3};
    for (auto _ : state) {
        platform::Recordset rs = conn->call(QStringLiteral("Laboratory..Lab_GetDatePart"), args);
        benchmark::DoNotOptimize(rs.value(0));
    }
}
BENCHMARK(BM_DatePartCall_StandIn);

void BM_DatePartCall_BareSqlite(benchmark::State& state) {
    Bare bare;
    sqlite3_stmt* st = bare.prepared(
        "SELECT CASE CAST(?1 AS INTEGER) WHEN 1 THEN CAST(strftime('%Y', 'now', 'localtime') AS INTEGER) "
        "WHEN 2 THEN CAST(strftime('%m', 'now', 'localtime') AS INTEGER) "
        "WHEN 3 THEN CAST(strftime('%d', 'now', 'localtime') AS INTEGER) "
        "WHEN 4 THEN CAST(strftime('%w', 'now', 'localtime') AS INTEGER) + 1 "
        "WHEN 5 THEN CAST(strftime('%H', 'now', 'localtime') AS INTEGER) "
        "WHEN 6 THEN CAST(strftime('%M', 'now', 'localtime') AS INTEGER) "
        "WHEN 7 THEN CAST(strftime('%S', 'now', 'localtime') AS INTEGER) END AS DatePart");
    for (auto _ : state) {
        sqlite3_bind_int(st, 1, 3);
        int part = 0;
        while (sqlite3_step(st) == SQLITE_ROW) part = sqlite3_column_int(st, 0);
        sqlite3_reset(st);
        benchmark::DoNotOptimize(part);
    }
}
BENCHMARK(BM_DatePartCall_BareSqlite);

// ---------------------------------------------------------------------------------------------
// A transaction of 20 inserts

constexpr const char* kBenchTable =
    "CREATE TABLE %1tbBench (Code varchar(20) COLLATE NOCASE, Name varchar(50) COLLATE NOCASE, Amount money, "
    "Stamp datetime)";

void transactionOnStandIn(benchmark::State& state, const QString& folder) {
    auto conn = localdb::LocalConnection::open({folder});
    conn->execNative(QString::fromLatin1(kBenchTable).arg(QStringLiteral("Laboratory.")));
    for (auto _ : state) {
        conn->beginTrans();
        for (int i = 0; i < 20; ++i)
            conn->execute(QStringLiteral("INSERT INTO Laboratory..tbBench (Code, Name, Amount, Stamp) VALUES (?, ?, ?, ?)"),
                          {QString::number(i), QStringLiteral("name"), 12.5, kNow});
        conn->commitTrans();
    }
}

void transactionOnBareSqlite(benchmark::State& state, const QString& file) {
    Bare bare(file);
    bare.exec(QString::fromLatin1(kBenchTable).arg(QString()).toUtf8().constData());
    for (auto _ : state) {
        bare.exec("BEGIN IMMEDIATE");
        sqlite3_stmt* st = bare.prepared("INSERT INTO tbBench (Code, Name, Amount, Stamp) VALUES (?1, ?2, ?3, ?4)");
        for (int i = 0; i < 20; ++i) {
            const std::string code = std::to_string(i);
            sqlite3_bind_text(st, 1, code.c_str(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, "name", 4, SQLITE_STATIC);
            sqlite3_bind_double(st, 3, 12.5);
            sqlite3_bind_text(st, 4, "2026-12-07 09:30:00", 19, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        bare.exec("COMMIT");
    }
}

void BM_Transaction20_Memory_StandIn(benchmark::State& state) { transactionOnStandIn(state, QString()); }
BENCHMARK(BM_Transaction20_Memory_StandIn);

void BM_Transaction20_Memory_BareSqlite(benchmark::State& state) { transactionOnBareSqlite(state, QStringLiteral(":memory:")); }
BENCHMARK(BM_Transaction20_Memory_BareSqlite);

// On disk both keep SQLite's rollback journal (DELETE mode) and its default synchronous setting: the
// stand-in keeps them so that a save spanning its database files stays atomic.
void BM_Transaction20_Disk_StandIn(benchmark::State& state) {
    QTemporaryDir dir;
    transactionOnStandIn(state, dir.path());
}
BENCHMARK(BM_Transaction20_Disk_StandIn)->Unit(benchmark::kMicrosecond);

void BM_Transaction20_Disk_BareSqlite(benchmark::State& state) {
    QTemporaryDir dir;
    transactionOnBareSqlite(state, dir.filePath(QStringLiteral("bare.db")));
}
BENCHMARK(BM_Transaction20_Disk_BareSqlite)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------------
// Look-ups at 1,000 and 1,000,000 rows

// A data folder filled with `rows` ward requests, patients, charged exams, exams and admissions, made
// once per size and kept for the run. The rows a look-up finds stay the same at every size.
using Hospitals = std::map<int, std::pair<std::unique_ptr<QTemporaryDir>, std::shared_ptr<localdb::LocalConnection>>>;
// Dropped before the application object goes (main), with their files.
Hospitals& hospitals() {
    static Hospitals made;
    return made;
}

localdb::LocalConnection& hospital(int rows) {
    auto& entry = hospitals()[rows];
    if (!entry.second) {
        entry.first = std::make_unique<QTemporaryDir>();
        auto conn = localdb::LocalConnection::open({entry.first->path()});
        conn->setClock(kNow);
        const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) ");
        conn->execNative(QStringLiteral("BEGIN"));
        conn->execNative(numbers + QStringLiteral(
            "INSERT INTO Station.tbNurseCommunicationFile (IDNum, HospNum, RequestNum, ItemID, StationID, RequestDate, Stat) "
            "SELECT 'A' || i, 'H' || i, 'R' || i, 'CBC', CASE WHEN i % 10 = 0 THEN 'ER' ELSE 'W1' END, "
            "'2025-01-01 08:00:00', 'N' FROM n"), {rows});
        conn->execNative(numbers + QStringLiteral(
            "INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName) "
            "SELECT 'H' || i, CASE WHEN i <= 1000 AND i % 100 = 7 THEN 'SANTOS' ELSE 'N' || printf('%07d', i) END, 'F' || i FROM n"), {rows});
        // A month of the logbook holds the same 1,000 exams at every size; the rest are older.
        conn->execNative(numbers + QStringLiteral(
            "INSERT INTO Laboratory.tbLabMaster (HospNum, IDNum, ItemID, RefNum, RequestDate, SectionID, Amount) "
            "SELECT 'H' || i, 'A' || i, 'CBC', 'C' || i || 'L', "
            "CASE WHEN i <= 1000 THEN datetime('2026-11-01', '+' || (i % 28) || ' days') ELSE '2020-01-01 08:00:00' END, "
            "'HEM', 150 FROM n"), {rows});
        conn->execNative(numbers + QStringLiteral(
            "INSERT INTO Build_File.tbCoLabExam (LabExamID, LabExam, SectionID) "
            "SELECT 'X' || printf('%07d', i), 'EXAM ' || printf('%07d', i), 'HEM' FROM n"), {rows});
        // Twenty admissions are still in the hospital at every size.
        conn->execNative(numbers + QStringLiteral(
            "INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate, DcrDate, RoomID) "
            "SELECT 'A' || i, 'H' || i, '2025-01-01 08:00:00', CASE WHEN i <= 20 THEN NULL ELSE '2025-01-05 08:00:00' END, "
            "'101' FROM n"), {rows});
        conn->execNative(QStringLiteral("COMMIT"));
        entry.second = conn;
    }
    return *entry.second;
}

struct LookUp {
    const char* name;
    bool procedure;
    const char* text;
    QVariantList args;
};

const LookUp kLookUps[] = {
    {"WardRequestByNumber", false, "Select * from Station..tbNurseCommunicationFile where requestnum = ?", {"R500"}},
    {"ErFormStation", false,
     "Select Top 1 isNull(StationID,'') as StationID from Station..tbNurseCommunicationFile where requestnum = ?", {"R500"}},
    {"ChargeSlipSearchByName", true, "Laboratory..sp_Lab_Get_RefNum", {"0", "SANTOS", ""}},
    {"ExamSearchByPrefix", true, "Laboratory..Lab_SearchLabExamNew", {"X000012", "", "0"}},
    {"AdmissionsStillIn", false,
     "SELECT p.IDNum, p.HospNum, m.LastName, m.FirstName, m.MiddleName, p.RoomID, p.AdmDate"
     " FROM Patient_Data..tbPatient p LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = p.HospNum"
     " WHERE p.DcrDate IS NULL ORDER BY m.LastName, m.FirstName, p.IDNum",
     {}},
    {"LogbookMonth", false,
     "select SectionID, RequestDate, RefNum, HospNum, IDNum, ItemID, Quantity, Amount from Laboratory..tbLabMaster "
     "where Cancelled = 0 and RequestDate >= convert(datetime, ?) and RequestDate < dateadd(day, 1, convert(datetime, ?)) "
     "order by SectionID, RequestDate, RefNum",
     {"11/01/2026", "11/30/2026"}},
};

void BM_LookUp(benchmark::State& state, const LookUp& lookUp) {
    localdb::LocalConnection& conn = hospital(int(state.range(0)));
    const QString text = QString::fromLatin1(lookUp.text);
    int found = 0;
    for (auto _ : state) {
        const platform::Recordset rs = lookUp.procedure ? conn.call(text, lookUp.args) : conn.query(text, lookUp.args);
        found = rs.recordCount();
    }
    state.counters["rows"] = found;
}

const bool registered = [] {
    for (const LookUp& l : kLookUps)
        benchmark::RegisterBenchmark((std::string("BM_LookUp_") + l.name).c_str(), BM_LookUp, l)
            ->Arg(1000)
            ->Arg(1000000)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

// ---------------------------------------------------------------------------------------------

void BM_OpenFreshDatabase(benchmark::State& state) {
    localdb::LocalConnection::open();  // the schema template is built once per process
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
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& [rows, entry] : hospitals()) entry.second.reset();  // connections before their folders
    hospitals().clear();
    return 0;
}
