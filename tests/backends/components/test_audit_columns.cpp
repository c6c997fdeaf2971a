// A user ID or employee ID pasted into the log-in or the rights prompt reaches the audit trail as
// one line with nothing hidden: a line break there would show a second, forged line in User Logs
// ("RC01" and a line "LOGGED ON"), a direction override would turn the name around, a zero-width
// character would hide a difference. Whoever writes the line (here a bare writer), the components
// hand it the ID through the audit trail's one rule.
#include "components_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace componentstest;

namespace {

const QString kLogInWindow = QStringLiteral("components::frmLogin");
const QString kPromptWindow = QStringLiteral("components::frmRightsPrompt");

class AuditColumnsTest : public ComponentsTest {
protected:
    void SetUp() override {
        ComponentsTest::SetUp();
        factory->setAudit([](platform::Connection& c, const QString& user, const QString& remarks) {
            c.call(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"), {user, QStringLiteral("LB"), remarks});
        });
    }

    // Pastes `text` into a window's box, as a user pastes what he copied elsewhere.
    static void paste(QWidget* w, const char* box, const QString& text) {
        auto* edit = w->findChild<QLineEdit*>(QString::fromLatin1(box));
        ASSERT_NE(edit, nullptr) << box;
        edit->clear();
        QGuiApplication::clipboard()->setText(text);
        edit->paste();
        ASSERT_EQ(edit->text(), text) << "the box holds what was pasted";
    }

    // One wrong password at the log-in for the pasted user ID, then Cancel.
    void logIn(const QString& pasted) {
        platform.dialogs().onModal(kLogInWindow, [&](QWidget* w) {
            paste(w, "txtUserID", pasted);
            type(w, "txtPassword", QStringLiteral("wrong-password"));
            press(w, "cmdOK");
            press(w, "cmdCancel");
        });
        auto user = factory->createCurrentUser();
        user->ShowMain();
        EXPECT_FALSE(user->Connected());
    }

    // The lines of the trail, each "<UserId>|<Remarks>".
    QStringList lines() {
        QStringList out;
        const platform::Recordset rs =
            db->queryNative(QStringLiteral("SELECT UserId, Remarks FROM Build_File.tbBuild_LogUserUpdate ORDER BY LogID"));
        for (const auto& row : rs.rows()) out << row[0].toString() + QLatin1Char('|') + row[1].toString();
        return out;
    }
};

TEST_F(AuditColumnsTest, AnIdPastedWithALineBreakOrAnInvisibleCharacterIsStoredOnOneLine) {
    const QString rlo = QString(QChar(0x202E)), zwsp = QString(QChar(0x200B));
    const struct {
        QString pasted, stored;
    } cases[] = {
        {QStringLiteral("RC01\nLOGGED ON"), QStringLiteral("RC01?LOGGED ON")},
        {QStringLiteral("RC01\r\nLOGGED ON"), QStringLiteral("RC01??LOGGED ON")},
        {QStringLiteral("RC01") + rlo + QStringLiteral("NIMDA"), QStringLiteral("RC01?NIMDA")},
        {QStringLiteral("RC") + zwsp + QStringLiteral("01"), QStringLiteral("RC?01")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        db->execNative(QStringLiteral("DELETE FROM Build_File.tbBuild_LogUserUpdate"));
        platform.dialogs().clearMessages();
        logIn(c.pasted);
        // The rights prompt's employee ID, the same way.
        auto prompt = factory->createRightsPrompt();
        platform.dialogs().onModal(kPromptWindow, [&](QWidget* w) {
            paste(w, "txtUserID", c.pasted);
            type(w, "txtPassword", QStringLiteral("wrong-password"));
            press(w, "cmdOK");
            press(w, "cmdCancel");
        });
        prompt->setPasswordDeptCode(QStringLiteral("3"));
        prompt->setPasswordRightCode(QStringLiteral("1"));
        prompt->ShowMain();
        EXPECT_FALSE(prompt->Valid());
        EXPECT_EQ(platform.dialogs().prompts(),
                  (QStringList{QStringLiteral("Invalid user ID or password."), components::kRightsPromptRefusal}));
        EXPECT_EQ(lines(), (QStringList{c.stored + QStringLiteral("|FAILED LOG-ON"),
                                        c.stored + QStringLiteral("|FAILED RIGHTS PROMPT LOG-ON")}));
    }
}

// The lock-out's line names the user ID as the failures' lines do.
TEST_F(AuditColumnsTest, TheLockOutLineNamesThePastedIdOnOneLine) {
    QDateTime now = support::fixedNow();
    for (int attempt = 1; attempt <= components::kMaxFailures; ++attempt) {
        db->setClock(now);
        logIn(QStringLiteral("RC01\nLOGGED ON"));
        now = now.addSecs(60);  // past each wait
    }
    const QStringList stored = lines();
    ASSERT_EQ(stored.size(), components::kMaxFailures + 1);
    EXPECT_EQ(stored.back(), QStringLiteral("RC01?LOGGED ON|LOCKED OUT AFTER 5 FAILED LOG-ONS"));
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.endsWith(QStringLiteral("locked for 15 minutes.")));
}

}  // namespace
