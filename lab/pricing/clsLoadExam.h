// One laboratory exam's master record: identity and section, price columns, the reader's
// professional fees, the entry rules of a request row and the result set-up. `LoadExam` fills it
// from "sp_LabLoadExamEntry"; everything else reads what the last load left.
//
// A code that names no exam empties the record (texts empty, numbers 0, flags False) and sets
// `Found` False, so that a caller who prices without testing `Found` charges nothing rather than
// the previous exam's rates; callers that must reject an unknown code test `Found`. A load that
// fails half-way (a null where none is allowed, a value that does not convert) empties the record
// the same way and raises the error: the record never mixes two exams.
#pragma once

#include "platform/database.h"
#include "platform/money.h"

#include <QString>

#include <memory>

namespace lab {

class clsLoadExam {
public:
    // Takes the shared connection as it stands now and keeps using that connection object while it
    // is open.
    clsLoadExam();
    explicit clsLoadExam(std::shared_ptr<platform::Connection> connection);

    void LoadExam(const QString& ExamID);

    QString ThresholdValue() const { return d.ThresholdValue; }
    QString ResultWholePage() const { return d.ResultWholePage; }
    QString PathoSelection() const { return d.PathoSelection; }
    QString EditNurseRequest() const { return d.EditNurseRequest; }
    QString DefaultValue() const { return d.DefaultValue; }
    // Kept and used nowhere.
    void setRevenueID(const QString& id) { m_revenueID = id; }
    QString ExamID() const { return d.ExamID; }
    QString Exam() const { return d.Exam; }
    QString SectionID() const { return d.SectionID; }
    QString Section() const { return d.Section; }
    platform::Money RateA() const { return d.RateA; }
    platform::Money RateB() const { return d.RateB; }
    platform::Money RateC() const { return d.RateC; }
    platform::Money RateD() const { return d.RateD; }
    platform::Money RateE() const { return d.RateE; }
    platform::Money RateF() const { return d.RateF; }
    platform::Money RateG() const { return d.RateG; }
    platform::Money RateI() const { return d.RateI; }
    QString Status() const { return d.Status; }
    bool Found() const { return m_found; }
    QString Classification() const { return d.Classification; }
    bool WithPF() const { return d.WithPF; }
    // The fees as the text of the number in its shortest form ("150", "150.5", "0").
    QString ProfFeeA() const;
    QString ProfFeeB() const;
    QString ProfFeeC() const;
    QString ProfFeeD() const;
    QString ProfFeeE() const;
    // The same fees as amounts, for callers that compute with them.
    platform::Money profFee(QChar roomClass) const;
    bool OpenQuantity() const { return d.OpenQuantity; }
    bool OpenProfFee() const { return d.OpenProfFee; }
    bool FixRate() const { return d.FixRate; }
    bool IsProcedure() const { return d.IsProcedure; }
    QString ProfID1() const { return d.ProfID1; }
    QString ShortName() const { return d.ShortName; }
    QString DivisionCode() const { return d.DivisionCode; }
    QString Division() const { return d.Division; }
    QString ProcedureType() const { return d.ProcedureType; }
    bool AutoMarkUp() const { return d.AutoMarkUp; }
    QString Form() const { return d.Form; }
    QString LabGroup() const { return d.LabGroup; }
    bool Common() const { return d.Common; }
    bool Confidential() const { return d.Confidential; }
    QString MedicareType() const { return d.MedicareType; }
    QString ISOFormCode() const { return d.ISOFormCode; }
    bool HolidayMarkUp() const { return d.HolidayMarkUp; }
    QString SupExam() const { return d.SupExam; }
    QString SupExamID() const { return d.SupExamID; }
    double ConversionFactor() const { return d.ConversionFactor; }
    QString cuUnit() const { return d.cuUnit; }
    QString siUnit() const { return d.siUnit; }
    QString DescriptiveMaxValue() const { return d.DescriptiveMaxValue; }
    QString DescriptiveMinValue() const { return d.DescriptiveMinValue; }
    QString AdditionalDescription() const { return d.AdditionalDescription; }
    double MaleMinValue() const { return d.MaleMinValue; }
    double MaleMaxValue() const { return d.MaleMaxValue; }
    double FeMaleMinValue() const { return d.FeMaleMinValue; }
    double FeMaleMaxValue() const { return d.FeMaleMaxValue; }
    QString PromptData() const { return d.PromptData; }
    QString PromptData2() const { return d.PromptData2; }
    QString Remarks() const { return d.Remarks; }
    QString FormType() const { return d.FormType; }
    QString ValueType() const { return d.ValueType; }
    QString ResultName() const { return d.ResultName; }
    bool WithReagent() const { return d.WithReagent; }
    // The breakdown flag, from the column `Detail` (False when the procedure's row carries none).
    bool Detail() const { return d.Detail; }
    platform::Money MarkupPercentage() const { return d.MarkupPercentage; }
    QString Operator() const { return d.Operator; }
    // The largest quantity a row may take, as its decimal text.
    QString MaxQty() const { return QString::number(d.MaxQty); }

private:
    struct Data {
        QString ExamID, Exam;
        platform::Money RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateI;
        QString Status, Classification;
        platform::Money ProfFeeA, ProfFeeB, ProfFeeC, ProfFeeD, ProfFeeE;
        bool WithPF = false, OpenProfFee = false, OpenQuantity = false, FixRate = false, IsProcedure = false;
        QString ProfID1, ShortName, DivisionCode, Division, ProcedureType, SectionID, Section;
        bool AutoMarkUp = false;
        QString Form, LabGroup;
        bool Common = false, Confidential = false;
        QString MedicareType, ISOFormCode;
        bool HolidayMarkUp = false;
        QString SupExamID, SupExam;
        double ConversionFactor = 0;
        QString cuUnit, siUnit, DescriptiveMaxValue, DescriptiveMinValue, AdditionalDescription;
        double MaleMinValue = 0, MaleMaxValue = 0, FeMaleMinValue = 0, FeMaleMaxValue = 0;
        QString PromptData, PromptData2, Remarks, FormType, ValueType, ResultName;
        QString EditNurseRequest, PathoSelection;
        bool WithReagent = false;
        platform::Money MarkupPercentage;
        qint16 MaxQty = 0;
        QString ResultWholePage, DefaultValue, Operator, ThresholdValue;
        bool Detail = false;
    };
    static Data read(const platform::Recordset& rs);

    std::shared_ptr<platform::Connection> m_connection;
    Data d;
    bool m_found = false;
    QString m_revenueID;
};

}  // namespace lab
