-- params: @ItemID, @Description, @Quantity, @Amount, @Remarks, @UserID
-- One staged line of a user's charge slip, after the lines already staged.
INSERT INTO Laboratory.tbLabChargeSlip (UserId, ItemID, Description, Quantity, Amount, Remarks)
VALUES (?6, coalesce(?1, ''), coalesce(?2, ''), coalesce(nullif(?3, ''), 1), coalesce(nullif(?4, ''), 0), coalesce(?5, ''));
