// The log-in window: a good log-in fills the user, a wrong password says so and lets the user try
// again, Cancel leaves nobody connected; no password reaches the registry, a message or the
// database.
#include "components_fixture.h"

#include "backends/components/current_user.h"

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

TEST_F(CurrentUserTest, ConnectionThatCannotOpenIsReportedAndNobodyConnects) {
    components::StandInComponents broken(components::ConnectionSource{
        []() -> std::shared_ptr<platform::Connection> { throw platform::DatabaseError(QStringLiteral("Server not found.")); },
        QString()});
    auto user = broken.createCurrentUser();
    user->ShowMain();
    EXPECT_FALSE(user->Connected());
    EXPECT_EQ(platform.dialogs().modalCount(QString::fromLatin1(kLogin)), 0);
    ASSERT_EQ(platform.dialogs().messages().size(), 1u);
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, QStringLiteral("Server not found."));
}

// The demo users that the first start gives the administrator's password.
TEST(DemoUsers, SignInAfterTheFirstStartWithTheirRights) {
    qputenv("LAB_FAST_HASH", "1");
    support::PlatformScope platform;
    auto db = support::demoDatabase();
    EXPECT_TRUE(components::checkLogin(*db, QStringLiteral("ADMIN"), kPassword).isEmpty()) << "no password before the first start";
    ASSERT_EQ(components::setPasswordForAll(*db, kPassword), 4);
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
