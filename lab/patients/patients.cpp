/*
 * Gives the three shared patient look-up records and the small helpers the patient windows share,
 * which turn civil status codes, stored dates and nullable cells into text, build an empty-allowed
 * date picker, ask before exit and choose the user's connection. The functions are independent of
 * one another; the only state behind them is the run slots that hold the look-up records.
 */
#include "lab/patients/patients.h"

#include "lab/patients/clsAssessInfo.h"
#include "lab/patients/clsGetPatientInfo.h"
#include "lab/patients/clsOutpatientSearch.h"
#include "lab/shared/datebox.h"
#include "lab/shared/globals.h"
#include "platform/components.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QMap>

#include <stdexcept>

namespace lab {

// The records live in run slots as the windows do: made on first use, deleted by a reset.
clsOutpatientSearch& gobjOutpatientSearch() { return runWindow<clsOutpatientSearch>(); }
// Only the outpatient search has a release here; the other two records stay in their slots until a
// reset.
void releaseOutpatientSearch() { releaseWindow<clsOutpatientSearch>(); }
clsGetPatientInfo& gobjPatientInfo() { return runWindow<clsGetPatientInfo>(); }
clsAssessInfo& gobjAssessInfo() { return runWindow<clsAssessInfo>(); }

namespace patients {

QStringList CivilStatusWords() {
    return {QStringLiteral("Child"), QStringLiteral("Single"), QStringLiteral("Married"), QStringLiteral("Widow"),
            QStringLiteral("Separated"), QStringLiteral("Divorced")};
}

QString CivilStatusWord(const QString& code) {
    // A patient without a civil status is single. The server pads a fixed-width code with a blank,
    // so a code of blanks is none at all.
    const QString trimmed = code.trimmed();
    // Blanks are trimmed first, so "  " becomes "" and then "1", giving "Single".
    const QString c = trimmed.isEmpty() ? QStringLiteral("1") : trimmed;
    static const QStringList codes = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                      QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    const int i = int(codes.indexOf(c));
    // The code's index picks the word, so the two lists must stay in the same order; an unknown
    // code such as " 7 " comes back as it came, blanks included.
    return i < 0 ? code : CivilStatusWords().at(i);
}

DateBox* OptionalDatePicker(QWidget* parent, const QString& objectName) {
    auto* picker = new DateBox(parent);
    picker->setObjectName(objectName);
    picker->setEmptyAllowed(true);
    return picker;
}

bool ConfirmExit() {
    return platform::msgBox(QStringLiteral("Are you sure you want to exit?"), platform::MsgButtons::YesNo,
                            platform::MsgIcon::Question, QStringLiteral("Message"), 2) == platform::MsgResult::Yes;
}

platform::Connection& userConnection() {
    auto& g = G();
    // Falls through to the shared connection both when no user is signed in and when the user
    // object returns no connection.
    if (g.gobjCurrentUser) {
        if (auto c = g.gobjCurrentUser->SQLConnection()) return *c;
    }
    return db();
}

QString RequiredText(const platform::Recordset& rs, const QString& field) {
    // Throws instead of returning empty text, so a null in a required column is not taken for a
    // blank value; the message names the column.
    if (rs.isNull(field)) throw std::runtime_error(QStringLiteral("Invalid use of Null (%1)").arg(field).toStdString());
    return rs.value(field).toString();
}

QString CellText(const platform::Recordset& rs, int row, int column) {
    const QVariant v = rs.row(row).value(column);
    // The column is an index into the row's values; a null cell gives an empty string rather than
    // the variant's text.
    return v.isNull() ? QString() : v.toString();
}

// A null value never reaches vb::CDate; it becomes an invalid QDateTime at once.
QDateTime DateOf(const QVariant& value) { return value.isNull() ? QDateTime() : vb::CDate(value); }

QString DateText(const QVariant& value) {
    const QDateTime d = DateOf(value);
    // An invalid date gives "", so DateText of a null is empty text rather than a formatted date.
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

QString ListHeading(const QString& field) {
    static const QMap<QString, QString> headings{
        {QStringLiteral("admdate"), QStringLiteral("Visit Date")},
        {QStringLiteral("company"), QStringLiteral("Company")},
        {QStringLiteral("civilstatusid"), QStringLiteral("Civil Status")},
        {QStringLiteral("birthdate"), QStringLiteral("Birth Date")},
        {QStringLiteral("age"), QStringLiteral("Age")},
        {QStringLiteral("sex"), QStringLiteral("Sex")},
        {QStringLiteral("barangay"), QStringLiteral("Barangay")},
        {QStringLiteral("housestreet"), QStringLiteral("House / Street")},
        {QStringLiteral("address"), QStringLiteral("Town / Province")},
        {QStringLiteral("zipcode"), QStringLiteral("Zip Code")},
    };
    // The look-up is lowercased, so "AdmDate" and "ADMDATE" both give "Visit Date"; an unknown
    // field keeps its original spelling.
    return headings.value(field.toLower(), field);
}

}  // namespace patients
}  // namespace lab
