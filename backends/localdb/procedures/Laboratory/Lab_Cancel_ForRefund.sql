-- params: @RequestNum, @UserID
-- Cancels a paid cash request line for refund, by the key the refund window's list gives it: a
-- laboratory master line (its number) is marked cancelled by the user with the remark "REFUND"; an
-- assessment line not posted yet ('CA' and its number) is marked cancelled with the same remark. A
-- line already cancelled or refunded, or one that does not exist, is refused, so that none is
-- refunded twice.
SELECT laboratory_fn_labraiseerror('Request ' || ?1 || ' is already cancelled or refunded.')
WHERE NOT EXISTS (SELECT 1 FROM Laboratory.tbLabMaster
                  WHERE ?1 NOT LIKE 'CA%' AND LabMasterID = CAST(?1 AS INTEGER) AND Cancelled = 0)
  AND NOT EXISTS (SELECT 1 FROM Billing.tbCashAssessment
                  WHERE ?1 LIKE 'CA%' AND AssessmentID = CAST(substr(?1, 3) AS INTEGER) AND Cancelled = 0);
UPDATE Laboratory.tbLabMaster
SET Cancelled = 1, CancelledBy = ?2, CancelledDate = getdate(), Remarks = 'REFUND'
WHERE ?1 NOT LIKE 'CA%' AND LabMasterID = CAST(?1 AS INTEGER) AND Cancelled = 0;
UPDATE Billing.tbCashAssessment SET Cancelled = 1, Remarks = 'REFUND'
WHERE ?1 LIKE 'CA%' AND AssessmentID = CAST(substr(?1, 3) AS INTEGER) AND Cancelled = 0;
