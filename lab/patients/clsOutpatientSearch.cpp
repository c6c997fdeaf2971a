/*
 * Resolves typed text to one out-patient visit and supplies the pick list's OPD and ER listings.
 * The global `gblnCashSearch` steers both paths: it sets the current flag of the validation and
 * forces kind "5" on the OPD listing. It also skips the posting check. `ValidatePatient` queries
 * first, falls back to the frmRegisteredOPD list, re-fetches the chosen code, checks posting, and
 * only then fills. `fill` builds a new value and assigns it whole.
 */
#include "lab/patients/clsOutpatientSearch.h"

#include "lab/patients/frmRegisteredOPD.h"
#include "lab/patients/patients.h"
#include "lab/shared/globals.h"
#include "platform/dialogs.h"


namespace lab {
namespace {

// Shared by the OPD listing and the validation, so both read the same procedure.
const QString kRegisteredOPD = QStringLiteral("spGlobal_RegisteredOPD");

// With "AP" the hours are 12-hour; for example, 14:05 gives "02:05PM". A null date gives an empty
// text.
QString timeText(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("hh:mmAP")) : QString(); }

}  // namespace

std::unique_ptr<platform::Cursor> clsOutpatientSearch::spOutpatient(const QString& strCurrent, QString strType,
                                                                    const QString& strCriteria) {
    // `strType` is taken by value, so this override changes only the local copy. During a cash
    // search, whatever kind the caller passes becomes "5".
    if (G().gblnCashSearch) strType = QStringLiteral("5");
    return db().openCallCursor(kRegisteredOPD, {strCurrent, strType, strCriteria});
}

std::unique_ptr<platform::Cursor> clsOutpatientSearch::spERpatient(const QString& strCurrent, const QString& strType,
                                                                   const QString& strCriteria) {
    // The ER listing passes the kind unchanged and has no cash override.
    return db().openCallCursor(QStringLiteral("spGlobal_RegisteredER"), {strCurrent, strType, strCriteria});
}

bool clsOutpatientSearch::CanPost(const QString& text) {
    // `ISNULL` turns a null function result into '', so the query always yields text. For example,
    // "Y " trims to "Y" and allows posting, while "N", '' or no row at all refuse it.
    const platform::Recordset rs =
        db().query(QStringLiteral("SELECT ISNULL(LABORATORY.DBO.fn_LabCanPost(?),'') AS CancelBilled"), {text});
    return !rs.eof() && rs.text(QStringLiteral("CancelBilled")).trimmed() == QLatin1String("Y");
}

bool clsOutpatientSearch::ValidatePatient(const QString& AdmNum) {
    try {
        const bool cash = G().gblnCashSearch;
        // The first parameter is "1" during a cash search and "0" otherwise. The kind is always
        // "1", a search by admission number.
        const QString current = cash ? QStringLiteral("1") : QStringLiteral("0");
        platform::Recordset rs = db().call(kRegisteredOPD, {current, QStringLiteral("1"), AdmNum});
        // No row, or several rows (a last name matching three visits, say), opens the list with
        // the typed text.
        if (rs.recordCount() != 1) {
            frmRegisteredOPD& list = frmRegisteredOPD::instance();
            list.setPatientRecord(AdmNum);
            list.Show();
            // A list closed without a choice gives False, and every value stays as it was.
            if (!list.Valid()) return false;
            // The chosen code is fetched with the same current flag. A visit gone since the choice
            // gives False.
            rs = db().call(kRegisteredOPD, {current, QStringLiteral("1"), list.ResultCode()});
            if (rs.eof()) return false;
        }
        // A chosen visit is held to the same rule as a typed one: a closed bill takes no charge.
        if (!cash && !CanPost(rs.text(QStringLiteral("IdNum")).trimmed())) return false;
        fill(rs);
        return true;
    } catch (const std::exception& e) {
        platform::msgBox(QString::fromStdString(e.what()), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return false;
    }
}

void clsOutpatientSearch::fill(const platform::Recordset& rs) {
    // Read everything first, so that a null where none may be leaves the previous visit whole.
    clsOutpatientSearch v;
    // The ID, hospital number, names and patient type use `RequiredText`. Every other column is
    // read with `rs.text`.
    v.m_idNumber = patients::RequiredText(rs, QStringLiteral("IdNum"));
    v.m_hospitalNumber = patients::RequiredText(rs, QStringLiteral("HospNum"));
    v.m_lastName = patients::RequiredText(rs, QStringLiteral("LastName"));
    v.m_firstName = patients::RequiredText(rs, QStringLiteral("FirstName"));
    v.m_middleName = patients::RequiredText(rs, QStringLiteral("MiddleName"));
    v.m_accountNum = rs.text(QStringLiteral("AccountNum"));
    v.m_company = rs.text(QStringLiteral("Company"));
    // Each date column is read twice: `DateText` gives the date text, `DateOf` feeds the time
    // text.
    const QDateTime adm = patients::DateOf(rs.value(QStringLiteral("AdmDate")));
    v.m_admDate = patients::DateText(rs.value(QStringLiteral("AdmDate")));
    v.m_admTime = timeText(adm);
    const QDateTime dcr = patients::DateOf(rs.value(QStringLiteral("DcrDate")));
    v.m_dcrDate = patients::DateText(rs.value(QStringLiteral("DcrDate")));
    v.m_dcrTime = timeText(dcr);
    v.m_billingDate = patients::DateText(rs.value(QStringLiteral("BillingDate")));
    v.m_sex = rs.text(QStringLiteral("Sex"));
    // BirthDate is copied as plain text, unlike the admission, discharge and billing dates.
    v.m_birthDate = rs.text(QStringLiteral("BirthDate"));
    v.m_age = rs.text(QStringLiteral("Age"));
    v.m_houseStreet = rs.text(QStringLiteral("HouseStreet"));
    v.m_barangay = rs.text(QStringLiteral("Barangay"));
    v.m_town = rs.text(QStringLiteral("Town"));
    v.m_province = rs.text(QStringLiteral("Province"));
    // A visit without a civil status (a null, an empty or a blank-padded code) is single.
    v.m_civilStatus = rs.text(QStringLiteral("CivilStatus")).trimmed();
    if (v.m_civilStatus.isEmpty()) v.m_civilStatus = QStringLiteral("1");
    v.m_patientType = patients::RequiredText(rs, QStringLiteral("PatientType"));
    *this = v;
}

}  // namespace lab
