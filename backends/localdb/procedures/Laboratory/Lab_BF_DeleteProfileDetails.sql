-- params: @ProfileID
-- Removes the member list of a profile (its save writes the list again).
DELETE FROM Build_File.tbCoLabProfile WHERE ExamID = ?1;
