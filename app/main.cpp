// The composition root: picks the database (the hospital's SQL Server when one is configured, else
// the embedded stand-in in the user's data folder, filled with the demo hospital on first start),
// installs the Qt dialogs, registry and environment and the component stand-ins, and starts the
// shell: the log-in, then the main window.
#include "app/supplies_fallback.h"
#include "app/windows.h"
#include "backends/components/passwords.h"
#include "backends/components/stand_in_components.h"
#include "backends/localdb/localdb.h"
#include "backends/qtui/lock_file_instance.h"
#include "backends/qtui/process_environment.h"
#include "backends/qtui/qt_dialogs.h"
#include "backends/qtui/qt_registry.h"
#include "backends/reporting/ReportEngine.h"
#include "backends/sqlserver/sqlserver_connection.h"
#include "backends/sqlserver/sqlserver_settings.h"
#include "lab/shared/globals.h"
#include "lab/shell/frmSplash.h"
#include "lab/shell/modShell.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

void fail(const QString& text) {
    platform::msgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Critical);
}

// The demo users can sign in once they have a password: the administrator's, from
// LAB_ADMIN_PASSWORD or asked once. Only its hash is stored.
bool ensureDemoPasswords(platform::Connection& connection, const platform::Environment& environment) {
    platform::Recordset rs = connection.query(
        QStringLiteral("SELECT count(*) AS n FROM Password..tbPasswordMaster WHERE PasswordHash IS NOT NULL"));
    if (!rs.eof() && rs.value(QStringLiteral("n")).toInt() > 0) return true;
    QString password = environment.variable(QStringLiteral("LAB_ADMIN_PASSWORD"));
    if (password.isEmpty()) {
        bool ok = false;
        password = platform::dialogs().inputText(nullptr, platform::programTitle(),
                                                 QStringLiteral("Choose the administrator's password (user ADMIN):"),
                                                 {}, true, &ok);
        if (!ok || password.isEmpty()) return false;
    }
    components::setPasswordForAll(connection, password);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("laboratory"));
    QApplication::setOrganizationName(QStringLiteral("Laboratory"));
    QApplication::setQuitOnLastWindowClosed(false);

    qtui::QtDialogs dialogs;
    platform::setDialogs(&dialogs);
    qtui::QtRegistry registry;
    platform::setRegistry(&registry);
    qtui::ProcessEnvironment environment;
    platform::setEnvironment(&environment);

    std::shared_ptr<platform::Connection> connection;
    QString serverName;
    try {
        const auto settings = sqlserver::SqlServerSettings::load(sqlserver::SqlServerSettings::defaultFile(), environment);
        if (settings.configured()) {
            connection = sqlserver::SqlServerConnection::open(settings);
            serverName = sqlserver::serverLabel(settings);
        } else {
            const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
            QDir().mkpath(folder);
            auto local = localdb::LocalConnection::open(localdb::Options{folder});
            if (local->createdNow()) local->loadDemoData();
            if (!ensureDemoPasswords(*local, environment)) {
                fail(QStringLiteral("No password was chosen; nobody can sign in yet."));
                return 1;
            }
            connection = local;
            serverName = QStringLiteral("(local)");
        }
    } catch (const sqlserver::SettingsError& e) {
        fail(e.message());
        return 1;
    } catch (const platform::DatabaseError& e) {
        fail(e.description());
        return 1;
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
        return 1;
    }

    auto& g = lab::G();
    g.components = std::make_shared<app::ComponentsWithSupplies>(
        std::make_shared<components::StandInComponents>(connection, serverName));
    g.reportEngine = std::make_shared<reporting::DefinitionEngine>(
        connection, QDir(environment.programFolder()).filePath(QStringLiteral("reports")));

    shell::setInstanceLock(std::make_shared<qtui::LockFileInstance>());
    shell::setProgramEnd([] { QCoreApplication::exit(0); });
    app::registerLaboratoryWindows();

    frmSplash splash;
    if (!splash.Start()) return 0;
    return app.exec();
}
