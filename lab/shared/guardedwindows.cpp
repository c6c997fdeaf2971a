#include "lab/shared/guardedwindows.h"

#include "lab/shared/globals.h"
#include "lab/shared/reportdialog.h"
#include "lab/shared/reportfailure.h"
#include "platform/database.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QDebug>
#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSet>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace lab {

namespace {
const char* const kGrantProperty = "labRightGrant";
const char* const kMenuCaptionProperty = "labMenuCaption";
const char* const kMainWindowProperty = "labMainWindow";

QString signedInEmployee() {
    const auto& user = G().gobjCurrentUser;
    return user ? user->Employeecode() : QString();
}
}

QString WindowName(const QWidget* window) {
    if (!window) return {};
    const QString title = window->windowTitle().trimmed();
    if (title.isEmpty()) return window->property(kMenuCaptionProperty).toString();
    // A report's date or parameter dialog carries one title for every report ("Date Entry"): the
    // report it asks for is the one its title strip names.
    if (qobject_cast<const ReportParameterDialog*>(window)) {
        const auto* strip = window->findChild<const QLabel*>(QStringLiteral("lblTitle"));
        const QString report = strip ? strip->text().simplified() : QString();
        // (Its design text, "Report Date", names none.)
        if (!report.isEmpty() && report.compare(title, Qt::CaseInsensitive) != 0 &&
            report.compare(QStringLiteral("Report Date"), Qt::CaseInsensitive) != 0)
            return QStringLiteral("%1 of the report \"%2\"").arg(title, report);
    }
    return title;
}

void SetMenuCaption(QWidget* window, const QString& caption) {
    if (window) window->setProperty(kMenuCaptionProperty, caption);
}

void GrantWindow(QWidget* window, const RightGrant& grant) {
    if (!window) return;
    window->setProperty(kGrantProperty, QStringList{grant.deptCode, grant.rightCode, grant.title, grant.holder, grant.approver});
}

RightGrant WindowGrant(const QWidget* window) {
    const QStringList v = window ? window->property(kGrantProperty).toStringList() : QStringList();
    if (v.size() != 5) return {};
    return {v[0], v[1], v[2], v[3], v[4]};
}

bool RightHoldsForSave(QWidget* window) {
    const RightGrant grant = WindowGrant(window);
    const auto& user = G().gobjCurrentUser;
    const QString signedIn = user ? user->Employeecode() : QString();
    if (!grant.holder.isEmpty() && !signedIn.isEmpty() && grant.holder.compare(signedIn, Qt::CaseInsensitive) == 0)
        return true;
    const QString caption = WindowName(window);
    platform::msgBox(grant.holder.isEmpty()
                         ? QStringLiteral("Nothing was saved: %1 was not opened through its rights check. Close it and "
                                          "open it again from the menu.")
                               .arg(caption)
                         : QStringLiteral("Nothing was saved: %1 was opened under the rights of %2, and %3 is signed in "
                                          "now. Close it and open it again from the menu to pass its rights check "
                                          "yourself.")
                               .arg(caption, grant.holder, signedIn),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Security Check"));
    return false;
}

QStringList CloseWindowsGrantedToOthers(const QString& employee) {
    QStringList closed;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const RightGrant grant = WindowGrant(w);
        if (grant.holder.isEmpty() || grant.holder.compare(employee, Qt::CaseInsensitive) == 0) continue;
        if (!w->isVisible()) continue;
        closed << WindowName(w);
        // Hidden, not closed: a close handler may ask to save, and nothing of the previous user's
        // is saved under the new user's name. A modal window's loop ends with it.
        if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->QDialog::done(QDialog::Rejected);
        else w->hide();
    }
    return closed;
}

void MarkMainWindow(QWidget* window) {
    if (window) window->setProperty(kMainWindowProperty, true);
}

// ---- What another user's unlock ends ------------------------------------------------------------

