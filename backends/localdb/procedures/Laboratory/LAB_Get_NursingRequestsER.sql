-- params: @Mode, @LastName, @WindowsUser = NULL
-- The emergency room's pending requests for the laboratory (mode '1') or the blood bank ('2'), one
-- row per requested line, credit memos included, oldest first. The workstation's user is not used.
-- Columns by position, as the pending list reads them: 0 patient, 1 ID number, 2 exam, 3 STAT flag,
-- 4 hospital number, 5 room, 6 request time, 7 remarks, 8 requesting doctor, 9 item ('00' a credit
-- memo), 10 quantity, 11 request number, 12 amount, 13 requesting nurse, 14 requesting department,
-- 15 patient type, 16 dialysis index, 17 transplant index, 18 department asked, 19 printed flag.
SELECT coalesce(m.LastName || ', ' || m.FirstName || ' ' || coalesce(m.MiddleName, ''), c.HospNum) AS PatientName,
       c.IDNum, coalesce(e.LabExam, CASE WHEN c.ItemID = '00' THEN 'CREDIT MEMO: ' || coalesce(c.Remarks, '') ELSE c.ItemID END) AS Description,
       c.Stat, c.HospNum, c.RoomID, general_date(c.RequestDate) AS Requested, coalesce(c.Remarks, '') AS Remarks,
       c.DoctorID, c.ItemID, c.Quantity, c.RequestNum, c.Amount, coalesce(c.RequestingNurse, '') AS RequestingNurse,
       c.StationID AS RequestDepartmentID, c.PatientType, c.Dialysis, c.Transplant, c.RevenueID,
       coalesce(c.Printed, '') AS Printed
FROM Station.tbNurseCommunicationFile c
LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = c.HospNum
LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = c.ItemID
WHERE c.RevenueID = CASE WHEN ?1 IN ('2', '3') THEN 'BBK' ELSE 'LB' END
  AND c.RecordStatus IS NULL AND c.ProcessedDate IS NULL
  AND c.StationID = 'ER'
  AND (coalesce(?2, '') = '' OR m.LastName LIKE coalesce(?2, '') || '%')
ORDER BY c.RequestDate, c.CommID;
