-- params: @ExamID
-- The machines (or procedures) that perform an exam: code, description and classification digit
-- ('0' manual, '1' semi-automatic, '2' automated). An empty exam id lists the machines kept for no
-- exam in particular. Trailing blanks of the id do not count, as the server compares.
SELECT ReagentCode AS Code, Reagent AS Description, Classification
FROM Build_File.tbCoLabReagents
WHERE InvItemID = rtrim(?1)
ORDER BY ReagentCode;
