-- params: @ORNumber
-- Marks the paid request of an official receipt as processed by the laboratory.
INSERT INTO Billing.tbCashAssessmentProcessed (ORNumber, ProcessedDate, Times)
VALUES (trim(?1), getdate(), 1)
ON CONFLICT (ORNumber) DO UPDATE SET ProcessedDate = excluded.ProcessedDate, Times = Times + 1;