namespace {
// What is owed now, in the order it was declared.
std::vector<const OwedWork*>& owedWork() {
    static std::vector<const OwedWork*> owed;
    return owed;
}
// The notices of an unlock shown now.
QStringList& noticesShown() {
    static QStringList notices;
    return notices;
}
// What another user's unlock let go of, deleted once nothing of it runs any more.
std::vector<QPointer<QObject>>& letGo() {
    static std::vector<QPointer<QObject>>* objects = [] {
        auto* v = new std::vector<QPointer<QObject>>();
        // A reset of the shared state (between tests) runs with nothing on the stack.
        onGlobalsReset([v] {
            for (const QPointer<QObject>& o : std::exchange(*v, {})) delete o.data();
        });
        return v;
    }();
    return *objects;
}
void deleteWhatWasLetGo() {
    for (const QPointer<QObject>& o : std::exchange(letGo(), {})) delete o.data();
}
}  // namespace

OwedWork::OwedWork(std::function<QString()> notDone) : m_notDone(std::move(notDone)) { owedWork().push_back(this); }

OwedWork::~OwedWork() { std::erase(owedWork(), this); }

namespace {
// Every owed print-out alive, in the order they were made.
std::vector<const OwedPrintOut*>& owedPrintOuts() {
    static std::vector<const OwedPrintOut*> alive;
    return alive;
}
}  // namespace

ReprintPlace OwedPrintOut::chargeSlipAgain() {
    return {QKeySequence(Qt::Key_F8), QStringLiteral("F8 (Chargeslip Duplicate/Cancellation)"), QStringLiteral("charge slips")};
}

ReprintPlace OwedPrintOut::requestFormAgain() {
    return {QKeySequence(Qt::Key_F7), QStringLiteral("F7 (Request Form Reprinting)"), QStringLiteral("request forms")};
}

ReprintPlace OwedPrintOut::placeOfPrinting() {
    const auto& alive = owedPrintOuts();
    for (auto it = alive.rbegin(); it != alive.rend(); ++it)
        if ((*it)->m_printing) return (*it)->m_again;
    return {};
}

OwedPrintOut::OwedPrintOut(const QString& what, const ReprintPlace& again)
    : m_what(what), m_again(again), m_owed(said(QStringLiteral("was not printed"))) {
    owedPrintOuts().push_back(this);
}

OwedPrintOut::~OwedPrintOut() { std::erase(owedPrintOuts(), this); }

void OwedPrintOut::printing() {
    m_printing = true;
    m_owed.setNotDone(said(QStringLiteral("may not have been printed")));
}

void OwedPrintOut::printed() {
    m_printing = false;
    m_owed.setNotDone({});
}

void OwedPrintOut::notPrinted() {
    if (!std::exchange(m_printing, false)) return;
    m_owed.setNotDone(said(QStringLiteral("was not printed")));
}

QString OwedPrintOut::failed(std::exception_ptr failure) {
    notPrinted();
    return modGlobal::ReportFailureText(failure, m_again);
}

std::function<QString()> OwedPrintOut::said(const QString& state) const {
    return [what = m_what, again = m_again, state] {
        if (again.isEmpty()) return QStringLiteral("%1 %2, and nothing else prints it").arg(what, state);
        return QStringLiteral("%1 %2: %3").arg(what, state, again.printsItAgain());
    };
}

UnlockNoticeShown::UnlockNoticeShown(const QString& notice) : m_notice(notice) { noticesShown() << notice; }

UnlockNoticeShown::~UnlockNoticeShown() { noticesShown().removeOne(m_notice); }

