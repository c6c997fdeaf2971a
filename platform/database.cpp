#include "platform/database.h"

namespace platform {

void Connection::setDefaultDatabase(const QString& name) {
    if (name.compare(defaultDatabase(), Qt::CaseInsensitive) != 0)
        throw DatabaseError(QStringLiteral("This connection works in the database %1 only, not %2.")
                                .arg(defaultDatabase(), name));
}

DatabaseError::DatabaseError(const QString& description, const QString& command)
    : std::runtime_error(description.toStdString()), m_description(description), m_command(command) {}

Recordset::Recordset(QStringList fieldNames, QVector<QVector<QVariant>> rows)
    : m_fields(std::move(fieldNames)), m_rows(std::move(rows)) {}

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

QString Recordset::text(int index) const {
    const QVariant v = value(index);
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QByteArray) return QString::fromLatin1(v.toByteArray());
    return v.toString();
}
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

}  // namespace platform
