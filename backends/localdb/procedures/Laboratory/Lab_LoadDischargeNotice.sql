-- params: @WindowsUser
-- The laboratory's discharge notices: those waiting to be cleared, oldest first, then those cleared
-- today, so that a notice just cleared still shows, as cleared, in the list it was chosen from.
-- With the patient's name, room and admission number. The workstation's user is not used.
SELECT * FROM (
    SELECT n.NoticeID, n.IDNum AS IdNum, p.HospNum,
           m.LastName || ', ' || m.FirstName || ' ' || coalesce(m.MiddleName, '') AS PatientName,
           p.RoomID, n.StationID, n.NoticeDate, n.OrderedDate, n.DischargeNurse, n.Remarks, n.ClearDate
    FROM Station.tbNurseDischargeNotice n
    LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = n.IDNum
    LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
    WHERE n.RevenueID = 'LB' AND n.ClearDate IS NULL
    ORDER BY n.NoticeDate)
UNION ALL
SELECT * FROM (
    SELECT n.NoticeID, n.IDNum AS IdNum, p.HospNum,
           m.LastName || ', ' || m.FirstName || ' ' || coalesce(m.MiddleName, '') AS PatientName,
           p.RoomID, n.StationID, n.NoticeDate, n.OrderedDate, n.DischargeNurse, n.Remarks, n.ClearDate
    FROM Station.tbNurseDischargeNotice n
    LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = n.IDNum
    LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
    WHERE n.RevenueID = 'LB' AND n.ClearDate >= date(getdate())
    ORDER BY n.ClearDate);
