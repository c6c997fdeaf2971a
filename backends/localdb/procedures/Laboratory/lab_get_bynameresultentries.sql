-- params: @SectionID, @AllEntries, @LastName
-- The current result entries of one section for the patients whose last name begins with the text
-- (admitted and out-patients, and walk-in patients). @AllEntries '1' lists the exams that have a
-- result too; '0' only those still waiting for one. Columns by position: 5 the laboratory number,
-- 9 the exam code, 19 the patient type.
WITH t(v) AS (SELECT upper(trim(coalesce(?3, '')))),
     p(HospNum) AS (
       SELECT HospNum FROM Patient_Data.tbMaster
        WHERE LastName >= (SELECT v FROM t) AND LastName < (SELECT v FROM t) || char(1114111)
       UNION
       SELECT HospNum FROM Patient_Data.tbCashPatient
        WHERE LastName >= (SELECT v FROM t) AND LastName < (SELECT v FROM t) || char(1114111)),
     k(LabMasterID) AS (SELECT lm.LabMasterID FROM p JOIN Laboratory.tbLabMaster lm ON lm.HospNum = p.HospNum)
SELECT lm.HospNum AS "Hosp. #", lm.IDNum AS "Adm. #", lm.RefNum AS "C.S. #", coalesce(lm.RoomID, '') AS "Room",
       coalesce(m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName,
                c.LastName || ', ' || c.FirstName || ' ' || c.MiddleName, '') AS "Patient Name",
       lb.RequestNum AS "RequestNum",
       general_date(lm.RequestDate) AS "Request Date",
       CASE WHEN lm.Stat = 'Y' THEN 'STAT' ELSE 'ROUTINE' END AS "Priority",
       coalesce(e.LabExam, lm.ItemID) AS "Examination",
       lm.ItemID AS "LabExamID",
       coalesce(sp.Specimen, '') AS "Specimen",
       coalesce(d.LastName || ', ' || d.FirstName, lm.DoctorName, '') AS "Doctor",
       coalesce(m.Sex, c.Sex, '') AS "Sex",
       coalesce(laboratory_fn_labcomputeage(coalesce(m.BirthDate, c.BirthDate), getdate()), m.Age, c.Age, '') AS "Age",
       coalesce(s.LabSection, '') AS "Section",
       coalesce(lm.UserID, '') AS "Charged By",
       coalesce(lm.ORNumber, '') AS "O.R. #",
       lm.Quantity AS "Qty",
       CASE lm.ResultStatus WHEN 'V' THEN 'VERIFIED' WHEN 'R' THEN 'WITH RESULT' ELSE 'PENDING' END AS "Status",
       CASE WHEN lm.PatientType = 'I' THEN 'IN-PATIENT' WHEN c.HospNum IS NOT NULL THEN 'CASH'
            ELSE 'OUT-PATIENT' END AS "Type"
FROM k
JOIN Laboratory.tbLabMaster lm ON lm.LabMasterID = k.LabMasterID
JOIN Laboratory.tbLabLogBook lb ON lb.LabMasterID = lm.LabMasterID
LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = lm.HospNum
LEFT JOIN Patient_Data.tbCashPatient c ON c.HospNum = lm.HospNum
LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = lm.DoctorID
LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = lm.ItemID
LEFT JOIN Build_File.tbCoLabSection s ON s.LabSectionID = lm.SectionID
LEFT JOIN Build_File.tbCoLabSpecimen sp ON sp.SpecimenID = lm.SpecimenID
WHERE lm.SectionID = ?1 AND lm.Cancelled = 0 AND (?2 = '1' OR lm.ResultStatus IS NULL)
ORDER BY lm.RequestDate, lb.RequestNum;
