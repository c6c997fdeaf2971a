// The main window's administration items: user rights, module settings and the user-action log,
// each behind its rights prompt.
#include "lab/shell/frmLABMain.h"

#include "lab/shell/admin/frmAddLabUser.h"
#include "lab/shell/admin/frmSetup.h"
#include "lab/shell/admin/frmUserLogs.h"
#include "lab/shell/modShell.h"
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
    // Ctrl+Alt+F3 (Shift or not): the user rights, as "User Settings".
    QAction* key = item("mnuKeyUserRights", QString(), "frmAddLabUser", rights);
    key->setShortcuts({QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F3)});
    addAction(key);
}

}  // namespace lab
