// A window's grid fed from a cursor: a batch when the list opens, another when the user scrolls to
// the end of what is shown or moves onto its last row, and a search for a value shows no further
// than the value; a failing read ends the list where it is and tells the user why.
#include "lab/shared/gridfeed.h"
#include "tests/support/scripted_connection.h"
#include "tests/support/keyboard.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableWidget>

#include <optional>

namespace {

// A list's rows as the database gives them: streamed (a procedure's result, a statement), which
// keeps its read open until its last row, or a page at a time, each page a statement read whole.
class CountedRows : public platform::Cursor {
public:
    CountedRows(QVector<QVector<QVariant>> rows, bool paged, int& fetched)
        : Cursor({"Code", "N"}), m_rows(std::move(rows)), m_paged(paged), m_fetched(fetched) {}
    bool keepsReadOpen() const override { return !m_paged; }

protected:
    bool fetch(QVector<QVariant>& row) override {
        if (m_next >= m_rows.size()) return false;
        row = m_rows.at(m_next++);
        ++m_fetched;
        return true;
    }

private:
    QVector<QVector<QVariant>> m_rows;
    bool m_paged;
    int& m_fetched;
    qsizetype m_next = 0;
};

struct FedGrid {
    explicit FedGrid(int rows, bool paged = false) {
        QVector<QVector<QVariant>> all;
        for (int i = 0; i < rows; ++i) all.push_back({QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')), i});
        grid.setColumnCount(2);
        grid.resize(300, 200);
        feed = std::make_unique<modGlobal::GridFeed>(&grid, std::make_unique<CountedRows>(all, paged, rowsFetched),
                                                     [this](int r, const QVector<QVariant>& v) {
                                                         grid.setRowCount(r + 1);
                                                         grid.setItem(r, 0, new QTableWidgetItem(v.value(0).toString()));
                                                     });
    }
    QTableWidget grid;
    int rowsFetched = 0;
    std::unique_ptr<modGlobal::GridFeed> feed;
};

// The list shows a batch as it opens and another as the user scrolls or moves down, and a search for
// a value shows no further than the value's batch. Rows read a page at a time are read as they are
// shown; a streamed read is read whole as the list opens, so that no read of the database stays open
// while the list waits on its user.
TEST(GridFeed, ShowsABatchThenMoreAsTheUserScrollsOrMovesDown) {
    const int batch = platform::CursorModel::kBatch;
    const struct {
        const char* rows;
        bool paged;
        int readAtOpen, readAtThreeBatches, readAtTheValue;
    } cases[] = {
        {"streamed", false, 1000, 1000, 1000},
        {"a page at a time", true, batch, 3 * batch, 4 * batch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        FedGrid f(1000, c.paged);
        EXPECT_EQ(f.feed->fetch(), batch);
        EXPECT_EQ(f.rowsFetched, c.readAtOpen);
        EXPECT_EQ(f.feed->rowsRead(), c.readAtOpen);
        EXPECT_EQ(f.grid.rowCount(), batch);
        EXPECT_EQ(f.feed->fieldNames(), (QStringList{"Code", "N"}));

        // Scrolling to the end of the rows shown.
        f.grid.show();
        QApplication::processEvents();
        f.grid.scrollToBottom();
        EXPECT_EQ(f.grid.rowCount(), 2 * batch);
        // Moving onto the last row shown.
        f.grid.setCurrentCell(2 * batch - 1, 0);
        EXPECT_EQ(f.grid.rowCount(), 3 * batch);
        EXPECT_EQ(f.rowsFetched, c.readAtThreeBatches);

        // A value far down: shown, and no further than its batch.
        EXPECT_EQ(f.feed->find([](const QVector<QVariant>& r) { return r.value(0) == QStringLiteral("R0777"); }), 777);
        EXPECT_EQ(f.grid.rowCount(), 4 * batch);
        EXPECT_EQ(f.rowsFetched, c.readAtTheValue);
        EXPECT_EQ(f.feed->find([](const QVector<QVariant>& r) { return r.value(0) == QStringLiteral("none"); }), -1);
        EXPECT_EQ(f.grid.rowCount(), 1000);
        EXPECT_FALSE(f.feed->canFetchMore());
        f.grid.hide();

        // A paused feed reads nothing.
        FedGrid paused(500, c.paged);
        paused.feed->setPaused(true);
        EXPECT_EQ(paused.feed->fetch(), 0);
        EXPECT_EQ(paused.rowsFetched, 0);
    }
}

TEST(GridFeed, AFailingReadEndsTheListWhereItIsAndSaysWhy) {
    support::PlatformScope platform;
    struct Case {
        int rowsBeforeFailure;
        const char* shown;
    } cases[] = {
        {3, "The list could not be read to its end; it shows the first 3 rows only: connection lost"},
        {0, "The list could not be read: connection lost"},
    };
    for (const Case& c : cases) {
        platform.dialogs().clearMessages();
        QTableWidget grid(0, 1);
        int added = 0;
        modGlobal::GridFeed feed(&grid, std::make_unique<support::BreaksAfter>(c.rowsBeforeFailure),
                                 [&](int, const QVector<QVariant>&) { ++added; });
        EXPECT_EQ(feed.fetch(), c.rowsBeforeFailure);
        EXPECT_EQ(added, c.rowsBeforeFailure);
        EXPECT_TRUE(feed.failed());
        EXPECT_FALSE(feed.canFetchMore());
        EXPECT_EQ(feed.fetch(), 0);
        // Told once, with the database's description.
        ASSERT_EQ(platform.dialogs().messages().size(), 1u) << c.rowsBeforeFailure;
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, c.shown);
    }
    // A list read to its end says nothing.
    platform.dialogs().clearMessages();
    QTableWidget grid(0, 1);
    modGlobal::GridFeed whole(&grid, std::make_unique<support::BreaksAfter>(1000), [](int, const QVector<QVariant>&) {});
    EXPECT_EQ(whole.fetch(), platform::CursorModel::kBatch);
    EXPECT_FALSE(whole.failed());
    EXPECT_TRUE(platform.dialogs().messages().empty());
}

// The batch read as the user moves onto the last row fails: the move ends with the rows read, and
// the message follows it as a user action of its own (not inside the list's handling of the key,
// whose rows a window could take away under the message); another user's unlock closes it, which
// ends that action there (never in Qt's own frames), and the list takes the next key.
TEST(GridFeed, AFailureSaidAtAMoveDownEndsAtTheMoveWhenAnUnlockClosesItsMessage) {
    support::PlatformScope platform;
    platform.dialogs().whileShown = [](const support::RecordedMessage&) { platform::endSession(); };
    const int batch = platform::CursorModel::kBatch;
    int fetched = 0;
    struct FailingAfter : platform::Cursor {
        FailingAfter(int rows, int& fetched) : Cursor({"Code"}), rows(rows), fetched(fetched) {}
        bool fetch(QVector<QVariant>& row) override {
            if (++fetched > rows) throw platform::DatabaseError(QStringLiteral("connection lost"));
            row = {fetched};
            return true;
        }
        int rows;
        int& fetched;
    };
    QTableWidget grid(0, 1);
    grid.resize(300, 200);
    modGlobal::GridFeed feed(&grid, std::make_unique<FailingAfter>(batch + 3, fetched), modGlobal::GridFeed::tableRows(&grid));
    ASSERT_EQ(feed.fetch(), batch);
    grid.show();
    grid.setFocus();
    grid.setCurrentCell(batch - 2, 0);
    support::pressKey(&grid, Qt::Key_Down);  // onto the last row read: the next batch fails
    EXPECT_EQ(grid.rowCount(), batch + 3);
    EXPECT_TRUE(platform.dialogs().prompts().isEmpty());
    QCoreApplication::sendPostedEvents();  // the key's handling is over
    EXPECT_EQ(platform.dialogs().prompts(),
              QStringList{QStringLiteral("The list could not be read to its end; it shows the first %1 rows only: "
                                         "connection lost")
                              .arg(batch + 3)});
    EXPECT_EQ(grid.currentRow(), batch - 1);
    support::pressKey(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.currentRow(), batch - 2);
}

using support::BreaksAfter;

// The read of a window's list fails, at its first page or at a later one, and while its box is up
// the window's listing ends as User Logs' does when it is hidden: it lets go of its feed and empties
// its list. The box then closes by another user's unlock (the session ends) or is answered. The
// feed's read goes on in nothing freed (a sanitizer build fails on it), adds no row to the emptied
// list, and calls the window back no more.
TEST(GridFeed, AFeedLetGoOfUnderItsFailuresBoxAddsNothingAfterIt) {
    support::PlatformScope platform;
    const int batch = platform::CursorModel::kBatch;
    struct Case {
        const char* name;
        int readable;       // rows the cursor gives before it fails
        bool sessionEnds;   // another user's unlock closes the box
    } cases[] = {
        {"first page, unlock", 0, true},
        {"first page, answered", 3, false},
        {"later page, unlock", batch + 3, true},
        {"later page, answered", batch + 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.dialogs().clearMessages();
        QTableWidget grid(0, 1);
        auto feed = std::make_unique<modGlobal::GridFeed>(&grid, std::make_unique<BreaksAfter>(c.readable),
                                                          modGlobal::GridFeed::tableRows(&grid));
        int after = 0;
        feed->setAfterFetch([&] { ++after; });
        if (c.readable > batch) {
            ASSERT_EQ(feed->fetch(), batch);  // the first page
            after = 0;
        }
        int rowsUnderTheBox = -1;
        platform.dialogs().whileShown = [&](const support::RecordedMessage&) {
            rowsUnderTheBox = grid.rowCount();
            feed.reset();
            grid.setRowCount(0);
            if (c.sessionEnds) platform::endSession();
        };
        modGlobal::GridFeed* const reading = feed.get();
        int read = -1;
        const bool ended = !platform::runInSession([&] { read = reading->fetch(); });
        platform.dialogs().whileShown = nullptr;

        EXPECT_EQ(ended, c.sessionEnds);
        EXPECT_EQ(read, c.sessionEnds ? -1 : 0);  // unwound, or nothing given
        // The rows read before the failure were in the list under the box; none came after it.
        EXPECT_EQ(rowsUnderTheBox, c.readable);
        EXPECT_EQ(grid.rowCount(), 0);
        EXPECT_EQ(after, 0);
        ASSERT_EQ(platform.dialogs().messages().size(), 1u);
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(QStringLiteral("The list could not be read")));
    }
}

// A new search reads while the window's list waits (frmSearchExam, frmLabSearchPF, the pending
// list), and its read fails under a box while the window lets go of that list: the search does not
// take the place of what the window let go of, so the emptied list stays empty.
TEST(GridFeed, ASearchDoesNotTakeThePlaceOfAListLetGoOfUnderItsBox) {
    support::PlatformScope platform;
    const int batch = platform::CursorModel::kBatch;
    for (const bool sessionEnds : {false, true}) {
        SCOPED_TRACE(sessionEnds ? "unlock" : "answered");
        QTableWidget grid(0, 1);
        auto listed = std::make_unique<modGlobal::GridFeed>(&grid, std::make_unique<BreaksAfter>(10 * batch),
                                                            modGlobal::GridFeed::tableRows(&grid));
        ASSERT_EQ(listed->fetch(), batch);
        platform.dialogs().whileShown = [&](const support::RecordedMessage&) {
            listed.reset();
            grid.setRowCount(0);
            if (sessionEnds) platform::endSession();
        };
        std::optional<bool> replaced;
        platform::runInSession([&] {
            replaced = modGlobal::GridFeed::replaceIfAny(
                listed, std::make_unique<modGlobal::GridFeed>(&grid, std::make_unique<BreaksAfter>(3),
                                                              modGlobal::GridFeed::tableRows(&grid)));
        });
        platform.dialogs().whileShown = nullptr;
        EXPECT_EQ(replaced, sessionEnds ? std::nullopt : std::optional<bool>(false));
        EXPECT_EQ(listed, nullptr);
        EXPECT_EQ(grid.rowCount(), 0);
    }
}

}  // namespace
