-- params: @CSNum, @ItemID
-- One charged item of a charge slip (in-patient or out-patient charges, not cancelled): its
-- quantity, the exam's name (or the reader's name for a fee), the amount and the revenue code.
SELECT c.Quantity,
       coalesce(e.LabExam, d.LastName || ', ' || d.FirstName, c.ItemID) AS Examination,
       c.Amount, c.RevenueID
FROM (SELECT BillID, RefNum, ItemID, Quantity, Amount, RevenueID, 1 AS Src FROM Billing.tbBillDailyBill WHERE Cancelled = 0
      UNION ALL
      SELECT BillID, RefNum, ItemID, Quantity, Amount, RevenueID, 2 AS Src FROM Billing.tbBillOPDailyOut WHERE Cancelled = 0) c
LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = c.ItemID AND c.RevenueID = 'LB'
LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = c.ItemID
WHERE c.RefNum = ?1 AND c.ItemID = ?2
ORDER BY c.Src, c.BillID
LIMIT 1;
