// A fresh stand-in database as the shared connection, a signed-in user and scripted dialogs, for
// one test; everything is put back when the test ends.
#pragma once

#include "doubles.h"
#include "lab/shared/globals.h"
#include "tests/support/localdb_fixture.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace sharedtest {

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        lab::resetGlobals();
        conn = support::freshDatabase();
        user->connection = conn;
        lab::G().gobjCurrentUser = user;
        lab::G().gcnnMain = conn;
        lab::G().gstrDeptCode = QStringLiteral("LB");
    }
    void TearDown() override { lab::resetGlobals(); }

    // The commands sent since the last clear, as the program wrote them.
    const QVector<localdb::CommandLogEntry>& log() const { return conn->commandLog(); }
    const localdb::CommandLogEntry& lastCommand() const { return conn->commandLog().back(); }
    int count(const QString& sql, const QVariantList& params = {}) {
        platform::Recordset rs = conn->queryNative(sql, params);
        return rs.value(0).toInt();
    }

    support::PlatformScope platform;
    std::shared_ptr<localdb::LocalConnection> conn;
    std::shared_ptr<FakeCurrentUser> user = std::make_shared<FakeCurrentUser>();
};

}  // namespace sharedtest
