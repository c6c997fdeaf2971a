-- params: @ExamID, @ItemID, @Quantity, @UserID, @MachineCode, @Active, @Wastage
-- One inventory item that one exam consumes on one machine.
INSERT INTO Laboratory.tbLabInvReagentPerExam (ExamID, MachineCode, ItemID, Quantity, UserID, Active, Wastage)
VALUES (rtrim(?1), rtrim(?5), rtrim(?2), ?3, ?4, ?6, ifnull(?7, ''));
