// A year's laboratory logbook at a hospital's size, on the stand-in database, opened as its launcher
// opens it: the first page is there after the first rows are read, and reading the whole year holds
// no more than reading one month of it.
#include "backends/reporting/DefinitionReport.h"
#include "backends/reporting/ReportBands.h"
#include "backends/reporting/ReportEngine.h"
#include "tests/support/localdb_fixture.h"
#include "tests/support/query_plans.h"

#include <gtest/gtest.h>

#include <QFile>

#include <malloc.h>

// Under AddressSanitizer freed memory stays resident (its allocator holds it back, to catch a use
// after the free), so the resident figure there says nothing of what the report keeps: the heap in
// use is read from the sanitizer's allocator instead.
#if defined(__SANITIZE_ADDRESS__)
#define LAB_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LAB_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef LAB_ADDRESS_SANITIZER
// The sanitizer runtime's own count (gcc ships no header that declares it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Hands the report the stand-in's own cursors, wrapped so that every row the report reads is counted.
class CountingConnection : public platform::Connection {
public:
    explicit CountingConnection(std::shared_ptr<localdb::LocalConnection> inner) : m_inner(std::move(inner)) {}

    qint64 rowsRead = 0;

    std::unique_ptr<platform::Cursor> openCursor(const QString& sql, const QVariantList& params) override {
        return std::make_unique<Counting>(m_inner->openCursor(sql, params), rowsRead);
    }
    std::unique_ptr<platform::Cursor> openCallCursor(const QString& procedure, const QVariantList& params) override {
        return std::make_unique<Counting>(m_inner->openCallCursor(procedure, params), rowsRead);
    }
    std::unique_ptr<platform::Cursor> openReadOnlyCursor(const QString& sql, const QVariantList& params) override {
        return std::make_unique<Counting>(m_inner->openReadOnlyCursor(sql, params), rowsRead);
    }
    platform::Recordset query(const QString& sql, const QVariantList& params) override { return m_inner->query(sql, params); }
    platform::Recordset call(const QString& procedure, const QVariantList& params) override {
        return m_inner->call(procedure, params);
    }
    int execute(const QString& sql, const QVariantList& params) override { return m_inner->execute(sql, params); }
    void beginTrans() override { m_inner->beginTrans(); }
    void commitTrans() override { m_inner->commitTrans(); }
    void rollbackTrans() override { m_inner->rollbackTrans(); }
    bool inTransaction() const override { return m_inner->inTransaction(); }
    bool isOpen() const override { return m_inner->isOpen(); }
    void close() override { m_inner->close(); }
    std::unique_ptr<platform::Connection> openAnother() const override { return m_inner->openAnother(); }
    QString defaultDatabase() const override { return m_inner->defaultDatabase(); }
    int commandTimeout() const override { return m_inner->commandTimeout(); }
    void setCommandTimeout(int seconds) override { m_inner->setCommandTimeout(seconds); }
    QString describe() const override { return m_inner->describe(); }

private:
    class Counting : public platform::Cursor {
    public:
        Counting(std::unique_ptr<platform::Cursor> inner, qint64& counter)
            : Cursor(inner->fieldNames()), m_cursor(std::move(inner)), m_counter(counter) {}

    protected:
        bool fetch(QVector<QVariant>& row) override {
            if (!m_cursor->next()) return false;
            row = m_cursor->row();
            ++m_counter;
            return true;
        }

    private:
        std::unique_ptr<platform::Cursor> m_cursor;
        qint64& m_counter;
    };

    std::shared_ptr<localdb::LocalConnection> m_inner;
};

// Rows charged in 2026, spread evenly over the year (about 1,100 exams a day): a busy hospital's
// laboratory. Made once, with one statement in one transaction; a million rows with the request
// table's eleven indexes take longer to insert than a test may run, so the year holds this many.
constexpr int kYearRows = 400000;
constexpr int kPatients = 20000;

std::shared_ptr<localdb::LocalConnection> hospitalYear() {
    auto db = support::freshDatabase();
    db->execNative(QStringLiteral("BEGIN"));
    db->execNative(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39) "
        "INSERT INTO Build_File.tbCoLabExam (LabExamID, LabExam, SectionID) "
        "SELECT 'X' || i, 'EXAMINATION NUMBER ' || i, 'S' || (i % 8) FROM n"));
    db->execNative(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1) "
        "INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName) "
        "SELECT 'H' || i, 'PATIENT' || i, 'GIVEN' || (i % 97) FROM n"),
                   {kPatients});
    db->execNative(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1) "
        "INSERT INTO Laboratory.tbLabMaster (HospNum, IDNum, ItemID, RefNum, RequestDate, SectionID, Amount) "
        "SELECT 'H' || (i * 7919 % ?2), 'A' || i, 'X' || (i % 40), 'C' || (1000000 + i), "
        "datetime('2026-01-01', '+' || (i * 31536000 / ?1) || ' seconds'), 'S' || (i % 8), 150 FROM n"),
                   {kYearRows, kPatients});
    db->execNative(QStringLiteral("COMMIT"));
    return db;
}

