-- params: @UserID, @RefNum, @ItemID, @Description, @RevenueID, @Amount, @Quantity
-- One staged line of a user's credit memo, after the lines already staged.
INSERT INTO Laboratory.tbLabCreditMemo (UserId, RefNum, ItemID, Description, RevenueID, Amount, Quantity)
VALUES (?1, coalesce(?2, ''), coalesce(?3, ''), coalesce(?4, ''), coalesce(?5, ''),
        coalesce(nullif(?6, ''), 0), coalesce(nullif(?7, ''), 0));