namespace {

// What the work of the user before still owed; told once: it is his, and nothing does it now.
QStringList takeOwedWork() {
    QStringList notDone;
    for (const OwedWork* owed : std::exchange(owedWork(), {}))
        if (!owed->notDone().isEmpty()) notDone << owed->notDone();
    notDone.removeDuplicates();
    return notDone;
}

// Takes every window kept for the run but the main window and `keep` out of its slot, and deletes
// the old ones once no frame of theirs can be on the stack.
void letGoOfWindows(const QList<const QWidget*>& keep) {
    const QList<QObject*> taken = takeRunObjects([&keep](QObject* object) {
        if (!object->isWidgetType()) return false;
        const auto* w = static_cast<const QWidget*>(object);
        return !keep.contains(w) && !w->property(kMainWindowProperty).toBool();
    });
    for (QObject* object : taken) {
        auto* w = static_cast<QWidget*>(object);
        // Closed above already; nothing of it acts meanwhile (its timers and polls included).
        if (w->isVisible()) w->hide();
        for (QTimer* timer : w->findChildren<QTimer*>()) timer->stop();
        letGo().push_back(w);
    }
    if (!taken.isEmpty()) platform::whenNothingShown([] { deleteWhatWasLetGo(); });
}

// How a message names what was shown modally.
QString shownName(const platform::ShownModal& shown) {
    using Kind = platform::ShownModal::Kind;
    switch (shown.kind) {
    case Kind::Window: return WindowName(shown.window);
    case Kind::Message: {
        // Whole, as the user before read it (what it said was saved, what was not), its lines run
        // together; where it said who prints a print-out again, as the user who unlocked reads it
        // (he is the one to do it, or to ask for it).
        return QStringLiteral("the message \"%1\"").arg(WordedForSignedIn(shown.text).simplified());
    }
    case Kind::FileDialog: return QStringLiteral("the file dialog \"%1\"").arg(shown.text);
    case Kind::Prompt: return QStringLiteral("the prompt \"%1\"").arg(shown.text);
    }
    return shown.text;
}

// A window of the program's own that a user would call one (not a menu, a tool tip, a splash).
bool isOwnWindow(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool;
}

// How the notice names a window shown by no call of the dialogs (a box of Qt's own file dialog).
QString windowName(QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w))
        return shownName({platform::ShownModal::Kind::Message, nullptr, box->text()});
    return WindowName(w);
}

// Closes `w` without its own handlers, which may ask to save: a message box as its Esc answers
// (a box of Qt's own dialogs acts on any answer but its No), a report's parameter dialog as its
// Cancel does (its launcher then runs nothing), any other dialog as rejected, a window hidden.
void closeUnsaved(QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
        QAbstractButton* no = box->escapeButton();
        if (!no) no = box->button(QMessageBox::No);
        if (!no) no = box->button(QMessageBox::Cancel);
        if (no) no->click();
    }
    if (auto* parameters = qobject_cast<ReportParameterDialog*>(w); parameters && w->isVisible()) parameters->reject();
    if (!w->isVisible()) return;
    if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->QDialog::done(QDialog::Rejected);
    else w->hide();
}

// Closes everything shown above the main window but `keep`, innermost first, and returns the
// names of what it closed, outermost first.
QStringList closeAllShown(const QList<const QWidget*>& keep) {
    QStringList names;
    QSet<const QWidget*> named;
    // What the dialogs show modally, with the names they know (a file dialog by its caption).
    const std::vector<platform::ShownModal> shown = platform::dialogs().shownModals();
    for (const platform::ShownModal& m : shown) {
        if (m.window && (keep.contains(m.window) || !m.window->isVisible())) continue;
        if (m.window) named.insert(m.window);
        // The notice of an earlier unlock closes unnamed.
        if (m.kind == platform::ShownModal::Kind::Message && noticesShown().contains(m.text)) continue;
        // A window with no name to give (its caption blank, no menu item named it) is closed unnamed.
        if (const QString name = shownName(m); !name.isEmpty()) names << name;
    }
    // Every other window above the main window: those of the menus, those opened from a list, the
    // boxes of Qt's own dialogs.
    QList<QPointer<QWidget>> others;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || keep.contains(w) || w->property(kMainWindowProperty).toBool()) continue;
        others << w;
        if (named.contains(w) || !isOwnWindow(w)) continue;
        if (auto* box = qobject_cast<QMessageBox*>(w); box && noticesShown().contains(box->text())) continue;
        const QString name = windowName(w);
        if (!name.isEmpty()) names << name;
    }
    // Innermost first: the boxes, then what they stand over.
    std::stable_sort(others.begin(), others.end(), [](const QPointer<QWidget>& a, const QPointer<QWidget>& b) {
        return qobject_cast<QMessageBox*>(a.data()) && !qobject_cast<QMessageBox*>(b.data());
    });
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (it->window && !keep.contains(it->window) && it->window->isVisible()) closeUnsaved(it->window);
    for (const QPointer<QWidget>& w : others)
        if (w && w->isVisible()) closeUnsaved(w);
    platform::dialogs().cancelShownBoxes();
    names.removeDuplicates();
    return names;
}

}  // namespace

