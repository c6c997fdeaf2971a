// The rights prompt passes only for an employee whose password matches and who holds the asked
// right code for the department.
#include "components_fixture.h"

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
        {"technologist lacks build files", "3", "6", "MT01", kPassword, false, "You have no right to this function."},
        {"right of another department", "00", "1", "MT01", kPassword, false, "You have no right to this function."},
        {"receptionist holds no code", "3", "11", "RC01", kPassword, false, "You have no right to this function."},
        {"wrong password", "3", "6", "ADMIN", "wrong", false, "Invalid employee ID or password."},
        {"unknown employee", "3", "6", "NOBODY", kPassword, false, "Invalid employee ID or password."},
        {"no employee typed", "3", "6", "", kPassword, false, "Please enter your employee ID."},
        {"no right code set", "3", "", "ADMIN", kPassword, false, "You have no right to this function."},
    };
    for (const Case& c : cases) {
        platform.dialogs().clearMessages();
        ask(c.dept, c.right, c.employee, c.password);
        EXPECT_EQ(prompt->Valid(), c.valid) << c.what;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(platform.dialogs().messages().empty()) << c.what;
        } else {
            ASSERT_EQ(platform.dialogs().messages().size(), 1u) << c.what;
            EXPECT_EQ(platform.dialogs().lastMessage().prompt, c.message) << c.what;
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
