/*
 * Moves databases kept one file each, as in an earlier layout, into the single database file, but
 * only while that file is still empty. Each earlier file is first checked read-only. A side file
 * is then built: each earlier file is attached read-only, the present schemas are created and
 * every table is copied with a row-count check, all in one transaction, and only after commit is
 * the side file renamed over the target. On a DatabaseError the side file is removed and the
 * folder is left as it was; on success the earlier files go into a backup folder.
 */
#include "backends/localdb/earlierlayout.h"

#include "backends/localdb/localdb.h"
#include "backends/localdb/onefile.h"
#include "backends/localdb/schema.h"
#include "backends/localdb/sqlfunctions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace localdb::detail {
namespace {

using platform::DatabaseError;

// Doubles each double quote and wraps the name in them, so a"b becomes "a""b" and can be placed
// into SQL as an identifier.
QString quotedName(const QString& name) {
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

// What is wrong with an earlier database file, or nothing. Only reads it.
QString damageOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("it cannot be read: %1").arg(f.errorString());
    // SQLite files begin with this 16-byte header, whose last byte is NUL; a file without it is
    // reported without being opened.
    if (f.read(16) != QByteArray("SQLite format 3\0", 16)) return QStringLiteral("it is not a database");
    f.close();
    // A leftover journal means a save was cut off, so the file is reported rather than read.
    if (QFileInfo::exists(path + QStringLiteral("-journal")))
        return QStringLiteral("a save to it was cut off and its journal is still beside it");
    sqlite3* db = nullptr;
    QString problem;
    // Percent-encoding every character except the slash stops characters such as ? or # in the
    // path from being read as parts of the URI; mode=ro stops the check from writing.
    const QByteArray uri = QByteArrayLiteral("file:") + QUrl::toPercentEncoding(path, "/") + QByteArrayLiteral("?mode=ro");
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        problem = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
        // quick_check gives the single row "ok" when it finds nothing wrong, so the first other
        // row is taken as the problem. rc is set back to SQLITE_OK after each row so the loop
        // steps again. A step that ends in neither DONE nor a row is reported by its error
        // message.
        while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            const QString line = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            if (line != QLatin1String("ok")) {
                problem = line;
                break;
            }
            rc = SQLITE_OK;
        }
        if (problem.isEmpty() && rc != SQLITE_DONE && rc != SQLITE_OK) problem = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    }
    // Closed on both paths, because the handle that sqlite3_open_v2 gives on failure must be
    // closed too.
    sqlite3_close(db);
    return problem;
}

class Copier {
public:
    explicit Copier(sqlite3* db) : m_db(db) {}

    // Runs statements that give no rows, and throws DatabaseError carrying SQLite's message and
    // the SQL on failure.
    void exec(const QString& sql) {
        char* err = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            const QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(m_db));
            sqlite3_free(err);
            throw DatabaseError(msg, sql);
        }
    }

    // Gives every row as text. `bound`, when not null, fills the first parameter, such as ?1 in
    // the table-existence query.
    QVector<QStringList> rows(const QString& sql, const QString& bound = {}) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)), sql);
        const QByteArray b = bound.toUtf8();
        if (!bound.isNull()) sqlite3_bind_text(st, 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        QVector<QStringList> out;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            out << row;
        }
        // The message is read before finalizing, while it still belongs to the step that ended the
        // loop.
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) throw DatabaseError(msg, sql);
        return out;
    }

    // Every row of every table of the earlier file attached as `schema`, into `database`'s tables.
    void copy(const QString& schema, const QString& database) {
        const QString earlier = quotedName(schema);
        // Leaves out SQLite's own tables and _schema_version. The underscore is escaped because
        // LIKE treats it as any single character.
        const auto tables = rows(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                                "'sqlite\\_%' ESCAPE '\\' AND name <> '_schema_version'").arg(earlier));
        for (const QStringList& t : tables) {
            const QString& table = t[0];
            const QString target = quotedSpacedName(database, table);
            const QString source = earlier + u'.' + quotedName(table);
            // A table the present schema lacks is made with the earlier table's columns and no
            // rows, since WHERE 0 selects none.
            if (rows(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?1"),
                     spacedName(database, table)).isEmpty())
                exec(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2 WHERE 0").arg(target, source));
            QStringList have;
            // Names are compared in lower case because SQLite matches column names without regard
            // to case. In table_xinfo, field 1 is the name, field 2 the type and field 6 the
            // hidden flag.
            for (const QStringList& c : rows(QStringLiteral("PRAGMA main.table_xinfo(%1)").arg(target))) have << c[1].toLower();
            QStringList columns;
            for (const QStringList& c : rows(QStringLiteral("PRAGMA %1.table_xinfo(%2)").arg(earlier, quotedName(table)))) {
                if (c.value(6).toInt() != 0) continue;  // a generated column is made, not copied
                // A column the present schema no longer has keeps its values all the same.
                if (!have.contains(c[1].toLower()))
                    exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(target, quotedName(c[1]), c[2]));
                columns << quotedName(c[1]);
            }
            const QString list = columns.join(QStringLiteral(", "));
            // The same column list names both sides, so values go by name, not by position,
            // whatever column order the two tables keep.
            exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(target, list, source));
            const QString before = rows(QStringLiteral("SELECT count(*) FROM %1").arg(source)).value(0).value(0);
            const QString after = rows(QStringLiteral("SELECT count(*) FROM %1").arg(target)).value(0).value(0);
            // The counts are compared as text. The target must end with exactly the earlier
            // table's row count, or the whole move stops.
            if (before != after)
                throw DatabaseError(QStringLiteral("the table %1 held %2 rows but %3 were copied").arg(table, before, after));
        }
    }

