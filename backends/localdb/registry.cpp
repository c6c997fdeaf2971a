/*
 * Keeps the process-wide catalogues of C++ procedures and scalar functions in one mutex-guarded
 * singleton, and reads the SQL files compiled in as resources. Registration turns a qualified name
 * into a lower-case "database..name" key, with Laboratory for a bare name, and bumps a generation
 * counter that readers can poll without the lock. The SQL procedure catalogue is built once, on
 * first use, from the procedures folder; each file's "-- params:" first line gives its parameter
 * names and trailing defaults. splitScript cuts script text into statements for the catalogue's
 * users and the schema loader.
 */
#include "backends/localdb/registry.h"

#include "backends/localdb/translator.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMutex>

#include <atomic>
#include <map>

// The SQL resources live in this library; a static library would drop them without this call.
static void initLocaldbResources() { Q_INIT_RESOURCE(localdb_sql); }

namespace localdb {
namespace {

// natives and scalars change only under the mutex. The two counters are atomics, so a connection
// can compare generations without taking the lock. scalars is an ordered map, so scalarFunctions
// lists the entries sorted by key.
struct Registry {
    QMutex mutex;
    QHash<QString, detail::NativeEntry> natives;
    std::map<QString, detail::ScalarEntry> scalars;
    std::atomic<int> generation{0};
    std::atomic<int> procedureGeneration{0};
};

// A function-local static, built on the first call; the language makes that first initialisation
// thread-safe.
Registry& registry() {
    static Registry r;
    return r;
}

// Splits "Laboratory..Lab_X" / "Laboratory.dbo.Lab_X" / "[Laboratory]..[Lab_X]" / "Lab_X" into
// (database, name); the database is empty for a bare name.
std::pair<QString, QString> splitName(const QString& name) {
    // Brackets are removed before the split, so "[Laboratory]..[Lab_X]" gives the parts
    // "Laboratory", "" and "Lab_X". With three or more parts the first and the last are kept, and
    // the schema in between is ignored.
    QString n = name.trimmed();
    n.remove(u'[').remove(u']');
    const QStringList parts = n.split(u'.');
    if (parts.size() == 1) return {QString(), parts[0].trimmed()};
    const QString last = parts.last().trimmed();
    if (parts.size() == 2) {
        const QString first = parts[0].trimmed();
        // A two-part name led by dbo names a schema, not a database: "dbo.Lab_X" gives an empty
        // database, just as "Lab_X" does.
        if (first.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0) return {QString(), last};
        return {first, last};
    }
    return {parts[0].trimmed(), last};
}

}  // namespace

// "[Laboratory].dbo.Lab_X" and "lab_x" both give "laboratory..lab_x", which has the same shape as
// the procedure catalogue's keys.
QString normalizedName(const QString& name) {
    auto [db, proc] = splitName(name);
    if (db.isEmpty()) db = QStringLiteral("Laboratory");
    return (db + QStringLiteral("..") + proc).toLower();
}

void registerNativeProcedure(const QString& qualifiedName, int parameterCount, NativeProcedure fn) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    // Registering the same key again replaces the earlier entry, because QHash::insert overwrites.
    // The entry keeps the bare name for messages, not the key.
    r.natives.insert(normalizedName(qualifiedName), {splitName(qualifiedName).second, parameterCount, {}, std::move(fn)});
    // The counter is raised under the lock after the insert, so a reader that sees the new
    // generation also finds the new entry.
    ++r.procedureGeneration;
}

void registerNativeProcedure(const QString& qualifiedName, const QStringList& parameterNames, NativeProcedure fn) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.natives.insert(normalizedName(qualifiedName),
                     {splitName(qualifiedName).second, int(parameterNames.size()), parameterNames, std::move(fn)});
    ++r.procedureGeneration;
}

// The key is the SQL name plus the argument count, e.g. "name/2". One name can therefore hold
// overloads of different arity, and registering the same name and count again replaces the earlier
// function.
void registerScalarFunction(const QString& qualifiedName, int argumentCount, ScalarFunction fn) {
    auto [db, name] = splitName(qualifiedName);
    if (db.isEmpty()) db = QStringLiteral("Laboratory");
    const QString sqlName = detail::scalarFunctionSqlName(db, name);
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.scalars[sqlName + u'/' + QString::number(argumentCount)] = {sqlName, argumentCount, std::move(fn)};
    ++r.generation;
}

namespace detail {

std::optional<NativeEntry> findNativeProcedure(const QString& key) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    const auto it = r.natives.constFind(key);
    if (it == r.natives.constEnd()) return std::nullopt;
    return it.value();
}

std::vector<ScalarEntry> scalarFunctions() {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    std::vector<ScalarEntry> out;
    for (const auto& [k, v] : r.scalars) out.push_back(v);
    return out;
}

int scalarFunctionGeneration() { return registry().generation.load(); }
int procedureGeneration() { return registry().procedureGeneration.load(); }

