-- params: @Department
-- The department's prepaid request lines not yet printed, one row each.
SELECT ReferenceNum, HospNum, IDNum, ItemID, Description, RequestDate
FROM Station.tbNurseLogbook
WHERE RevenueID = ?1 AND RequestPrintDate IS NULL AND IsPrepaid = 1
ORDER BY RequestDate;
