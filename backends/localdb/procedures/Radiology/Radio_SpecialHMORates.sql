-- params: @ItemID, @RevenueID, @HMOCode
-- Rate: the special HMO's rate of an item of a revenue centre.
SELECT Rate FROM Radiology.tbRadioSpecialHMORates
WHERE ItemID = ?1 AND RevenueID = ?2 AND HMOCode = ?3;
