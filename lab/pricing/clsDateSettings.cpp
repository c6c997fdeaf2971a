/*
 * Asks the server for date parts, an exam's STAT type and its surcharge flag, and decides
 * after-hours pricing from the server's hour or a holiday greeting.
 */
#include "lab/pricing/clsDateSettings.h"

#include "lab/shared/globals.h"
#include "platform/vb.h"

#include <stdexcept>

namespace lab {

QString clsDateSettings::GetDatePart(int dtPart) const {
    const platform::Recordset rs = db().call(QStringLiteral("Lab_GetDatePart"), {QString::number(dtPart)});
    if (rs.eof()) return {};
    // A row with a null DatePart throws instead of answering empty text, unlike a missing row.
    if (rs.isNull(QStringLiteral("DatePart"))) throw std::invalid_argument("Invalid use of Null");
    return rs.text(QStringLiteral("DatePart"));
}

QString clsDateSettings::IsStat(const QString& ExamID) const {
    const platform::Recordset rs = db().call(QStringLiteral("Lab_GetExamType"), {ExamID});
    if (rs.eof()) return {};
    return rs.text(QStringLiteral("Stat"));
}

bool clsDateSettings::WithSurcharge(const QString& ExamID, const QString& PatientType) const {
    const platform::Recordset rs =
        db().call(QStringLiteral("Lab_WithSurcharge"), {vb::Trim(ExamID), vb::Trim(PatientType)});
    if (rs.eof()) return false;
    // A null flag counts as no surcharge, and the comparison is case-sensitive.
    return !rs.isNull(QStringLiteral("WithSurcharge")) && rs.text(QStringLiteral("WithSurcharge")) == QLatin1String("Y");
}

bool clsDateSettings::IsAfterHoursAt(int hour, int closingHour, const QString& holidayGreeting) {
    // Any non-empty greeting wins whatever the hour: with closingHour 16, hour 10 plus a greeting
    // is after hours.
    if (!holidayGreeting.isEmpty()) return true;
    // The bounds are exclusive: with closingHour 16, hour 16 is regular and hour 17 is after
    // hours; 5 is after hours and 6 is not.
    return hour < 6 || hour > closingHour;
}

bool clsDateSettings::IsAfterHours(int closingHour, const QString& holidayGreeting) const {
    if (!holidayGreeting.isEmpty()) return true;
    // Checking the greeting first spares the server round trip on holidays. Date part 5 is the
    // hour.
    return IsAfterHoursAt(int(vb::CLng(GetDatePart(5))), closingHour, holidayGreeting);
}

}  // namespace lab
