-- params: @RequestNum
-- One request (one exam line by its request number) whose result was entered, with what the wrong
-- result deletion shows and keeps: the date it was requested, the exam, the patient, the charge
-- slip, the visit and the hospital number. No row for an unknown number or one without a result.
SELECT lb.RequestNum, strftime('%m/%d/%Y', lm.RequestDate) AS ConvertedDate,
       coalesce(e.LabExam, lm.ItemID) AS LabExam,
       coalesce(m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName,
                c.LastName || ', ' || c.FirstName || ' ' || c.MiddleName, lm.HospNum) AS PatientName,
       lm.RefNum, lm.IDNum AS IdNum, lm.HospNum, lm.ItemID AS LabExamID
FROM Laboratory.tbLabLogBook lb
JOIN Laboratory.tbLabMaster lm ON lm.LabMasterID = lb.LabMasterID
LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = lm.ItemID
LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = lm.HospNum
LEFT JOIN Patient_Data.tbCashPatient c ON c.HospNum = lm.HospNum
WHERE lb.RequestNum = ?1 AND lb.Result IS NOT NULL AND lm.Cancelled = 0;
