// A stored cytology or surgical pathology request form, read by its control number. The record only
// reads; the request window stores the two forms itself. Each load fills the fields of its own form
// type (and the visit and request date both share); the other type's fields keep what an earlier
// load of the same record put there.
//
// A stored form may lack its previous-cytology answer or its date of operation: a missing flag reads
// as not ticked and a missing date as no date (a null QDateTime), so that such a form still opens.
#pragma once

#include <QDateTime>
#include <QString>

namespace lab {

class clsHistopathRequest {
public:
    // True when the form of that number (blanks around it ignored) was found and the fields now hold
    // it; false with every field unchanged when none was. A failing command, or a stored date that
    // is no date, reaches the caller; fields copied before the failure keep their new values.
    bool GetRequest_Cytology(const QString& CytologyNum);
    bool GetRequest_Surgical(const QString& SurgicalNum);

    QString Idnumber() const { return m_idNumber; }
    QString Specimen() const { return m_specimen; }
    QString ClincalHistory() const { return m_clinicalHistory; }
    QString XrayFindings() const { return m_xrayFindings; }
    QString ClinicalImpression() const { return m_clinicalImpression; }
    QString Remarks() const { return m_remarks; }
    QString RequestDate() const { return m_requestDate; }
    QString SourceOfTissue() const { return m_sourceOfTissue; }
    QString TypeOfOperation() const { return m_typeOfOperation; }
    QString FindingsOfOperation() const { return m_findingsOfOperation; }
    QString PreviousOperation() const { return m_previousOperation; }
    QString PreviousRadiation() const { return m_previousRadiation; }
    QString MenstrualHistory() const { return m_menstrualHistory; }
    QString PertinentClinicalData() const { return m_pertinentClinicalData; }
    QString ClinicalDiagnosis() const { return m_clinicalDiagnosis; }
    QString Questions() const { return m_questions; }
    QDateTime OperationDate() const { return m_operationDate; }
    bool PreCytology() const { return m_preCytology; }
    QDateTime PreCytologyDate() const { return m_preCytologyDate; }

    // The date value of a record that has loaded nothing: 12/30/1899, midnight.
    static QDateTime zeroDate();

private:
    QString m_idNumber, m_specimen, m_clinicalHistory, m_xrayFindings, m_clinicalImpression, m_remarks, m_requestDate;
    QString m_sourceOfTissue, m_typeOfOperation, m_findingsOfOperation, m_previousOperation, m_previousRadiation;
    QString m_menstrualHistory, m_pertinentClinicalData, m_clinicalDiagnosis, m_questions;
    QDateTime m_operationDate = zeroDate();
    bool m_preCytology = false;
    QDateTime m_preCytologyDate = zeroDate();
};

}  // namespace lab
