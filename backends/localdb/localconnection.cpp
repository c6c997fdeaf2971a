#include "backends/localdb/localdb.h"

#include "backends/localdb/earlierlayout.h"
#include "backends/localdb/filelocks.h"
#include "backends/localdb/onefile.h"
#include "backends/localdb/registry.h"
#include "backends/localdb/schema.h"
#include "backends/localdb/sqlfunctions.h"
#include "backends/localdb/translator.h"
#include "platform/heldfiles.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QUrl>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <cctype>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <optional>

namespace localdb {

using platform::DatabaseError;
using platform::describedAsSentences;
using platform::Recordset;

const QStringList& databaseNames() {
    static const QStringList names = {QStringLiteral("Laboratory"), QStringLiteral("Build_File"),
                                      QStringLiteral("Patient_Data"), QStringLiteral("Billing"),
                                      QStringLiteral("Station"),     QStringLiteral("Radiology"),
                                      QStringLiteral("Inventory"),   QStringLiteral("Password"),
                                      QStringLiteral("Hemodialysis")};
    return names;
}

namespace detail {

// The server clock, shared by a connection and the ones opened from it, which may run on other
// threads.
class Clock {
public:
    std::optional<QDateTime> fixed() const {
        std::lock_guard lock(m_mutex);
        return m_fixed;
    }
    void setFixed(std::optional<QDateTime> fixed) {
        std::lock_guard lock(m_mutex);
        m_fixed = std::move(fixed);
    }

private:
    mutable std::mutex m_mutex;
    std::optional<QDateTime> m_fixed;
};

// One prepared statement and the names of its columns, read once and shared by its results.
struct PreparedStatement {
    sqlite3_stmt* st = nullptr;
    std::shared_ptr<const platform::FieldIndex> fields;
    int columns = -1;  // of `fields`; a statement that SQLite re-prepared may come back with others
};

// The statements of one command text, prepared once per connection and kept for its next runs.
// `busy` while they run or a cursor streams from them: a use meanwhile prepares copies of its own.
struct Prepared {
    std::vector<PreparedStatement> stmts;
    int parameterCount = -1;  // a program's T-SQL text: how many `?` it holds
    bool busy = false;
    Prepared() = default;
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    ~Prepared() { finalize(); }
    void finalize() {
        for (PreparedStatement& s : stmts) sqlite3_finalize(s.st);
        stmts.clear();
    }
};

// A cursor that still reads from a statement of its connection. Settling it reads the rows it has
// not handed out yet into memory and frees the statement, which ends the read of the database that
// the statement held open (see LocalConnection::Impl::settleReaders).
struct Settleable {
    virtual void settle() = 0;

protected:
    ~Settleable() = default;
};

// The cursors of one connection that still read from it. Shared with the cursors, which may outlive
// the connection.
struct LiveCursors {
    std::vector<Settleable*> list;
    void remove(Settleable* c) { std::erase(list, c); }
};

// What stops a command while SQLite runs it: a stop asked for from any thread (interrupt(), for good:
// the connection is being given up), or the running time of a report's command running out. SQLite
// asks through the connection's progress handler, in whichever statement runs at the moment: the
// command's own, or one that a user function or a C++ procedure runs inside it. Shared with the
// cursors, which may outlive the connection.
struct Stops {
    // The running time of a report's command: its statements stop once `leftNs` nanoseconds have
    // passed since `clock` started. One set inside another stops at the first of the two to run out.
    struct Budget {
        QElapsedTimer clock;
        qint64 leftNs = 0;
        int seconds = 0;  // the limit, for the message
        bool expired = false;
        Budget* outer = nullptr;
    };

    std::atomic<bool> cancelled{false};
    Budget* budget = nullptr;  // the innermost running; used on the connection's thread only
    // The handle interrupt() reaches from another thread, null once the connection is closed.
    std::mutex handleMutex;
    sqlite3* handle = nullptr;

    static int progress(void* stops) {
        auto* s = static_cast<Stops*>(stops);
        if (s->cancelled.load(std::memory_order_relaxed)) return 1;
        for (Budget* b = s->budget; b; b = b->outer) {
            if (b->clock.nsecsElapsed() >= b->leftNs) {
                b->expired = true;
                return 1;
            }
        }
        return 0;
    }

    // The budget that ran out, or null.
    const Budget* expired() const {
        for (const Budget* b = budget; b; b = b->outer)
            if (b->expired) return b;
        return nullptr;
    }
};

// Runs the statements of its scope under a limit on their running time (see Stops).
class Limited {
public:
    Limited(Stops& stops, qint64 leftNs, int seconds) : m_stops(stops) {
        m_budget.leftNs = leftNs;
        m_budget.seconds = seconds;
        m_budget.outer = stops.budget;
        m_budget.clock.start();
        stops.budget = &m_budget;
    }
    ~Limited() { m_stops.budget = m_budget.outer; }
    Limited(const Limited&) = delete;
    Limited& operator=(const Limited&) = delete;
    bool expired() const { return m_budget.expired; }
    qint64 nsecsElapsed() const { return m_budget.clock.nsecsElapsed(); }

private:
    Stops& m_stops;
    Stops::Budget m_budget;
};

QString cancelledMessage() { return QStringLiteral("The command was cancelled."); }

QString overTimeMessage(int seconds) {
    return QStringLiteral("The command ran for longer than the %1 seconds a command may take, and was stopped. "
                          "Choose a shorter period or fewer rows, then try again.")
        .arg(seconds);
}

// Why a command failed when a stop was asked for: the stop's own words, whatever SQLite or a user
// function that the stop cut short made of it. Empty when nothing was stopped.
QString stoppedMessage(const Stops& stops) {
    if (stops.cancelled.load()) return cancelledMessage();
    if (const Stops::Budget* b = stops.expired()) return overTimeMessage(b->seconds);
    return {};
}

// The kind of that failure: the limit's own when the running time ran out (a caller may tell its
// user better than the message what to do), else a command's.
DatabaseError::Kind stoppedKind(const Stops& stops) {
    return !stops.cancelled.load() && stops.expired() ? DatabaseError::Kind::OverTime : DatabaseError::Kind::Command;
}

}  // namespace detail

using detail::Clock;
using detail::Prepared;
using detail::PreparedStatement;

namespace {

std::atomic<int> g_connectionCounter{0};

// A template of every schema in memory, built once per process: a fresh in-memory database is a page
// copy of it, which keeps a test's fresh database at a few milliseconds.
sqlite3* schemaTemplate() {
    static sqlite3* tmpl = [] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
        // The date checks of the tables name these.
        static const std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
        static const QString host;
        detail::registerBuiltinFunctions(db, &clock, &host);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        try {
            detail::applySchemas(db);
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            throw;
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        return db;
    }();
    return tmpl;
}

// The one file that holds every database of a data folder.
QString oneFileName() { return QStringLiteral("Hospital.db"); }

// Once a connection of this process holds a data folder's file (platform/heldfiles.h), nothing but
// SQLite may open it again in this process: not the start's checks (read, write, mode), not a copy.
// The files whose locks the system lists for this process, so that their loss can be seen: a commit
// then refuses to go on (see LocalConnection::Impl::lockWatched).
class WatchedLocks {
public:
    static WatchedLocks& instance() {
        static WatchedLocks locks;
        return locks;
    }
    bool contains(const QString& path) const {
        QMutexLocker lock(&m_mutex);
        return m_files.contains(path);
    }
    void insert(const QString& path) {
        QMutexLocker lock(&m_mutex);
        m_files.insert(path);
    }
    void forget(const QString& path) {
        QMutexLocker lock(&m_mutex);
        m_files.remove(path);
    }

private:
    mutable QMutex m_mutex;
    QSet<QString> m_files;
};

// Two openings of a data folder at once (two threads of the program) would both take themselves
// for the first and both run the start's checks, whose descriptors of the file drop the locks the
// other one's SQLite has just taken. One opening (or last closing) at a time decides and registers;
// an opening that fails closes what it opened while it still holds the lock.
std::recursive_mutex& openingFileMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

// The one name of a data folder's file, whichever way the folder was named.
QString fileKey(const QDir& dir) {
    const QString canonical = dir.canonicalPath();
    return (canonical.isEmpty() ? dir.absolutePath() : canonical) + u'/' + oneFileName();
}

bool looksLikeDatabase(const QString& path, QString* problem) {
    QFile f(path);
    if (!f.exists()) return true;
    if (f.size() == 0) return true;
    if (!f.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("cannot be read (%1)").arg(f.errorString());
        return false;
    }
    const QByteArray head = f.read(16);
    if (head != QByteArray("SQLite format 3\0", 16)) {
        *problem = QStringLiteral("is not a database");
        return false;
    }
    return true;
}

// SQLite writes its journals beside the database files, so the folder itself must take new files;
// a folder that does not fails at the first save with a message that names nothing.
bool folderTakesFiles(const QDir& dir) {
    QTemporaryFile probe(dir.absoluteFilePath(QStringLiteral(".write-check-XXXXXX")));
    return probe.open();
}

// A database file readable and writable by its owner only (SQLite gives its journals the same
// mode); a missing one is created so, before SQLite creates it with the usual mode.
// `create`: the file is made when it is not there (the database file); otherwise only a file that is
// there is made private (SQLite's log, index and journal beside it, which it makes with the database
// file's mode when they are not there).
void keepPrivate(const QString& path, bool create = true) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), (create ? O_WRONLY | O_CREAT : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;  // what cannot be opened is reported when the database is attached
    ::fchmod(fd, 0600);
    ::close(fd);
}

bool fileIsWritable(const QString& path) {
    QFile f(path);
    return !f.exists() || f.open(QIODevice::ReadWrite);
}

// A quick look through the pages of an existing database file (PRAGMA quick_check), within a time
// budget shared by the files of one start so that a large database does not hold the program up: a
// file damaged in the middle is named when the program opens it, before anything is written to it or
// beside it. Returns what is wrong, or nothing.
QString damageOf(const QString& path, const QDeadlineTimer& budget) {
    sqlite3* db = nullptr;
    // Read-only, so that the check writes nothing beside a damaged file. With no write-ahead log
    // beside it the file alone is the whole database, and `immutable` keeps SQLite from making a log
    // and an index for it; a log that is there (a save cut off, or another program that has the file
    // open) is read with the file, under the usual locks.
    const bool logBeside = QFileInfo::exists(path + QStringLiteral("-wal")) || QFileInfo::exists(path + QStringLiteral("-shm"));
    const QByteArray uri = QByteArrayLiteral("file:") + QUrl::toPercentEncoding(path, "/") +
                           (logBeside ? QByteArrayLiteral("?mode=ro") : QByteArrayLiteral("?mode=ro&immutable=1"));
    QString problem;
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        problem = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        // The tables' date checks name the stand-in's function; reading the schema needs it.
        static const std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
        static const QString host;
        detail::registerBuiltinFunctions(db, &clock, &host);
        sqlite3_busy_timeout(db, 5000);
        sqlite3_progress_handler(db, 1000, [](void* deadline) { return static_cast<QDeadlineTimer*>(deadline)->hasExpired() ? 1 : 0; },
                                 const_cast<QDeadlineTimer*>(&budget));
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const QString result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            if (result != QLatin1String("ok")) problem = result;
        } else if (rc != SQLITE_DONE && sqlite3_errcode(db) != SQLITE_INTERRUPT && sqlite3_errcode(db) != SQLITE_BUSY &&
                   sqlite3_errcode(db) != SQLITE_READONLY) {
            // Out of time, held by another program, or a cut-off save's journal that only a connection
            // that may write can roll back (the program's own, next): not judged.
            problem = QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return problem;
}

// The database files of a folder that did not exist before it was opened: removed again when the
// opening fails (the disk filled up while the databases were being made), so that the folder is left
// as it was.
struct CreatedFiles {
    QString folder;  // set when the folder itself was made
    QStringList files;

