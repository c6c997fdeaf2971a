-- params: @IDNum
-- The details of one visit, an in-patient admission, an out-patient/ER visit or a walk-in's visit
-- ("T", the walk-in's hospital number and "C"): the person, the room
-- and its class and station, the attending physician, the paying company and the pre-paid package
-- the visit is under (PackageID empty when none), the province of the address, and the visit's last
-- charge slip (RefNum) with its O.R. number.
SELECT p.HospNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName, m.Sex,
       coalesce(laboratory_fn_labcomputeage(m.BirthDate, getdate()), m.Age) AS Age, m.CivilStatus,
       p.RoomID, r.RoomClassID AS RoomClass, m.HouseStreet, m.Barangay, m.ZipCode,
       d.LastName || ', ' || d.FirstName AS Physician, r.StationID, c.Company, p.AttendingDr1 AS PhysicianID,
       coalesce(p2.Package, '') AS PackageID, coalesce(p2.Package, '') AS Package,
       m.BirthDate AS Birthday, p.AdmDate, coalesce(ad.Province, '') AS Province,
       coalesce((SELECT RefNum FROM Laboratory.tbLabMaster WHERE IDNum = p.IDNum AND Cancelled = 0
                 ORDER BY LabMasterID DESC LIMIT 1), '') AS RefNum,
       coalesce((SELECT ORNumber FROM Laboratory.tbLabMaster WHERE IDNum = p.IDNum AND Cancelled = 0
                 ORDER BY LabMasterID DESC LIMIT 1), '') AS ORNum
FROM Patient_Data.tbPatient p
JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
LEFT JOIN Patient_Data.tbPatient2 p2 ON p2.IDNum = p.IDNum
LEFT JOIN Build_File.tbCoRoom r ON r.RoomID = p.RoomID
LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = p.AttendingDr1
LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = p.AccountNum
LEFT JOIN Build_File.tbCoAddress ad ON ad.ZipCode = m.ZipCode
WHERE p.IDNum = ?1
UNION ALL
SELECT o.HospNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName, m.Sex,
       coalesce(laboratory_fn_labcomputeage(m.BirthDate, getdate()), m.Age), m.CivilStatus,
       CASE WHEN coalesce(o.ERNum, '') <> '' THEN 'ER' ELSE 'OPD' END, 'A', m.HouseStreet, m.Barangay, m.ZipCode,
       d.LastName || ', ' || d.FirstName, CASE WHEN coalesce(o.ERNum, '') <> '' THEN 'ER' ELSE 'OPD' END,
       c.Company, o.DoctorID, '', '', m.BirthDate, o.AdmDate, coalesce(ad.Province, ''),
       coalesce((SELECT RefNum FROM Laboratory.tbLabMaster WHERE IDNum = o.IDNum AND Cancelled = 0
                 ORDER BY LabMasterID DESC LIMIT 1), ''),
       coalesce((SELECT ORNumber FROM Laboratory.tbLabMaster WHERE IDNum = o.IDNum AND Cancelled = 0
                 ORDER BY LabMasterID DESC LIMIT 1), '')
FROM Patient_Data.tbOutPatient o
JOIN Patient_Data.tbMaster m ON m.HospNum = o.HospNum
LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = o.DoctorID
LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = o.AccountNum
LEFT JOIN Build_File.tbCoAddress ad ON ad.ZipCode = m.ZipCode
WHERE o.IDNum = ?1
UNION ALL
SELECT w.HospNum, w.LastName || ', ' || w.FirstName || ' ' || w.MiddleName, w.Sex,
       coalesce(laboratory_fn_labcomputeage(w.BirthDate, getdate()), w.Age), w.CivilStatus,
       'OPD', 'A', w.HouseStreet, w.Barangay, w.ZipCode, '', 'OPD', '', '', '', '', w.BirthDate, w.DateRegistered,
       coalesce(ad.Province, ''),
       coalesce((SELECT RefNum FROM Laboratory.tbLabMaster WHERE IDNum = ?1 AND Cancelled = 0
                 ORDER BY LabMasterID DESC LIMIT 1), ''),
       coalesce((SELECT ORNumber FROM Laboratory.tbLabMaster WHERE IDNum = ?1 AND Cancelled = 0
                 ORDER BY LabMasterID DESC LIMIT 1), '')
FROM Patient_Data.tbCashPatient w
LEFT JOIN Build_File.tbCoAddress ad ON ad.ZipCode = w.ZipCode
WHERE ?1 LIKE 'T%C' AND w.HospNum = substr(?1, 2, length(?1) - 2);
