// Test doubles of the platform seams: dialogs that answer from a script, a registry in memory and
// a fixed environment. No test ever enters a real modal loop: a nested modal window is driven by
// the handler registered for its class, or only recorded when there is none.
#pragma once

#include "platform/dialogs.h"
#include "platform/settings.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace support {

// One message box as the program asked for it. `title` is the effective title: the program's
// title when the caller gave none.
struct RecordedMessage {
    QString prompt;
    platform::MsgButtons buttons = platform::MsgButtons::OK;
    platform::MsgIcon icon = platform::MsgIcon::None;
    QString title;
    int defaultButton = 1;
    platform::MsgResult answer = platform::MsgResult::OK;  // what the double answered
};

// One file dialog or text prompt as the program asked for it.
struct RecordedFileDialog {
    bool save = false;
    QString caption;
    QString folder;
    QString filter;
};

struct RecordedInput {
    QString title;
    QString prompt;
    QString initial;
    bool password = false;
};

class ScriptedDialogs : public platform::Dialogs {
public:
    using ModalHandler = std::function<void(QWidget*)>;

    // --- message boxes
    // Queues the answer to the next message box. A queued answer that is not one of the next box's
    // buttons fails the test (the script and the program disagree about what was asked).
    void answer(platform::MsgResult result);
    void answer(std::initializer_list<platform::MsgResult> results);
    int pendingAnswers() const { return int(m_answers.size()); }

    const std::vector<RecordedMessage>& messages() const { return m_messages; }
    QStringList prompts() const;
    // The last message; fails the test (and returns an empty record) when there was none.
    RecordedMessage lastMessage() const;
    // True when some message's prompt contains `text`.
    bool shown(const QString& text) const;
    void clearMessages() { m_messages.clear(); }
    // Whether a message box takes the activation as the window system's box does: while it is up,
    // the window that was active is not; as it closes, the window system activates that window
    // again, after the answer was taken (a posted event). Off unless a test turns it on.
    bool boxesTakeActivation = false;
    // Runs while each message box is up, before it is answered: what the screen shows beneath it,
    // or what happens meanwhile (a lock). A box cancelled meanwhile (cancelShownBoxes) gives its
    // escape answer, whatever was queued, and its record says so.
    std::function<void(const RecordedMessage&)> whileShown;

    // --- modal windows
    // Drives every modal showing of windows of class `className` (metaObject()->className()).
    // The window is shown application-modal, as the program shows it (the windows beneath take no
    // input from the window system meanwhile, and its modality is put back once it has closed), the
    // handler runs (it fills controls, presses buttons, may open nested modal windows), and a window
    // the handler left open is then closed, as a user would.
    void onModal(const QString& className, ModalHandler handler);
    void clearModalHandler(const QString& className);
    // Whether the script waits, before a handler runs, until the report viewers of the window have
    // read their reports to the end (or stopped), as a user waits for the pages; off for a test
    // that acts while a report is being read.
    bool waitsForReports = true;
    // Drives every modal showing of a class that has no handler of its own (none: only recorded).
    void onAnyOtherModal(ModalHandler handler) { m_otherHandler = std::move(handler); }
    // Class names of every window shown modally, in order (with or without a handler).
    const QStringList& modalWindows() const { return m_modal; }
    int modalCount(const QString& className) const { return int(m_modal.count(className)); }

    // --- file dialogs and prompts
    // Queued answers; with an empty queue a file dialog answers "" (cancelled).
    void answerOpenFile(const QString& path) { m_openFiles.push_back(path); }
    void answerSaveFile(const QString& path) { m_saveFiles.push_back(path); }
    // With an empty queue a text prompt is cancelled.
    void answerInput(const QString& text) { m_inputs.push_back(text); }
    void cancelInput() { m_inputs.push_back(std::nullopt); }
    const std::vector<RecordedFileDialog>& fileDialogs() const { return m_fileDialogs; }
    // Runs while each file dialog is up, before it is answered. A dialog cancelled meanwhile
    // (cancelShownBoxes) answers "" and leaves its queued answer for the next one.
    std::function<void(const RecordedFileDialog&)> whileFileDialogShown;
    const std::vector<RecordedInput>& inputs() const { return m_inputRecords; }

    // --- the lock
    // Runs when something is asked while the lock screen is up and not by it (it waits, showing
    // nothing, for the unlock): the script unlocks here, as the user does at the lock screen
    // meanwhile. Without it nothing unlocks: the test fails and the call goes on.
    std::function<void(QWidget* lockScreen)> whileWaitingForUnlock;
    // How many times something waited for the unlock.
    int waitsForUnlock() const { return m_waitsForUnlock; }

