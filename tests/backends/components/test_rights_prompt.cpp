// The rights prompt passes only for an employee whose password matches and who holds the asked
// right code for the department; a wrong password and a missing right are told alike. A prompt the
// database cannot record closes and raises why.
#include "components_fixture.h"

#include "tests/support/lost_locks.h"


using namespace componentstest;

namespace {
const char* kPrompt = "components::frmRightsPrompt";
}

class RightsPromptTest : public ComponentsTest {
protected:
    void SetUp() override {
        ComponentsTest::SetUp();
        prompt = factory->createRightsPrompt();
    }
    // One prompt answered with one try; the handler gives up when the try fails.
    void ask(const QString& dept, const QString& right, const QString& employee, const QString& password) {
        platform.dialogs().onModal(QString::fromLatin1(kPrompt), [=](QWidget* w) {
            type(w, "txtUserID", employee);
            type(w, "txtPassword", password);
            press(w, "cmdOK");
        });
        prompt->setPasswordDeptCode(dept);
        prompt->setPasswordRightCode(right);
        prompt->setPasswordtitle(QStringLiteral("Build File Access Check"));
        prompt->ShowMain();
    }
    std::unique_ptr<platform::RightsPrompt> prompt;
};

TEST_F(RightsPromptTest, PassesOnlyWithTheRightPasswordAndRightCode) {
    struct Case {
        const char* what;
        QString dept, right, employee, password;
        bool valid;
        QString message;  // empty: none
    };
    const Case cases[] = {
        {"administrator, build files", "3", "6", "ADMIN", kPassword, true, {}},
        {"administrator, administration", "00", "7", "admin", kPassword, true, {}},
        {"technologist's supervisor clearance", "3", "1", "MT01", kPassword, true, {}},
        {"technologist lacks build files", "3", "6", "MT01", kPassword, false, components::kRightsPromptRefusal},
        {"right of another department", "00", "1", "MT01", kPassword, false, components::kRightsPromptRefusal},
        {"receptionist holds no code", "3", "11", "RC01", kPassword, false, components::kRightsPromptRefusal},
        {"wrong password", "3", "6", "ADMIN", "wrong", false, components::kRightsPromptRefusal},
        {"unknown employee", "3", "6", "NOBODY", kPassword, false, components::kRightsPromptRefusal},
        {"no employee typed", "3", "6", "", kPassword, false, "Please enter your employee ID."},
        {"no right code set", "3", "", "ADMIN", kPassword, false, components::kRightsPromptRefusal},
    };
    for (const Case& c : cases) {
        platform.dialogs().clearMessages();
        ask(c.dept, c.right, c.employee, c.password);
        EXPECT_EQ(prompt->Valid(), c.valid) << c.what;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(platform.dialogs().messages().empty()) << c.what;
        } else {
            ASSERT_EQ(platform.dialogs().messages().size(), 1u) << c.what;
            EXPECT_EQ(platform.dialogs().lastMessage().prompt.toStdString(), c.message.toStdString()) << c.what;
            EXPECT_EQ(platform.dialogs().lastMessage().title, QStringLiteral("Build File Access Check")) << c.what;
        }
    }
}

TEST_F(RightsPromptTest, EmployeeCodeIsWhoeverPassedTheLastPassedPrompt) {
    ask(QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("mt01"), kPassword);
    ASSERT_TRUE(prompt->Valid());
    EXPECT_EQ(prompt->Employeecode(), QStringLiteral("MT01"));
    ask(QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("RC01"), kPassword);  // refused
    EXPECT_FALSE(prompt->Valid());
    EXPECT_EQ(prompt->Employeecode(), QStringLiteral("MT01"));
    ask(QStringLiteral("00"), QStringLiteral("5"), QStringLiteral("ADMIN"), kPassword);
    EXPECT_TRUE(prompt->Valid());
    EXPECT_EQ(prompt->Employeecode(), QStringLiteral("ADMIN"));
}

TEST_F(RightsPromptTest, SecondTryAfterARefusalCanPassAndCancelRefuses) {
    platform.dialogs().onModal(QString::fromLatin1(kPrompt), [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Supervisor's Clearance"));
        type(w, "txtUserID", QStringLiteral("RC01"));
        type(w, "txtPassword", kPassword);
        press(w, "cmdOK");  // no right: another person may try
        type(w, "txtUserID", QStringLiteral("MT01"));
        type(w, "txtPassword", kPassword);
        press(w, "cmdOK");
    });
    prompt->setPasswordDeptCode(QStringLiteral("3"));
    prompt->setPasswordRightCode(QStringLiteral("1"));
    prompt->setPasswordtitle(QStringLiteral("Supervisor's Clearance"));
    prompt->ShowMain();
    EXPECT_TRUE(prompt->Valid());
    EXPECT_EQ(prompt->Employeecode(), QStringLiteral("MT01"));

    platform.dialogs().onModal(QString::fromLatin1(kPrompt), [](QWidget* w) { press(w, "cmdCancel"); });
    prompt->ShowMain();
    EXPECT_FALSE(prompt->Valid());
}

