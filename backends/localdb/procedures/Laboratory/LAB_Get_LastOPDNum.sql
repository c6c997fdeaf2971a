-- params:
-- The last walk-in number given.
SELECT lastopd FROM Patient_Data.tbLastWalkInNum LIMIT 1;
