-- params: @HospNum
-- Amount: the unpaid bills of the person's earlier visits; no row when there are none.
SELECT sum(Amount) AS Amount
FROM Billing.tbBillOldAccounts
WHERE HospNum = ?1 AND Amount > 0
HAVING count(*) > 0;
