#include "backends/components/supplies.h"

#include <QLineEdit>

#include <stdexcept>

namespace components {
namespace {
bool usable(const std::shared_ptr<platform::Connection>& c) { return c && c->isOpen(); }

platform::Connection& connected(const std::shared_ptr<platform::Connection>& c) {
    // Raised as a plain runtime error, not a DatabaseError, when neither InitConnection nor
    // InitConnect kept a connection.
    if (!c) throw std::runtime_error("The supplies component is not connected.");
    return *c;
}
}  // namespace

bool StandInSuppliesList::InitConnection(std::shared_ptr<platform::Connection> connection) {
    if (!usable(connection)) return false;
    m_connection = std::move(connection);
    return true;
}

// The flag and the code are ignored. The kind is bound as "D" for drugs and "S" otherwise, and
// only active items are listed, ordered by name.
QString StandInSuppliesList::ShowList(const QString& searchText, bool, const QString&) {
    platform::Connection& conn = connected(m_connection);
    const QVector<SearchColumn> columns = {{QStringLiteral("ItemID"), QStringLiteral("Code")},
                                           {QStringLiteral("ItemName"), QStringLiteral("Item")},
                                           {QStringLiteral("Unit"), QStringLiteral("Unit")},
                                           {QStringLiteral("SupplierName"), QStringLiteral("Supplier")}};
    frmListDrugs window(m_title.isEmpty() ? QStringLiteral("Inventory Items") : m_title, columns,
                        conn.openCursor(QStringLiteral("SELECT i.ItemID, i.ItemName, i.Unit, s.SupplierName "
                                                       "FROM Inventory..tbInvItem i "
                                                       "LEFT JOIN Inventory..tbInvSupplier s ON s.SupplierID = i.SupplierID "
                                                       "WHERE i.ItemType = ? AND i.Active = 1 ORDER BY i.ItemName"),
                                        {m_drugs ? QStringLiteral("D") : QStringLiteral("S")}));
    // The trimmed search text is placed in the filter box before the window shows. A window closed
    // without a choice gives an empty record, so ItemID reads as empty text.
    window.txtFilter->setText(searchText.trimmed());
    return window.choose().text(QStringLiteral("ItemID"));
}

bool StandInDrugItem::SearchDrug(const QString& itemCode, const QString&) {
    // Cleared first so that every false return leaves DrugName empty. A blank code returns false
    // without a query, and the item's kind is not checked.
    DrugName.clear();
    const QString code = itemCode.trimmed();
    if (code.isEmpty()) return false;
    const platform::Recordset rows = connected(m_connection).query(
        QStringLiteral("SELECT ItemName FROM Inventory..tbInvItem WHERE ItemID = ?"), {code});
    if (rows.eof()) return false;
    DrugName = rows.text(QStringLiteral("ItemName"));
    return true;
}

bool StandInSupplyRecord::InitConnect(std::shared_ptr<platform::Connection> connection) {
    if (!usable(connection)) return false;
    m_drug.setConnection(std::move(connection));
    return true;
}

}  // namespace components
