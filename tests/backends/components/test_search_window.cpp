// A search window shows its list a batch at a time: a long list opens showing a batch, and more are
// shown as the list is scrolled, filtered or searched for a value. The rows are read whole as it
// opens, so that no read of the database stays open while the window is up.
#include "backends/components/search_window.h"
#include "backends/components/stand_in_components.h"
#include "backends/components/supplies.h"
#include "tests/support/localdb_fixture.h"
#include "tests/support/scripted_connection.h"
#include "tests/support/keyboard.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QSortFilterProxyModel>
#include <QTreeView>

namespace {

TEST(SearchWindowList, ShowsABatchAndShowsOnOnlyAsFarAsItHasTo) {
    QVector<QVector<QVariant>> rows;
    for (int i = 0; i < 1000; ++i) rows.push_back({QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Name %1").arg(i)});
    support::ScriptedConnection conn;
    conn.streams = true;
    conn.respond = [&](const support::SentCommand&) { return platform::Recordset({"Code", "Name"}, rows); };

    components::SearchWindow window(QStringLiteral("Search"), {{"Code", "Code"}, {"Name", "Name"}},
                                    conn.openCursor(QStringLiteral("SELECT Code, Name FROM tbList ORDER BY Code")));
    // The list shows whole batches, far from every row; its read ended as it opened.
    const int batch = platform::CursorModel::kBatch;
    EXPECT_EQ(conn.rowsFetched, 1000);
    const int opened = window.visibleCount();
    EXPECT_GE(opened, batch);
    EXPECT_LE(opened, 2 * batch);
    EXPECT_EQ(window.currentText(0), "R0000");

    // The view asks for more as the user scrolls to the end.
    auto* model = window.lstResults->model();
    ASSERT_TRUE(model->canFetchMore({}));
    model->fetchMore({});
    EXPECT_EQ(window.visibleCount(), opened + batch);

    // A filter that matches no row read yet reads on until one matches (the list then reads on to
    // fill its page with matches, as a list does).
    window.txtFilter->setText(QStringLiteral("r0650"));
    EXPECT_EQ(window.visibleColumn(0), QStringList{"R0650"});
    EXPECT_EQ(window.currentText(1), "Name 650");

    window.txtFilter->setText(QString());
    EXPECT_EQ(window.visibleCount(), qobject_cast<QSortFilterProxyModel*>(model)->sourceModel()->rowCount());
    EXPECT_TRUE(window.selectWhere(QStringLiteral("code"), QStringLiteral("R0999")));
    EXPECT_EQ(window.currentText(0), "R0999");
    EXPECT_FALSE(window.selectWhere(QStringLiteral("Code"), QStringLiteral("nothing")));
    EXPECT_EQ(conn.rowsFetched, 1000);

    window.cmdOK_Click();
    EXPECT_EQ(window.chosen().text(QStringLiteral("Name")), "Name 999");
}

}  // namespace

namespace {

// A server whose list read breaks after `readable` rows: exact-code look-ups find nothing, and every
// list opened streams numbered rows until the break.
class BreakingListConnection : public support::ScriptedConnection {
public:
    explicit BreakingListConnection(int readable) : m_readable(readable) {}
    std::unique_ptr<platform::Cursor> openCursor(const QString& sql, const QVariantList& params) override {
        log << support::SentCommand{false, sql, params};
        return std::make_unique<Breaking>(m_readable);
    }

private:
    struct Breaking : platform::Cursor {
        explicit Breaking(int readable) : Cursor({"ItemID", "LabExamID", "ResultCode", "Code"}), readable(readable) {}
        bool fetch(QVector<QVariant>& row) override {
            if (n == 500) return false;
            if (++n > readable) throw platform::DatabaseError(QStringLiteral("connection lost"));
            const QString code = QStringLiteral("C%1").arg(n, 3, 10, QLatin1Char('0'));
            row = {code, code, code, code};
            return true;
        }
        int readable, n = 0;
    };
    int m_readable;
};

// Each look-up window whose list breaks part-way keeps the rows it read and tells the user, once,
// that the list stops short: a filter that then matches nothing is not taken for "not found".
TEST(SearchWindowList, AListThatBreaksPartWaySaysItShowsOnlyTheRowsRead) {
    support::PlatformScope platform;
    using Open = std::function<void(std::shared_ptr<BreakingListConnection>, const QString& text)>;
    const auto db = support::freshDatabase();
    components::StandInComponents factory(db, QStringLiteral("LABSERVER"));
    const struct Window {
        const char* name;
        const char* modal;
        Open open;
    } windows[] = {
        {"code search", "components::frmCodeSearch",
         [&](std::shared_ptr<BreakingListConnection> conn, const QString& text) {
             auto search = factory.createCodeSearch();
             search->setSearchMode(true);
             search->setConnection(conn);
             search->SearchListing(text, 18);
         }},
        {"laboratory code search", "components::frmLabCodeSearch",
         [&](std::shared_ptr<BreakingListConnection> conn, const QString& text) {
             auto search = factory.createLabCodeSearch();
             search->setConnection(conn);
             search->showSearchForm(1, text, QStringLiteral("B"));
         }},
        {"supplies list", "components::frmListDrugs",
         [&](std::shared_ptr<BreakingListConnection> conn, const QString& text) {
             components::StandInSuppliesList list;
             ASSERT_TRUE(list.InitConnection(conn));
             list.ShowList(text, false, QString());
         }},
    };
    const struct Case {
        int readable;       // rows read before the break
        const char* text;   // what the window is opened with
        bool scroll;        // the user scrolls to the end of the list
        int shown;          // rows the list then shows
        const char* told;   // the message, or empty
    } cases[] = {
        {299, "", true, 299, "The list could not be read to its end; it shows the first 299 rows only: connection lost"},
        {299, "NO SUCH ITEM", false, 0,
         "The list could not be read to its end; it shows the first 299 rows only: connection lost"},
        {0, "", false, 0, "The list could not be read: connection lost"},
        {1000, "NO SUCH ITEM", false, 0, ""},  // a whole list that matches nothing says nothing
    };
    for (const Window& w : windows)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << w.name << ", " << c.readable << " readable, '" << c.text << "'");
            platform.dialogs().clearMessages();
            int shown = -1;
            platform.dialogs().onModal(QString::fromLatin1(w.modal), [&](QWidget* widget) {
                auto* window = static_cast<components::SearchWindow*>(widget);
                if (c.scroll)
                    while (window->lstResults->model()->canFetchMore({})) window->lstResults->model()->fetchMore({});
                shown = window->visibleCount();
                window->cmdCancel_Click();
            });
            w.open(std::make_shared<BreakingListConnection>(c.readable), QString::fromLatin1(c.text));
            EXPECT_EQ(shown, c.shown);
            if (*c.told == 0) {
                EXPECT_TRUE(platform.dialogs().messages().empty());
            } else {
                ASSERT_EQ(platform.dialogs().messages().size(), 1u);
                EXPECT_EQ(platform.dialogs().lastMessage().prompt, c.told);
            }
        }
}

}  // namespace

