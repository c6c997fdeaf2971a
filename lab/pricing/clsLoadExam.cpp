/*
 * Loads one exam's master record and serves its fields. LoadExam picks a connection, calls the
 * entry procedure, and has read build a fresh Data from the row. The whole Data then replaces d in
 * one assignment. An unknown code or a failed read resets d and Found, so getters never mix two
 * exams.
 */
#include "lab/pricing/clsLoadExam.h"

#include "lab/pricing/columns.h"
#include "lab/shared/globals.h"

namespace lab {

using namespace columns;

// Captures the shared connection as it stands now. LoadExam replaces it later only if it is null
// or closed.
clsLoadExam::clsLoadExam() : m_connection(G().gcnnMain) {}

clsLoadExam::clsLoadExam(std::shared_ptr<platform::Connection> connection) : m_connection(std::move(connection)) {}

// Each getter formats its stored amount through the same helper, so ProfFeeA for an amount of
// 150.50 gives "150.5".
QString clsLoadExam::ProfFeeA() const { return shortNumber(d.ProfFeeA); }
QString clsLoadExam::ProfFeeB() const { return shortNumber(d.ProfFeeB); }
QString clsLoadExam::ProfFeeC() const { return shortNumber(d.ProfFeeC); }
QString clsLoadExam::ProfFeeD() const { return shortNumber(d.ProfFeeD); }
QString clsLoadExam::ProfFeeE() const { return shortNumber(d.ProfFeeE); }

platform::Money clsLoadExam::profFee(QChar roomClass) const {
    // The class letter is upper-cased, so 'c' and 'C' both give ProfFeeC. Other letters, and
    // characters outside Latin-1 (which convert to 0), fall to the default and give a zero amount.
    switch (roomClass.toUpper().toLatin1()) {
    case 'A': return d.ProfFeeA;
    case 'B': return d.ProfFeeB;
    case 'C': return d.ProfFeeC;
    case 'D': return d.ProfFeeD;
    case 'E': return d.ProfFeeE;
    default: return {};
    }
}

// Everything is built in a local, so a throw part-way through never reaches d. The helper used for
// each column decides whether a null becomes a default or raises an error.
clsLoadExam::Data clsLoadExam::read(const platform::Recordset& rs) {
    Data x;
    x.ExamID = textOrEmpty(rs, QStringLiteral("ExamID"));
    x.Exam = textOrEmpty(rs, QStringLiteral("Exam"));
    x.RateA = moneyOrZero(rs, QStringLiteral("RateA"));
    x.RateB = moneyOrZero(rs, QStringLiteral("RateB"));
    x.RateC = moneyOrZero(rs, QStringLiteral("RateC"));
    x.RateD = moneyOrZero(rs, QStringLiteral("RateD"));
    x.RateE = moneyOrZero(rs, QStringLiteral("RateE"));
    x.RateF = moneyOrZero(rs, QStringLiteral("RateF"));
    x.RateG = moneyOrZero(rs, QStringLiteral("RateG"));
    x.RateI = moneyOrZero(rs, QStringLiteral("RateI"));
    x.Status = textOrEmpty(rs, QStringLiteral("Status"));
    // A null classification defaults to "A", not to empty.
    x.Classification = rs.isNull(QStringLiteral("Classification")) ? QStringLiteral("A")
                                                                   : rs.text(QStringLiteral("Classification"));
    x.ProfFeeA = money(rs, QStringLiteral("ProfFeeA"));
    x.ProfFeeB = money(rs, QStringLiteral("ProfFeeB"));
    x.ProfFeeC = money(rs, QStringLiteral("ProfFeeC"));
    x.ProfFeeD = money(rs, QStringLiteral("ProfFeeD"));
    x.ProfFeeE = money(rs, QStringLiteral("ProfFeeE"));
    // Several flag helpers are used across columns, so the same stored value can read differently
    // from column to column; keep each column's helper when editing.
    x.WithPF = flagEmptyFalse(rs, QStringLiteral("WithPF"));
    x.OpenProfFee = flagOrFalse(rs, QStringLiteral("OpenProfFee"));
    x.OpenQuantity = flagOrFalse(rs, QStringLiteral("OpenQuantity"));
    x.FixRate = trueOnlyY(rs, QStringLiteral("FixRate"));
    x.IsProcedure = flagOrFalse(rs, QStringLiteral("IsProcedure"));
    x.ProfID1 = text(rs, QStringLiteral("ProfID1"));
    x.ShortName = text(rs, QStringLiteral("ShortName"));
    x.DivisionCode = text(rs, QStringLiteral("DivisionCode"));
    x.Division = text(rs, QStringLiteral("Division"));
    x.ProcedureType = text(rs, QStringLiteral("ProcedureType"));
    x.SectionID = text(rs, QStringLiteral("SectionID"));
    x.Section = text(rs, QStringLiteral("Section"));
    x.AutoMarkUp = trueUnlessN(rs, QStringLiteral("AutoMarkUp"));
    x.Form = text(rs, QStringLiteral("Form"));
    x.LabGroup = text(rs, QStringLiteral("LabGrp"));
    x.Common = trueUnlessN(rs, QStringLiteral("Common"));
    x.Confidential = trueUnlessN(rs, QStringLiteral("Confidential"));
    x.MedicareType = text(rs, QStringLiteral("MedicareType"));
    x.ISOFormCode = text(rs, QStringLiteral("ISOCode"));
    x.HolidayMarkUp = flag(rs, QStringLiteral("HolidayMarkUp"));
    x.SupExamID = text(rs, QStringLiteral("SupplementalExamID"));
    x.SupExam = text(rs, QStringLiteral("SupplementalExam"));
    x.ConversionFactor = number(rs, QStringLiteral("ConversionFactor"));
    x.cuUnit = text(rs, QStringLiteral("cuUnit"));
    x.siUnit = text(rs, QStringLiteral("siUnit"));
    x.DescriptiveMaxValue = text(rs, QStringLiteral("DescriptiveMaxValue"));
    x.DescriptiveMinValue = text(rs, QStringLiteral("DescriptiveMinValue"));
    x.AdditionalDescription = text(rs, QStringLiteral("AdditionalDescription"));
    x.MaleMinValue = number(rs, QStringLiteral("MaleMinValue"));
    x.MaleMaxValue = number(rs, QStringLiteral("MaleMaxValue"));
    x.FeMaleMinValue = number(rs, QStringLiteral("FeMaleMinValue"));
    x.FeMaleMaxValue = number(rs, QStringLiteral("FeMaleMaxValue"));
    x.PromptData = text(rs, QStringLiteral("PromptData"));
    x.PromptData2 = text(rs, QStringLiteral("PromptData2"));
    x.Remarks = text(rs, QStringLiteral("Remarks"));
    x.FormType = text(rs, QStringLiteral("FormType"));
    x.ValueType = text(rs, QStringLiteral("ValueType"));
    x.ResultName = text(rs, QStringLiteral("ResultName"));
    x.EditNurseRequest = textOrEmpty(rs, QStringLiteral("EditNurseRequest"));
    x.PathoSelection = textOrEmpty(rs, QStringLiteral("PathoSelection"));
    x.WithReagent = flagEmptyFalse(rs, QStringLiteral("WithReagent"));
    x.MarkupPercentage = money(rs, QStringLiteral("MarkupPercentage"));
    // The quantity is held as qint16, and MaxQty returns it as decimal text.
    x.MaxQty = smallInteger(rs, QStringLiteral("MaxQty"));
    x.ResultWholePage = textOrEmpty(rs, QStringLiteral("WholePage"));
    x.DefaultValue = textOrEmpty(rs, QStringLiteral("DefaultValue"));
    x.Operator = textOrEmpty(rs, QStringLiteral("Operator"));
    x.ThresholdValue = textOrEmpty(rs, QStringLiteral("ThresholdValue"));
    // The build file saves the breakdown flag with the exam; a server whose procedure does not
    // return the column leaves it False rather than failing every load.
    if (rs.hasField(QStringLiteral("Detail"))) x.Detail = flagEmptyFalse(rs, QStringLiteral("Detail"));
    return x;
}

void clsLoadExam::LoadExam(const QString& ExamID) {
    // The record keeps the connection it was created with; once that one is gone (closed at an
    // unlock, or none at creation) it takes the shared connection of the moment instead of failing
    // every later load.
    if (!m_connection || !m_connection->isOpen()) m_connection = G().gcnnMain;
    // This throws only when the shared connection is absent too, and the record is left as it was.
    if (!m_connection) throw platform::DatabaseError(QStringLiteral("Not connected to the database."));
    const platform::Recordset rs = m_connection->call(QStringLiteral("sp_LabLoadExamEntry"), {ExamID});
    // An unknown code empties the record and clears Found without raising, so pricing such a row
    // charges nothing.
    if (rs.eof()) {
        d = Data();
        m_found = false;
        return;
    }
    try {
        d = read(rs);
        m_found = true;
    } catch (...) {
        d = Data();
        m_found = false;
        throw;
    }
}

}  // namespace lab
