#include "lab/shared/pendinglisting.h"

#include "lab/shared/globals.h"
#include "platform/cursor_model.h"

namespace modGlobal {
namespace {

// A cursor whose first row was read already: it gives that row again, then reads on.
class FirstRowAgain : public platform::Cursor {
public:
    explicit FirstRowAgain(std::unique_ptr<platform::Cursor> rows) : Cursor(rows->fieldNames()), m_rows(std::move(rows)) {}
    bool keepsReadOpen() const override { return m_rows->keepsReadOpen(); }

protected:
    bool fetch(QVector<QVariant>& row) override {
        if (m_again) {
            m_again = false;
            row = m_rows->row();
            return true;
        }
        if (!m_rows->next()) return false;
        row = m_rows->row();
        return true;
    }

private:
    std::unique_ptr<platform::Cursor> m_rows;
    bool m_again = true;
};

// Runs the command, its rows read whole (the read ends here, whether the list window opens or not);
// the rows with the first kept, or nullptr when it lists nothing. A failure after the first row is
// said by the list window, after the rows before it.
std::unique_ptr<platform::Cursor> openFirst(const QString& procedure, const QVariantList& params) {
    std::unique_ptr<platform::Cursor> rows = platform::readWhole(lab::db().openCallCursor(procedure, params));
    if (!rows->next()) return nullptr;
    return std::make_unique<FirstRowAgain>(std::move(rows));
}

}  // namespace

PendingListing PendingListing::open(const QString& procedure, const QVariantList& params) {
    PendingListing l;
    l.m_procedure = procedure;
    l.m_params = params;
    l.m_opened = std::make_shared<std::unique_ptr<platform::Cursor>>(openFirst(procedure, params));
    l.m_empty = !*l.m_opened;
    return l;
}

std::unique_ptr<platform::Cursor> PendingListing::take() const {
    if (m_opened && *m_opened) return std::move(*m_opened);
    return lab::db().openCallCursor(m_procedure, m_params);
}

bool PendingListing::requery() {
    m_opened = std::make_shared<std::unique_ptr<platform::Cursor>>(openFirst(m_procedure, m_params));
    m_empty = !*m_opened;
    return !m_empty;
}

}  // namespace modGlobal
