// The composition root: picks the database (the hospital's SQL Server when one is configured, else
// the embedded stand-in in the user's data folder, filled with the demo hospital on first start),
// installs the Qt dialogs, registry and environment and the component stand-ins, and starts the
// shell: the log-in, then the main window.
#include "app/last_resort.h"
#include "app/startup_database.h"
#include "app/windows.h"
#include "backends/components/stand_in_components.h"
#include "backends/qtui/lock_file_instance.h"
#include "backends/qtui/process_environment.h"
#include "backends/qtui/qt_dialogs.h"
#include "backends/qtui/qt_registry.h"
#include "backends/reporting/ReportEngine.h"
#include "backends/sqlserver/sqlserver_settings.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "lab/shell/frmSplash.h"
#include "lab/shell/modShell.h"
#include "platform/dialogs.h"

#include <QApplication>

namespace {

void fail(const QString& text) {
    platform::msgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Critical);
}

}  // namespace

int main(int argc, char** argv) {
    // The passwords the environment may hold leave it before anything else runs: neither another
    // process of the user's (reading /proc/<pid>/environ) nor a program started from this one sees them.
    qtui::ProcessEnvironment::withdrawSecrets();
    // Every event goes through the last-resort handler: an error that escapes its action is shown,
    // and the program goes on.
    app::LaboratoryApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("laboratory"));
    QApplication::setOrganizationName(QStringLiteral("Laboratory"));
    QApplication::setQuitOnLastWindowClosed(false);

    qtui::QtDialogs dialogs;
    platform::setDialogs(&dialogs);
    qtui::QtRegistry registry;
    platform::setRegistry(&registry);
    qtui::ProcessEnvironment environment;
    platform::setEnvironment(&environment);

    app::OpenedDatabase opened;
    try {
        opened = app::openDatabase();
        if (!opened.connection) {
            fail(QStringLiteral("No password was chosen; nobody can sign in yet."));
            return 1;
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
    const auto& connection = opened.connection;

    auto& g = lab::G();
    auto components = std::make_shared<components::StandInComponents>(connection, opened.serverName);
    // The log-in's failures go to the same user-action log as every other line.
    components->setAudit([](platform::Connection& c, const QString& userId, const QString& remarks) {
        c.call(QString::fromLatin1(modGlobal::kAuditProcedure), modGlobal::AuditArguments(userId, remarks));
    });
    g.components = components;
    g.reportEngine = std::make_shared<reporting::DefinitionEngine>(connection, modGlobal::ReportsFolder());

    shell::setInstanceLock(std::make_shared<qtui::LockFileInstance>());
    shell::setProgramEnd([] { QCoreApplication::exit(0); });
    app::registerLaboratoryWindows();

    lab::frmSplash splash;
    if (!splash.Start()) return 0;
    return app.exec();
}
