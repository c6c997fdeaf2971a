/*
 * Shows a Cursor's rows as a table model filled in batches. A view's fetchMore has fetch read
 * kBatch rows and append them to m_read; the first failure is logged and handed to the failure
 * handler once. A cursor that keeps its read open is first swapped by readWhole for a WholeRows
 * copy drained to its end, which serves its rows and only then rethrows the failure that stopped
 * it.
 */
#include "platform/cursor_model.h"

#include "platform/dialogs.h"

#include <QDebug>

#include <utility>

namespace platform {

namespace {

// The rows a cursor gave up to its end, and the failure that ended them short, if one did.
class WholeRows : public Cursor {
public:
    explicit WholeRows(Cursor& rows) : Cursor(rows.fieldNames()) {
        // A failure while draining is kept, not thrown, so the rows already read are still served.
        try {
            while (rows.next()) m_rows.push_back(rows.row());
        } catch (...) {
            m_failure = std::current_exception();
        }
    }
    bool keepsReadOpen() const override { return false; }

protected:
    bool fetch(QVector<QVariant>& row) override {
        if (m_next < m_rows.size()) {
            row = std::move(m_rows[m_next++]);
            return true;
        }
        m_rows.clear();
        m_next = 0;
        // The failure is rethrown once, after the last served row; exchange clears it, so a later
        // call only reports the end.
        if (m_failure) std::rethrow_exception(std::exchange(m_failure, nullptr));
        return false;
    }

private:
    QVector<QVector<QVariant>> m_rows;
    qsizetype m_next = 0;
    std::exception_ptr m_failure;
};

}  // namespace

std::unique_ptr<Cursor> readWhole(std::unique_ptr<Cursor> rows, qint64* read) {
    auto whole = std::make_unique<WholeRows>(*rows);
    // The count is taken from the drained cursor before it is destroyed on return.
    if (read) *read = rows->rowsRead();
    return whole;
}

CursorModel::CursorModel(std::unique_ptr<Cursor> rows, QStringList fields, QStringList headings, QObject* parent)
    : QAbstractTableModel(parent), m_rows(std::move(rows)), m_headings(std::move(headings)) {
    for (const QString& field : fields) m_fieldOfColumn << m_rows->fieldIndex(field);
}

int CursorModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_read.size()); }
int CursorModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_fieldOfColumn.size()); }

QVariant CursorModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const int field = m_fieldOfColumn.value(index.column(), -1);
    // A column whose field index is negative shows empty text.
    return field < 0 ? QString() : m_read.at(index.row()).value(field).toString();
}

QVariant CursorModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return m_headings.value(section);
}

bool CursorModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_failed && !ended() && !m_rows->atEnd();
}

void CursorModel::fetchMore(const QModelIndex& parent) {
    // Asked by a view as it scrolls: the failure's message (setFailureHandler) is a user action's.
    if (!parent.isValid()) runInSession([this] { fetch(kBatch); });
}

int CursorModel::fetch(int count) {
    if (ended()) return 0;
    const Call call(*this);
    QVector<QVector<QVariant>> more;
    try {
        // After the swap m_rows is a WholeRows, whose keepsReadOpen is false, so the swap happens
        // only on the first batch.
        if (m_rows->keepsReadOpen()) m_rows = readWhole(std::move(m_rows), &m_readWhole);
        while (int(more.size()) < count && !m_failed && m_rows->next()) more.push_back(m_rows->row());
    } catch (const DatabaseError& e) {
        m_failed = true;
        m_error = e.description();
    } catch (const std::exception& e) {
        m_failed = true;
        m_error = QString::fromUtf8(e.what());
    }
    if (!more.isEmpty()) {
        beginInsertRows({}, int(m_read.size()), int(m_read.size() + more.size()) - 1);
        m_read += more;
        endInsertRows();
    }
    // The rows read before the failure stay in the list; the user is told that it stops short.
    if (m_failed && !m_reported) {
        // Set first, so the failure is logged and handed on once, however often fetch runs again.
        m_reported = true;
        qDebug() << "List:" << m_error;
        // Last: the handler's box may stand while the model's owner lets go of it.
        if (m_onFailure) m_onFailure(m_error);
    }
    return int(more.size());
}

QString CursorModel::failureMessage(const QString& description, int rowsShown) {
    // rowsShown 0 gives the short form; 40 gives "...it shows the first 40 rows only:
    // <description>".
    if (rowsShown == 0) return QStringLiteral("The list could not be read: %1").arg(description);
    return QStringLiteral("The list could not be read to its end; it shows the first %1 rows only: %2")
        .arg(rowsShown)
        .arg(description);
}

Record CursorModel::record(int index) const {
    Record record;
    const auto& values = m_read.at(index);
    // Field names come from m_rows, which a WholeRows copies from the drained cursor; a row
    // shorter than the field count gives null values.
    for (int i = 0; i < m_rows->fieldCount(); ++i) record.set(m_rows->fieldNames().at(i), values.value(i));
    return record;
}

}  // namespace platform
