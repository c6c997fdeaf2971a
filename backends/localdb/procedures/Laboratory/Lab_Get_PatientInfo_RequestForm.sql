-- params: @Search, @ORNum
-- The request form's patient of a charge slip, found by the slip's number or the patient's last
-- name (first argument) or by the official-receipt number (second), the latest slip first. Dates
-- are "mm/dd/yyyy" texts, empty when unknown.
SELECT s.IDNum AS IdNum, s.RefNum, coalesce(s.ORNumber, '') AS ORNum, s.HospNum,
       m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName,
       coalesce(m.Age, '') AS Age, m.Sex, coalesce(p.RoomID, 'OPD') AS RoomID, coalesce(c.RoomClass, '') AS RoomClass,
       m.HouseStreet, m.Barangay, m.ZipCode, coalesce(a.Province, '') AS Province,
       coalesce(CASE WHEN d.DoctorID IS NULL THEN s.DoctorName ELSE 'DR. ' || d.FirstName || ' ' || d.LastName END, '') AS Physician,
       coalesce(strftime('%m/%d/%Y', m.BirthDate), '') AS BirthDate,
       coalesce(strftime('%m/%d/%Y', coalesce(p.AdmDate, o.AdmDate)), '') AS AdmDate,
       m.CivilStatus
FROM (SELECT IDNum, RefNum, HospNum, max(ORNumber) AS ORNumber, max(DoctorID) AS DoctorID, max(DoctorName) AS DoctorName,
             max(LabMasterID) AS LastRow
      FROM (SELECT * FROM Laboratory.tbLabMaster WHERE trim(?1) <> '' AND RefNum = trim(?1)
            UNION
            SELECT * FROM Laboratory.tbLabMaster
            WHERE trim(?1) <> '' AND HospNum IN (SELECT HospNum FROM Patient_Data.tbMaster WHERE LastName = trim(?1))
            UNION
            SELECT * FROM Laboratory.tbLabMaster WHERE trim(?2) <> '' AND ORNumber = trim(?2))
      WHERE Cancelled = 0
      GROUP BY IDNum, RefNum, HospNum) s
JOIN Patient_Data.tbMaster m ON m.HospNum = s.HospNum
LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = s.IDNum
LEFT JOIN Patient_Data.tbOutPatient o ON o.IDNum = s.IDNum
LEFT JOIN Build_File.tbCoRoom r ON r.RoomID = p.RoomID
LEFT JOIN Build_File.tbCoRoomClass c ON c.RoomClassID = r.RoomClassID
LEFT JOIN Build_File.tbCoAddress a ON a.ZipCode = m.ZipCode
LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = s.DoctorID
ORDER BY s.LastRow DESC;
