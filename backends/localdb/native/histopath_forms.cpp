// The print-out of a stored histopathology request form: the form of one control number laid out as
// the lines of a paper form, one row per printed line (the part of the form, the item's caption on
// its first line, and the text). Long answers and answers of several lines are wrapped here, at word
// boundaries, so that the printed form shows every word of them. Only reads.
#include "backends/localdb/localdb.h"
#include "platform/vb.h"

#include <QStringList>

namespace {

// Characters of one printed line of an answer (the answer column of the three form reports).
constexpr int kLineWidth = 80;

// The printed lines of an answer: its own lines, each wrapped at the last blank that fits (a word
// longer than a line is cut). An empty answer is one empty line, so that its caption still prints.
QStringList wrapped(QString text) {
    // Carriage returns are removed first so that CRLF line ends split on '\n' alone and leave no
    // '\r' inside a printed line.
    text.remove(u'\r');
    QStringList lines;
    // Each source line is wrapped on its own, and blank lines are skipped, so "a\n\nb" prints as
    // two lines, not three.
    for (QString rest : text.split(u'\n')) {
        rest = rest.trimmed();
        if (rest.isEmpty()) continue;
        // Worked example: a 100-character line with its last usable blank at index 75 prints
        // characters 0 to 74, then restarts after the blank with 24 characters, which fit and
        // print as they are.
        while (rest.size() > kLineWidth) {
            // lastIndexOf searches backward from index 80, so a blank just after the 80th
            // character still counts, and a cut of 80 gives a full-width line.
            int cut = rest.lastIndexOf(u' ', kLineWidth);
            // -1 means there is no blank in reach, so the word is cut hard at 80 characters; a cut
            // of 0 would make no progress, because the same text would come back after trimming.
            if (cut <= 0) cut = kLineWidth;
            lines << rest.left(cut).trimmed();
            rest = rest.mid(cut).trimmed();
        }
        if (!rest.isEmpty()) lines << rest;
    }
    // This also covers an answer made only of blanks or line breaks.
    if (lines.isEmpty()) lines << QString();
    return lines;
}

// Collects the printed rows in the order add is called, so the order of the add calls is the order
// of lines on the form.
class FormLines {
public:
    // One row per wrapped line, with the part repeated on every row and the caption only on the
    // first: a three-line answer gives (part, item, l1), (part, "", l2), (part, "", l3).
    void add(const QString& part, const QString& item, const QString& answer) {
        const QStringList lines = wrapped(answer);
        for (int i = 0; i < lines.size(); ++i) m_rows.push_back({part, i == 0 ? item : QString(), lines[i]});
    }
    // The result has the three columns Part, Item and Line; it is empty when nothing was added.
    platform::Recordset recordset() const {
        return platform::Recordset({QStringLiteral("Part"), QStringLiteral("Item"), QStringLiteral("Line")}, m_rows);
    }

private:
    QVector<QVector<QVariant>> m_rows;
};

// A null or blank value prints as an empty answer, and a value vb::CDate cannot read prints as
// stored rather than being dropped.
QString dateText(const QVariant& value, const QString& pattern) {
    if (value.isNull() || value.toString().trimmed().isEmpty()) return {};
    const QDateTime d = vb::CDate(value);
    return d.isValid() ? d.toString(pattern) : value.toString();
}

// A date with its time of day in the general date form the program shows everywhere.
QString dateTimeText(const QVariant& value) {
    // These are the same fallbacks as dateText, with the general date form instead of a pattern.
    if (value.isNull() || value.toString().trimmed().isEmpty()) return {};
    const QDateTime d = vb::CDate(value);
    return d.isValid() ? vb::GeneralDate(d) : value.toString();
}

// An answer and, when one was given, how long it has been so.
QString withDuration(const QString& answer, const QString& duration) {
    // Example: "Yes" with "5 years" gives "Yes   Duration: 5 years", while a blank duration leaves
    // the answer alone.
    return duration.trimmed().isEmpty() ? answer : answer + QStringLiteral("   Duration: ") + duration;
}

// The patient part, common to the three forms.
void addPatient(localdb::LocalConnection& c, FormLines& out, const platform::Recordset& form, const QString& number,
                const QString& roomColumn) {
    // The form's hospital number is the key of the person look-up and is also printed as it is.
    const QString hospNum = form.text(QStringLiteral("HospNum"));
    // The person may be in the patient master or in the walk-in table, and LIMIT 1 keeps at most
    // one row. The age is computed from the birth date at today's date, and falls back to the
    // stored Age and then to an empty string.
    platform::Recordset person = c.queryNative(
        QStringLiteral("SELECT LastName || ', ' || FirstName || ' ' || coalesce(MiddleName, '') AS PatientName, Sex, "
                       "coalesce(laboratory_fn_labcomputeage(BirthDate, getdate()), Age, '') AS Age "
                       "FROM Patient_Data.tbMaster WHERE HospNum = ?1 "
                       "UNION ALL "
                       "SELECT LastName || ', ' || FirstName || ' ' || coalesce(MiddleName, ''), Sex, "
                       "coalesce(laboratory_fn_labcomputeage(BirthDate, getdate()), Age, '') "
                       "FROM Patient_Data.tbCashPatient WHERE HospNum = ?1 LIMIT 1"),
        {hospNum});
    const QString part = QStringLiteral("PATIENT");
    out.add(part, QStringLiteral("Control No."), number);
    // When no person is found, the name and Age / Sex lines still print, but empty.
    out.add(part, QStringLiteral("Patient"), person.eof() ? QString() : person.text(QStringLiteral("PatientName")).trimmed());
    out.add(part, QStringLiteral("Hospital No."), hospNum);
    out.add(part, QStringLiteral("Adm. No."), form.text(QStringLiteral("IdNum")));
    // The room column differs by form table: RoomID for cytology and surgical, Room for renal.
    out.add(part, QStringLiteral("Room"), form.text(roomColumn));
    out.add(part, QStringLiteral("Age / Sex"),
            person.eof() ? QString() : person.text(QStringLiteral("Age")) + QStringLiteral(" / ") + person.text(QStringLiteral("Sex")));
    out.add(part, QStringLiteral("Date Requested"), dateTimeText(form.value(QStringLiteral("RequestDate"))));
}

// Arguments are the form type ("0" cytology, "1" surgical, "2" renal) and the control number. The
// patient part always comes first, then the form's own parts in print order.
platform::Recordset requestFormLines(localdb::LocalConnection& c, const QVariantList& args) {
    const QString type = args.value(0).toString().trimmed();
    // The control number is not trimmed, unlike the type; it is queried and printed as given.
    const QString number = args.value(1).toString();
    FormLines out;
    auto text = [](const platform::Recordset& rs, const char* column) { return rs.text(QString::fromLatin1(column)); };
    if (type == QLatin1String("0")) {
        const platform::Recordset f =
            c.queryNative(QStringLiteral("SELECT * FROM Laboratory.tbLabCytologyRequest WHERE CytologyNum = ?1"), {number});
        // An unknown control number returns an empty result with the three columns, without even
        // the patient part.
        if (f.eof()) return out.recordset();
        addPatient(c, out, f, number, QStringLiteral("RoomID"));
        const QString part = QStringLiteral("CYTOLOGY EXAMINATION");
        out.add(part, QStringLiteral("Specimen"), text(f, "Specimen"));
        out.add(part, QStringLiteral("Brief Clinical History"), text(f, "ClincalHistory"));
        out.add(part, QStringLiteral("X-Ray Findings"), text(f, "XrayFindings"));
        out.add(part, QStringLiteral("Clinical Impression"), text(f, "ClinicalImpression"));
        out.add(part, QStringLiteral("Remarks"), text(f, "Remarks"));
        // A non-zero PrevCytology flag prints "Yes", plus ", dated" and the date as MM/dd/yyyy
        // when PrevCDate is readable. A zero or null flag prints "None".
        const bool previous = f.value(QStringLiteral("PrevCytology")).toInt() != 0;
        const QString when = dateText(f.value(QStringLiteral("PrevCDate")), QStringLiteral("MM/dd/yyyy"));
        out.add(part, QStringLiteral("Previous Cytology"),
                previous ? (when.isEmpty() ? QStringLiteral("Yes") : QStringLiteral("Yes, dated ") + when) : QStringLiteral("None"));
    } else if (type == QLatin1String("1")) {
        const platform::Recordset f =
            c.queryNative(QStringLiteral("SELECT * FROM Laboratory.tbLabSurgicalRequest WHERE SurgicalNum = ?1"), {number});
        if (f.eof()) return out.recordset();
        addPatient(c, out, f, number, QStringLiteral("RoomID"));
        QString part = QStringLiteral("OPERATION");
        out.add(part, QStringLiteral("Source of Tissue"), text(f, "SourceOfTissue"));
        out.add(part, QStringLiteral("Type of Operation"), text(f, "TypeOfOperation"));
        out.add(part, QStringLiteral("Findings of Operation"), text(f, "FindingsOfOperation"));
        out.add(part, QStringLiteral("Previous Operation/s"), text(f, "PreviousOperation"));
        out.add(part, QStringLiteral("Date of Operation"), dateTimeText(f.value(QStringLiteral("OperationDate"))));
        part = QStringLiteral("CLINICAL DATA");
        out.add(part, QStringLiteral("Pertinent Clinical Data"), text(f, "PertinentClinicalData"));
        out.add(part, QStringLiteral("Previous Radiation"), text(f, "PreviousRadiation"));
        out.add(part, QStringLiteral("Menstrual History"), text(f, "MenstrualHistory"));
        out.add(part, QStringLiteral("Clinical Diagnosis"), text(f, "ClinicalDiagnosis"));
        // The empty caption makes the questions print under their own heading, with no item label
        // on any line.
        out.add(QStringLiteral("QUESTIONS FOR THE PATHOLOGIST"), QString(), text(f, "Questions"));
    } else if (type == QLatin1String("2")) {
        const platform::Recordset f =
            c.queryNative(QStringLiteral("SELECT * FROM Laboratory.tbLabRenalRequest WHERE RenalNum = ?1"), {number});
        if (f.eof()) return out.recordset();
        addPatient(c, out, f, number, QStringLiteral("Room"));
        QString part = QStringLiteral("OPERATION");
        out.add(part, QStringLiteral("Source of Tissue"), text(f, "RenalTissue"));
        out.add(part, QStringLiteral("Findings of Operation"), text(f, "RenalOperationFindings"));
        out.add(part, QStringLiteral("Type of Operation"), text(f, "RenalOperationType"));
        out.add(part, QStringLiteral("Previous Operation/s"), text(f, "RenalPreOperation"));
        // Unlike the surgical form's date, this value is printed as stored text, not through
        // dateTimeText.
        out.add(part, QStringLiteral("Date of Operation"), text(f, "DateOfOperation"));
        out.add(QStringLiteral("CLINICAL HISTORY / ABSTRACT"), QString(), text(f, "ClinicalHistory"));
        part = QStringLiteral("CLINICAL DATA");
        out.add(part, QStringLiteral("Clinical Impression"), text(f, "ClinicalImpression"));
        // The Diabetic and Hypertensive answers carry their durations on the same line.
        out.add(part, QStringLiteral("Diabetic"), withDuration(text(f, "Diabetic"), text(f, "DiabeticDuration")));
        out.add(part, QStringLiteral("Hypertensive"), withDuration(text(f, "Hypertensive"), text(f, "HypertensiveDuration")));
        out.add(part, QStringLiteral("Other Past Illnesses"), text(f, "OtherPastIllnesses"));
        part = QStringLiteral("LATEST LABORATORY RESULTS");
        out.add(part, QStringLiteral("Urinalysis"), text(f, "UrinalysisResult"));
        out.add(part, QStringLiteral("Serum Creatinine"), text(f, "SerumCrea"));
        out.add(part, QStringLiteral("24 Hour Urine Protein"), text(f, "UrineProtein"));
        out.add(part, QStringLiteral("ASO Titer"), text(f, "AsoTiter"));
        out.add(part, QStringLiteral("ANA"), text(f, "ANA"));
        out.add(part, QStringLiteral("HepBsAg"), text(f, "HepBsAg"));
        out.add(part, QStringLiteral("HCV"), text(f, "HCV"));
        part = QStringLiteral("OTHER LABORATORY AND MEDICATIONS");
        out.add(part, QStringLiteral("Other Labs"), text(f, "OtherLabs"));
        out.add(part, QStringLiteral("Present Medications"), text(f, "PresentMedications"));
        out.add(part, QStringLiteral("Previous Biopsies"), text(f, "PreviousBiopsies"));
        part = QStringLiteral("TRANSPLANT PATIENTS: DONOR");
        out.add(part, QStringLiteral("Name"), text(f, "DonorName"));
        out.add(part, QStringLiteral("Age"), text(f, "DonorAge"));
        out.add(part, QStringLiteral("Relationship"), text(f, "DonorRelationship"));
        out.add(part, QStringLiteral("CYA Level"), text(f, "CYALevel"));
        out.add(part, QStringLiteral("Reason for Biopsy"), text(f, "ReasonForBiopsy"));
        out.add(part, QStringLiteral("Date of Transplant"), text(f, "DateOfTransplant"));
        out.add(QStringLiteral("QUESTIONS FOR THE PATHOLOGIST"), QString(), text(f, "RenalQuestions"));
    }
    // A type other than "0", "1" or "2" also ends here, with no rows.
    return out.recordset();
}

// Runs during static initialization and binds the procedure name and its two parameter names to
// requestFormLines.
const bool registered = [] {
    localdb::registerNativeProcedure(QStringLiteral("Laboratory..Lab_Report_HistopathRequestForm"),
                                     {QStringLiteral("@FormType"), QStringLiteral("@ControlNum")}, requestFormLines);
    return true;
}();

}  // namespace
