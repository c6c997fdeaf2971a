-- params: @RefNum
-- The lines of a charge slip that are still charged, for its reprints: a charged slip's laboratory
-- master lines (a reader's fee is part of its exam's amount), or an assessment's lines. No row means
-- that every line was taken back.
SELECT "trans. date", "charge slip no.", Remarks, Room, HospNum, IdNum, Doctor, Code, Examination, Quantity, Amount
FROM (
    SELECT lm.RequestDate AS "trans. date", lm.RefNum AS "charge slip no.", lm.Remarks, lm.RoomID AS Room,
           lm.HospNum, lm.IDNum AS IdNum,
           coalesce(CASE WHEN d.DoctorID IS NULL THEN lm.DoctorName ELSE 'DR. ' || d.FirstName || ' ' || d.LastName END, '') AS Doctor,
           lm.ItemID AS Code, coalesce(e.LabExam, lm.ItemID) AS Examination, lm.Quantity,
           printf('%.2f', lm.Amount + lm.PF) AS Amount, 1 AS Src, lm.LabMasterID AS Ord
    FROM Laboratory.tbLabMaster lm
    LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = lm.ItemID
    LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = lm.DoctorID
    WHERE lm.RefNum = ?1 AND lm.Cancelled = 0
    UNION ALL
    SELECT ca.TransDate, ca.RefNum, ca.Remarks, 'OPD', ca.HospNum, ca.IDNum,
           coalesce(CASE WHEN d.DoctorID IS NULL THEN ca.DoctorName ELSE 'DR. ' || d.FirstName || ' ' || d.LastName END, ''),
           ca.ItemID, coalesce(e.LabExam, r.LastName || ', ' || r.FirstName, ca.ItemID), ca.Quantity,
           printf('%.2f', ca.Amount), 2, ca.AssessmentID
    FROM Billing.tbCashAssessment ca
    LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = ca.ItemID AND ca.RevenueID = 'LB'
    LEFT JOIN Build_File.tbCoDoctor r ON r.DoctorID = ca.ItemID AND ca.RevenueID = 'PF'
    LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = ca.DoctorID
    WHERE ca.RefNum = ?1 AND ca.Cancelled = 0
      AND NOT EXISTS (SELECT 1 FROM Laboratory.tbLabMaster x WHERE x.RefNum = ?1)
)
ORDER BY Src, Ord;
