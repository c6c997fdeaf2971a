-- params: @StartDate, @EndDate, @LastName, @SectionID
-- The requests processed from the start date to the end date (whole days, dates as the workstation
-- writes them), of one section (all for an empty id) and of patients whose last name begins with
-- the text (all for an empty text), oldest first. The status: 'R' cancelled, 'V' verified, 'W' with
-- a result, 'X' processed. A cash request shows its official receipt in place of the charge slip.
-- RevokeLock is not blank for a request whose bill is closed: it can no longer be revoked here.
SELECT lm.HospNum, lm.IDNum AS IdNum,
       coalesce(m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName,
                c.LastName || ', ' || c.FirstName || ' ' || c.MiddleName, lm.HospNum) AS PatientName,
       lm.ItemID, coalesce(e.LabExam, lm.ItemID) AS ItemDescription,
       general_date(lm.RequestDate) AS TransDate,
       CASE WHEN lm.Cancelled = 1 THEN 'R' WHEN lm.ResultStatus = 'V' THEN 'V'
            WHEN lm.ResultStatus = 'R' THEN 'W' ELSE 'X' END AS Status,
       coalesce(lm.RoomID, '') AS RoomID, coalesce(lm.DoctorID, '') AS DoctorID,
       strftime('%m/%d/%Y', coalesce(m.BirthDate, c.BirthDate)) AS BirthDate,
       coalesce(m.Age, c.Age, '') AS Age, coalesce(m.Sex, c.Sex, '') AS Sex,
       CASE WHEN coalesce(lm.ORNumber, '') <> '' AND lm.RefNum LIKE 'LB%' THEN lm.ORNumber ELSE lm.RefNum END AS ChargeSlip,
       CASE WHEN p.BillingDate IS NOT NULL OR o.BillingDate IS NOT NULL THEN 'BILLED' ELSE '' END AS RevokeLock
FROM Laboratory.tbLabMaster lm
LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = lm.HospNum
LEFT JOIN Patient_Data.tbCashPatient c ON c.HospNum = lm.HospNum
LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = lm.IDNum
LEFT JOIN Patient_Data.tbOutPatient o ON o.IDNum = lm.IDNum
LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = lm.ItemID
WHERE lm.RequestDate >= date(tsql_convert_datetime(?1, 0))
  AND lm.RequestDate < date(tsql_convert_datetime(?2, 0), '+1 day')
  AND (?4 = '' OR lm.SectionID = ?4)
  AND (?3 = '' OR coalesce(m.LastName, c.LastName, '') LIKE ?3 || '%')
ORDER BY lm.RequestDate, lm.LabMasterID;
