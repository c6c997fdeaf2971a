-- params: @ExamID, @MachineCode
-- Removes every item of one exam on one machine (the items are saved again whole).
DELETE FROM Laboratory.tbLabInvReagentPerExam
WHERE ExamID = rtrim(?1) AND MachineCode = rtrim(?2);
