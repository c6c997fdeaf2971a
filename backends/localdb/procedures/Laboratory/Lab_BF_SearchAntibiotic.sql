-- params:
-- The antibiotics build file's list: code, name, status letter, disk potency, gram flags.
SELECT Code, Description, Status, DiskPotency, GramPositive, GramNegative
FROM Build_File.tbCoAntibiotic
ORDER BY Code;
