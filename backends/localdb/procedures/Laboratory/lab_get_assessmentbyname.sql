-- params: @PatientName
-- The laboratory's cash assessments of the patients whose name ("LAST, FIRST MIDDLE") begins with
-- the text, whatever their date, in the columns of lab_get_assessment.
SELECT max(PatientName) AS "Patient Name", HospNum AS "Hosp. No.",
       general_date(min(TransDate)) AS "Date Assessed", RefNum AS "Assessment No.",
       printf('%.2f', sum(Amount) + sum(PF)) AS "Amount",
       CASE WHEN max(Cancelled) = 1 THEN 'REVOKED'
            WHEN max(ORNumber) IS NOT NULL THEN 'OR# ' || max(ORNumber)
            ELSE 'UNPAID' END AS "Status"
FROM Billing.tbCashAssessment
WHERE PatientName >= ?1 AND PatientName < ?1 || char(1114111) AND RevenueID = 'LB'
GROUP BY RefNum, HospNum
ORDER BY max(PatientName), min(TransDate) DESC;