    // platform::Dialogs
    platform::MsgResult message(const platform::MessageRequest& request) override;
    int showModal(QWidget* window) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString inputText(QWidget* parent, const QString& title, const QString& prompt, const QString& initial,
                      bool password, bool* ok) override;
    // The windows whose handlers run now, and the boxes and file dialogs whose hooks run now.
    std::vector<platform::ShownModal> shownModals() const override;
    void cancelShownBoxes() override;
    void waitUntilHidden(QWidget* lockScreen) override;

private:
    struct Shown {
        platform::ShownModal modal;
        QPointer<QWidget> window;
        bool cancelled = false;
    };
    // Keeps `modal` on the shown stack while `during` runs; true when it was cancelled meanwhile.
    bool whileOnStack(const platform::ShownModal& modal, const std::function<void()>& during);
    std::vector<Shown> m_shown;  // outermost first

    std::deque<platform::MsgResult> m_answers;
    std::vector<RecordedMessage> m_messages;
    std::map<QString, ModalHandler> m_handlers;
    ModalHandler m_otherHandler;
    QStringList m_modal;
    std::deque<QString> m_openFiles;
    std::deque<QString> m_saveFiles;
    std::deque<std::optional<QString>> m_inputs;
    std::vector<RecordedFileDialog> m_fileDialogs;
    std::vector<RecordedInput> m_inputRecords;
    int m_waitsForUnlock = 0;
};

// Runs `handler` as the program's event delivery runs an event's handler. False when the end of a
// session (platform::SessionEnded) unwound it to here: a handler that Qt calls through its own frames
// (a menu item, a button) must stop it itself, so that it never crosses them.
bool runAsEvent(const std::function<void()>& handler);

// Installs a ScriptedDialogs (its own, or one given) for the lifetime of the scope and then puts
// back whatever was installed before.
class DialogsScope {
public:
    DialogsScope();
    explicit DialogsScope(ScriptedDialogs& dialogs);
    ~DialogsScope();
    DialogsScope(const DialogsScope&) = delete;
    DialogsScope& operator=(const DialogsScope&) = delete;

    ScriptedDialogs& dialogs() { return *m_dialogs; }
    ScriptedDialogs* operator->() { return m_dialogs; }

private:
    std::unique_ptr<ScriptedDialogs> m_owned;
    ScriptedDialogs* m_dialogs = nullptr;
    platform::Dialogs* m_previous = nullptr;
};

// Per-user settings in memory. Application, section and key match without regard to case, as the
// workstation registry does.
class MemoryRegistry : public platform::Registry {
public:
    QString getSetting(const QString& application, const QString& section, const QString& key,
                       const QString& defaultValue = {}) const override;
    void saveSetting(const QString& application, const QString& section, const QString& key,
                     const QString& value) override;
    void deleteSetting(const QString& application, const QString& section, const QString& key) override;

    bool contains(const QString& application, const QString& section, const QString& key) const;
    int size() const { return int(m_values.size()); }
    void clear() { m_values.clear(); }

private:
    static QString keyOf(const QString& application, const QString& section, const QString& key);
    std::map<QString, QString> m_values;
};

// A fixed environment: the user name, variables and the program folder are what the test sets.
// Variables that were not set read as empty; the process environment is never consulted, except
// that the program folder starts as LAB_PROGRAM_FOLDER (or the source tree) so that reports and
// pictures of the tree are found.
class FixedEnvironment : public platform::Environment {
public:
    FixedEnvironment();
    QString userName() const override { return m_userName; }
    QString variable(const QString& name) const override { return m_variables.value(name); }
    QString takeSecret(const QString& name) override { return m_variables.take(name); }
    QString programFolder() const override { return m_programFolder; }
    // The workstation's clock stands still at the fixed time of the stand-in's server clock.
    QDateTime now() const override { return m_now; }

    void setUserName(const QString& name) { m_userName = name; }
    void setVariable(const QString& name, const QString& value) { m_variables.insert(name, value); }
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }
    void setNow(const QDateTime& now) { m_now = now; }

private:
    QString m_userName = QStringLiteral("LABUSER");
    QMap<QString, QString> m_variables;
    QString m_programFolder;
    QDateTime m_now;
};

// Installs scripted dialogs, a memory registry and a fixed environment for one test, and puts
// back what was installed before when it ends.
class PlatformScope {
public:
    PlatformScope();
    ~PlatformScope();
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;

    ScriptedDialogs& dialogs() { return m_dialogs.dialogs(); }
    MemoryRegistry& registry() { return m_registry; }
    FixedEnvironment& environment() { return m_environment; }

private:
    DialogsScope m_dialogs;
    MemoryRegistry m_registry;
    FixedEnvironment m_environment;
    platform::Registry* m_previousRegistry = nullptr;
    platform::Environment* m_previousEnvironment = nullptr;
};

}  // namespace support
