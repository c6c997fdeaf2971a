-- params: @Code, @Description, @Status, @UserID, @GramPositive, @GramNegative
-- A new bacterium under its code, or the one of that code updated.
INSERT INTO Build_File.tbCoBacteria (Code, Description, Status, UserID, GramPositive, GramNegative)
VALUES (?1 + 0, ?2, ?3, ?4, ?5, ?6)
ON CONFLICT (Code) DO UPDATE SET
    Description = excluded.Description, Status = excluded.Status, UserID = excluded.UserID,
    GramPositive = excluded.GramPositive, GramNegative = excluded.GramNegative;
