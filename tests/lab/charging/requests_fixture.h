// The demo hospital as the shared connection, a signed-in receptionist and scripted dialogs, for
// one test of request entry; everything is put back when the test ends.
#pragma once

#include "lab/shared/globals.h"
#include "tests/lab/shared/doubles.h"
#include "tests/support/localdb_fixture.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace requeststest {

class RequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        lab::resetGlobals();
        conn = openDatabase();
        user->connection = conn;
        user->employeeCode = QStringLiteral("RC01");
        lab::G().gobjCurrentUser = user;
        lab::G().gcnnMain = conn;
        lab::G().gstrDeptCode = QStringLiteral("LB");
    }
    void TearDown() override { lab::resetGlobals(); }
    // The demo hospital the test works on: in memory, unless a test needs a data folder's file.
    virtual std::shared_ptr<localdb::LocalConnection> openDatabase() { return support::demoDatabase(); }

    int counter(const QString& employee = {}) {
        platform::Recordset rs =
            employee.isEmpty()
                ? conn->queryNative(QStringLiteral("SELECT ChargeSlip FROM Laboratory.tbLabSlip"))
                : conn->queryNative(QStringLiteral("SELECT ChargeSlip FROM Laboratory.tbChargeslip WHERE EmployeeID = ?1"),
                                    {employee});
        return rs.eof() ? -1 : rs.value(0).toInt();
    }

    support::PlatformScope platform;
    std::shared_ptr<localdb::LocalConnection> conn;
    std::shared_ptr<sharedtest::FakeCurrentUser> user = std::make_shared<sharedtest::FakeCurrentUser>();
};

}  // namespace requeststest
