#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/heldfiles.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QThread>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace platform {
namespace {
Dialogs* g_dialogs = nullptr;
Registry* g_registry = nullptr;
Environment* g_environment = nullptr;

template <typename T>
T& require(T* p, const char* what) {
    if (!p) throw std::logic_error(std::string("no ") + what + " installed");
    return *p;
}
}  // namespace

QString subfolder(const QString& folder, const QString& name) {
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return dir.filePath(name);
}

Dialogs& dialogs() { return require(g_dialogs, "dialogs"); }
Dialogs* setDialogs(Dialogs* d) { return std::exchange(g_dialogs, d); }
Registry& registry() { return require(g_registry, "registry"); }
Registry* setRegistry(Registry* r) { return std::exchange(g_registry, r); }
Environment& environment() { return require(g_environment, "environment"); }
Environment* setEnvironment(Environment* e) { return std::exchange(g_environment, e); }

QVector<MsgResult> buttonAnswers(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::OK: return {MsgResult::OK};
    case MsgButtons::OKCancel: return {MsgResult::OK, MsgResult::Cancel};
    case MsgButtons::AbortRetryIgnore: return {MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore};
    case MsgButtons::YesNoCancel: return {MsgResult::Yes, MsgResult::No, MsgResult::Cancel};
    case MsgButtons::YesNo: return {MsgResult::Yes, MsgResult::No};
    case MsgButtons::RetryCancel: return {MsgResult::Retry, MsgResult::Cancel};
    }
    return {MsgResult::OK};
}

MsgResult defaultAnswer(MsgButtons buttons, int defaultButton) {
    const QVector<MsgResult> answers = buttonAnswers(buttons);
    if (defaultButton < 1 || defaultButton > answers.size()) return answers.first();
    return answers.at(defaultButton - 1);
}

namespace {
quint64 g_session = 1;
// The calls below that wait now on something shown, or on the unlock (the lock screen's included).
int g_waiting = 0;
std::vector<std::function<void()>> g_whenNothingShown;
// The lock screen while showModalAcrossSessions shows it; how many of its own scopes are open.
QWidget* g_lockScreen = nullptr;
int g_lockScreenOwn = 0;

void runWhenNothingShown() {
    // Something was shown again meanwhile, or a loop of Qt's own runs above the program's (a frame
    // of a window may be under it): at the next end of whatever waits.
    if (g_waiting > 0 || QThread::currentThread()->loopLevel() > 1) return;
    const std::vector<std::function<void()>> due = std::exchange(g_whenNothingShown, {});
    for (const std::function<void()>& then : due) then();
}

void postWhenNothingShown() {
    if (g_whenNothingShown.empty() || !QCoreApplication::instance()) return;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { runWhenNothingShown(); }, Qt::QueuedConnection);
}

// For the time a call waits on something shown.
struct Waiting {
    Waiting() { ++g_waiting; }
    ~Waiting() {
        if (--g_waiting == 0) postWhenNothingShown();
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;
};

// Runs `show` (something shown modally until the user answers) and hands its answer to the caller,
// unless the session it was asked in ended meanwhile. Asked while the lock screen is up and not by
// it, it first waits until the lock screen is hidden (the unlock).
template <typename Show>
auto answerInSession(Show show) {
    const Waiting waiting;
    const quint64 askedIn = g_session;
    if (g_lockScreen && g_lockScreenOwn == 0) {
        dialogs().waitUntilHidden(g_lockScreen);
        if (g_session != askedIn) throw SessionEnded{};
    }
    auto answer = show();
    if (g_session != askedIn) throw SessionEnded{};
    return answer;
}
}  // namespace

quint64 sessionNumber() { return g_session; }
void endSession() { ++g_session; }

void rethrowIfSessionEnded(const std::exception_ptr& failure) {
    if (!failure) return;
    try {
        std::rethrow_exception(failure);
    } catch (const SessionEnded&) {
        throw;
    } catch (...) {
    }
}

int showModalAcrossSessions(QWidget* lockScreen) {
    const Waiting waiting;
    const QScopedValueRollback shown(g_lockScreen, lockScreen);
    // Its own handlers are its own, not those of whatever scope showed it.
    const QScopedValueRollback own(g_lockScreenOwn, 0);
    return dialogs().showModal(lockScreen);
}

LockScreenOwn::LockScreenOwn() { ++g_lockScreenOwn; }
LockScreenOwn::~LockScreenOwn() { --g_lockScreenOwn; }

