-- params: @RefNum
-- The exam lines of one cash assessment in their order, for its slip; the readers' fee lines are
-- left out. The assessment lines name no package, so Package is empty.
SELECT a.ItemID AS Code, coalesce(e.LabExam, a.ItemID) AS Exam, a.Quantity AS Quantity,
       printf('%.2f', a.Amount) AS Amount, '' AS Package
FROM Billing.tbCashAssessment a
LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = a.ItemID
WHERE a.RefNum = ?1 AND a.RevenueID = 'LB'
ORDER BY a.LineNo, a.AssessmentID;
