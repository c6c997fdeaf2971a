-- params: @EmployeeID, @RightCode, @Active, @GrantedBy, @Remarks
-- Grants one laboratory right code to an employee (replacing a grant of the same code).
INSERT OR REPLACE INTO Laboratory.tbLabPasswordMain (EmployeeID, RightCode, Active, GrantedBy, DateGranted)
VALUES (?1, ?2, CASE WHEN ?3 IN (1, '1', 'True', 'true', -1) THEN 1 ELSE 0 END, nullif(?4, ''), getdate());
