/*
 * Fills the request header record from one call to Lab_Get_PatientInformation, copying each column
 * into its own field. It also keeps one shared record that is created on first use and can be
 * released. The older clsGetRequestInfo reads the same call with the number untrimmed and keeps
 * four of the values.
 */
#include "lab/results/clsGetPXRequestInfo.h"

#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "platform/database.h"
#include "platform/vb.h"

namespace lab {

bool clsGetPXRequestInfo::GetPatientRequestInfo(const QString& RequestNum) {
    platform::Recordset rs = db().call(QStringLiteral("Lab_Get_PatientInformation"), {RequestNum.trimmed()});
    if (rs.recordCount() < 1) return false;
    // A null column reads as empty text (and `Verified` as false); a request without a date is
    // dated now, by the server's clock.
    auto text = [&rs](const char* name) { return rs.text(QString::fromLatin1(name)); };
    // Read once, after the row check and before the copies, so a missing RequestDate falls back to
    // one server moment; it is read even when the date is present.
    const QDateTime serverNow = modGlobal::GetServerDate();
    m_hospNum = text("HospNum");
    m_idNum = text("IdNum");
    m_patientName = text("PatientName");
    m_sex = text("Sex");
    m_age = text("Age");
    m_civilStatus = text("CivilStatus");
    m_roomId = text("RoomID");
    m_roomClass = text("Class");
    m_stationId = text("Ward");
    m_requestDate = rs.isNull(QStringLiteral("RequestDate")) ? serverNow : vb::CDate(rs.value(QStringLiteral("RequestDate")));
    m_physician = text("Doctor");
    m_stat = text("Rush");
    m_csNum = text("RefNum");
    m_transplant = text("Transplant");
    m_dialysis = text("Dialysis");
    m_orNum = text("ORNum");
    m_examName = text("ExamName");
    m_labSection = text("LabSection");
    // Only a non-null value whose integer is non-zero counts as verified: null gives false, and so
    // does 0.
    m_verified = !rs.isNull(QStringLiteral("ResultVerified")) && rs.value(QStringLiteral("ResultVerified")).toInt() != 0;
    m_specimen = text("Specimen");
    m_birthDate = text("BirthDate");
    return true;
}

clsGetPXRequestInfo& gobjPXRequestInfo() {
    auto& slot = runSlot<clsGetPXRequestInfo>();
    // The slot holds nullptr until first use and again after releasePXRequestInfo; either way the
    // next call creates a fresh record.
    if (!slot) slot = new clsGetPXRequestInfo();
    return *slot;
}

void releasePXRequestInfo() {
    auto& slot = runSlot<clsGetPXRequestInfo>();
    delete slot;
    // Resetting the slot after the delete lets the next gobjPXRequestInfo() build a new record
    // instead of returning the deleted one.
    slot = nullptr;
}

bool clsGetRequestInfo::Get_RequestInformation() {
    platform::Recordset rs = db().call(QStringLiteral("Lab_Get_PatientInformation"), {m_requestNum});
    if (rs.recordCount() < 1) return false;
    m_hospNum = rs.text(QStringLiteral("HospNum"));
    m_age = rs.text(QStringLiteral("Age"));
    m_civilStatus = rs.text(QStringLiteral("CivilStatus"));
    // Unlike GetPatientRequestInfo, a null RequestDate goes straight to vb::CDate, with no
    // fallback to the server date.
    m_requestDate = vb::CDate(rs.value(QStringLiteral("RequestDate")));
    return true;
}

}  // namespace lab
