-- params:
-- The laboratory's cash assessments of the last seven days, one row per assessment number, latest
-- first: patient, hospital number, date, number, amount (fees included) and status ("OR# " and the
-- receipt once paid, "REVOKED" once revoked, "UNPAID" otherwise).
SELECT max(PatientName) AS "Patient Name", HospNum AS "Hosp. No.",
       general_date(min(TransDate)) AS "Date Assessed", RefNum AS "Assessment No.",
       printf('%.2f', sum(Amount) + sum(PF)) AS "Amount",
       CASE WHEN max(Cancelled) = 1 THEN 'REVOKED'
            WHEN max(ORNumber) IS NOT NULL THEN 'OR# ' || max(ORNumber)
            ELSE 'UNPAID' END AS "Status"
FROM Billing.tbCashAssessment
WHERE RevenueID = 'LB' AND TransDate >= datetime(getdate(), '-7 days')
GROUP BY RefNum, HospNum
ORDER BY min(TransDate) DESC, RefNum;
