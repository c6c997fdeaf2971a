-- params: @Department
-- The department's prepaid request lines not yet printed, one row per line, in the columns the
-- prepaid list reads by position: hospital number, visit, last, first and middle name, sex,
-- procedure, reference number, item code, request date, room, age, birth date, station, package.
SELECT l.HospNum, l.IDNum, coalesce(m.LastName, '') AS LastName, coalesce(m.FirstName, '') AS FirstName,
       coalesce(m.MiddleName, '') AS MiddleName, coalesce(m.Sex, '') AS Sex, coalesce(l.Description, l.ItemID) AS "Procedure",
       l.ReferenceNum AS RefNum, l.ItemID, general_date(l.RequestDate) AS RequestDate,
       coalesce(p.RoomID, 'OPD') AS Room,
       coalesce(laboratory_fn_labcomputeage(m.BirthDate, getdate()), m.Age, '') AS Age,
       m.BirthDate, coalesce(l.StationID, '') AS Station, coalesce(l.Package, '') AS Package
FROM Station.tbNurseLogbook l
LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = l.HospNum
LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = l.IDNum
WHERE l.RevenueID = ?1 AND l.RequestPrintDate IS NULL AND l.IsPrepaid = 1
ORDER BY l.RequestDate, l.ReferenceNum, l.LogbookID;
