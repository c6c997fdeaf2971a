// Posting a 20-row charge slip through the posting engine on the stand-in database, beside bare
// SQLite (the C API, statements prepared once) writing the same rows in one transaction, in the same
// run: in memory (goal: at most 3x) and on disk (goal: at most 2x). The bare side writes into tables
// made from the stand-in's own definitions of them (columns, indexes and date checks) that hold the
// demo hospital's rows as the stand-in's do, and writes exactly the rows one posting writes, value for
// value: its master rows with their laboratory numbers, barcodes, billing charges, nurse logbook lines
// and the audit line.
#include "backends/localdb/localdb.h"
#include "backends/localdb/sqlfunctions.h"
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
    h.doctorCode = QStringLiteral("8201");
    return h;
}

QVector<lab::posting::SlipRow> slipRows() {
    QVector<lab::posting::SlipRow> rows;
    for (const QString& code : kExams) {
        lab::posting::SlipRow r;
        r.code = code;
        r.description = QStringLiteral("EXAM ") + code;
        r.type = QStringLiteral("ROUTINE");
        r.specimen = QStringLiteral("02");
        r.quantity = QStringLiteral("1");
        r.amount = QStringLiteral("350.00");
        rows.append(r);
    }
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

// One value of a row, ready to bind: text that holds the slip's number takes each round's number.
struct BareValue {
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string text, after;  // text: the whole text, or what stands before the slip's number
    bool holdsSlip = false;
};

BareValue bareValue(const QVariant& v, const QString& slip) {
    BareValue b;
    if (!v.isValid() || v.isNull()) return b;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: b.type = SQLITE_INTEGER; b.integer = v.toLongLong(); return b;
    case QMetaType::Double: b.type = SQLITE_FLOAT; b.real = v.toDouble(); return b;
    default: break;
    }
    b.type = SQLITE_TEXT;
    const QString t = v.toString();
    const qsizetype at = t.indexOf(slip);
    if (at < 0) {
        b.text = t.toStdString();
    } else {
        b.holdsSlip = true;
        b.text = t.left(at).toStdString();
        b.after = t.mid(at + slip.size()).toStdString();
    }
    return b;
}

// The rows one posting writes into a table, and the columns they are written with.
struct TableRows {
    QString table;
    QStringList columns;
    QVector<QVector<BareValue>> rows;
};

// What one posting of the slip writes, read back from a posting through the engine: every column of
// every row, so that bare SQLite writes the very same rows. The tables' rows before the posting are
// read too: bare SQLite writes into tables that hold the same rows as the stand-in's.
struct SlipRows {
    QVector<TableRows> before;  // the tables as the demo hospital has them
    TableRows barcodes, masters, bills, logbook, audit;
    int rowsWritten = 0;
};

// Reads the rows of `sql` (on the stand-in); the columns `skip` names are left out.
TableRows readRows(localdb::LocalConnection& conn, const QString& table, const QString& sql, const QString& slip,
                   const QStringList& skip = {}) {
    TableRows out;
    out.table = table;
    platform::Recordset rs = conn.queryNative(sql);
    QVector<int> kept;
    for (int c = 0; c < rs.fieldCount(); ++c)
        if (!skip.contains(rs.fieldName(c), Qt::CaseInsensitive)) {
            kept << c;
            out.columns << rs.fieldName(c);
        }
    for (; !rs.eof(); rs.moveNext()) {
        QVector<BareValue> row;
        for (int c : kept) row << bareValue(rs.value(c), slip);
        out.rows << row;
    }
    return out;
}

