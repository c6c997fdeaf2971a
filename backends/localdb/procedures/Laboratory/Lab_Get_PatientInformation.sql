-- params: @RequestNum
-- The header of one laboratory request (an exam under its "Lab #"): the patient (admitted,
-- out-patient or walk-in), the visit, the requesting doctor, the exam and its section, and whether
-- its result is verified (ResultVerified 1). No row for an unknown number.
SELECT lm.HospNum, lm.IDNum AS IdNum,
       coalesce(m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName,
                c.LastName || ', ' || c.FirstName || ' ' || c.MiddleName, '') AS PatientName,
       coalesce(m.Sex, c.Sex, '') AS Sex,
       coalesce(laboratory_fn_labcomputeage(coalesce(m.BirthDate, c.BirthDate), getdate()), m.Age, c.Age, '') AS Age,
       coalesce(m.CivilStatus, c.CivilStatus, '') AS CivilStatus,
       coalesce(lm.RoomID, '') AS RoomID, coalesce(r.RoomClassID, '') AS Class,
       coalesce(r.StationID, CASE WHEN lm.PatientType = 'I' THEN '' ELSE coalesce(lm.RoomID, '') END) AS Ward,
       lm.RequestDate,
       coalesce(d.LastName || ', ' || d.FirstName, lm.DoctorName, '') AS Doctor,
       CASE WHEN lm.Stat = 'Y' THEN 'STAT' ELSE 'ROUTINE' END AS Rush,
       lm.RefNum,
       CASE WHEN lm.Transplant <> 0 THEN 'YES' ELSE 'NO' END AS Transplant,
       CASE WHEN lm.Dialysis <> 0 THEN 'YES' ELSE 'NO' END AS Dialysis,
       nullif(lm.ORNumber, '') AS ORNum,
       coalesce(e.LabExam, lm.ItemID) AS ExamName,
       coalesce(s.LabSection, lm.SectionID, '') AS LabSection,
       CASE WHEN lm.ResultStatus = 'V' THEN 1 ELSE 0 END AS ResultVerified,
       sp.Specimen,
       strftime('%m/%d/%Y', coalesce(m.BirthDate, c.BirthDate)) AS BirthDate,
       coalesce(lm.SectionID, '') AS SectionID, lm.ItemID AS Code,
       coalesce(e.FormType, '') AS FormType, coalesce(e.ValueType, '') AS ValueType,
       coalesce(s.Pathologist, '') AS Pathologist, coalesce(lm.SpecimenID, '') AS SpecimenID,
       coalesce(rd.LastName || ', ' || rd.FirstName, '') AS Reader, coalesce(lm.ReaderID, '') AS ReaderID,
       coalesce(d.LastName || ', ' || d.FirstName, lm.DoctorName, '') AS Physician,
       coalesce(lm.DoctorID, '') AS PhysicianID
FROM Laboratory.tbLabLogBook lb
JOIN Laboratory.tbLabMaster lm ON lm.LabMasterID = lb.LabMasterID
LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = lm.HospNum
LEFT JOIN Patient_Data.tbCashPatient c ON c.HospNum = lm.HospNum
LEFT JOIN Build_File.tbCoRoom r ON r.RoomID = lm.RoomID
LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = lm.DoctorID
LEFT JOIN Build_File.tbCoDoctor rd ON rd.DoctorID = lm.ReaderID
LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = lm.ItemID
LEFT JOIN Build_File.tbCoLabSection s ON s.LabSectionID = lm.SectionID
LEFT JOIN Build_File.tbCoLabSpecimen sp ON sp.SpecimenID = lm.SpecimenID
WHERE lb.RequestNum = ?1;
