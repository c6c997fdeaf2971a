// Stand-ins of the inventory's supplies list and supply record. Start-up only asks whether they can
// work with the program's connection; the item list and item look-up come with the reagents build
// file, which is their one user.
#pragma once

#include "platform/components.h"

namespace components {

class StandInSuppliesList : public platform::SuppliesList {
public:
    bool InitConnection(std::shared_ptr<platform::Connection> connection) override;
    void setListTitle(const QString& title) override { m_title = title; }
    void setDrugsORCSR(bool drugs) override { m_drugs = drugs; }
    // No item list yet: nothing is chosen.
    QString ShowList(const QString& searchText, bool flag, const QString& code) override;

private:
    std::shared_ptr<platform::Connection> m_connection;
    QString m_title;
    bool m_drugs = false;
};

class StandInDrugItem : public platform::DrugItem {
public:
    // No item master yet: no item is found.
    bool SearchDrug(const QString& itemCode, const QString& code) override;
};

class StandInSupplyRecord : public platform::SupplyRecord {
public:
    bool InitConnect(std::shared_ptr<platform::Connection> connection) override;
    platform::DrugItem& Drug() override { return m_drug; }

private:
    std::shared_ptr<platform::Connection> m_connection;
    StandInDrugItem m_drug;
};

}  // namespace components
