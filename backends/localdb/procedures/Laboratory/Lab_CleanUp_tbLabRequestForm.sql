-- params: @EmployeeID
-- Clears the request-form rows staged by one user.
DELETE FROM Laboratory.tbLabRequestForm WHERE EmployeeID = ?1;
