-- params: @ChargeSlip
-- A row when the charge-slip number is already used by a laboratory master row.
SELECT RefNum FROM Laboratory.tbLabMaster WHERE RefNum = ?1 LIMIT 1;