    void remove() const {
        for (const QString& f : files)
            for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(f + suffix);
        if (!folder.isEmpty()) QDir().rmdir(folder);
    }
};

// The checks of a data folder and its file before the first connection of the process opens it:
// the folder takes new files, a folder of the earlier layout is moved into the one file, and the file
// is a database, writable, private to the user and (with `checkFiles`) not damaged. Raises
// DatabaseError naming the file and what to do.
void checkFolderAndFile(const QDir& dir, const QString& path, bool checkFiles, CreatedFiles* created) {
    if (!folderTakesFiles(dir))
        throw DatabaseError(QStringLiteral("The data folder \"%1\" cannot be written to. Check your rights to it, or "
                                           "choose another data folder.")
                                .arg(QDir::toNativeSeparators(dir.absolutePath())));
    // A folder of the earlier layout (a file per database) is moved into the one file first,
    // every file checked before anything is written.
    if (checkFiles) detail::moveEarlierLayout(dir.absolutePath(), oneFileName());
    QString problem;
    if (!looksLikeDatabase(path, &problem))
        throw DatabaseError(QStringLiteral("The database file \"%1\" %2. Restore it from a backup, or move it "
                                           "out of the data folder so that a new, empty one is created.")
                                .arg(QDir::toNativeSeparators(path), problem));
    if (!fileIsWritable(path))
        throw DatabaseError(QStringLiteral("The database file \"%1\" is read-only. Check your rights to it, or "
                                           "choose another data folder.")
                                .arg(QDir::toNativeSeparators(path)));
    if (checkFiles && QFileInfo(path).size() > 0) problem = damageOf(path, QDeadlineTimer(std::chrono::seconds(3)));
    if (!problem.isEmpty())
        throw DatabaseError(QStringLiteral("The database file \"%1\" is damaged (%2). Restore it from a backup, "
                                           "or move it out of the data folder so that a new, empty one is created.")
                                .arg(QDir::toNativeSeparators(path), problem));
    if (!QFileInfo::exists(path)) created->files << path;
    keepPrivate(path);
    // Left beside the file by a run that did not close it: they hold saves too. No connection of this
    // process has the file open yet (see platform/heldfiles.h), so opening them here drops no lock.
    for (const char* beside : {"-wal", "-shm", "-journal"}) keepPrivate(path + QLatin1String(beside), false);
}

}  // namespace

struct LocalConnection::Impl {
    LocalConnection* self = nullptr;
    Options options;
    QString connectionName;
    QString memoryPrefix;  // memory mode: the shared names of the in-memory databases
    sqlite3* handle = nullptr;
    bool open = false;
    bool created = false;
    // Read by openAnother() on another thread, as are `options` and `hostName` (under `settingsMutex`,
    // which their setters take).
    std::atomic<int> timeout{120};
    mutable std::mutex settingsMutex;
    std::shared_ptr<Clock> clock;
    std::function<QDateTime()> clockFn;
    // The workstation the commands come from, as host_name() tells the procedures.
    QString hostName = QSysInfo::machineHostName();
    // Prepared statements by SQLite text, by the program's T-SQL text and by procedure name as
    // called, so that a command run again costs neither a translation nor a prepare nor a look-up of
    // its procedure.
    QHash<QString, std::shared_ptr<Prepared>> cache;
    QHash<QString, std::shared_ptr<Prepared>> tsqlCache;
    struct ProcedureEntry {
        std::optional<detail::NativeEntry> native;
        const detail::SqlProcedure* sql = nullptr;
        std::shared_ptr<Prepared> body;
        // The body is one statement that SQLite runs whole or not at all: it needs no savepoint.
        bool atomic = false;
    };
    QHash<QString, std::shared_ptr<ProcedureEntry>> procedures;
    int proceduresGeneration = -1;
    // Transaction and savepoint statements, prepared once.
    std::unordered_map<std::string_view, sqlite3_stmt*> controlStatements;
    // Statements that cursors stream from: finalized with the connection, whoever holds them.
    std::vector<std::weak_ptr<Prepared>> streaming;
    QVector<CommandLogEntry> log;
    // Where a table named without its database is found, read again whenever the schema changes.
    detail::BareTables bareTables;
    int bareTablesVersion = -1;
    sqlite3_stmt* schemaVersion = nullptr;
    int failCountdown = 0;
    QString failDescription;
    DatabaseError::Kind failKind = DatabaseError::Kind::Command;
    int nesting = 0;  // inside a procedure: its own commands are not logged or counted
    int functionsGeneration = -1;
    int triggersMayFail = -1;  // a trigger asks to keep what a failing statement did: 1; unknown: -1
    // Set when a transaction could neither be committed nor rolled back: what the connection holds
    // is unknown from then on, so every later command is refused with this text.
    QString broken;
    // The open transaction is rolled back whole by its caller on any failure (beginTransRolledBackWhole):
    // the procedures it calls run without a savepoint of their own. Once one of them failed, the
    // transaction holds part of that procedure's work and cannot be committed (`spoiled`).
    bool rolledBackWhole = false;
    QString spoiled;
    // The data folder's file this connection holds (registered in platform::heldfiles), or empty.
    QString heldFile;
    // The cursors still reading from this connection.
    std::shared_ptr<detail::LiveCursors> liveCursors = std::make_shared<detail::LiveCursors>();
    // What stops the command running (interrupt(), a report's limit); its progress handler is the
    // connection's from the opening on.
    std::shared_ptr<detail::Stops> stops = std::make_shared<detail::Stops>();
    // Set when a command failed because the database was busy (SQLITE_BUSY in any of its forms).
    mutable bool busyFailure = false;
    // Set once a commit was refused because this process no longer holds its lock on the file.
    bool lockLost = false;

    // A commit on a file whose lock this process has lost would go into a write-ahead log that
    // another process may already have taken for abandoned, checkpointed and deleted: the save would
    // be said done and then be gone. SQLite turns the commit into a rollback when this returns 1, and
    // the connection says why (errorText). The lock never comes back while the file stays open, so
    // every later commit is refused too.
    static int refuseCommitWithoutLock(void* impl) {
        auto* d = static_cast<Impl*>(impl);
        if (!d->lockLost && processHoldsLock(d->heldFile) == false) d->lockLost = true;
        return d->lockLost ? 1 : 0;
    }

    ~Impl() { shutdown(); }

    void endTransactionMode() {
        rolledBackWhole = false;
        spoiled.clear();
    }

    void clearCache() {
        cache.clear();
        tsqlCache.clear();
        procedures.clear();
    }

