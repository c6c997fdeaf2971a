// The process-wide catalogues of the stand-in engine: C++ procedures and user functions registered
// from native/, and the SQL procedure files compiled in as resources. Internal.
#pragma once

#include "backends/localdb/localdb.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace localdb::detail {

struct NativeEntry {
    QString name;  // the name as registered (for messages)
    int parameterCount;
    QStringList parameterNames;  // may be empty
    NativeProcedure fn;
};

struct ScalarEntry {
    QString sqlName;  // the SQLite function name the translator emits
    int argumentCount;
    ScalarFunction fn;
};

struct SqlProcedure {
    QString name;             // the file's base name, as the server would name the procedure
    QStringList parameters;   // "@ExamID", ... in order
    // The values of the trailing parameters declared with a default ("@Rate = NULL", "@Kind = 'x'",
    // "@Count = 3"), which a call may leave out.
    QVariantList defaults;
    QString body;             // SQLite text with ?1 ... ?n
    QString error;            // set when the file cannot be used (no "-- params:" line)
};

std::optional<NativeEntry> findNativeProcedure(const QString& key);
std::optional<SqlProcedure> findSqlProcedure(const QString& key);
// The same without a copy: the catalogue never changes once read.
const SqlProcedure* sqlProcedure(const QString& key);
// Grows whenever a C++ procedure is registered, so that open connections look names up again.
int procedureGeneration();
// Every procedure file, by catalogue key ("laboratory..lab_x").
QStringList sqlProcedureKeys();
std::vector<ScalarEntry> scalarFunctions();
// Grows whenever a function is registered, so that open connections pick it up.
int scalarFunctionGeneration();

// The SQL resources: "schema/Laboratory.sql" -> its text. `folder` is "schema", "demo" or
// "procedures"; the listing is sorted by path.
QStringList resourceFiles(const QString& folder);
QString resourceText(const QString& path);

// Cuts a script into statements at top-level `;`, leaving out comments and empty statements.
QStringList splitScript(const QString& script);

}  // namespace localdb::detail
