-- params: @DocNumber
-- The lines of one cost-center document, by its number exactly as given; no row when the number is
-- no laboratory document.
SELECT DocNumber, CostCenterID, CostCenter, ItemID, Description, Quantity, printf('%.2f', Amount) AS Amount,
       TransDate, UserID, coalesce(Remarks, '') AS Remarks
FROM Laboratory.tbLabCostCenterSlip
WHERE DocNumber = ?1
ORDER BY SlipLineID;
