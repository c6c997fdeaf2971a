// A connection that answers each command from a script: the rows a procedure or a query returns
// are set per command (procedure name or statement text, matched without regard to case), and every
// command is recorded with its bound values.
#pragma once

#include "platform/database.h"

#include <QMap>
#include <QString>
#include <QVariantList>

#include <vector>

namespace pricingtest {

struct SentCommand {
    QString text;
    QVariantList params;
};

class FakeConnection : public platform::Connection {
public:
    void answer(const QString& command, platform::Recordset rows) { m_answers.insert(command.toLower(), rows); }
    void fail(const QString& command, const QString& description) { m_failures.insert(command.toLower(), description); }
    const std::vector<SentCommand>& sent() const { return m_sent; }
    void clearSent() { m_sent.clear(); }

    platform::Recordset query(const QString& sql, const QVariantList& params = {}) override { return run(sql, params); }
    platform::Recordset call(const QString& procedure, const QVariantList& params = {}) override {
        return run(procedure, params);
    }
    int execute(const QString& sql, const QVariantList& params = {}) override {
        run(sql, params);
        return 0;
    }
    void beginTrans() override {}
    void commitTrans() override {}
    void rollbackTrans() override {}
    bool inTransaction() const override { return false; }
    bool isOpen() const override { return m_open; }
    void close() override { m_open = false; }
    std::unique_ptr<platform::Connection> openAnother() const override { return nullptr; }
    QString defaultDatabase() const override { return QStringLiteral("LABORATORY"); }
    int commandTimeout() const override { return 120; }
    void setCommandTimeout(int) override {}
    QString describe() const override { return QStringLiteral("scripted"); }

private:
    platform::Recordset run(const QString& text, const QVariantList& params) {
        m_sent.push_back({text, params});
        const QString key = text.toLower();
        if (m_failures.contains(key)) throw platform::DatabaseError(m_failures.value(key), text);
        return m_answers.value(key);
    }
    QMap<QString, platform::Recordset> m_answers;
    QMap<QString, QString> m_failures;
    std::vector<SentCommand> m_sent;
    bool m_open = true;
};

// One row of named values.
inline platform::Recordset oneRow(const QStringList& names, const QVector<QVariant>& values) {
    return platform::Recordset(names, {values});
}

}  // namespace pricingtest
