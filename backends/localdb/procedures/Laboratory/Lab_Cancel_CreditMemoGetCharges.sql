-- params: @RefNum
-- The charged items of a charge slip that a credit memo may take back, in the order they were
-- charged: 0 the billing line, 1 the slip, 2 the item code, 3 its description (the exam, or the
-- reader's name for a fee), 4 the charged quantity, 5 the charged amount, 6 the doctor of a fee
-- line (empty for the laboratory's own charge), 7 the revenue code, 8 the date charged, 9 who
-- charged it, 10 the visit. Credit lines are not listed.
SELECT c.BillID, c.RefNum, c.ItemID AS Code,
       coalesce(e.LabExam, d.LastName || ', ' || d.FirstName, c.ItemID) AS Description,
       c.Quantity, c.Amount,
       CASE WHEN c.RevenueID = 'LB' THEN '' ELSE coalesce(d.LastName || ', ' || d.FirstName, c.ItemID) END AS Doctor,
       c.RevenueID, strftime('%m/%d/%Y', c.TransDate) AS TransDate, c.UserID, c.IDNum
FROM (SELECT BillID, RefNum, ItemID, Quantity, Amount, RevenueID, TransDate, UserID, IDNum, 1 AS Src
      FROM Billing.tbBillDailyBill WHERE RefNum = ?1 AND Cancelled = 0 AND coalesce(BillingFlag, '') <> 'CM'
      UNION ALL
      SELECT BillID, RefNum, ItemID, Quantity, Amount, RevenueID, TransDate, UserID, IDNum, 2 AS Src
      FROM Billing.tbBillOPDailyOut WHERE RefNum = ?1 AND Cancelled = 0 AND coalesce(BillingFlag, '') <> 'CM') c
LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = c.ItemID AND c.RevenueID = 'LB'
LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = c.ItemID AND c.RevenueID <> 'LB'
ORDER BY c.Src, c.BillID;
