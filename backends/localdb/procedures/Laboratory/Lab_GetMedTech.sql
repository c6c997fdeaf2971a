-- params: @EmployeeID
-- Medtech: the medical technologist's name of an employee, as printed on slips and results.
SELECT trim(FirstName || ' ' || CASE WHEN MiddleName <> '' THEN substr(MiddleName, 1, 1) || '. ' ELSE '' END
            || LastName) AS Medtech
FROM Build_File.tbCoMedTech
WHERE MedTechID = ?1;
