-- params: @ProfileID, @ExamID, @LineNo, @SpecimenID, @UserID = NULL
-- One member exam of a profile at its line; the same exam sent again keeps its last line.
INSERT INTO Build_File.tbCoLabProfile (ExamID, ItemID, LineNo, SpecimenID, UserID)
VALUES (?1, ?2, ?3 + 0, coalesce(?4, ''), ?5)
ON CONFLICT (ExamID, ItemID) DO UPDATE SET
    LineNo = excluded.LineNo, SpecimenID = excluded.SpecimenID, UserID = excluded.UserID;