TEST_F(RightsPromptTest, KeepsTheDepartmentOfThePromptBefore) {
    // One caller sets only the right code and the title: the department stays what it was.
    ask(QStringLiteral("00"), QStringLiteral("7"), QStringLiteral("ADMIN"), kPassword);
    ASSERT_TRUE(prompt->Valid());
    platform.dialogs().onModal(QString::fromLatin1(kPrompt), [](QWidget* w) {
        type(w, "txtUserID", QStringLiteral("MT01"));
        type(w, "txtPassword", kPassword);
        press(w, "cmdOK");
    });
    prompt->setPasswordRightCode(QStringLiteral("1"));
    prompt->ShowMain();
    EXPECT_FALSE(prompt->Valid()) << "MT01 holds right 1 of department 3, not of 00";
}

// The prompt is the log-in's guard: guesses are slowed, locked out after five and written to the
// audit trail with the workstation's name; a missing right counts as a wrong password, so that a
// guesser cannot tell the two apart; and an employee locked out at the log-in is locked out here.
TEST_F(RightsPromptTest, GuessesAreSlowedLockedOutAndAuditedAsAtTheLogIn) {
    factory->setAudit([](platform::Connection& c, const QString& user, const QString& remarks) {
        c.call(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"), {user, QStringLiteral("LB"), remarks});
    });
    prompt = factory->createRightsPrompt();
    QDateTime now = support::fixedNow();
    db->setClock(now);
    // MT01 guesses at the administration rights: a wrong password, then his own (he lacks the right).
    int wait = 1;
    for (int attempt = 1; attempt <= components::kMaxFailures; ++attempt) {
        SCOPED_TRACE(attempt);
        platform.dialogs().clearMessages();
        ask(QStringLiteral("00"), QStringLiteral("7"), QStringLiteral("MT01"), attempt % 2 ? QStringLiteral("guess") : kPassword);
        EXPECT_FALSE(prompt->Valid());
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(components::kRightsPromptRefusal))
            << platform.dialogs().lastMessage().prompt.toStdString();
        if (attempt == components::kMaxFailures) break;
        if (attempt > 1) {
            // Too soon: refused without a check, whatever is typed.
            const quint64 checks = components::passwordChecks();
            ask(QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("MT01"), kPassword);
            EXPECT_FALSE(prompt->Valid());
            EXPECT_EQ(components::passwordChecks(), checks);
            EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(QStringLiteral("Too many failed log-ons")));
            now = now.addSecs(wait);
            db->setClock(now);
            wait *= 2;
        }
    }
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.endsWith(QStringLiteral("locked for 15 minutes.")));
    // Locked out: the right he holds is refused too, and the log-in refuses his user ID.
    ask(QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("MT01"), kPassword);
    EXPECT_FALSE(prompt->Valid());
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(QStringLiteral("This employee ID is locked")));
    EXPECT_TRUE(components::logOn(*db, QStringLiteral("MT01"), kPassword).employeeId.isEmpty());

    // An administrator locked out by guesses at the log-in is locked out at the prompt.
    for (int attempt = 1; attempt <= components::kMaxFailures; ++attempt) {
        components::logOn(*db, QStringLiteral("admin"), QStringLiteral("guess"));
        now = now.addSecs(60);
        db->setClock(now);
    }
    ask(QStringLiteral("00"), QStringLiteral("7"), QStringLiteral("ADMIN"), kPassword);
    EXPECT_FALSE(prompt->Valid());
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(QStringLiteral("This employee ID is locked")));

    const platform::Recordset lines = db->queryNative(
        QStringLiteral("SELECT UserId, Remarks, HostName FROM Build_File.tbBuild_LogUserUpdate ORDER BY LogID"));
    QStringList seen;
    for (const auto& row : lines.rows()) {
        seen << row[0].toString() + QLatin1Char(' ') + row[1].toString();
        EXPECT_FALSE(row[2].toString().isEmpty());
    }
    QStringList expected;
    for (int i = 0; i < components::kMaxFailures; ++i) expected << QStringLiteral("MT01 FAILED RIGHTS PROMPT LOG-ON");
    expected << QStringLiteral("MT01 LOCKED OUT AFTER 5 FAILED LOG-ONS");
    EXPECT_EQ(seen, expected);
}

// The prompt over a data folder's file whose locks the process has lost (something in it opened the
// file outside the database): the log-on's bookkeeping is a save, which the database refuses until
// the program is started again.
class RightsPromptOnLostLocks : public RightsPromptTest {
protected:
    std::shared_ptr<localdb::LocalConnection> openDatabase() override { return data.openEmpty(); }
    support::DataFolder data;
};

