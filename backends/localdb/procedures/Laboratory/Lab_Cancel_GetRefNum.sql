-- params: @IdNum, @SectionID
-- The charge slips of a visit that still carry charges (in-patient or out-patient billing, not
-- cancelled, credit lines aside), one row each: the number, the date it was charged and who
-- charged it. An empty section id means every section; a section keeps the slips the laboratory
-- posted in it.
SELECT c.RefNum, strftime('%m/%d/%Y', min(c.TransDate)) AS TransDate, max(c.UserID) AS PreparedBy
FROM (SELECT RefNum, TransDate, UserID FROM Billing.tbBillDailyBill
      WHERE IDNum = ?1 AND Cancelled = 0 AND coalesce(BillingFlag, '') <> 'CM'
      UNION ALL
      SELECT RefNum, TransDate, UserID FROM Billing.tbBillOPDailyOut
      WHERE IDNum = ?1 AND Cancelled = 0 AND coalesce(BillingFlag, '') <> 'CM') c
WHERE coalesce(?2, '') = ''
   OR EXISTS (SELECT 1 FROM Laboratory.tbLabMaster lm WHERE lm.RefNum = c.RefNum AND lm.SectionID = ?2)
GROUP BY c.RefNum
ORDER BY min(c.TransDate), c.RefNum;
