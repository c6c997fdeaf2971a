-- params: @FormType
-- The next control number of a histopathology form type ('0' cytology, '1' surgical pathology,
-- '2' renal biopsy): the type's counter goes up by one and its new value, after the type's prefix,
-- is the number ("CY-000124"). The counter is written before it is read, so two workstations never
-- get the same number; taken inside the caller's transaction, a save that fails gives it back. A
-- form type without a counter row gets no row.
UPDATE Laboratory.tbLabHistopathControlNum SET LastNumber = LastNumber + 1 WHERE FormType = ?1;
SELECT Prefix || '-' || printf('%06d', LastNumber) AS CNumber
FROM Laboratory.tbLabHistopathControlNum WHERE FormType = ?1;
