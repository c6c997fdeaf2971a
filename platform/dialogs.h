// Message boxes, file dialogs and modal showing. Windows never call QMessageBox, QFileDialog or
// exec() themselves: they go through the installed Dialogs, so that tests can answer every prompt
// and drive nested modal windows without entering a real modal loop.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QWidget;
class QWindow;

namespace platform {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
// The numbers are the classic message-box answers, which some stored settings still hold.
enum class MsgResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The program's title: the window title of every message box that names none of its own.
inline const QString& programTitle() {
    static const QString title = QStringLiteral("Laboratory");
    return title;
}
// The title a box or prompt shows: its own, or the program's when it names none.
inline QString effectiveTitle(const QString& title) { return title.isEmpty() ? programTitle() : title; }

// The answers a message box with these buttons can give, in the order its buttons appear.
QVector<MsgResult> buttonAnswers(MsgButtons buttons);
// The answer of the default button (1, 2 or 3 in that order; out of range: the first button).
MsgResult defaultAnswer(MsgButtons buttons, int defaultButton);
// The answer of Esc and of the box's close button: Cancel when there is one, No for Yes/No, OK for
// OK alone, Abort (the answer that stops) for Abort/Retry/Ignore.
inline MsgResult escapeAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::OK: return MsgResult::OK;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    case MsgButtons::OKCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel: return MsgResult::Cancel;
    }
    return MsgResult::OK;
}

struct MessageRequest {
    QString prompt;
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    QString title;          // empty: programTitle() (see effectiveTitle)
    int defaultButton = 1;  // 1, 2 or 3: which button is the default
};

// One thing shown modally at this moment: a window of the program (shown through showModal), or a
// message box, file dialog or text prompt of the installed Dialogs.
struct ShownModal {
    enum class Kind { Window, Message, FileDialog, Prompt };
    Kind kind = Kind::Window;
    QWidget* window = nullptr;  // the window or box shown, where there is one (always for Kind::Window)
    QString text;               // a message's prompt, a file dialog's caption, a prompt's title
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual MsgResult message(const MessageRequest& request) = 0;
    // Shows a window modally and returns when it is closed or hidden. For a QDialog the result is
    // its result code; for any other window 0.
    virtual int showModal(QWidget* window) = 0;
    // File dialogs; `filter` in Qt's form ("Rich Text Format (*.rtf)"). Empty text: cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    // A one-line text prompt; nullopt-like empty QString with `ok` false when cancelled.
    virtual QString inputText(QWidget* parent, const QString& title, const QString& prompt,
                              const QString& initial, bool password, bool* ok) = 0;

    // What is shown modally now, outermost first (the one in front last).
    virtual std::vector<ShownModal> shownModals() const { return {}; }
    // Cancels every message box, file dialog and text prompt shown now, as Esc would: a box gives
    // its escape answer (escapeAnswer), a file dialog and a prompt give nothing. Whoever asked goes
    // on with that answer once the event loop returns to him. The program's windows are left to it:
    // it knows how each of them closes.
    virtual void cancelShownBoxes() {}
    // Waits, showing nothing, until `lockScreen` (shown modally further out) is hidden or gone: the
    // event loop runs meanwhile, and the lock screen takes its log-in in it. Returns at once when it
    // is not shown. (The default, for a double that shows nothing, waits for nothing.)
    virtual void waitUntilHidden(QWidget* lockScreen) { (void)lockScreen; }
};

// The installed implementation (the Qt one in the program, a scripted double in tests). The program
// shows nothing through it directly: the free functions below end a caller whose session ended.
Dialogs& dialogs();
// Not owned. Returns the one installed before (nullptr when none was), for a scope to put back.
Dialogs* setDialogs(Dialogs* dialogs);

