// A connection without a database: it answers each command from a script and records every command
// with its bound values, so that tests (and benchmarks) can check command texts and argument lists
// without the stand-in database.
#pragma once

#include "platform/database.h"

#include <QMap>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <functional>

namespace support {

struct SentCommand {
    bool procedure = false;
    QString text;  // the statement, or the procedure's name
    QVariantList params;
};

// A cursor of one column, "Code", whose rows are 1, 2, ... and whose read after the first `rows`
// fails as a lost connection does.
struct BreaksAfter : platform::Cursor {
    explicit BreaksAfter(int rows) : Cursor({"Code"}), rows(rows) {}
    bool fetch(QVector<QVariant>& row) override {
        if (++n > rows) throw platform::DatabaseError(QStringLiteral("connection lost"));
        row = {n};
        return true;
    }
    int rows, n = 0;
};

class ScriptedConnection : public platform::Connection {
public:
    // Rows for one command (procedure name or statement text, matched without regard to case).
    void answer(const QString& command, platform::Recordset rows) { m_answers.insert(command.toLower(), rows); }
    // Makes one command raise DatabaseError with `description`.
    void fail(const QString& command, const QString& description) { m_failures.insert(command.toLower(), description); }
    // Rows for every command that has no answer of its own (default: none).
    std::function<platform::Recordset(const SentCommand&)> respond;
    // When set, every command raises DatabaseError with this description.
    QString failWith;
    // The database of bare names.
    QString database = QStringLiteral("LABORATORY");

    // Every command, in order.
    QVector<SentCommand> log;
    const QVector<SentCommand>& sent() const { return log; }
    void clearSent() { log.clear(); }

    // When set, cursors hand out the scripted rows one at a time, as a server streams them, and
    // rowsFetched counts the rows they handed out.
    bool streams = false;
    qint64 rowsFetched = 0;

    platform::Recordset query(const QString& sql, const QVariantList& params = {}) override {
        return run({false, sql, params});
    }
    std::unique_ptr<platform::Cursor> openCursor(const QString& sql, const QVariantList& params = {}) override {
        if (!streams) return Connection::openCursor(sql, params);
        return std::make_unique<CountingCursor>(run({false, sql, params}), rowsFetched);
    }
    platform::Recordset call(const QString& procedure, const QVariantList& params = {}) override {
        return run({true, procedure, params});
    }
    std::unique_ptr<platform::Cursor> openCallCursor(const QString& procedure, const QVariantList& params = {}) override {
        if (!streams) return Connection::openCallCursor(procedure, params);
        return std::make_unique<CountingCursor>(run({true, procedure, params}), rowsFetched);
    }
    int execute(const QString& sql, const QVariantList& params = {}) override {
        run({false, sql, params});
        return 0;
    }
    void beginTrans() override {}
    void commitTrans() override {}
    void rollbackTrans() override {}
    bool inTransaction() const override { return false; }
    bool isOpen() const override { return m_open; }
    void close() override { m_open = false; }
    std::unique_ptr<platform::Connection> openAnother() const override { return std::make_unique<ScriptedConnection>(); }
    QString defaultDatabase() const override { return database; }
    void setDefaultDatabase(const QString& name) override { database = name; }
    int commandTimeout() const override { return 120; }
    void setCommandTimeout(int) override {}
    QString describe() const override { return QStringLiteral("scripted"); }

private:
    class CountingCursor : public platform::Cursor {
    public:
        CountingCursor(platform::Recordset rows, qint64& fetched)
            : Cursor(rows.fieldNames()), m_rows(std::move(rows)), m_fetched(fetched) {}

    protected:
        bool fetch(QVector<QVariant>& row) override {
            if (m_next >= m_rows.recordCount()) return false;
            row = m_rows.row(m_next++);
            ++m_fetched;
            return true;
        }

    private:
        platform::Recordset m_rows;
        qint64& m_fetched;
        int m_next = 0;
    };

    platform::Recordset run(const SentCommand& c) {
        log << c;
        if (!failWith.isEmpty()) throw platform::DatabaseError(failWith, c.text);
        const QString key = c.text.toLower();
        if (m_failures.contains(key)) throw platform::DatabaseError(m_failures.value(key), c.text);
        if (m_answers.contains(key)) return m_answers.value(key);
        return respond ? respond(c) : platform::Recordset();
    }

    QMap<QString, platform::Recordset> m_answers;
    QMap<QString, QString> m_failures;
    bool m_open = true;
};

// One row of named values.
inline platform::Recordset oneRow(const QStringList& names, const QVector<QVariant>& values) {
    return platform::Recordset(names, {values});
}

}  // namespace support