ClosedAtUnlock CloseWhatOthersLeftOpen(const QString& employee, const QList<const QWidget*>& keep) {
    // First of all: whatever the user before is still waiting on ends, for its caller, as the end
    // of his session, however it is closed below.
    platform::endSession();
    ClosedAtUnlock closed;
    closed.notDone = takeOwedWork();
    closed.granted = CloseWindowsGrantedToOthers(employee);
    closed.leftOpen = closeAllShown(keep);
    for (const QString& granted : closed.granted) closed.leftOpen.removeAll(granted);
    letGoOfWindows(keep);
    return closed;
}

void CancelEverythingShown(const QList<const QWidget*>& keep) {
    platform::endSession();
    closeAllShown(keep);
}

bool HoldsFinancialReportsRight() {
    platform::Recordset rs = db().query(
        QStringLiteral("select top 1 * from Laboratory..tbLabPasswordMain where employeeid = ? and "
                       "(rightcode = '12') and Active = '1'"),
        {currentUser().Employeecode()});
    return !rs.eof();
}

// ---- Report viewers behind a right --------------------------------------------------------------

namespace {
const ReportGate* g_gate = nullptr;  // the innermost launch's
const char* const kFinancialRight = "12";
// The right letters a report viewer needs (any one of them), beside its grant.
const char* const kLettersProperty = "labRightLetters";
}  // namespace

ReportGate::ReportGate(bool financial, const QString& letters)
    : m_outer(g_gate), m_financial(financial), m_letters(letters), m_holder(signedInEmployee()) {
    g_gate = this;
}

ReportGate::~ReportGate() { g_gate = m_outer; }

namespace {
const GrantedWindowScope* g_windowScope = nullptr;  // the innermost window shown behind its prompt
}  // namespace

GrantedWindowScope::GrantedWindowScope(QWidget* window) : m_outer(g_windowScope), m_window(window) {
    g_windowScope = this;
}

GrantedWindowScope::~GrantedWindowScope() { g_windowScope = m_outer; }

void GrantReportViewer(QWidget* viewer) {
    const ReportGate* gate = g_gate;
    if (!viewer) return;
    if (!gate || (!gate->m_financial && gate->m_letters.isEmpty())) {
        // Opened from a window that holds its user's grant: the viewer holds the same.
        for (const GrantedWindowScope* scope = g_windowScope; scope; scope = scope->m_outer) {
            const RightGrant grant = WindowGrant(scope->m_window);
            if (grant.holder.isEmpty()) continue;
            GrantWindow(viewer, grant);
            return;
        }
        return;
    }
    const QString holder = signedInEmployee();
    if (holder.isEmpty()) return;
    RightGrant grant;
    grant.deptCode = QStringLiteral("3");
    grant.rightCode = gate->m_financial ? QString::fromLatin1(kFinancialRight) : QString();
    grant.title = gate->m_financial ? QStringLiteral("Financial Reports") : QString();
    grant.holder = holder;
    grant.approver = holder;
    GrantWindow(viewer, grant);
    viewer->setProperty(kLettersProperty, gate->m_letters);
}

namespace {

// Whether the signed-in user holds, at this moment, the financial reports' right (when
// `financial`) and any one of `letters` (when there are any).
bool holdsNow(bool financial, const QString& letters) {
    if (financial && !HoldsFinancialReportsRight()) return false;
    if (letters.isEmpty()) return true;
    for (const QChar letter : letters)
        if (currentUser().Have_Rights(QString(letter))) return true;
    return false;
}

}  // namespace

