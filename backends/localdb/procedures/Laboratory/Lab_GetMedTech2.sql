-- params:
-- The active medical technologists, by name: code, names, licence number and LIS initials. A
-- deactivated technologist keeps his row (old results still name him) but is no longer listed.
SELECT MedTechID, LastName, FirstName, MiddleName, LicenseNum AS [License Num], Initial AS [LIS Initials]
FROM Build_File.tbCoMedTech
WHERE Active = 1
ORDER BY LastName, FirstName, MedTechID;
