-- params: @Mode, @Code, @Description, @Classification, @ExamID
-- Mode '0' adds a machine of the exam under its code; mode '1' changes the description and
-- classification of the machine of that code, which stays with the exam it belongs to.
INSERT INTO Build_File.tbCoLabReagents (ReagentCode, Reagent, Classification, Status, InvItemID)
SELECT ?2 + 0, ?3, ?4, 1, rtrim(?5) WHERE ?1 = '0';
UPDATE Build_File.tbCoLabReagents SET Reagent = ?3, Classification = ?4
WHERE ?1 = '1' AND ReagentCode = ?2 + 0;
