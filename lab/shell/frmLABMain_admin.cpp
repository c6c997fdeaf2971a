// The main window's administration items: user rights, module settings and the user-action log,
// each behind its rights prompt.
#include "lab/shell/frmLABMain.h"

#include "lab/shell/admin/frmAddLabUser.h"
#include "lab/shell/admin/frmSelectMachine.h"
#include "lab/shell/admin/frmSetup.h"
#include "lab/shell/admin/frmUserLogs.h"
#include "lab/shared/globals.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shared/modGlobal.h"
#include "lab/shell/modShell.h"
#include "platform/components.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace lab {

void frmLABMain::grantOpenedWindow(QWidget* window, const QString& deptCode, const QString& rightCode,
                                   const QString& title) {
    auto& g = lab::G();
    lab::GrantWindow(window, {deptCode, rightCode, title, g.gobjCurrentUser ? g.gobjCurrentUser->Employeecode() : QString(),
                              g.gobjRights ? g.gobjRights->Employeecode() : QString()});
    // A window whose own caption is blank (User Rights) is named in messages by the menu item that
    // opens it, whichever way it was opened.
    if (window)
        for (const QAction* item : findChildren<QAction*>())
            if (!item->text().isEmpty() && item->property(kOpensProperty).toStringList().contains(window->objectName())) {
                lab::SetMenuCaption(window, QString(item->text()).remove(QLatin1Char('&')));
                break;
            }
}

void frmLABMain::showGuardedWindow(const QString& className, const QString& deptCode, const QString& rightCode,
                                   const QString& title) {
    m_grantNextWindow = {deptCode, rightCode, title};
    try {
        showWindow(className);
    } catch (...) {
        m_grantNextWindow.clear();
        throw;
    }
    m_grantNextWindow.clear();
}

void frmLABMain::openAdministration(const QString& deptCode, const QString& rightCode, const QString& title,
                                    QWidget* window, bool exclamationOnRefusal) {
    platform::runInSession([&] {
        if (!shell::AskRightsOrRefuse(deptCode, rightCode, title, exclamationOnRefusal)) return;
        grantOpenedWindow(window, deptCode, rightCode, title);
        const int activations = m_activations;
        const lab::GrantedWindowScope scope(window);
        platform::showModal(window);
        reactivateAfterModal(activations);
    });
}

