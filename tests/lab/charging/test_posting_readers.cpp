// A list or a report left open on another connection never holds a save up: a slip posted while a
// list window has read 200 of its 500 rows and a report viewer is part-way through its pages is
// saved at once, and both still read on afterwards. On a data folder on disk, as the program runs.
#include "lab/charging/ChargePosting.h"
#include "lab/charging/ChargeSlipNumbers.h"
#include "lab/shared/modGlobal.h"
#include "tests/lab/charging/requests_fixture.h"

#include "backends/reporting/ReportEngine.h"
#include "tests/support/outside_process.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>

namespace requeststest {
namespace {

// A blood count row without a reader.
lab::posting::SlipRow cbcRow() {
    lab::posting::SlipRow r;
    r.code = QStringLiteral("1001");
    r.description = QStringLiteral("CBC");
    r.specimen = QStringLiteral("02");
    r.quantity = QStringLiteral("1");
    r.amount = QStringLiteral("350.00");
    return r;
}

using lab::posting::ChargePosting;
using lab::posting::PostingVariant;
using lab::posting::SlipHeader;
using lab::posting::SlipRow;

constexpr const char* kLogbook = R"json({
  "title": "Daily Logbook",
  "parameters": ["StartDate", "EndDate"],
  "database": "Laboratory",
  "data": {
    "sql": "select RequestDate, RefNum, HospNum, ItemID, Amount from {db}..tbLabMaster where RequestDate >= convert(datetime, ?) and RequestDate < dateadd(day, 1, convert(datetime, ?)) order by RequestDate",
    "args": ["param:StartDate", "param:EndDate"]
  },
  "columns": [
    {"field": "RequestDate", "heading": "Date", "width": 90, "format": "MM/dd/yyyy hh:mm"},
    {"field": "RefNum", "heading": "Charge Slip", "width": 80},
    {"field": "HospNum", "heading": "Hospital No.", "width": 80},
    {"field": "ItemID", "heading": "Exam", "width": 60},
    {"field": "Amount", "heading": "Amount", "width": 80, "align": "right", "format": "#,##0.00"}
  ]
})json";

class PostingWithReadersOpen : public RequestsTest {
protected:
    void SetUp() override {
        RequestsTest::SetUp();
        ASSERT_TRUE(data.isValid() && reports.isValid());
        conn = localdb::LocalConnection::open({data.path()});
        conn->loadDemoData();
        conn->setClock(support::fixedNow());
        // A save held up by a reader would wait this long and then fail (the program waits 120 s).
        conn->setCommandTimeout(2);
        conn->execNative(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
            "INSERT INTO Laboratory.tbLabMaster (HospNum, IDNum, ItemID, RefNum, RequestDate, SectionID, Amount) "
            "SELECT 'H' || i, 'A' || i, '1001', 'LIST' || i, datetime('2026-11-01', '+' || i || ' minutes'), 'HEM', 150 FROM n"));
        user->connection = conn;
        lab::G().gcnnMain = conn;
        QFile f(reports.filePath(QStringLiteral("DailyLogbook.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kLogbook);
    }

    SlipHeader header() const {
        SlipHeader h;
        h.hospitalNumber = QStringLiteral("0010001");
        h.idNumber = QStringLiteral("2612015");
        h.room = QStringLiteral("MED101");
        h.doctorCode = QStringLiteral("8201");
        return h;
    }

    QTemporaryDir data, reports;
};

TEST_F(PostingWithReadersOpen, AnOpenListAndAnOpenViewerDoNotHoldTheSaveUp) {
    std::shared_ptr<platform::Connection> other(conn->openAnother());

    // The list: 200 of its 500 rows read, the rest still to come.
    auto list = other->openCursor(QStringLiteral("select RefNum from Laboratory..tbLabMaster where RefNum like ? order by RefNum"),
                                  {QStringLiteral("LIST%")});
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(list->next());
    // The viewer: page 1 of the November logbook on screen, the rest of its rows unread.
    reporting::DefinitionEngine engine(other, reports.path());
    auto report = engine.open(QStringLiteral("DailyLogbook.rpt"));
    report->setParameter(0, QStringLiteral("11/01/2026"));
    report->setParameter(1, QStringLiteral("11/30/2026"));
    ASSERT_TRUE(report->hasPage(1));
    QImage screen(600, 800, QImage::Format_RGB32);
    {
        QPainter painter(&screen);
        report->paintPage(painter, 1);
    }

    const auto posted = ChargePosting(PostingVariant::inpatient())
                            .SaveRequests(header(),
                                          {cbcRow(),
                                           SlipRow{}},
                                          [] { return lab::chargeslip::AllocateChargeSlip(true, QStringLiteral("RC01")); });
    EXPECT_TRUE(posted.posted) << posted.error.toStdString();
    EXPECT_TRUE(posted.error.isEmpty()) << posted.error.toStdString();
    EXPECT_FALSE(platform.dialogs().shown(QStringLiteral("Error encountered while saving data!")));
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbLabMaster"),
                                QStringLiteral("RefNum = '%1'").arg(posted.chargeSlip)),
              1);