SlipRows rowsOfOnePosting() {
    auto conn = openDemo();
    SlipRows out;
    for (const auto& [db, table] : kTables)
        out.before << readRows(*conn, table, QStringLiteral("SELECT * FROM %1.%2").arg(db, table), QStringLiteral("\x01"));
    const QString slip = QStringLiteral("CB0L");
    lab::posting::ChargePosting posting(lab::posting::PostingVariant::inpatient());
    const auto r = postSlip(posting, header(), slipRows(), slip);
    if (!r.posted) return out;
    // The master rows take new numbers; the laboratory numbers are made from them as the procedure makes them.
    out.masters = readRows(*conn, QStringLiteral("tbLabMaster"),
                           QStringLiteral("SELECT * FROM Laboratory.tbLabMaster WHERE RefNum = 'CB0L' ORDER BY LabMasterID"), slip,
                           {QStringLiteral("LabMasterID")});
    out.barcodes = readRows(*conn, QStringLiteral("tbLabBarcode"),
                            QStringLiteral("SELECT * FROM Laboratory.tbLabBarcode WHERE ChargeSlip = 'CB0L' ORDER BY rowid"), slip);
    out.bills = readRows(*conn, QStringLiteral("tbBillDailyBill"),
                         QStringLiteral("SELECT * FROM Billing.tbBillDailyBill WHERE RefNum = 'CB0L' ORDER BY rowid"), slip,
                         {QStringLiteral("BillID"), QStringLiteral("DailyBillID"), QStringLiteral("ID")});
    out.logbook = readRows(*conn, QStringLiteral("tbNurseLogbook"),
                           QStringLiteral("SELECT * FROM Station.tbNurseLogbook WHERE ReferenceNum = 'CB0L' ORDER BY rowid"), slip,
                           {QStringLiteral("LogbookID"), QStringLiteral("ID")});
    out.audit = readRows(*conn, QStringLiteral("tbBuild_LogUserUpdate"),
                         QStringLiteral("SELECT * FROM Build_File.tbBuild_LogUserUpdate WHERE Remarks = 'CHARGED IPD CB0L'"), slip,
                         {QStringLiteral("LogID"), QStringLiteral("ID")});
    // Per exam: its master row, its laboratory number, its billing charge and its nurse logbook line.
    out.rowsWritten = int(out.masters.rows.size() * 2 + out.barcodes.rows.size() + out.bills.rows.size() +
                          out.logbook.rows.size() + out.audit.rows.size());
    return out;
}

class Bare {
public:
    explicit Bare(const QString& file) {
        sqlite3_open(file.toUtf8().constData(), &m_db);
        // The date checks of the tables call the stand-in's function: bare SQLite keeps them too.
        static const std::function<QDateTime()> clock = [] { return QDateTime(QDate(2026, 12, 7), QTime(9, 30)); };
        static const QString host = QStringLiteral("LABHOST");
        localdb::detail::registerBuiltinFunctions(m_db, &clock, &host);
        // The stand-in's tables as it defines them (columns, collations, checks, indexes), under their
        // plain names.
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
    sqlite3_stmt* prepared(const std::string& sql) {
        auto it = m_statements.find(sql);
        if (it != m_statements.end()) return it->second;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v3(m_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        m_statements.emplace(sql, st);
        return st;
    }
    void step(sqlite3_stmt* st) {
        if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(m_db));
        sqlite3_reset(st);
    }
    // The INSERT of a table's columns, one `?` a column.
    sqlite3_stmt* insertOf(const TableRows& t) {
        QStringList marks;
        for (int i = 1; i <= t.columns.size(); ++i) marks << QStringLiteral("?%1").arg(i);
        return prepared(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(t.table, t.columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))
                            .toStdString());
    }
    // Writes the rows of the tables as the demo hospital has them.
    void fill(const QVector<TableRows>& tables) {
        exec("BEGIN");
        for (const TableRows& t : tables) {
            sqlite3_stmt* st = insertOf(t);
            for (const auto& row : t.rows) {
                bindRow(st, row, {});
                step(st);
            }
        }
        exec("COMMIT");
    }
    static void bindRow(sqlite3_stmt* st, const QVector<BareValue>& row, const std::string& slip) {
        for (int i = 0; i < row.size(); ++i) {
            const BareValue& v = row[i];
            switch (v.type) {
            case SQLITE_INTEGER: sqlite3_bind_int64(st, i + 1, v.integer); break;
            case SQLITE_FLOAT: sqlite3_bind_double(st, i + 1, v.real); break;
            case SQLITE_TEXT:
                if (v.holdsSlip) {
                    const std::string t = v.text + slip + v.after;
                    sqlite3_bind_text(st, i + 1, t.c_str(), int(t.size()), SQLITE_TRANSIENT);
                } else {
                    sqlite3_bind_text(st, i + 1, v.text.c_str(), int(v.text.size()), SQLITE_STATIC);
                }
                break;
            default: sqlite3_bind_null(st, i + 1);
            }
        }
    }

private:
    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_statements;
};

