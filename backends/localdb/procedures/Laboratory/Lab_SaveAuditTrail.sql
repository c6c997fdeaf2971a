-- params: @RequestNum, @IDNum, @Action, @UserID
-- One line of the laboratory's audit of a request.
INSERT INTO Laboratory.tbLabAuditTrail (RequestNum, IDNum, Action, UserID, AuditDate)
VALUES (?1, ?2, ?3, ?4, getdate());