    // Both readers read on to their ends.
    int listed = 200;
    while (list->next()) ++listed;
    EXPECT_EQ(listed, 500);
    int pages = 1;
    while (report->hasPage(pages + 1)) ++pages;
    EXPECT_GT(pages, 1);
}

// A list still reading on the saving connection itself (a window's list on the program's own
// connection) while another workstation commits: SQLite lets a connection write only from the newest
// state of the database, which the list's read is not. The save goes through at once, a lone
// procedure's write too, and the list reads on to its end, as it was when it began.
TEST_F(PostingWithReadersOpen, AListStillReadingOnTheSavingConnectionDoesNotStopTheSave) {
    const QString listSql = QStringLiteral("select RefNum from Laboratory..tbLabMaster where RefNum like ? order by RefNum");
    auto list = conn->openCursor(listSql, {QStringLiteral("LIST%")});
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(list->next());
    {
        std::shared_ptr<platform::Connection> other(conn->openAnother());
        other->execute(QStringLiteral("update Laboratory..tbLabSetUp set AutoLock = 0"));
        other->execute(QStringLiteral("insert into Laboratory..tbLabMaster (HospNum, IDNum, ItemID, RefNum, RequestDate, "
                                      "SectionID, Amount) values ('H0', 'A0', '1001', 'LIST9999', ?, 'HEM', 150)"),
                       {support::fixedNow()});
    }

    const auto posted = ChargePosting(PostingVariant::inpatient())
                            .SaveRequests(header(), {cbcRow(), SlipRow{}}, [] { return QStringLiteral("C9101L"); });
    EXPECT_TRUE(posted.posted) << platform.dialogs().lastMessage().prompt.toStdString();
    EXPECT_FALSE(platform.dialogs().shown(QStringLiteral("Error encountered while saving data!")));
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbLabMaster"), QStringLiteral("RefNum = 'C9101L'")), 1);

    // A second list, and a procedure that writes on its own (outside a transaction), after another commit.
    auto second = conn->openCursor(listSql, {QStringLiteral("LIST%")});
    ASSERT_TRUE(second->next());
    conn->openAnother()->execute(QStringLiteral("update Laboratory..tbLabSetUp set AutoLock = 1"));
    EXPECT_NO_THROW(conn->call(QString::fromLatin1(modGlobal::kAuditProcedure),
                               modGlobal::AuditArguments(QStringLiteral("RC01"), QStringLiteral("list open"))));

    int listed = 200;
    while (list->next()) ++listed;
    EXPECT_EQ(listed, 500);  // the rows of the moment it began: LIST9999 came after
    int secondListed = 1;
    while (second->next()) ++secondListed;
    EXPECT_EQ(secondListed, 501);
}

// The rows a slip writes in each table the posting touches.
QVector<int> slipShape(localdb::LocalConnection& c, const QString& slip) {
    QVector<int> n;
    for (const auto& [table, column] : {std::pair{"Laboratory.tbLabMaster", "RefNum"}, std::pair{"Laboratory.tbLabBarcode", "ChargeSlip"},
                                        std::pair{"Billing.tbBillDailyBill", "RefNum"}, std::pair{"Station.tbNurseLogbook", "ReferenceNum"}})
        n << support::rowCount(c, QString::fromLatin1(table), QStringLiteral("%1 = ?1").arg(QString::fromLatin1(column)), {slip});
    return n;
}

