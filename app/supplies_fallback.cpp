#include "app/supplies_fallback.h"

namespace app {
namespace {

class EmptySuppliesList : public platform::SuppliesList {
public:
    bool InitConnection(std::shared_ptr<platform::Connection> connection) override {
        return connection && connection->isOpen();
    }
    void setListTitle(const QString&) override {}
    void setDrugsORCSR(bool) override {}
    // Returns an empty string whatever it is asked, so a caller sees that nothing was chosen.
    QString ShowList(const QString&, bool, const QString&) override { return {}; }
};

class NoDrug : public platform::DrugItem {
public:
    bool SearchDrug(const QString&, const QString&) override { return false; }
};

class EmptySupplyRecord : public platform::SupplyRecord {
public:
    bool InitConnect(std::shared_ptr<platform::Connection> connection) override {
        return connection && connection->isOpen();
    }
    // The drug is a member, so the reference stays good for as long as the record lives.
    platform::DrugItem& Drug() override { return m_drug; }

private:
    NoDrug m_drug;
};

}  // namespace

std::unique_ptr<platform::SuppliesList> ComponentsWithSupplies::createSuppliesList() {
    if (auto list = m_inner->createSuppliesList()) return list;
    return std::make_unique<EmptySuppliesList>();
}

std::unique_ptr<platform::SupplyRecord> ComponentsWithSupplies::createSupplyRecord() {
    if (auto record = m_inner->createSupplyRecord()) return record;
    return std::make_unique<EmptySupplyRecord>();
}

}  // namespace app
