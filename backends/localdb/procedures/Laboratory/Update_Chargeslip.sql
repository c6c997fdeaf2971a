-- params: @EmployeeID, @ChargeSlip
-- Stores the last used number of an employee's own charge-slip series, creating the series when
-- the employee has none, so that @ChargeSlip + 1 is the employee's next number.
INSERT INTO Laboratory.tbChargeslip (EmployeeID, ChargeSlip) VALUES (?1, CAST(?2 AS INTEGER))
ON CONFLICT(EmployeeID) DO UPDATE SET ChargeSlip = excluded.ChargeSlip;
