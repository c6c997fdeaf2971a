#include "backends/components/admission_search.h"

#include "platform/vb.h"

#include <QLineEdit>
#include <QSet>

#include <stdexcept>

namespace components {

namespace {

// The civil status codes as the hospital shows them; an empty code counts as single, and a code
// outside the list shows as it is.
QString civilStatusWord(const QString& code) {
    // Indexed by the code's digit, so the order must follow the codes 0 to 5: code "2" gives
    // "Married".
    static const char* const words[] = {"Child", "Single", "Married", "Widow", "Separated", "Divorced"};
    // A blank code becomes "1", so "" or " " shows "Single"; " 3 " is trimmed to "3" and shows
    // "Widow".
    const QString c = code.trimmed().isEmpty() ? QStringLiteral("1") : code.trimmed();
    if (c.size() == 1 && c[0] >= u'0' && c[0] <= u'5') return QString::fromLatin1(words[c[0].unicode() - u'0']);
    // A code outside 0 to 5, such as "7" or "12", comes back as given, untrimmed.
    return code;
}

// A stored date, or a null date when none is stored (or the text is not a date).
QDateTime dateOf(const platform::Recordset& rs, const QString& field) {
    return rs.isNull(field) ? QDateTime() : vb::CDate(rs.value(field));
}

// A bit column: 1/0, true/false or their text; a null or unreadable value counts as false.
bool flagOf(const platform::Recordset& rs, const QString& field) {
    if (rs.isNull(field)) return false;
    try {
        // Text that CBool cannot read raises std::invalid_argument and is taken as false; any
        // other exception goes on to the caller.
        return vb::CBool(rs.value(field));
    } catch (const std::invalid_argument&) {
        return false;
    }
}

// "LAST, FIRST MIDDLE", without trailing blanks when a part is missing.
QString fullName(const QString& last, const QString& first, const QString& middle) {
    // Example: "DELA CRUZ", "JUAN", "" gives rest "JUAN" (the trailing blank trimmed) and "DELA
    // CRUZ, JUAN"; with no last name the result is "JUAN" with no leading comma.
    QString name = last.trimmed();
    const QString rest = (first.trimmed() + QLatin1Char(' ') + middle.trimmed()).trimmed();
    if (!rest.isEmpty()) name += (name.isEmpty() ? QString() : QStringLiteral(", ")) + rest;
    return name;
}

// The person's columns of tbMaster, read under the names the two queries below give them.
platform::PersonValues personOf(const platform::Recordset& rs) {
    platform::PersonValues p;
    p.LastName = rs.text(QStringLiteral("LastName")).trimmed();
    p.FirstName = rs.text(QStringLiteral("FirstName")).trimmed();
    p.MiddleName = rs.text(QStringLiteral("MiddleName")).trimmed();
    p.Sex = rs.text(QStringLiteral("Sex")).trimmed();
    p.BloodType = rs.text(QStringLiteral("BloodType")).trimmed();
    p.Age = rs.text(QStringLiteral("Age")).trimmed();
    // A null or unreadable stored date gives a null QDateTime, so BirthDate is an invalid QDate
    // then.
    p.BirthDate = dateOf(rs, QStringLiteral("BirthDate")).date();
    p.CivilStatus.Description = civilStatusWord(rs.text(QStringLiteral("CivilStatus")));
    return p;
}

// Every column carries the alias m, so each query that uses this list must name tbMaster as m.
const QString kPersonColumns = QStringLiteral(
    "m.LastName, m.FirstName, m.MiddleName, m.Sex, m.BirthDate, m.CivilStatus, m.BloodType, m.Age");

}  // namespace

// ---------------------------------------------------------------------------------------------

bool StandInAdmission::openadmission(const QString& idNumber) {
    const QString id = idNumber.trimmed();
    // A blank number returns false without querying, and the fields keep the previous admission.
    if (id.isEmpty()) return false;
    // The joins are LEFT JOINs, so an admission whose master, room, company or doctor row is
    // missing is still found.
    const platform::Recordset rs = m_connection().query(
        QStringLiteral("SELECT p.IDNum, p.HospNum, p.AdmDate, p.DcrDate, p.RoomID, p.AttendingDr1, p.AccountNum, "
                       "p.BillingDate, p.OkeyLab, r.RoomClassID, c.Company, d.LastName AS DrLastName, "
                       "d.FirstName AS DrFirstName, d.MiddleName AS DrMiddleName, ") +
            kPersonColumns +
            QStringLiteral(" FROM Patient_Data..tbPatient p"
                           " LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = p.HospNum"
                           " LEFT JOIN Build_File..tbCoRoom r ON r.RoomID = p.RoomID"
                           " LEFT JOIN Build_File..tbCoCompany c ON c.AccountNum = p.AccountNum"
                           " LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = p.AttendingDr1"
                           " WHERE p.IDNum = ?"),
        {id});
    // An unknown number returns false and leaves every field as it was.
    if (rs.eof()) return false;

    // Everything is read before anything is set, so a failed read leaves the previous admission.
    const platform::PersonValues patient = personOf(rs);
    const QString idnumber = rs.text(QStringLiteral("IDNum")).trimmed();
    const QString hospitalNumber = rs.text(QStringLiteral("HospNum")).trimmed();
    const QDateTime billingDate = dateOf(rs, QStringLiteral("BillingDate"));
    const bool okeyLab = flagOf(rs, QStringLiteral("OkeyLab"));
    const QDateTime admissionDate = dateOf(rs, QStringLiteral("AdmDate"));
    const QDateTime dischargeDate = dateOf(rs, QStringLiteral("DcrDate"));
    const platform::AdmissionRoom room{rs.text(QStringLiteral("RoomID")).trimmed(),
                                       rs.text(QStringLiteral("RoomClassID")).trimmed()};
    const platform::AdmissionAccount account{rs.text(QStringLiteral("AccountNum")).trimmed(),
                                             rs.text(QStringLiteral("Company")).trimmed()};
    const platform::AdmissionDoctor doctor{
        rs.text(QStringLiteral("AttendingDr1")).trimmed(),
        fullName(rs.text(QStringLiteral("DrLastName")), rs.text(QStringLiteral("DrFirstName")),
                 rs.text(QStringLiteral("DrMiddleName")))};

    Idnumber = idnumber;
    HospitalNumber = hospitalNumber;
    BillingDate = billingDate;
    OkeyLab = okeyLab;
    AdmissionDate = admissionDate;
    DischargeDate = dischargeDate;
    Room = room;
    Account = account;
    AttendingDoctor1 = doctor;
    Patient = patient;
    return true;
}

bool StandInPatientMaster::LoadPatient(const QString& hospitalNumber) {
    const QString hospNum = hospitalNumber.trimmed();
    if (hospNum.isEmpty()) return false;
    const platform::Recordset rs = m_connection().query(
        QStringLiteral("SELECT ") + kPersonColumns + QStringLiteral(" FROM Patient_Data..tbMaster m WHERE m.HospNum = ?"),
        {hospNum});
    if (rs.eof()) return false;
    // Assigns only the PersonValues part of this object; its other members are left as they were.
    static_cast<platform::PersonValues&>(*this) = personOf(rs);
    return true;
}

// ---------------------------------------------------------------------------------------------

StandInAdmissionSearch::StandInAdmissionSearch(ConnectionSource source)
    : m_source(std::move(source)),
      m_serverName(m_source.serverName),
      m_admission([this]() -> platform::Connection& { return connection(); }),
      m_patientMaster([this]() -> platform::Connection& { return connection(); }) {}

void StandInAdmissionSearch::InitConnection(std::shared_ptr<platform::Connection> connection, const QString& serverName) {
    // A null connection keeps the one held before, but the server name is replaced on every call.
    if (connection) m_connection = std::move(connection);
    m_serverName = serverName;
}

platform::Connection& StandInAdmissionSearch::connection() {
    // Resolved again at each call, so the admission and the patient master always query the
    // connection the search holds now.
    return m_source.resolve(m_connection, QStringLiteral("The admission search has no database connection."));
}

platform::Recordset StandInAdmissionSearch::CurrentAdmissions(const QString& searchText) {
    // Trimmed and upper-cased once; the same text is then bound both as a name prefix and as an
    // admission-number prefix.
    const QString text = searchText.trimmed().toUpper();
    // The end of a range of texts that begin with a prefix: above every character a name holds.
    const QString past = QString(QChar(0xFFFD));
    // Only admissions with no discharge date are listed, and each query returns at most 500 rows.
    const QString select = QStringLiteral(
        "SELECT TOP 500 p.IDNum, p.HospNum, m.LastName, m.FirstName, m.MiddleName, p.RoomID, p.AdmDate"
        " FROM Patient_Data..tbPatient p JOIN Patient_Data..tbMaster m ON m.HospNum = p.HospNum"
        " WHERE p.DcrDate IS NULL");
    const QString order = QStringLiteral(" ORDER BY m.LastName, m.FirstName, p.IDNum");
    QVector<platform::Recordset> parts;
    if (text.isEmpty()) {
        // With no text, one query lists the first 500 current admissions in name order.
        parts << connection().query(select + order);
    } else {
        // Example: "dela cruz, ju" becomes "DELA CRUZ, JU", giving last "DELA CRUZ" and first
        // "JU"; with no comma, last is the whole text and first is empty.
        const QString last = text.section(QLatin1Char(','), 0, 0).trimmed();
        const QString first = text.section(QLatin1Char(','), 1, 1).trimmed();
        // "LAST, FIRST": the last name is whole once a comma follows it, so the index seeks on both.
        if (text.contains(QLatin1Char(',')))
            parts << connection().query(select + QStringLiteral(" AND m.LastName = ? AND m.FirstName >= ? AND m.FirstName < ?") +
                                            order,
                                        {last, first, first + past});
        else
            parts << connection().query(select + QStringLiteral(" AND m.LastName >= ? AND m.LastName < ?") + order,
                                        {last, last + past});
        // The number-prefix query runs for every non-empty text, next to the name query, so typing
        // part of an admission number also finds it.
        parts << connection().query(select + QStringLiteral(" AND p.IDNum >= ? AND p.IDNum < ?") + order,
                                    {text, text + past});
    }
    QVector<QVector<QVariant>> rows;
    QSet<QString> seen;
    // The name matches come first, then the number matches; an IDNum already taken is skipped, so
    // an admission found by both queries shows once.
    for (const platform::Recordset& rs : parts) {
        for (int r = 0; r < rs.recordCount(); ++r) {
            const QVector<QVariant>& v = rs.row(r);
            const QString id = v.value(0).toString().trimmed();
            if (seen.contains(id)) continue;
            seen.insert(id);
            // A null admission date shows as empty text; any other shows as month/day/year.
            const QDateTime admitted = v.value(6).isNull() ? QDateTime() : vb::CDate(v.value(6));
            rows.push_back({id, v.value(1).toString().trimmed(),
                            fullName(v.value(2).toString(), v.value(3).toString(), v.value(4).toString()),
                            v.value(5).toString().trimmed(),
                            admitted.isValid() ? admitted.toString(QStringLiteral("MM/dd/yyyy")) : QString()});
        }
    }
    // The column names match the keys of the pick list's columns in ValidateAdmission.
    return platform::Recordset({QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("PatientName"),
                                QStringLiteral("RoomID"), QStringLiteral("AdmDate")},
                               rows);
}

bool StandInAdmissionSearch::ValidateAdmission(const QString& searchText) {
    const QString text = searchText.trimmed();
    // An exact admission number opens at once without a window; blank text or a number not found
    // goes on to the pick list.
    if (!text.isEmpty() && m_admission.openadmission(text)) return true;

    const platform::Recordset list = CurrentAdmissions(text);
    frmAdmissionSearch window(QStringLiteral("Search Admission"),
                              {{QStringLiteral("IDNum"), QStringLiteral("Admission #")},
                               {QStringLiteral("HospNum"), QStringLiteral("Hospital #")},
                               {QStringLiteral("PatientName"), QStringLiteral("Patient Name")},
                               {QStringLiteral("RoomID"), QStringLiteral("Room")},
                               {QStringLiteral("AdmDate"), QStringLiteral("Admission Date")}},
                              list);
    window.resize(720, 420);  // room for the name and the date
    // The filter starts with the typed text, which the list was already narrowed by.
    window.txtFilter->setText(text);
    const platform::Record chosen = window.choose();
    // An empty record means the user closed the list without a choice: false, and the previous
    // admission stays.
    if (chosen.isEmpty()) return false;
    // The admission may have gone meanwhile: then nothing was chosen and the previous one stays.
    return m_admission.openadmission(chosen.text(QStringLiteral("IDNum")));
}

}  // namespace components