    void shutdown() {
        if (!open) return;
        clearCache();
        for (auto& [sql, st] : controlStatements) sqlite3_finalize(st);
        controlStatements.clear();
        sqlite3_finalize(schemaVersion);
        schemaVersion = nullptr;
        for (const auto& weak : streaming)
            if (const auto prepared = weak.lock()) prepared->finalize();
        streaming.clear();
        {
            // interrupt() on another thread reaches the handle only while it is open.
            std::lock_guard lock(stops->handleMutex);
            stops->handle = nullptr;
        }
        {
            QSqlDatabase db = QSqlDatabase::database(connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName);
        if (!heldFile.isEmpty()) {
            // The last connection to let go of the file, and a first one opening it on another thread,
            // decide in turn whether its locks are watched.
            std::lock_guard opening(openingFileMutex());
            platform::heldfiles::remove(heldFile);
            if (!platform::heldfiles::isHeld(heldFile)) WatchedLocks::instance().forget(heldFile);
        }
        heldFile.clear();
        handle = nullptr;
        open = false;
    }

    // A cursor still reading from this connection holds the database at the moment its read began.
    // SQLite lets a connection write only from the newest state: once another connection has
    // committed since, every write here fails at once with "database is locked" (SQLITE_BUSY_SNAPSHOT),
    // however often it is tried, until that read ends. So the cursors read what they have left into
    // memory (the rows they go on to hand out are those of the read they began), and the write is
    // tried again from the newest state.
    void settleReaders() {
        const std::vector<detail::Settleable*> cursors = liveCursors->list;  // each leaves the list
        for (detail::Settleable* c : cursors) c->settle();
    }

    // Runs a command that may write; when it failed on a busy database while cursors were reading
    // from this connection outside a transaction, settles them and runs it once more. A command that
    // failed so left nothing of itself (a statement, or a procedure under its own savepoint).
    template <class F>
    auto settlingReaders(F&& command) -> decltype(command()) {
        if (inTransaction() || liveCursors->list.empty()) return command();
        busyFailure = false;
        try {
            return command();
        } catch (const DatabaseError&) {
            if (!busyFailure || inTransaction() || !broken.isEmpty()) throw;
        }
        settleReaders();
        return command();
    }

    // What kind of failure the last one was: a commit the lost lock refused asks for a restart.
    DatabaseError::Kind errorKind() const {
        if (detail::stoppedKind(*stops) == DatabaseError::Kind::OverTime) return DatabaseError::Kind::OverTime;
        return lockLost && sqlite3_extended_errcode(handle) == SQLITE_CONSTRAINT_COMMITHOOK
                   ? DatabaseError::Kind::RestartNeeded
                   : DatabaseError::Kind::Command;
    }

    QString errorText() const {
        // A statement that a stop cut short, or one that failed because a statement inside it (a user
        // function's) was: the stop's words, not SQLite's "interrupted".
        if (QString stopped = detail::stoppedMessage(*stops); !stopped.isEmpty()) return stopped;
        if (errorKind() == DatabaseError::Kind::RestartNeeded)
            return QStringLiteral("This save was not made: the database file \"%1\" was opened outside the database while the "
                                  "program had it open, which took away the locks that keep its saves safe. Close the "
                                  "program and start it again, then save again.")
                .arg(QDir::toNativeSeparators(heldFile));
        const QString msg = QString::fromUtf8(sqlite3_errmsg(handle));
        // The connection reports extended codes: SQLITE_BUSY_SNAPSHOT is a busy database too.
        const bool busy = (sqlite3_errcode(handle) & 0xff) == SQLITE_BUSY;
        if (busy) busyFailure = true;
        if (busy)
            return QStringLiteral("%1. Another workstation is saving to the database and has held it for longer than the "
                                  "command may wait: wait a moment, then try again.").arg(msg);
        if ((sqlite3_errcode(handle) & 0xff) != SQLITE_FULL || options.dataFolder.isEmpty()) return msg;
        // SQLite's own words name neither the disk nor what to do.
        return QStringLiteral("%1. The disk that holds the data folder \"%2\" has no room left: free some space on it "
                              "(or move the data folder to a larger disk), then try again.")
            .arg(msg, QDir::toNativeSeparators(QDir(options.dataFolder).absolutePath()));
    }

    // A user function nobody registered reads as the server says it.
    QString prepareErrorText() const {
        const QString msg = errorText();
        static const QString noFunction = QStringLiteral("no such function: ");
        const int fn = msg.indexOf(QLatin1String("_fn_"));
        if (msg.startsWith(noFunction) && fn > 0) {
            const QString name = msg.mid(noFunction.size());
            const int at = name.indexOf(QLatin1String("_fn_"));
            return QStringLiteral("Cannot find either column \"dbo\" or the user-defined function or aggregate \"%1.dbo.%2\", "
                                  "or the name is ambiguous.").arg(name.left(at), name.mid(at + 1));
        }
        return msg;
    }

    void requireOpen() const {
        if (!open) throw DatabaseError(QStringLiteral("Operation is not allowed when the object is closed."));
    }

    void syncFunctions() {
        const int gen = detail::scalarFunctionGeneration();
        if (gen == functionsGeneration) return;
        functionsGeneration = gen;
        struct Holder {
            LocalConnection* conn;
            ScalarFunction fn;
        };
        for (const detail::ScalarEntry& e : detail::scalarFunctions()) {
            auto* h = new Holder{self, e.fn};
            auto call = [](sqlite3_context* ctx, int argc, sqlite3_value** argv) {
                auto* holder = static_cast<Holder*>(sqlite3_user_data(ctx));
                QVariantList args;
                for (int i = 0; i < argc; ++i) args << detail::fromSqliteValue(argv[i]);
                try {
                    detail::resultValue(ctx, holder->fn(*holder->conn, args));
                } catch (const DatabaseError& e) {
                    const QByteArray m = e.description().toUtf8();
                    sqlite3_result_error(ctx, m.constData(), int(m.size()));
                } catch (const std::exception& e) {
                    sqlite3_result_error(ctx, e.what(), -1);
                }
            };
            sqlite3_create_function_v2(handle, e.sqlName.toUtf8().constData(), e.argumentCount, SQLITE_UTF8, h, call,
                                       nullptr, nullptr, [](void* p) { delete static_cast<Holder*>(p); });
        }
    }

    // Binds the values of a statement's placeholders (?N takes params[N-1]).
    void bind(sqlite3_stmt* st, const QVariantList& params, const QString& command) {
        const int count = sqlite3_bind_parameter_count(st);
        if (count > params.size())
            throw DatabaseError(QStringLiteral("The command needs %1 value(s) but %2 were given.").arg(count).arg(params.size()),
                                command);
        for (int i = 1; i <= count; ++i) detail::bindValue(st, i, params[i - 1]);
    }

    // The column names of a statement, read once.
    const std::shared_ptr<const platform::FieldIndex>& fieldsOf(PreparedStatement& ps) {
        const int columns = sqlite3_column_count(ps.st);
        if (columns != ps.columns || !ps.fields) {
            QStringList names;
            for (int c = 0; c < columns; ++c) names << QString::fromUtf8(sqlite3_column_name(ps.st, c));
            ps.fields = std::make_shared<const platform::FieldIndex>(std::move(names));
            ps.columns = columns;
        }
        return ps.fields;
    }

    // Reads the current row of a stepped statement.
    static void readRow(sqlite3_stmt* st, int columns, QVector<QVariant>& row) {
        row.resize(columns);
        for (int c = 0; c < columns; ++c) row[c] = detail::columnValue(st, c);
    }

    // A statement that failed to step: its error, with the statement made ready again.
    DatabaseError stepError(sqlite3_stmt* st, const QString& command) {
        const QString msg = errorText();
        const DatabaseError::Kind kind = errorKind();
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return DatabaseError(msg, command, kind);
    }

    // Runs one statement to its end; the rows of one that returns rows replace `fields` and `rows`.
    void runStatement(PreparedStatement& ps, const QVariantList& params, std::shared_ptr<const platform::FieldIndex>* fields,
                      QVector<QVector<QVariant>>* rows, int* changes, const QString& command) {
        sqlite3_stmt* st = ps.st;
        refuseIfCancelled(command);
        bind(st, params, command);
        const int columns = sqlite3_column_count(st);
        QVector<QVector<QVariant>> got;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            got.emplace_back();
            readRow(st, columns, got.back());
        }
        if (rc != SQLITE_DONE) throw stepError(st, command);
        if (!sqlite3_stmt_readonly(st)) *changes += sqlite3_changes(handle);
        if (columns > 0) {
            *fields = fieldsOf(ps);
            *rows = std::move(got);
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }

    // SQLite text written with the databases as schemas, in the one file's names (see onefile.h).
    QByteArray oneFile(const QString& sql) {
        if (!schemaVersion) sqlite3_prepare_v3(handle, "PRAGMA main.schema_version", -1, SQLITE_PREPARE_PERSISTENT, &schemaVersion, nullptr);
        int version = -1;
        if (schemaVersion && sqlite3_step(schemaVersion) == SQLITE_ROW) version = sqlite3_column_int(schemaVersion, 0);
        if (schemaVersion) sqlite3_reset(schemaVersion);
        if (version != bareTablesVersion || version < 0) {
            bareTables.clear();
            QHash<QString, QStringList> byDatabase;
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(handle, "SELECT name FROM main.sqlite_master WHERE type = 'table'", -1, &st, nullptr) == SQLITE_OK) {
                while (sqlite3_step(st) == SQLITE_ROW) {
                    QString db, name;
                    if (detail::splitSpacedName(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), &db, &name))
                        byDatabase[db] << name.toLower();
                }
            }
            sqlite3_finalize(st);
            for (const QString& db : databaseNames())
                for (const QString& name : byDatabase.value(db))
                    if (!bareTables.contains(name)) bareTables.insert(name, db);
            bareTablesVersion = version;
        }
        return detail::toOneFile(sql, bareTables).toUtf8();
    }

    // Prepares the next statement of `p` (up to `end`); nullptr for blanks or a comment.
    sqlite3_stmt* prepareNext(const char*& p, const char* end, const QString& command) {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v3(handle, p, int(end - p), SQLITE_PREPARE_PERSISTENT, &st, &tail) != SQLITE_OK)
            throw DatabaseError(prepareErrorText(), command);
        p = tail;
        return st;
    }

    // Runs SQLite text (one or more statements); `?N` take params[N-1]. The rows of the last
    // statement that returns rows are returned. The statements are prepared at their first run,
    // each just before it runs (an earlier one may create what a later one names), and kept.
    Recordset run(const QString& sql, const QVariantList& params, int* changesOut, const QString& command) {
        requireOpen();
        syncFunctions();
        const auto it = cache.constFind(sql);
        if (it != cache.constEnd() && !(*it)->busy) return runPrepared(**it, params, changesOut, command);
        auto prepared = std::make_shared<Prepared>();
        std::shared_ptr<const platform::FieldIndex> fields;
        QVector<QVector<QVariant>> rows;
        int changes = 0;
        const QByteArray utf8 = oneFile(sql);
        const char* p = utf8.constData();
        const char* end = p + utf8.size();
        prepared->busy = true;
        while (p < end) {
            sqlite3_stmt* st = prepareNext(p, end, command);
            if (!st) continue;
            prepared->stmts.push_back({st, {}, -1});
            runStatement(prepared->stmts.back(), params, &fields, &rows, &changes, command);
        }
        prepared->busy = false;
        // A copy made while the cached one was busy is not kept.
        if (it == cache.constEnd()) {
            if (cache.size() > 2000) clearCache();
            cache.insert(sql, std::move(prepared));
        }
        if (changesOut) *changesOut = changes;
        return Recordset(std::move(fields), std::move(rows));
    }

    Recordset runPrepared(Prepared& prepared, const QVariantList& params, int* changesOut, const QString& command) {
        std::shared_ptr<const platform::FieldIndex> fields;
        QVector<QVector<QVariant>> rows;
        int changes = 0;
        prepared.busy = true;
        try {
            for (PreparedStatement& ps : prepared.stmts) runStatement(ps, params, &fields, &rows, &changes, command);
        } catch (...) {
            prepared.busy = false;
            throw;
        }
        prepared.busy = false;
        if (changesOut) *changesOut = changes;
        return Recordset(std::move(fields), std::move(rows));
    }

    // The prepared statements of SQLite text already run once, or nullptr.
    std::shared_ptr<Prepared> cached(const QString& sql) const { return cache.value(sql); }

    // The statements of a program's T-SQL text: translated and prepared at its first run, then
    // taken as they are. The values must match its placeholders.
    Recordset runTsql(const QString& tsql, const QVariantList& params, int* changesOut) {
        requireOpen();
        syncFunctions();
        const auto it = tsqlCache.constFind(tsql);
        if (it != tsqlCache.constEnd() && !(*it)->busy) {
            checkParameterCount((*it)->parameterCount, params, tsql);
            return runPrepared(**it, params, changesOut, tsql);
        }
        detail::requireWholeCharacters(tsql);
        const detail::Translation t = detail::translateTsql(tsql);
        checkParameterCount(t.parameterCount, params, tsql);
        Recordset rs = run(t.sql, params, changesOut, tsql);
        if (auto prepared = cached(t.sql)) {
            prepared->parameterCount = t.parameterCount;
            tsqlCache.insert(tsql, std::move(prepared));
        }
        return rs;
    }

    static void checkParameterCount(int placeholders, const QVariantList& params, const QString& tsql) {
        if (placeholders != params.size())
            throw DatabaseError(QStringLiteral("The command has %1 placeholder(s) but %2 value(s) were given.")
                                    .arg(placeholders).arg(params.size()), tsql);
    }

    // Runs a transaction or savepoint statement, prepared once per connection.
    void control(std::string_view sql) {
        sqlite3_stmt*& st = controlStatements[sql];
        if (!st && sqlite3_prepare_v3(handle, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
            controlStatements.erase(sql);
            throw DatabaseError(errorText(), QString::fromLatin1(sql.data(), qsizetype(sql.size())));
        }
        if (sqlite3_step(st) != SQLITE_DONE) {
            const QString msg = errorText();
            const DatabaseError::Kind kind = errorKind();
            sqlite3_reset(st);
            throw DatabaseError(msg, QString::fromLatin1(sql.data(), qsizetype(sql.size())), kind);
        }
        sqlite3_reset(st);
    }

    // True when `prepared` is one statement that SQLite undoes whole when it fails: any but one that
    // asks to keep what it did before the failure (the FAIL conflict resolution, in its text or a
    // trigger's).
    bool runsWhole(const Prepared& prepared) {
        if (prepared.stmts.size() != 1) return false;
        static const QRegularExpression fail(QStringLiteral("\\bFAIL\\b"), QRegularExpression::CaseInsensitiveOption);
        if (QString::fromUtf8(sqlite3_sql(prepared.stmts.front().st)).contains(fail)) return false;
        if (triggersMayFail < 0) {
            const QString sql = QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'trigger' AND sql LIKE '%FAIL%'");
            triggersMayFail = run(sql, {}, nullptr, sql).isEmpty() ? 0 : 1;
        }
        return triggersMayFail == 0;
    }

    // A procedure by the name it is called by: looked up in the catalogues once.
    std::shared_ptr<ProcedureEntry> procedure(const QString& called) {
        const int generation = detail::procedureGeneration();
        if (generation != proceduresGeneration) {
            procedures.clear();
            proceduresGeneration = generation;
        }
        if (const auto it = procedures.constFind(called); it != procedures.constEnd()) return *it;
        auto entry = std::make_shared<ProcedureEntry>();
        const QString key = normalizedName(called);
        entry->native = detail::findNativeProcedure(key);
        if (!entry->native) {
            entry->sql = detail::sqlProcedure(key);
            if (!entry->sql) throw DatabaseError(QStringLiteral("Could not find stored procedure '%1'.").arg(called), called);
            if (!entry->sql->error.isEmpty()) throw DatabaseError(entry->sql->error, called);
        }
        procedures.insert(called, entry);
        return entry;
    }

    // A cursor over the one statement of `prepared`, bound to `params`.
    std::unique_ptr<platform::Cursor> stream(std::shared_ptr<Prepared> prepared, const QVariantList& params,
                                             const QString& command);
    // Runs a procedure whose arguments were checked (call() without its log entry).
    Recordset invoke(ProcedureEntry& entry, const QVariantList& bound, const QString& procedure);
    // Runs a SQL procedure up to its last statement and streams that one's rows (see openCallCursor).
    std::unique_ptr<platform::Cursor> streamCall(ProcedureEntry& entry, const QVariantList& bound, const QString& procedure);

    // Logs a command and fires the fault hook. Commands run from inside a procedure are neither.
    void count(CommandLogEntry::Kind kind, const QString& text, const QVariantList& params) {
        requireOpen();
        refuseIfBroken(text);
        if (nesting > 0) return;
        if (options.logCommands) {
            // The oldest half goes at once, so that keeping the log bounded costs nothing per command.
            if (log.size() >= LocalConnection::commandLogLimit) log.remove(0, LocalConnection::commandLogLimit / 2);
            log.push_back({kind, text, params});
        }
        if (failCountdown > 0 && --failCountdown == 0) throw DatabaseError(failDescription, text, failKind);
    }

    void refuseIfBroken(const QString& command) const {
        refuseIfCancelled(command);
        // The connection cannot be used again until the program starts again, whatever is asked.
        if (!broken.isEmpty()) throw DatabaseError(broken, command, DatabaseError::Kind::RestartNeeded);
    }

    // After interrupt(), every command raises at once, whatever runs it (the program, a procedure).
    void refuseIfCancelled(const QString& command) const {
        if (stops->cancelled.load()) throw DatabaseError(detail::cancelledMessage(), command);
    }

    void execSimple(const char* sql) {
        if (sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            const QString msg = errorText();
            throw DatabaseError(msg, QString::fromLatin1(sql), errorKind());
        }
    }

    bool inTransaction() const { return open && sqlite3_get_autocommit(handle) == 0; }

    // Ends the open transaction after it failed to commit. SQLite keeps it open for a retry, but the
    // program has been told that the save failed: its changes go, and the connection is outside a
    // transaction again. Later writes would otherwise join the dead transaction and vanish with it.
    void abandonTransaction(const QString& why) {
        endTransactionMode();
        if (!inTransaction()) return;
        if (sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && !inTransaction()) return;
        markBroken(why);
    }

    // Undoes a procedure's work after it failed under its savepoint: called outside a transaction,
    // the savepoint was the transaction and goes with it; inside one, only the procedure's part goes.
    void undoProcedure(bool ownTransaction, const QString& why) {
        if (ownTransaction) {
            abandonTransaction(why);
        } else {
            sqlite3_exec(handle, "ROLLBACK TO lab_procedure", nullptr, nullptr, nullptr);
            sqlite3_exec(handle, "RELEASE lab_procedure", nullptr, nullptr, nullptr);
        }
    }

    // `prepared` is being read by a cursor: the connection hands it back (reset) when it closes.
    void holdWhileStreaming(const std::shared_ptr<Prepared>& prepared) {
        prepared->busy = true;
        std::erase_if(streaming, [](const std::weak_ptr<Prepared>& w) { return w.expired(); });
        streaming.push_back(prepared);
    }

    void markBroken(const QString& why) {
        if (!inTransaction()) return;
        broken = QStringLiteral("A transaction on the database could not be ended. %1 None of its changes are saved, and "
                                "nothing more can be done on this connection. Close the program and start it again.")
                     .arg(describedAsSentences(why));
    }

    // Compiles SQLite text that must be one statement that only reads, under an authorizer that
    // lets it read (password hashes excepted) and call the functions translations call, nothing
    // else. Raises DatabaseError naming what was refused; the caller finalizes the statement.
    sqlite3_stmt* prepareReadOnly(const QString& sql, const QString& command) {
        requireOpen();
        syncFunctions();
        struct Guard {
            QString refused;
        } guard;
        const auto authorize = [](void* context, int action, const char*, const char* second, const char*,
                                  const char*) -> int {
            auto* g = static_cast<Guard*>(context);
            switch (action) {
            case SQLITE_SELECT:
            case SQLITE_RECURSIVE: return SQLITE_OK;
            case SQLITE_READ:
                if (second && QString::fromUtf8(second).compare(QLatin1String("PasswordHash"), Qt::CaseInsensitive) == 0) {
                    g->refused = QStringLiteral("password hashes cannot be read");
                    return SQLITE_DENY;
                }
                return SQLITE_OK;
            case SQLITE_FUNCTION:
                if (second && detail::isTranslatedFunction(QString::fromUtf8(second))) return SQLITE_OK;
                g->refused = QStringLiteral("the function %1 is not allowed").arg(QString::fromUtf8(second ? second : ""));
                return SQLITE_DENY;
            default:
                g->refused = QStringLiteral("it must not change data or the schema");
                return SQLITE_DENY;
            }
        };
        const auto refuse = [&](const QString& why) {
            return DatabaseError(QStringLiteral("A report's data command must be one statement that only reads: %1.").arg(why),
                                 command);
        };
        const QByteArray utf8 = oneFile(sql);
        const char* tail = nullptr;
        sqlite3_stmt* st = nullptr;
        sqlite3_set_authorizer(handle, authorize, &guard);
        const int rc = sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &st, &tail);
        sqlite3_set_authorizer(handle, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            if (!guard.refused.isEmpty()) throw refuse(guard.refused);
            throw DatabaseError(prepareErrorText(), command);
        }
        const auto drop = [&](const QString& why) {
            sqlite3_finalize(st);
            return refuse(why);
        };
        if (!st) throw drop(QStringLiteral("it is empty"));
        if (tail && !QByteArray(tail).trimmed().isEmpty()) throw drop(QStringLiteral("it holds more than one statement"));
        if (!sqlite3_stmt_readonly(st)) throw drop(QStringLiteral("it must not change data or the schema"));
        return st;
    }
};

