// A connection that answers every command from a function and records what it was asked, so that
// report tests need no database and can check the command text and its bound values.
#pragma once

#include "platform/database.h"

#include <functional>

namespace reporting_test {

struct Command {
    bool procedure = false;
    QString text;
    QVariantList params;
};

class FakeConnection : public platform::Connection {
public:
    std::function<platform::Recordset(const Command&)> answer = [](const Command&) { return platform::Recordset(); };
    QVector<Command> log;
    QString failWith;  // when set, every command raises DatabaseError with this description

    platform::Recordset query(const QString& sql, const QVariantList& params) override { return run({false, sql, params}); }
    platform::Recordset call(const QString& procedure, const QVariantList& params) override {
        return run({true, procedure, params});
    }
    int execute(const QString& sql, const QVariantList& params) override {
        run({false, sql, params});
        return 0;
    }
    void beginTrans() override {}
    void commitTrans() override {}
    void rollbackTrans() override {}
    bool inTransaction() const override { return false; }
    bool isOpen() const override { return true; }
    void close() override {}
    std::unique_ptr<platform::Connection> openAnother() const override { return std::make_unique<FakeConnection>(); }
    QString defaultDatabase() const override { return QStringLiteral("LABORATORY"); }
    int commandTimeout() const override { return 120; }
    void setCommandTimeout(int) override {}
    QString describe() const override { return QStringLiteral("fake"); }

private:
    platform::Recordset run(const Command& c) {
        log << c;
        if (!failWith.isEmpty()) throw platform::DatabaseError(failWith, c.text);
        return answer(c);
    }
};

}  // namespace reporting_test
