-- params: @ExamID, @ReagentCode, @Quantity, @Status, @UserID, @Remarks
-- The quantity of one reagent that one exam consumes, added or changed.
INSERT INTO Laboratory.tbLabExamReagent (ExamID, ReagentCode, Quantity, Status, UserID, Remarks)
VALUES (rtrim(?1), rtrim(?2), ?3 + 0, ?4, ?5, ifnull(?6, ''))
ON CONFLICT (ExamID, ReagentCode) DO UPDATE SET
    Quantity = excluded.Quantity, Status = excluded.Status, UserID = excluded.UserID, Remarks = excluded.Remarks;
