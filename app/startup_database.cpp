#include "app/startup_database.h"

#include "backends/components/passwords.h"
#include "backends/localdb/localdb.h"
#include "backends/sqlserver/sqlserver_connection.h"
#include "backends/sqlserver/sqlserver_settings.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace app {
namespace {

constexpr int kMinimumPasswordLength = 8;

// The administrator's password: LAB_ADMIN_PASSWORD, else asked twice. Empty: declined. The value
// from the environment is held to the same length as a typed one.
QString administratorPassword() {
    const QString fromEnvironment = platform::environment().takeSecret(QStringLiteral("LAB_ADMIN_PASSWORD"));
    if (!fromEnvironment.isEmpty()) {
        if (fromEnvironment.size() < kMinimumPasswordLength)
            throw platform::DatabaseError(
                QStringLiteral("LAB_ADMIN_PASSWORD must have at least %1 characters.").arg(kMinimumPasswordLength));
        return fromEnvironment;
    }
    for (;;) {
        bool ok = false;
        const QString first = platform::inputText(
            nullptr, QStringLiteral("First start"),
            QStringLiteral("The laboratory database was created with demo users.\n"
                           "Choose the password of the administrator (user ADMIN);\n"
                           "the demo users get the same password:"),
            {}, true, &ok);
        if (!ok) return {};
        if (first.size() < kMinimumPasswordLength) {
            platform::msgBox(QStringLiteral("The password must have at least %1 characters.").arg(kMinimumPasswordLength),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
            continue;
        }
        const QString again = platform::inputText(nullptr, QStringLiteral("First start"),
                                                            QStringLiteral("Type the password again:"), {}, true, &ok);
        if (!ok) return {};
        if (again == first) return first;
        platform::msgBox(QStringLiteral("The two passwords differ. Please type them again."),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
}

// The data folder holds the patients' records and the password hashes: it is the user's alone. One
// made by the program is made so; one that was there before (made by hand, or by an older version)
// is made so at each start, and when that cannot be done the user is told, and the program goes on.
void makeDataFolderPrivate(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir()) return;
    const auto own = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                        QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (!(info.permissions() & others)) return;
    if (QFile::setPermissions(folder, own) && !(QFileInfo(folder).permissions() & others)) return;
    platform::msgBox(QStringLiteral("The data folder \"%1\" could not be made private to you: other users of this "
                                    "computer may be able to read the patients' records and the password hashes in it. Ask "
                                    "the administrator to give the folder to you alone (rights 700).")
                         .arg(QDir::toNativeSeparators(folder)),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
}

// The account that creates the demo hospital becomes one of its laboratory workstations, as the
// demo's own "labuser" is: walk-in patients and the ward polls follow the workstation user's row.
void listCreatorAsWorkstationUser(platform::Connection& db) {
    const QString account = platform::environment().userName().trimmed();
    if (account.isEmpty()) return;
    db.execute(QStringLiteral("INSERT INTO Laboratory..tbLabUserLogin (WindowsUser, Reception, AllowWalkIn, Remarks) "
                              "SELECT ?, 'Y', 1, 'The account that created the demo hospital' "
                              "WHERE NOT EXISTS (SELECT 1 FROM Laboratory..tbLabUserLogin WHERE WindowsUser = ?)"),
               {account, account});
}

}  // namespace

QString dataFolder() {
    const QString configured = platform::environment().variable(QStringLiteral("LAB_DATA_FOLDER"));
    if (!configured.isEmpty()) return configured;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

OpenedDatabase openDatabase() {
    const auto settings =
        sqlserver::SqlServerSettings::load(sqlserver::SqlServerSettings::defaultFile(), platform::environment());
    if (settings.configured()) {
        std::shared_ptr<platform::Connection> c = sqlserver::SqlServerConnection::open(settings);
        return {c, sqlserver::serverLabel(settings)};
    }

    const QString folder = dataFolder();
    makeDataFolderPrivate(folder);
    auto local = localdb::LocalConnection::open(localdb::Options{folder});
    // The demo hospital and its passwords go in as one transaction, so databases without a row are
    // new, or ones whose first start stopped before it ended: either way they are filled now. Rows
    // anywhere mean a data folder in use, which never gets a second demo hospital nor new passwords,
    // whatever its password hashes hold.
    if (local->holdsNoRows()) {
        const QString password = administratorPassword();
        if (password.isEmpty()) return {};
        local->loadDemoData([&] {
            components::setPasswordForAll(*local, password, QStringLiteral("ADMIN"));
            listCreatorAsWorkstationUser(*local);
        });
    }
    return {local, QStringLiteral("(local)")};
}

}  // namespace app
