-- params: @IdNum, @RefNum, @ItemID, @UserID, @Quantity, @Amount, @QtyIssued
-- Credits a charged item of a visit: a credit line (the quantity and amount taken back, negative,
-- billing flag 'CM') beside the charge on the visit's bill. A charge that the visit does not carry
-- is refused, so that a credit never stands without its charge; so is a credit that, with the
-- credits the charge already carries, would take back more units or more money than were charged.
SELECT laboratory_fn_labraiseerror('Item ' || ?3 || ' of charge slip ' || ?2 || ' is not charged to ' || ?1 || '.')
WHERE NOT EXISTS (SELECT 1 FROM Billing.tbBillDailyBill
                  WHERE RefNum = ?2 AND ItemID = ?3 AND IDNum = ?1 AND Cancelled = 0 AND coalesce(BillingFlag, '') <> 'CM')
  AND NOT EXISTS (SELECT 1 FROM Billing.tbBillOPDailyOut
                  WHERE RefNum = ?2 AND ItemID = ?3 AND IDNum = ?1 AND Cancelled = 0 AND coalesce(BillingFlag, '') <> 'CM');
SELECT laboratory_fn_labraiseerror('Item ' || ?3 || ' of charge slip ' || ?2 || ' would be credited more than was charged to ' || ?1 || '.')
FROM (SELECT coalesce(sum(CASE WHEN cm THEN 0 ELSE Quantity END), 0) AS chargedQty,
             coalesce(sum(CASE WHEN cm THEN -Quantity ELSE 0 END), 0) AS creditedQty,
             coalesce(sum(CASE WHEN cm THEN 0 ELSE Amount END), 0) AS chargedAmt,
             coalesce(sum(CASE WHEN cm THEN -Amount ELSE 0 END), 0) AS creditedAmt
      FROM (SELECT Quantity, Amount, coalesce(BillingFlag, '') = 'CM' AS cm FROM Billing.tbBillDailyBill
            WHERE RefNum = ?2 AND ItemID = ?3 AND IDNum = ?1 AND Cancelled = 0
            UNION ALL
            SELECT Quantity, Amount, coalesce(BillingFlag, '') = 'CM' AS cm FROM Billing.tbBillOPDailyOut
            WHERE RefNum = ?2 AND ItemID = ?3 AND IDNum = ?1 AND Cancelled = 0)) t
WHERE t.creditedQty + coalesce(nullif(?5, ''), 0) > t.chargedQty
   OR t.creditedAmt + coalesce(nullif(?6, ''), 0) > t.chargedAmt + 0.00005;
INSERT INTO Billing.tbBillDailyBill
    (HospNum, IDNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID, RoomID, PatientType, DoctorID, BillingFlag, StudyID)
SELECT HospNum, IDNum, getdate(), RevenueID, ItemID, -coalesce(nullif(?5, ''), 0), RefNum, -coalesce(nullif(?6, ''), 0),
       ?4, RoomID, PatientType, DoctorID, 'CM', StudyID
FROM Billing.tbBillDailyBill
WHERE RefNum = ?2 AND ItemID = ?3 AND IDNum = ?1 AND Cancelled = 0 AND coalesce(BillingFlag, '') <> 'CM'
ORDER BY BillID LIMIT 1;
INSERT INTO Billing.tbBillOPDailyOut
    (HospNum, IDNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID, RoomID, PatientType, DoctorID, BillingFlag, StudyID)
SELECT HospNum, IDNum, getdate(), RevenueID, ItemID, -coalesce(nullif(?5, ''), 0), RefNum, -coalesce(nullif(?6, ''), 0),
       ?4, RoomID, PatientType, DoctorID, 'CM', StudyID
FROM Billing.tbBillOPDailyOut
WHERE RefNum = ?2 AND ItemID = ?3 AND IDNum = ?1 AND Cancelled = 0 AND coalesce(BillingFlag, '') <> 'CM'
  AND NOT EXISTS (SELECT 1 FROM Billing.tbBillDailyBill
                  WHERE RefNum = ?2 AND ItemID = ?3 AND IDNum = ?1 AND Cancelled = 0 AND coalesce(BillingFlag, '') <> 'CM')
ORDER BY BillID LIMIT 1;