QStringList resourceFiles(const QString& folder) {
    // The comma expression runs the resource initialisation once per process, on the first
    // listing, under the language's guarantee for static initialisation.
    static const bool once = (initLocaldbResources(), true);
    Q_UNUSED(once);
    QStringList out;
    QDirIterator it(QStringLiteral(":/localdb/") + folder, {QStringLiteral("*.sql")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) out << it.next();
    // Sorting the full paths without regard to case fixes the order in which files are read,
    // whatever order the iterator yields.
    out.sort(Qt::CaseInsensitive);
    return out;
}

QString resourceText(const QString& path) {
    QFile f(path);
    // A resource that cannot be opened reads as empty text rather than raising an error.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

namespace {

// A parameter's declared default: NULL, a number or a quoted text.
QVariant defaultValue(const QString& declared) {
    // A quoted default loses its outer quotes and has its doubled quotes undone: 'it''s' gives
    // it's.
    if (declared.size() >= 2 && declared.startsWith(u'\'') && declared.endsWith(u'\''))
        return declared.mid(1, declared.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    bool isNumber = false;
    declared.toDouble(&isNumber);
    // A number with a dot becomes a double and any other number a 64-bit integer: "3" gives 3 and
    // "2.5" gives 2.5. Anything else, NULL included, becomes a null QVariant.
    if (isNumber) return declared.contains(u'.') ? QVariant(declared.toDouble()) : QVariant(declared.toLongLong());
    return QVariant();
}

// The procedure files, read once: the resources do not change while the program runs.
const QHash<QString, SqlProcedure>& procedureCatalogue() {
    static const QHash<QString, SqlProcedure> catalogue = [] {
        QHash<QString, SqlProcedure> out;
        const QString root = QStringLiteral(":/localdb/procedures/");
        for (const QString& path : resourceFiles(QStringLiteral("procedures"))) {
            const QString rel = path.mid(root.size());  // "Laboratory/Lab_X.sql"
            const int slash = rel.indexOf(u'/');
            // A file placed directly under procedures/ has no database folder, so it is left out
            // of the catalogue.
            if (slash < 0) continue;
            const QString db = rel.left(slash);
            QString base = rel.mid(slash + 1);
            // Drops the ".sql" extension.
            base.chop(4);
            SqlProcedure p;
            p.name = base;
            p.body = resourceText(path);
            const QString firstLine = p.body.section(u'\n', 0, 0).trimmed();
            static const QString marker = QStringLiteral("-- params:");
            if (!firstLine.startsWith(marker, Qt::CaseInsensitive)) {
                // The file still enters the catalogue with its error set, so a call to it can
                // report why it cannot run.
                p.error = QStringLiteral("The procedure file %1 does not begin with its \"-- params:\" line.").arg(rel);
            } else {
                for (const QString& param : firstLine.mid(marker.size()).split(u',', Qt::SkipEmptyParts)) {
                    if (param.trimmed().isEmpty()) continue;
                    // For "-- params: @A, @B = NULL, @C = 3" the parameters are @A, @B and @C and
                    // the defaults are [null, 3]. For "@A = 1, @B", @B clears the defaults, so
                    // none remain.
                    p.parameters << param.section(u'=', 0, 0).trimmed();
                    // Only a run of defaults at the end lets a call leave parameters out.
                    if (param.contains(u'=')) p.defaults << defaultValue(param.section(u'=', 1).trimmed());
                    else p.defaults.clear();
                }
            }
            // The key has the same shape normalizedName produces, so a lookup with either key
            // finds the same procedure.
            out.insert((db + QStringLiteral("..") + base).toLower(), p);
        }
        return out;
    }();
    return catalogue;
}

}  // namespace

std::optional<SqlProcedure> findSqlProcedure(const QString& key) {
    const auto& catalogue = procedureCatalogue();
    const auto it = catalogue.constFind(key);
    if (it == catalogue.constEnd()) return std::nullopt;
    return it.value();
}

// The pointer stays valid for the life of the process because the catalogue is a static that is
// never modified.
const SqlProcedure* sqlProcedure(const QString& key) {
    const auto& catalogue = procedureCatalogue();
    const auto it = catalogue.constFind(key);
    return it == catalogue.constEnd() ? nullptr : &it.value();
}

QStringList sqlProcedureKeys() {
    QStringList keys = procedureCatalogue().keys();
    keys.sort();
    return keys;
}

// The text is walked one character at a time. A comment becomes a single space, so the tokens on
// either side do not run together. A quoted section opened by ', " or [ is copied as it stands, so
// a ';' inside it does not end the statement.
QStringList splitScript(const QString& s) {
    QStringList out;
    QString cur;
    int i = 0;
    const int n = int(s.size());
    auto flush = [&] {
        if (!cur.trimmed().isEmpty()) out << cur.trimmed();
        cur.clear();
    };
    while (i < n) {
        const QChar c = s[i];
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n') ++i;
            cur += u' ';
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const int end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            cur += u' ';
        } else if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? u']' : c;
            cur += c;
            ++i;
            while (i < n) {
                cur += s[i];
                if (s[i] == close) {
                    // Inside ' or ", a doubled closing character is an escaped one, so 'a''b'
                    // stays one string. A ']' always closes its bracket.
                    if (close != u']' && i + 1 < n && s[i + 1] == close) {
                        cur += s[i + 1];
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
        } else if (c == u';') {
            flush();
            ++i;
        } else {
            cur += c;
            ++i;
        }
    }
    // The last statement is kept even without a closing ';'.
    flush();
    return out;
}

}  // namespace detail
}  // namespace localdb
