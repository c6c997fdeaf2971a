-- params: @AgeCode, @ExamID, @Age, @MinValue, @MaxValue, @Unit, @ConvMinValue, @ConvMaxValue = NULL, @ConvFactor = NULL, @ConvUnit = NULL, @Operator = NULL, @Status = NULL, @RangeValue = NULL, @ConvRangeValue = NULL, @SortOrder = NULL
-- One normal value row of an exam. A code "0" or empty is a new row, numbered after the table's
-- highest code; a code of the same exam's row changes that row. A code that another exam's row
-- holds (two workstations that took the same next code) is stored as a new row, never over it.
-- The one-row window sends only seven values, the seventh being the status: the converted values,
-- the range texts and the sort index of a row it changes stay as they were.
-- The exam code is kept without trailing blanks, as the server compares it.
INSERT INTO Laboratory.tbLab_BuildAgeNValues
    (AgeCode, ExamID, Age, MinValue, MaxValue, RangeValue, Unit, ConvMinValue, ConvMaxValue, ConvRangeValue,
     ConvFactor, ConvUnit, Operator, Status, SortOrder)
SELECT CASE
           WHEN trim(ifnull(?1, '')) IN ('', '0')
             OR EXISTS (SELECT 1 FROM Laboratory.tbLab_BuildAgeNValues o
                        WHERE o.AgeCode = trim(?1) + 0 AND o.ExamID <> rtrim(?2))
           THEN (SELECT ifnull(max(AgeCode), 0) + 1 FROM Laboratory.tbLab_BuildAgeNValues)
           ELSE trim(?1) + 0
       END,
       rtrim(ifnull(?2, '')), ifnull(?3, ''), ifnull(?4, ''), ifnull(?5, ''), ifnull(?13, ''), ifnull(?6, ''),
       CASE WHEN ?8 IS NULL THEN '' ELSE ifnull(?7, '') END, ifnull(?8, ''), ifnull(?14, ''),
       ifnull(?9, ''), ifnull(?10, ''), ifnull(?11, ''),
       CASE WHEN ?8 IS NULL THEN ifnull(?7, '') ELSE ifnull(?12, '') END,
       nullif(trim(ifnull(?15, '')), '')
WHERE true
ON CONFLICT (AgeCode) DO UPDATE SET
    Age = excluded.Age, MinValue = excluded.MinValue, MaxValue = excluded.MaxValue, Unit = excluded.Unit,
    Status = excluded.Status,
    RangeValue = CASE WHEN ?13 IS NULL THEN RangeValue ELSE excluded.RangeValue END,
    ConvMinValue = CASE WHEN ?8 IS NULL THEN ConvMinValue ELSE excluded.ConvMinValue END,
    ConvMaxValue = CASE WHEN ?8 IS NULL THEN ConvMaxValue ELSE excluded.ConvMaxValue END,
    ConvRangeValue = CASE WHEN ?14 IS NULL THEN ConvRangeValue ELSE excluded.ConvRangeValue END,
    ConvFactor = CASE WHEN ?9 IS NULL THEN ConvFactor ELSE excluded.ConvFactor END,
    ConvUnit = CASE WHEN ?10 IS NULL THEN ConvUnit ELSE excluded.ConvUnit END,
    Operator = CASE WHEN ?11 IS NULL THEN Operator ELSE excluded.Operator END,
    SortOrder = CASE WHEN ?15 IS NULL THEN SortOrder ELSE excluded.SortOrder END;