private:
    sqlite3* m_db;
};

}  // namespace

QString earlierLayoutFolderName() { return QStringLiteral("Earlier layout"); }

void moveEarlierLayout(const QString& folder, const QString& oneFile) {
    const QDir dir(folder);
    const QString target = dir.absoluteFilePath(oneFile);
    // An empty file (a first start that stopped before SQLite wrote a page) holds nothing: the
    // earlier files are moved as if it were not there.
    const auto holdsNothing = [&](const QString& suffix) { return QFileInfo(target + suffix).size() == 0; };
    if (!holdsNothing(QString()) || !holdsNothing(QStringLiteral("-wal"))) return;
    QStringList databases, files;
    for (const QString& db : databaseNames()) {
        const QString path = dir.absoluteFilePath(db + QStringLiteral(".db"));
        // Databases whose earlier file is missing or empty are left out.
        if (QFileInfo(path).size() > 0) {
            databases << db;
            files << path;
        }
    }
    if (files.isEmpty()) return;

    const QString native = QDir::toNativeSeparators(dir.absolutePath());
    // Every file is checked before anything is written.
    for (const QString& path : files) {
        const QString problem = damageOf(path);
        if (!problem.isEmpty())
            throw DatabaseError(QStringLiteral("The data folder \"%1\" keeps each database in a file of its own, as earlier "
                                               "versions did; they are moved into one file when the program starts, but "
                                               "\"%2\" is damaged (%3). Nothing was moved or changed. Restore that file from "
                                               "a backup, then start the program again.")
                                    .arg(native, QDir::toNativeSeparators(path), problem));
    }

    const QString moving = target + QStringLiteral(".moving");
    const auto removeMoving = [&] {
        for (const QString& suffix : {QString(), QStringLiteral("-journal")}) QFile::remove(moving + suffix);
    };
    // A side file left by a move that was cut off is removed before a new one is started.
    removeMoving();
    sqlite3* db = nullptr;
    const QByteArray name = QFile::encodeName(moving);
    QString current;
    try {
        if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
            throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
        QFile::setPermissions(moving, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The date checks of the tables call these.
        static const std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
        // These are static so the pointers given to the functions stay valid for as long as the
        // connection may call them; the host is left empty.
        static const QString host;
        registerBuiltinFunctions(db, &clock, &host);
        Copier copier(db);
        // Attached before the transaction, which SQLite requires.
        for (int i = 0; i < files.size(); ++i) {
            // `current` names the file being worked on, so the error message can say which one
            // failed.
            current = files[i];
            const QByteArray uri = QByteArrayLiteral("file:") + QUrl::toPercentEncoding(files[i], "/") + QByteArrayLiteral("?mode=ro");
            const QByteArray sql = QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(quotedName(QStringLiteral("earlier_") + databases[i])).toUtf8();
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
            sqlite3_bind_text(st, 1, uri.constData(), int(uri.size()), SQLITE_TRANSIENT);
            const int rc = sqlite3_step(st);
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE) throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
        }
        // IMMEDIATE takes the write lock at once. The schemas and every table copy share this one
        // transaction, so a failure leaves nothing half copied.
        copier.exec(QStringLiteral("BEGIN IMMEDIATE"));
        applySchemas(db);
        for (int i = 0; i < files.size(); ++i) {
            current = files[i];
            copier.copy(QStringLiteral("earlier_") + databases[i], databases[i]);
        }
        current.clear();
        copier.exec(QStringLiteral("COMMIT"));
        if (sqlite3_close(db) != SQLITE_OK) throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
        db = nullptr;
        // Put in place in one step, over an empty file that may stand there.
        for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
            QFile::remove(target + suffix);
        // The empty target's log, index and journal were removed just above so that none of them
        // stays beside the new file under its name. rename then swaps the name in a single call.
        if (::rename(QFile::encodeName(moving).constData(), QFile::encodeName(target).constData()) != 0)
            throw DatabaseError(QStringLiteral("the new file could not be put in place (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));
    } catch (const DatabaseError& e) {
        // Only DatabaseError is caught here. The open handle's transaction is rolled back, the
        // handle is closed and the side file removed, and then the error is thrown again naming
        // the folder and, when one was set, the earlier file being copied.
        if (db) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        removeMoving();
        const QString where = current.isEmpty() ? QString() : QStringLiteral(" while copying \"%1\"").arg(QDir::toNativeSeparators(current));
        throw DatabaseError(QStringLiteral("The databases of the data folder \"%1\" could not be moved into one file%2: %3. "
                                           "Nothing was changed in the folder. Free some space on its disk if it is full, "
                                           "then start the program again.")
                                .arg(native, where, e.description()));
    }

    // The earlier files stay as they were, out of the way, as a backup.
    const QString keep = dir.absoluteFilePath(earlierLayoutFolderName());
    // The backup folder can be read, written and listed by the owner alone.
    QDir().mkpath(keep);
    QFile::setPermissions(keep, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QStringList earlier = databaseNames();
    // The files named Main are moved aside as well as each earlier database's files.
    earlier << QStringLiteral("Main");
    for (const QString& db : earlier) {
        // Each with its write-ahead log and index, which may hold its last saves.
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
            const QString file = db + QStringLiteral(".db") + suffix;
            if (!QFileInfo::exists(dir.absoluteFilePath(file))) continue;
            // The patients' records stay the user's alone there too, whatever mode they had before.
            if (QFile::rename(dir.absoluteFilePath(file), keep + u'/' + file))
                QFile::setPermissions(keep + u'/' + file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
}

}  // namespace localdb::detail
