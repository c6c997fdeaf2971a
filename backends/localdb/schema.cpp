/*
 * Turns each database's schema resource into statements that use the one file's names, and applies
 * them to an open connection so that an existing file gains what it lacks while keeping every row.
 * parseSchema accepts only CREATE TABLE and CREATE INDEX. It adds COLLATE NOCASE to text columns
 * and a tsql_check_datetime CHECK to date columns, and hashes the text into a version.
 * applySchemas compares that version with the one stored in each database's _schema_version table.
 * Where the two differ, it creates the tables, adds the missing columns, runs the remaining
 * statements and then records the new version.
 */
#include "backends/localdb/schema.h"

#include "backends/localdb/localdb.h"
#include "backends/localdb/onefile.h"
#include "backends/localdb/registry.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

namespace localdb::detail {
namespace {

using platform::DatabaseError;

// Strips one enclosing pair of [], "" or ``. A doubled quote inside the name is left as it is.
QString unquote(QString name) {
    name = name.trimmed();
    if ((name.startsWith(u'[') && name.endsWith(u']')) || (name.startsWith(u'"') && name.endsWith(u'"')) ||
        (name.startsWith(u'`') && name.endsWith(u'`')))
        name = name.mid(1, name.size() - 2);
    return name;
}

// An embedded quote is doubled: a"b becomes "a""b".
QString quoted(const QString& name) {
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

// Top-level comma split of a parenthesised body.
QStringList splitTopLevel(const QString& body) {
    QStringList out;
    QString cur;
    int depth = 0;
    QChar quote;
    // Inside a quote, every character is copied until the closing one, and no depth is counted. A
    // comma or parenthesis in 'a,b' or [x)] therefore neither splits the item nor changes the
    // depth. "id int, price decimal(10,2), name varchar(20)" gives three items.
    for (const QChar c : body) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote) quote = QChar();
            continue;
        }
        // The opening quote character itself falls through and is appended below, like any other
        // character.
        if (c == u'\'' || c == u'"') quote = c;
        else if (c == u'[') quote = u']';
        if (c == u'(') ++depth;
        if (c == u')') --depth;
        if (c == u',' && depth == 0) {
            out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty()) out << cur.trimmed();
    return out;
}

// Compares only the type word: columnHead captures "varchar" from "varchar(20)", so a length never
// stops the match.
bool isTextType(const QString& type) {
    static const QSet<QString> text = {QStringLiteral("char"),  QStringLiteral("varchar"), QStringLiteral("nvarchar"),
                                       QStringLiteral("nchar"), QStringLiteral("text"),    QStringLiteral("ntext")};
    return text.contains(type.toLower());
}

bool isDateType(const QString& type) {
    static const QSet<QString> date = {QStringLiteral("datetime"), QStringLiteral("smalldatetime"), QStringLiteral("date")};
    return date.contains(type.toLower());
}

// The check that refuses a value a date column cannot hold when it is written (SQLite stores any text
// in any column), as the server refuses it. A constraint of the column, not a trigger: SQLite runs a
// trigger as a program of its own at every insert, a check as one expression.
QString dateCheck(const QString& table, const QString& column) {
    // The label, e.g. tbX.DateIn, is embedded as an SQL string literal, so any quote in it is
    // doubled.
    QString label = table + u'.' + column;
    label.replace(u'\'', QLatin1String("''"));
    // Yields e.g. CHECK (tsql_check_datetime("DateIn", 'tbX.DateIn') IS NULL). The function
    // returns NULL for a value it accepts and raises an error naming the label otherwise.
    return QStringLiteral(" CHECK (tsql_check_datetime(%1, '%2') IS NULL)").arg(quoted(column), label);
}

// The triggers that did the same before the checks were constraints, dropped where a file has them.
QStringList earlierDateTriggers(const QString& db, const QString& table) {
    return {QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quotedSpacedName(db, table + QStringLiteral("_dates_inserted"))),
            QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quotedSpacedName(db, table + QStringLiteral("_dates_updated")))};
}

// Every failure becomes a DatabaseError that carries the caller's description and the statement
// text. SQLite's message buffer is freed before the throw.
void exec(sqlite3* db, const QString& sql, const QString& what) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "unknown error");
        sqlite3_free(err);
        throw DatabaseError(QStringLiteral("%1: %2").arg(what, msg), sql);
    }
}

