-- params: @Search, @ORNum
-- The request form's patient of a charge slip, found by the slip's number or the patient's last
-- name (first argument) or by the official-receipt number (second), the latest slip first. The
-- patient is a registered one or a walk-in cash patient. The age is worked out from the birth date
-- when there is one, the civil status is its text; dates are "mm/dd/yyyy" texts, empty when unknown.
SELECT s.IDNum AS IdNum, s.RefNum, coalesce(s.ORNumber, '') AS ORNum, s.HospNum,
       coalesce(m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName,
                w.LastName || ', ' || w.FirstName || ' ' || w.MiddleName) AS PatientName,
       coalesce(laboratory_fn_labcomputeage(coalesce(m.BirthDate, w.BirthDate), getdate()), nullif(m.Age, ''), w.Age, '') AS Age,
       coalesce(m.Sex, w.Sex) AS Sex, coalesce(p.RoomID, 'OPD') AS RoomID, coalesce(c.RoomClass, '') AS RoomClass,
       coalesce(m.HouseStreet, w.HouseStreet) AS HouseStreet, coalesce(m.Barangay, w.Barangay) AS Barangay,
       coalesce(m.ZipCode, w.ZipCode) AS ZipCode, coalesce(a.Province, '') AS Province,
       coalesce(CASE WHEN d.DoctorID IS NULL THEN s.DoctorName ELSE 'DR. ' || d.FirstName || ' ' || d.LastName END, '') AS Physician,
       coalesce(strftime('%m/%d/%Y', coalesce(m.BirthDate, w.BirthDate)), '') AS BirthDate,
       coalesce(strftime('%m/%d/%Y', coalesce(p.AdmDate, o.AdmDate)), '') AS AdmDate,
       CASE coalesce(m.CivilStatus, w.CivilStatus)
           WHEN '0' THEN 'Child' WHEN '1' THEN 'Single' WHEN '2' THEN 'Married' WHEN '3' THEN 'Widow'
           WHEN '4' THEN 'Separated' WHEN '5' THEN 'Divorced' ELSE coalesce(m.CivilStatus, w.CivilStatus, '') END AS CivilStatus
FROM (SELECT IDNum, RefNum, HospNum, max(ORNumber) AS ORNumber, max(DoctorID) AS DoctorID, max(DoctorName) AS DoctorName,
             max(LabMasterID) AS LastRow
      FROM (SELECT * FROM Laboratory.tbLabMaster WHERE trim(?1) <> '' AND RefNum = trim(?1)
            UNION
            SELECT * FROM Laboratory.tbLabMaster
            WHERE trim(?1) <> '' AND HospNum IN (SELECT HospNum FROM Patient_Data.tbMaster WHERE LastName = trim(?1)
                                                 UNION
                                                 SELECT HospNum FROM Patient_Data.tbCashPatient WHERE LastName = trim(?1))
            UNION
            SELECT * FROM Laboratory.tbLabMaster WHERE trim(?2) <> '' AND ORNumber = trim(?2))
      WHERE Cancelled = 0
      GROUP BY IDNum, RefNum, HospNum) s
LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = s.HospNum
LEFT JOIN Patient_Data.tbCashPatient w ON w.HospNum = s.HospNum AND m.HospNum IS NULL
LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = s.IDNum
LEFT JOIN Patient_Data.tbOutPatient o ON o.IDNum = s.IDNum
LEFT JOIN Build_File.tbCoRoom r ON r.RoomID = p.RoomID
LEFT JOIN Build_File.tbCoRoomClass c ON c.RoomClassID = r.RoomClassID
LEFT JOIN Build_File.tbCoAddress a ON a.ZipCode = coalesce(m.ZipCode, w.ZipCode)
LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = s.DoctorID
WHERE m.HospNum IS NOT NULL OR w.HospNum IS NOT NULL
ORDER BY s.LastRow DESC;