// The program, as another process: posts slips one after the other on the data folder it is given,
// with a second connection of its own open beside the first (a list window's), and says each slip it
// was told is saved, until it is killed.
TEST_F(PostingWithReadersOpen, DISABLED_PostsSlipsUntilKilled) {
    const QString folder = support::outsideValue("LAB_TEST_FOLDER");
    ASSERT_FALSE(folder.isEmpty());
    conn->close();
    conn = localdb::LocalConnection::open({folder});
    conn->setClock(support::fixedNow());
    user->connection = conn;
    lab::G().gcnnMain = conn;
    std::shared_ptr<platform::Connection> list(conn->openAnother());
    list->query(QStringLiteral("select count(*) from Laboratory..tbLabMaster"));
    for (int i = 1; i < 5000; ++i) {
        const QString number = QStringLiteral("K%1L").arg(i, 4, 10, QLatin1Char('0'));
        const auto posted = ChargePosting(PostingVariant::inpatient()).SaveRequests(header(), {cbcRow(), SlipRow{}}, [&] { return number; });
        std::printf("%s %s\n", posted.posted ? "saved" : "failed", qPrintable(posted.posted ? number : platform.dialogs().lastMessage().prompt));
        std::fflush(stdout);
    }
}

// While the program posts, another process opens and closes the data folder over and over (a second
// start of the program, sqlite3 at a shell, a backup tool); then the program is killed. Started
// again, every slip it said was saved is there, whole.
TEST_F(PostingWithReadersOpen, EverySlipSaidSavedSurvivesAnotherProcessAndAKill) {
    const auto reference = ChargePosting(PostingVariant::inpatient()).SaveRequests(header(), {cbcRow(), SlipRow{}}, [] { return QStringLiteral("K0000L"); });
    ASSERT_TRUE(reference.posted);
    const QVector<int> whole = slipShape(*conn, QStringLiteral("K0000L"));
    ASSERT_FALSE(whole.contains(0));
    conn->close();
    lab::G().gcnnMain.reset();

    QProcessEnvironment values;
    values.insert(QStringLiteral("LAB_TEST_FOLDER"), data.path());
    const auto program = support::startOutsideProcess(QStringLiteral("PostingWithReadersOpen.DISABLED_PostsSlipsUntilKilled"), values);
    const QByteArray file = QFile::encodeName(data.filePath(QStringLiteral("Hospital.db")));
    QStringList saved, failed;
    const QDeadlineTimer stuck(std::chrono::minutes(2));
    while (saved.size() < 15 && failed.isEmpty() && program->state() == QProcess::Running && !stuck.hasExpired()) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        program->waitForReadyRead(20);
        while (program->canReadLine()) {
            const QString line = QString::fromUtf8(program->readLine()).trimmed();
            if (line.startsWith(QLatin1String("saved "))) saved << line.mid(6);
            if (line.startsWith(QLatin1String("failed "))) failed << line.mid(7);
        }
    }
    ::kill(pid_t(program->processId()), SIGKILL);
    program->waitForFinished(-1);
    EXPECT_TRUE(failed.isEmpty()) << failed.join(u'\n').toStdString();
    ASSERT_GE(saved.size(), 15);

    auto restarted = localdb::LocalConnection::open({data.path()});
    for (const QString& slip : saved) EXPECT_EQ(slipShape(*restarted, slip), whole) << slip.toStdString();
}

// A save that fails because another save holds the database is followed by what to do about it;
// one that fails for no reason the user can act on says only what it always said.
TEST_F(PostingWithReadersOpen, ASaveHeldUpByAnotherSaveSaysWhatToDo) {
    std::shared_ptr<platform::Connection> other(conn->openAnother());
    other->beginTrans();
    other->execute(QStringLiteral("update Laboratory..tbLabSetUp set AutoLock = 0"));

    const auto rows = QVector<SlipRow>{cbcRow(),
                                       SlipRow{}};
    const auto failed = ChargePosting(PostingVariant::inpatient()).SaveRequests(header(), rows, [] { return QStringLiteral("C9001L"); });
    EXPECT_FALSE(failed.posted);
    const QString shown = platform.dialogs().lastMessage().prompt;
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Error encountered while saving data!"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("another workstation"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("save again"))) << shown.toStdString();
    other->rollbackTrans();

    conn->failCommand(3, QStringLiteral("Simulated failure"));
    EXPECT_FALSE(ChargePosting(PostingVariant::inpatient()).SaveRequests(header(), rows, [] { return QStringLiteral("C9002L"); }).posted);
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, QStringLiteral("Error encountered while saving data!"));

    EXPECT_TRUE(ChargePosting(PostingVariant::inpatient()).SaveRequests(header(), rows, [] { return QStringLiteral("C9003L"); }).posted);
}

}  // namespace
}  // namespace requeststest
