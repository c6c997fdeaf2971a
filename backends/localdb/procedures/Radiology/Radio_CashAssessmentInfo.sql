-- params: @Option1, @Option2, @SearchText
-- Out-patients and walk-in (cash) patients for the cash assessments and the ledger. Option 1: 4 the
-- out-patient visits registered today, 5 every visit (previous consultations too); walk-ins either
-- way, under the ID number 'CASH'. Option 2: 1 the patients that match the text (admission or
-- hospital numbers beginning with it, or the name "LAST, FIRST", the last name whole once a comma
-- follows it, through the name indexes; at most 500); 2 the one patient the text names (a visit's
-- admission number or a walk-in's hospital number). Columns 0 to 4: ID number, hospital number,
-- last, first and middle name.
WITH a(t) AS (SELECT upper(trim(coalesce(?3, '')))),
     b(ln, r) AS (SELECT CASE WHEN instr(t, ',') > 0 THEN trim(substr(t, 1, instr(t, ',') - 1)) ELSE t END,
                         CASE WHEN instr(t, ',') > 0 THEN trim(substr(t, instr(t, ',') + 1)) ELSE '' END FROM a),
     -- c: a comma follows the last name, which is then whole (the first branch below); else the
     -- last name is a beginning (the second). The other branch's bound is null and reads nothing.
     q(ln, fn, c) AS (SELECT ln, CASE WHEN instr(r, ',') > 0 THEN trim(substr(r, 1, instr(r, ',') - 1)) ELSE r END,
                        (SELECT instr(t, ',') > 0 FROM a) FROM b),
     visits AS (
       SELECT o.IDNum, o.HospNum, o.AdmDate FROM Patient_Data.tbOutPatient o
        WHERE ?2 = '2' AND o.IDNum = (SELECT t FROM a)
       UNION
       SELECT o.IDNum, o.HospNum, o.AdmDate FROM Patient_Data.tbOutPatient o
        WHERE ?2 <> '2' AND o.IDNum >= (SELECT t FROM a) AND o.IDNum < (SELECT t FROM a) || char(1114111)
       UNION
       SELECT o.IDNum, o.HospNum, o.AdmDate FROM Patient_Data.tbMaster mm
         JOIN Patient_Data.tbOutPatient o ON o.HospNum = mm.HospNum
        WHERE ?2 <> '2'
          AND mm.LastName = (SELECT CASE WHEN c THEN ln END FROM q)
          AND mm.FirstName >= (SELECT fn FROM q) AND mm.FirstName < (SELECT fn FROM q) || char(1114111)
       UNION
       SELECT o.IDNum, o.HospNum, o.AdmDate FROM Patient_Data.tbMaster mm
         JOIN Patient_Data.tbOutPatient o ON o.HospNum = mm.HospNum
        WHERE ?2 <> '2'
          AND mm.LastName >= (SELECT CASE WHEN c THEN NULL ELSE ln END FROM q) AND mm.LastName < (SELECT CASE WHEN c THEN NULL ELSE ln END FROM q) || char(1114111)),
     walkins AS (
       SELECT HospNum FROM Patient_Data.tbCashPatient
        WHERE ?2 = '2' AND HospNum = (SELECT t FROM a)
       UNION
       SELECT HospNum FROM Patient_Data.tbCashPatient
        WHERE ?2 <> '2' AND HospNum >= (SELECT t FROM a) AND HospNum < (SELECT t FROM a) || char(1114111)
       UNION
       SELECT HospNum FROM Patient_Data.tbCashPatient
        WHERE ?2 <> '2'
          AND LastName = (SELECT CASE WHEN c THEN ln END FROM q)
          AND FirstName >= (SELECT fn FROM q) AND FirstName < (SELECT fn FROM q) || char(1114111)
       UNION
       SELECT HospNum FROM Patient_Data.tbCashPatient
        WHERE ?2 <> '2'
          AND LastName >= (SELECT CASE WHEN c THEN NULL ELSE ln END FROM q) AND LastName < (SELECT CASE WHEN c THEN NULL ELSE ln END FROM q) || char(1114111))
SELECT * FROM (
  SELECT v.IDNum AS IdNum, v.HospNum, m.LastName, m.FirstName, m.MiddleName, v.AdmDate, c.Company,
         m.CivilStatus AS CivilStatusId, m.BirthDate,
         coalesce(laboratory_fn_labcomputeage(m.BirthDate, getdate()), m.Age) AS Age, m.Sex, m.Barangay,
         m.HouseStreet, trim(coalesce(ad.Town, '') || ', ' || coalesce(ad.Province, ''), ', ') AS Address, m.ZipCode
  FROM visits v
  JOIN Patient_Data.tbMaster m ON m.HospNum = v.HospNum
  JOIN Patient_Data.tbOutPatient o ON o.IDNum = v.IDNum
  LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = o.AccountNum
  LEFT JOIN Build_File.tbCoAddress ad ON ad.ZipCode = m.ZipCode
  WHERE ?1 = '5' OR v.AdmDate >= date(getdate())
  UNION ALL
  SELECT 'CASH', w.HospNum, w.LastName, w.FirstName, w.MiddleName, w.DateRegistered, 'WALK-IN',
         w.CivilStatus, w.BirthDate,
         coalesce(laboratory_fn_labcomputeage(w.BirthDate, getdate()), w.Age), w.Sex, w.Barangay,
         w.HouseStreet, trim(coalesce(ad.Town, '') || ', ' || coalesce(ad.Province, ''), ', '), w.ZipCode
  FROM walkins k
  JOIN Patient_Data.tbCashPatient w ON w.HospNum = k.HospNum
  LEFT JOIN Build_File.tbCoAddress ad ON ad.ZipCode = w.ZipCode)
ORDER BY LastName, FirstName, AdmDate DESC
LIMIT 500;
