// Stand-ins of the inventory's supplies list and supply record, over the stand-in's inventory items
// (Inventory..tbInvItem). The list is a small search window of the items of one kind (drugs, or the
// central supply room's supplies, reagents included) that gives the chosen item's code; the record
// answers whether an item code exists and gives its name. The inventory's location code and the
// list's flag that the laboratory passes select nothing in this stand-in: it has one stock.
#pragma once

#include "backends/components/search_window.h"
#include "platform/components.h"

namespace components {

// The item list's window (filter box, list, OK and Cancel).
class frmListDrugs : public SearchWindow {
    Q_OBJECT
public:
    using SearchWindow::SearchWindow;
};

class StandInSuppliesList : public platform::SuppliesList {
public:
    bool InitConnection(std::shared_ptr<platform::Connection> connection) override;
    void setListTitle(const QString& title) override { m_title = title; }
    void setDrugsORCSR(bool drugs) override { m_drugs = drugs; }
    // Shows the active items of the kind chosen by DrugsORCSR (true drugs, false supplies), by name,
    // filtered by the search text; the chosen item's code, or empty text when none was chosen.
    QString ShowList(const QString& searchText, bool flag, const QString& code) override;

private:
    std::shared_ptr<platform::Connection> m_connection;
    QString m_title;
    bool m_drugs = false;
};

class StandInDrugItem : public platform::DrugItem {
public:
    // True when an item of that code exists (of either kind); DrugName is then its name, else empty.
    bool SearchDrug(const QString& itemCode, const QString& code) override;
    void setConnection(std::shared_ptr<platform::Connection> connection) { m_connection = std::move(connection); }

private:
    std::shared_ptr<platform::Connection> m_connection;
};

class StandInSupplyRecord : public platform::SupplyRecord {
public:
    bool InitConnect(std::shared_ptr<platform::Connection> connection) override;
    platform::DrugItem& Drug() override { return m_drug; }

private:
    StandInDrugItem m_drug;
};

}  // namespace components
