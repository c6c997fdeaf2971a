/*
 * Holds shared shell services: function-local statics hold the instance lock, the program-end
 * callback and the name-keyed registries of window factories and actions. The current user and the
 * rights prompt come from the global component factory; on-off switches come from the registry and
 * auto-lock values from the database, all into the WorkstationSettings object. It also formats
 * elapsed times and sets checked properties on windows. Registries reject a second entry under the
 * same name, and a lookup of an unknown name returns null or false instead of throwing.
 */
#include "lab/shell/modShell.h"

#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMap>

#include <stdexcept>

namespace shell {
namespace {
// A function-local static is built on first use, so callers in other translation units never see
// it before it is initialised.
std::shared_ptr<platform::InstanceLock>& lockSlot() {
    static std::shared_ptr<platform::InstanceLock> lock;
    return lock;
}
std::function<void()>& endSlot() {
    static std::function<void()> end;
    return end;
}
QMap<QString, WindowFactory>& windows() {
    static QMap<QString, WindowFactory> w;
    return w;
}
QMap<QString, Action>& actions() {
    static QMap<QString, Action> a;
    return a;
}
}  // namespace

WorkstationSettings& workstation() {
    // Created once and never deleted; the reset callback writes defaults into this same object, so
    // references returned earlier stay valid.
    static WorkstationSettings* settings = [] {
        auto* w = new WorkstationSettings();
        lab::onGlobalsReset([w] { *w = WorkstationSettings(); });
        return w;
    }();
    return *settings;
}

void setInstanceLock(std::shared_ptr<platform::InstanceLock> lock) { lockSlot() = std::move(lock); }
platform::InstanceLock* instanceLock() { return lockSlot().get(); }

void setProgramEnd(std::function<void()> end) { endSlot() = std::move(end); }

void EndProgram() {
    // A callback set through setProgramEnd takes the place of QCoreApplication::exit(0), which
    // only leaves the event loop with code 0.
    if (endSlot()) {
        endSlot()();
        return;
    }
    QCoreApplication::exit(0);
}

std::shared_ptr<platform::CurrentUser> LogInCurrentUser(QWidget* parent) {
    auto& g = lab::G();
    if (!g.components) throw std::runtime_error("ActiveX component can't create object");
    std::shared_ptr<platform::CurrentUser> user = g.components->createCurrentUser();
    if (!user) throw std::runtime_error("ActiveX component can't create object");
    user->setPasswordDeptCode(QStringLiteral("3"));
    if (parent) user->setHwndParentForm(parent);
    user->ShowMain();
    // A log-in that is cancelled or fails returns null, and callers treat that as no user: the
    // splash stops and the stand-by logs a failed unlock. A missing factory or component throws
    // instead.
    if (!user->Connected()) return nullptr;
    return user;
}

bool AskRights(const QString& deptCode, const QString& rightCode, const QString& title) {
    auto& rights = lab::G().gobjRights;
    // With no rights prompt loaded, every request is refused.
    if (!rights) return false;
    rights->setPasswordDeptCode(deptCode);
    rights->setPasswordRightCode(rightCode);
    rights->setPasswordtitle(title);
    rights->ShowMain();
    if (!rights->Valid()) return false;
    // Another employee's password let the signed-in user through: the audit trail says who.
    const QString approver = rights->Employeecode();
    auto& user = lab::G().gobjCurrentUser;
    // The comparison ignores case, so approver "e102" signing for user "E102" writes nothing; with
    // no current user nothing is written either.
    if (user && approver.compare(user->Employeecode(), Qt::CaseInsensitive) != 0)
        modGlobal::LogUserAction(approver, QStringLiteral("APPROVED %1 FOR %2").arg(title.toUpper(), user->Employeecode()));
    return true;
}

void ShowAccessDenied() {
    platform::msgBox(QStringLiteral("Access denied!"), platform::MsgButtons::OK, platform::MsgIcon::Critical,
                     QStringLiteral("Security Check"));
}

// exclamation only chooses the icon and title of the refusal; the result is false either way.
bool AskRightsOrRefuse(const QString& deptCode, const QString& rightCode, const QString& title, bool exclamation) {
    if (AskRights(deptCode, rightCode, title)) return true;
    if (exclamation)
        platform::msgBox(QStringLiteral("Access denied!"), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    else
        platform::msgBox(QStringLiteral("Access denied!"), platform::MsgButtons::OK, platform::MsgIcon::Information,
                         QStringLiteral("Unauthorized user"));
    return false;
}

bool IsWholeLaboratoryStation(const QString& station) {
    // Exact match only: "all" or " 3" is not a whole-laboratory station.
    return station == QLatin1String("3") || station == QLatin1String("ALL");
}

bool SwitchConvertsToOne(const QString& text) {
    // The text must read as a number as a whole ("01", " 1", "1.0"); "1abc" is no number.
    return vb::IsNumeric(text) && vb::CDbl(text) == 1.0;
}

void ReadNoticeSwitches() {
    WorkstationSettings& w = workstation();
    platform::Registry& reg = platform::registry();
    const QString app = QString::fromLatin1(kSettingsApp), section = QString::fromLatin1(kSettingsSection);
    // When a key is absent, Agent and NotifyCashCom default to off and NotifyRequest defaults to
    // on.
    w.gblnAgentOn = SwitchConvertsToOne(reg.getSetting(app, section, QStringLiteral("Agent"), QStringLiteral("0")));
    w.gblnNotifyCashCom =
        SwitchConvertsToOne(reg.getSetting(app, section, QStringLiteral("NotifyCashCom"), QStringLiteral("0")));
    w.gblnNotifyRequest =
        SwitchConvertsToOne(reg.getSetting(app, section, QStringLiteral("NotifyRequest"), QStringLiteral("1")));
}

void ReadEntrySwitches() {
    WorkstationSettings& w = workstation();
    platform::Registry& reg = platform::registry();
    const QString app = QString::fromLatin1(kSettingsApp), section = QString::fromLatin1(kSettingsSection);
    const QString one = QStringLiteral("1");
    // A plain string comparison, unlike SwitchConvertsToOne: a stored "01" reads as off here but
    // as on in ReadNoticeSwitches.
    w.gblnIPDRequest = reg.getSetting(app, section, QStringLiteral("IPDRequest"), one) == one;
    w.gblnOPDRequest = reg.getSetting(app, section, QStringLiteral("OPDRequest"), one) == one;
    w.gblnCashAssessment = reg.getSetting(app, section, QStringLiteral("CashAssessment"), one) == one;
}

void LoadAutoLockSettings() {
    WorkstationSettings& w = workstation();
    try {
        platform::Recordset rs = lab::db().query(QStringLiteral("SELECT * FROM LABORATORY..TBLABSETUP"));
        // Only the first row is read; with no row, auto-lock is off and its time is "0".
        if (rs.eof()) {
            w.gblnAutoLock = false;
            w.gstrAutoLockTime = QStringLiteral("0");
        } else {
            w.gblnAutoLock = vb::CBool(rs.value(QStringLiteral("AutoLock")));
            w.gstrAutoLockTime = rs.text(QStringLiteral("AutoLockTime"));
        }
    } catch (const std::exception& e) {
        // A failed read falls back to the same defaults as an empty table, so start-up goes on
        // without auto-lock.
        qDebug() << "auto-lock settings could not be read:" << e.what();
        w.gblnAutoLock = false;
        w.gstrAutoLockTime = QStringLiteral("0");
    }
}

// Negative spans count as 0. For s = 3725, m is 62 and ss is "05": mode 1 gives "05", mode 2 "62",
// mode 3 "1", mode 4 "1 hr 2 min 05". For s = 90, mode 4 gives "1 min 30". An unknown mode gives
// an empty string.
QString ElapseTimer::Format(qint64 s, long mode) {
    if (s < 0) s = 0;
    const qint64 m = s / 60;
    const QString ss = QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0'));
    switch (mode) {
    case 1: return ss;
    case 2: return m == 60 ? QStringLiteral("00") : QString::number(m);
    case 3: return QString::number(m / 60);
    case 4:
        if (m == 0) return ss;
        if (m < 60) return QStringLiteral("%1 min %2").arg(m).arg(ss);
        return QStringLiteral("%1 hr %2 min %3").arg(m / 60).arg(m % 60).arg(ss);
    default: return {};
    }
}

// The span runs up to the server's date rather than the local clock; a start that is not a date,
// or an invalid one, gives an empty string.
QString ElapseTimer::Elapsed(const QVariant& tmrStartTime, long timeDisPlay) const {
    if (!vb::IsDate(tmrStartTime)) return {};
    const QDateTime start = vb::CDate(tmrStartTime);
    if (!start.isValid()) return {};
    const QDateTime now = modGlobal::GetServerDate();
    return Format(start.secsTo(now), timeDisPlay);
}

QString windowName(const QMetaObject& meta) {
    const QString name = QString::fromLatin1(meta.className());
    // Keeps the part after the last colon, so "lab::frmLabMenu" becomes "frmLabMenu"; with no
    // colon, lastIndexOf gives -1 and the whole name is kept.
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

void registerWindowFactory(const QString& className, WindowFactory factory) {
    // Two windows under one name (two classes of one name in different folders, or one line twice)
    // would leave one of them unreachable without a word.
    if (windows().contains(className))
        throw std::logic_error(QStringLiteral("a window named %1 is registered already").arg(className).toStdString());
    windows().insert(className, std::move(factory));
}
bool isWindowAvailable(const QString& className) { return windows().contains(className); }
QWidget* windowInstance(const QString& className) {
    auto it = windows().constFind(className);
    if (it == windows().constEnd()) return nullptr;
    // The factory runs on each lookup, and whatever it returns is passed straight back.
    return (*it)();
}
QStringList registeredWindows() { return windows().keys(); }
void clearWindowRegistry() { windows().clear(); }

void registerAction(const QString& name, Action action) {
    if (actions().contains(name))
        throw std::logic_error(QStringLiteral("an action named %1 is registered already").arg(name).toStdString());
    actions().insert(name, std::move(action));
}
bool isActionAvailable(const QString& name) { return actions().contains(name); }
// Returns false only when no action has that name; the action's own outcome is not reported.
bool runAction(const QString& name) {
    auto it = actions().constFind(name);
    if (it == actions().constEnd()) return false;
    (*it)();
    return true;
}
QStringList registeredActions() { return actions().keys(); }
void clearActionRegistry() { actions().clear(); }

QString NotAvailableText() { return QStringLiteral("Not available yet"); }

// Gives "Not available yet: what." or, for an empty what, "Not available yet.".
void ShowNotAvailable(const QString& what) {
    platform::msgBox(NotAvailableText() + (what.isEmpty() ? QString() : QStringLiteral(": ") + what) + QStringLiteral("."),
                     platform::MsgButtons::OK, platform::MsgIcon::Information);
}

void setWindowProperty(QWidget* window, const char* name, const QVariant& value) {
    if (!window) throw std::logic_error("no window");
    // Only declared properties pass this check, so setProperty cannot quietly add a dynamic
    // property under a misspelt name.
    if (window->metaObject()->indexOfProperty(name) < 0)
        throw std::logic_error(QStringLiteral("%1 has no property %2")
                                   .arg(QString::fromLatin1(window->metaObject()->className()),
                                        QString::fromLatin1(name))
                                   .toStdString());
    window->setProperty(name, value);
}

}  // namespace shell
