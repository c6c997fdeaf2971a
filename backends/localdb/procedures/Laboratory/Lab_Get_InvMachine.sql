-- params: @ExamID
-- The machines (or procedures) that perform an exam: code, description and classification digit
-- ('0' manual, '1' semi-automatic, '2' automated). They are the machines kept for the exam and the
-- machines of other exams (or of none) that items were saved under for it, so that a machine taken
-- through the machine look-up is listed, with its items, once its items are saved. An empty exam id
-- lists the machines kept for no exam in particular. Trailing blanks of the id do not count, as the
-- server compares.
SELECT ReagentCode AS Code, Reagent AS Description, Classification
FROM Build_File.tbCoLabReagents
WHERE InvItemID = rtrim(?1)
UNION
SELECT m.ReagentCode AS Code, m.Reagent AS Description, m.Classification
FROM Laboratory.tbLabInvReagentPerExam r
INNER JOIN Build_File.tbCoLabReagents m ON m.ReagentCode = r.MachineCode
WHERE r.ExamID = rtrim(?1) AND m.Classification IS NOT NULL
ORDER BY 1;
