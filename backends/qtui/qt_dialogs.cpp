#include "backends/qtui/qt_dialogs.h"

#include "platform/heldfiles.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QInputDialog>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>

namespace qtui {

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using SB = QMessageBox::StandardButton;

namespace {

SB toStandardButton(MsgResult answer) {
    switch (answer) {
    case MsgResult::OK: return SB::Ok;
    case MsgResult::Cancel: return SB::Cancel;
    case MsgResult::Abort: return SB::Abort;
    case MsgResult::Retry: return SB::Retry;
    case MsgResult::Ignore: return SB::Ignore;
    case MsgResult::Yes: return SB::Yes;
    case MsgResult::No: return SB::No;
    }
    return SB::Ok;
}

// The box's buttons in the order they appear.
QVector<SB> buttonOrder(MsgButtons buttons) {
    QVector<SB> order;
    for (MsgResult answer : platform::buttonAnswers(buttons)) order << toStandardButton(answer);
    return order;
}

QWidget* dialogParent(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

// Ends a local event loop when the watched window is hidden or closed.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* window, QEventLoop* loop) : m_loop(loop) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) m_loop->quit();
        return false;
    }

private:
    QEventLoop* m_loop;
};

// Whether the keyboard can be given to `w`: a shown window of the program that takes focus.
bool takesKeyboard(const QWidget* w) {
    return w && w->isWindow() && w->isVisible() && !w->isMinimized() &&
           !w->testAttribute(Qt::WA_ShowWithoutActivating) && !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) &&
           w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip && w->windowType() != Qt::SplashScreen;
}

// After `closed` went away, the window beneath it gets the keyboard: the one that had it before
// `closed` showed, else the innermost window still shown modally, else any shown window. A window
// manager does this on its own; without one (a kiosk, a bare X server) the keyboard would stay
// nowhere until a click. A window that took the keyboard meanwhile keeps it.
void giveKeyboardBeneath(QWidget* beneath, const QWidget* closed) {
    QWidget* active = QApplication::activeWindow();
    if (active && active != closed && active->isVisible()) return;
    QWidget* next = takesKeyboard(beneath) ? beneath : nullptr;
    if (!next && takesKeyboard(QApplication::activeModalWidget())) next = QApplication::activeModalWidget();
    if (!next)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != closed && takesKeyboard(w)) {
                next = w;
                break;
            }
    if (next) next->activateWindow();
}

}  // namespace

QMessageBox::StandardButtons standardButtons(MsgButtons buttons) {
    QMessageBox::StandardButtons out;
    for (SB b : buttonOrder(buttons)) out |= b;
    return out;
}

QMessageBox::StandardButton defaultStandardButton(MsgButtons buttons, int defaultButton) {
    return toStandardButton(platform::defaultAnswer(buttons, defaultButton));
}

QMessageBox::StandardButton escapeStandardButton(MsgButtons buttons) {
    return toStandardButton(platform::escapeAnswer(buttons));
}

QMessageBox::Icon messageIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

MsgResult toMsgResult(QMessageBox::StandardButton button) {
    switch (button) {
    case SB::Ok: return MsgResult::OK;
    case SB::Cancel: return MsgResult::Cancel;
    case SB::Abort: return MsgResult::Abort;
    case SB::Retry: return MsgResult::Retry;
    case SB::Ignore: return MsgResult::Ignore;
    case SB::Yes: return MsgResult::Yes;
    case SB::No: return MsgResult::No;
    default: return MsgResult::Cancel;
    }
}

std::unique_ptr<QMessageBox> createMessageBox(const platform::MessageRequest& request, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(platform::effectiveTitle(request.title));
    // Prompts are the program's plain text (they may hold "<" or "&"), never markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(request.prompt);
    box->setIcon(messageIcon(request.icon));
    box->setStandardButtons(standardButtons(request.buttons));
    box->setDefaultButton(defaultStandardButton(request.buttons, request.defaultButton));
    box->setEscapeButton(escapeStandardButton(request.buttons));
    return box;
}

