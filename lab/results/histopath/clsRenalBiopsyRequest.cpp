/*
 * Saves and loads the renal biopsy form through two stored procedures on the shared connection.
 * The 33 values sit in property order, and the three static tables keep that same order: for
 * property i, loadColumns()[i] names its load column and saveArgumentPositions()[i] gives its
 * 1-based save argument. Save_Renal reorders the values into argument order. Get_Renal reads them
 * back by column name, so the order of the stored columns does not matter.
 */
#include "lab/results/histopath/clsRenalBiopsyRequest.h"

#include "lab/shared/globals.h"

namespace lab {

const QString& clsRenalBiopsyRequest::saveProcedure() {
    static const QString name = QStringLiteral("Lab_RequestForm_Renal_SaveRequest");
    return name;
}

const QString& clsRenalBiopsyRequest::loadProcedure() {
    static const QString name = QStringLiteral("Lab_RequestForm_Renal_RetrieveRequest");
    return name;
}

const QStringList& clsRenalBiopsyRequest::loadColumns() {
    static const QStringList columns = {QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("DonorAge"), QStringLiteral("DonorRelationship"), QStringLiteral("CYALevel"), QStringLiteral("ReasonForBiopsy"), QStringLiteral("RenalQuestions"), QStringLiteral("DateOfOperation"), QStringLiteral("DateOfTransplant"), QStringLiteral("RenalNum"), QStringLiteral("Room"), QStringLiteral("RenalOperationFindings"), QStringLiteral("RenalOperationType"), QStringLiteral("RenalPreOperation"), QStringLiteral("RenalTissue"), QStringLiteral("ClinicalHistory"), QStringLiteral("ClinicalImpression"), QStringLiteral("Hypertensive"), QStringLiteral("HypertensiveDuration"), QStringLiteral("Diabetic"), QStringLiteral("DiabeticDuration"), QStringLiteral("OtherPastIllnesses"), QStringLiteral("UrinalysisResult"), QStringLiteral("SerumCrea"), QStringLiteral("UrineProtein"), QStringLiteral("AsoTiter"), QStringLiteral("ANA"), QStringLiteral("HepBsAg"), QStringLiteral("HCV"), QStringLiteral("OtherLabs"), QStringLiteral("PresentMedications"), QStringLiteral("PreviousBiopsies"), QStringLiteral("DonorName")};
    return columns;
}

// Property 9 (RenalNum) goes to argument 3 and property 10 (RoomID) to argument 4, so properties 2
// to 8 move to arguments 5 to 11. The table holds each of 1 to 33 exactly once.
const std::array<int, 33>& clsRenalBiopsyRequest::saveArgumentPositions() {
    static const std::array<int, 33> positions = {1, 2, 5, 6, 7, 8, 9, 10, 11, 3, 4, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33};
    return positions;
}

void clsRenalBiopsyRequest::Save_Renal() {
    QVariantList args;
    // Null slots come first, so each value can be written at its argument's index; since every
    // position appears once, each slot is then overwritten.
    for (int i = 0; i < 33; ++i) args << QVariant();
    // For RenalNum, i is 9 and its position is 3, so it lands in args[2].
    for (int i = 0; i < 33; ++i) args[saveArgumentPositions()[i] - 1] = m_values[i];
    db().call(saveProcedure(), args);
}

bool clsRenalBiopsyRequest::Get_Renal(const QString& strRenalNum) {
    const platform::Recordset rs = db().call(loadProcedure(), {strRenalNum});
    if (rs.eof()) return false;
    // The values are read into a copy first, so a read that throws partway leaves m_values as they
    // were.
    std::array<QString, 33> loaded;
    for (int i = 0; i < 33; ++i) loaded[i] = rs.text(loadColumns()[i]);
    m_values = loaded;
    return true;
}

}  // namespace lab
