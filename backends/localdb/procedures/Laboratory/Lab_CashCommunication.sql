-- params: @Department, @Station, @Mode = 0
-- Mode 1: how many walk-in (cash) assessments of the department are paid and not yet printed, in
-- the column Count of one row.
-- Otherwise: the paid lines of the department's assessments for the paid cash list, one row per
-- line: those not yet printed, whenever paid, and those printed that were paid in the last seven
-- days; for a search text (the second argument), only the patients whose name begins with it or
-- the assessment or hospital number that equals it. The list's columns come first, in its order;
-- Count is empty on them.
SELECT NULL AS TransDate, NULL AS HospNum, NULL AS PatientName, NULL AS ItemID, NULL AS ExamName, NULL AS Quantity,
       NULL AS Amount, NULL AS RefNum, NULL AS ChargeSlip, NULL AS OrNumber, NULL AS Initial, NULL AS Printed,
       count(DISTINCT RefNum) AS "Count"
FROM Billing.tbCashAssessment
WHERE ?3 = 1 AND RevenueID = ?1 AND PRINTED = 'N' AND PaidDate IS NOT NULL AND Cancelled = 0
HAVING ?3 = 1
UNION ALL
SELECT * FROM (
    SELECT general_date(a.TransDate) AS TransDate, a.HospNum, a.PatientName, a.ItemID,
           coalesce(e.LabExam, a.ItemID) AS ExamName, a.Quantity, printf('%.2f', a.Amount) AS Amount, a.RefNum,
           coalesce(a.ChargeSlip, '') AS ChargeSlip, coalesce(a.ORNumber, '') AS OrNumber,
           coalesce(a.UserID, '') AS Initial, a.PRINTED AS Printed, NULL AS "Count"
    FROM Billing.tbCashAssessment a
    LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = a.ItemID
    WHERE coalesce(?3, 0) <> 1 AND a.RevenueID = ?1 AND a.Cancelled = 0 AND a.PaidDate IS NOT NULL
      AND (a.PRINTED = 'N' OR (a.PRINTED = 'Y' AND a.PaidDate >= date(getdate(), '-7 days')))
      AND (trim(coalesce(?2, '')) = '' OR a.PatientName LIKE trim(?2) || '%' OR a.RefNum = trim(?2)
           OR a.HospNum = trim(?2))
    ORDER BY a.PaidDate, a.RefNum, a.LineNo);