namespace {

// Enter takes the lit row, as OK does: in the filter box and in the list, after moving down it.
TEST(SearchWindowList, EnterTakesTheLitRow) {
    QVector<QVector<QVariant>> rows;
    for (int i = 0; i < 5; ++i) rows.push_back({QStringLiteral("R%1").arg(i), QStringLiteral("Name %1").arg(i)});
    support::ScriptedConnection conn;
    conn.streams = true;
    conn.respond = [&](const support::SentCommand&) { return platform::Recordset({"Code", "Name"}, rows); };
    for (const bool inTheList : {false, true}) {
        SCOPED_TRACE(inTheList ? "in the list" : "in the filter box");
        components::SearchWindow window(QStringLiteral("Search"), {{"Code", "Code"}, {"Name", "Name"}},
                                        conn.openCursor(QStringLiteral("SELECT Code, Name FROM tbList ORDER BY Code")));
        window.show();
        window.txtFilter->setFocus();
        if (inTheList) {
            window.lstResults->setFocus();
            support::pressKey(&window, Qt::Key_Down);
            support::pressKey(&window, Qt::Key_Down);
        }
        support::pressKey(&window, Qt::Key_Return);
        EXPECT_EQ(window.result(), QDialog::Accepted);
        EXPECT_EQ(window.chosen().text(QStringLiteral("Code")), inTheList ? "R2" : "R0");
    }
    QApplication::setActiveWindow(nullptr);  // the keys made the window active
}

}  // namespace
