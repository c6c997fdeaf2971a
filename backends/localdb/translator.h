// Rewrites the T-SQL the program sends into SQLite text. Internal to the stand-in engine.
#pragma once

#include <QString>

namespace localdb::detail {

struct Translation {
    QString sql;          // SQLite text; every `?` of the source is numbered (?1, ?2 ...) in source order
    int parameterCount;   // how many `?` the source holds
};

// Translates one T-SQL text (one statement, or several separated by `;`). Anything outside the
// understood subset raises platform::DatabaseError("unsupported T-SQL: ..."). Results are cached.
Translation translateTsql(const QString& tsql);

// True for a SQLite function that a translation may call: one a T-SQL function is rewritten to, a
// stand-in of the engine's own, or a registered user function.
bool isTranslatedFunction(const QString& sqliteName);

// The SQLite name of a user function written `db.dbo.fn_X` / `db..fn_X` / `fn_X` (default database
// Laboratory), e.g. "laboratory_fn_labcomputeage".
QString scalarFunctionSqlName(const QString& database, const QString& name);

}  // namespace localdb::detail
