// The log-in window: a good log-in fills the user, a wrong password says so and lets the user try
// again, Cancel leaves nobody connected; no password reaches the registry, a message or the
// database.
#include "tests/support/cheap_hashing.h"
#include "components_fixture.h"

#include "backends/components/current_user.h"
#include "tests/support/lost_locks.h"

#include <QCoreApplication>
#include <QKeyEvent>

using namespace componentstest;

namespace {
const char* kLogin = "components::frmLogin";
const QString kApp = QStringLiteral("TALVOR Current User");
const QString kSection = QStringLiteral("Connection");
}  // namespace

class CurrentUserTest : public ComponentsTest {
protected:
    std::unique_ptr<platform::CurrentUser> login(const QString& userId, const QString& password) {
        platform.dialogs().onModal(QString::fromLatin1(kLogin), [=](QWidget* w) {
            type(w, "txtUserID", userId);
            type(w, "txtPassword", password);
            press(w, "cmdOK");
        });
        auto user = factory->createCurrentUser();
        user->setPasswordDeptCode(QStringLiteral("3"));
        user->ShowMain();
        return user;
    }
};

TEST_F(CurrentUserTest, GoodLogInGivesTheUserHisRightsAndTheConnection) {
    auto user = login(QStringLiteral("ADMIN"), kPassword);  // the stored user id is "admin": case does not matter
    EXPECT_EQ(platform.dialogs().modalCount(QString::fromLatin1(kLogin)), 1);
    EXPECT_TRUE(platform.dialogs().messages().empty());
    ASSERT_TRUE(user->Connected());
    EXPECT_EQ(user->SQLConnection(), db);
    EXPECT_EQ(user->Employeecode(), QStringLiteral("ADMIN"));
    EXPECT_EQ(user->UserId(), QStringLiteral("admin"));
    EXPECT_EQ(user->EmployeeName(), QStringLiteral("FirstADMIN M. LastADMIN"));
    EXPECT_EQ(user->Initial(), QStringLiteral("FML"));
    EXPECT_EQ(user->station(), QStringLiteral("ALL"));
    EXPECT_EQ(user->servername(), QStringLiteral("LABSERVER"));
    EXPECT_EQ(user->PasswordDeptCode(), QStringLiteral("3"));
    for (const char* letter : {"A", "B", "C", "D", "E", "F", "G", "J", "S", "a"})
        EXPECT_TRUE(user->Have_Rights(QString::fromLatin1(letter))) << letter;
    EXPECT_FALSE(user->Have_Rights(QStringLiteral("Z")));
}

TEST_F(CurrentUserTest, RightLettersAndStationAreTheUsersOwn) {
    auto user = login(QStringLiteral("st01"), kPassword);
    ASSERT_TRUE(user->Connected());
    EXPECT_EQ(user->station(), QStringLiteral("LAB1"));
    EXPECT_TRUE(user->Have_Rights(QStringLiteral("E")));
    for (const char* letter : {"A", "C", "F", "J"}) EXPECT_FALSE(user->Have_Rights(QString::fromLatin1(letter))) << letter;
}

TEST_F(CurrentUserTest, WrongPasswordSaysSoAndAllowsAnotherTry) {
    bool stillOpenAfterWrong = false;
    QString passwordBoxAfterWrong = QStringLiteral("unset");
    platform.dialogs().onModal(QString::fromLatin1(kLogin), [&](QWidget* w) {
        type(w, "txtUserID", QStringLiteral("MT01"));
        type(w, "txtPassword", QStringLiteral("wrong"));
        press(w, "cmdOK");
        stillOpenAfterWrong = w->isVisible() && static_cast<QDialog*>(w)->result() != QDialog::Accepted;
        passwordBoxAfterWrong = boxText(w, "txtPassword");
        type(w, "txtPassword", kPassword);
        press(w, "cmdOK");
    });
    auto user = factory->createCurrentUser();
    user->ShowMain();
    EXPECT_TRUE(stillOpenAfterWrong);
    EXPECT_TRUE(passwordBoxAfterWrong.isEmpty()) << "the wrong password is not left in the box";
    ASSERT_EQ(platform.dialogs().messages().size(), 1u);
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, QStringLiteral("Invalid user ID or password."));
    EXPECT_EQ(platform.dialogs().lastMessage().icon, platform::MsgIcon::Exclamation);
    ASSERT_TRUE(user->Connected());
    EXPECT_EQ(user->Employeecode(), QStringLiteral("MT01"));
}

