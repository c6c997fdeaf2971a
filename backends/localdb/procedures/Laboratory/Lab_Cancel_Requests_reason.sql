-- params: @RequestNum, @UserID, @Reason, @Cash = ''
-- The reason a line was taken back, with who gave it and whether it was a cash patient's ('C').
INSERT INTO Laboratory.tbLabCancelReason (RequestNum, EmployeeID, Reason, CashFlag, DateCancelled)
VALUES (?1, ?2, coalesce(?3, ''), coalesce(?4, ''), getdate());
