// Posting a 20-row charge slip through the posting engine on the stand-in database, beside bare
// SQLite (the C API, statements prepared once) writing the same rows in one transaction, in the same
// run: in memory (goal: at most 3x) and on disk (goal: at most 2x). The bare side writes into tables
// made from the stand-in's own definitions of them (columns and indexes, without its date checks), and
// writes exactly the rows one posting writes: its master rows, barcodes, billing charges, nurse
// logbook lines and the audit line.
#include "backends/localdb/localdb.h"
#include "lab/charging/ChargePosting.h"
#include "lab/charging/ChargeSlipNumbers.h"
#include "lab/shared/globals.h"
#include "tests/lab/shared/doubles.h"
#include "platform/settings.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <map>

namespace {

const QStringList kExams = {"1001", "1002", "1003", "2001", "2002", "2004", "2005", "2006", "2008", "2009",
                            "2010", "3001", "3002", "4001", "4002", "5001", "5002", "6002", "7001", "7002"};

// The tables a posting writes, by database.
const QList<QPair<QString, QString>> kTables = {{"Laboratory", "tbLabMaster"},
                                                {"Laboratory", "tbLabLogBook"},
                                                {"Laboratory", "tbLabBarcode"},
                                                {"Billing", "tbBillDailyBill"},
                                                {"Station", "tbNurseLogbook"},
                                                {"Build_File", "tbBuild_LogUserUpdate"}};

std::shared_ptr<localdb::LocalConnection> openDemo(const QString& folder = {}) {
    auto conn = localdb::LocalConnection::open({folder});
    conn->loadDemoData();
    conn->setClock(QDateTime(QDate(2026, 12, 7), QTime(9, 30)));
    auto user = std::make_shared<sharedtest::FakeCurrentUser>();
    user->connection = conn;
    user->employeeCode = QStringLiteral("RC01");
    lab::G().gobjCurrentUser = user;
    lab::G().gcnnMain = conn;
    return conn;
}

// Removes what a posting wrote, so that every round writes into tables of the same size.
void removeSlips(localdb::LocalConnection& c) {
    c.execNative(QStringLiteral("DELETE FROM Laboratory.tbLabLogBook WHERE LabMasterID IN "
                                "(SELECT LabMasterID FROM Laboratory.tbLabMaster WHERE RefNum LIKE 'CB%')"));
    c.execNative(QStringLiteral("DELETE FROM Laboratory.tbLabMaster WHERE RefNum LIKE 'CB%'"));
    c.execNative(QStringLiteral("DELETE FROM Laboratory.tbLabBarcode WHERE ChargeSlip LIKE 'CB%'"));
    c.execNative(QStringLiteral("DELETE FROM Billing.tbBillDailyBill WHERE RefNum LIKE 'CB%'"));
    c.execNative(QStringLiteral("DELETE FROM Station.tbNurseLogbook WHERE ReferenceNum LIKE 'CB%'"));
    c.execNative(QStringLiteral("DELETE FROM Build_File.tbBuild_LogUserUpdate WHERE Remarks LIKE 'CHARGED IPD CB%'"));
    c.clearCommandLog();
}

lab::posting::SlipHeader header() {
    lab::posting::SlipHeader h;
    h.hospitalNumber = QStringLiteral("0010001");
    h.idNumber = QStringLiteral("2612015");
    h.room = QStringLiteral("MED101");
    h.doctorCode = QStringLiteral("D201");
    return h;
}

QVector<lab::posting::SlipRow> slipRows() {
    QVector<lab::posting::SlipRow> rows;
    for (const QString& code : kExams)
        rows.append(lab::posting::SlipRow{code, QStringLiteral("EXAM ") + code, QStringLiteral("ROUTINE"), QStringLiteral("02"),
                                          QStringLiteral("1"), QStringLiteral("350.00"), {}, {}, {}});
    rows.append(lab::posting::SlipRow{});  // the empty entry row
    return rows;
}

// One posting; a function of its own, as writeBareSlip below.
[[gnu::noinline]] lab::posting::PostingResult postSlip(lab::posting::ChargePosting& posting, const lab::posting::SlipHeader& h,
                                                        const QVector<lab::posting::SlipRow>& rows, const QString& slip) {
    return posting.SaveRequests(h, rows, [&] { return slip; });
}

void postThroughEngine(benchmark::State& state, const QString& folder) {
    auto conn = openDemo(folder);
    const auto h = header();
    const auto rows = slipRows();
    lab::posting::ChargePosting posting(lab::posting::PostingVariant::inpatient());
    int n = 0;
    for (auto _ : state) {
        const auto r = postSlip(posting, h, rows, QStringLiteral("CB%1L").arg(++n));
        if (!r.posted) state.SkipWithError(r.error.toStdString().c_str());
        state.PauseTiming();
        removeSlips(*conn);
        state.ResumeTiming();
    }
}

void BM_PostTwentyRowSlip_Memory_Engine(benchmark::State& state) { postThroughEngine(state, QString()); }
BENCHMARK(BM_PostTwentyRowSlip_Memory_Engine)->Unit(benchmark::kMillisecond);

void BM_PostTwentyRowSlip_Disk_Engine(benchmark::State& state) {
    QTemporaryDir dir;
    postThroughEngine(state, dir.path());
}
BENCHMARK(BM_PostTwentyRowSlip_Disk_Engine)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// Bare SQLite

// What one posting of the slip writes, read from a posting through the engine: each table's rows.
struct SlipRows {
    QStringList sections;  // the barcode rows: one per section and specimen of the slip
    int rowsWritten = 0;
};

// The barcodes one posting makes (one per section of the slip's exams), read from a real posting.
SlipRows rowsOfOnePosting() {
    auto conn = openDemo();
    lab::posting::ChargePosting posting(lab::posting::PostingVariant::inpatient());
    const auto r = postSlip(posting, header(), slipRows(), QStringLiteral("CB0L"));
    SlipRows out;
    if (!r.posted) return out;
    platform::Recordset rs = conn->queryNative(QStringLiteral("SELECT SectionID FROM Laboratory.tbLabBarcode WHERE ChargeSlip = 'CB0L' ORDER BY SectionID"));
    for (; !rs.eof(); rs.moveNext()) out.sections << rs.text(0);
    // Per exam: its master row, its laboratory number, its billing charge and its nurse logbook line.
    out.rowsWritten = 4 * int(kExams.size()) + int(out.sections.size()) + 1;
    return out;
}

class Bare {
public:
    explicit Bare(const QString& file) {
        sqlite3_open(file.toUtf8().constData(), &m_db);
        // The stand-in's tables as it defines them (columns, collations, indexes), under their plain
        // names.
        auto conn = localdb::LocalConnection::open();
        for (const auto& [db, table] : kTables) {
            platform::Recordset rs = conn->queryNative(
                QStringLiteral("SELECT type, sql FROM %1.sqlite_master WHERE tbl_name IN (?1, ?2) AND type IN ('table', 'index') "
                               "AND sql IS NOT NULL ORDER BY type DESC")
                    .arg(db),
                {table, db + u'.' + table});
            int index = 0;
            for (; !rs.eof(); rs.moveNext()) {
                QString sql = rs.text(1);
                static const QRegularExpression name(QStringLiteral("^CREATE (UNIQUE )?(TABLE|INDEX) (\"[^\"]+\"|\\S+) (ON (\"[^\"]+\"|\\S+))?"),
                                                     QRegularExpression::CaseInsensitiveOption);
                const auto m = name.match(sql);
                if (!m.hasMatch()) continue;
                QString head = QStringLiteral("CREATE %1%2 ").arg(m.captured(1), m.captured(2));
                if (m.captured(2).compare(QLatin1String("TABLE"), Qt::CaseInsensitive) == 0)
                    head += table + u' ';
                else
                    head += QStringLiteral("%1_ix%2 ON %1 ").arg(table).arg(++index);
                sql = head + sql.mid(m.capturedLength(0));
                // The stand-in's date checks call a function of its own; bare SQLite goes without them.
                static const QRegularExpression check(QStringLiteral(" CHECK \\(tsql_check_datetime\\([^()]*\\) IS NULL\\)"));
                sql.remove(check);
                exec(sql.toUtf8().constData());
            }
        }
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
            throw std::runtime_error(what + " in " + sql);
        }
    }
    sqlite3_stmt* prepared(const char* sql) {
        auto it = m_statements.find(sql);
        if (it != m_statements.end()) return it->second;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        m_statements.emplace(sql, st);
        return st;
    }
    void step(sqlite3_stmt* st) {
        if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(m_db));
        sqlite3_reset(st);
    }