TEST_F(CurrentUserTest, RefusedLogInsLeaveNobodyConnected) {
    db->execNative(QStringLiteral("UPDATE Password.tbPasswordMaster SET Active = 0 WHERE EmployeeID = 'RC01'"));
    db->execNative(QStringLiteral("UPDATE Password.tbPasswordMaster SET PasswordHash = NULL WHERE EmployeeID = 'ST01'"));
    struct Case {
        const char* what;
        QString userId;
        QString password;
        QString message;
    };
    const Case cases[] = {
        {"wrong password", QStringLiteral("MT01"), QStringLiteral("nope"), QStringLiteral("Invalid user ID or password.")},
        {"unknown user", QStringLiteral("NOBODY"), kPassword, QStringLiteral("Invalid user ID or password.")},
        {"inactive user", QStringLiteral("RC01"), kPassword, QStringLiteral("Invalid user ID or password.")},
        {"user without a password yet", QStringLiteral("ST01"), kPassword, QStringLiteral("Invalid user ID or password.")},
        {"empty password", QStringLiteral("MT01"), QString(), QStringLiteral("Invalid user ID or password.")},
        {"empty user id", QStringLiteral("  "), kPassword, QStringLiteral("Please enter your user ID.")},
    };
    for (const Case& c : cases) {
        platform.dialogs().clearMessages();
        auto user = login(c.userId, c.password);  // the handler gives up after one try
        EXPECT_FALSE(user->Connected()) << c.what;
        EXPECT_EQ(user->SQLConnection(), nullptr) << c.what;
        EXPECT_TRUE(user->Employeecode().isEmpty()) << c.what;
        EXPECT_FALSE(user->Have_Rights(QStringLiteral("A"))) << c.what;
        ASSERT_EQ(platform.dialogs().messages().size(), 1u) << c.what;
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, c.message) << c.what;
    }
    EXPECT_FALSE(platform.registry().contains(kApp, kSection, QStringLiteral("User")));
}

TEST_F(CurrentUserTest, CancelLeavesNobodyConnectedAndWritesNothing) {
    platform.dialogs().onModal(QString::fromLatin1(kLogin), [](QWidget* w) {
        type(w, "txtUserID", QStringLiteral("ADMIN"));
        type(w, "txtPassword", kPassword);
        press(w, "cmdCancel");
    });
    auto user = factory->createCurrentUser();
    user->ShowMain();
    EXPECT_FALSE(user->Connected());
    EXPECT_EQ(user->SQLConnection(), nullptr);
    EXPECT_TRUE(platform.dialogs().messages().empty());
    EXPECT_EQ(platform.registry().size(), 0);
}

TEST_F(CurrentUserTest, ConnectionValuesGoToTheRegistryButNeverThePassword) {
    platform.registry().saveSetting(kApp, kSection, QStringLiteral("Password"), QStringLiteral("old clear text"));
    auto user = login(QStringLiteral("ADMIN"), kPassword);
    ASSERT_TRUE(user->Connected());
    auto& reg = platform.registry();
    EXPECT_EQ(reg.getSetting(kApp, kSection, QStringLiteral("User")), QStringLiteral("admin"));
    EXPECT_EQ(reg.getSetting(kApp, kSection, QStringLiteral("Server")), QStringLiteral("LABSERVER"));
    EXPECT_EQ(reg.getSetting(kApp, kSection, QStringLiteral("Database")), db->defaultDatabase());
    EXPECT_EQ(reg.getSetting(kApp, kSection, QStringLiteral("Password"), QStringLiteral("<absent>")), QString())
        << "an old clear password is wiped, and none is written";
    for (const char* key : {"User", "Server", "Database", "Password"})
        EXPECT_FALSE(reg.getSetting(kApp, kSection, QString::fromLatin1(key)).contains(kPassword)) << key;
    for (const auto& m : platform.dialogs().messages()) EXPECT_FALSE(m.prompt.contains(kPassword));
    for (const auto& entry : db->commandLog())
        for (const QVariant& p : entry.params) EXPECT_NE(p.toString(), kPassword) << entry.text.toStdString();
}

