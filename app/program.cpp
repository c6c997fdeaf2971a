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
#include <QDeadlineTimer>
#include <QDebug>
#include <QPointer>
#include <QSettings>
#include <QWidget>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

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
    // An error that leaves the run is no clean end, should the end have to end the process itself.
    ~ProgramScope() { releaseProgram(m_connection, std::uncaught_exceptions() > 0 ? 1 : m_status); }
    ProgramScope(const ProgramScope&) = delete;
    ProgramScope& operator=(const ProgramScope&) = delete;

    // The run ends with `status`: the process's exit status, however it ends.
    int endsWith(int status) {
        m_status = status;
        return status;
    }

private:
    std::shared_ptr<platform::Connection> m_connection;
    int m_status = 0;
};

// How long the threads let go are given to end once the windows have gone: each only waits for its
// connection to open or close, which takes a moment unless the data folder is on a share that hangs.
constexpr std::chrono::seconds kThreadsLetGoGrace{2};
// How long the program's connection may then take to close while one of them still waits: its
// closing waits for an opening of the same data folder.
constexpr std::chrono::seconds kClosingWithin{3};

// Ends the process now with `status`: the instance lock goes, so that the next start is not told the
// program is still loaded, and what the standard streams hold is written; nothing else runs (no
// destructor, no wait for a thread). What was saved is in the database file or its write-ahead log,
// which the next start folds back.
[[noreturn]] void endProcessNow(int status) {
    // Once: the deadline's thread and the end itself may come here together.
    static std::mutex ending;
    ending.lock();
    if (platform::InstanceLock* lock = shell::instanceLock()) lock->unlock();
    std::fflush(nullptr);
    std::_Exit(status);
}

// Ends the process (endProcessNow) when it is still there `within` after this was made, unless this
// goes first.
class EndDeadline {
public:
    EndDeadline(std::chrono::milliseconds within, int status)
        : m_thread([this, within, status] {
              std::unique_lock<std::mutex> lock(m_lock);
              if (m_gone.wait_for(lock, within, [this] { return m_met; })) return;
              qWarning() << "the program's connection did not close in time; the program ends without it";
              endProcessNow(status);
          }) {}
    ~EndDeadline() {
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_met = true;
        }
        m_gone.notify_all();
        m_thread.join();
    }
    EndDeadline(const EndDeadline&) = delete;
    EndDeadline& operator=(const EndDeadline&) = delete;

private:
    std::mutex m_lock;
    std::condition_variable m_gone;
    bool m_met = false;  // under m_lock
    std::thread m_thread;  // last: it starts once the rest is there
};

void closeProgramConnection(const std::shared_ptr<platform::Connection>& connection) {
    // Closed even where some object still holds it: the last connection to close folds the log back.
    if (!connection) return;
    try {
        connection->close();
    } catch (const std::exception& e) {
        qWarning() << "the database was not closed:" << e.what();
    }
}

}  // namespace

void releaseProgram(const std::shared_ptr<platform::Connection>& connection, int status) {
    // Hidden first, so that no window's activation or timer runs on values being let go of; deleted
    // next: the windows of the run through the shared state's reset (which also lets go of the user,
    // the components and the report engine), any other one (a report viewer) here. A viewer's
    // reading thread ends with its viewer and closes its own connection; none of them waits for
    // another thread.
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    try {
        lab::resetGlobals();
    } catch (const std::exception& e) {
        qWarning() << "the program's state was not released whole:" << e.what();
    }
    QList<QPointer<QWidget>> left;
    for (QWidget* w : QApplication::topLevelWidgets()) left.append(w);
    for (const QPointer<QWidget>& w : left) delete w.data();
    // A reading or work that its user left while its connection opened (or that closes its
    // connection after its user went on) still runs on a thread let go: given a moment, it ends, and
    // the program's connection, closing last, folds the log back.
    if (reporting::waitForThreadsLetGo(QDeadlineTimer(kThreadsLetGoGrace))) {
        closeProgramConnection(connection);
        return;
    }
    // One still waits, on something that may never end (an opening on a share that hangs): the
    // program does not wait for it. Its connection closes first when it can, within a short while.
    const int waiting = reporting::threadsLetGo();
    {
        const EndDeadline deadline(kClosingWithin, status);
        closeProgramConnection(connection);
    }
    qWarning() << "the program ends without waiting for" << waiting << "report connections still opening or closing";
    endProcessNow(status);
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
    ProgramScope scope(opened.connection);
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
    return scope.endsWith(QApplication::exec());
}

}  // namespace app
