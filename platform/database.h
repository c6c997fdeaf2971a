// The database client every part of the program talks through.
//
// Commands keep the laboratory's own text (T-SQL statements, qualified procedure names such as
// "Laboratory..Lab_CheckClearance"), but every value travels as a bound parameter: a `?` in a
// statement, or a positional argument of a procedure call. Nothing a user types is ever pasted into
// command text.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <stdexcept>
#include <vector>

namespace platform {

// A failure reported by the database (or by the client on its behalf). `description()` is the
// server's own message, which windows show to the user as it stands.
class DatabaseError : public std::runtime_error {
public:
    // Most failures are the failing command's own (`Command`): a window may put them in its own words.
    // `RestartNeeded` is a save the database refused because it can no longer keep the program's saves
    // safe until the program is started again (the embedded database's file lost its locks): every
    // later save is refused the same way, and the description, which says so and what to do, is the
    // one thing the user must read. No window words it over.
    // `OverTime` is a command stopped because it ran for longer than the connection's command
    // timeout; its description says so, with what to do for a report read over a period or rows,
    // and a caller that knows better what the user can do (a print-out to print again) may say that.
    enum class Kind { Command, RestartNeeded, OverTime };
    explicit DatabaseError(const QString& description, const QString& command = {}, Kind kind = Kind::Command);
    const QString& description() const { return m_description; }
    // The command text that failed (never its bound values, which may hold personal data).
    const QString& command() const { return m_command; }
    Kind kind() const { return m_kind; }

private:
    QString m_description;
    QString m_command;
    Kind m_kind = Kind::Command;
};

// The description of `e` when it is a save refused until the program is started again
// (DatabaseError::Kind::RestartNeeded), for a window that otherwise shows a failure in its own
// words; empty for any other failure.
QString restartNeededText(const std::exception& e);

// A failure's description (the database's words, the system's, a report's) as sentences that stand
// on their own in a message of the program's: a first letter in lower case made a capital, and a
// full stop at its end when it has none. A message puts it after a sentence of its own that it
// explains, never in parentheses or in the middle of one: a description of several sentences
// ("database is locked. Another workstation is saving …, then try again.") would end that
// sentence inside itself. Empty stays empty.
QString describedAsSentences(const QString& description);

// The field names of a result with their positions, found without regard to case by a hash rather
// than a search through the names: a backend builds one per statement and shares it with every
// result the statement returns, so that a window reading a record of sixty fields by name does not
// compare names sixty times sixty times. The first of two fields of the same name is the one found.
class FieldIndex {
public:
    explicit FieldIndex(QStringList names);
    const QStringList& names() const { return m_names; }
    int find(QStringView name) const;  // -1 when absent

private:
    QStringList m_names;
    std::vector<int> m_slots;  // positions by hash (open addressing, a power of two long); -1 free
};

// A materialized result set (a client-side cursor): every row is read when the command runs, so the
// cursor can move in both directions and be counted, and nothing stays open on the connection.
// Field names are matched without regard to case, as the server does.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList fieldNames, QVector<QVector<QVariant>> rows);
    // The same with the fields' shared index (names found by hash).
    Recordset(std::shared_ptr<const FieldIndex> fields, QVector<QVector<QVariant>> rows);

    // Navigation, as the laboratory's code always used it.
    bool eof() const { return m_rows.isEmpty() || m_pos >= m_rows.size(); }
    bool bof() const { return m_rows.isEmpty() || m_pos < 0; }
    void moveNext();
    void movePrevious();
    void moveFirst();
    void moveLast();
    int recordCount() const { return int(m_rows.size()); }
    // Zero-based position of the current row; -1 before the first, recordCount() after the last.
    int position() const { return m_pos; }
    void setPosition(int row);

