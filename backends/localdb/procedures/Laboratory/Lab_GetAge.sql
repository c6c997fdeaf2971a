-- params: @BirthDate
-- The age of a patient born on the date, today.
SELECT coalesce(laboratory_fn_labcomputeage(?1, getdate()), '0') AS Age