private:
    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_statements;
};

void text(sqlite3_stmt* st, int i, const std::string& s) { sqlite3_bind_text(st, i, s.c_str(), int(s.size()), SQLITE_TRANSIENT); }

// The same rows in one bare transaction: no translation, procedures or checks.
[[gnu::noinline]] void writeBareSlip(Bare& bare, const SlipRows& shape, const std::string& slip) {
    bare.exec("BEGIN IMMEDIATE");
    sqlite3_stmt* master = bare.prepared(
        "INSERT INTO tbLabMaster (HospNum, IDNum, ItemID, Amount, UserID, PatientType, RoomID, DoctorID, Stat, RefNum, "
        "Quantity, RequestDate, SpecimenID, SectionID, Barcode) VALUES ('0010001', '2612015', ?1, 350, 'RC01', 'I', 'MED101', "
        "'D201', 'N', ?2, 1, '2026-12-07 09:30:00', '02', ?3, ?4)");
    sqlite3_stmt* labNumber = bare.prepared(
        "INSERT INTO tbLabLogBook (RequestNum, LabMasterID, LabExamID, SectionID) SELECT '2612-' || printf('%05d', "
        "LabMasterID), LabMasterID, ItemID, SectionID FROM tbLabMaster WHERE LabMasterID = last_insert_rowid()");
    sqlite3_stmt* bill = bare.prepared(
        "INSERT INTO tbBillDailyBill (HospNum, IDNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID, "
        "RoomID, PatientType, DoctorID, BillingFlag) VALUES ('0010001', '2612015', '2026-12-07 09:30:00', 'LB', ?1, 1, ?2, "
        "350, 'RC01', 'MED101', 'I', 'D201', 'False')");
    sqlite3_stmt* logbook = bare.prepared(
        "INSERT INTO tbNurseLogbook (HospNum, IDNum, ItemID, Amount, Quantity, RequestDate, RevenueID, UserID, "
        "ReferenceNum, Description, PatientType) VALUES ('0010001', '2612015', ?1, 350, 1, '2026-12-07 09:30:00', 'LB', "
        "'RC01', ?2, 'EXAM', 'I')");
    sqlite3_stmt* barcode = bare.prepared(
        "INSERT INTO tbLabBarcode (Barcode, ChargeSlip, SpecimenID, SectionID, DateCreated, IDNum, HospNum) VALUES (?1, "
        "?2, '02', ?3, '2026-12-07 09:30:00', '2612015', '0010001')");
    sqlite3_stmt* audit = bare.prepared(
        "INSERT INTO tbBuild_LogUserUpdate (TransDate, UserId, Department, Remarks) VALUES ('2026-12-07 09:30:00', "
        "'RC01', 'LB', ?1)");
    for (const QString& section : shape.sections) {
        text(barcode, 1, section.toStdString() + slip + "02");
        text(barcode, 2, slip);
        text(barcode, 3, section.toStdString());
        bare.step(barcode);
    }
    for (int i = 0; i < kExams.size(); ++i) {
        const std::string code = kExams[i].toStdString();
        const std::string section = shape.sections.value(i % std::max<qsizetype>(1, shape.sections.size())).toStdString();
        text(master, 1, code);
        text(master, 2, slip);
        text(master, 3, section);
        text(master, 4, section + slip + "02");
        bare.step(master);
        bare.step(labNumber);
        text(bill, 1, code);
        text(bill, 2, slip);
        bare.step(bill);
        text(logbook, 1, code);
        text(logbook, 2, slip);
        bare.step(logbook);
    }
    text(audit, 1, "CHARGED IPD " + slip);
    bare.step(audit);
    bare.exec("COMMIT");
}

