// The demo hospital's charge-slip series against its charge slips: every series (each user's own
// and the one for all) starts past every slip number the demo rows hold, wherever they hold it, so
// that no user's first posting finds its number already taken.
#include "backends/localdb/localdb.h"
#include "tests/support/localdb_fixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>

namespace {

// The highest n of a charge-slip number "C" & n & "L" in any text column of any table.
qint64 highestSlipNumber(localdb::LocalConnection& db, QString* where) {
    static const QRegularExpression slip(QStringLiteral("^C(\\d+)L$"));
    qint64 highest = 0;
    platform::Recordset tables =
        db.queryNative(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '%.%'"));
    for (; !tables.eof(); tables.moveNext()) {
        const QString table = tables.text(0);
        const QString quoted = QLatin1Char('"') + table + QLatin1Char('"');
        platform::Recordset columns = db.queryNative(QStringLiteral("SELECT name FROM pragma_table_info(?1)"), {table});
        for (; !columns.eof(); columns.moveNext()) {
            const QString column = QLatin1Char('"') + columns.text(0) + QLatin1Char('"');
            platform::Recordset found = db.queryNative(
                QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE typeof(%1) = 'text' AND %1 GLOB 'C[0-9]*L'").arg(column, quoted));
            for (; !found.eof(); found.moveNext()) {
                const QRegularExpressionMatch m = slip.match(found.text(0));
                if (!m.hasMatch() || m.captured(1).toLongLong() <= highest) continue;
                highest = m.captured(1).toLongLong();
                *where = table + QLatin1Char('.') + columns.text(0);
            }
        }
    }
    return highest;
}

TEST(DemoSeries, EverySeriesStartsPastEverySlipOfTheDemo) {
    auto db = support::demoDatabase();
    QString where;
    const qint64 highest = highestSlipNumber(*db, &where);
    // The scan reads the slips that postings, reprints and adjustments name.
    ASSERT_GE(highest, 9000) << where.toStdString();

    QStringList series;
    for (platform::Recordset rs = db->queryNative(QStringLiteral("SELECT EmployeeID, ChargeSlip FROM Laboratory.tbChargeslip"));
         !rs.eof(); rs.moveNext())
        series << rs.text(0) + QLatin1Char('=') + rs.text(1);
    series << QStringLiteral("all=") + db->queryNative(QStringLiteral("SELECT ChargeSlip FROM Laboratory.tbLabSlip")).text(0);
    for (const char* user : {"ADMIN", "MT01", "RC01", "ST01", "all"})
        EXPECT_TRUE(std::any_of(series.begin(), series.end(), [&](const QString& s) { return s.startsWith(QLatin1String(user) + u'='); }))
            << user;
    for (const QString& s : series) {
        SCOPED_TRACE(s.toStdString());
        const qint64 last = s.section(u'=', 1).toLongLong();
        EXPECT_GT(last, highest) << "the highest demo slip is C" << highest << "L in " << where.toStdString();
        // The check every entry window makes before a posting finds the next number free.
        const QString next = QStringLiteral("C%1L").arg(last + 1);
        EXPECT_TRUE(db->call(QStringLiteral("Laboratory..Verifiy_Chargeslip"), {next}).eof()) << next.toStdString();
    }
}

}  // namespace
