-- params: @IDNum
-- The details of one visit, an in-patient admission or an out-patient/ER visit: the person, the room
-- and its class and station, the attending physician, the paying company and the pre-paid package
-- the visit is under (PackageID empty when none).
SELECT p.HospNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName, m.Sex,
       coalesce(laboratory_fn_labcomputeage(m.BirthDate, getdate()), m.Age) AS Age, m.CivilStatus,
       p.RoomID, r.RoomClassID AS RoomClass, m.HouseStreet, m.Barangay, m.ZipCode,
       d.LastName || ', ' || d.FirstName AS Physician, r.StationID, c.Company, p.AttendingDr1 AS PhysicianID,
       coalesce(p2.Package, '') AS PackageID, coalesce(p2.Package, '') AS Package,
       m.BirthDate AS Birthday, p.AdmDate
FROM Patient_Data.tbPatient p
JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
LEFT JOIN Patient_Data.tbPatient2 p2 ON p2.IDNum = p.IDNum
LEFT JOIN Build_File.tbCoRoom r ON r.RoomID = p.RoomID
LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = p.AttendingDr1
LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = p.AccountNum
WHERE p.IDNum = ?1
UNION ALL
SELECT o.HospNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName, m.Sex,
       coalesce(laboratory_fn_labcomputeage(m.BirthDate, getdate()), m.Age), m.CivilStatus,
       CASE WHEN coalesce(o.ERNum, '') <> '' THEN 'ER' ELSE 'OPD' END, 'A', m.HouseStreet, m.Barangay, m.ZipCode,
       d.LastName || ', ' || d.FirstName, CASE WHEN coalesce(o.ERNum, '') <> '' THEN 'ER' ELSE 'OPD' END,
       c.Company, o.DoctorID, '', '', m.BirthDate, o.AdmDate
FROM Patient_Data.tbOutPatient o
JOIN Patient_Data.tbMaster m ON m.HospNum = o.HospNum
LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = o.DoctorID
LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = o.AccountNum
WHERE o.IDNum = ?1;
