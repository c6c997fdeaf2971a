-- params: @CurrentOnly, @SearchKind, @SearchText
-- Walk-in (cash) patients. Search kind '1': hospital numbers beginning with the text; '0': the
-- name, "LAST, FIRST" (the last name whole once a comma follows it and the first name a beginning;
-- without a comma a beginning of the last name), through the name index. The first argument is
-- not used. The hospital number comes first (the pick list hands it back). At most 500 patients.
WITH a(t) AS (SELECT upper(trim(coalesce(?3, '')))),
     b(ln, r) AS (SELECT CASE WHEN instr(t, ',') > 0 THEN trim(substr(t, 1, instr(t, ',') - 1)) ELSE t END,
                         CASE WHEN instr(t, ',') > 0 THEN trim(substr(t, instr(t, ',') + 1)) ELSE '' END FROM a),
     -- c: a comma follows the last name, which is then whole (the first branch below); else the
     -- last name is a beginning (the second). The other branch's bound is null and reads nothing.
     q(ln, fn, c) AS (SELECT ln, CASE WHEN instr(r, ',') > 0 THEN trim(substr(r, 1, instr(r, ',') - 1)) ELSE r END,
                        (SELECT instr(t, ',') > 0 FROM a) FROM b),
     k AS (
       SELECT HospNum FROM Patient_Data.tbCashPatient
        WHERE ?2 = '1' AND HospNum >= (SELECT t FROM a) AND HospNum < (SELECT t FROM a) || char(1114111)
       UNION ALL
       SELECT HospNum FROM Patient_Data.tbCashPatient
        WHERE ?2 <> '1'
          AND LastName = (SELECT CASE WHEN c THEN ln END FROM q)
          AND FirstName >= (SELECT fn FROM q) AND FirstName < (SELECT fn FROM q) || char(1114111)
       UNION ALL
       SELECT HospNum FROM Patient_Data.tbCashPatient
        WHERE ?2 <> '1'
          AND LastName >= (SELECT CASE WHEN c THEN NULL ELSE ln END FROM q) AND LastName < (SELECT CASE WHEN c THEN NULL ELSE ln END FROM q) || char(1114111))
SELECT c.HospNum, c.LastName, c.FirstName, c.MiddleName, c.Sex, c.BirthDate,
       coalesce(laboratory_fn_labcomputeage(c.BirthDate, getdate()), c.Age) AS Age,
       c.HouseStreet, c.Barangay, ad.Town, ad.Province, c.CivilStatus
FROM k JOIN Patient_Data.tbCashPatient c ON c.HospNum = k.HospNum
LEFT JOIN Build_File.tbCoAddress ad ON ad.ZipCode = c.ZipCode
ORDER BY c.LastName, c.FirstName, c.HospNum
LIMIT 500;
