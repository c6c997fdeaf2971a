-- params: @ExamCode
-- The reagent normal values of an exam, with the reagent's name, under the captions the build file
-- shows; the last three columns are the result form format.
SELECT v.Code, v.ExamCode, v.ReagentCode, ifnull(r.Reagent, '') AS Reagent, v.MinValue, v.MaxValue,
       v.MaleMinValue, v.MaleMaxValue, v.FemaleMinValue, v.FemaleMaxValue, v.SIUnit AS "SI Unit",
       v.ConvUnit AS "Conv Unit", v.Factor, v.Status, v.FormType, v.ValueType, v.FormCode
FROM Build_File.tbCoLabReagentValues v
LEFT JOIN Build_File.tbCoLabReagents r ON r.ReagentCode = v.ReagentCode
WHERE v.ExamCode = ?1
ORDER BY v.Code;