// The memory the process holds now, in MiB: resident memory, or under AddressSanitizer the heap
// allocated and not yet freed.
double heldNowMiB() {
#ifdef LAB_ADDRESS_SANITIZER
    return double(__sanitizer_get_current_allocated_bytes()) / (1024 * 1024);
#else
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
#endif
}

class YearLogbook : public ::testing::Test {
protected:
    static void TearDownTestSuite() { shared.reset(); }

    void SetUp() override {
        if (!shared) shared = hospitalYear();
        conn = std::make_shared<CountingConnection>(shared);
        engine = std::make_unique<reporting::DefinitionEngine>(conn, QStringLiteral(LAB_SOURCE_DIR "/reports"));
    }

    // The laboratory logbook as its launcher hands it its values.
    std::shared_ptr<platform::Report> open(const QString& start, const QString& end) {
        auto report = engine->open(QStringLiteral("LogbookReport.rpt"));
        report->setDatabase(QStringLiteral("Laboratory"));
        const QVariantList values{QStringLiteral("ST. EXAMPLE GENERAL HOSPITAL"), QStringLiteral("415 Rizal Avenue"),
                                  QStringLiteral("Laboratory Logbook Report"), start, end};
        for (int i = 0; i < values.size(); ++i) report->setParameter(i, values[i]);
        return report;
    }

    static inline std::shared_ptr<localdb::LocalConnection> shared;
    std::shared_ptr<CountingConnection> conn;
    std::unique_ptr<reporting::DefinitionEngine> engine;
};

TEST_F(YearLogbook, TheFirstPageShowsBeforeTheYearsLastRowIsRead) {
    // SQLite would read and sort the whole year inside its first step, unseen by the cursor, if no
    // index gave the order: the plan on these rows says it does not.
    QFile file(QStringLiteral(LAB_SOURCE_DIR "/reports/LogbookReport.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto def = reporting::parseDefinition(file.readAll(), QStringLiteral("LogbookReport"), file.fileName());
    ASSERT_FALSE(support::sortsBeforeTheFirstRow(*shared, QString(def->data.text).replace(QLatin1String("{db}"),
                                                                                          QLatin1String("Laboratory"))));

    auto report = open(QStringLiteral("01/01/2026"), QStringLiteral("12/31/2026"));
    ASSERT_TRUE(report->hasPage(1));
    const platform::RenderedPage first = report->renderedPage(1);
    QVector<platform::RenderedRow> details;
    for (const auto& row : first.rows)
        if (row.kind == platform::RenderedRow::Kind::Detail) details << row;
    ASSERT_GT(details.size(), 10);
    EXPECT_TRUE(details.first().cells.value(0).startsWith(QStringLiteral("01/01/2026")));
    EXPECT_EQ(details.first().cells.value(1), QStringLiteral("C1000000"));
    // What the page shows, and the one row held for the next page: nothing more of the year.
    EXPECT_LE(conn->rowsRead, details.size() + 1);
    EXPECT_FALSE(report->layoutComplete());

    // The next page reads on from there, not from the start.
    const qint64 firstPage = conn->rowsRead;
    ASSERT_TRUE(report->hasPage(2));
    EXPECT_LE(conn->rowsRead, 2 * firstPage + 1);
}

// Memory stays flat: the year holds the same pages as one month of it, and its peak of memory held
// (resident, or the heap in use under AddressSanitizer) grows no more than the month's by a margin
// far below what its rows would take if held (read whole, the year's rows take over 200 MiB).
TEST_F(YearLogbook, AYearHoldsNoMoreThanAMonth) {
    struct Run {
        int heldPages = 0;
        double grownMiB = 0;
        qint64 rows = 0;
    };
    auto readWhole = [&](const QString& start, const QString& end) {
        Run run;
        conn->rowsRead = 0;
        const int aliveBefore = reporting::Page::alive();
        reporting::Page::resetPeak();
        malloc_trim(0);  // what earlier tests freed goes back, so that it cannot hide a growth here
        const double before = heldNowMiB();
        double peak = before;
        auto report = open(start, end);
        while (!report->layoutComplete()) {
            report->layoutMore(100);
            peak = std::max(peak, heldNowMiB());
        }
        run.heldPages = reporting::Page::peak() - aliveBefore;
        run.grownMiB = peak - before;
        run.rows = conn->rowsRead;
        return run;
    };
    const Run month = readWhole(QStringLiteral("01/01/2026"), QStringLiteral("01/31/2026"));
    const Run year = readWhole(QStringLiteral("01/01/2026"), QStringLiteral("12/31/2026"));
    EXPECT_EQ(year.rows, kYearRows + 0LL);
    EXPECT_LT(month.rows * 10, year.rows);
    EXPECT_LE(year.heldPages, reporting::DefinitionReport::kPagesHeld + 2);  // kept, and the one being laid out
    EXPECT_EQ(year.heldPages, month.heldPages);
    EXPECT_LT(year.grownMiB, month.grownMiB + 8) << "month " << month.grownMiB << " MiB, year " << year.grownMiB << " MiB";
}

}  // namespace
