-- params: @IDNum, @WindowsUser
-- The laboratory's discharge notice of one admission with the patient's hospital data: names,
-- numbers, admission date, room, attending doctor, the notice and, once cleared, the clearing. The
-- newest notice first. The workstation's user is not used.
SELECT m.LastName, m.FirstName, m.MiddleName, p.HospNum, p.IDNum AS IdNum, p.AdmDate, p.RoomID,
       d.LastName || ', ' || d.FirstName || ' ' || d.MiddleName AS Doctor,
       n.NoticeDate, n.OrderedDate, n.DischargeNurse, n.Remarks, n.UserId, n.ClearDate, n.ClearRemarks
FROM Station.tbNurseDischargeNotice n
JOIN Patient_Data.tbPatient p ON p.IDNum = n.IDNum
JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = p.AttendingDr1
WHERE n.IDNum = ?1 AND n.RevenueID = 'LB'
ORDER BY n.NoticeDate DESC;
