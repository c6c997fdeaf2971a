// The embedded stand-ins of the outside components, as small real windows over the program's own
// database connection: the log-in (argon2id hashes in the Password database), the rights prompt,
// the code search, the laboratory code look-up, the admission search and the result components.
// Roles without a stand-in yet give nullptr.
#pragma once

#include "backends/components/passwords.h"
#include "platform/components.h"
#include "platform/database.h"

#include <QString>

#include <functional>
#include <memory>

namespace components {

// Where the stand-ins get their connection. The program wires in the embedded database or the
// SQL Server connection; the stand-ins never open one themselves.
struct ConnectionSource {
    // The program's connection for a log-in and for the components' look-ups. Called when a
    // component first needs it (each log-in asks again); may give the same connection each time.
    // Raises DatabaseError when it cannot connect.
    std::function<std::shared_ptr<platform::Connection>()> open;
    // The database server's name as users see it (`servername`); empty: the connection's own
    // description.
    QString serverName;
    // Writes a line of the user-action log for the log-in (failed log-ons, lock-outs); none: no line.
    AuditLine audit;

    // The connection a component keeps in `held`: the one it was given, else the program's, asked
    // for on first use. Raises DatabaseError(`none`) when there is neither.
    platform::Connection& resolve(std::shared_ptr<platform::Connection>& held, const QString& none) const;
};

// A date and time read from the database in the general date form the program shows everywhere:
// "12/03/2026 9:29:00 AM" (month first; the date alone at midnight); a value that is no date stays
// as it was read.
QString labDateTime(const QVariant& value);

class StandInComponents : public platform::ComponentFactory {
public:
    explicit StandInComponents(ConnectionSource source);
    // The common case: one connection already open.
    explicit StandInComponents(std::shared_ptr<platform::Connection> connection, const QString& serverName = {});
    // Where the log-in writes its audit lines.
    void setAudit(AuditLine audit) { m_source.audit = std::move(audit); }

    std::unique_ptr<platform::CurrentUser> createCurrentUser() override;
    std::unique_ptr<platform::CodeSearch> createCodeSearch() override;
    std::unique_ptr<platform::LabCodeSearch> createLabCodeSearch() override;
    std::unique_ptr<platform::RightsPrompt> createRightsPrompt() override;
    // Works on the connection given to InitConnection, or else on the program's own connection.
    std::unique_ptr<platform::AdmissionSearch> createAdmissionSearch() override;
    // Result entry (and verification), the instrument's result entry and the result viewer.
    std::unique_ptr<platform::ResultEntry> createResultEntry() override;
    std::unique_ptr<platform::LISResultEntry> createLISResultEntry() override;
    std::unique_ptr<platform::ResultViewer> createResultViewer() override;
    std::unique_ptr<platform::Worklist> createWorklist() override;
    // The supplies stand-ins answer start-up's connection check; the screen design has no stand-in:
    // nullptr.
    std::unique_ptr<platform::SuppliesList> createSuppliesList() override;
    std::unique_ptr<platform::SupplyRecord> createSupplyRecord() override;
    std::unique_ptr<platform::DesktopAgent> createDesktopAgent() override;
    std::unique_ptr<platform::ScreenDesign> createScreenDesign() override;

private:
    ConnectionSource m_source;
};

}  // namespace components