// Generated columns included (table_xinfo), so that an upgrade never adds one twice.
QStringList existingColumns(sqlite3* db, const QString& database, const QString& table) {
    QStringList cols;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QStringLiteral("PRAGMA main.table_xinfo(%1)").arg(quotedSpacedName(database, table)).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) return cols;
    while (sqlite3_step(st) == SQLITE_ROW)
        cols << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).toLower();
    sqlite3_finalize(st);
    return cols;
}

QString currentVersion(sqlite3* db, const QString& database) {
    sqlite3_stmt* st = nullptr;
    const QByteArray sql =
        QStringLiteral("SELECT version FROM %1").arg(quotedSpacedName(database, QStringLiteral("_schema_version"))).toUtf8();
    // A statement that cannot be prepared, or a table with no row, gives empty text. applySchemas
    // reads that as a database never versioned.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) return {};
    QString v;
    if (sqlite3_step(st) == SQLITE_ROW) v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return v;
}

}  // namespace

DatabaseSchema parseSchema(const QString& database, const QString& text) {
    DatabaseSchema out;
    out.database = database;
    // The text and what is made of it beyond the text (the date checks), so that a data folder made
    // before they were gets them.
    out.version = QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8() + QByteArrayLiteral("\ndate checks as constraints"), QCryptographicHash::Sha1).toHex());
    QStringList triggers;
    // Captures the table name, which is the shortest run of non-blank characters, and the body
    // from the first '(' to the last ')'.
    static const QRegularExpression table(
        QStringLiteral("^CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\S+?)\\s*\\((.*)\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression index(
        QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\S+)\\s+ON\\s+(\\S+?)\\s*\\((.*)\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression constraintStart(
        QStringLiteral("^(PRIMARY|UNIQUE|CONSTRAINT|CHECK|FOREIGN)\\b"), QRegularExpression::CaseInsensitiveOption);
    // Captures the column name, in brackets, in quotes or as a run of non-blank characters, and
    // then the type word. "[Date In] datetime NOT NULL" gives "[Date In]" and "datetime".
    static const QRegularExpression columnHead(QStringLiteral("^(\\[[^\\]]+\\]|\"[^\"]+\"|\\S+)\\s*(\\w+)?"));
    const QString& db = database;
    const QString file = QStringLiteral("schema/%1.sql").arg(database);

    for (const QString& stmt : splitScript(text)) {
        if (auto m = table.match(stmt); m.hasMatch()) {
            TableSchema t;
            t.name = unquote(m.captured(1));
            // Qualification is added here by quotedSpacedName, so a name written with its database
            // is refused.
            if (t.name.contains(u'.'))
                throw DatabaseError(QStringLiteral("%1: table names are written without their database (%2).").arg(file, t.name));
            QStringList items, dates;
            for (QString item : splitTopLevel(m.captured(2))) {
                // A constraint item such as PRIMARY KEY (...) goes into the statement but is not a
                // column, so ADD COLUMN never sees it.
                if (!constraintStart.match(item).hasMatch()) {
                    const auto c = columnHead.match(item);
                    const QString col = unquote(c.captured(1));
                    // A column that already names a collation keeps it.
                    if (isTextType(c.captured(2)) && !item.contains(QLatin1String("collate"), Qt::CaseInsensitive))
                        item += QStringLiteral(" COLLATE NOCASE");
                    if (isDateType(c.captured(2))) {
                        dates << col;
                        item += dateCheck(t.name, col);
                    }
                    t.columnNames << col.toLower();
                    t.columnDefinitions << item;
                }
                items << item;
            }
            // "CREATE TABLE tbX (...)" in Laboratory.sql becomes CREATE TABLE IF NOT EXISTS with
            // the quoted "Laboratory.tbX" name and the rewritten items.
            out.statements << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(quotedSpacedName(db, t.name), items.join(QStringLiteral(", ")));
            out.tables << t;
            // The drops of the earlier triggers are held back and appended after every table and
            // index statement.
            if (!dates.isEmpty()) triggers << earlierDateTriggers(db, t.name);
        } else if (auto m = index.match(stmt); m.hasMatch()) {
            // Both the index and its table take the database's names. The column list is copied
            // unchanged.
            out.statements << QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                                  .arg(m.captured(1).isEmpty() ? QString() : QStringLiteral("UNIQUE "),
                                       quotedSpacedName(db, unquote(m.captured(2))), quotedSpacedName(db, unquote(m.captured(3))),
                                       m.captured(4));
        } else {
            // Only the first 80 characters of the rejected statement are quoted in the message.
            throw DatabaseError(QStringLiteral("%1: only CREATE TABLE and CREATE INDEX statements are read (%2).")
                                    .arg(file, stmt.left(80)));
        }
    }
    out.statements << triggers;
    return out;
}

// Built once, in the order of databaseNames. Each database is matched to its file by file name,
// without regard to case. A database with no file parses empty text, which gives no statements but
// still a version.
const QVector<DatabaseSchema>& schemas() {
    static const QVector<DatabaseSchema> all = [] {
        QVector<DatabaseSchema> v;
        const QStringList files = resourceFiles(QStringLiteral("schema"));
        for (const QString& db : databaseNames()) {
            QString text;
            for (const QString& f : files)
                if (f.section(u'/', -1).compare(db + QStringLiteral(".sql"), Qt::CaseInsensitive) == 0) text = resourceText(f);
            v << parseSchema(db, text);
        }
        return v;
    }();
    return all;
}

bool applySchemas(sqlite3* db) { return applySchemas(db, schemas()); }

bool applySchemas(sqlite3* db, const QVector<DatabaseSchema>& list) {
    bool created = false;
    for (const DatabaseSchema& s : list) {
        const QString versionTable = quotedSpacedName(s.database, QStringLiteral("_schema_version"));
        // The version table is created first, so currentVersion can always read it.
        exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (version text)").arg(versionTable),
             QStringLiteral("Cannot prepare the database %1").arg(s.database));
        const QString current = currentVersion(db, s.database);
        // Only an unversioned Laboratory counts as a new database; the return value ignores the
        // other databases.
        if (s.database == QLatin1String("Laboratory") && current.isEmpty()) created = true;
        // An unchanged version skips the whole database, so a connection that is up to date pays
        // one query per database.
        if (current == s.version) continue;
        const QString what = QStringLiteral("schema/%1.sql").arg(s.database);
        // New tables first, then the columns older tables lack, then the indexes (which may name
        // those columns).
        for (const QString& stmt : s.statements)
            if (stmt.startsWith(QLatin1String("CREATE TABLE"))) exec(db, stmt, what);
        for (const TableSchema& t : s.tables) {
            const QStringList have = existingColumns(db, s.database, t.name);
            for (int i = 0; i < t.columnNames.size(); ++i) {
                // A column already present is skipped. Names are compared in lower case on both
                // sides.
                if (have.contains(t.columnNames[i])) continue;
                QString def = t.columnDefinitions[i];
                // Rows already there need a value: a NOT NULL column without a default gets the
                // empty value of its kind.
                if (def.contains(QLatin1String("not null"), Qt::CaseInsensitive) &&
                    !def.contains(QLatin1String("default"), Qt::CaseInsensitive))
                    def += def.contains(QLatin1String("nocase"), Qt::CaseInsensitive) ? QStringLiteral(" DEFAULT ''")
                                                                                       : QStringLiteral(" DEFAULT 0");
                exec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quotedSpacedName(s.database, t.name), def),
                     QStringLiteral("%1: cannot add the column %2.%3 to the existing table").arg(what, t.name, t.columnNames[i]));
            }
        }
        // Index statements and trigger drops run only after every column exists.
        for (const QString& stmt : s.statements)
            if (!stmt.startsWith(QLatin1String("CREATE TABLE"))) exec(db, stmt, what);
        // The table keeps a single row: the old version is deleted before the new one is inserted.
        exec(db, QStringLiteral("DELETE FROM %1").arg(versionTable), what);
        sqlite3_stmt* st = nullptr;
        const QByteArray insert = QStringLiteral("INSERT INTO %1 (version) VALUES (?1)").arg(versionTable).toUtf8();
        const QByteArray version = s.version.toUtf8();
        sqlite3_prepare_v2(db, insert.constData(), -1, &st, nullptr);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the local array may go out of scope.
        sqlite3_bind_text(st, 1, version.constData(), int(version.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) throw DatabaseError(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(db))));
    }
    return created;
}

}  // namespace localdb::detail
