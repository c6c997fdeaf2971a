-- params: @HospNum, @IDNum
-- The heading of a patient's statement of account for one visit, an admission or an out-patient
-- visit: account, name, address, company, dates and times of admission, discharge and billing, room
-- and its rate, attending doctor.
SELECT coalesce(p.AccountNum, '') AS AccountNum,
       m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName,
       m.HouseStreet AS address1, nullif(trim(coalesce(m.Barangay, '') || ' ' || coalesce(ad.Town, '')), '') AS Address2,
       c.Company, p.HospNum,
       strftime('%m/%d/%Y', p.AdmDate) AS AdmDate, strftime('%m/%d/%Y', p.DcrDate) AS DcrDate,
       p.RoomID, r.RoomRate,
       strftime('%H:%M', p.AdmDate) AS AdmTime, strftime('%H:%M', p.DcrDate) AS DcrTime,
       strftime('%m/%d/%Y', p.BillingDate) AS BillDate, strftime('%H:%M', p.BillingDate) AS Billtime,
       d.LastName || ', ' || d.FirstName AS Doctorname
FROM Patient_Data.tbPatient p
JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
LEFT JOIN Build_File.tbCoAddress ad ON ad.ZipCode = m.ZipCode
LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = p.AccountNum
LEFT JOIN Build_File.tbCoRoom r ON r.RoomID = p.RoomID
LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = p.AttendingDr1
WHERE p.IDNum = ?2 AND p.HospNum = ?1
UNION ALL
SELECT coalesce(o.AccountNum, ''), m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName,
       m.HouseStreet, nullif(trim(coalesce(m.Barangay, '') || ' ' || coalesce(ad.Town, '')), ''),
       c.Company, o.HospNum, strftime('%m/%d/%Y', o.AdmDate), NULL,
       CASE WHEN coalesce(o.ERNum, '') <> '' THEN 'ER' ELSE 'OPD' END, 0,
       strftime('%H:%M', o.AdmDate), NULL, strftime('%m/%d/%Y', o.BillingDate), strftime('%H:%M', o.BillingDate),
       d.LastName || ', ' || d.FirstName
FROM Patient_Data.tbOutPatient o
JOIN Patient_Data.tbMaster m ON m.HospNum = o.HospNum
LEFT JOIN Build_File.tbCoAddress ad ON ad.ZipCode = m.ZipCode
LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = o.AccountNum
LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = o.DoctorID
WHERE o.IDNum = ?2 AND o.HospNum = ?1;
