-- params: @Department, @Station, @Mode
-- Mode 1: how many walk-in (cash) assessments of the department are paid and not yet printed.
SELECT count(DISTINCT RefNum) AS "Count"
FROM Billing.tbCashAssessment
WHERE ?3 = 1 AND RevenueID = ?1 AND PRINTED = 'N' AND PaidDate IS NOT NULL AND Cancelled = 0;
