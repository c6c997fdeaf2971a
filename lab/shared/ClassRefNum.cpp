/*
 * gobjRefNum returns a function-local static, created on its first call. ConnStr reads login
 * values from the platform registry. ShowForm creates a new search window for each call, runs its
 * load, shows it modally unless the load already closed it, and then returns G().gstrRefNumResult.
 * That global is the one channel through which the window's answer comes back.
 */
#include "lab/shared/ClassRefNum.h"

#include "lab/shared/frmRefNumSearch.h"
#include "lab/shared/globals.h"
#include "lab/shared/reportfailure.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

#include <QApplication>

#include <memory>

namespace lab {

namespace {
const QString kLoginSettingsApp = QStringLiteral("TALVOR Current User");
const QString kLoginSettingsSection = QStringLiteral("Connection");
}  // namespace

ClassRefNum& gobjRefNum() {
    static ClassRefNum instance;
    return instance;
}

QString ClassRefNum::ConnStr(int regType, const QString& regSQLdb) const {
    const platform::Registry& registry = platform::registry();
    switch (regType) {
    // Types 1 and 3 return a single stored value. The value is returned as read, and is empty when
    // the setting is not there.
    case 1: return registry.getSetting(kLoginSettingsApp, kLoginSettingsSection, QStringLiteral("User"));
    case 3: return registry.getSetting(kLoginSettingsApp, kLoginSettingsSection, QStringLiteral("Server"));
    case 4: {
        const QString user = registry.getSetting(kLoginSettingsApp, kLoginSettingsSection, QStringLiteral("User"));
        const QString server = registry.getSetting(kLoginSettingsApp, kLoginSettingsSection, QStringLiteral("Server"));
        QString text = QStringLiteral("Provider=SQLOLEDB.8");
        // An empty stored user gives ";Integrated Security=SSPI" in place of ";User ID=...". The
        // server and catalog are added as they are, even when empty.
        text += user.isEmpty() ? QStringLiteral(";Integrated Security=SSPI") : QStringLiteral(";User ID=") + user;
        text += QStringLiteral(";Persist Security Info=False;Initial Catalog=") + regSQLdb;
        text += QStringLiteral(";Data Source=") + server;
        return text;
    }
    default: return {};
    }
}

bool ClassRefNum::HasNumeric(const QString& strValue) {
    for (const QChar c : strValue)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return true;
    return false;
}

QString ClassRefNum::ShowForm(const QString& strAns, const QString& sSearchVal, const QString& sLabSection) {
    auto& g = G();
    // The window is loaded anew for every search: nothing of an earlier one counts.
    auto window = std::make_unique<frmRefNumSearch>(QApplication::activeWindow());
    window->mTrans = strAns;
    window->mSearchVal = sSearchVal;
    window->mSectionid = sLabSection;
    try {
        window->Form_Load();
        // The load may close the window by itself, for example after a check that needs no list.
        // The modal show is then skipped, and the answer the load wrote is returned.
        if (!window->unloaded()) platform::showModal(window.get());
    } catch (...) {
        // The caller's own value leaves its box as it was; an earlier search's answer would not.
        window->hide();
        g.gstrRefNumResult = sSearchVal;
        platform::msgBox(modGlobal::ReportFailureText(std::current_exception()), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, QStringLiteral("CS # Search"));
    }
    // The window is destroyed when unique_ptr goes out of scope on return, after its answer has
    // been read from the global.
    return g.gstrRefNumResult;
}

}  // namespace lab
