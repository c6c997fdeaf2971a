-- params: @ExamID
-- The normal values of an exam by age, in the exam's order (rows without a sort index last).
SELECT AgeCode, ExamID, Age, MinValue, MaxValue, RangeValue, Unit, ConvMinValue, ConvMaxValue, ConvRangeValue,
       ConvFactor, ConvUnit, Operator, Status, SortOrder
FROM Laboratory.tbLab_BuildAgeNValues
WHERE ExamID = ?1
ORDER BY SortOrder IS NULL, SortOrder, AgeCode;
