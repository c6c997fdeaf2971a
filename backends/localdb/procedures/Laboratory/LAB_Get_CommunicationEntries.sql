-- params:
-- The out-patient desk's laboratory requests still waiting, one row per requested exam, oldest
-- first, for an out-patient entry to take over ("Cash Link Entries"). Column 0 is the visit's ID
-- number, 1 the exam code, 5 the requested amount and 7 the request type (STAT or ROUTINE); the
-- others are shown. At most 500 rows.
SELECT c.IDNum AS IdNum, c.ItemID, c.RequestDate, coalesce(c.RequestingNurse, '') AS UserID,
       coalesce(m.LastName || ', ' || m.FirstName, '') AS FullName, c.Amount, c.Quantity,
       CASE WHEN c.Stat = 'Y' THEN 'STAT' ELSE 'ROUTINE' END AS RequestType
FROM Station.tbNurseCommunicationFile c
LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = c.HospNum
WHERE c.RevenueID = 'LB' AND c.RecordStatus IS NULL AND c.PatientType = 'O'
ORDER BY c.RequestDate, c.CommID
LIMIT 500;
