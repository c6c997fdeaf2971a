-- params: @TransType, @HospNum, @IDNum, @ItemID, @TransDate, @RevenueID, @RefNum, @Quantity, @Cost, @Amount, @UserID, @Remarks, @Value13, @Value14, @EncodedBy, @LocationID, @LocationTo, @Department, @Value19, @Value20, @Value21, @Value22, @Value23, @CreditMemo, @Value25, @Value26, @Value27, @Value28, @Value29, @Value30, @Value31, @Value32, @Value33
-- One stock card line. The inventory keeps more than the laboratory knows the meaning of; the
-- stand-in keeps the values the laboratory reads back.
INSERT INTO Inventory.tbInvStockCard
  (TransType, HospNum, IDNum, ItemID, TransDate, RevenueID, RefNum, Quantity, Amount, UserID, LocationID, CreditMemo, Remarks)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, coalesce(?8, 0), coalesce(?10, 0), ?11, ?16, ?24, ?12);