// The statements of the bare side, prepared once before the rounds.
struct BareStatements {
    sqlite3_stmt *barcode, *master, *labNumber, *bill, *logbook, *audit;
};

BareStatements prepareSlip(Bare& bare, const SlipRows& shape) {
    return {bare.insertOf(shape.barcodes), bare.insertOf(shape.masters),
            bare.prepared("INSERT INTO tbLabLogBook (RequestNum, LabMasterID, LabExamID, SectionID) SELECT "
                          "substr(strftime('%Y%m', RequestDate), 3) || '-' || printf('%05d', LabMasterID), LabMasterID, "
                          "ItemID, SectionID FROM tbLabMaster WHERE LabMasterID = last_insert_rowid()"),
            bare.insertOf(shape.bills), bare.insertOf(shape.logbook), bare.insertOf(shape.audit)};
}

// The same rows in one bare transaction: no translation, procedures or look-ups, each row written once
// with its final values.
[[gnu::noinline]] void writeBareSlip(Bare& bare, const BareStatements& st, const SlipRows& shape, const std::string& slip) {
    bare.exec("BEGIN IMMEDIATE");
    for (const auto& row : shape.barcodes.rows) {
        Bare::bindRow(st.barcode, row, slip);
        bare.step(st.barcode);
    }
    for (qsizetype i = 0; i < shape.masters.rows.size(); ++i) {
        Bare::bindRow(st.master, shape.masters.rows.at(i), slip);
        bare.step(st.master);
        bare.step(st.labNumber);
        Bare::bindRow(st.bill, shape.bills.rows.at(i), slip);
        bare.step(st.bill);
        Bare::bindRow(st.logbook, shape.logbook.rows.at(i), slip);
        bare.step(st.logbook);
    }
    for (const auto& row : shape.audit.rows) {
        Bare::bindRow(st.audit, row, slip);
        bare.step(st.audit);
    }
    bare.exec("COMMIT");
}

void writeOnBare(benchmark::State& state, const QString& file) {
    const SlipRows shape = rowsOfOnePosting();
    if (shape.masters.rows.isEmpty() || shape.bills.rows.size() != shape.masters.rows.size() ||
        shape.logbook.rows.size() != shape.masters.rows.size()) {
        state.SkipWithError("the posting through the engine failed or wrote rows of another shape");
        return;
    }
    Bare bare(file);
    bare.fill(shape.before);
    const BareStatements statements = prepareSlip(bare, shape);
    state.counters["rows"] = shape.rowsWritten;
    int n = 0;
    for (auto _ : state) {
        const std::string slip = "CB" + std::to_string(++n) + "L";
        writeBareSlip(bare, statements, shape, slip);
        state.PauseTiming();
        bare.exec("DELETE FROM tbLabLogBook WHERE LabMasterID IN (SELECT LabMasterID FROM tbLabMaster WHERE RefNum LIKE 'CB%'); "
                  "DELETE FROM tbLabMaster WHERE RefNum LIKE 'CB%'; DELETE FROM tbLabBarcode WHERE ChargeSlip LIKE 'CB%'; "
                  "DELETE FROM tbBillDailyBill WHERE RefNum LIKE 'CB%'; DELETE FROM tbNurseLogbook WHERE ReferenceNum LIKE 'CB%'; "
                  "DELETE FROM tbBuild_LogUserUpdate WHERE Remarks LIKE 'CHARGED IPD CB%'");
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