// Each value written rewrites the settings file and flushes it to the disk, in the time between the
// log-in's OK and the main window: a sign-in writes only the values that change.
TEST_F(CurrentUserTest, ASignInRewritesOnlyTheConnectionValuesThatChange) {
    class CountingRegistry : public support::MemoryRegistry {
    public:
        QStringList written;
        void saveSetting(const QString& application, const QString& section, const QString& key,
                         const QString& value) override {
            written << key;
            MemoryRegistry::saveSetting(application, section, key, value);
        }
        void deleteSetting(const QString& application, const QString& section, const QString& key) override {
            written << key;
            MemoryRegistry::deleteSetting(application, section, key);
        }
    } reg;
    platform::setRegistry(&reg);
    struct Case {
        const char* what;
        QString userId;
        QStringList written;
        QString storedUser;
    };
    const Case cases[] = {
        {"first sign-in", QStringLiteral("ADMIN"), {"User", "Server", "Database", "Password"}, QStringLiteral("admin")},
        {"the same user again", QStringLiteral("ADMIN"), {}, QStringLiteral("admin")},
        {"another user", QStringLiteral("MT01"), {"User"}, QStringLiteral("MT01")},
    };
    for (const Case& c : cases) {
        reg.written.clear();
        EXPECT_TRUE(login(c.userId, kPassword)->Connected()) << c.what;
        EXPECT_EQ(reg.written.join(QLatin1Char(',')).toStdString(), c.written.join(QLatin1Char(',')).toStdString()) << c.what;
        EXPECT_EQ(reg.getSetting(kApp, kSection, QStringLiteral("User")), c.storedUser) << c.what;
        EXPECT_EQ(reg.getSetting(kApp, kSection, QStringLiteral("Server")), QStringLiteral("LABSERVER")) << c.what;
        EXPECT_EQ(reg.getSetting(kApp, kSection, QStringLiteral("Database")), db->defaultDatabase()) << c.what;
        EXPECT_TRUE(reg.contains(kApp, kSection, QStringLiteral("Password"))) << c.what;
        EXPECT_EQ(reg.getSetting(kApp, kSection, QStringLiteral("Password"), QStringLiteral("<absent>")), QString()) << c.what;
    }
    platform::setRegistry(&platform.registry());
}

TEST_F(CurrentUserTest, ConnectionThatCannotOpenIsReportedAndNobodyConnects) {
    components::StandInComponents broken(components::ConnectionSource{
        []() -> std::shared_ptr<platform::Connection> { throw platform::DatabaseError(QStringLiteral("Server not found.")); },
        QString(), {}});
    auto user = broken.createCurrentUser();
    user->ShowMain();
    EXPECT_FALSE(user->Connected());
    EXPECT_EQ(platform.dialogs().modalCount(QString::fromLatin1(kLogin)), 0);
    ASSERT_EQ(platform.dialogs().messages().size(), 1u);
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, QStringLiteral("Server not found."));
}

