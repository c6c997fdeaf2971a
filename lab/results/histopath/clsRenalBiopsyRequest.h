// A renal biopsy request form: 33 texts that the request window fills from its renal panel before
// a save, or that a load by control number fills for the window to show. Every value is kept as it
// is given, the two dates included (the text of the window's date pickers).
#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace lab {

class clsRenalBiopsyRequest {
public:
    void setIdNum(const QString& v) { m_values[0] = v; }
    QString IdNum() const { return m_values[0]; }
    void setHospNum(const QString& v) { m_values[1] = v; }
    QString HospNum() const { return m_values[1]; }
    void setDonorAge(const QString& v) { m_values[2] = v; }
    QString DonorAge() const { return m_values[2]; }
    void setDonorRelationship(const QString& v) { m_values[3] = v; }
    QString DonorRelationship() const { return m_values[3]; }
    void setCYALevel(const QString& v) { m_values[4] = v; }
    QString CYALevel() const { return m_values[4]; }
    void setReasonForBiopsy(const QString& v) { m_values[5] = v; }
    QString ReasonForBiopsy() const { return m_values[5]; }
    void setRenalQuestions(const QString& v) { m_values[6] = v; }
    QString RenalQuestions() const { return m_values[6]; }
    void setDateOfOperation(const QString& v) { m_values[7] = v; }
    QString DateOfOperation() const { return m_values[7]; }
    void setDateOfTransplant(const QString& v) { m_values[8] = v; }
    QString DateOfTransplant() const { return m_values[8]; }
    void setRenalNum(const QString& v) { m_values[9] = v; }
    QString RenalNum() const { return m_values[9]; }
    void setRoomID(const QString& v) { m_values[10] = v; }
    QString RoomID() const { return m_values[10]; }
    void setRenalOperationFindings(const QString& v) { m_values[11] = v; }
    QString RenalOperationFindings() const { return m_values[11]; }
    void setRenalOperationType(const QString& v) { m_values[12] = v; }
    QString RenalOperationType() const { return m_values[12]; }
    void setRenalPreOperation(const QString& v) { m_values[13] = v; }
    QString RenalPreOperation() const { return m_values[13]; }
    void setRenalTissue(const QString& v) { m_values[14] = v; }
    QString RenalTissue() const { return m_values[14]; }
    void setClinicalHistory(const QString& v) { m_values[15] = v; }
    QString ClinicalHistory() const { return m_values[15]; }
    void setClinicalImpression(const QString& v) { m_values[16] = v; }
    QString ClinicalImpression() const { return m_values[16]; }
    void setHypertensive(const QString& v) { m_values[17] = v; }
    QString Hypertensive() const { return m_values[17]; }
    void setHypertensiveDuration(const QString& v) { m_values[18] = v; }
    QString HypertensiveDuration() const { return m_values[18]; }
    void setDiabetic(const QString& v) { m_values[19] = v; }
    QString Diabetic() const { return m_values[19]; }
    void setDiabeticDuration(const QString& v) { m_values[20] = v; }
    QString DiabeticDuration() const { return m_values[20]; }
    void setOtherPastIllnesses(const QString& v) { m_values[21] = v; }
    QString OtherPastIllnesses() const { return m_values[21]; }
    void setUrinalysisResult(const QString& v) { m_values[22] = v; }
    QString UrinalysisResult() const { return m_values[22]; }
    void setSerumCrea(const QString& v) { m_values[23] = v; }
    QString SerumCrea() const { return m_values[23]; }
    void setUrineProtein(const QString& v) { m_values[24] = v; }
    QString UrineProtein() const { return m_values[24]; }
    void setAsoTiter(const QString& v) { m_values[25] = v; }
    QString AsoTiter() const { return m_values[25]; }
    void setANA(const QString& v) { m_values[26] = v; }
    QString ANA() const { return m_values[26]; }
    void setHepBsAg(const QString& v) { m_values[27] = v; }
    QString HepBsAg() const { return m_values[27]; }
    void setHCV(const QString& v) { m_values[28] = v; }
    QString HCV() const { return m_values[28]; }
    void setOtherLabs(const QString& v) { m_values[29] = v; }
    QString OtherLabs() const { return m_values[29]; }
    void setPresentMedications(const QString& v) { m_values[30] = v; }
    QString PresentMedications() const { return m_values[30]; }
    void setPreviousBiopsies(const QString& v) { m_values[31] = v; }
    QString PreviousBiopsies() const { return m_values[31]; }
    void setDonorName(const QString& v) { m_values[32] = v; }
    QString DonorName() const { return m_values[32]; }

    // Stores the form with one command on the shared connection, the values in the procedure's order
    // (`RenalNum` and `RoomID` third and fourth, after `IdNum` and `HospNum`), each a bound value. It
    // opens no transaction: a caller that takes the form's number first runs both in its own. A
    // failing command reaches the caller, which says it once its transaction is rolled back.
    void Save_Renal();
    // Loads the form of that number, sent as it is (blanks included). True when found; false with
    // every value unchanged when not. A failing command reaches the caller.
    bool Get_Renal(const QString& strRenalNum);

    // The stored procedures' names.
    static const QString& saveProcedure();
    static const QString& loadProcedure();
    // The load column of each property, in property order.
    static const QStringList& loadColumns();
    // The argument position (1-based) of each property, in property order.
    static const std::array<int, 33>& saveArgumentPositions();

private:
    std::array<QString, 33> m_values;
};

}  // namespace lab