void whenNothingShown(std::function<void()> then) {
    g_whenNothingShown.push_back(std::move(then));
    if (g_waiting == 0) postWhenNothingShown();
}

namespace {
CloseRequestWatcher& closeRequestWatcher() {
    static CloseRequestWatcher watcher;
    return watcher;
}
}  // namespace

CloseRequestWatcher setCloseRequestWatcher(CloseRequestWatcher watcher) {
    return std::exchange(closeRequestWatcher(), std::move(watcher));
}

std::unique_ptr<CloseRequestWatch> watchCloseRequests(std::function<bool(QWindow*)> offered) {
    const CloseRequestWatcher& watcher = closeRequestWatcher();
    return watcher ? watcher(std::move(offered)) : nullptr;
}

MsgResult message(const MessageRequest& request) {
    return answerInSession([&] { return dialogs().message(request); });
}

MsgResult msgBox(const QString& prompt, MsgButtons buttons, MsgIcon icon, const QString& title, int defaultButton) {
    return message(MessageRequest{prompt, buttons, icon, title, defaultButton});
}

int showModal(QWidget* window) {
    return answerInSession([&] { return dialogs().showModal(window); });
}

QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) {
    return answerInSession([&] { return dialogs().openFileName(parent, caption, folder, filter); });
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) {
    return answerInSession([&] { return dialogs().saveFileName(parent, caption, folder, filter); });
}

QString inputText(QWidget* parent, const QString& title, const QString& prompt, const QString& initial, bool password,
                  bool* ok) {
    return answerInSession([&] { return dialogs().inputText(parent, title, prompt, initial, password, ok); });
}

bool UnseenCharacter(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

namespace {
// The name as a message can show it: each such character as its code ("<U+000A>").
QString withUnseenShown(const QString& text) {
    QString shown;
    for (const char32_t c : text.toUcs4()) {
        if (UnseenCharacter(c)) shown += QStringLiteral("<U+%1>").arg(QString::number(uint(c), 16).toUpper(), 4, QLatin1Char('0'));
        else shown += QString::fromUcs4(&c, 1);
    }
    return shown;
}
}  // namespace

QString nameRefusal(const QString& path) {
    const auto characters = path.toUcs4();
    if (std::any_of(characters.begin(), characters.end(), [](char32_t c) { return UnseenCharacter(c); }))
        return QStringLiteral("\"%1\" is not a name a file can be given: it holds a line break, a tab or another control "
                              "or invisible character (shown here as <U+...>). Type the name without it.")
            .arg(withUnseenShown(path));
    const QString name = QFileInfo(path).fileName();
    if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?'))) return {};
    return QStringLiteral("\"%1\" is not a name a file can be given: it holds a wildcard character (* or ?). Type the "
                          "name without it.")
        .arg(name);
}

QString usableFile(const QString& path) {
    const QString refusal = heldfiles::refusalToOpen(path);
    if (refusal.isEmpty()) return path;
    msgBox(refusal, MsgButtons::OK, MsgIcon::Exclamation);
    return {};
}

}  // namespace platform

// ---- What a user action that stopped on an error says

namespace platform {

QString failureDescription(const std::exception& failure) {
    const auto* database = dynamic_cast<const DatabaseError*>(&failure);
    return database ? database->description() : QString::fromUtf8(failure.what());
}

void showActionFailure(const std::exception& failure) {
    const QString description = failureDescription(failure);
    try {
        showError(description);
    } catch (const SessionEnded&) {
        // Another user's unlock closed the box: the action has nothing more to do.
    }
}

}  // namespace platform

#include "platform/entrygrid.h"

namespace platform {
namespace {
EntryGridFactory& gridFactory() {
    static EntryGridFactory factory;
    return factory;
}
}  // namespace

void setEntryGridFactory(EntryGridFactory factory) { gridFactory() = std::move(factory); }

EntryGrid* createEntryGrid(QWidget* parent) {
    if (!gridFactory()) throw std::logic_error("no entry grid installed");
    return gridFactory()(parent);
}

}  // namespace platform

#include "platform/gridentry.h"

namespace platform {
namespace {
GridEntryFactory& gridEntryFactory() {
    static GridEntryFactory factory;
    return factory;
}
}  // namespace

void setGridEntryFactory(GridEntryFactory factory) { gridEntryFactory() = std::move(factory); }

GridEntry* createGridEntry(QWidget* parent) {
    if (!gridEntryFactory()) throw std::logic_error("no grid-entry editor installed");
    return gridEntryFactory()(parent);
}

}  // namespace platform
