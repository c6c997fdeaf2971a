-- params: @Mode, @Station, @WindowsUser = NULL
-- The emergency room's requests still pending, one row per line, for the laboratory (mode '1' or '3') or the blood bank
-- ('2' or '4'), oldest first. The workstation's user is not used.
SELECT c.RequestNum, c.IDNum, c.HospNum, m.LastName || ', ' || m.FirstName || ' ' || coalesce(m.MiddleName, '') AS PatientName,
       c.StationID, c.RoomID, c.ItemID, e.LabExam AS Description, c.Quantity, c.Amount, c.Stat, c.RequestDate,
       c.RequestingNurse, c.Remarks
FROM Station.tbNurseCommunicationFile c
LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = c.HospNum
LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = c.ItemID
WHERE c.RevenueID = CASE WHEN ?1 IN ('2', '4') THEN 'BBK' ELSE 'LB' END
  AND c.RecordStatus IS NULL AND c.ProcessedDate IS NULL AND c.ItemID <> '00'
  AND c.StationID = 'ER'
ORDER BY c.RequestDate;
