// The composition root: installs the Qt platform layer, opens the database and starts the program
// with the outside components' stand-ins.
#include "app/startup_database.h"

#include "backends/components/stand_in_components.h"
#include "backends/qtui/process_environment.h"
#include "backends/qtui/qt_dialogs.h"
#include "backends/qtui/qt_registry.h"
#include "backends/sqlserver/sqlserver_settings.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Laboratory"));
    QApplication::setOrganizationName(QStringLiteral("Laboratory"));

    qtui::QtDialogs dialogs;
    qtui::QtRegistry registry;
    qtui::ProcessEnvironment environment;
    platform::setDialogs(&dialogs);
    platform::setRegistry(&registry);
    platform::setEnvironment(&environment);

    try {
        const app::OpenedDatabase opened = app::openDatabase();
        if (!opened.connection) return 0;
        components::StandInComponents factory(opened.connection, opened.serverName);

        auto user = factory.createCurrentUser();
        user->setPasswordDeptCode(QStringLiteral("3"));
        user->ShowMain();
        if (!user->Connected()) return 0;
        platform::msgBox(QStringLiteral("Signed in as %1.").arg(user->EmployeeName()), platform::MsgButtons::OK,
                         platform::MsgIcon::Information);
        return 0;
    } catch (const platform::DatabaseError& e) {
        platform::msgBox(e.description(), platform::MsgButtons::OK, platform::MsgIcon::Critical);
    } catch (const sqlserver::SettingsError& e) {
        platform::msgBox(e.message(), platform::MsgButtons::OK, platform::MsgIcon::Critical);
    } catch (const std::exception& e) {
        platform::msgBox(QString::fromLocal8Bit(e.what()), platform::MsgButtons::OK, platform::MsgIcon::Critical);
    }
    return 1;
}
