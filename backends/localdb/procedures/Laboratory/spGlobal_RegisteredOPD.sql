-- params: @CurrentOnly, @SearchKind, @SearchText, @EROnly = '0'
-- Registered out-patient and ER visits, newest registration first within a name. Search kind '1':
-- admission numbers beginning with the text; '0' (and '5', the cash assessment's search): the
-- name, "LAST, FIRST" (the last name whole once a comma follows it and the first name a beginning;
-- without a comma a beginning of the last name), through the name index. Current only ('1'):
-- visits registered today. The first six columns are the pick list's (ER marker, admission number,
-- names, admission date); the rest are the visit look-up's. At most 500 visits. ER only ('1'):
-- the emergency-room visits alone, as spGlobal_RegisteredER lists them.
WITH a(t) AS (SELECT upper(trim(coalesce(?3, '')))),
     b(ln, r) AS (SELECT CASE WHEN instr(t, ',') > 0 THEN trim(substr(t, 1, instr(t, ',') - 1)) ELSE t END,
                         CASE WHEN instr(t, ',') > 0 THEN trim(substr(t, instr(t, ',') + 1)) ELSE '' END FROM a),
     -- c: a comma follows the last name, which is then whole (the first branch below); else the
     -- last name is a beginning (the second). The other branch's bound is null and reads nothing.
     q(ln, fn, c) AS (SELECT ln, CASE WHEN instr(r, ',') > 0 THEN trim(substr(r, 1, instr(r, ',') - 1)) ELSE r END,
                        (SELECT instr(t, ',') > 0 FROM a) FROM b),
     v AS (
       SELECT o.* FROM Patient_Data.tbOutPatient o
        WHERE ?2 = '1' AND o.IDNum >= (SELECT t FROM a) AND o.IDNum < (SELECT t FROM a) || char(1114111)
       UNION ALL
       SELECT o.* FROM Patient_Data.tbMaster mm JOIN Patient_Data.tbOutPatient o ON o.HospNum = mm.HospNum
        WHERE ?2 <> '1'
          AND mm.LastName = (SELECT CASE WHEN c THEN ln END FROM q)
          AND mm.FirstName >= (SELECT fn FROM q) AND mm.FirstName < (SELECT fn FROM q) || char(1114111)
       UNION ALL
       SELECT o.* FROM Patient_Data.tbMaster mm JOIN Patient_Data.tbOutPatient o ON o.HospNum = mm.HospNum
        WHERE ?2 <> '1'
          AND mm.LastName >= (SELECT CASE WHEN c THEN NULL ELSE ln END FROM q) AND mm.LastName < (SELECT CASE WHEN c THEN NULL ELSE ln END FROM q) || char(1114111))
SELECT CASE WHEN coalesce(v.ERNum, '') <> '' THEN '*' ELSE '' END AS ER,
       v.IDNum AS IdNum, m.LastName, m.FirstName, m.MiddleName, v.AdmDate,
       v.HospNum, coalesce(v.AccountNum, '') AS AccountNum, c.Company, NULL AS DcrDate, v.BillingDate,
       m.Sex, m.BirthDate,
       coalesce(laboratory_fn_labcomputeage(m.BirthDate, getdate()), m.Age) AS Age,
       m.HouseStreet, m.Barangay, ad.Town, ad.Province, m.CivilStatus,
       CASE WHEN coalesce(m.MSSClassification, '') = '' THEN 'P' ELSE 'S' END AS PatientType
FROM v
JOIN Patient_Data.tbMaster m ON m.HospNum = v.HospNum
LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = v.AccountNum
LEFT JOIN Build_File.tbCoAddress ad ON ad.ZipCode = m.ZipCode
WHERE (?4 <> '1' OR coalesce(v.ERNum, '') <> '') AND (?1 <> '1' OR v.AdmDate >= date(getdate()))
ORDER BY m.LastName, m.FirstName, v.AdmDate DESC
LIMIT 500;
