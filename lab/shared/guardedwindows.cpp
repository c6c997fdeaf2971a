#include "lab/shared/guardedwindows.h"

#include "lab/shared/globals.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace lab {

namespace {
const char* const kGrantProperty = "labRightGrant";
const char* const kMenuCaptionProperty = "labMenuCaption";
}

QString WindowName(const QWidget* window) {
    if (!window) return {};
    const QString title = window->windowTitle().trimmed();
    return title.isEmpty() ? window->property(kMenuCaptionProperty).toString() : title;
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

}  // namespace lab
