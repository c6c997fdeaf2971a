-- params: @RefNum, @IDNum
-- The reagents the inventory booked for the charge slip of a visit, in the order they were booked.
SELECT HospNum, IDNum AS IdNum, ItemID, RefNum, Quantity, Amount, LocationID AS locationid
FROM Laboratory.tbLabReagentUsage
WHERE RefNum = ?1 AND IDNum = ?2
ORDER BY UsageID;
