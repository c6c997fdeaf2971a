#include "backends/components/supplies.h"

namespace components {
namespace {
bool usable(const std::shared_ptr<platform::Connection>& c) { return c && c->isOpen(); }
}  // namespace

bool StandInSuppliesList::InitConnection(std::shared_ptr<platform::Connection> connection) {
    if (!usable(connection)) return false;
    m_connection = std::move(connection);
    return true;
}

QString StandInSuppliesList::ShowList(const QString&, bool, const QString&) { return {}; }

bool StandInDrugItem::SearchDrug(const QString&, const QString&) {
    DrugName.clear();
    return false;
}

bool StandInSupplyRecord::InitConnect(std::shared_ptr<platform::Connection> connection) {
    if (!usable(connection)) return false;
    m_connection = std::move(connection);
    return true;
}

}  // namespace components
