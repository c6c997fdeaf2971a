// The embedded stand-in of the hospital's SQL Server databases: one SQLite connection with the
// databases Laboratory, Build_File, Patient_Data, Billing, Station, Radiology, Inventory, Password and
// Hemodialysis attached under their own names, T-SQL text translated to SQLite, and the stored
// procedures the program calls implemented as SQL files (or C++ where they need logic).
#pragma once

#include "platform/database.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <memory>

namespace localdb {

// The databases, in the order they are attached.
const QStringList& databaseNames();

struct Options {
    // Folder holding one file per database ("Laboratory.db" ...). Empty: every database in memory
    // (tests).
    QString dataFolder;
    // Keep the command log (tests read it to check argument lists). The program leaves it off, so
    // that a workstation left on all day does not keep every command it ran.
    bool logCommands = false;
};

// One command as the program sent it: its text and bound values, in order.
struct CommandLogEntry {
    enum class Kind { Query, Call, Execute, Begin, Commit, Rollback };
    Kind kind;
    QString text;  // the program's own text (before translation), or the procedure name
    QVariantList params;
};

class LocalConnection : public platform::Connection {
public:
    // Opens (creating when missing) the databases and brings every schema up to date, keeping the
    // rows already there. A folder that cannot be created or a file that is not a database raises
    // DatabaseError with a message that names the file.
    static std::shared_ptr<LocalConnection> open(const Options& options = {});
    ~LocalConnection() override;

    // platform::Connection
    platform::Recordset query(const QString& sql, const QVariantList& params = {}) override;
    platform::Recordset call(const QString& procedure, const QVariantList& params = {}) override;
    int execute(const QString& sql, const QVariantList& params = {}) override;
    // One statement streams its rows as they are read; a text of several runs whole.
    std::unique_ptr<platform::Cursor> openCursor(const QString& sql, const QVariantList& params = {}) override;
    // A SQL procedure runs its statements before the last as call() does (under its savepoint), reads
    // the first row of the last one before the savepoint ends, and streams the rest from that one
    // statement. A C++ procedure, or one whose last statement writes, is read whole.
    std::unique_ptr<platform::Cursor> openCallCursor(const QString& procedure, const QVariantList& params = {}) override;
    // SQLite itself tells: one statement, compiled under an authorizer that allows reading (password
    // hashes excepted) and the functions translations call, and that does not write. Streamed.
    std::unique_ptr<platform::Cursor> openReadOnlyCursor(const QString& sql, const QVariantList& params = {}) override;
    // Under the same limit as openReadOnlyCursor: the call with all it runs inside it (its statements,
    // and the user functions and procedures they call) stops once it has run for commandTimeout()
    // seconds in all, with the same message.
    platform::Recordset callForReport(const QString& procedure, const QVariantList& params = {}) override;
    // Safe from any thread while the connection is in use on its own; see platform::Connection.
    void interrupt() override;
    void beginTrans() override;
    void beginTransRolledBackWhole() override;
    void commitTrans() override;
    void rollbackTrans() override;
    bool inTransaction() const override;
    bool isOpen() const override;
    void close() override;
    std::unique_ptr<platform::Connection> openAnother() const override;
    QString defaultDatabase() const override;
    int commandTimeout() const override;
    void setCommandTimeout(int seconds) override;
    QString describe() const override;

    // True when the databases were just created (first start).
    bool createdNow() const;
    // True when no table of any database holds a row: a new data folder, or one whose filling never
    // finished. Only then may the demo data go in; a folder where one damaged file was replaced by a
    // new, empty one keeps the others' rows and gets no second demo hospital.
    bool holdsNoRows();
    // Runs the demo scripts (demo/*.sql in name order) inside one transaction, then `alsoInside`
    // (its commands join that transaction): when anything fails, nothing of it stays.
    void loadDemoData(const std::function<void()>& alsoInside = {});

    // The server clock behind getdate(): the machine's clock unless set (tests).
    QDateTime now() const;
    void setClock(const QDateTime& fixed);
    void clearClock();
    // The workstation's name behind host_name(): the machine's unless set (tests: a second
    // workstation on the same databases). Another connection opened from this one keeps it.
    QString hostName() const;
    void setHostName(const QString& name);

    // Every command since open (or the last clear), in order, when the log was asked for (see
    // Options::logCommands and setCommandLogging); empty otherwise. Even then it keeps only the
    // latest commands (commandLogLimit), never a whole day's.
    const QVector<CommandLogEntry>& commandLog() const;
    void clearCommandLog();
    void setCommandLogging(bool on);
    bool commandLogging() const;
    static constexpr int commandLogLimit = 10000;

    // Makes the n-th command from now (1 = the next one; Begin/Commit/Rollback count too) raise
    // DatabaseError with `description` (of the kind given), without running it. The failing command
    // is still logged. A procedure counts as one command: what a C++ procedure runs inside is neither
    // logged nor counted.
    void failCommand(int n, const QString& description = QStringLiteral("Simulated failure"),
                     platform::DatabaseError::Kind kind = platform::DatabaseError::Kind::Command);

    // Runs SQLite text as it stands (no translation, not logged, no fault): fixtures, the demo
    // loader and C++ procedures. `?` (or `?N`) take `params` in order.
    void execNative(const QString& sqliteSql, const QVariantList& params = {});
    platform::Recordset queryNative(const QString& sqliteSql, const QVariantList& params = {});

    // The translation of one T-SQL text, as it would be run (for tests and error messages).
    static QString translate(const QString& tsql);

    struct Impl;

private:
    explicit LocalConnection(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// A stored procedure written in C++: gets the connection and the positional arguments, returns the
// rows of its last result set. It runs inside a savepoint: when it throws, nothing it wrote stays. It
// must not begin or end transactions itself.
using NativeProcedure = std::function<platform::Recordset(LocalConnection&, const QVariantList&)>;
// Registers a C++ procedure under its qualified name ("Laboratory..Lab_Something"; a bare name
// belongs to Laboratory). Called from the registration functions in native/.
void registerNativeProcedure(const QString& qualifiedName, int parameterCount, NativeProcedure fn);
// The same with the parameters' names ("@ExamID", ...), which a call missing one of them names.
void registerNativeProcedure(const QString& qualifiedName, const QStringList& parameterNames, NativeProcedure fn);

// A user function that statements call as `Laboratory.dbo.fn_X(...)`, `Laboratory..fn_X(...)` or
// bare `fn_X(...)` (Laboratory). Gets the connection (for look-ups through queryNative) and its
// arguments; returns one value. A different number of arguments is an error. Register before the
// first command that uses it (the registrations in native/ run before main).
using ScalarFunction = std::function<QVariant(LocalConnection&, const QVariantList&)>;
void registerScalarFunction(const QString& qualifiedName, int argumentCount, ScalarFunction fn);

// Normalises a procedure or function name the way the catalogue keys it: "laboratory..lab_x" for
// "Lab_X", "Laboratory..Lab_X", "Laboratory.dbo.Lab_X" and "[Laboratory]..[Lab_X]".
QString normalizedName(const QString& name);

}  // namespace localdb
