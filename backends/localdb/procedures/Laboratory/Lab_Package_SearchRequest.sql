-- params: @LastName
-- The laboratory's package request lines not yet printed (of the patients whose last name begins
-- with the text, all when it is empty), in the columns of Lab_Prepaid_SearchRequest.
SELECT l.HospNum, l.IDNum, coalesce(m.LastName, '') AS LastName, coalesce(m.FirstName, '') AS FirstName,
       coalesce(m.MiddleName, '') AS MiddleName, coalesce(m.Sex, '') AS Sex, coalesce(l.Description, l.ItemID) AS "Procedure",
       l.ReferenceNum AS RefNum, l.ItemID, general_date(l.RequestDate) AS RequestDate,
       coalesce(p.RoomID, 'OPD') AS Room,
       coalesce(laboratory_fn_labcomputeage(m.BirthDate, getdate()), m.Age, '') AS Age,
       m.BirthDate, coalesce(l.StationID, '') AS Station, coalesce(l.Package, '') AS Package
FROM Station.tbNurseLogbook l
LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = l.HospNum
LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = l.IDNum
WHERE l.RevenueID = 'LB' AND l.RequestPrintDate IS NULL AND l.Package IS NOT NULL
  AND (coalesce(?1, '') = '' OR m.LastName LIKE ?1 || '%')
ORDER BY l.RequestDate, l.ReferenceNum, l.LogbookID;