void frmLABMain::addAdministrationItems() {
    using K = QKeySequence;
    auto rights = [this] {
        openAdministration(QStringLiteral("00"), QStringLiteral("7"), QStringLiteral("Add Laboratory Rights"),
                           &frmAddLabUser::instance(), false);
    };
    // "Select Machine" is hidden and has no key: out of reach. "&Worklist" is hidden and works by its key.
    menuItem(mnuFile, "mnuSelectMachine", QStringLiteral("Select Machine"), {}, Hidden, {QStringLiteral("frmSelectMachine")},
             [this] {
                 platform::runInSession([this] {
                     frmSelectMachine& w = frmSelectMachine::instance();
                     w.wSectionID = lab::G().gstrUserSectionID;
                     const int activations = m_activations;
                     platform::showModal(&w);
                     reactivateAfterModal(activations);
                     if (w.OK) ShowWorklist();
                 });
             });
    menuItem(mnuFile, "mnuWorklist", QStringLiteral("&Worklist"), K(Qt::CTRL | Qt::SHIFT | Qt::Key_F12), Hidden, {},
             [this] { platform::runInSession([this] { ShowWorklist(); }); });
    mnuFile->addSeparator();
    // F1: the user's own charge-slip series; the next-number display enables it.
    fChargeslip = menuItem(mnuFile, "fChargeslip", QStringLiteral("&Change Charge Slip"), K(Qt::Key_F1), Hidden,
                           {QStringLiteral("frmChargeSlipVerification")},
                           [this] { platform::runInSession([this] { fChargeslip_Click(); }); });
    // Hidden, and it does nothing; its key counts as activity like any other.
    menuItem(mnuFile, "mnuAbout", QStringLiteral("&About"), K(Qt::CTRL | Qt::Key_A), Hidden, {}, {});
    mnuFile->addAction(mnuLock);
    menuItem(mnuFile, "mnuUserSettings", QStringLiteral("User Settings"), {}, Shown, {QStringLiteral("frmAddLabUser")}, rights);
    menuItem(mnuFile, "mnuModuleSettings", QStringLiteral("Module Settings"), {}, Shown, {QStringLiteral("frmSetup")}, [this] {
        openAdministration(QStringLiteral("00"), QStringLiteral("8"), QStringLiteral("Laboratory Set-up"),
                           &frmSetup::instance(), false);
    });
    menuItem(mnuFile, "mnuUserLogs", QStringLiteral("User Logs"), {}, Shown, {QStringLiteral("frmUserLogs")}, [this] {
        openAdministration(QStringLiteral("3"), QStringLiteral("8"), QStringLiteral("View User Logs"),
                           &frmUserLogs::instance(), true);
    });
    // The deletion of a wrong result: the hidden item "--" (Alt+Backspace) asks right code 5, the
    // window's key Ctrl+Alt+Shift+F2 right code 1.
    auto resultDeletion = [this](const char* rightCode) {
        return [this, rightCode] {
            platform::runInSession([this, rightCode] {
                if (shell::AskRightsOrRefuse(QStringLiteral("00"), QString::fromLatin1(rightCode),
                                             QStringLiteral("Administrator Rights Only")))
                    showGuardedWindow(QStringLiteral("frmRequestNumEntry"), QStringLiteral("00"),
                                      QString::fromLatin1(rightCode), QStringLiteral("Administrator Rights Only"));
            });
        };
    };
    menuItem(mnuFile, "mnuDeleteResult", QStringLiteral("--"), K(Qt::ALT | Qt::Key_Backspace), Hidden,
             {QStringLiteral("frmRequestNumEntry")}, resultDeletion("5"));

    // The keys the window handles itself. F2 acts only with Ctrl, Alt and Shift all held; F3, F5
    // and F12 with Ctrl and Alt, Shift or not (Ctrl+Alt+F5 is with the menu bar's keys).
    auto key = [this](const char* name, const QList<QKeySequence>& keys, const QStringList& opens, std::function<void()> run) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcuts(keys);
        a->setProperty(kOpensProperty, opens);
        connect(a, &QAction::triggered, this, platform::inSession(std::move(run)));
        addAction(a);
        return a;
    };
    key("mnuKeyDeleteResult", {K(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F2)}, {QStringLiteral("frmRequestNumEntry")},
        resultDeletion("1"));
    key("mnuKeyUserRights", {K(Qt::CTRL | Qt::ALT | Qt::Key_F3), K(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F3)},
        {QStringLiteral("frmAddLabUser")}, rights);
    key("mnuKeyDischargeNotices", {K(Qt::CTRL | Qt::ALT | Qt::Key_F12), K(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F12)},
        {QStringLiteral("frmDischargeNotice"), QStringLiteral("frmClearPatient")},
        [this] { platform::runInSession([this] { ShowDischargeNotices(); }); });
}

void frmLABMain::ShowDischargeNotices() {
    QWidget* list = shell::windowInstance(QStringLiteral("frmDischargeNotice"));
    if (!list) {
        // No notice window will close to switch the poll on again: it is left as it was.
        shell::ShowNotAvailable(QStringLiteral("View Discharge Notices"));
        return;
    }
    // The poll stays off while the list is open, and comes back on however the list closes.
    tmrNotice->stop();
    struct PollOnAgain {
        QTimer* timer;
        ~PollOnAgain() { timer->start(); }
    } pollOnAgain{tmrNotice};
    const int activations = m_activations;
    platform::showModal(list);
    reactivateAfterModal(activations);
    // The list hands a chosen notice to the clearance window itself; the clearance window opens
    // again here only for an admission number the list gives back, never for none.
    const QString admission = list->property("IdNum").toString().trimmed();
    if (list->property("Valid").toBool() && !admission.isEmpty())
        showWindow(QStringLiteral("frmClearPatient"), {{"IdNum", admission}});
}

void frmLABMain::ShowWorklist() {
    auto& g = lab::G();
    std::unique_ptr<platform::Worklist> list = g.components ? g.components->createWorklist() : nullptr;
    if (!list) {
        shell::ShowNotAvailable(QStringLiteral("Worklist"));
        return;
    }
    const platform::RightsPrompt* prompt = g.gobjRights.get();
    list->setSupervisorId(prompt && prompt->Valid() ? prompt->Employeecode() : QString());
    list->setEmployeecode(lab::currentUser().Employeecode());
    list->setEmployeeName(modGlobal::GetMedTechName());
    list->setClerk(g.gblnClerk);
    const int activations = m_activations;
    list->Show_Worklist();
    reactivateAfterModal(activations);
}

}  // namespace lab
