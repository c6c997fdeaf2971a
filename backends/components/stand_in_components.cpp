#include "backends/components/stand_in_components.h"

#include <QDateTime>

#include "platform/vb.h"

#include "backends/components/admission_search.h"
#include "backends/components/code_search.h"
#include "backends/components/current_user.h"
#include "backends/components/desktop_agent.h"
#include "backends/components/lab_code_search.h"
#include "backends/components/result_components.h"
#include "backends/components/rights_prompt.h"
#include "backends/components/supplies.h"
#include "backends/components/worklist.h"

namespace components {

// A null value gives empty text. A value Qt cannot turn into a date is trimmed and tried again as
// ISO text with milliseconds; if that fails too, it is shown as read, so a text such as "pending"
// comes back unchanged.
QString labDateTime(const QVariant& value) {
    if (value.isNull()) return {};
    QDateTime at = value.toDateTime();
    if (!at.isValid()) at = QDateTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
    if (!at.isValid()) return value.toString();
    return vb::GeneralDate(at);
}

platform::Connection& ConnectionSource::resolve(std::shared_ptr<platform::Connection>& held, const QString& none) const {
    // Open is asked only while `held` is empty, so after the first success later calls reuse the
    // held connection. Open may throw on its own; a source with no open function, or one that
    // gives nullptr, ends in DatabaseError(`none`).
    if (!held && open) held = open();
    if (!held) throw platform::DatabaseError(none);
    return *held;
}

StandInComponents::StandInComponents(ConnectionSource source) : m_source(std::move(source)) {}

StandInComponents::StandInComponents(std::shared_ptr<platform::Connection> connection, const QString& serverName)
    : m_source{[connection] { return connection; }, serverName, {}} {}

std::unique_ptr<platform::CurrentUser> StandInComponents::createCurrentUser() {
    return std::make_unique<StandInCurrentUser>(m_source);
}
std::unique_ptr<platform::CodeSearch> StandInComponents::createCodeSearch() {
    return std::make_unique<StandInCodeSearch>(m_source);
}
std::unique_ptr<platform::LabCodeSearch> StandInComponents::createLabCodeSearch() {
    return std::make_unique<StandInLabCodeSearch>(m_source);
}
std::unique_ptr<platform::RightsPrompt> StandInComponents::createRightsPrompt() {
    return std::make_unique<StandInRightsPrompt>(m_source);
}
std::unique_ptr<platform::AdmissionSearch> StandInComponents::createAdmissionSearch() {
    return std::make_unique<StandInAdmissionSearch>(m_source);
}
std::unique_ptr<platform::ResultEntry> StandInComponents::createResultEntry() {
    return std::make_unique<StandInResultEntry>(m_source);
}
std::unique_ptr<platform::LISResultEntry> StandInComponents::createLISResultEntry() {
    return std::make_unique<StandInLISResultEntry>(m_source);
}
std::unique_ptr<platform::ResultViewer> StandInComponents::createResultViewer() {
    return std::make_unique<StandInResultViewer>(m_source);
}
std::unique_ptr<platform::Worklist> StandInComponents::createWorklist() {
    return std::make_unique<StandInWorklist>(m_source);
}
std::unique_ptr<platform::SuppliesList> StandInComponents::createSuppliesList() {
    return std::make_unique<StandInSuppliesList>();
}
std::unique_ptr<platform::SupplyRecord> StandInComponents::createSupplyRecord() {
    return std::make_unique<StandInSupplyRecord>();
}
std::unique_ptr<platform::DesktopAgent> StandInComponents::createDesktopAgent() {
    return std::make_unique<BalloonAgent>();
}
std::unique_ptr<platform::ScreenDesign> StandInComponents::createScreenDesign() { return nullptr; }

}  // namespace components