// The demo users that the first start gives the administrator's password.
TEST(DemoUsers, SignInAfterTheFirstStartWithTheirRights) {
    support::useCheapPasswordHashes();
    support::PlatformScope platform;
    auto db = support::demoDatabase();
    EXPECT_TRUE(components::checkLogin(*db, QStringLiteral("ADMIN"), kPassword).isEmpty()) << "no password before the first start";
    ASSERT_EQ(components::setPasswordForAll(*db, kPassword, QStringLiteral("ADMIN")), 4);
    // Each demo user but the administrator chooses his own password at his first log-on.
    EXPECT_EQ(db->query(QStringLiteral("SELECT count(*) FROM Password..tbPasswordMustChange")).value(0).toInt(), 3);
    EXPECT_FALSE(components::mustChangePassword(*db, QStringLiteral("ADMIN")));
    db->execNative(QStringLiteral("DELETE FROM Password.tbPasswordMustChange"));
    components::StandInComponents factory(db);
    struct Case {
        QString user, station, letters, lacking;
    };
    const Case cases[] = {
        {"ADMIN", "ALL", "ABCDEFGJS", ""},
        {"MT01", "3", "EF", "ACJ"},
        {"RC01", "3", "C", "AEFJ"},
        {"ST01", "LAB1", "", "AJ"},
    };
    for (const Case& c : cases) {
        platform.dialogs().onModal(QStringLiteral("components::frmLogin"), [&](QWidget* w) {
            w->findChild<QLineEdit*>(QStringLiteral("txtUserID"))->setText(c.user);
            w->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(kPassword);
            w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        auto user = factory.createCurrentUser();
        user->ShowMain();
        ASSERT_TRUE(user->Connected()) << c.user.toStdString();
        EXPECT_EQ(user->Employeecode(), c.user);
        EXPECT_EQ(user->station(), c.station) << c.user.toStdString();
        EXPECT_FALSE(user->EmployeeName().isEmpty());
        for (QChar l : c.letters) EXPECT_TRUE(user->Have_Rights(QString(l))) << c.user.toStdString() << " " << l.toLatin1();
        for (QChar l : c.lacking) EXPECT_FALSE(user->Have_Rights(QString(l))) << c.user.toStdString() << " " << l.toLatin1();
    }
    // The administrator passes every guarded function's prompt; the receptionist none.
    auto prompt = factory.createRightsPrompt();
    const QPair<QString, QString> guarded[] = {{"3", "6"}, {"3", "10"}, {"3", "8"}, {"00", "8"}, {"00", "7"},
                                                {"00", "5"}, {"00", "1"}, {"3", "1"}, {"3", "11"}};
    for (const QString& who : {QStringLiteral("ADMIN"), QStringLiteral("RC01")}) {
        platform.dialogs().onModal(QStringLiteral("components::frmRightsPrompt"), [&](QWidget* w) {
            w->findChild<QLineEdit*>(QStringLiteral("txtUserID"))->setText(who);
            w->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(kPassword);
            w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        for (const auto& [dept, right] : guarded) {
            prompt->setPasswordDeptCode(dept);
            prompt->setPasswordRightCode(right);
            prompt->ShowMain();
            EXPECT_EQ(prompt->Valid(), who == QLatin1String("ADMIN")) << who.toStdString() << " " << dept.toStdString() << "/" << right.toStdString();
        }
    }
}

// Whether the user exists, is inactive, has no password yet or typed a wrong one, the answer costs
// one password check: the user names of the hospital cannot be told apart by the time it takes.
TEST_F(CurrentUserTest, EveryRefusedLogOnCostsExactlyOnePasswordCheck) {
    db->execNative(QStringLiteral("UPDATE Password.tbPasswordMaster SET Active = 0 WHERE EmployeeID = 'RC01'"));
    db->execNative(QStringLiteral("UPDATE Password.tbPasswordMaster SET PasswordHash = NULL WHERE EmployeeID = 'ST01'"));
    for (const char* who : {"MT01", "NOBODY", "RC01", "ST01"}) {
        const quint64 before = components::passwordChecks();
        EXPECT_TRUE(components::checkLogin(*db, QString::fromLatin1(who), QStringLiteral("wrong-password")).isEmpty()) << who;
        EXPECT_EQ(components::passwordChecks() - before, 1u) << who;
    }
}

// Failed log-ons per user ID bring a growing wait from the second on and, at the fifth, a lock-out
// of fifteen minutes,
// for a user ID that exists as for one that does not; a refused try while waiting checks nothing.
// Every failure is a line of the audit trail with the typed user ID and the workstation's name.
TEST_F(CurrentUserTest, GuessingIsSlowedThenLockedOutAndEveryFailureIsAudited) {
    factory->setAudit([](platform::Connection& c, const QString& user, const QString& remarks) {
        c.call(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"), {user, QStringLiteral("LB"), remarks});
    });
    QDateTime now = support::fixedNow();
    db->setClock(now);
    for (const QString& who : {QStringLiteral("MT01"), QStringLiteral("NOBODY")}) {
        SCOPED_TRACE(who.toStdString());
        int wait = 1;
        for (int attempt = 1; attempt <= components::kMaxFailures; ++attempt) {
            platform.dialogs().clearMessages();
            EXPECT_FALSE(login(who, QStringLiteral("guess-%1").arg(attempt))->Connected());
            const QString said = platform.dialogs().lastMessage().prompt;
            EXPECT_TRUE(said.startsWith(QStringLiteral("Invalid user ID or password."))) << said.toStdString();
            if (attempt == components::kMaxFailures) break;
            if (attempt == 1) continue;  // a first mistake may be retyped at once
            // Too soon: refused without a check, even with the right password.
            const quint64 checks = components::passwordChecks();
            EXPECT_FALSE(login(who, kPassword)->Connected());
            EXPECT_EQ(components::passwordChecks(), checks);
            EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(QStringLiteral("Too many failed log-ons")));
            now = now.addSecs(wait);
            db->setClock(now);
            wait *= 2;
        }
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.endsWith(QStringLiteral("locked for 15 minutes.")));
        now = now.addSecs(14 * 60);
        db->setClock(now);
        const quint64 checks = components::passwordChecks();
        EXPECT_FALSE(login(who, kPassword)->Connected());
        EXPECT_EQ(components::passwordChecks(), checks);
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(QStringLiteral("This user ID is locked after 5 failed")))
            << platform.dialogs().lastMessage().prompt.toStdString();
        now = now.addSecs(61);
        db->setClock(now);
    }
    // The lock-out over, the right password signs in and the count starts again.
    EXPECT_TRUE(login(QStringLiteral("MT01"), kPassword)->Connected());
    EXPECT_EQ(db->queryNative(QStringLiteral("SELECT count(*) FROM Password.tbPasswordLogOnFailures WHERE UserID = 'MT01'"))
                  .value(0)
                  .toInt(),
              0);

    const platform::Recordset lines = db->queryNative(
        QStringLiteral("SELECT UserId, Remarks, HostName FROM Build_File.tbBuild_LogUserUpdate ORDER BY LogID"));
    QStringList seen;
    for (const auto& row : lines.rows()) {
        seen << row[0].toString() + QLatin1Char(' ') + row[1].toString();
        EXPECT_FALSE(row[2].toString().isEmpty());
    }
    QStringList expected;
    for (const QString& who : {QStringLiteral("MT01"), QStringLiteral("NOBODY")}) {
        for (int i = 0; i < components::kMaxFailures; ++i) expected << who + QStringLiteral(" FAILED LOG-ON");
        expected << who + QStringLiteral(" LOCKED OUT AFTER 5 FAILED LOG-ONS");
    }
    EXPECT_EQ(seen, expected);
}

// A password set by someone else (the first start's, an administrator's) must be changed at the
// next log-on, before the user is signed in; anyone may change his own from the log-in window.
TEST_F(CurrentUserTest, APasswordSetBySomeoneElseIsChangedAtTheNextLogOn) {
    ASSERT_TRUE(components::setPassword(*db, QStringLiteral("MT01"), QStringLiteral("given-by-admin")));
    ASSERT_TRUE(components::mustChangePassword(*db, QStringLiteral("MT01")));

    platform.dialogs().cancelInput();
    EXPECT_FALSE(login(QStringLiteral("MT01"), QStringLiteral("given-by-admin"))->Connected());
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(QStringLiteral("Your password was set by someone else")));

    platform.dialogs().answerInput(QStringLiteral("short"));
    platform.dialogs().answerInput(QStringLiteral("short"));
    platform.dialogs().answerInput(QStringLiteral("my-own-choice"));
    platform.dialogs().answerInput(QStringLiteral("my-own-choice"));
    auto user = login(QStringLiteral("MT01"), QStringLiteral("given-by-admin"));
    ASSERT_TRUE(user->Connected());
    EXPECT_EQ(platform.dialogs().prompts().last(), QStringLiteral("The new password must have at least 8 characters."));
    for (const auto& input : platform.dialogs().inputs()) EXPECT_TRUE(input.password);
    EXPECT_FALSE(components::mustChangePassword(*db, QStringLiteral("MT01")));
    EXPECT_EQ(components::checkLogin(*db, QStringLiteral("MT01"), QStringLiteral("my-own-choice")), QStringLiteral("MT01"));
    EXPECT_TRUE(components::checkLogin(*db, QStringLiteral("MT01"), QStringLiteral("given-by-admin")).isEmpty());

    // Asked for from the log-in window: the user signs in with the new password chosen on the way.
    platform.dialogs().answerInput(QStringLiteral("another-choice"));
    platform.dialogs().answerInput(QStringLiteral("another-choice"));
    platform.dialogs().onModal(QStringLiteral("components::frmLogin"), [](QWidget* w) {
        type(w, "txtUserID", QStringLiteral("RC01"));
        type(w, "txtPassword", kPassword);
        press(w, "cmdChangePassword");
    });
    auto rc = factory->createCurrentUser();
    rc->ShowMain();
    ASSERT_TRUE(rc->Connected());
    EXPECT_EQ(components::checkLogin(*db, QStringLiteral("RC01"), QStringLiteral("another-choice")), QStringLiteral("RC01"));
}

// The guard counts failures under the very name the password check looks the user up by: blanks
// around a locked-out name, or enough of them to push a last letter past the name's 20 characters,
// neither sign him in nor start a count of their own, at the log-in (its API and its window, typed
// key by key into the box) and at the rights prompt.
TEST_F(CurrentUserTest, ALockedOutUserStaysLockedOutWhateverBlanksAreTyped) {
    QDateTime now = support::fixedNow();
    db->setClock(now);
    const auto guess = [&](const QString& typed) {
        EXPECT_TRUE(components::logOn(*db, typed, QStringLiteral("guess")).employeeId.isEmpty());
        now = now.addSecs(60);
        db->setClock(now);
    };
    for (int i = 0; i < components::kMaxFailures; ++i) guess(QStringLiteral("ADMIN"));

    // The right password, however the name is padded, meets the lock-out and no password check.
    const QString blanks15(15, QLatin1Char(' '));
    struct Case {
        QString typed;
        components::LogOnBy by;
    };
    const Case cases[] = {
        {QStringLiteral("ADMIN"), components::LogOnBy::UserId},
        {QStringLiteral("  ADMIN   "), components::LogOnBy::UserId},
        {QStringLiteral("ADMIN") + blanks15 + QLatin1Char('X'), components::LogOnBy::UserId},
        {QStringLiteral(" admin") + blanks15 + QStringLiteral("XYZ"), components::LogOnBy::UserId},
        {QStringLiteral("\tADMIN") + blanks15 + blanks15 + QLatin1Char('X'), components::LogOnBy::UserId},
        {QStringLiteral("ADMIN") + blanks15 + QLatin1Char('X'), components::LogOnBy::EmployeeId},
        {QStringLiteral("\tADMIN\t"), components::LogOnBy::EmployeeId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((QLatin1Char('[') + c.typed + QLatin1Char(']')).toStdString());
        const quint64 checks = components::passwordChecks();
        const components::LogOnResult result = components::guardedLogOn(*db, {c.typed, kPassword, c.by, {}, {}});
        EXPECT_TRUE(result.employeeId.isEmpty());
        EXPECT_TRUE(result.message.startsWith(QStringLiteral("This "))) << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(QStringLiteral(" is locked after 5 failed log-ons"))) << result.message.toStdString();
        EXPECT_EQ(components::passwordChecks(), checks);
    }

    // The log-in window, typed key by key: the box takes 20 characters, and the user is still refused.
    QString boxHeld;
    platform.dialogs().onModal(QString::fromLatin1(kLogin), [&](QWidget* w) {
        auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtUserID"));
        box->setFocus();
        for (const QChar ch : QString(QStringLiteral("ADMIN") + blanks15 + QLatin1Char('X'))) {
            QKeyEvent key(QEvent::KeyPress, ch == QLatin1Char(' ') ? int(Qt::Key_Space) : int(Qt::Key_unknown), Qt::NoModifier,
                          QString(ch));
            QCoreApplication::sendEvent(box, &key);
        }
        boxHeld = box->text();
        type(w, "txtPassword", kPassword);
        press(w, "cmdOK");
    });
    auto user = factory->createCurrentUser();
    user->ShowMain();
    EXPECT_EQ(boxHeld, QStringLiteral("ADMIN") + blanks15);
    EXPECT_FALSE(user->Connected());
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(QStringLiteral("This user ID is locked after 5 failed")))
        << platform.dialogs().lastMessage().prompt.toStdString();

    // The lock-out over, he signs in; and guesses typed with other blanks each time all count
    // against the one user ID they reach, and lock it out.
    now = now.addSecs(components::kLockOutMinutes * 60);
    db->setClock(now);
    EXPECT_EQ(components::logOn(*db, QStringLiteral("ADMIN"), kPassword).employeeId, QStringLiteral("ADMIN"));
    for (const QString& typed : {QStringLiteral("MT01"), QStringLiteral("  MT01"), QStringLiteral("MT01") + blanks15 + blanks15 + QStringLiteral("XY"),
                                 QStringLiteral("\tmt01   "), QStringLiteral(" MT01") + blanks15 + blanks15 + QLatin1Char('Z')})
        guess(typed);
    const platform::Recordset counted =
        db->queryNative(QStringLiteral("SELECT UserID, LockedUntil FROM Password.tbPasswordLogOnFailures"));
    EXPECT_EQ(counted.recordCount(), 1) << "one count, under the one user ID";
    const components::LogOnResult mt01 = components::logOn(*db, QStringLiteral("MT01"), kPassword);
    EXPECT_TRUE(mt01.employeeId.isEmpty());
    EXPECT_TRUE(mt01.message.startsWith(QStringLiteral("This user ID is locked"))) << mt01.message.toStdString();
}

