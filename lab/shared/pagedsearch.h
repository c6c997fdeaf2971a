// A long search read a page at a time, each page one statement read whole, so that no read of the
// database stays open between pages. A cursor left reading while its list stays open holds the
// database where it stood when the read began: the embedded database's log then grows under every
// other workstation's saves for as long as the window is open, and this workstation's own next save
// fails, or waits on the rest of the read, once anyone else has saved meanwhile.
//
// The pages follow each other by the value of one column of the rows (their key: a time, a name),
// never by a row's position or a key the table may lack: the next page holds the rows past the last
// key read. A page ends on a whole group of rows of the same key (it holds more rows than asked for
// when the group goes on past them), so that rows of equal key are never split between two pages,
// where one would be lost or read twice. The search's range of keys is its own, not a condition of
// the caller's: a page's statement bounds the key once on each side (an engine that meets two lower
// bounds of one column may take the wrong one and read the whole range for every page).
//
// A search of the rows written up to now is bounded by what the table held when it was opened, by
// the number the table gives each row as it is written, never by a time: the times of a log are
// written by each workstation's clock, and a clock ahead of this one's would keep a row written
// before the search out of it, one behind would let a row written after it in. A row written since
// is none of its rows however far the list is read, and none of what is left of it.
//
// A GridFeed reads it through rows(). What is left of it past the rows handed out (unread() and
// rest()) lets a window do something with the whole search (print it) as the list would show it,
// without reading it all into the workstation.
#pragma once

#include "platform/cursor_model.h"
#include "platform/database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>

namespace modGlobal {

class PagedSearch : public std::enable_shared_from_this<PagedSearch> {
public:
    enum class Order { Descending, Ascending };
    struct Query {
        // What each row holds ("TransDate, UserId, fn_X(UserId) AS [User]"): the key among them.
        QString columns;
        // " FROM <table>", and the conditions on its rows besides the key's range ("Department = ? AND
        // Remarks LIKE ?"; empty: none), with `?` for `params`.
        QString from;
        QString where;
        QVariantList params;
        // The column the pages follow, as the statement names it and as `columns` returns it; never
        // null. The rows come in its order; rows of equal key in whatever order the database gives.
        QString key;
        Order order = Order::Descending;
        // The keys of the search, both taken; a null one leaves that side open.
        QVariant low;
        QVariant high;
        // The column that numbers the table's rows in the order they are written (its identity), as
        // the statement names it; empty: every row the pages come to, whenever it was written. Named,
        // the search holds the rows the table held when it was opened, and no row written since.
        QString written = {};
    };

    // Reads what the table holds (when the query names the column that numbers its rows), then the
    // first page. DatabaseError when either could not be read; nothing is held then.
    static std::shared_ptr<PagedSearch> open(std::shared_ptr<platform::Connection> connection, Query query,
                                             int pageSize = platform::CursorModel::kBatch);

    const QStringList& fieldNames() const { return m_fields; }
    // The rows in the key's order, for one reader (a GridFeed): the rows of the pages read, and the
    // next page read when they have all been handed out. A page that cannot be read raises
    // DatabaseError; the rows handed out before stay handed out, and the page is read again when
    // asked again.
    std::unique_ptr<platform::Cursor> rows();

    // The rows read from the database and not handed out yet, in order: the rest of the last page.
    QVector<QVector<QVariant>> unread() const;
    // The search's rows that were not read from the database yet, after those of unread(): the
    // conditions to add after the query's own (" AND <written> <= ? AND <key> < ? AND <key> >= ?")
    // and their values. None once the last page was read.
    struct Rest {
        QString condition;
        QVariantList params;
    };
    std::optional<Rest> rest() const;
    // Pages read from the database so far.
    int pagesRead() const { return m_pages; }

private:
    class Rows;
    PagedSearch(std::shared_ptr<platform::Connection> connection, Query query, int pageSize);
    // The conditions of the rows past those read: written by the time the search was opened, and
    // their key from the last key read (or the start of the range, before the first page) and,
    // `toTheEnd`, to the end of the range.
    Rest past(bool toTheEnd) const;
    // " WHERE " and the query's own conditions with `more`, each " AND …".
    QString whereWith(const QString& more) const;
    void readPage();
    bool take(QVector<QVariant>& row);

    std::shared_ptr<platform::Connection> m_connection;
    Query m_query;
    int m_pageSize;
    QStringList m_fields;
    QVector<QVector<QVariant>> m_page;
    qsizetype m_next = 0;  // the first row of m_page not handed out
    QVariant m_lastKey;    // of the last page read; invalid before the first
    QVariant m_lastWritten;  // the number of the last row the table held when the search was opened
    bool m_lastPage = false;
    int m_pages = 0;
};

}  // namespace modGlobal
