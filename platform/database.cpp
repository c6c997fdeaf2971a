#include "platform/database.h"

#include <QSet>

namespace platform {

void Connection::setDefaultDatabase(const QString& name) {
    if (name.compare(defaultDatabase(), Qt::CaseInsensitive) != 0)
        throw DatabaseError(QStringLiteral("This connection works in the database %1 only, not %2.")
                                .arg(defaultDatabase(), name));
}

DatabaseError::DatabaseError(const QString& description, const QString& command)
    : std::runtime_error(description.toStdString()), m_description(description), m_command(command) {}

namespace {

// A character as names are matched: letters without regard to case, as the server matches them.
inline char16_t folded(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
    return c.toCaseFolded().unicode();
}

// Field names are short and differ mostly at their ends ("RateA", "RateB"): the length and the two
// characters at each end tell them apart well enough, at a fraction of hashing every character.
size_t foldedHash(QStringView name) {
    const qsizetype n = name.size();
    size_t h = size_t(n) * 0x9E3779B97F4A7C15ull;
    if (n == 0) return h;
    const char16_t ends[4] = {folded(name[0]), folded(name[n > 1 ? 1 : 0]), folded(name[n - 1]),
                              folded(name[n > 1 ? n - 2 : 0])};
    for (char16_t c : ends) h = (h ^ c) * 1099511628211ull;
    return h ^ (h >> 29);
}

bool sameFolded(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    if (a == b) return true;  // the usual case: the name as the command spelled it
    for (qsizetype i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i])) return false;
    return true;
}

}  // namespace

FieldIndex::FieldIndex(QStringList names) : m_names(std::move(names)) {
    size_t size = 8;
    while (size < size_t(m_names.size()) * 2) size *= 2;
    m_slots.assign(size, -1);
    for (int i = 0; i < m_names.size(); ++i) {
        if (find(m_names[i]) >= 0) continue;  // a second field of the same name is never found
        size_t slot = foldedHash(m_names[i]) & (size - 1);
        while (m_slots[slot] >= 0) slot = (slot + 1) & (size - 1);
        m_slots[slot] = i;
    }
}

int FieldIndex::find(QStringView name) const {
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = foldedHash(name) & mask; m_slots[slot] >= 0; slot = (slot + 1) & mask)
        if (sameFolded(m_names[m_slots[slot]], name)) return m_slots[slot];
    return -1;
}

Recordset::Recordset(QStringList fieldNames, QVector<QVector<QVariant>> rows)
    : m_fields(std::move(fieldNames)), m_rows(std::move(rows)) {}

Recordset::Recordset(std::shared_ptr<const FieldIndex> fields, QVector<QVector<QVariant>> rows)
    : m_fields(fields ? fields->names() : QStringList()), m_index(std::move(fields)), m_rows(std::move(rows)) {}

void Recordset::moveNext() {
    if (m_pos < m_rows.size()) ++m_pos;
}
void Recordset::movePrevious() {
    if (m_pos >= 0) --m_pos;
}
void Recordset::moveFirst() { m_pos = 0; }
void Recordset::moveLast() { m_pos = m_rows.isEmpty() ? 0 : int(m_rows.size()) - 1; }
void Recordset::setPosition(int row) { m_pos = std::clamp(row, -1, int(m_rows.size())); }

int Recordset::fieldIndex(const QString& name) const {
    if (m_index) return m_index->find(name);
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int Recordset::requireField(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DatabaseError(QStringLiteral("Item cannot be found in the collection corresponding to the "
                                           "requested name or ordinal. (%1)").arg(name));
    return i;
}

const QVector<QVariant>& Recordset::current() const {
    if (eof() || bof())
        throw DatabaseError(QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                           "deleted. Requested operation requires a current record."));
    return m_rows.at(m_pos);
}

QVariant Recordset::value(int index) const {
    const auto& r = current();
    if (index < 0 || index >= r.size())
        throw DatabaseError(QStringLiteral("Item cannot be found in the collection corresponding to the "
                                           "requested name or ordinal. (%1)").arg(index));
    return r.at(index);
}
QVariant Recordset::value(const QString& name) const { return value(requireField(name)); }

namespace {
// A field's value as text: NULL reads as empty text, a picture as Latin-1.
QString textOf(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QByteArray) return QString::fromLatin1(v.toByteArray());
    return v.toString();
}
}  // namespace

QString Recordset::text(int index) const { return textOf(value(index)); }
QString Recordset::text(const QString& name) const { return text(requireField(name)); }

bool Recordset::isNull(int index) const { return value(index).isNull(); }
bool Recordset::isNull(const QString& name) const { return value(name).isNull(); }

Transaction::Transaction(Connection& connection) : m_connection(connection) { m_connection.beginTrans(); }

Transaction::~Transaction() {
    if (!m_active) return;
    try {
        m_connection.rollbackTrans();
    } catch (...) {
        // A destructor must not throw; the connection reports its own state on the next command.
    }
}

void Transaction::commit() {
    if (!m_active) return;
    m_connection.commitTrans();
    m_active = false;
}

void Transaction::rollback() {
    if (!m_active) return;
    m_active = false;
    m_connection.rollbackTrans();
}

Cursor::Cursor(QStringList fieldNames) : m_fields(std::move(fieldNames)) {}

