// Password hashes: argon2id strings with their own salt and cost, stored only as hashes.
#include "components_fixture.h"

#include <functional>

using namespace componentstest;

TEST(Passwords, HashIsSaltedArgon2idAndVerifiesOnlyItsPassword) {
    support::useCheapPasswordHashes();
    const QString a = components::hashPassword(kPassword);
    const QString b = components::hashPassword(kPassword);
    EXPECT_TRUE(a.startsWith(QStringLiteral("$argon2id$"))) << a.toStdString();
    EXPECT_NE(a, b) << "each hash has its own salt";
    EXPECT_FALSE(a.contains(kPassword));
    EXPECT_TRUE(components::verifyPassword(a, kPassword));
    EXPECT_TRUE(components::verifyPassword(b, kPassword));
    EXPECT_FALSE(components::verifyPassword(a, kPassword + QLatin1Char(' ')));
    EXPECT_FALSE(components::verifyPassword(a, kPassword.toLower()));
}

TEST(Passwords, HashOfEitherCostVerifies) {
    // The first start hashes with the full cost and a test with the minimum: both must verify. No
    // variable of the environment lowers the program's cost.
    qputenv("LAB_FAST_HASH", "1");
    components::setHashCost(components::HashCost::Interactive);
    const QString full = components::hashPassword(kPassword);
    qunsetenv("LAB_FAST_HASH");
    // libsodium's interactive limits: 64 MiB (m is in KiB) and two passes.
    EXPECT_TRUE(full.contains(QStringLiteral("$m=65536,t=2,"))) << full.toStdString();
    support::useCheapPasswordHashes();
    const QString fast = components::hashPassword(kPassword);
    EXPECT_NE(full.section(QLatin1Char('$'), 3, 3), fast.section(QLatin1Char('$'), 3, 3)) << "the costs differ";
    EXPECT_TRUE(components::verifyPassword(full, kPassword));
    EXPECT_TRUE(components::verifyPassword(fast, kPassword));
}

// An unknown user's password is checked against the stand-in hash: it must cost what a real check
// costs at either cost (the same algorithm, memory and passes as the hashes made), and match nothing.
TEST(Passwords, TheStandInHashCostsWhatTheHashesMadeCostAndMatchesNothing) {
    const auto cost = [](const QString& hash) { return hash.section(QLatin1Char('$'), 1, 3); };
    for (const components::HashCost c : {components::HashCost::Interactive, components::HashCost::Minimum}) {
        components::setHashCost(c);
        const QString made = components::hashPassword(kPassword);
        EXPECT_EQ(cost(components::standInHash()), cost(made)) << made.toStdString();
        for (const QString& typed : {kPassword, QStringLiteral("password"), QStringLiteral(" "), QStringLiteral("admin")})
            EXPECT_FALSE(components::verifyPassword(components::standInHash(), typed)) << typed.toStdString();
    }
    support::useCheapPasswordHashes();
}

TEST(Passwords, NothingMatchesAnEmptyOrMalformedHashOrAnEmptyPassword) {
    support::useCheapPasswordHashes();
    const QString good = components::hashPassword(kPassword);
    struct Case {
        QString hash;
        QString password;
    };
    const Case cases[] = {
        {QString(), kPassword},
        {QStringLiteral("   "), kPassword},
        {kPassword, kPassword},  // a password stored in clear is not a hash
        {QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$garbage"), kPassword},
        {good.left(good.size() - 4), kPassword},  // truncated
        {good, QString()},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(components::verifyPassword(c.hash, c.password)) << c.hash.toStdString();
    EXPECT_THROW(components::hashPassword(QString()), std::invalid_argument);
}

class PasswordStore : public ComponentsTest {};

TEST_F(PasswordStore, SetPasswordForAllStoresOneSaltedHashPerEmployeeAndNeverThePassword) {
    const platform::Recordset rs = db->query(QStringLiteral("SELECT EmployeeID, PasswordHash FROM Password..tbPasswordMaster"));
    ASSERT_EQ(rs.recordCount(), 4);
    QSet<QString> hashes;
    for (const auto& row : rs.rows()) {
        const QString hash = row.value(1).toString();
        EXPECT_TRUE(components::verifyPassword(hash, kPassword)) << row.value(0).toString().toStdString();
        hashes.insert(hash);
    }
    EXPECT_EQ(hashes.size(), 4);
    // The password itself never travels to the database: only its hashes do.
    for (const auto& entry : db->commandLog())
        for (const QVariant& p : entry.params) EXPECT_NE(p.toString(), kPassword) << entry.text.toStdString();
}

TEST_F(PasswordStore, SetPasswordChangesOneEmployeeAndTellsAnUnknownOne) {
    EXPECT_TRUE(components::setPassword(*db, QStringLiteral("MT01"), QStringLiteral("another one")));
    EXPECT_EQ(components::checkLogin(*db, QStringLiteral("MT01"), QStringLiteral("another one")), QStringLiteral("MT01"));
    EXPECT_TRUE(components::checkLogin(*db, QStringLiteral("MT01"), kPassword).isEmpty());
    EXPECT_EQ(components::checkLogin(*db, QStringLiteral("RC01"), kPassword), QStringLiteral("RC01"));
    EXPECT_FALSE(components::setPassword(*db, QStringLiteral("NOBODY"), kPassword));
}

// Each save that writes the password tables, failing at each of its commands in turn: nothing of it
// stays, and the run that fails nowhere writes everything.
TEST_F(PasswordStore, PasswordSavesLeaveNothingHalfWrittenWhereverAWriteFails) {
    const auto state = [&] {
        QStringList s;
        for (const char* sql : {"SELECT EmployeeID, PasswordHash FROM Password.tbPasswordMaster ORDER BY EmployeeID",
                                "SELECT EmployeeID FROM Password.tbPasswordMustChange ORDER BY EmployeeID",
                                "SELECT UserID, Failures, LastFailure, LockedUntil FROM Password.tbPasswordLogOnFailures"}) {
            const platform::Recordset rs = db->queryNative(QString::fromLatin1(sql));
            for (const auto& row : rs.rows())
                for (const QVariant& v : row) s << v.toString();
            s << QStringLiteral("|");
        }
        return s;
    };
    struct Save {
        const char* name;
        std::function<void()> run;
    };
    const Save saves[] = {
        {"set for all", [&] { components::setPasswordForAll(*db, QStringLiteral("changed-1"), QStringLiteral("ADMIN")); }},
        {"set one", [&] { components::setPassword(*db, QStringLiteral("MT01"), QStringLiteral("changed-2")); }},
        {"own change", [&] { EXPECT_EQ(components::changeOwnPassword(*db, QStringLiteral("RC01"), kPassword,
                                                                     QStringLiteral("changed-3")), QString()); }},
        {"failed log-on", [&] { components::logOn(*db, QStringLiteral("ST01"), QStringLiteral("wrong")); }},
    };
    for (const Save& save : saves) {
        SCOPED_TRACE(save.name);
        for (int n = 1;; ++n) {
            ASSERT_LT(n, 40) << "the save never ends";
            const QStringList before = state();
            db->failCommand(n);
            try {
                save.run();
            } catch (const platform::DatabaseError&) {
                EXPECT_FALSE(db->inTransaction()) << "at command " << n;
                EXPECT_EQ(state(), before) << "at command " << n;
                continue;
            }
            db->failCommand(0);
            EXPECT_NE(state(), before);
            break;
        }
    }
}
