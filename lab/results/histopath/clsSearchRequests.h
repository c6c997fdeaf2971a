// The stored histopathology request forms of one form type for one visit, for the request picker
// and the request window, and the two values the program keeps for them: the one search object
// (`gobjSearchRequests`) and the number the picker chose last (`gstrHistopathRequestNum`).
//
// Form type codes: "0" cytology, "1" surgical pathology, "2" renal biopsy.
#pragma once

#include "platform/database.h"

#include <QString>

namespace lab {

class clsSearchRequests {
public:
    void setFormType(const QString& v) { m_formType = v; }
    QString FormType() const { return m_formType; }

    // Lists the forms of the last set form type for the visit into `recRequests` (number, what the
    // picker shows, visit, hospital number; by number). True when at least one was found; false
    // when none was, or after a failure, which this shows ("Error: " and the description) itself;
    // `recRequests` then holds no row.
    bool Get_Requests(platform::Recordset& recRequests, const QString& IdNum);

    static const QString& searchProcedure();

private:
    QString m_formType;
};

// The program's one search object, made on first use (a reset of the shared state forgets it).
clsSearchRequests& gobjSearchRequests();
// The number the picker chose last; empty at start and after a reset.
QString& gstrHistopathRequestNum();

}  // namespace lab