bool ReportGateHolds() {
    const ReportGate* gate = g_gate;
    if (!gate || (!gate->m_financial && gate->m_letters.isEmpty())) return true;
    const QString signedIn = signedInEmployee();
    QString refusal;
    if (signedIn.isEmpty() || gate->m_holder.compare(signedIn, Qt::CaseInsensitive) != 0)
        refusal = QStringLiteral("The report was not opened: it was asked for by %1, and %2 is signed in now. Open it "
                                 "again from the menu as yourself.")
                      .arg(gate->m_holder, signedIn);
    else if (!holdsNow(gate->m_financial, gate->m_letters))
        refusal = QStringLiteral("The report was not opened: it needs a right that %1 does not hold now.").arg(signedIn);
    if (refusal.isEmpty()) return true;
    platform::msgBox(refusal, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Security Check"));
    return false;
}

bool ViewerRightHolds(QWidget* viewer, const QString& what) {
    const RightGrant grant = WindowGrant(viewer);
    if (grant.holder.isEmpty()) return true;
    const QString signedIn = signedInEmployee();
    const QString caption = WindowName(viewer);
    QString refusal;
    if (signedIn.isEmpty() || grant.holder.compare(signedIn, Qt::CaseInsensitive) != 0) {
        refusal = QStringLiteral("Nothing was %1: %2 was opened under the rights of %3, and %4 is signed in now. Open it "
                                 "again from the menu as yourself.")
                      .arg(what, caption, grant.holder, signedIn);
    } else {
        const bool holds = holdsNow(grant.rightCode == QLatin1String(kFinancialRight),
                                    viewer->property(kLettersProperty).toString());
        if (!holds)
            refusal = QStringLiteral("Nothing was %1: %2 needs the right it was opened with, and %3 does not hold it now.")
                          .arg(what, caption, signedIn);
    }
    if (refusal.isEmpty()) return true;
    platform::msgBox(refusal, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Security Check"));
    return false;
}

// ---- The lock screen --------------------------------------------------------------------------------

namespace {

// Watches the lock screen and keeps the messages that wait for the unlock. One for the program,
// owned by the application.
class LockWatch : public QObject {
public:
    struct Waiting {
        QPointer<QWidget> window;
        QString employee;  // signed in when the message came
        std::function<void()> show;
    };
    QPointer<QWidget> screen;
    std::vector<Waiting> waiting;

    static LockWatch& instance() {
        static QPointer<LockWatch> watch;
        if (!watch) watch = new LockWatch(QCoreApplication::instance());
        return *watch;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // After the unlock has done its part (closed what the user who unlocked may not see).
        if (watched == screen && event->type() == QEvent::Hide)
            QMetaObject::invokeMethod(this, platform::inSession([this] { release(); }), Qt::QueuedConnection);
        return false;
    }

private:
    using QObject::QObject;

    void release() {
        if (WorkstationLocked()) return;  // locked again meanwhile: at that unlock
        const std::vector<Waiting> due = std::exchange(waiting, {});
        const QString now = signedInEmployee();
        for (const Waiting& w : due) {
            const bool stillShown = w.window && w.window->isVisible();
            const bool sameUser = !w.employee.isEmpty() && w.employee.compare(now, Qt::CaseInsensitive) == 0;
            if (!stillShown && !sameUser) continue;
            try {
                w.show();
            } catch (const std::exception& e) {
                qDebug() << "a message kept over the lock could not be shown:" << e.what();
            }
        }
    }
};

}  // namespace

void WatchLockScreen(QWidget* lockScreen) {
    LockWatch& watch = LockWatch::instance();
    if (watch.screen == lockScreen) return;
    if (watch.screen) watch.screen->removeEventFilter(&watch);
    // Another lock screen (the first of the run, or one made anew): nothing waits for an earlier one.
    watch.waiting.clear();
    watch.screen = lockScreen;
    if (lockScreen) lockScreen->installEventFilter(&watch);
}

bool WorkstationLocked() {
    const LockWatch& watch = LockWatch::instance();
    return watch.screen && watch.screen->isVisible();
}

void DeferWhileLocked(QWidget* window, std::function<void()> show) {
    if (!WorkstationLocked()) {
        show();
        return;
    }
    LockWatch::instance().waiting.push_back({window, signedInEmployee(), std::move(show)});
}

}  // namespace lab
