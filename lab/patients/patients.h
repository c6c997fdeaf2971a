// The patient look-up records that serve the whole program, each created on first use, and the
// small conversions the patient windows share.
//
// `gobjOutpatientSearch()` is released by the windows that own a visit look-up when they close
// (`releaseOutpatientSearch`), so that the next look-up starts empty; `gobjPatientInfo()` and
// `gobjAssessInfo()` live until the program ends (a reset of the shared state clears all three).
#pragma once

#include "platform/database.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class QWidget;

namespace lab {

class DateBox;
class clsOutpatientSearch;
class clsGetPatientInfo;
class clsAssessInfo;

clsOutpatientSearch& gobjOutpatientSearch();
void releaseOutpatientSearch();
clsGetPatientInfo& gobjPatientInfo();
clsAssessInfo& gobjAssessInfo();

namespace patients {

// A date box that may be empty ("MM/dd/yyyy"; its date is a null date while it is empty).
DateBox* OptionalDatePicker(QWidget* parent, const QString& objectName);

// The civil status word of a code (blanks around it do not count): "" and "1" "Single", "0" "Child",
// "2" "Married", "3" "Widow", "4" "Separated", "5" "Divorced"; any other code stays as it came.
QString CivilStatusWord(const QString& code);
// The six words in code order, as the registration windows list them.
QStringList CivilStatusWords();

// "Are you sure you want to exit?" (Yes and No, No the default, title "Message"); True on Yes.
bool ConfirmExit();

// The connection of the signed-in user, on which the cash, regular and assessment look-ups, the
// ledger and the clearance run; the shared connection when no user object holds one.
platform::Connection& userConnection();

// The text of a column that may not be null; a null raises std::runtime_error.
QString RequiredText(const platform::Recordset& rs, const QString& field);

// The text of a cell of a listing (row and column from 0); null as empty.
QString CellText(const platform::Recordset& rs, int row, int column);

// A stored date as a date value; a null or unreadable value gives a null QDateTime.
QDateTime DateOf(const QVariant& value);
// "mm/dd/yyyy" of a stored date, empty for none.
QString DateText(const QVariant& value);

// The heading of a listing's column after the ones a window names itself: what the column holds,
// in words ("Visit Date" for AdmDate); a column the program does not know keeps its name.
QString ListHeading(const QString& field);

}  // namespace patients
}  // namespace lab