LocalConnection::LocalConnection(std::unique_ptr<Impl> impl) : d(std::move(impl)) { d->self = this; }

LocalConnection::~LocalConnection() = default;

namespace {

// SQLite keeps statistics of its memory under a global lock taken at every allocation; nothing here
// reads them. Only possible before SQLite's first use in the process (later it is refused, harmlessly).
void skipMemoryStatistics() {
    static const bool once = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();
    Q_UNUSED(once);
}

std::unique_ptr<LocalConnection::Impl> openImpl(const Options& options, const QString& memoryPrefix,
                                                std::shared_ptr<Clock> clock, bool fromTemplate, bool checkFiles) {
    skipMemoryStatistics();
    auto d = std::make_unique<LocalConnection::Impl>();
    d->options = options;
    d->memoryPrefix = memoryPrefix;
    d->clock = clock ? clock : std::make_shared<Clock>();
    // getdate() only formats the value: the wall clock without a time-zone look-up per call.
    d->clockFn = [c = d->clock] {
        const std::optional<QDateTime> fixed = c->fixed();
        return fixed ? *fixed : detail::machineWallClock();
    };
    d->connectionName = QStringLiteral("localdb-%1").arg(++g_connectionCounter);

    const bool memory = options.dataFolder.isEmpty();
    // Every database in one file: one commit is one file, and with write-ahead logging a reader never
    // holds a save up.
    QString file = QStringLiteral("file:%1?mode=memory&cache=shared").arg(memoryPrefix);
    CreatedFiles created;
    QString key;
    bool firstHere = !memory || fromTemplate;
    // One opening of a data folder at a time (see openingFileMutex).
    std::unique_lock<std::recursive_mutex> opening;
    if (!memory) opening = std::unique_lock<std::recursive_mutex>(openingFileMutex());
    if (!memory) {
        QDir dir(options.dataFolder);
        if (!dir.exists()) {
            created.folder = dir.absolutePath();
            if (!QDir().mkpath(options.dataFolder))
                throw DatabaseError(QStringLiteral("The data folder \"%1\" does not exist and cannot be created. Check "
                                                   "the folder's name and your rights to it, or choose another data folder.")
                                        .arg(QDir::toNativeSeparators(options.dataFolder)));
            // The patients' records and the password hashes are the user's alone.
            QFile::setPermissions(options.dataFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        const QString path = dir.absoluteFilePath(oneFileName());
        key = fileKey(dir);
        // The start's checks touch the file outside SQLite: only while no connection of this process
        // holds it (see platform/heldfiles.h). A later connection finds the file as the first one left it.
        firstHere = !platform::heldfiles::isHeld(key);
        if (firstHere) checkFolderAndFile(dir, path, checkFiles, &created);
        file = path;
    }

    // Until the databases are ready, a failure takes away the files this opening made.
    struct Undo {
        LocalConnection::Impl* d;
        const CreatedFiles& created;
        bool armed = true;
        ~Undo() {
            if (!armed) return;
            d->shutdown();
            created.remove();
        }
    } undo{d.get(), created};

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->connectionName);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        if (!db.open()) {
            const QString why = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(d->connectionName);
            throw DatabaseError(QStringLiteral("The embedded database cannot be opened: %1").arg(why));
        }
        const QVariant h = db.driver()->handle();
        d->handle = *static_cast<sqlite3* const*>(h.constData());
        d->open = true;
        if (!memory) {
            platform::heldfiles::add(key);
            d->heldFile = key;
        }
    }
    detail::registerBuiltinFunctions(d->handle, &d->clockFn, &d->hostName);
    sqlite3_busy_timeout(d->handle, d->timeout * 1000);
    // Asked every thousand steps of a statement: a stop costs nothing while none is asked for.
    sqlite3_progress_handler(d->handle, 1000, &detail::Stops::progress, d->stops.get());
    {
        std::lock_guard lock(d->stops->handleMutex);
        d->stops->handle = d->handle;
    }

    // Reading the schema proves the file is a database.
    if (sqlite3_exec(d->handle, "SELECT count(*) FROM main.sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const QString msg = d->errorText();
        d->shutdown();
        throw DatabaseError(QStringLiteral("The database file \"%1\" cannot be opened. %2 Restore it from a backup, or "
                                           "move it out of the data folder so that a new, empty one is created.")
                                .arg(QDir::toNativeSeparators(file), describedAsSentences(msg)));
    }
    if (memory) {
        d->execSimple("PRAGMA read_uncommitted = 1");
    } else {
        d->execSimple("PRAGMA journal_mode = WAL");
    }

    try {
        if (fromTemplate) {
            sqlite3* tmpl = schemaTemplate();
            sqlite3_backup* b = sqlite3_backup_init(d->handle, "main", tmpl, "main");
            if (!b) throw DatabaseError(d->errorText());
            sqlite3_backup_step(b, -1);
            if (sqlite3_backup_finish(b) != SQLITE_OK) throw DatabaseError(d->errorText());
            d->created = true;
        } else if (firstHere) {
            d->execSimple("BEGIN IMMEDIATE");
            try {
                d->created = detail::applySchemas(d->handle);
                d->execSimple("COMMIT");
            } catch (...) {
                sqlite3_exec(d->handle, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        }
    } catch (...) {
        d->shutdown();
        throw;
    }
    if (!memory) {
        // The lock the first connection took must show in the system's list before its loss can be
        // watched for; where the list does not show it (another kind of system), nothing is watched,
        // and the log says so once per opening of the folder.
        if (firstHere) {
            const std::optional<bool> held = processHoldsLock(key);
            if (held == true)
                WatchedLocks::instance().insert(key);
            else
                qWarning().noquote()
                    << QStringLiteral("The locks on the database file \"%1\" cannot be seen on this system (%2): a save "
                                      "made after something opened the file outside the database would not be refused.")
                           .arg(QDir::toNativeSeparators(key),
                                held.has_value() ? QStringLiteral("its list of the program's locks does not show them")
                                                 : QStringLiteral("it has no list of the program's locks"));
        }
        if (WatchedLocks::instance().contains(key))
            sqlite3_commit_hook(d->handle, &LocalConnection::Impl::refuseCommitWithoutLock, d.get());
    }
    undo.armed = false;
    return d;
}

QString newMemoryPrefix() {
    static std::atomic<int> counter{0};
    return QStringLiteral("labmem%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

}  // namespace

std::shared_ptr<LocalConnection> LocalConnection::open(const Options& options) {
    const bool memory = options.dataFolder.isEmpty();
    auto impl = openImpl(options, memory ? newMemoryPrefix() : QString(), nullptr, memory, true);
    return std::shared_ptr<LocalConnection>(new LocalConnection(std::move(impl)));
}

// May run on another thread than the one using this connection: it reads only what the setters guard
// (settingsMutex), what never changes once open (memoryPrefix, clock), and registers in process-wide
// lists that take their own locks.
std::unique_ptr<platform::Connection> LocalConnection::openAnother() const {
    d->requireOpen();
    Options options;
    QString hostName;
    {
        std::lock_guard lock(d->settingsMutex);
        options = d->options;
        hostName = d->hostName;
    }
    // The files were checked when the program opened them.
    auto impl = openImpl(options, d->memoryPrefix, d->clock, false, false);
    impl->timeout = d->timeout.load();
    sqlite3_busy_timeout(impl->handle, std::max(0, impl->timeout.load()) * 1000);
    impl->hostName = hostName;
    return std::unique_ptr<platform::Connection>(new LocalConnection(std::move(impl)));
}

namespace {

// Streams the rows of the last statement of `prepared`, bound and not yet stepped (or stepped once,
// its first step's result `pending`). The statements stay the connection's: the cursor marks them
// busy while it reads, and hands them back (reset) at its end, or when the connection settles it
// before a write (its remaining rows then come from memory).
class StreamingCursor : public platform::Cursor, private detail::Settleable {
public:
    StreamingCursor(std::shared_ptr<Prepared> prepared, QStringList fields, QString command,
                    std::shared_ptr<detail::LiveCursors> live, std::shared_ptr<detail::Stops> stops, int pending = -1)
        : Cursor(std::move(fields)), m_prepared(std::move(prepared)), m_command(std::move(command)),
          m_live(std::move(live)), m_stops(std::move(stops)), m_pending(pending) {
        m_live->list.push_back(this);
    }
    // A command of text from outside the program (a report's) may keep SQLite busy for at most
    // `seconds` of reading in all, as the server's command timeout allows; then it is stopped.
    void limitTo(int seconds) { m_limitNs = qint64(seconds) * 1000000000; }
    ~StreamingCursor() override { release(); }

protected:
    bool fetch(QVector<QVariant>& row) override {
        if (m_stops->cancelled.load()) {
            release();
            m_settled = false;
            m_rows.clear();
            throw DatabaseError(detail::cancelledMessage(), m_command);
        }
        if (m_settled) {
            if (m_next < m_rows.size()) {
                row = std::move(m_rows[m_next++]);
                return true;
            }
            m_rows.clear();
            m_next = 0;
            if (m_failure.isEmpty()) return false;
            const QString failure = std::exchange(m_failure, QString());
            throw DatabaseError(failure, m_command, m_failureKind);
        }
        if (!m_prepared) return false;
        if (m_prepared->stmts.empty())
            throw DatabaseError(QStringLiteral("Operation is not allowed when the object is closed."), m_command);
        QString failure;
        DatabaseError::Kind kind = DatabaseError::Kind::Command;
        if (step(row, &failure, &kind)) return true;
        release();
        if (!failure.isEmpty()) throw DatabaseError(failure, m_command, kind);
        return false;
    }

private:
    // The next row of the statement into `row`; false at its end or on a failure (`failure` says it).
    bool step(QVector<QVariant>& row, QString* failure, DatabaseError::Kind* kind) {
        sqlite3_stmt* st = m_prepared->stmts.back().st;
        const int rc = m_pending >= 0 ? m_pending : limitedStep(st);
        m_pending = -1;
        if (rc == SQLITE_ROW) {
            const int columns = sqlite3_column_count(st);
            row.resize(columns);
            for (int c = 0; c < columns; ++c) row[c] = detail::columnValue(st, c);
            return true;
        }
        if (rc != SQLITE_DONE) {
            *failure = m_stopped.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st))) : m_stopped;
            *kind = m_stopped.isEmpty() ? DatabaseError::Kind::Command : m_stoppedKind;
        }
        return false;
    }

    // One step, under what is left of the limit. A stop during it (the limit, or interrupt()) is what
    // the cursor says, whichever statement it cut short: this one, or one that a user function runs
    // inside it, whose failure SQLite passes on as an ordinary error.
    int limitedStep(sqlite3_stmt* st) {
        m_stopped.clear();
        if (m_limitNs <= 0) {
            const int rc = sqlite3_step(st);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) stopped();
            return rc;
        }
        const int seconds = int(m_limitNs / 1000000000);
        if (m_spentNs >= m_limitNs) {
            m_stopped = detail::overTimeMessage(seconds);
            m_stoppedKind = DatabaseError::Kind::OverTime;
            return SQLITE_INTERRUPT;
        }
        detail::Limited limit(*m_stops, m_limitNs - m_spentNs, seconds);
        const int rc = sqlite3_step(st);
        // In nanoseconds: a step that hands out one row of a long join takes well under a
        // millisecond, and the time of many such steps must add up.
        m_spentNs += limit.nsecsElapsed();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) stopped();
        return rc;
    }

    // A step failed: why, when a stop cut it short.
    void stopped() {
        m_stopped = detail::stoppedMessage(*m_stops);
        m_stoppedKind = detail::stoppedKind(*m_stops);
    }

    void settle() override {
        if (!m_prepared || m_prepared->stmts.empty()) return;
        QVector<QVariant> row;
        while (step(row, &m_failure, &m_failureKind)) m_rows.push_back(std::move(row));
        m_settled = true;
        release();
    }

    void release() {
        if (m_live) {
            m_live->remove(this);
            m_live.reset();
        }
        if (!m_prepared) return;
        for (PreparedStatement& ps : m_prepared->stmts) {
            sqlite3_reset(ps.st);
            sqlite3_clear_bindings(ps.st);
        }
        m_prepared->busy = false;
        m_prepared.reset();
    }

    std::shared_ptr<Prepared> m_prepared;
    QString m_command;
    std::shared_ptr<detail::LiveCursors> m_live;
    std::shared_ptr<detail::Stops> m_stops;
    int m_pending;
    QString m_stopped;  // why the last step was stopped, if it was
    DatabaseError::Kind m_stoppedKind = DatabaseError::Kind::Command;
    // Settled: the rows it had not handed out, and the failure that ended reading them.
    bool m_settled = false;
    QVector<QVector<QVariant>> m_rows;
    qsizetype m_next = 0;
    QString m_failure;
    DatabaseError::Kind m_failureKind = DatabaseError::Kind::Command;
    qint64 m_limitNs = 0;  // none
    qint64 m_spentNs = 0;
};

// The arguments of a call with the defaults of those left out; a call missing one or giving too many
// is refused as the server refuses it.
QVariantList callArguments(const LocalConnection::Impl::ProcedureEntry& entry, const QString& procedure,
                           const QVariantList& params) {
    const auto& native = entry.native;
    const detail::SqlProcedure* sqlProc = entry.sql;
    const QString& name = native ? native->name : sqlProc->name;
    const int expected = native ? native->parameterCount : int(sqlProc->parameters.size());
    // Parameters declared with a default may be left out; they take their defaults.
    const int required = expected - (sqlProc ? int(sqlProc->defaults.size()) : 0);
    if (params.size() < required) {
        const QStringList& names = sqlProc ? sqlProc->parameters : native->parameterNames;
        const QString missing = names.value(int(params.size()), QStringLiteral("@Param%1").arg(params.size() + 1));
        throw DatabaseError(QStringLiteral("Procedure or function '%1' expects parameter '%2', which was not supplied.")
                                .arg(name, missing), procedure);
    }
    if (params.size() > expected)
        throw DatabaseError(QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(name), procedure);
    QVariantList bound = params;
    if (sqlProc && params.size() < expected) bound += sqlProc->defaults.mid(params.size() - required);
    return bound;
}


// True when nothing but blanks, comments and empty statements stand between `p` and `end`.
bool onlyBlanks(const char* p, const char* end) {
    while (p < end) {
        if (std::isspace(static_cast<unsigned char>(*p)) || *p == ';') {
            ++p;
        } else if (p + 1 < end && p[0] == '-' && p[1] == '-') {
            while (p < end && *p != '\n') ++p;
        } else if (p + 1 < end && p[0] == '/' && p[1] == '*') {
            p += 2;
            while (p + 1 < end && !(p[0] == '*' && p[1] == '/')) ++p;
            p = std::min(end, p + 2);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<platform::Cursor> LocalConnection::Impl::stream(std::shared_ptr<Prepared> prepared, const QVariantList& params,
                                                                const QString& command) {
    PreparedStatement& ps = prepared->stmts.front();
    bind(ps.st, params, command);
    QStringList fields = fieldsOf(ps)->names();
    holdWhileStreaming(prepared);
    return std::make_unique<StreamingCursor>(std::move(prepared), std::move(fields), command, liveCursors, stops);
}

// The statements before the last run as call() runs them, under the procedure's savepoint; the last
// one, when it only reads, is stepped to its first row before the savepoint is released, so that a
// failure there still leaves nothing of the procedure's work, and then streams. A C++ procedure, a
// last statement that writes, or a body another cursor is reading are read whole instead.
std::unique_ptr<platform::Cursor> LocalConnection::Impl::streamCall(ProcedureEntry& entry, const QVariantList& bound,
                                                                    const QString& procedure) {
    const detail::SqlProcedure* sqlProc = entry.sql;
    if (!sqlProc || (entry.body && entry.body->busy))
        return std::make_unique<platform::RecordsetCursor>(invoke(entry, bound, procedure));
    requireOpen();
    syncFunctions();
    const bool fresh = !entry.body;
    std::shared_ptr<Prepared> body = fresh ? std::make_shared<Prepared>() : entry.body;
    const bool ownTransaction = !inTransaction();
    bool marked = false;
    const auto mark = [&] {
        if (marked) return;
        control("SAVEPOINT lab_procedure");
        marked = true;
    };
    std::shared_ptr<const platform::FieldIndex> fields;
    QVector<QVector<QVariant>> rows;
    int changes = 0;
    int pending = -1;
    bool streams = false;
    body->busy = true;
    ++nesting;
    try {
        if (fresh) {
            // Prepared one at a time as they run: an earlier statement may create what a later names.
            const QByteArray utf8 = oneFile(sqlProc->body);
            const char* p = utf8.constData();
            const char* end = p + utf8.size();
            while (p < end) {
                sqlite3_stmt* st = prepareNext(p, end, procedure);
                if (!st) continue;
                body->stmts.push_back({st, {}, -1});
                if (onlyBlanks(p, end)) break;
                mark();
                runStatement(body->stmts.back(), bound, &fields, &rows, &changes, procedure);
            }
        } else {
            for (std::size_t i = 0; i + 1 < body->stmts.size(); ++i) {
                mark();
                runStatement(body->stmts[i], bound, &fields, &rows, &changes, procedure);
            }
        }
        if (!body->stmts.empty()) {
            PreparedStatement& last = body->stmts.back();
            streams = sqlite3_stmt_readonly(last.st) && sqlite3_column_count(last.st) > 0;
            if (streams) {
                bind(last.st, bound, procedure);
                pending = sqlite3_step(last.st);
                if (pending != SQLITE_ROW && pending != SQLITE_DONE) throw stepError(last.st, procedure);
            } else if (marked) {
                runStatement(last, bound, &fields, &rows, &changes, procedure);
            }
        }
        if (marked) control("RELEASE lab_procedure");
    } catch (const DatabaseError& e) {
        --nesting;
        for (PreparedStatement& ps : body->stmts) {
            sqlite3_reset(ps.st);
            sqlite3_clear_bindings(ps.st);
        }
        body->busy = false;
        if (marked) undoProcedure(ownTransaction, e.description());
        throw DatabaseError(e.description(), procedure, e.kind());
    }
    --nesting;
    if (fresh && !cache.contains(sqlProc->body)) {
        cache.insert(sqlProc->body, body);
        entry.body = body;
        entry.atomic = runsWhole(*body);
    }
    if (!streams) {
        body->busy = false;
        // One statement that writes: run whole as call() runs it (nothing of it has run yet).
        if (!marked && !body->stmts.empty()) return std::make_unique<platform::RecordsetCursor>(invoke(entry, bound, procedure));
        return std::make_unique<platform::RecordsetCursor>(Recordset(std::move(fields), std::move(rows)));
    }
    QStringList names = fieldsOf(body->stmts.back())->names();
    holdWhileStreaming(body);
    return std::make_unique<StreamingCursor>(std::move(body), std::move(names), procedure, liveCursors, stops, pending);
}

Recordset LocalConnection::query(const QString& sql, const QVariantList& params) {
    d->count(CommandLogEntry::Kind::Query, sql, params);
    return d->runTsql(sql, params, nullptr);
}

std::unique_ptr<platform::Cursor> LocalConnection::openCursor(const QString& sql, const QVariantList& params) {
    d->count(CommandLogEntry::Kind::Query, sql, params);
    d->requireOpen();
    d->syncFunctions();
    std::shared_ptr<Prepared> prepared = d->tsqlCache.value(sql);
    // Only one statement streams; a text of several runs whole as query() runs it.
    if (prepared && !prepared->busy && prepared->stmts.size() != 1)
        return std::make_unique<platform::RecordsetCursor>(d->runTsql(sql, params, nullptr));
    if (!prepared || prepared->busy) {
        const detail::Translation t = detail::translateTsql(sql);
        Impl::checkParameterCount(t.parameterCount, params, sql);
        const bool keep = !prepared;
        prepared = std::make_shared<Prepared>();
        prepared->parameterCount = t.parameterCount;
        const QByteArray utf8 = d->oneFile(t.sql);
        const char* p = utf8.constData();
        const char* end = p + utf8.size();
        while (p < end && prepared->stmts.size() < 2) {
            if (sqlite3_stmt* st = d->prepareNext(p, end, sql)) prepared->stmts.push_back({st, {}, -1});
        }
        if (prepared->stmts.size() != 1) {
            prepared.reset();
            return std::make_unique<platform::RecordsetCursor>(d->runTsql(sql, params, nullptr));
        }
        if (keep) d->tsqlCache.insert(sql, prepared);
    }
    Impl::checkParameterCount(prepared->parameterCount, params, sql);
    return d->stream(std::move(prepared), params, sql);
}

std::unique_ptr<platform::Cursor> LocalConnection::openReadOnlyCursor(const QString& sql, const QVariantList& params) {
    // A report's command is checked as on the server, before anything runs: a statement the server's
    // check refuses (a locking hint, in a page's count too) is not run here because the translation
    // would drop what it refuses. The authorizer below stands behind it.
    platform::requireReadingStatement(sql);
    d->count(CommandLogEntry::Kind::Query, sql, params);
    const detail::Translation t = detail::translateTsql(sql);
    Impl::checkParameterCount(t.parameterCount, params, sql);
    auto prepared = std::make_shared<Prepared>();
    prepared->stmts.push_back({d->prepareReadOnly(t.sql, sql), {}, -1});
    auto cursor = d->stream(std::move(prepared), params, sql);
    static_cast<StreamingCursor&>(*cursor).limitTo(d->timeout);
    return cursor;
}

std::unique_ptr<platform::Cursor> LocalConnection::openCallCursor(const QString& procedure, const QVariantList& params) {
    d->count(CommandLogEntry::Kind::Call, procedure, params);
    const std::shared_ptr<Impl::ProcedureEntry> entry = d->procedure(procedure);
    const QVariantList bound = callArguments(*entry, procedure, params);
    return d->settlingReaders([&] { return d->streamCall(*entry, bound, procedure); });
}

int LocalConnection::execute(const QString& sql, const QVariantList& params) {
    d->count(CommandLogEntry::Kind::Execute, sql, params);
    int changes = 0;
    d->settlingReaders([&] { return d->runTsql(sql, params, &changes); });
    return changes;
}


Recordset LocalConnection::call(const QString& procedure, const QVariantList& params) {
    d->count(CommandLogEntry::Kind::Call, procedure, params);
    const std::shared_ptr<Impl::ProcedureEntry> entry = d->procedure(procedure);
    const QVariantList bound = callArguments(*entry, procedure, params);
    return d->settlingReaders([&] { return d->invoke(*entry, bound, procedure); });
}

Recordset LocalConnection::callForReport(const QString& procedure, const QVariantList& params) {
    const int seconds = d->timeout;
    if (seconds <= 0) return call(procedure, params);
    // The whole call, with whatever its statements run inside them, under the limit. A C++ procedure
    // may go on after a statement of its own failed: once the limit ran out, what it returns is not
    // the whole answer either.
    detail::Limited limit(*d->stops, qint64(seconds) * 1000000000, seconds);
    try {
        Recordset rows = call(procedure, params);
        if (limit.expired()) throw DatabaseError(detail::overTimeMessage(seconds), procedure, DatabaseError::Kind::OverTime);
        return rows;
    } catch (const DatabaseError& e) {
        if (d->stops->cancelled.load()) throw DatabaseError(detail::cancelledMessage(), procedure);
        if (limit.expired()) throw DatabaseError(detail::overTimeMessage(seconds), procedure, DatabaseError::Kind::OverTime);
        throw;
    }
}

// Any thread: the flag stops whatever starts from now on (count, runStatement, the cursors, and the
// progress handler inside a running statement); sqlite3_interrupt stops a running one at once.
void LocalConnection::interrupt() {
    detail::Stops& stops = *d->stops;
    stops.cancelled.store(true);
    std::lock_guard lock(stops.handleMutex);
    if (stops.handle) sqlite3_interrupt(stops.handle);
}

Recordset LocalConnection::Impl::invoke(ProcedureEntry& procedureEntry, const QVariantList& bound, const QString& procedure) {
    ProcedureEntry* entry = &procedureEntry;
    const auto& native = entry->native;
    const detail::SqlProcedure* sqlProc = entry->sql;
    const QString& name = native ? native->name : sqlProc->name;
    Impl* d = this;

    // A procedure either does all its work or none of it. Called outside a transaction, its savepoint
    // is the transaction, and releasing it is the commit, which can fail ("database is locked"). A
    // body of one statement has that from SQLite itself (a statement that fails leaves nothing of
    // itself), so it runs without the savepoint's two extra steps.
    const bool usable = entry->body && !entry->body->busy;
    if (usable && entry->atomic) {
        ++d->nesting;
        try {
            Recordset rs = d->runPrepared(*entry->body, bound, nullptr, procedure);
            --d->nesting;
            return rs;
        } catch (...) {
            --d->nesting;
            throw;
        }
    }
    const bool ownTransaction = !d->inTransaction();
    auto undo = [&](const QString& why) { d->undoProcedure(ownTransaction, why); };
    // Inside a transaction its caller rolls back whole on failure, what a failed procedure wrote goes
    // with the rest, so the procedure needs no savepoint of its own. One that another procedure calls
    // keeps its savepoint: that procedure may catch the failure and go on.
    const bool guarded = ownTransaction || !d->rolledBackWhole || d->nesting > 0;
    if (guarded) d->control("SAVEPOINT lab_procedure");
    // A procedure that changed nothing (a read whose body also holds the writes of its other modes)
    // has nothing to commit: its own transaction is rolled back, so that a read is never refused as
    // a save (the commit refused once the file's locks are lost).
    const sqlite3_int64 changesBefore = sqlite3_total_changes64(d->handle);
    Recordset rs;
    ++d->nesting;
    try {
        if (native) {
            rs = native->fn(*self, bound);
        } else if (usable) {
            rs = d->runPrepared(*entry->body, bound, nullptr, procedure);
        } else {
            rs = d->run(sqlProc->body, bound, nullptr, procedure);
            if (!entry->body) {
                entry->body = d->cached(sqlProc->body);
                entry->atomic = entry->body && d->runsWhole(*entry->body);
            }
        }
    } catch (...) {
        --d->nesting;
        if (guarded)
            undo(QStringLiteral("the procedure %1 failed").arg(name));
        else
            d->spoiled = QStringLiteral("the procedure %1 failed").arg(name);
        throw;
    }
    --d->nesting;
    if (!guarded) return rs;
    if (ownTransaction && sqlite3_total_changes64(d->handle) == changesBefore) {
        d->undoProcedure(true, QStringLiteral("the procedure %1 read only").arg(name));
        return rs;
    }
    try {
        d->control("RELEASE lab_procedure");
    } catch (const DatabaseError& e) {
        undo(e.description());
        throw DatabaseError(e.description(), procedure, e.kind());
    }
    return rs;
}

void LocalConnection::beginTrans() {
    d->count(CommandLogEntry::Kind::Begin, QStringLiteral("BEGIN TRANSACTION"), {});
    if (d->inTransaction())
        throw DatabaseError(QStringLiteral("A transaction is already open on this connection; commit or roll it back "
                                           "before beginning another."));
    d->endTransactionMode();
    d->settlingReaders([&] { d->control("BEGIN IMMEDIATE"); });
}

void LocalConnection::beginTransRolledBackWhole() {
    beginTrans();
    d->rolledBackWhole = true;
}

// A commit that fails (the fault hook's too) leaves the connection outside a transaction, with none of
// the transaction's changes kept; a rollback that fails leaves it refusing every later command.
void LocalConnection::commitTrans() {
    d->refuseIfBroken(QStringLiteral("COMMIT TRANSACTION"));
    try {
        d->count(CommandLogEntry::Kind::Commit, QStringLiteral("COMMIT TRANSACTION"), {});
        if (!d->inTransaction()) throw DatabaseError(QStringLiteral("No transaction is open on this connection."));
        if (!d->spoiled.isEmpty())
            throw DatabaseError(QStringLiteral("A command inside this transaction failed (%1), so none of its changes "
                                               "are saved.")
                                    .arg(d->spoiled));
        d->control("COMMIT");
        d->endTransactionMode();
    } catch (const DatabaseError& e) {
        d->abandonTransaction(e.description());
        throw;
    }
}

void LocalConnection::rollbackTrans() {
    d->refuseIfBroken(QStringLiteral("ROLLBACK TRANSACTION"));
    try {
        d->count(CommandLogEntry::Kind::Rollback, QStringLiteral("ROLLBACK TRANSACTION"), {});
        d->endTransactionMode();
        if (!d->inTransaction()) throw DatabaseError(QStringLiteral("No transaction is open on this connection."));
        d->control("ROLLBACK");
    } catch (const DatabaseError& e) {
        d->markBroken(e.description());
        throw;
    }
}

bool LocalConnection::inTransaction() const { return d->inTransaction(); }
bool LocalConnection::isOpen() const { return d->open; }
void LocalConnection::close() { d->shutdown(); }
QString LocalConnection::defaultDatabase() const { return QStringLiteral("LABORATORY"); }
int LocalConnection::commandTimeout() const { return d->timeout; }

void LocalConnection::setCommandTimeout(int seconds) {
    d->timeout = seconds;
    if (d->open) sqlite3_busy_timeout(d->handle, std::max(0, seconds) * 1000);
}

QString LocalConnection::describe() const {
    if (d->options.dataFolder.isEmpty()) return QStringLiteral("Embedded database (in memory)");
    return QStringLiteral("Embedded database in %1").arg(QDir::toNativeSeparators(d->options.dataFolder));
}

bool LocalConnection::createdNow() const { return d->created; }

bool LocalConnection::holdsNoRows() {
    d->requireOpen();
    Recordset tables = queryNative(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table'"));
    for (; !tables.eof(); tables.moveNext()) {
        QString db, name;
        if (!detail::splitSpacedName(tables.text(0), &db, &name) || name == QLatin1String("_schema_version")) continue;
        if (queryNative(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(detail::quotedSpacedName(db, name))).value(0).toInt() != 0)
            return false;
    }
    return true;
}

void LocalConnection::loadDemoData(const std::function<void()>& alsoInside) {
    d->requireOpen();
    if (d->inTransaction())
        throw DatabaseError(QStringLiteral("The demo data cannot be loaded while a transaction is open."));
    d->execSimple("BEGIN IMMEDIATE");
    try {
        for (const QString& path : detail::resourceFiles(QStringLiteral("demo"))) {
            const QString file = path.section(u'/', -1);
            for (const QString& stmt : detail::splitScript(detail::resourceText(path))) {
                try {
                    d->run(stmt, {}, nullptr, stmt);
                } catch (const DatabaseError& e) {
                    throw DatabaseError(QStringLiteral("demo/%1: %2").arg(file, e.description()), stmt);
                }
            }
        }
        if (alsoInside) alsoInside();
        d->execSimple("COMMIT");
    } catch (...) {
        sqlite3_exec(d->handle, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

QDateTime LocalConnection::now() const {
    const std::optional<QDateTime> fixed = d->clock->fixed();
    return fixed ? *fixed : QDateTime::currentDateTime();
}
void LocalConnection::setClock(const QDateTime& fixed) { d->clock->setFixed(fixed); }
void LocalConnection::clearClock() { d->clock->setFixed(std::nullopt); }
QString LocalConnection::hostName() const { return d->hostName; }
void LocalConnection::setHostName(const QString& name) {
    std::lock_guard lock(d->settingsMutex);
    d->hostName = name;
}

const QVector<CommandLogEntry>& LocalConnection::commandLog() const { return d->log; }
void LocalConnection::clearCommandLog() { d->log.clear(); }
void LocalConnection::setCommandLogging(bool on) {
    {
        std::lock_guard lock(d->settingsMutex);
        d->options.logCommands = on;
    }
    if (!on) d->log.clear();
}
bool LocalConnection::commandLogging() const { return d->options.logCommands; }

void LocalConnection::failCommand(int n, const QString& description, DatabaseError::Kind kind) {
    d->failCountdown = n;
    d->failDescription = description;
    d->failKind = kind;
}

void LocalConnection::execNative(const QString& sqliteSql, const QVariantList& params) {
    d->run(sqliteSql, params, nullptr, sqliteSql);
}

Recordset LocalConnection::queryNative(const QString& sqliteSql, const QVariantList& params) {
    return d->run(sqliteSql, params, nullptr, sqliteSql);
}

QString LocalConnection::translate(const QString& tsql) { return detail::translateTsql(tsql).sql; }

}  // namespace localdb