    // Fields of the current row. An unknown field name raises DatabaseError
    // ("Item cannot be found in the collection corresponding to the requested name or ordinal.").
    int fieldCount() const { return int(m_fields.size()); }
    const QStringList& fieldNames() const { return m_fields; }
    QString fieldName(int index) const { return m_fields.value(index); }
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    int fieldIndex(const QString& name) const;  // -1 when absent

    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    // The value as text; NULL reads as empty text. Pictures (byte arrays) are returned as Latin-1.
    QString text(const QString& name) const;
    QString text(int index) const;
    bool isNull(const QString& name) const;
    bool isNull(int index) const;

    // Whole-table access for grids and reports.
    const QVector<QVector<QVariant>>& rows() const { return m_rows; }
    const QVector<QVariant>& row(int index) const { return m_rows.at(index); }
    bool isEmpty() const { return m_rows.isEmpty(); }

private:
    const QVector<QVariant>& current() const;
    int requireField(const QString& name) const;

    QStringList m_fields;
    std::shared_ptr<const FieldIndex> m_index;  // null: names are searched
    QVector<QVector<QVariant>> m_rows;
    int m_pos = 0;
};

// A forward-only cursor over the rows of a command: they are read from the database as they are
// asked for, one at a time, so that a long result (a report over a year, a long list) holds the
// memory of one row, and its first rows are there before the last is read. It cannot move back or
// count its rows; windows that move back and forth keep the materialized Recordset. Field names are
// matched without regard to case, as in a Recordset.
class Cursor {
public:
    virtual ~Cursor() = default;

    const QStringList& fieldNames() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    int fieldIndex(const QString& name) const;  // -1 when absent

    // Reads the next row and makes it current (the first call reads the first row); false, with no
    // current row, once every row has been read. A failure raises DatabaseError.
    bool next();
    bool atEnd() const { return m_end; }
    // The current row, and its fields; DatabaseError when there is none.
    const QVector<QVariant>& row() const;
    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    QString text(int index) const;  // NULL reads as empty text
    QString text(const QString& name) const;
    // How many rows next() has read so far.
    qint64 rowsRead() const { return m_read; }

    // The rows not read yet, read whole into a recordset.
    Recordset readAll();
    // Whether the rows not read yet keep a read of the database open until the last of them is read
    // (a streamed command holds the database as it stood when the read began, and the log of every
    // save made since grows until it ends). Rows already in memory, or read a statement at a time,
    // keep none. A list that waits on its user between batches reads a cursor that keeps one to its
    // end at once.
    virtual bool keepsReadOpen() const { return true; }

protected:
    explicit Cursor(QStringList fieldNames = {});
    void setFieldNames(QStringList names) { m_fields = std::move(names); }
    // Reads the next row into `row`; false at the end.
    virtual bool fetch(QVector<QVariant>& row) = 0;

private:
    QStringList m_fields;
    QVector<QVariant> m_row;
    bool m_current = false;
    bool m_end = false;
    qint64 m_read = 0;
};

// A cursor over rows already read (a procedure's result, a backend that cannot stream).
class RecordsetCursor : public Cursor {
public:
    explicit RecordsetCursor(Recordset rows);
    bool keepsReadOpen() const override { return false; }

protected:
    bool fetch(QVector<QVariant>& row) override;

private:
    Recordset m_rows;
    int m_next = 0;
};

// One open connection to the hospital's databases.
class Connection {
public:
    virtual ~Connection() = default;

