-- params: @ExamID
-- The interpretations of an exam: code, exam, text, active flag.
SELECT Code, ExamID, Interpretation, Active
FROM Laboratory.tbLab_BuildInterpretations
WHERE ExamID = ?1
ORDER BY Code;
