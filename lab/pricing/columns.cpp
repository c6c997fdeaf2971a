/*
 * Reads one column of a recordset row as text, an amount, a plain number, a small integer or a
 * truth value, each reader with its own rule for nulls. The private helpers do the shared work.
 * required gives every must-not-be-null reader the same error, toMoney turns numbers, stored
 * amounts or numeric text into Money, and truth reads a boolean directly and leaves any other
 * value to vb::CBool. shortNumber formats an amount for display and reads no row.
 */
#include "lab/pricing/columns.h"

#include "platform/vb.h"

#include <cmath>
#include <stdexcept>

namespace lab::columns {
namespace {

// Every reader that forbids null goes through here, so each of them fails with the same text.
QVariant required(const platform::Recordset& rs, const QString& column) {
    const QVariant v = rs.value(column);
    if (v.isNull()) throw std::invalid_argument("Invalid use of Null");
    return v;
}

platform::Money toMoney(const QVariant& v) {
    // Values stored as a numeric type, such as a Double 150.5, convert directly without passing
    // through text.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return platform::Money::fromVariant(v);
    default:
        break;
    }
    // Money is a custom metatype, so typeId cannot match it in the switch and userType is checked
    // here.
    if (v.userType() == qMetaTypeId<platform::Money>()) return v.value<platform::Money>();
    // Anything else, for example the string "150.50", is parsed as text, and a failed parse raises
    // "Type mismatch".
    const auto parsed = platform::Money::parse(v.toString());
    if (!parsed) throw std::invalid_argument("Type mismatch");
    return *parsed;
}

bool truth(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    return vb::CBool(v);
}

}  // namespace

QString textOrEmpty(const platform::Recordset& rs, const QString& column) { return rs.text(column); }

QString text(const platform::Recordset& rs, const QString& column) { return required(rs, column).toString(); }

platform::Money moneyOrZero(const platform::Recordset& rs, const QString& column) {
    const QVariant v = rs.value(column);
    return v.isNull() ? platform::Money() : toMoney(v);
}

platform::Money money(const platform::Recordset& rs, const QString& column) { return toMoney(required(rs, column)); }

double number(const platform::Recordset& rs, const QString& column) { return vb::CDbl(required(rs, column)); }

qint16 smallInteger(const platform::Recordset& rs, const QString& column) {
    // Rounding happens before the range check: 32767.4 gives 32767, while 32767.5 rounds to the
    // even 32768 and raises "Overflow"; -32768.5 rounds to -32768 and passes.
    const double d = vb::CDbl(required(rs, column));
    const double r = std::nearbyint(d);  // half to even, as the runtime's CInt
    if (r < -32768.0 || r > 32767.0) throw std::out_of_range("Overflow");
    return qint16(r);
}

bool flagOrFalse(const platform::Recordset& rs, const QString& column) {
    const QVariant v = rs.value(column);
    return v.isNull() ? false : truth(v);
}

bool flagEmptyFalse(const platform::Recordset& rs, const QString& column) {
    const QVariant v = rs.value(column);
    // The empty-text test comes first, so an empty value never reaches truth.
    if (v.isNull() || v.toString().isEmpty()) return false;
    return truth(v);
}

bool flag(const platform::Recordset& rs, const QString& column) { return truth(required(rs, column)); }

bool trueUnlessN(const platform::Recordset& rs, const QString& column) {
    // The comparison is case-sensitive: "n" or any other text gives true.
    return rs.text(column) != QLatin1String("N");
}

bool trueOnlyY(const platform::Recordset& rs, const QString& column) {
    const QVariant v = rs.value(column);
    return !v.isNull() && v.toString() == QLatin1String("Y");
}

QString shortNumber(platform::Money value) {
    QString t = value.toString();  // always four decimals
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    // Trailing fractional zeros are stripped and then a bare point: "150.5000" gives "150.5", and
    // "150.0000" gives "150." and then "150".
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    // A negative amount that strips to "-0" would otherwise show a sign on zero.
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    return t;
}

}  // namespace lab::columns
