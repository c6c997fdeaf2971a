-- params: @ProfileID
-- The member exams of a profile in their order.
SELECT ItemID AS ExamID FROM Build_File.tbCoLabProfile WHERE ExamID = ?1 ORDER BY LineNo, ItemID;