    // A statement that returns rows (SELECT); `?` placeholders take `params` in order.
    virtual Recordset query(const QString& sql, const QVariantList& params = {}) = 0;
    // A stored procedure by its qualified or bare name (bare names live in the default database);
    // the parameters are its positional arguments. Returns the rows of its last result set (empty
    // when it returns none).
    virtual Recordset call(const QString& procedure, const QVariantList& params = {}) = 0;
    // A statement that changes data; returns the rows affected.
    virtual int execute(const QString& sql, const QVariantList& params = {}) = 0;
    // A statement that returns rows, streamed through a forward-only cursor (long lists). This
    // default reads the rows whole through query(); a backend that can stream does so instead.
    virtual std::unique_ptr<Cursor> openCursor(const QString& sql, const QVariantList& params = {});
    // A stored procedure, called as call() calls it, with the rows of its last result set streamed
    // through a forward-only cursor (long lists over a procedure). Whatever the procedure does before
    // that result runs first, as in call(). This default reads the rows whole through call(); a
    // backend that can stream a procedure's result does so instead.
    virtual std::unique_ptr<Cursor> openCallCursor(const QString& procedure, const QVariantList& params = {});
    // A command that text from outside the program supplies (a report definition's data command):
    // one statement that only reads, streamed. Several statements, a change of data or of the
    // schema, or a call the server may not run for a report raise DatabaseError before anything
    // runs. Every such read goes through here, streamed or whole (queryReadOnly). This default
    // checks the text (requireReadingStatement) and opens it through openCursor(); a backend that
    // can ask its engine whether a statement writes does so instead.
    virtual std::unique_ptr<Cursor> openReadOnlyCursor(const QString& sql, const QVariantList& params = {});
    // The same, read whole.
    Recordset queryReadOnly(const QString& sql, const QVariantList& params = {});
    // A procedure a report's data command calls (one of those the reports may call), with the rows
    // of its last result set: under the same limit on its running time as openReadOnlyCursor. This
    // default calls it as call() does.
    virtual Recordset callForReport(const QString& procedure, const QVariantList& params = {}) {
        return call(procedure, params);
    }
    // Stops, from any thread, the command running on this connection and every command started on
    // it afterwards: each raises DatabaseError at once, saying that it was cancelled. For a connection
    // that is being given up while it reads (a report's reading that its user cancels); nothing else
    // of the connection may be used from another thread. This default does nothing.
    virtual void interrupt() {}

    virtual void beginTrans() = 0;
    virtual void commitTrans() = 0;
    virtual void rollbackTrans() = 0;
    virtual bool inTransaction() const = 0;
    // Begins a transaction that its caller rolls back whole when any command in it fails (the charge
    // posting's). A procedure that fails inside it need not undo its own part first, so a backend may
    // run the procedures it calls directly without a savepoint of their own; such a backend then
    // refuses to commit that transaction. This default begins an ordinary transaction, in which a
    // failed procedure leaves nothing of itself and the caller may go on.
    virtual void beginTransRolledBackWhole() { beginTrans(); }

    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    // Opens a second, independent connection to the same server and databases with the same log-on.
    // May be called on another thread while this connection is in use on its own; the connection
    // returned is then used only on the thread that opened it.
    virtual std::unique_ptr<Connection> openAnother() const = 0;

    // "LABORATORY" unless set otherwise; seconds a command may run.
    virtual QString defaultDatabase() const = 0;
    // Makes `name` the database of bare names, as start-up does with "LABORATORY". A connection that
    // keeps one database only accepts its own name (in any case) and raises DatabaseError otherwise.
    virtual void setDefaultDatabase(const QString& name);
    virtual int commandTimeout() const = 0;
    virtual void setCommandTimeout(int seconds) = 0;
    // A human-readable description of where the connection points (server and database, or the
    // data folder); never contains a password.
    virtual QString describe() const = 0;
};

// Raises DatabaseError unless the T-SQL text is one SELECT (or WITH ... SELECT) that names nothing
// that changes data, runs other code or reaches outside the database (INSERT, UPDATE, DELETE, MERGE,
// INTO, EXEC, DECLARE, SET, OPENROWSET and the like). Comments, strings and bracketed names are
// read as such, so a word inside them is no reason to refuse.
void requireReadingStatement(const QString& sql);

// Rolls back on destruction unless commit() was called. Use one per save.
class Transaction {
public:
    // How the caller meets a failure inside the transaction: it may catch a failed procedure and go
    // on (EachProcedure), or it always rolls the whole transaction back (Whole).
    enum class Undo { EachProcedure, Whole };
    explicit Transaction(Connection& connection, Undo undo = Undo::EachProcedure);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool active() const { return m_active; }

private:
    Connection& m_connection;
    bool m_active = true;
};

}  // namespace platform