// ---- The signed-in user's session
//
// Another user's unlock ends the session of the user before: what that user had open over the main
// window closes unsaved, and no code that waited on one of his windows or boxes acts afterwards.
// Every call below that shows something modally remembers the session it was shown in; when that
// session has ended by the time the window or box closes, the call does not return its answer to
// its caller but throws SessionEnded, which unwinds the caller (no stamp, no audit line, no file,
// no message meant for the user before) up to the user action that Qt called, where runInSession
// drops it. So no window has to know of the lock.
//
// It must stop there, before Qt's own frames: they are not built to be unwound (the guards and
// events they hold would be left behind), so a signal's slot or an event handler that can show
// something modally or raise an error runs its work through runInSession. The program's event
// delivery drops one that got through all the same, as the last resort.
//
// SessionEnded is deliberately no std::exception: an action's own error handler, which shows the
// description of what went wrong, must not take the end of a session for an error. A handler that
// catches everything (catch (...)) and shows a message lets it through (rethrowIfSessionEnded).
struct SessionEnded {};
// Counts the sessions of this run; a window or box shown in one session sees another number once
// that session has ended.
quint64 sessionNumber();
void endSession();
// Throws SessionEnded when `failure` is one; for a catch-all handler before it says what went wrong.
void rethrowIfSessionEnded(const std::exception_ptr& failure);
// What the user is told of `failure`: the server's description for a database error, else its text.
QString failureDescription(const std::exception& failure);
// Says what went wrong in a user action that stopped on `failure` (failureDescription) in a warning
// box. A box closed by another user's unlock ends nothing more: this returns normally whatever
// session ends while it stands.
void showActionFailure(const std::exception& failure);
// The one way a user action that Qt calls (a slot, a key's, focus's, show's or close's handler, an
// event filter, a grid's event) runs: up to its end, up to an error, which it shows with
// showActionFailure and which goes no further, or up to the end of the session it waited in, which
// stops here silently. Nothing it raises reaches Qt's own frames. True when it ran to its end.
// (A timer's handler swallows its own errors into the debug log before they reach this.)
template <typename F>
bool runInSession(F&& action) {
    try {
        std::forward<F>(action)();
        return true;
    } catch (const SessionEnded&) {
    } catch (const std::exception& failure) {
        showActionFailure(failure);
    }
    return false;
}
// The same as a slot: connect(button, &QPushButton::clicked, this, inSession([this] { save(); })).
// It takes what its action takes of the signal's values.
template <typename F>
auto inSession(F action) {
    return [action = std::move(action)]<typename... A>(A&&... values) mutable
        requires std::invocable<F&, A&&...>
    { runInSession([&] { action(std::forward<A>(values)...); }); };
}
// Shows the lock screen, the one window at whose closing another session may begin: it returns
// normally whatever session ends while it is shown.
//
// While it is shown nothing of the locked session shows over it: a call below asked meanwhile (a
// box of a box the lock screen took the keyboard from, of a timer, of a poll) shows nothing until
// the lock screen is hidden. Then, at the same user's unlock, it shows; at another user's it ends
// as SessionEnded, as everything else of the user before. Only what the lock screen asks itself
// (LockScreenOwn) shows over it.
int showModalAcrossSessions(QWidget* lockScreen);
// For its lifetime, what is asked is the lock screen's own (the log-in and its prompts, a refusal,
// the new password) and shows over it. Made by the lock screen's handlers only.
class LockScreenOwn {
public:
    LockScreenOwn();
    ~LockScreenOwn();
    LockScreenOwn(const LockScreenOwn&) = delete;
    LockScreenOwn& operator=(const LockScreenOwn&) = delete;
};
// Runs `then` from the event loop once no call below (the lock screen's included) waits on
// something shown or on the unlock: nothing that was shown before has a frame on the stack then.
// What another user's unlock lets go of is deleted so.
void whenNothingShown(std::function<void()> then);

// ---- The close box of a window behind a modal one
//
// Qt drops the window system's close request of a window that a modal window blocks before any event
// of the program sees it. What must hear it all the same (work that refuses input aloud while it
// runs) watches for it: while the watch lives, each such request is offered with the window it is
// for, and one the offer takes (true) goes no further. The watcher is the window system's (installed
// by the program); with none installed, or a window system it cannot watch, the watch is empty and
// nothing is offered.
class CloseRequestWatch {
public:
    virtual ~CloseRequestWatch() = default;
};
using CloseRequestWatcher = std::function<std::unique_ptr<CloseRequestWatch>(std::function<bool(QWindow*)> offered)>;
// Returns the watcher installed before, for a scope to put back.
CloseRequestWatcher setCloseRequestWatcher(CloseRequestWatcher watcher);
std::unique_ptr<CloseRequestWatch> watchCloseRequests(std::function<bool(QWindow*)> offered);

// Shorthand for the common forms. Each throws SessionEnded as described above.
MsgResult message(const MessageRequest& request);
MsgResult msgBox(const QString& prompt, MsgButtons buttons = MsgButtons::OK, MsgIcon icon = MsgIcon::None,
                 const QString& title = {}, int defaultButton = 1);
inline void showError(const QString& description) { msgBox(description, MsgButtons::OK, MsgIcon::Exclamation); }
int showModal(QWidget* window);
QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
QString inputText(QWidget* parent, const QString& title, const QString& prompt, const QString& initial, bool password,
                  bool* ok);

// A character that no name or line a user reads may hold as it is: a control character (a line
// break would start a second line, escape ...), an invisible format character (a direction override
// reorders what follows it, a zero-width one hides a difference), a line or paragraph separator, half
// of a character pair without its other half.
bool UnseenCharacter(char32_t c);

// Why `path` cannot name a file to write: "*" or "?" in its name picks files, it names none (it would
// be written as a file of that name, "*.pdf"); a control character (a line break, a tab, escape) or
// an invisible one that turns the text around (U+202E and its kin) would break or disguise every
// line the name is shown or logged in. Empty when it can.
QString nameRefusal(const QString& path);

// `path`, a file a user chose to open or to write; or, for a file of the database the program holds
// open (platform/heldfiles.h), a message that names it and says why it is refused, and an empty path,
// as if the choice had been cancelled. Asked before anything opens the file.
QString usableFile(const QString& path);

}  // namespace platform
