-- params: @Mode, @MedTechID, @LastName, @FirstName, @MiddleName, @LicenseNum, @Initial
-- Mode '1' adds the technologist of that employee code; a deactivated one comes back active with
-- his stored signature, an active one is never overwritten. Mode '2' updates the names, licence
-- number and initials of an active technologist. A blank code is never stored.
INSERT INTO Build_File.tbCoMedTech (MedTechID, LastName, FirstName, MiddleName, LicenseNum, Initial, Active)
SELECT ?2, ?3, ?4, ?5, ?6, ?7, 1
WHERE ?1 = '1' AND trim(?2) <> ''
ON CONFLICT (MedTechID) DO UPDATE SET
    LastName = excluded.LastName, FirstName = excluded.FirstName, MiddleName = excluded.MiddleName,
    LicenseNum = excluded.LicenseNum, Initial = excluded.Initial, Active = 1
WHERE tbCoMedTech.Active = 0;
UPDATE Build_File.tbCoMedTech
SET LastName = ?3, FirstName = ?4, MiddleName = ?5, LicenseNum = ?6, Initial = ?7
WHERE ?1 = '2' AND MedTechID = ?2 AND Active = 1;