void writeOnBare(benchmark::State& state, const QString& file) {
    const SlipRows shape = rowsOfOnePosting();
    if (shape.sections.isEmpty()) {
        state.SkipWithError("the posting through the engine failed");
        return;
    }
    Bare bare(file);
    state.counters["rows"] = shape.rowsWritten;
    int n = 0;
    for (auto _ : state) {
        const std::string slip = "CB" + std::to_string(++n) + "L";
        writeBareSlip(bare, shape, slip);
        state.PauseTiming();
        bare.exec("DELETE FROM tbLabLogBook; DELETE FROM tbLabMaster; DELETE FROM tbLabBarcode; DELETE FROM tbBillDailyBill; DELETE FROM tbNurseLogbook; "
                  "DELETE FROM tbBuild_LogUserUpdate");
        state.ResumeTiming();
    }
}

void BM_PostTwentyRowSlip_Memory_BareSqlite(benchmark::State& state) { writeOnBare(state, QStringLiteral(":memory:")); }
BENCHMARK(BM_PostTwentyRowSlip_Memory_BareSqlite)->Unit(benchmark::kMillisecond);

// On disk the bare file keeps SQLite's defaults (rollback journal, full synchronous), as a program
// that did nothing about them would.
void BM_PostTwentyRowSlip_Disk_BareSqlite(benchmark::State& state) {
    QTemporaryDir dir;
    writeOnBare(state, dir.filePath(QStringLiteral("bare.db")));
}
BENCHMARK(BM_PostTwentyRowSlip_Disk_BareSqlite)->Unit(benchmark::kMillisecond);

// The workstation of the run: its clock stands at the stand-in server's.
class BenchEnvironment : public platform::Environment {
public:
    QString userName() const override { return QStringLiteral("LABUSER"); }
    QString variable(const QString&) const override { return {}; }
    QString programFolder() const override { return qEnvironmentVariable("LAB_PROGRAM_FOLDER"); }
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 7), QTime(9, 30)); }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A posting reads the workstation's clock and user.
    BenchEnvironment environment;
    platform::setEnvironment(&environment);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
