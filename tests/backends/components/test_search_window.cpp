// A search window reads its list a batch at a time: a long list opens without reading every row, and
// more are read as the list is scrolled, filtered or searched for a value.
#include "backends/components/search_window.h"
#include "tests/support/scripted_connection.h"

#include <gtest/gtest.h>

#include <QTreeView>

namespace {

TEST(SearchWindowList, ReadsABatchAndReadsOnOnlyAsFarAsItHasTo) {
    QVector<QVector<QVariant>> rows;
    for (int i = 0; i < 1000; ++i) rows.push_back({QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Name %1").arg(i)});
    support::ScriptedConnection conn;
    conn.streams = true;
    conn.respond = [&](const support::SentCommand&) { return platform::Recordset({"Code", "Name"}, rows); };

    components::SearchWindow window(QStringLiteral("Search"), {{"Code", "Code"}, {"Name", "Name"}},
                                    conn.openCursor(QStringLiteral("SELECT Code, Name FROM tbList ORDER BY Code")));
    // What the list shows is what it read: whole batches, far from every row.
    const int batch = platform::CursorModel::kBatch;
    const qint64 opened = conn.rowsFetched;
    EXPECT_GE(opened, batch);
    EXPECT_LE(opened, 2 * batch);
    EXPECT_EQ(window.visibleCount(), opened);
    EXPECT_EQ(window.currentText(0), "R0000");

    // The view asks for more as the user scrolls to the end.
    auto* model = window.lstResults->model();
    ASSERT_TRUE(model->canFetchMore({}));
    model->fetchMore({});
    EXPECT_EQ(conn.rowsFetched, opened + batch);

    // A filter that matches no row read yet reads on until one matches (the list then reads on to
    // fill its page with matches, as a list does).
    window.txtFilter->setText(QStringLiteral("r0650"));
    EXPECT_EQ(window.visibleColumn(0), QStringList{"R0650"});
    EXPECT_EQ(window.currentText(1), "Name 650");

    window.txtFilter->setText(QString());
    EXPECT_EQ(window.visibleCount(), conn.rowsFetched);
    EXPECT_TRUE(window.selectWhere(QStringLiteral("code"), QStringLiteral("R0999")));
    EXPECT_EQ(window.currentText(0), "R0999");
    EXPECT_FALSE(window.selectWhere(QStringLiteral("Code"), QStringLiteral("nothing")));
    EXPECT_EQ(conn.rowsFetched, 1000);

    window.cmdOK_Click();
    EXPECT_EQ(window.chosen().text(QStringLiteral("Name")), "Name 999");
}

}  // namespace