int Cursor::fieldIndex(const QString& name) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool Cursor::next() {
    m_current = false;
    if (m_end) return false;
    if (!fetch(m_row)) {
        m_end = true;
        m_row.clear();
        return false;
    }
    m_current = true;
    ++m_read;
    return true;
}

const QVector<QVariant>& Cursor::row() const {
    if (!m_current)
        throw DatabaseError(QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                           "deleted. Requested operation requires a current record."));
    return m_row;
}

QVariant Cursor::value(int index) const {
    const auto& r = row();
    if (index < 0 || index >= r.size())
        throw DatabaseError(QStringLiteral("Item cannot be found in the collection corresponding to the "
                                           "requested name or ordinal. (%1)").arg(index));
    return r.at(index);
}

QVariant Cursor::value(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DatabaseError(QStringLiteral("Item cannot be found in the collection corresponding to the "
                                           "requested name or ordinal. (%1)").arg(name));
    return value(i);
}

QString Cursor::text(int index) const { return textOf(value(index)); }
QString Cursor::text(const QString& name) const { return textOf(value(name)); }

Recordset Cursor::readAll() {
    QVector<QVector<QVariant>> rows;
    while (next()) rows.push_back(m_row);
    return Recordset(m_fields, std::move(rows));
}

RecordsetCursor::RecordsetCursor(Recordset rows) : Cursor(rows.fieldNames()), m_rows(std::move(rows)) {}

bool RecordsetCursor::fetch(QVector<QVariant>& row) {
    if (m_next >= m_rows.recordCount()) return false;
    row = m_rows.row(m_next++);
    return true;
}

std::unique_ptr<Cursor> Connection::openCursor(const QString& sql, const QVariantList& params) {
    return std::make_unique<RecordsetCursor>(query(sql, params));
}

std::unique_ptr<Cursor> Connection::openCallCursor(const QString& procedure, const QVariantList& params) {
    return std::make_unique<RecordsetCursor>(call(procedure, params));
}

std::unique_ptr<Cursor> Connection::openReadOnlyCursor(const QString& sql, const QVariantList& params) {
    requireReadingStatement(sql);
    return openCursor(sql, params);
}

Recordset Connection::queryReadOnly(const QString& sql, const QVariantList& params) {
    return openReadOnlyCursor(sql, params)->readAll();
}

void requireReadingStatement(const QString& sql) {
    const auto refuse = [&](const QString& why) {
        throw DatabaseError(QStringLiteral("A report's data command must be one statement that only reads: %1").arg(why),
                            sql);
    };
    // Reserved words that make a statement write, run other code or reach another server or file
    // (none can name a column without brackets).
    static const QSet<QString> writing = {
        QStringLiteral("insert"),   QStringLiteral("update"),       QStringLiteral("delete"),
        QStringLiteral("merge"),    QStringLiteral("into"),         QStringLiteral("truncate"),
        QStringLiteral("drop"),     QStringLiteral("alter"),        QStringLiteral("create"),
        QStringLiteral("exec"),     QStringLiteral("execute"),      QStringLiteral("declare"),
        QStringLiteral("set"),      QStringLiteral("grant"),        QStringLiteral("revoke"),
        QStringLiteral("deny"),     QStringLiteral("use"),          QStringLiteral("dbcc"),
        QStringLiteral("backup"),   QStringLiteral("restore"),      QStringLiteral("kill"),
        QStringLiteral("shutdown"), QStringLiteral("waitfor"),      QStringLiteral("openrowset"),
        QStringLiteral("opendatasource"), QStringLiteral("openquery"), QStringLiteral("openxml"),
        QStringLiteral("bulk"),     QStringLiteral("reconfigure"),  QStringLiteral("begin"),
        QStringLiteral("commit"),   QStringLiteral("rollback"),     QStringLiteral("save"),
        QStringLiteral("goto"),     QStringLiteral("print"),        QStringLiteral("raiserror")};
    QString first;
    bool ended = false;  // a ';' has closed the statement
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0) refuse(QStringLiteral("a comment is not closed"));
            i = end + 2;
        } else if (c == u'\'' || c == u'[' || c == u'"') {
            // A string, a bracketed or a quoted name: read over it (a doubled closing mark stays inside).
            const QChar close = c == u'[' ? u']' : c;
            qsizetype j = i + 1;
            for (;; ++j) {
                if (j >= n) refuse(QStringLiteral("a quoted text is not closed"));
                if (sql[j] == close) {
                    if (j + 1 < n && sql[j + 1] == close) {
                        ++j;
                        continue;
                    }
                    break;
                }
            }
            if (ended) refuse(QStringLiteral("it holds more than one statement"));
            i = j + 1;
        } else if (c == u';') {
            ended = true;
            ++i;
        } else {
            if (ended) refuse(QStringLiteral("it holds more than one statement"));
            if (c.isLetter() || c == u'_' || c == u'@' || c == u'#') {
                qsizetype j = i;
                while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'@' || sql[j] == u'#' ||
                                 sql[j] == u'$'))
                    ++j;
                const QString word = sql.mid(i, j - i).toLower();
                if (first.isEmpty()) first = word;
                if (writing.contains(word)) refuse(QStringLiteral("\"%1\" is not allowed").arg(sql.mid(i, j - i)));
                i = j;
            } else {
                if (first.isEmpty()) first = QString(c);
                ++i;
            }
        }
    }
    if (first != QLatin1String("select") && first != QLatin1String("with"))
        refuse(QStringLiteral("it does not start with SELECT"));
}

}  // namespace platform
