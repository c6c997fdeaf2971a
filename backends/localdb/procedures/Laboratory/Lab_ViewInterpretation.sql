-- params: @Criteria, @Action, @ExamID = '', @Code = '', @Description = '', @Interpretation = ''
-- The older interpretation window's one procedure, by action:
--   1 with a code, or 3: the interpretation of that code (one row);
--   1 without a code: the interpretations whose description begins with the search text (@Criteria);
--   2: the same, of one exam;
--   4: a new interpretation of the exam under the table's next code, @Criteria its report field;
--   5: the field, description and text of the interpretation of that code and exam;
--   6: the interpretation of that code and exam deleted.
-- An update or delete never touches another exam's code: a code that is not the exam's fails, so
-- that nothing is reported saved or deleted that was not.
SELECT laboratory_fn_labraiseerror('The interpretation ' || ?4 || ' of this exam cannot be found.')
WHERE ?2 + 0 IN (5, 6)
  AND NOT EXISTS (SELECT 1 FROM Laboratory.tbLab_BuildInterpretations WHERE Code = ?4 + 0 AND ExamID = ?3);
INSERT INTO Laboratory.tbLab_BuildInterpretations (Code, ExamID, Description, Interpretation, Active, Criteria1)
SELECT coalesce((SELECT max(Code) FROM Laboratory.tbLab_BuildInterpretations), 0) + 1, ?3, ?5, ?6, 1, ?1 + 0
WHERE ?2 + 0 = 4;
UPDATE Laboratory.tbLab_BuildInterpretations
SET Criteria1 = ?1 + 0, Description = ?5, Interpretation = ?6
WHERE ?2 + 0 = 5 AND Code = ?4 + 0 AND ExamID = ?3;
DELETE FROM Laboratory.tbLab_BuildInterpretations
WHERE ?2 + 0 = 6 AND Code = ?4 + 0 AND ExamID = ?3;
SELECT i.Code, i.Description, coalesce(e.LabExam, '') AS Exam, i.Interpretation, i.ExamID, i.Criteria1
FROM Laboratory.tbLab_BuildInterpretations i
LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = i.ExamID
WHERE (?2 + 0 IN (1, 3) AND ?4 <> '' AND i.Code = ?4 + 0)
   OR (?2 + 0 = 1 AND ?4 = '' AND coalesce(i.Description, '') LIKE ?1 || '%')
   OR (?2 + 0 = 2 AND i.ExamID = ?3 AND coalesce(i.Description, '') LIKE ?1 || '%')
ORDER BY i.ExamID, i.Code;
