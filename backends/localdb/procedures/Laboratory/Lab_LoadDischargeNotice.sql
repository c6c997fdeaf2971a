-- params: @WindowsUser
-- The laboratory's discharge notices waiting to be cleared, with the patient's name, oldest first.
-- The workstation's user is not used.
SELECT n.NoticeID, n.IDNum, p.HospNum, m.LastName || ', ' || m.FirstName || ' ' || coalesce(m.MiddleName, '') AS PatientName,
       n.StationID, n.NoticeDate, n.OrderedDate, n.DischargeNurse, n.Remarks
FROM Station.tbNurseDischargeNotice n
LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = n.IDNum
LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
WHERE n.RevenueID = 'LB' AND n.ClearDate IS NULL
ORDER BY n.NoticeDate;
