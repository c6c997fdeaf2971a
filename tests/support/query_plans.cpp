#include "tests/support/query_plans.h"

#include "backends/localdb/registry.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace support {

const QStringList& tablesThatDoNotGrow() {
    static const QStringList tables = {
        // one-row settings and counters
        QStringLiteral("tbLabSetUp"), QStringLiteral("tbLabMarkUpOptions"), QStringLiteral("tbLabMarkUps"),
        QStringLiteral("tbLabSlip"), QStringLiteral("tbHospitalInfo"), QStringLiteral("tbLastWalkInNum"),
        QStringLiteral("tbAssessmentNum"),
        // code lists kept by hand in the build files
        QStringLiteral("tbCoHolidays"), QStringLiteral("tbCoLabSection"), QStringLiteral("tbCoLabExam"),
        QStringLiteral("tbCoLabSpecimen"), QStringLiteral("tbCoLabReagents"), QStringLiteral("tbCoDoctor"),
        QStringLiteral("tbCoAddress"), QStringLiteral("tbCoCompany"), QStringLiteral("tbCoRoom"),
        QStringLiteral("tbCoStation"), QStringLiteral("tbLab_BuildFormFormats"), QStringLiteral("tbLabAgeGroup"),
        QStringLiteral("tbLabInstrumentname"), QStringLiteral("tbCoAntibiotic"), QStringLiteral("tbCoBacteria"),
        // the laboratory code lists (ova and parasites, amoeba)
        QStringLiteral("tbCoova"), QStringLiteral("tbCoamoeba"),
        // staff and interpretations kept by hand; the default pathologist holds at most seven days
        QStringLiteral("tbCoMedTech"), QStringLiteral("tbLab_BuildInterpretations"), QStringLiteral("tbLabDefaultPathologist"),
    };
    return tables;
}

namespace {

// Every table of every database, lower-cased.
QSet<QString> tableNames(localdb::LocalConnection& conn) {
    // One file holds them all, each table named "<database>.<table>".
    QSet<QString> names;
    platform::Recordset rs = conn.queryNative(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table'"));
    for (; !rs.eof(); rs.moveNext()) names.insert(rs.text(0).section(u'.', -1).toLower());
    return names;
}

// alias -> table for every "[db.]table [AS] alias" of the statement, lower-cased.
QHash<QString, QString> aliases(const QString& sql, const QSet<QString>& tables) {
    static const QSet<QString> keywords = {
        QStringLiteral("where"), QStringLiteral("on"),     QStringLiteral("join"),   QStringLiteral("left"),
        QStringLiteral("inner"), QStringLiteral("cross"),  QStringLiteral("outer"),  QStringLiteral("natural"),
        QStringLiteral("group"), QStringLiteral("order"),  QStringLiteral("union"),  QStringLiteral("limit"),
        QStringLiteral("using"), QStringLiteral("set"),    QStringLiteral("values"), QStringLiteral("having"),
        QStringLiteral("and"),   QStringLiteral("or"),     QStringLiteral("not"),    QStringLiteral("indexed"),
        QStringLiteral("except"), QStringLiteral("intersect"), QStringLiteral("window"), QStringLiteral("returning"),
        QStringLiteral("select"), QStringLiteral("from"),  QStringLiteral("default"), QStringLiteral("as"),
    };
    static const QRegularExpression ref(QStringLiteral("(?:\"?(\\w+)\"?\\.)?\"?(\\w+)\"?\\s+(?:AS\\s+)?(\\w+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QString> out;
    for (auto it = ref.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const QString table = m.captured(2).toLower(), alias = m.captured(3).toLower();
        if (tables.contains(table) && !keywords.contains(alias)) out.insert(alias, table);
    }
    return out;
}

}  // namespace

QVector<FullScan> growingTableScans(localdb::LocalConnection& conn, const QString& sqliteSql, int parameterCount) {
    const QSet<QString> tables = tableNames(conn);
    QSet<QString> small;
    for (const QString& t : tablesThatDoNotGrow()) small.insert(t.toLower());
    QVariantList params;
    for (int i = 0; i < parameterCount; ++i) params << QStringLiteral("A");

    // "SCAN x ...", "SEARCH x USING AUTOMATIC ... INDEX" and "BLOOM FILTER ON x" all read x whole.
    static const QRegularExpression scan(QStringLiteral("^SCAN (\\S+)"));
    static const QRegularExpression automatic(QStringLiteral("^SEARCH (\\S+) USING AUTOMATIC"));
    static const QRegularExpression bloom(QStringLiteral("^BLOOM FILTER ON (\\S+)"));
    QVector<FullScan> out;
    for (const QString& statement : localdb::detail::splitScript(sqliteSql)) {
        const QHash<QString, QString> alias = aliases(statement, tables);
        platform::Recordset plan = conn.queryNative(QStringLiteral("EXPLAIN QUERY PLAN ") + statement, params);
        for (; !plan.eof(); plan.moveNext()) {
            const QString detail = plan.text(QStringLiteral("detail"));
            QRegularExpressionMatch m = scan.match(detail);
            if (!m.hasMatch()) m = automatic.match(detail);
            if (!m.hasMatch()) m = bloom.match(detail);
            if (!m.hasMatch()) continue;
            // A table without an alias shows as "Database.table".
            const QString name = m.captured(1).section(u'.', -1).toLower();
            // A name that is neither a table nor an alias of one is a sub-query or a WITH table,
            // whose own reads have lines of their own.
            const QString table = alias.value(name, tables.contains(name) ? name : QString());
            if (table.isEmpty() || small.contains(table)) continue;
            out.push_back({table, detail});
        }
    }
    return out;
}

QVector<FullScan> growingTableScansOfStatement(localdb::LocalConnection& conn, const QString& tsql) {
    const QString sql = localdb::LocalConnection::translate(tsql);
    return growingTableScans(conn, sql, int(tsql.count(u'?')));
}

bool sortsBeforeTheFirstRow(localdb::LocalConnection& conn, const QString& tsql) {
    const QString sql = localdb::LocalConnection::translate(tsql);
    QVariantList params;
    for (int i = 0; i < int(tsql.count(u'?')); ++i) params << QStringLiteral("A");
    for (const QString& statement : localdb::detail::splitScript(sql)) {
        platform::Recordset plan = conn.queryNative(QStringLiteral("EXPLAIN QUERY PLAN ") + statement, params);
        for (; !plan.eof(); plan.moveNext())
            if (plan.text(QStringLiteral("detail")).startsWith(QLatin1String("USE TEMP B-TREE FOR ORDER BY"))) return true;
    }
    return false;
}

QString describe(const QVector<FullScan>& scans) {
    QStringList lines;
    for (const FullScan& s : scans) lines << s.table + QStringLiteral(": ") + s.detail;
    return lines.join(u'\n');
}

}  // namespace support