MsgResult QtDialogs::message(const platform::MessageRequest& request) {
    std::unique_ptr<QMessageBox> box = createMessageBox(request, dialogParent(nullptr));
    showModal(box.get());
    // clickedButton() is the escape button when the box was closed from its title bar.
    QAbstractButton* clicked = box->clickedButton();
    const SB button = clicked ? box->standardButton(clicked) : escapeStandardButton(request.buttons);
    if (!buttonOrder(request.buttons).contains(button)) return toMsgResult(escapeStandardButton(request.buttons));
    return toMsgResult(button);
}

int QtDialogs::showModal(QWidget* window) {
    if (!window) return 0;
    QPointer<QWidget> guard(window);
    auto* dialog = qobject_cast<QDialog*>(window);

    // The result must stay readable after the window closes, so deletion waits for the loop's end.
    const bool deleteOnClose = window->testAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    const Qt::WindowModality previousModality = window->windowModality();
    if (!window->isVisible()) window->setWindowModality(Qt::ApplicationModal);
    if (dialog) dialog->setResult(0);

    QPointer<QWidget> beneath = QApplication::activeWindow();
    if (beneath == window) beneath = nullptr;

    // Known as shown modally until its loop ends (a lock's unlock by another user cancels it).
    m_shown.push_back(window);
    struct Shown {
        std::vector<QPointer<QWidget>>& stack;
        ~Shown() { stack.pop_back(); }
    } const shown{m_shown};

    QEventLoop loop;
    HideWatcher watcher(window, &loop);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    // A window may close itself while it loads; then there is nothing to wait for.
    if (guard && guard->isVisible()) loop.exec(QEventLoop::DialogExec);

    if (!guard) {
        giveKeyboardBeneath(beneath, nullptr);
        return 0;
    }
    window->removeEventFilter(&watcher);
    if (!window->isVisible()) giveKeyboardBeneath(beneath, window);
    const int result = dialog ? dialog->result() : 0;
    if (!window->isVisible()) window->setWindowModality(previousModality);
    if (deleteOnClose) {
        window->setAttribute(Qt::WA_DeleteOnClose, true);
        window->deleteLater();
    }
    return result;
}

std::vector<platform::ShownModal> QtDialogs::shownModals() const {
    std::vector<platform::ShownModal> out;
    for (const QPointer<QWidget>& w : m_shown) {
        if (!w || !w->isVisible()) continue;
        platform::ShownModal shown;
        shown.window = w;
        shown.text = w->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(w.data())) {
            shown.kind = platform::ShownModal::Kind::Message;
            shown.text = box->text();
        } else if (qobject_cast<QFileDialog*>(w.data())) {
            shown.kind = platform::ShownModal::Kind::FileDialog;
        } else if (qobject_cast<QInputDialog*>(w.data())) {
            shown.kind = platform::ShownModal::Kind::Prompt;
        }
        out.push_back(shown);
    }
    return out;
}

void QtDialogs::cancelShownBoxes() {
    // Innermost first. Each one's own done() is passed by: a file dialog's would act on its choice.
    for (auto it = m_shown.rbegin(); it != m_shown.rend(); ++it) {
        QWidget* w = it->data();
        if (!w || !w->isVisible()) continue;
        if (qobject_cast<QMessageBox*>(w) || qobject_cast<QFileDialog*>(w) || qobject_cast<QInputDialog*>(w))
            static_cast<QDialog*>(w)->QDialog::done(QDialog::Rejected);
    }
}

