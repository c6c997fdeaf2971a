-- params: @RefNum, @HospNum
-- Revokes an unpaid assessment: every line of the number for the patient; a paid line stays.
UPDATE Billing.tbCashAssessment SET Cancelled = 1
WHERE RefNum = ?1 AND HospNum = ?2 AND ORNumber IS NULL;
