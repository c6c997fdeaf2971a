-- params: @RevenueID, @AdviseNum, @ORNumber, @PatientName, @ItemID, @Amount, @Quantity, @RefundAmount, @UserID
-- One line of a credit-memo advice: a refunded cash line for the cashier to pay back against the
-- official receipt. The texts are kept trimmed.
INSERT INTO Billing.tbCashCMAdvise
    (RevenueID, AdviseNum, ORNumber, PatientName, ItemID, Amount, Quantity, RefundAmount, UserID, AdviseDate)
VALUES (trim(?1), trim(?2), trim(coalesce(?3, '')), trim(coalesce(?4, '')), trim(?5),
        coalesce(nullif(trim(?6), ''), 0), coalesce(nullif(trim(?7), ''), 1), coalesce(nullif(trim(?8), ''), 0),
        trim(coalesce(?9, '')), getdate());
