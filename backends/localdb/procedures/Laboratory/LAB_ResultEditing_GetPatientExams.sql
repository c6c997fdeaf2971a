-- params: @HospNum, @ChargeSlip
-- The exams of a person that have a result, of one charge slip or (empty) of every visit, newest
-- first; "Verified By" is empty while the result waits for verification.
SELECT lm.ItemID AS "Code", coalesce(e.LabExam, lm.ItemID) AS "Examination",
       general_date(lm.RequestDate) AS "Date Requested",
       general_date(lm.VerifiedDate) AS "Date Verified",
       CASE WHEN lm.ResultStatus = 'V' THEN coalesce(mt.FirstName || ' ' || mt.LastName, lm.VerifiedBy, '') ELSE '' END
           AS "Verified By",
       lb.RequestNum AS "Lab. #"
FROM Laboratory.tbLabMaster lm
JOIN Laboratory.tbLabLogBook lb ON lb.LabMasterID = lm.LabMasterID
LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = lm.ItemID
LEFT JOIN Build_File.tbCoMedTech mt ON mt.MedTechID = lm.VerifiedBy
WHERE lm.HospNum = trim(?1) AND (trim(coalesce(?2, '')) = '' OR lm.RefNum = trim(?2))
  AND lm.Cancelled = 0 AND lm.ResultStatus IN ('R', 'V')
ORDER BY lm.RequestDate DESC, lb.RequestNum;
