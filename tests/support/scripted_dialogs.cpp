/*
 * Holds the working parts of the test doubles for the platform seams. ScriptedDialogs records each
 * message box, modal window, file dialog and text prompt the program asks for, and answers from
 * queues a test fills beforehand. It keeps a stack of what is up at the moment, so a hook that
 * runs meanwhile can list it through shownModals or cancel it through cancelShownBoxes.
 * DialogsScope and PlatformScope each install their doubles in the constructor and put back the
 * previous ones in the destructor. MemoryRegistry keys settings by one lowered, joined string.
 */
#include "tests/support/scripted_dialogs.h"

#include "tests/support/localdb_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <stdexcept>

namespace support {

using platform::MsgResult;

namespace {

// Whatever is shown modally stands as long as the user takes with it: a transaction open meanwhile
// holds the database's write lock that long, and whatever else writes then (another user's unlock)
// is written inside it and goes with it. Roll back first, then show.
void failWhenInTransaction(const char* what, const QString& name) {
    // ADD_FAILURE only records a non-fatal failure, so the box or window is still shown and
    // answered and the test goes on to report anything else.
    if (transactionOpen())
        ADD_FAILURE() << what << " \"" << name.toStdString() << "\" is shown while a transaction is open";
}

// Names an answer for failure messages; a value outside the listed cases falls through to its
// number.
QString answerName(MsgResult r) {
    switch (r) {
    case MsgResult::OK: return QStringLiteral("OK");
    case MsgResult::Cancel: return QStringLiteral("Cancel");
    case MsgResult::Abort: return QStringLiteral("Abort");
    case MsgResult::Retry: return QStringLiteral("Retry");
    case MsgResult::Ignore: return QStringLiteral("Ignore");
    case MsgResult::Yes: return QStringLiteral("Yes");
    case MsgResult::No: return QStringLiteral("No");
    }
    return QString::number(int(r));
}

}  // namespace

// ---------------------------------------------------------------- ScriptedDialogs

void ScriptedDialogs::answer(MsgResult result) { m_answers.push_back(result); }

// Queued in the order given: the first one answers the next box, the second the one after it.
void ScriptedDialogs::answer(std::initializer_list<MsgResult> results) {
    for (MsgResult r : results) m_answers.push_back(r);
}

QStringList ScriptedDialogs::prompts() const {
    QStringList out;
    for (const RecordedMessage& m : m_messages) out << m.prompt;
    return out;
}

RecordedMessage ScriptedDialogs::lastMessage() const {
    if (m_messages.empty()) {
        ADD_FAILURE() << "no message was shown";
        return {};
    }
    return m_messages.back();
}

// Case-sensitive substring match against every recorded prompt, not only the last one.
bool ScriptedDialogs::shown(const QString& text) const {
    for (const RecordedMessage& m : m_messages)
        if (m.prompt.contains(text)) return true;
    return false;
}

MsgResult ScriptedDialogs::message(const platform::MessageRequest& request) {
    failWhenInTransaction("the message", request.prompt);
    RecordedMessage rec;
    rec.prompt = request.prompt;
    rec.buttons = request.buttons;
    rec.icon = request.icon;
    rec.title = platform::effectiveTitle(request.title);
    rec.defaultButton = request.defaultButton;
    // Starts as the answer of the box's default button, which stands when nothing is queued or the
    // queued answer is rejected.
    rec.answer = platform::defaultAnswer(request.buttons, request.defaultButton);
    QPointer<QWidget> under;
    std::unique_ptr<QDialog> box;
    // Taken before the box appears, so `under` is the window the program had active; QPointer
    // drops it if that window is destroyed meanwhile.
    if (boxesTakeActivation) {
        under = QApplication::activeWindow();
        box = std::make_unique<QDialog>();
        box->show();
        // The box's own loop runs while it is up: what the window system says of it arrives then.
        QApplication::processEvents();
        QApplication::setActiveWindow(box.get());
    }

    // A queued answer is popped even when it is rejected, so it cannot answer a later box by
    // mistake.
    if (!m_answers.empty()) {
        const MsgResult queued = m_answers.front();
        m_answers.pop_front();
        if (platform::buttonAnswers(request.buttons).contains(queued)) {
            rec.answer = queued;
        } else {
            ADD_FAILURE() << "scripted answer " << answerName(queued).toStdString()
                          << " is not a button of the message \"" << request.prompt.toStdString() << "\"";
        }
    }
    // Recorded before the hook runs, so the hook sees this box in messages(). The index is kept
    // rather than a reference because the hook may add messages (push_back can reallocate) or call
    // clearMessages, which the size check guards against.
    m_messages.push_back(rec);
    const size_t recorded = m_messages.size() - 1;
    if (whileShown) {
        platform::ShownModal shown{platform::ShownModal::Kind::Message, nullptr, request.prompt};
        // The hook gets a copy of the record; a cancellation during it replaces any queued answer
        // with the escape answer, both returned and recorded.
        if (whileOnStack(shown, [&] { whileShown(rec); })) {
            rec.answer = platform::escapeAnswer(request.buttons);
            if (recorded < m_messages.size()) m_messages[recorded].answer = rec.answer;
        }
    }
    if (box) {
        box->hide();
        QMetaObject::invokeMethod(
            qApp, [under] { if (under && under->isVisible()) QApplication::setActiveWindow(under); }, Qt::QueuedConnection);
    }
    return rec.answer;
}

void ScriptedDialogs::onModal(const QString& className, ModalHandler handler) {
    m_handlers[className] = std::move(handler);
}

void ScriptedDialogs::clearModalHandler(const QString& className) { m_handlers.erase(className); }

// The class name is logged before the handler lookup, so a window with no handler is still counted
// by modalWindows and modalCount. That window is never shown and gives 0.
int ScriptedDialogs::showModal(QWidget* window) {
    if (!window) throw std::invalid_argument("showModal without a window");
    const QString className = QString::fromLatin1(window->metaObject()->className());
    m_modal << className;
    failWhenInTransaction("the window", className);

    const auto it = m_handlers.find(className);
    // A class-specific handler wins over the catch-all one; with neither, nothing more happens.
    if (it == m_handlers.end() && !m_otherHandler) return 0;
    // Copy: the handler may register or clear handlers while it runs.
    const ModalHandler handler = it != m_handlers.end() ? it->second : m_otherHandler;

    // The handler may delete the window; every later access goes through this guard.
    QPointer<QWidget> guard(window);
    auto* dialog = qobject_cast<QDialog*>(window);
    if (dialog) dialog->setResult(0);  // as exec() starts
    // As the program shows it: application-modal while it is up, so that the window system gives
    // the windows beneath it no input (Qt drops it before any filter of the program sees it); its
    // modality is put back once it has closed, however the handler ended.
    struct Modality {
        QPointer<QWidget> window;
        Qt::WindowModality before;
        ~Modality() {
            if (window && !window->isVisible()) window->setWindowModality(before);
        }
    } const modality{guard, window->windowModality()};
    // A window that is already visible keeps its modality; the Modality guard likewise restores
    // only a window that is no longer visible, so the two checks pair up.
    if (!window->isVisible()) window->setWindowModality(Qt::ApplicationModal);
    window->show();
    // The user waits for a report viewer's pages before acting (the viewer reads them on a thread
    // of its own, which nothing else may meet in the report meanwhile).
    for (QWidget* child : waitsForReports ? window->findChildren<QWidget*>() : QList<QWidget*>())
        if (child->metaObject()->indexOfMethod("waitForReading(bool)") >= 0)
            QMetaObject::invokeMethod(child, "waitForReading", Qt::DirectConnection, Q_ARG(bool, true));
    // While the handler runs the window is on the shown stack, so shownModals lists it as long as
    // it stays visible.
    whileOnStack({platform::ShownModal::Kind::Window, window, window->windowTitle()}, [&] { handler(window); });
    if (guard && guard->isVisible()) guard->close();  // the user closes what the script left open
    // A plain QWidget, or a window the handler destroyed, gives 0; a QDialog gives the result its
    // accept, reject or done set, or 0 from the reset above.
    if (!guard || !dialog) return 0;
    return dialog->result();
}

// A dialog cancelled from its hook returns "" before the queue is touched, so the queued path
// answers the next dialog.
QString ScriptedDialogs::openFileName(QWidget*, const QString& caption, const QString& folder,
                                      const QString& filter) {
    failWhenInTransaction("the file dialog", caption);
    m_fileDialogs.push_back({false, caption, folder, filter});
    if (whileFileDialogShown) {
        const RecordedFileDialog asked = m_fileDialogs.back();
        if (whileOnStack({platform::ShownModal::Kind::FileDialog, nullptr, caption}, [&] { whileFileDialogShown(asked); }))
            return {};
    }
    if (m_openFiles.empty()) return {};
    QString path = m_openFiles.front();
    m_openFiles.pop_front();
    return path;
}

QString ScriptedDialogs::saveFileName(QWidget*, const QString& caption, const QString& folder,
                                      const QString& filter) {
    failWhenInTransaction("the file dialog", caption);
    m_fileDialogs.push_back({true, caption, folder, filter});
    if (whileFileDialogShown) {
        const RecordedFileDialog asked = m_fileDialogs.back();
        if (whileOnStack({platform::ShownModal::Kind::FileDialog, nullptr, caption}, [&] { whileFileDialogShown(asked); }))
            return {};
    }
    if (m_saveFiles.empty()) return {};
    QString path = m_saveFiles.front();
    m_saveFiles.pop_front();
    return path;
}

// Has no hook and no place on the shown stack. A cancelInput entry and an empty queue both leave
// *ok false and return an empty string.
QString ScriptedDialogs::inputText(QWidget*, const QString& title, const QString& prompt, const QString& initial,
                                   bool password, bool* ok) {
    failWhenInTransaction("the prompt", title);
    m_inputRecords.push_back({title, prompt, initial, password});
    std::optional<QString> reply;
    if (!m_inputs.empty()) {
        reply = m_inputs.front();
        m_inputs.pop_front();
    }
    if (ok) *ok = reply.has_value();
    return reply.value_or(QString());
}

// The return expression reads the entry's cancelled flag before Pop's destructor runs, so
// cancellation during `during` is seen. Pop also trims entries that nested calls left behind when
// an exception crossed them.
bool ScriptedDialogs::whileOnStack(const platform::ShownModal& modal, const std::function<void()>& during) {
    const size_t at = m_shown.size();
    m_shown.push_back({modal, modal.window, false});
    struct Pop {
        std::vector<Shown>& stack;
        size_t at;
        ~Pop() { stack.resize(at); }
    } const pop{m_shown, at};
    during();
    return m_shown.size() > at && m_shown[at].cancelled;
}

// Cancelled entries are skipped, and so are windows that were closed or destroyed. For the
// remaining windows the pointer comes from the QPointer.
std::vector<platform::ShownModal> ScriptedDialogs::shownModals() const {
    std::vector<platform::ShownModal> out;
    for (const Shown& s : m_shown) {
        if (s.cancelled) continue;
        if (s.modal.kind == platform::ShownModal::Kind::Window && (!s.window || !s.window->isVisible())) continue;
        platform::ShownModal m = s.modal;
        m.window = s.window;
        out.push_back(m);
    }
    return out;
}

// Marks every message box and file dialog on the stack, at any depth, but no window. Each learns
// of it only when its own hook returns.
void ScriptedDialogs::cancelShownBoxes() {
    for (Shown& s : m_shown)
        if (s.modal.kind != platform::ShownModal::Kind::Window) s.cancelled = true;
}

// Does nothing, and counts nothing, when there is no lock screen or it is hidden. Otherwise the
// script's hook is called once, and nothing here checks that the screen was hidden afterwards.
void ScriptedDialogs::waitUntilHidden(QWidget* lockScreen) {
    if (!lockScreen || !lockScreen->isVisible()) return;
    ++m_waitsForUnlock;
    if (!whileWaitingForUnlock) {
        ADD_FAILURE() << "something waits for an unlock that the script does not give";
        return;
    }
    // Copy: the hook may set another while it runs.
    const std::function<void(QWidget*)> unlock = whileWaitingForUnlock;
    unlock(lockScreen);
}

// Only SessionEnded is caught here; any other exception leaves the handler as thrown.
bool runAsEvent(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const platform::SessionEnded&) {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- DialogsScope

DialogsScope::DialogsScope() : m_owned(std::make_unique<ScriptedDialogs>()), m_dialogs(m_owned.get()) {
    // setDialogs hands back the previous instance, which the destructor reinstalls; m_owned is
    // declared first, so m_dialogs can point into it.
    m_previous = platform::setDialogs(m_dialogs);
}

DialogsScope::DialogsScope(ScriptedDialogs& dialogs) : m_dialogs(&dialogs) { m_previous = platform::setDialogs(m_dialogs); }

DialogsScope::~DialogsScope() { platform::setDialogs(m_previous); }

// ---------------------------------------------------------------- MemoryRegistry

QString MemoryRegistry::keyOf(const QString& application, const QString& section, const QString& key) {
    // A separator no registry name holds keeps "a|b" + "c" apart from "a" + "b|c".
    return application.toLower() + QChar(0x1F) + section.toLower() + QChar(0x1F) + key.toLower();
}

// The default comes back only when the key was never saved or was deleted; an empty saved value is
// returned as stored.
QString MemoryRegistry::getSetting(const QString& application, const QString& section, const QString& key,
                                   const QString& defaultValue) const {
    const auto it = m_values.find(keyOf(application, section, key));
    return it == m_values.end() ? defaultValue : it->second;
}

void MemoryRegistry::saveSetting(const QString& application, const QString& section, const QString& key,
                                 const QString& value) {
    m_values[keyOf(application, section, key)] = value;
}

void MemoryRegistry::deleteSetting(const QString& application, const QString& section, const QString& key) {
    m_values.erase(keyOf(application, section, key));
}

bool MemoryRegistry::contains(const QString& application, const QString& section, const QString& key) const {
    return m_values.count(keyOf(application, section, key)) > 0;
}

// ---------------------------------------------------------------- FixedEnvironment

FixedEnvironment::FixedEnvironment() : m_now(fixedNow()) {
    // The source tree from the build is used only when the variable is unset or empty.
    m_programFolder = qEnvironmentVariable("LAB_PROGRAM_FOLDER");
#ifdef LAB_SOURCE_DIR
    if (m_programFolder.isEmpty()) m_programFolder = QStringLiteral(LAB_SOURCE_DIR);
#endif
}

// ---------------------------------------------------------------- PlatformScope

PlatformScope::PlatformScope() {
    // The dialogs are already installed by the m_dialogs member before this body runs. In the
    // destructor, registry and environment are restored first and the dialogs last, when that
    // member is destroyed.
    m_previousRegistry = platform::setRegistry(&m_registry);
    m_previousEnvironment = platform::setEnvironment(&m_environment);
}

PlatformScope::~PlatformScope() {
    platform::setRegistry(m_previousRegistry);
    platform::setEnvironment(m_previousEnvironment);
}

}  // namespace support
