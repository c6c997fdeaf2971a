-- params: @StartDate, @EndDate, @SectionID
-- The results of one section entered from the start date to the end date (whole days, dates as the
-- workstation writes them) and not yet verified, oldest first.
SELECT lm.HospNum AS "Hosp.#",
       coalesce(m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName,
                c.LastName || ', ' || c.FirstName || ' ' || c.MiddleName) AS "patient name",
       lm.IDNum AS "Adm.#", lm.ItemID AS "Code", coalesce(e.LabExam, lm.ItemID) AS "LabExam",
       lb.RequestNum AS "RequestNum", general_date(lm.ResultDate) AS "Result Date",
       coalesce(e.FormType, '') AS "FormType", coalesce(lm.Barcode, '') AS "Accession #"
FROM Laboratory.tbLabMaster lm
JOIN Laboratory.tbLabLogBook lb ON lb.LabMasterID = lm.LabMasterID
LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = lm.HospNum
LEFT JOIN Patient_Data.tbCashPatient c ON c.HospNum = lm.HospNum
LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = lm.ItemID
WHERE lm.SectionID = ?3 AND lm.ResultStatus = 'R' AND lm.Cancelled = 0
  AND lm.ResultDate >= date(tsql_convert_datetime(?1, 0))
  AND lm.ResultDate < date(tsql_convert_datetime(?2, 0), '+1 day')
ORDER BY lm.ResultDate, lb.RequestNum;
