-- params: @Code, @ExamCode, @ReagentCode, @MinValue, @MaxValue, @MaleMinValue, @MaleMaxValue, @FemaleMinValue, @FemaleMaxValue, @SIUnit, @ConvUnit, @Factor, @Status, @FormType, @ValueType, @FormCode, @UserID
-- A reagent normal value under its code: a new record, or the record of that code of the same exam
-- changed. A code that another exam's record holds (two workstations that took the same next code)
-- is stored as a new record after the table's highest code, never over the other one.
-- The exam code is kept without trailing blanks, as the server compares it.
INSERT INTO Build_File.tbCoLabReagentValues
    (Code, ExamCode, ReagentCode, MinValue, MaxValue, MaleMinValue, MaleMaxValue, FemaleMinValue, FemaleMaxValue,
     SIUnit, ConvUnit, Factor, Status, FormType, ValueType, FormCode, UserID)
SELECT CASE
           WHEN EXISTS (SELECT 1 FROM Build_File.tbCoLabReagentValues o
                        WHERE o.Code = trim(?1) + 0 AND o.ExamCode <> rtrim(?2))
           THEN (SELECT ifnull(max(Code), 0) + 1 FROM Build_File.tbCoLabReagentValues)
           ELSE trim(?1) + 0
       END,
       rtrim(ifnull(?2, '')), ifnull(?3, ''), ifnull(?4, ''), ifnull(?5, ''), ifnull(?6, ''), ifnull(?7, ''),
       ifnull(?8, ''), ifnull(?9, ''), ifnull(?10, ''), ifnull(?11, ''), ifnull(?12, ''), ifnull(?13, 1) + 0,
       ifnull(?14, ''), ifnull(?15, ''), ifnull(?16, ''), ifnull(?17, '')
WHERE true
ON CONFLICT (Code) DO UPDATE SET
    ReagentCode = excluded.ReagentCode, MinValue = excluded.MinValue, MaxValue = excluded.MaxValue,
    MaleMinValue = excluded.MaleMinValue, MaleMaxValue = excluded.MaleMaxValue,
    FemaleMinValue = excluded.FemaleMinValue, FemaleMaxValue = excluded.FemaleMaxValue,
    SIUnit = excluded.SIUnit, ConvUnit = excluded.ConvUnit, Factor = excluded.Factor, Status = excluded.Status,
    FormType = excluded.FormType, ValueType = excluded.ValueType, FormCode = excluded.FormCode,
    UserID = excluded.UserID;
