// The server-side date, STAT and surcharge questions on which an exam row's price depends. Every
// question is one round trip on the shared connection as it stands at the moment of the call; the
// class keeps no state.
#pragma once

#include <QString>

namespace lab {

class clsDateSettings {
public:
    // A part of the server's current date and time ("Lab_GetDatePart"); 5 gives the hour. Empty text
    // when the procedure returns no row.
    QString GetDatePart(int dtPart) const;
    // The exam's STAT type ("Lab_GetExamType"): "Y" a STAT exam, "N" not; empty text when unknown.
    // The code is sent as given.
    QString IsStat(const QString& ExamID) const;
    // True only when "Lab_WithSurcharge" answers exactly "Y" for the trimmed exam code and patient type.
    bool WithSurcharge(const QString& ExamID, const QString& PatientType) const;

    // The entry windows' rule for after-hours pricing: a day with a holiday greeting (a tagged
    // holiday or a Sunday) is after hours; otherwise the server's hour is after hours when it is
    // before 6 or after `closingHour` (16 or 18, by window). The hour is asked once, so that both
    // comparisons see the same hour.
    bool IsAfterHours(int closingHour, const QString& holidayGreeting) const;
    static bool IsAfterHoursAt(int hour, int closingHour, const QString& holidayGreeting);
};

}  // namespace lab
