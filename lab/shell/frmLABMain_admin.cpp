// The main window's administration items: user rights, module settings and the user-action log,
// each behind its rights prompt.
#include "lab/shell/frmLABMain.h"

#include "lab/shell/admin/frmAddLabUser.h"
#include "lab/shell/admin/frmSelectMachine.h"
#include "lab/shell/admin/frmSetup.h"
#include "lab/shell/admin/frmUserLogs.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shell/modShell.h"
#include "platform/components.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QMenu>

namespace lab {

void frmLABMain::openAdministration(const QString& deptCode, const QString& rightCode, const QString& title,
                                    QWidget* window, bool exclamationOnRefusal) {
    shell::Guarded([&] {
        if (!shell::AskRights(deptCode, rightCode, title)) {
            if (exclamationOnRefusal)
                platform::msgBox(QStringLiteral("Access denied!"), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
            else
                platform::msgBox(QStringLiteral("Access denied!"), platform::MsgButtons::OK, platform::MsgIcon::Information,
                                 QStringLiteral("Unauthorized user"));
            return;
        }
        const int activations = m_activations;
        platform::showModal(window);
        reactivateAfterModal(activations);
    });
}

void frmLABMain::addAdministrationItems() {
    auto item = [this](const char* name, const QString& caption, const char* opens, std::function<void()> run) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setProperty(kOpensProperty, QStringList{QString::fromLatin1(opens)});
        connect(a, &QAction::triggered, this, std::move(run));
        return a;
    };
    auto rights = [this] {
        openAdministration(QStringLiteral("00"), QStringLiteral("7"), QStringLiteral("Add Laboratory Rights"),
                           &frmAddLabUser::instance(), false);
    };
    // "Select Machine" is kept hidden and has no key; "&Worklist" is hidden too and works by its key.
    QAction* selectMachine = item("mnuSelectMachine", QStringLiteral("Select Machine"), "frmSelectMachine", [this] {
        shell::Guarded([this] {
            frmSelectMachine& w = frmSelectMachine::instance();
            w.wSectionID = lab::G().gstrUserSectionID;
            const int activations = m_activations;
            platform::showModal(&w);
            reactivateAfterModal(activations);
            if (w.OK) ShowWorklist();
        });
    });
    addAction(selectMachine);
    auto* worklist = new QAction(QStringLiteral("&Worklist"), this);
    worklist->setObjectName(QStringLiteral("mnuWorklist"));
    worklist->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    connect(worklist, &QAction::triggered, this, [this] { shell::Guarded([this] { ShowWorklist(); }); });
    addAction(worklist);

    // F1: the user's own charge-slip series; the next-number display enables it.
    fChargeslip = item("fChargeslip", QStringLiteral("&Change Charge Slip"), "frmChargeSlipVerification",
                       [this] { shell::Guarded([this] { fChargeslip_Click(); }); });
    fChargeslip->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(fChargeslip);
    mnuFile->addAction(item("mnuUserSettings", QStringLiteral("User Settings"), "frmAddLabUser", rights));
    mnuFile->addAction(item("mnuModuleSettings", QStringLiteral("Module Settings"), "frmSetup", [this] {
        openAdministration(QStringLiteral("00"), QStringLiteral("8"), QStringLiteral("Laboratory Set-up"),
                           &frmSetup::instance(), false);
    }));
    mnuFile->addAction(item("mnuUserLogs", QStringLiteral("User Logs"), "frmUserLogs", [this] {
        openAdministration(QStringLiteral("3"), QStringLiteral("8"), QStringLiteral("View User Logs"),
                           &frmUserLogs::instance(), true);
    }));
    // The deletion of a wrong result: Alt+Backspace asks right code 5, Ctrl+Alt+Shift+F2 right code 1.
    auto resultDeletion = [this, &item](const char* name, const QKeySequence& keys, const char* rightCode) {
        QAction* a = item(name, QString(), "frmRequestNumEntry", [this, rightCode] {
            shell::Guarded([this, rightCode] {
                if (!shell::AskRights(QStringLiteral("00"), QString::fromLatin1(rightCode),
                                      QStringLiteral("Administrator Rights Only"))) {
                    platform::msgBox(QStringLiteral("Access denied!"), platform::MsgButtons::OK,
                                     platform::MsgIcon::Information, QStringLiteral("Unauthorized user"));
                    return;
                }
                showWindow(QStringLiteral("frmRequestNumEntry"));
            });
        });
        a->setShortcut(keys);
        addAction(a);
    };
    resultDeletion("mnuDeleteResult", QKeySequence(Qt::ALT | Qt::Key_Backspace), "5");
    resultDeletion("mnuKeyDeleteResult", QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F2), "1");
    // Ctrl+Alt+F12 (Shift or not): the discharge notices, then the clearance of the patient chosen there.
    QAction* notices = item("mnuKeyDischargeNotices", QString(), "frmDischargeNotice", [this] {
        shell::Guarded([this] {
            tmrNotice->stop();
            QWidget* list = shell::windowInstance(QStringLiteral("frmDischargeNotice"));
            if (!list) {
                platform::msgBox(shell::NotAvailableText() + QStringLiteral("."), platform::MsgButtons::OK,
                                 platform::MsgIcon::Information);
                return;
            }
            const int activations = m_activations;
            platform::showModal(list);
            reactivateAfterModal(activations);
            if (list->property("Valid").toBool()) showWindow(QStringLiteral("frmClearPatient"));
        });
    });
    notices->setShortcuts({QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F12), QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F12)});
    addAction(notices);

    // Ctrl+Alt+F3 (Shift or not): the user rights, as "User Settings".
    QAction* key = item("mnuKeyUserRights", QString(), "frmAddLabUser", rights);
    key->setShortcuts({QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F3)});
    addAction(key);
}

void frmLABMain::ShowWorklist() {
    auto& g = lab::G();
    std::unique_ptr<platform::Worklist> list = g.components ? g.components->createWorklist() : nullptr;
    if (!list) {
        platform::msgBox(shell::NotAvailableText() + QStringLiteral(": Worklist."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information);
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
