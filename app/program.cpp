#include "app/program.h"

#include "app/startup_database.h"
#include "app/windows.h"
#include "backends/components/stand_in_components.h"
#include "backends/qtui/lock_file_instance.h"
#include "backends/qtui/process_environment.h"
#include "backends/qtui/qt_close_requests.h"
#include "backends/qtui/qt_dialogs.h"
#include "backends/qtui/qt_registry.h"
#include "backends/reporting/ReportEngine.h"
#include "backends/reporting/ThreadsLetGo.h"
#include "backends/sqlserver/sqlserver_settings.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "lab/shell/frmSplash.h"
#include "lab/shell/modShell.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QDebug>
#include <QPointer>
#include <QSettings>
#include <QWidget>

#include <sys/stat.h>

namespace app {

namespace {

void fail(const QString& text) {
    platform::msgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Critical);
}

// Runs releaseProgram when the run leaves its scope, whichever way it leaves.
class ProgramScope {
public:
    explicit ProgramScope(std::shared_ptr<platform::Connection> connection) : m_connection(std::move(connection)) {}
    ~ProgramScope() { releaseProgram(m_connection); }
    ProgramScope(const ProgramScope&) = delete;
    ProgramScope& operator=(const ProgramScope&) = delete;

private:
    std::shared_ptr<platform::Connection> m_connection;
};

}  // namespace

void releaseProgram(const std::shared_ptr<platform::Connection>& connection) {
    // Hidden first, so that no window's activation or timer runs on values being let go of; deleted
    // next: the windows of the run through the shared state's reset (which also lets go of the user,
    // the components and the report engine), any other one (a report viewer) here. A viewer's
    // reading thread ends with its viewer and closes its own connection; one that its user left
    // while it opened its connection (and a print's, an export's) is waited for before the program's
    // connection closes.
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    try {
        lab::resetGlobals();
    } catch (const std::exception& e) {
        qWarning() << "the program's state was not released whole:" << e.what();
    }
    QList<QPointer<QWidget>> left;
    for (QWidget* w : QApplication::topLevelWidgets()) left.append(w);
    for (const QPointer<QWidget>& w : left) delete w.data();
    reporting::waitForThreadsLetGo();
    // Closed even where some object still holds it: the last connection to close folds the log back.
    if (connection) {
        try {
            connection->close();
        } catch (const std::exception& e) {
            qWarning() << "the database was not closed:" << e.what();
        }
    }
}

void wireAuditTrail(components::StandInComponents& components) {
    // The log-in's failures go to the same user-action log as every other line, through its one
    // writer.
    components.setAudit([](platform::Connection& c, const QString& userId, const QString& remarks) {
        modGlobal::WriteAuditLine(c, userId, remarks);
    });
}

int runProgram() {
    QApplication::setApplicationName(QStringLiteral("laboratory"));
    QApplication::setOrganizationName(QStringLiteral("Laboratory"));
    QApplication::setQuitOnLastWindowClosed(false);

    // Whatever the program writes under the user's folders (settings naming the last user, the file
    // dialog's list of folders visited, exports) is the user's alone; files written before, by an
    // older version, are made so here.
    ::umask(S_IRWXG | S_IRWXO);

    // The program's own seams for the run; whatever was installed before is put back at its end.
    qtui::QtDialogs dialogs;
    qtui::QtRegistry registry;
    registry.makePrivate();
    qtui::makeFilePrivate(QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName());
    qtui::ProcessEnvironment environment;
    struct Seams {
        platform::Dialogs* dialogs;
        platform::Registry* registry;
        platform::Environment* environment;
        platform::CloseRequestWatcher closeRequests;
        ~Seams() {
            platform::setDialogs(dialogs);
            platform::setRegistry(registry);
            platform::setEnvironment(environment);
            platform::setCloseRequestWatcher(closeRequests);
        }
    } const previous{platform::setDialogs(&dialogs), platform::setRegistry(&registry),
                     platform::setEnvironment(&environment), platform::setCloseRequestWatcher(qtui::xcbCloseRequestWatcher())};

    OpenedDatabase opened;
    try {
        opened = openDatabase();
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
    const ProgramScope scope(opened.connection);
    const auto& connection = opened.connection;

    auto& g = lab::G();
    auto components = std::make_shared<components::StandInComponents>(connection, opened.serverName);
    wireAuditTrail(*components);
    g.components = components;
    g.reportEngine = std::make_shared<reporting::DefinitionEngine>(connection, modGlobal::ReportsFolder());

    shell::setInstanceLock(std::make_shared<qtui::LockFileInstance>());
    shell::setProgramEnd([] { QCoreApplication::exit(0); });
    registerLaboratoryWindows();

    lab::frmSplash splash;
    if (!splash.Start()) return 0;
    return QApplication::exec();
}

}  // namespace app
