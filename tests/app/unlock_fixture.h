// The program's own windows on the demo hospital under its main window, and the lock (Ctrl+L, as the
// idle lock puts it up) with another user, or the same one, signing in at the stand-by: what the
// user before left open, what the screen shows under the notice of what was closed, and what the
// database holds afterwards.
#pragma once

#include "backends/qtui/qt_dialogs.h"
#include "lab/shell/frmLABMain.h"
#include "platform/components.h"
#include "tests/app/registered_windows.h"
#include "tests/support/forwarding_factory.h"

#include <QObject>
#include <QSet>
#include <QStringList>

class QTableWidget;
namespace lab { class frmAssessmentEntry; class frmBackLogEntry; class frmInpatientRequestEntry; class frmOutpatientRequestEntry; }
namespace platform { class EntryGrid; }
class QLineEdit;

#include <functional>
#include <map>
#include <memory>

namespace unlocktest {

// A user as the log-in component gives him once he has signed in.
struct Person : platform::CurrentUser {
    QString code, name, initials;
    QSet<QString> letters;
    std::shared_ptr<platform::Connection> connection;
    QString dept;

    void setPasswordDeptCode(const QString& c) override { dept = c; }
    QString PasswordDeptCode() const override { return dept; }
    void setHwndParentForm(QWidget*) override {}
    void ShowMain() override {}
    bool Connected() const override { return true; }
    std::shared_ptr<platform::Connection> SQLConnection() const override { return connection; }
    QString Employeecode() const override { return code; }
    QString EmployeeName() const override { return name; }
    QString Initial() const override { return initials; }
    QString UserId() const override { return code; }
    QString station() const override { return QStringLiteral("3"); }  // the whole laboratory
    QString servername() const override { return QStringLiteral("LABSERVER"); }
    bool Have_Rights(const QString& letter) const override { return letters.contains(letter); }
};

// The program's own components, but the log-in at the stand-by signs in the user the test names.
class SigningIn : public support::ForwardingFactory {
public:
    using ForwardingFactory::ForwardingFactory;
    std::shared_ptr<Person> next;

    std::unique_ptr<platform::CurrentUser> createCurrentUser() override { return std::make_unique<Person>(*next); }
};

// A rights prompt passed at once by the user signed in (the Build Files entries ask one).
struct PassingRights : platform::RightsPrompt {
    void setConnection(std::shared_ptr<platform::Connection>) override {}
    void setPasswordDeptCode(const QString&) override {}
    void setPasswordRightCode(const QString&) override {}
    void setPasswordtitle(const QString&) override {}
    void ShowMain() override {}
    bool Valid() const override { return true; }
    QString Employeecode() const override;
};

// What the screen and the database showed while the notice of what the unlock closed was up.
struct AtNotice {
    bool shown = false;
    QString text;
    QStringList windows;  // the windows shown besides the main window (the notice is no window here)
    QString band;         // the main window's band, naming the user signed in
    qint64 changes = -1;  // the rows the database had changed until then
};

class UnlockTest : public apptest::RegisteredWindows {
protected:
    void SetUp() override;
    void TearDown() override;

    static std::shared_ptr<Person> person(const char* code, const char* name, const char* initials, QSet<QString> letters);
    // `user` signed in at the main window, shown as the program shows it.
    void signIn(const std::shared_ptr<Person>& user);
    // The workstation locks (Ctrl+L, as the idle lock does), and `unlocking` signs in at the stand-by.
    void lockAndUnlock(const std::shared_ptr<Person>& unlocking);
    // Runs `whenShown` while the message whose prompt starts with `prompt` is up (once).
    void whileMessage(const QString& prompt, std::function<void()> whenShown);

    // The windows of the program shown now besides the main window: "class \"caption\"".
    static QStringList shownWindows();
    // The rows the database has changed since it was opened.
    qint64 changes() const;
    // The audit lines since the command log was last cleared, each "EMPLOYEE REMARKS".
    QStringList auditLines() const;
    // Those written after the unlock's own "LOGGED ON LAB MODULE".
    QStringList auditLinesAfterLogOn() const;
    // The commands that write (statements that change rows, transactions, procedures that write a
    // line) sent after the unlock's own "LOGGED ON LAB MODULE".
    QStringList writesAfterLogOn() const;
    // The messages shown after the notice.
    QStringList messagesAfterNotice();

    std::shared_ptr<SigningIn> factory;
    std::shared_ptr<Person> admin, mt01, rc01;
    lab::frmLABMain* main = nullptr;
    AtNotice atNotice;

private:
    std::map<QString, std::function<void()>> m_whileMessage;
};

// Over the demo hospital's rows, which are dated around the moment they were loaded: the server's
// clock reads now, as the lists that read them expect.
class UnlockOnDemoRows : public UnlockTest {
protected:
    void SetUp() override;
    QString scalar(const QString& sql, const QVariantList& params = {});
};

// ADMIN signed in, with the program's own dialogs in place of the scripted ones: each message box and
// file dialog is Qt's, shown in a modal loop of its own, as the running program shows it.
class UnlockWithRealDialogs : public UnlockTest {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    qtui::QtDialogs m_qt;
    platform::Dialogs* m_scripted = nullptr;
};

// Acts on each window of the program as it comes up, as a user does once he sees it: the action
// runs as the next event of the loop the window is shown in, delivered as the program delivers
// events (the end of a session stops at it). For the program's real dialogs, each in its own loop.
class AsShown : public QObject {
public:
    explicit AsShown(std::function<void(QWidget*)> act);
    ~AsShown() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QWidget*)> m_act;
};

// The notice of what another user's unlock closed starts so.
bool isNotice(const QString& prompt);

// Makes current the row of `grid` whose `column` reads `text` (a test failure when none does).
void selectRow(QTableWidget* grid, int column, const QString& text);

// F6 as a cashier keys it: patient 2612033B, Enter, doctor 8201, Enter, FBS (2001), Enter.
void keyFbsFor2612033B(lab::frmAssessmentEntry& cash);
// The same, then Alt+`saveKey` (P: Save/Print, N: Save Entry).
void assessFbsFor2612033B(lab::frmAssessmentEntry& cash, Qt::Key saveKey);

// Loads the slip by its number in a window of the charge-slip panel and tags its line of `code`, with
// a reason where the window asks one, as the user does before he takes the line back.
void tagSlipLine(QWidget* window, const char* slip, const char* code);

// Types the code into the grid's entry row and presses Enter there.
void addCode(platform::EntryGrid& grid, const QString& code);
// Puts `text` in the box and presses Enter in it.
void typeWithEnter(QLineEdit* box, const QString& text);

// A ward's nurse request for visit `id`, shown as the communication file's pending list shows it
// (in a user action of its own): `window` is frmCommunication or frmCommBBK; a blood-bank request
// (no `department`) comes from dialysis. Whether the action's delivery ran to its end.
bool openWardRequest(const char* window, const QString& id, const QString& department, const QString& type = QStringLiteral("I"));

// Manual Backlog Entry as a clerk keys an in-patient's paper slip: 2612015, doctor 8201, slip 126,
// OR-80, CBC (1001), then a click on Save/Print.
void keyBacklogSlipFor2612015(lab::frmBackLogEntry& manual);
// F4 as the ward's clerk keys it: 2612015, FBS (2001), then a click on Save/Print.
void keyInpatientSlipFor2612015(lab::frmInpatientRequestEntry& entry);
// F5 as the charge desk keys it: 2612031B, doctor 8206, CBC (1001), then a click on Save/Print.
void keyOutpatientSlipFor2612031B(lab::frmOutpatientRequestEntry& entry);

}  // namespace unlocktest
