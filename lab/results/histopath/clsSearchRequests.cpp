/*
 * Runs the request search for the picker and the request window. It also keeps the program's one
 * search object and the last chosen number, and the shared-state reset clears both.
 */
#include "lab/results/histopath/clsSearchRequests.h"

#include "lab/shared/globals.h"
#include "platform/dialogs.h"

namespace lab {

const QString& clsSearchRequests::searchProcedure() {
    static const QString name = QStringLiteral("Laboratory..Lab_HistopathDLL_SearchRequests");
    return name;
}

bool clsSearchRequests::Get_Requests(platform::Recordset& recRequests, const QString& IdNum) {
    // Emptied first, so a failing call leaves no rows from an earlier search in the caller's
    // recordset.
    recRequests = platform::Recordset();
    try {
        recRequests = db().call(searchProcedure(), {m_formType, IdNum});
        return recRequests.recordCount() > 0;
    } catch (const platform::DatabaseError& e) {
        platform::msgBox(QStringLiteral("Error: ") + e.description(), platform::MsgButtons::OK, platform::MsgIcon::None);
        return false;
    }
}

clsSearchRequests& gobjSearchRequests() {
    auto& slot = runSlot<clsSearchRequests>();
    if (!slot) slot = new clsSearchRequests();
    return *slot;
}

QString& gstrHistopathRequestNum() {
    static QString number;
    // The static's initializer registers the clearing once, on the first call, so each later reset
    // empties the number.
    static const bool registered = [] {
        onGlobalsReset([] { number.clear(); });
        return true;
    }();
    (void)registered;
    return number;
}

}  // namespace lab
