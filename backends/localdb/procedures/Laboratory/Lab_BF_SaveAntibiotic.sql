-- params: @Code, @Description, @DiskPotency, @Status, @UserID, @GramPositive, @GramNegative
-- A new antibiotic under its code, or the one of that code updated.
INSERT INTO Build_File.tbCoAntibiotic (Code, Description, DiskPotency, Status, UserID, GramPositive, GramNegative)
VALUES (?1 + 0, ?2, ?3, ?4, ?5, ?6, ?7)
ON CONFLICT (Code) DO UPDATE SET
    Description = excluded.Description, DiskPotency = excluded.DiskPotency, Status = excluded.Status,
    UserID = excluded.UserID, GramPositive = excluded.GramPositive, GramNegative = excluded.GramNegative;
