-- params: @RefNum
-- The lines of one charge slip in their order, for a re-printed slip: a profile shows as its member
-- exams; a reader's fee is part of its exam's amount.
SELECT lm.RequestDate AS "trans. date", lm.RefNum AS "charge slip no.", lm.Remarks, lm.RoomID AS Room,
       lm.HospNum, lm.IDNum AS IdNum,
       coalesce(CASE WHEN d.DoctorID IS NULL THEN lm.DoctorName ELSE 'DR. ' || d.FirstName || ' ' || d.LastName END, '') AS Doctor,
       lm.ItemID AS Code, coalesce(e.LabExam, lm.ItemID) AS Examination, lm.Quantity,
       printf('%.2f', lm.Amount + lm.PF) AS Amount
FROM Laboratory.tbLabMaster lm
LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = lm.ItemID
LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = lm.DoctorID
WHERE lm.RefNum = ?1 AND lm.Cancelled = 0
ORDER BY lm.LabMasterID;
