-- params:
-- The laboratory's default pathologist of today's weekday.
SELECT d.DoctorID, d.LastName, d.FirstName
FROM Laboratory.tbLabDefaultPathologist p
JOIN Build_File.tbCoDoctor d ON d.DoctorID = p.DoctorID
WHERE p.DayCode = CAST(strftime('%w', getdate()) AS int) + 1;
