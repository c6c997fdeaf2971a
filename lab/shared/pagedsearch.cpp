#include "lab/shared/pagedsearch.h"

#include <algorithm>
#include <stdexcept>

namespace modGlobal {

class PagedSearch::Rows : public platform::Cursor {
public:
    explicit Rows(std::shared_ptr<PagedSearch> search) : Cursor(search->fieldNames()), m_search(std::move(search)) {}
    // Each page is one statement read whole: nothing is held between them.
    bool keepsReadOpen() const override { return false; }

protected:
    bool fetch(QVector<QVariant>& row) override { return m_search->take(row); }

private:
    std::shared_ptr<PagedSearch> m_search;
};

PagedSearch::PagedSearch(std::shared_ptr<platform::Connection> connection, Query query, int pageSize)
    : m_connection(std::move(connection)), m_query(std::move(query)), m_pageSize(std::max(1, pageSize)) {}

std::shared_ptr<PagedSearch> PagedSearch::open(std::shared_ptr<platform::Connection> connection, Query query, int pageSize) {
    if (!connection) throw platform::DatabaseError(QStringLiteral("Not connected to the database."));
    std::shared_ptr<PagedSearch> search(new PagedSearch(std::move(connection), std::move(query), pageSize));
    if (!search->m_query.written.isEmpty()) {
        // The table's last row as it stands now: the rows up to it are the search's, whenever their
        // times say they were written. A table without a row yet gives none (no row is numbered at
        // or below a null), and the search finds nothing.
        const QString& written = search->m_query.written;
        platform::Recordset last =
            search->m_connection->query(QStringLiteral("SELECT max(") + written + QStringLiteral(") AS lastWritten") + search->m_query.from);
        search->m_lastWritten = last.eof() ? QVariant() : last.value(0);
    }
    search->readPage();
    return search;
}

std::unique_ptr<platform::Cursor> PagedSearch::rows() { return std::make_unique<Rows>(shared_from_this()); }

QVector<QVector<QVariant>> PagedSearch::unread() const { return m_page.mid(m_next); }

PagedSearch::Rest PagedSearch::past(bool toTheEnd) const {
    const bool descending = m_query.order == Order::Descending;
    const QVariant& start = descending ? m_query.high : m_query.low;
    const QVariant& end = descending ? m_query.low : m_query.high;
    Rest rest;
    const auto add = [&](const char* op, const QVariant& value) {
        rest.condition += QStringLiteral(" AND %1 %2 ?").arg(m_query.key, QLatin1String(op));
        rest.params << value;
    };
    if (!m_query.written.isEmpty()) {
        rest.condition += QStringLiteral(" AND %1 <= ?").arg(m_query.written);
        rest.params << m_lastWritten;
    }
    if (m_lastKey.isValid()) add(descending ? "<" : ">", m_lastKey);
    else if (!start.isNull()) add(descending ? "<=" : ">=", start);
    if (toTheEnd && !end.isNull()) add(descending ? ">=" : "<=", end);
    return rest;
}

std::optional<PagedSearch::Rest> PagedSearch::rest() const {
    if (m_lastPage) return std::nullopt;
    return past(true);
}

QString PagedSearch::whereWith(const QString& more) const {
    QString where = m_query.where.trimmed().isEmpty() ? QStringLiteral("1 = 1") : QStringLiteral("(%1)").arg(m_query.where);
    return QStringLiteral(" WHERE ") + where + more;
}

// One statement: the first `m_pageSize` keys past the last one read give the page's last key, and
// the page is every row from there back to the last one read, the whole group of that last key
// included. Fewer keys than asked for: the search has no rows after them. The page's rows are
// bounded by the page's own two keys alone: its last key lies within the search's range.
void PagedSearch::readPage() {
    const bool descending = m_query.order == Order::Descending;
    const Rest near = past(false), whole = past(true);
    const QString& key = m_query.key;
    const QString order = QStringLiteral(" ORDER BY ") + key + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    // Put together rather than by arg(): a `%` of the caller's text is no place for a value.
    const QString sql = QStringLiteral("SELECT ") + m_query.columns + m_query.from + whereWith(near.condition) +
                        QStringLiteral(" AND ") + key + (descending ? QStringLiteral(" >= (SELECT min(") : QStringLiteral(" <= (SELECT max(")) +
                        key + QStringLiteral(") FROM (SELECT TOP ") + QString::number(m_pageSize) + u' ' + key + m_query.from +
                        whereWith(whole.condition) + order + QStringLiteral(") AS pageKeys)") + order;
    const QVariantList values = m_query.params + near.params + m_query.params + whole.params;
    platform::Recordset page = m_connection->query(sql, values);
    const int keyField = page.fieldIndex(m_query.key);
    if (keyField < 0) throw std::logic_error("A paged search's columns must hold its key.");
    m_fields = page.fieldNames();
    m_page = page.rows();
    m_next = 0;
    ++m_pages;
    m_lastPage = m_page.size() < m_pageSize;
    if (!m_page.isEmpty()) m_lastKey = m_page.constLast().value(keyField);
}

bool PagedSearch::take(QVector<QVariant>& row) {
    if (m_next >= m_page.size()) {
        if (m_lastPage) return false;
        readPage();
        if (m_next >= m_page.size()) return false;
    }
    row = std::move(m_page[m_next++]);
    return true;
}

}  // namespace modGlobal