// The right password closes the prompt at its first try, and ShowMain raises the database's own
// error, which says to start the program again: the action that asked stops there and says it,
// instead of going on as if the password were wrong ("Access denied!"). The prompt itself shows
// nothing, so the text is said once; the prompt is not passed.
TEST_F(RightsPromptOnLostLocks, TheRightPasswordClosesThePromptAndRaisesTheRestart) {
    if (!data.locksHeld()) GTEST_SKIP() << "this system does not list the process's locks";
    data.loseLocks();
    ASSERT_FALSE(data.locksHeld());
    bool openAfterTheTry = true;
    platform.dialogs().onModal(QString::fromLatin1(kPrompt), [&](QWidget* w) {
        type(w, "txtUserID", QStringLiteral("MT01"));
        type(w, "txtPassword", kPassword);
        press(w, "cmdOK");
        openAfterTheTry = w->isVisible();
    });
    prompt->setPasswordDeptCode(QStringLiteral("3"));
    prompt->setPasswordRightCode(QStringLiteral("1"));
    prompt->setPasswordtitle(QStringLiteral("Supervisor's Clearance"));
    try {
        prompt->ShowMain();
        ADD_FAILURE() << "the prompt returned as if it had been answered";
    } catch (const platform::DatabaseError& e) {
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("This save was not made"))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("start it again"))) << e.description().toStdString();
        EXPECT_EQ(e.kind(), platform::DatabaseError::Kind::RestartNeeded);
    }
    EXPECT_FALSE(openAfterTheTry);
    EXPECT_FALSE(prompt->Valid());
    EXPECT_TRUE(platform.dialogs().messages().empty()) << platform.dialogs().prompts().join('|').toStdString();
}

// The demo users of the embedded database pass the rights prompts the README gives them and no
// other, on the demo rows themselves (not a copy of them), each with the password he chose: every
// prompt of the program by the department and right code it asks.
class DemoUsersTest : public ComponentsTest {
protected:
    void SetUp() override {
        db = support::demoDatabase();
        ASSERT_EQ(components::setPasswordForAll(*db, kPassword, QStringLiteral("ADMIN")), 4);
        for (const QString& user : {QStringLiteral("MT01"), QStringLiteral("RC01"), QStringLiteral("ST01")})
            ASSERT_EQ(components::changeOwnPassword(*db, user, kPassword, ownPassword(user)), QString()) << user.toStdString();
        factory = std::make_unique<components::StandInComponents>(db, QStringLiteral("LABSERVER"));
    }
    static QString ownPassword(const QString& user) { return user == QLatin1String("ADMIN") ? kPassword : user + QStringLiteral("-own-pass"); }
};

TEST_F(DemoUsersTest, EachPassesTheRightsPromptsTheReadmeGivesHimAndNoOther) {
    struct Prompt {
        const char* where;
        const char* dept;
        const char* right;
        QStringList passes;
    };
    const QStringList admin{QStringLiteral("ADMIN")};
    const Prompt prompts[] = {
        {"User Settings (user rights)", "00", "7", admin},
        {"Module Settings", "00", "8", admin},
        {"User Logs (the user-action log), a new exam of the build files", "3", "8", admin},
        {"the build files", "3", "6", admin},
        {"Receivable Entry (late charges)", "3", "10", admin},
        {"the deletion of a wrong result, by its menu item", "00", "5", admin},
        {"the deletion of a wrong result, by its key", "00", "1", admin},
        {"a cancellation of requests (F8) or of late charges", "3", "11", {QStringLiteral("ADMIN"), QStringLiteral("MT01")}},
        {"the supervisor's clearance of a verified request", "3", "1", {QStringLiteral("ADMIN"), QStringLiteral("MT01")}},
    };
    auto prompt = factory->createRightsPrompt();
    for (const Prompt& p : prompts)
        for (const QString& user : {QStringLiteral("ADMIN"), QStringLiteral("MT01"), QStringLiteral("RC01"), QStringLiteral("ST01")}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QString::fromLatin1(p.where), user).toStdString());
            // Each refusal counts as a failed log-on; the guard's slowing is no part of this test.
            db->execNative(QStringLiteral("DELETE FROM Password.tbPasswordLogOnFailures"));
            platform.dialogs().onModal(QString::fromLatin1(kPrompt), [&](QWidget* w) {
                type(w, "txtUserID", user);
                type(w, "txtPassword", ownPassword(user));
                press(w, "cmdOK");
            });
            prompt->setPasswordDeptCode(QString::fromLatin1(p.dept));
            prompt->setPasswordRightCode(QString::fromLatin1(p.right));
            prompt->setPasswordtitle(QString::fromLatin1(p.where));
            prompt->ShowMain();
            EXPECT_EQ(prompt->Valid(), p.passes.contains(user));
        }
}
