-- params: @RefNum
-- The lines of a charge slip for the cancellation, refund and correction windows, twelve columns
-- read by position: date, exam code, examination, section, amount, status (the windows write its
-- name), the line's request number (the key of the cancellation and correction commands), status
-- code, quantity, specimen name and code, and the line's source ('M' a charged line of the
-- laboratory master, 'A' a cash assessment line not posted yet).
-- Status codes: 'R' cancelled, 'W' with a result, '1' paid at the cashier, 'X' charged and pending,
-- 'P' a reader's fee line of an assessment, '' assessed and not paid yet.
SELECT "Date", Code, Examination, Section, Amount, Status, "Request #", StatusCode, Quantity, Specimen, SpecimenID, Line
FROM (
    SELECT strftime('%m/%d/%Y', lm.RequestDate) AS "Date", lm.ItemID AS Code, coalesce(e.LabExam, lm.ItemID) AS Examination,
           coalesce(s.LabSection, lm.SectionID, '') AS Section, printf('%.2f', lm.Amount + lm.PF) AS Amount,
           CASE WHEN lm.Cancelled = 1 THEN 'R' WHEN lm.ResultStatus IS NOT NULL THEN 'W'
                WHEN coalesce(lm.ORNumber, '') <> '' THEN '1' ELSE 'X' END AS Status,
           CAST(lm.LabMasterID AS TEXT) AS "Request #",
           CASE WHEN lm.Cancelled = 1 THEN 'R' WHEN lm.ResultStatus IS NOT NULL THEN 'W'
                WHEN coalesce(lm.ORNumber, '') <> '' THEN '1' ELSE 'X' END AS StatusCode,
           lm.Quantity, coalesce(sp.Specimen, '') AS Specimen, coalesce(lm.SpecimenID, '') AS SpecimenID, 'M' AS Line,
           1 AS Src, lm.LabMasterID AS Ord
    FROM Laboratory.tbLabMaster lm
    LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = lm.ItemID
    LEFT JOIN Build_File.tbCoLabSection s ON s.LabSectionID = lm.SectionID
    LEFT JOIN Build_File.tbCoLabSpecimen sp ON sp.SpecimenID = lm.SpecimenID
    WHERE lm.RefNum = ?1
    UNION ALL
    SELECT strftime('%m/%d/%Y', ca.TransDate), ca.ItemID,
           coalesce(e.LabExam, d.LastName || ', ' || d.FirstName, ca.ItemID), coalesce(s.LabSection, ''),
           printf('%.2f', ca.Amount),
           CASE WHEN ca.Cancelled = 1 THEN 'R' WHEN ca.RevenueID = 'PF' THEN 'P'
                WHEN ca.ORNumber IS NOT NULL THEN '1' ELSE '' END,
           'CA' || ca.AssessmentID,
           CASE WHEN ca.Cancelled = 1 THEN 'R' WHEN ca.RevenueID = 'PF' THEN 'P'
                WHEN ca.ORNumber IS NOT NULL THEN '1' ELSE '' END,
           ca.Quantity, coalesce(sp.Specimen, ''), coalesce(ca.SpecimenID, ''), 'A', 2, ca.AssessmentID
    FROM Billing.tbCashAssessment ca
    LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = ca.ItemID AND ca.RevenueID = 'LB'
    LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = ca.ItemID AND ca.RevenueID = 'PF'
    LEFT JOIN Build_File.tbCoLabSection s ON s.LabSectionID = e.SectionID
    LEFT JOIN Build_File.tbCoLabSpecimen sp ON sp.SpecimenID = ca.SpecimenID
    WHERE ca.RefNum = ?1
      -- a paid assessment the laboratory posted shows as its charged lines
      AND NOT EXISTS (SELECT 1 FROM Laboratory.tbLabMaster x WHERE x.RefNum = ?1)
)
ORDER BY Src, Ord;
