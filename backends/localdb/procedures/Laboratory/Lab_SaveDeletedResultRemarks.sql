-- params: @RequestNum, @Remarks, @HospNum, @UserID, @LabExamID, @TransDate, @RefNum, @DateDeleted
-- Why the result of a request was deleted. The moment kept is the server's own; the workstation's
-- text of it is not read.
INSERT INTO Laboratory.tbLabDeletedResult (RequestNum, Remarks, HospNum, UserID, LabExamID, TransDate, RefNum, DateDeleted)
VALUES (?1, coalesce(?2, ''), ?3, ?4, ?5, ?6, ?7, getdate());