// The log-in over a data folder's file whose locks the process has lost (something in it opened the
// file outside the database), as when the workstation is unlocked: the log-on's bookkeeping is a
// save the database refuses until the program is started again. The right password closes the
// window at its first try; nobody is connected, and the database's words reach whoever asked for
// the log-in (who says them once and offers what can be done), not a box of the log-in's own.
class LogInOnLostLocks : public CurrentUserTest {
protected:
    std::shared_ptr<localdb::LocalConnection> openDatabase() override { return data.openEmpty(); }
    support::DataFolder data;
};

TEST_F(LogInOnLostLocks, TheRightPasswordClosesTheLogInAndSaysToStartAgain) {
    if (!data.locksHeld()) GTEST_SKIP() << "this system does not list the process's locks";
    data.loseLocks();
    ASSERT_FALSE(data.locksHeld());
    bool openAfterTheTry = true;
    platform.dialogs().onModal(QString::fromLatin1(kLogin), [&](QWidget* w) {
        type(w, "txtUserID", QStringLiteral("MT01"));
        type(w, "txtPassword", kPassword);
        press(w, "cmdOK");
        openAfterTheTry = w->isVisible();
    });
    auto user = factory->createCurrentUser();
    QString refusal;
    try {
        user->ShowMain();
    } catch (const platform::DatabaseError& e) {
        EXPECT_EQ(e.kind(), platform::DatabaseError::Kind::RestartNeeded);
        refusal = e.description();
    }
    EXPECT_FALSE(openAfterTheTry);
    EXPECT_FALSE(user->Connected());
    EXPECT_TRUE(platform.dialogs().messages().empty()) << platform.dialogs().prompts().join('|').toStdString();
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("This save was not made"))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("start it again")));
}
