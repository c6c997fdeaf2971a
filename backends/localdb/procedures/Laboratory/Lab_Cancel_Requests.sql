-- params: @CashPatient, @RequestNum, @RefNum, @UserID, @Line
-- Takes back one line of a charge slip. A charged line ('M'): the master row is marked cancelled by
-- the user, and the patient's charge for it is taken off the bill: the exam's charge, or the
-- profile's once none of its member exams stays charged, and the reader's fee charged with it. An
-- assessment line ('A'): the line is marked cancelled. A line already cancelled, or one with a result, changes nothing.
-- The form ('Y' a cash patient) is kept for the callers; the tables tell the kinds apart.
UPDATE Billing.tbBillDailyBill SET Cancelled = 1
WHERE BillID = (SELECT b.BillID FROM Billing.tbBillDailyBill b JOIN Laboratory.tbLabMaster lm ON lm.RefNum = b.RefNum
                WHERE ?5 = 'M' AND lm.LabMasterID = CAST(?2 AS INTEGER) AND lm.RefNum = ?3 AND lm.Cancelled = 0 AND lm.ResultStatus IS NULL
                  AND b.Cancelled = 0 AND b.RevenueID = 'LB' AND b.ItemID = coalesce(lm.ProfileID, lm.ItemID)
                  AND NOT EXISTS (SELECT 1 FROM Laboratory.tbLabMaster o WHERE o.RefNum = lm.RefNum AND o.Cancelled = 0
                                    AND o.LabMasterID <> lm.LabMasterID AND o.ProfileID IS NOT NULL AND o.ProfileID = lm.ProfileID)
                ORDER BY b.BillID LIMIT 1);
UPDATE Billing.tbBillOPDailyOut SET Cancelled = 1
WHERE BillID = (SELECT b.BillID FROM Billing.tbBillOPDailyOut b JOIN Laboratory.tbLabMaster lm ON lm.RefNum = b.RefNum
                WHERE ?5 = 'M' AND lm.LabMasterID = CAST(?2 AS INTEGER) AND lm.RefNum = ?3 AND lm.Cancelled = 0 AND lm.ResultStatus IS NULL
                  AND b.Cancelled = 0 AND b.RevenueID = 'LB' AND b.ItemID = coalesce(lm.ProfileID, lm.ItemID)
                  AND NOT EXISTS (SELECT 1 FROM Laboratory.tbLabMaster o WHERE o.RefNum = lm.RefNum AND o.Cancelled = 0
                                    AND o.LabMasterID <> lm.LabMasterID AND o.ProfileID IS NOT NULL AND o.ProfileID = lm.ProfileID)
                ORDER BY b.BillID LIMIT 1);
UPDATE Billing.tbBillDailyBill SET Cancelled = 1
WHERE BillID = (SELECT b.BillID FROM Billing.tbBillDailyBill b JOIN Laboratory.tbLabMaster lm ON lm.RefNum = b.RefNum
                WHERE ?5 = 'M' AND lm.LabMasterID = CAST(?2 AS INTEGER) AND lm.RefNum = ?3 AND lm.Cancelled = 0 AND lm.ResultStatus IS NULL
                  AND b.Cancelled = 0 AND b.RevenueID <> 'LB' AND b.ItemID = lm.ReaderID
                ORDER BY b.BillID LIMIT 1);
UPDATE Billing.tbBillOPDailyOut SET Cancelled = 1
WHERE BillID = (SELECT b.BillID FROM Billing.tbBillOPDailyOut b JOIN Laboratory.tbLabMaster lm ON lm.RefNum = b.RefNum
                WHERE ?5 = 'M' AND lm.LabMasterID = CAST(?2 AS INTEGER) AND lm.RefNum = ?3 AND lm.Cancelled = 0 AND lm.ResultStatus IS NULL
                  AND b.Cancelled = 0 AND b.RevenueID <> 'LB' AND b.ItemID = lm.ReaderID
                ORDER BY b.BillID LIMIT 1);
UPDATE Laboratory.tbLabMaster SET Cancelled = 1, CancelledBy = ?4, CancelledDate = getdate()
WHERE ?5 = 'M' AND LabMasterID = CAST(?2 AS INTEGER) AND RefNum = ?3 AND Cancelled = 0 AND ResultStatus IS NULL;
UPDATE Billing.tbCashAssessment SET Cancelled = 1
WHERE ?5 = 'A' AND AssessmentID = CAST(substr(?2, 3) AS INTEGER) AND RefNum = ?3 AND Cancelled = 0;
