// A search read a page at a time by the value of its key: every row once, in the key's order,
// whatever groups of equal keys stand across the pages' ends; nothing outside the range it was
// opened with; no read of the database held between pages; and what is left of it, at any row, is exactly
// the rows not handed out.
#include "db_fixture.h"

#include "lab/shared/pagedsearch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sharedtest {
namespace {

using modGlobal::PagedSearch;

class PagedSearchTest : public DbTest {
protected:
    static constexpr const char* kFrom = " FROM Build_File..tbBuild_LogUserUpdate";
    static constexpr const char* kWhere = "Department = ? AND Remarks LIKE ?";

    // Groups of lines of one time each, a minute apart, the first group the newest ("G0 R0" ...), all
    // of the last day before a minute ago (the range the searches are opened with); and one line
    // after that range, one before it.
    QStringList writeGroups(const QVector<int>& groups) {
        QVector<QVariantList> rows;
        QStringList newestFirst;
        const QDateTime newest = support::fixedNow().addSecs(-60);
        for (int g = 0; g < groups.size(); ++g)
            for (int r = 0; r < groups[g]; ++r) {
                const QString remark = QStringLiteral("G%1 R%2").arg(g).arg(r);
                rows.push_back({newest.addSecs(-60 * g).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), "MT01", "LB", remark});
                newestFirst << remark;
            }
        rows.push_back({support::fixedNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), "MT01", "LB", "G AFTER THE RANGE"});
        rows.push_back({support::fixedNow().addDays(-2).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), "MT01", "LB",
                        "G BEFORE THE RANGE"});
        support::insertRows(conn, QStringLiteral("Build_File.tbBuild_LogUserUpdate"), {"TransDate", "UserId", "Department", "Remarks"},
                            rows);
        return newestFirst;
    }
    PagedSearch::Query query(PagedSearch::Order order, const QVariant& low, const QVariant& high) const {
        return {QStringLiteral("TransDate, Remarks"), QString::fromLatin1(kFrom), QString::fromLatin1(kWhere),
                {QStringLiteral("LB"), QStringLiteral("G%")}, QStringLiteral("TransDate"), order, low, high};
    }
    // The remarks of the search's lines that rest() selects, read apart from the search.
    QStringList restOnTheServer(const PagedSearch& search) {
        const auto rest = search.rest();
        if (!rest) return {};
        QVariantList values{QStringLiteral("LB"), QStringLiteral("G%")};
        values += rest->params;
        QStringList remarks;
        for (platform::Recordset rs =
                 conn->query(QStringLiteral("SELECT Remarks") + QString::fromLatin1(kFrom) + QStringLiteral(" WHERE ") +
                                 QString::fromLatin1(kWhere) + rest->condition,
                             values);
             !rs.eof(); rs.moveNext())
            remarks << rs.text(0);
        return remarks;
    }
    // Whether no statement of the connection still reads the database: SQLite refuses to rebuild it
    // while one does.
    bool noReadHeld() {
        try {
            conn->execNative(QStringLiteral("VACUUM"));
            return true;
        } catch (const platform::DatabaseError&) {
            return false;
        }
    }
};

TEST_F(PagedSearchTest, EveryRowComesOnceInTheKeysOrderWhateverGroupsStandAtThePagesEnds) {
    const struct Case {
        const char* name;
        int pageSize;
        QVector<int> groups;  // lines of one time each, newest first
    } cases[] = {
        {"single lines over pages", 3, {1, 1, 1, 1, 1, 1, 1}},
        {"one full page", 3, {1, 1, 1}},
        {"pairs across the pages' ends", 3, {2, 2, 2, 2}},
        {"groups longer than a page", 3, {5, 1, 4, 3}},
        {"a page of one line", 1, {3, 1, 2}},
        {"nothing found", 3, {}},
    };
    for (const Case& c : cases) {
        for (const PagedSearch::Order order : {PagedSearch::Order::Descending, PagedSearch::Order::Ascending}) {
            const bool descending = order == PagedSearch::Order::Descending;
            SCOPED_TRACE(std::string(c.name) + (descending ? ", newest first" : ", oldest first"));
            conn->execNative(QStringLiteral("DELETE FROM Build_File.tbBuild_LogUserUpdate"));
            const QStringList newestFirst = writeGroups(c.groups);
            // Newest first over the range; oldest first from whenever up to its end, the line before
            // it first.
            QStringList expected = newestFirst;
            const QVariant high(support::fixedNow().addSecs(-60));
            QVariant low(support::fixedNow().addDays(-1));
            if (!descending) {
                std::reverse(expected.begin(), expected.end());
                expected.prepend(QStringLiteral("G BEFORE THE RANGE"));
                low = QVariant();
            }
            const auto search = PagedSearch::open(conn, query(order, low, high), c.pageSize);
            const auto rows = search->rows();
            QStringList read;
            QString lastKey;
            int pages = search->pagesRead();
            for (;;) {
                // Whatever was handed out so far, what is left is the rest, once each.
                QStringList left;
                for (const auto& r : search->unread()) left << r.value(1).toString();
                left += restOnTheServer(*search);
                QStringList expectedLeft = expected;
                for (const QString& r : read) expectedLeft.removeOne(r);
                std::sort(left.begin(), left.end());
                std::sort(expectedLeft.begin(), expectedLeft.end());
                EXPECT_EQ(left.join(u','), expectedLeft.join(u',')) << "after " << read.size();
                if (!rows->next()) break;
                read << rows->text(1);
                const QString key = rows->text(0);
                if (!lastKey.isEmpty()) {
                    EXPECT_TRUE(descending ? key <= lastKey : key >= lastKey) << key.toStdString();
                }
                lastKey = key;
                if (search->pagesRead() != pages) {
                    pages = search->pagesRead();
                    EXPECT_TRUE(noReadHeld()) << "page " << pages;
                }
            }
            // Each group whole, in the key's order (the lines of one group in any order).
            QStringList sortedRead = read, sortedExpected = expected;
            std::sort(sortedRead.begin(), sortedRead.end());
            std::sort(sortedExpected.begin(), sortedExpected.end());
            EXPECT_EQ(sortedRead.join(u','), sortedExpected.join(u','));
            const auto group = [](const QString& remark) { return remark.section(u' ', 0, 0); };
            for (int i = 0; i < read.size() && i < expected.size(); ++i) EXPECT_EQ(group(read[i]), group(expected[i])) << i;
            EXPECT_FALSE(search->rest());
            EXPECT_TRUE(noReadHeld());
        }
    }
}

