// SQLite user functions that stand in for the server's built-ins (getdate, convert styles, datepart,
// dateadd, datediff, isnumeric, ...) and general_date (the general date form in which the stand-in's
// procedures list a date and time), value conversions between SQLite and QVariant, and the date texts
// the stand-in stores. Internal to the stand-in engine.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;
struct sqlite3_context;

namespace localdb::detail {

// The machine's local date and time as the server clock's text gives them (date() and time() are the
// wall clock's; the value itself is marked UTC and is for formatting only).
QDateTime machineWallClock();

// Dates are stored as ISO text "yyyy-MM-dd HH:mm:ss" (".zzz" added when the milliseconds are not 0).
QString isoText(const QDateTime& value);
// The same as UTF-8 bytes, as SQLite takes a bound value.
QByteArray isoBytes(const QDate& date, const QTime& time);
// Reads ISO text ("yyyy-MM-dd[ HH:mm[:ss[.zzz]]]", "T" allowed), US text
// ("MM/dd/yyyy[ hh:mm[:ss][ AM|PM]]", two-digit years as the server reads them), "yyyyMMdd" and a
// time alone ("hh:mm[:ss]" on 1900-01-01). Returns nullopt for anything else.
std::optional<QDateTime> parseDateTime(const QString& text);
// The server's date part names and abbreviations ("yy", "dw", "mi"...) -> one canonical name
// ("year", "weekday", "minute"...); empty when unknown.
QString canonicalDatePart(const QString& part);
// Date text in one of the server's convert styles (101 -> "MM/dd/yyyy", 108 -> "hh:mm:ss", ...);
// nullopt when the style is unknown.
std::optional<QString> formatDateStyle(const QDateTime& value, int style);
// The server's ISNUMERIC.
bool tsqlIsNumeric(const QString& text);

// Raises DatabaseError when `text` holds half of a surrogate pair: UTF-8 has no form for it, so it
// would be stored with a '?' in its place.
void requireWholeCharacters(const QString& text);

// The value a bound parameter or a function result takes in SQLite. Text with half a surrogate pair
// and a date or time that is not valid raise DatabaseError.
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value);
void resultValue(sqlite3_context* ctx, const QVariant& value);
QVariant fromSqliteValue(sqlite3_value* value);
QVariant columnValue(sqlite3_stmt* stmt, int column);

// Registers the built-in stand-ins on one SQLite connection. `clock` gives the server time for
// getdate() and `hostName` the workstation's name for host_name(); both must outlive the connection.
void registerBuiltinFunctions(sqlite3* db, const std::function<QDateTime()>* clock, const QString* hostName);
// True for the SQLite name of one of those stand-ins ("tsql_len", "getdate", ...).
bool isBuiltinFunction(const QString& name);

}  // namespace localdb::detail
