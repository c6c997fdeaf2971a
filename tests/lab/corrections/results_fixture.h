// Result deletion and the request status browser on the demo hospital: the stand-in components, the report
// definitions of the source tree, scripted dialogs, the server clock at the moment the demo rows
// were written around, and a signed-in user whose rights letters a test chooses.
#pragma once

#include "lab/shell/modShell.h"
#include "tests/lab/charging/entry_fixture.h"

namespace correctionstest {

class LetteredUser : public sharedtest::FakeCurrentUser {
public:
    QString letters = QStringLiteral("A");
    bool Have_Rights(const QString& letter) const override { return letters.contains(letter); }
};

class ResultCorrectionsTest : public requeststest::EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        conn->setClock(QDateTime::currentDateTime());
        lettered->connection = conn;
        lettered->employeeCode = QStringLiteral("MT01");
        lab::G().gobjCurrentUser = lettered;
        conn->setCommandLogging(true);
    }
    void TearDown() override {
        shell::clearWindowRegistry();
        EntryTest::TearDown();
    }
    QVariant scalar(const QString& sql, const QVariantList& params = {}) {
        return conn->queryNative(sql, params).value(0);
    }
    // The audit lines written since the test began, by their remarks.
    QStringList auditLines() const {
        QStringList out;
        for (const auto& e : support::loggedCalls(conn, "BUILD_FILE..spBuild_LogUserUpdate")) out << e.params.value(2).toString();
        return out;
    }

    std::shared_ptr<LetteredUser> lettered = std::make_shared<LetteredUser>();
};

}  // namespace correctionstest
