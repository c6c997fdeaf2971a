/*
 * Reads one cytology or surgical request by its number through that kind's stored procedure and
 * copies the first row's columns into the object's members. When no row comes back it returns
 * false and leaves the members as they were. The request date is kept as general-date text. The
 * previous-cytology date and the operation date become QDateTime: invalid for a null or blank
 * value, and an exception for text that is not a date.
 */
#include "lab/results/histopath/clsHistopathRequest.h"

#include "lab/shared/globals.h"
#include "platform/vb.h"

#include <stdexcept>

namespace lab {
namespace {

// A stored date as a date: a null (or empty) value is no date; a value that is not a date is the
// conversion error the caller gets.
QDateTime storedDate(const QVariant& value) {
    if (value.isNull()) return {};
    const QString text = value.toString();
    if (vb::Trim(text).isEmpty()) return {};
    const QDateTime d = vb::CDate(text);
    // The exception reaches the caller of GetRequest_Cytology or GetRequest_Surgical, after the
    // members set before this point already hold their new values.
    if (!d.isValid()) throw std::invalid_argument("Type mismatch");
    return d;
}

// The request date as the general date text ("12/7/2026 9:30:00 AM"); a value that reads as no
// date is kept as it came.
QString requestDateText(const QVariant& value) {
    if (value.isNull()) return {};
    const QDateTime d = vb::CDate(value);
    // Text that CDate cannot read comes back unchanged, so the member may hold something that is
    // not a date.
    return d.isValid() ? vb::GeneralDate(d) : value.toString();
}

}  // namespace

QDateTime clsHistopathRequest::zeroDate() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

bool clsHistopathRequest::GetRequest_Cytology(const QString& CytologyNum) {
    // The number is trimmed before the look-up, so " 123 " and "123" find the same request.
    const platform::Recordset rs = db().call(QStringLiteral("Lab_RequestForm_Cytology_RetrieveRequest"), {vb::Trim(CytologyNum)});
    if (rs.eof()) return false;
    m_idNumber = rs.text(QStringLiteral("IdNum"));
    m_specimen = rs.text(QStringLiteral("Specimen"));
    m_clinicalHistory = rs.text(QStringLiteral("ClincalHistory"));
    m_xrayFindings = rs.text(QStringLiteral("XrayFindings"));
    m_clinicalImpression = rs.text(QStringLiteral("ClinicalImpression"));
    m_remarks = rs.text(QStringLiteral("Remarks"));
    m_requestDate = requestDateText(rs.value(QStringLiteral("RequestDate")));
    const QVariant previous = rs.value(QStringLiteral("PrevCytology"));
    // A null value counts as false, and any other value goes through CBool.
    m_preCytology = previous.isNull() ? false : vb::CBool(previous);
    m_preCytologyDate = storedDate(rs.value(QStringLiteral("PrevCDate")));
    return true;
}

bool clsHistopathRequest::GetRequest_Surgical(const QString& SurgicalNum) {
    // Reads the surgical fields in place of the cytology ones. Members that only
    // GetRequest_Cytology sets keep their earlier values.
    const platform::Recordset rs = db().call(QStringLiteral("Lab_RequestForm_Surgical_RetrieveRequest"), {vb::Trim(SurgicalNum)});
    if (rs.eof()) return false;
    m_idNumber = rs.text(QStringLiteral("IdNum"));
    m_sourceOfTissue = rs.text(QStringLiteral("SourceOfTissue"));
    m_typeOfOperation = rs.text(QStringLiteral("TypeOfOperation"));
    m_findingsOfOperation = rs.text(QStringLiteral("FindingsOfOperation"));
    m_previousOperation = rs.text(QStringLiteral("PreviousOperation"));
    m_previousRadiation = rs.text(QStringLiteral("PreviousRadiation"));
    m_menstrualHistory = rs.text(QStringLiteral("MenstrualHistory"));
    m_pertinentClinicalData = rs.text(QStringLiteral("PertinentClinicalData"));
    m_clinicalDiagnosis = rs.text(QStringLiteral("ClinicalDiagnosis"));
    m_questions = rs.text(QStringLiteral("Questions"));
    m_requestDate = requestDateText(rs.value(QStringLiteral("RequestDate")));
    // As with the cytology date, a value that is not a date throws here, after the text members
    // above are already set.
    m_operationDate = storedDate(rs.value(QStringLiteral("OperationDate")));
    return true;
}

}  // namespace lab