// A line written after the search was opened, past its range, is none of its rows however far it
// is read; a page that cannot be read says so, and is read again when asked again, nothing lost.
TEST_F(PagedSearchTest, ALineWrittenSinceIsNoneOfItsRowsAndAFailedPageIsReadAgain) {
    const QStringList newestFirst = writeGroups({2, 2, 2, 2});
    const auto search = PagedSearch::open(
        conn, query(PagedSearch::Order::Descending, support::fixedNow().addDays(-1), support::fixedNow().addSecs(-60)), 3);
    support::insertRows(conn, QStringLiteral("Build_File.tbBuild_LogUserUpdate"), {"TransDate", "UserId", "Department", "Remarks"},
                        {{support::fixedNow().addSecs(5).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), "MT01", "LB",
                          "G WRITTEN SINCE"}});
    const auto rows = search->rows();
    QStringList read;
    while (read.size() < 4 && rows->next()) read << rows->text(1);
    conn->failCommand(1);
    EXPECT_THROW(rows->next(), platform::DatabaseError);
    while (rows->next()) read << rows->text(1);
    std::sort(read.begin(), read.end());
    QStringList expected = newestFirst;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(read.join(u','), expected.join(u','));
}

// A search opened with the column that numbers the rows as they are written holds the rows the
// table held then, whatever times the workstations' clocks gave them: a row written before it by a
// clock ahead of this one's is one of its rows; a row written since by a clock behind it, or ahead,
// within its range all the same, is none, neither read however far nor in what is left of it, at
// whatever row it is written.
TEST_F(PagedSearchTest, ItsRowsAreThoseTheTableHeldWhenItWasOpenedWhateverTheirTimes) {
    const struct Case {
        const char* name;
        QVector<int> groups;  // lines of one time each, newest first, written before the search
        int pageSize;
        int readBeforeTheWrites;
    } cases[] = {
        {"written before a row was read", {2, 2, 2, 2}, 3, 0},
        {"written after a page and a row were read", {2, 2, 2, 2}, 3, 4},
        {"written with all but the last page read", {1, 1, 1, 1, 1}, 2, 4},
        {"the table empty at the search", {}, 3, 0},
    };
    const auto at = [](const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
    const QDateTime now = support::fixedNow();
    const QVariant low(now.addDays(-1)), high(now.addDays(1));
    const auto write = [&](const QDateTime& time, const char* remark) {
        support::insertRows(conn, QStringLiteral("Build_File.tbBuild_LogUserUpdate"), {"TransDate", "UserId", "Department", "Remarks"},
                            {{at(time), "MT01", "LB", remark}});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conn->execNative(QStringLiteral("DELETE FROM Build_File.tbBuild_LogUserUpdate"));
        if (!c.groups.isEmpty()) {
            writeGroups(c.groups);
            write(now.addSecs(3600), "G AHEAD, BEFORE THE SEARCH");
        }
        // The lines of the range as the table holds them at the search, read apart from it.
        QStringList expected;
        for (platform::Recordset rs = conn->queryNative(QStringLiteral("SELECT Remarks FROM Build_File.tbBuild_LogUserUpdate WHERE "
                                                                       "Remarks LIKE 'G%' AND TransDate BETWEEN ?1 AND ?2"),
                                                        {at(low.toDateTime()), at(high.toDateTime())});
             !rs.eof(); rs.moveNext())
            expected << rs.text(0);
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(expected.contains(QStringLiteral("G AHEAD, BEFORE THE SEARCH")), !c.groups.isEmpty());

        PagedSearch::Query q = query(PagedSearch::Order::Descending, low, high);
        q.written = QStringLiteral("LogID");
        const auto search = PagedSearch::open(conn, q, c.pageSize);
        const auto rows = search->rows();
        QStringList read;
        while (read.size() < c.readBeforeTheWrites && rows->next()) read << rows->text(1);
        // Written since, within the range: older than every row read, and newer.
        write(now.addSecs(-20 * 3600), "G BEHIND, SINCE THE SEARCH");
        write(now.addSecs(2 * 3600), "G AHEAD, SINCE THE SEARCH");

        QStringList whole = read;
        for (const auto& r : search->unread()) whole << r.value(1).toString();
        whole += restOnTheServer(*search);
        std::sort(whole.begin(), whole.end());
        EXPECT_EQ(whole.join(u',').toStdString(), expected.join(u',').toStdString()) << "what is left after " << read.size();
        while (rows->next()) read << rows->text(1);
        std::sort(read.begin(), read.end());
        EXPECT_EQ(read.join(u',').toStdString(), expected.join(u',').toStdString());
    }
}

}  // namespace
}  // namespace sharedtest
