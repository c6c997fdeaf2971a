#include "lab/shared/pagedsearch.h"

#include <algorithm>
#include <stdexcept>

namespace modGlobal {

class PagedSearch::Rows : public platform::Cursor {
public:
    explicit Rows(std::shared_ptr<PagedSearch> search) : Cursor(search->fieldNames()), m_search(std::move(search)) {}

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
    search->readPage();
    return search;
}

std::unique_ptr<platform::Cursor> PagedSearch::rows() { return std::make_unique<Rows>(shared_from_this()); }

QVector<QVector<QVariant>> PagedSearch::unread() const { return m_page.mid(m_next); }

std::optional<PagedSearch::Rest> PagedSearch::past() const {
    const bool descending = m_query.order == Order::Descending;
    if (m_lastKey.isValid())
        return Rest{QStringLiteral(" AND %1 %2 ?").arg(m_query.key, descending ? QStringLiteral("<") : QStringLiteral(">")),
                    {m_lastKey}};
    if (!m_query.bound.isNull())
        return Rest{QStringLiteral(" AND %1 %2 ?").arg(m_query.key, descending ? QStringLiteral("<=") : QStringLiteral(">=")),
                    {m_query.bound}};
    return std::nullopt;
}

std::optional<PagedSearch::Rest> PagedSearch::rest() const {
    if (m_lastPage) return std::nullopt;
    return past();
}

// One statement: the first `m_pageSize` keys past the last one read give the page's last key, and
// the page is every row from there back to the last one read, the whole group of that last key
// included. Fewer keys than asked for: the search has no rows after them.
void PagedSearch::readPage() {
    const bool descending = m_query.order == Order::Descending;
    const std::optional<Rest> after = past();
    const QString where = m_query.fromWhere + (after ? after->condition : QString());
    const QString direction = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    const QString sql =
        QStringLiteral("SELECT %1 %2 AND %3 %4 (SELECT %5(%3) FROM (SELECT TOP %6 %3 %2 ORDER BY %3%7) AS pageKeys) ORDER BY %3%7")
            .arg(m_query.columns, where, m_query.key, descending ? QStringLiteral(">=") : QStringLiteral("<="),
                 descending ? QStringLiteral("min") : QStringLiteral("max"))
            .arg(m_pageSize)
            .arg(direction);
    QVariantList values = m_query.params;
    if (after) values += after->params;
    values += values;
    platform::Recordset page = m_connection->query(sql, values);
    const int keyField = page.fieldIndex(m_query.key);
    if (keyField < 0) throw std::logic_error("A paged search's columns must hold its key.");
    m_fields = page.fieldNames();
    m_keyField = keyField;
    m_page = page.rows();
    m_next = 0;
    ++m_pages;
    m_lastPage = m_page.size() < m_pageSize;
    if (!m_page.isEmpty()) m_lastKey = m_page.constLast().value(m_keyField);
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
