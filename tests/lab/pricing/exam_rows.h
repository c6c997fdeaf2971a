// A full row of "sp_LabLoadExamEntry" with sensible values, any column replaceable.
#pragma once

#include "platform/database.h"

#include <QMap>
#include <QStringList>
#include <QVariant>

namespace pricingtest {

// Builds a one-row recordset of the base columns in their listed order, with an override replacing
// the value of a column of the same name and every column named in drop left out; names that are
// not base columns are ignored in both. For example examRow({{"RateA", 400.0}}, {"Detail"}) gives
// every column but Detail, with RateA at 400.
inline platform::Recordset examRow(const QMap<QString, QVariant>& overrides = {}, const QStringList& drop = {}) {
    // A list of pairs rather than a map, so the columns keep this order instead of being sorted by
    // name; a QVariant() entry stands for a null value.
    const QList<QPair<QString, QVariant>> base = {
        {"ExamID", "1001"}, {"Exam", "COMPLETE BLOOD COUNT"}, {"RateA", 350.0}, {"RateB", 385.0}, {"RateC", 420.0},
        {"RateD", 455.0}, {"RateE", 350.0}, {"RateF", 402.5}, {"RateG", 332.5}, {"RateI", 437.5},
        {"Status", "A"}, {"Classification", "R"}, {"ProfFeeA", 150.5}, {"ProfFeeB", 150.0}, {"ProfFeeC", 0},
        {"ProfFeeD", 0}, {"ProfFeeE", 120}, {"WithPF", 1}, {"OpenProfFee", 0}, {"OpenQuantity", 1},
        {"FixRate", "N"}, {"IsProcedure", 0}, {"ProfID1", "8101"}, {"ShortName", "CBC"}, {"DivisionCode", "LAB"},
        {"Division", "Laboratory"}, {"ProcedureType", "Y"}, {"SectionID", "HEMA"}, {"Section", "HEMATOLOGY"},
        {"AutoMarkUp", "Y"}, {"Form", "A"}, {"LabGrp", "G1"}, {"Common", "Y"}, {"Confidential", "N"},
        {"MedicareType", "X"}, {"ISOCode", "ISO-1"}, {"HolidayMarkUp", 1}, {"SupplementalExamID", ""},
        {"SupplementalExam", ""}, {"ConversionFactor", 1.0}, {"cuUnit", "g/dL"}, {"siUnit", "g/L"},
        {"DescriptiveMaxValue", ""}, {"DescriptiveMinValue", ""}, {"AdditionalDescription", ""},
        {"MaleMinValue", 13.5}, {"MaleMaxValue", 17.5}, {"FeMaleMinValue", 12.0}, {"FeMaleMaxValue", 15.5},
        {"PromptData", ""}, {"PromptData2", ""}, {"Remarks", ""}, {"FormType", "T"}, {"ValueType", "N"},
        {"ResultName", "CBC"}, {"EditNurseRequest", "Y"}, {"PathoSelection", QVariant()}, {"WithReagent", 0},
        {"MarkupPercentage", 20.0}, {"MaxQty", 2}, {"WholePage", "N"}, {"DefaultValue", QVariant()},
        {"Operator", QVariant()}, {"ThresholdValue", QVariant()}, {"Detail", 1},
    };
    QStringList names;
    QVector<QVariant> values;
    for (const auto& [name, value] : base) {
        if (drop.contains(name)) continue;
        names << name;
        values << (overrides.contains(name) ? overrides.value(name) : value);
    }
    // The names and values were filled in step, so each value stays under its own column even
    // after drops.
    return platform::Recordset(names, {values});
}

}  // namespace pricingtest
