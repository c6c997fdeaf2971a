// A list or a report left open on another connection never holds a save up: a slip posted while a
// list window has read 200 of its 500 rows and a report viewer is part-way through its pages is
// saved at once, and both still read on afterwards. On a data folder on disk, as the program runs.
#include "lab/charging/ChargePosting.h"
#include "lab/charging/ChargeSlipNumbers.h"
#include "tests/lab/charging/requests_fixture.h"

#include "backends/reporting/ReportEngine.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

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
