-- params: @Department, @SearchText
-- The paid cash assessments of the department whose lines the laboratory has not yet processed,
-- one row per line, for the paid-assessment list: the patient's name, the official receipt and the
-- exam code where the list reads them (columns 2, 3 and 4 after the list's own first column). Only
-- the patients whose name begins with the search text, or the receipt that equals it (all for an
-- empty text).
SELECT general_date(a.PaidDate) AS PaidDate, a.PatientName, a.ORNumber AS OrNumber, a.ItemID,
       coalesce(e.LabExam, a.ItemID) AS ExamName, printf('%.2f', a.Amount) AS Amount, a.RefNum, a.HospNum,
       a.IDNum, coalesce(a.DoctorName, '') AS DoctorName, a.Quantity
FROM Billing.tbCashAssessment a
LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = a.ItemID
WHERE a.RevenueID = ?1 AND a.PRINTED IN ('N', 'Y') AND a.PaidDate IS NOT NULL AND a.Cancelled = 0
  AND coalesce(a.ORNumber, '') <> ''
  AND NOT EXISTS (SELECT 1 FROM Billing.tbCashAssessmentProcessed x WHERE x.ORNumber = a.ORNumber)
  AND (coalesce(?2, '') = '' OR a.PatientName LIKE ?2 || '%' OR a.ORNumber = ?2)
ORDER BY a.PaidDate, a.ORNumber, a.LineNo;
