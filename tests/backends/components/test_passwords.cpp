// Password hashes: argon2id strings with their own salt and cost, stored only as hashes.
#include "components_fixture.h"

using namespace componentstest;

TEST(Passwords, HashIsSaltedArgon2idAndVerifiesOnlyItsPassword) {
    qputenv("LAB_FAST_HASH", "1");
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
    // The first start may hash with the full cost and a test with the minimum: both must verify.
    qunsetenv("LAB_FAST_HASH");
    const QString full = components::hashPassword(kPassword);
    qputenv("LAB_FAST_HASH", "1");
    const QString fast = components::hashPassword(kPassword);
    EXPECT_NE(full.section(QLatin1Char('$'), 3, 3), fast.section(QLatin1Char('$'), 3, 3)) << "the costs differ";
    EXPECT_TRUE(components::verifyPassword(full, kPassword));
    EXPECT_TRUE(components::verifyPassword(fast, kPassword));
}

TEST(Passwords, NothingMatchesAnEmptyOrMalformedHashOrAnEmptyPassword) {
    qputenv("LAB_FAST_HASH", "1");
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

TEST_F(PasswordStore, SetPasswordForAllRollsBackWhenAWriteFails) {
    const QString before = db->query(QStringLiteral("SELECT PasswordHash FROM Password..tbPasswordMaster WHERE EmployeeID = 'ADMIN'")).text(0);
    // The list, the begin, the first update succeed; the second update fails.
    db->failCommand(4);
    EXPECT_THROW(components::setPasswordForAll(*db, QStringLiteral("changed")), platform::DatabaseError);
    EXPECT_FALSE(db->inTransaction());
    const platform::Recordset rs = db->query(QStringLiteral("SELECT PasswordHash FROM Password..tbPasswordMaster"));
    for (const auto& row : rs.rows()) EXPECT_TRUE(components::verifyPassword(row.value(0).toString(), kPassword));
    EXPECT_EQ(db->query(QStringLiteral("SELECT PasswordHash FROM Password..tbPasswordMaster WHERE EmployeeID = 'ADMIN'")).text(0), before);
}
