-- params: @EmployeeID
-- Clears the request-form rows that one user staged on this workstation; what the user staged on
-- another workstation stays for that workstation's form.
DELETE FROM Laboratory.tbLabRequestForm WHERE Workstation = host_name() AND EmployeeID = ?1;
