// Reading one column of a result row the way the laboratory's records always converted them: which
// columns may be null, which texts count as true, and what a null turns into. A conversion that the
// value does not allow raises the runtime's own error text ("Invalid use of Null", "Type mismatch",
// "Overflow"), which the calling window shows.
#pragma once

#include "platform/database.h"
#include "platform/money.h"

#include <QString>
#include <QVariant>

namespace lab::columns {

// Text; a null gives the empty text.
QString textOrEmpty(const platform::Recordset& rs, const QString& column);
// Text; the column must not be null.
QString text(const platform::Recordset& rs, const QString& column);
// An amount; a null gives 0. Text that is not a number raises "Type mismatch".
platform::Money moneyOrZero(const platform::Recordset& rs, const QString& column);
// An amount; the column must not be null.
platform::Money money(const platform::Recordset& rs, const QString& column);
// A plain number (factors, normal ranges); the column must not be null.
double number(const platform::Recordset& rs, const QString& column);
// A whole number in -32768..32767 ("Overflow" outside), rounded as the runtime rounds.
qint16 smallInteger(const platform::Recordset& rs, const QString& column);
// The column's truth value; a null gives False.
bool flagOrFalse(const platform::Recordset& rs, const QString& column);
// The column's truth value; a null or a value whose text is empty gives False.
bool flagEmptyFalse(const platform::Recordset& rs, const QString& column);
// The column's truth value; the column must not be null.
bool flag(const platform::Recordset& rs, const QString& column);
// False only for the exact text "N".
bool trueUnlessN(const platform::Recordset& rs, const QString& column);
// True only for the exact text "Y".
bool trueOnlyY(const platform::Recordset& rs, const QString& column);

// The shortest plain decimal text of an amount: 150 -> "150", 150.5 -> "150.5", 0 -> "0".
QString shortNumber(platform::Money value);

}  // namespace lab::columns
