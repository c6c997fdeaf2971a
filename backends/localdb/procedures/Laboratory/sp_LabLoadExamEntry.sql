-- params: @ExamID
-- One exam's master record with its section's name; no row for a code that names no exam.
SELECT e.LabExamID AS ExamID, e.LabExam AS Exam,
       e.RateA, e.RateB, e.RateC, e.RateD, e.RateE, e.RateF, e.RateG, e.RateI,
       e.Status, e.Classification,
       e.ProfFeeA, e.ProfFeeB, e.ProfFeeC, e.ProfFeeD, e.ProfFeeE,
       e.WithPF, e.OpenProfFee, e.OpenQuantity, e.FixRate, e.IsProcedure, e.ProfID1,
       e.ShortName, e.DivisionCode, e.Division, e.ProcedureType,
       e.SectionID, coalesce(s.LabSection, '') AS Section,
       e.AutoMarkUp, e.Form, e.LabGrp, e.Common, e.Confidential, e.MedicareType, e.ISOCode,
       e.HolidayMarkUp, e.SupplementalExamID, e.SupplementalExam,
       e.ConversionFactor, e.cuUnit, e.siUnit, e.DescriptiveMaxValue, e.DescriptiveMinValue,
       e.AdditionalDescription, e.MaleMinValue, e.MaleMaxValue, e.FeMaleMinValue, e.FeMaleMaxValue,
       e.PromptData, e.PromptData2, e.Remarks, e.FormType, e.ValueType, e.ResultName,
       e.EditNurseRequest, e.PathoSelection, e.WithReagent, e.MarkupPercentage, e.MaxQty,
       e.WholePage, e.DefaultValue, e.Operator, e.ThresholdValue, e.Detail
FROM Build_File.tbCoLabExam e
LEFT JOIN Build_File.tbCoLabSection s ON s.LabSectionID = e.SectionID
WHERE e.LabExamID = ?1;
