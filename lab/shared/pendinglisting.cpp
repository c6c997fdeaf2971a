#include "lab/shared/pendinglisting.h"

#include "lab/shared/globals.h"

namespace modGlobal {

PendingListing PendingListing::open(const QString& procedure, const QVariantList& params) {
    PendingListing l;
    l.m_procedure = procedure;
    l.m_params = params;
    l.m_opened = std::make_shared<std::optional<platform::Recordset>>(lab::db().call(procedure, params));
    l.m_empty = (*l.m_opened)->eof();
    return l;
}

std::unique_ptr<platform::Cursor> PendingListing::take() const {
    if (m_opened && *m_opened) {
        platform::Recordset rows = std::move(**m_opened);
        m_opened->reset();
        return std::make_unique<platform::RecordsetCursor>(std::move(rows));
    }
    return lab::db().openCallCursor(m_procedure, m_params);
}

bool PendingListing::requery() {
    m_opened = std::make_shared<std::optional<platform::Recordset>>(lab::db().call(m_procedure, m_params));
    m_empty = (*m_opened)->eof();
    return !m_empty;
}

}  // namespace modGlobal