void QtDialogs::waitUntilHidden(QWidget* lockScreen) {
    if (!lockScreen || !lockScreen->isVisible()) return;
    const QPointer<QWidget> guard(lockScreen);
    QEventLoop loop;
    HideWatcher watcher(lockScreen, &loop);
    QObject::connect(lockScreen, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
    if (guard) guard->removeEventFilter(&watcher);
}

QString toQtFilter(const QString& filter) {
    if (!filter.contains(QLatin1Char('|'))) return filter;
    static const QRegularExpression trailingPatterns(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) p = p.trimmed();
        const QString joined = patterns.join(QLatin1Char(' '));
        // Qt takes the patterns from the description's last parentheses: keep a description that
        // already names exactly these patterns, and add them to any other.
        const QRegularExpressionMatch m = trailingPatterns.match(description);
        QString named;
        if (m.hasMatch()) {
            QStringList inParens = m.captured(1).split(QRegularExpression(QStringLiteral("[;\\s]+")),
                                                       Qt::SkipEmptyParts);
            named = inParens.join(QLatin1Char(' '));
        }
        if (description.isEmpty())
            out << joined;
        else if (joined.isEmpty() || named == joined)
            out << description;
        else
            out << description + QStringLiteral(" (") + joined + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

namespace {

// Tells a listed file's icon and type by its name alone. Qt's own provider reads the start of each
// listed file to tell its type (a desktop's provider also makes thumbnails); reading opens the file,
// and opening the database's file in this process, for a few bytes even, drops SQLite's locks on it
// (platform/heldfiles.h).
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override {
        switch (type) {
        case Computer: return style()->standardIcon(QStyle::SP_ComputerIcon);
        case Drive: return style()->standardIcon(QStyle::SP_DriveHDIcon);
        case Folder: return style()->standardIcon(QStyle::SP_DirIcon);
        case Trashcan: return style()->standardIcon(QStyle::SP_TrashIcon);
        case Network: return style()->standardIcon(QStyle::SP_DriveNetIcon);
        case Desktop: return style()->standardIcon(QStyle::SP_DesktopIcon);
        case File: break;
        }
        return style()->standardIcon(QStyle::SP_FileIcon);
    }
    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot()) return icon(Drive);
        return icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override {
        if (info.isRoot()) return QStringLiteral("Drive");
        if (info.isDir()) return QStringLiteral("Folder");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper() + QStringLiteral(" File");
    }

private:
    static QStyle* style() { return QApplication::style(); }
};

// Qt's own file dialog with the provider above; a desktop's native dialog would run in this process
// and read the files it lists. A file of the database the program holds open is refused where it is
// chosen, and the dialog stays open for another choice.
class ProgramFileDialog : public QFileDialog {
public:
    ProgramFileDialog(QWidget* parent, const QString& caption) : QFileDialog(parent, caption) {
        // Set before anything is listed: the dialog lists its first folder as the event loop next
        // runs, and asks the provider then.
        setOption(QFileDialog::DontUseNativeDialog);
        setIconProvider(&icons());
    }

    void accept() override {
        const QStringList chosen = selectedFiles();
        QString refusal;
        if (!chosen.isEmpty()) {
            if (acceptMode() == AcceptSave) refusal = platform::nameRefusal(chosen.first());
            if (refusal.isEmpty()) refusal = platform::heldfiles::refusalToOpen(chosen.first());
        }
        if (!refusal.isEmpty()) {
            platform::msgBox(refusal, MsgButtons::OK, MsgIcon::Exclamation);
            return;
        }
        QFileDialog::accept();
    }

private:
    // One for the process: the dialog's model may still ask it while the dialog is being destroyed.
    static NameOnlyIconProvider& icons() {
        static NameOnlyIconProvider provider;
        return provider;
    }
};

}  // namespace

std::unique_ptr<QFileDialog> createFileDialog(QWidget* parent, const QString& caption, const QString& folder,
                                              const QString& filter, QFileDialog::AcceptMode mode) {
    // A native dialog is never made, not even to be replaced: Qt asks the desktop for one as the
    // dialog is constructed.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    auto dialog = std::make_unique<ProgramFileDialog>(dialogParent(parent), caption);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QString filters = toQtFilter(filter);
    if (!filters.isEmpty()) dialog->setNameFilter(filters);
    if (!folder.isEmpty()) dialog->setDirectory(folder);
    return dialog;
}

namespace {

QString chosenFile(QtDialogs& dialogs, QFileDialog& dialog) {
    if (dialogs.showModal(&dialog) != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

}  // namespace

QString QtDialogs::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                const QString& filter) {
    return chosenFile(*this, *createFileDialog(parent, caption, folder, filter, QFileDialog::AcceptOpen));
}

QString QtDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                const QString& filter) {
    return chosenFile(*this, *createFileDialog(parent, caption, folder, filter, QFileDialog::AcceptSave));
}

QString QtDialogs::inputText(QWidget* parent, const QString& title, const QString& prompt, const QString& initial,
                             bool password, bool* ok) {
    QInputDialog dialog(dialogParent(parent));
    dialog.setWindowTitle(platform::effectiveTitle(title));
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(initial);
    const bool accepted = showModal(&dialog) == QDialog::Accepted;
    if (ok) *ok = accepted;
    return accepted ? dialog.textValue() : QString();
}

}  // namespace qtui
