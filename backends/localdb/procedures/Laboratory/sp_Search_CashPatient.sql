-- params: @SearchText
-- Walk-in (cash) patients whose hospital number, or whose name as "LAST, FIRST MIDDLE", begins with
-- the text; at most 500, by name. Column 0 is the name (what the displayer copies into its search
-- box), column 1 the hospital number (the key of sp_Search_FullCashPatient); a walk-in's ID number
-- is its hospital number.
WITH a(t) AS (SELECT upper(trim(coalesce(?1, '')))),
     q(ln, c) AS (SELECT CASE WHEN instr(t, ',') > 0 THEN trim(substr(t, 1, instr(t, ',') - 1)) ELSE t END,
                         instr(t, ',') > 0 FROM a),
     k AS (
       SELECT HospNum FROM Patient_Data.tbCashPatient
        WHERE (SELECT t FROM a) <> '' AND HospNum >= (SELECT t FROM a) AND HospNum < (SELECT t FROM a) || char(1114111)
       UNION
       SELECT HospNum FROM Patient_Data.tbCashPatient WHERE LastName = (SELECT CASE WHEN c THEN ln END FROM q)
       UNION
       SELECT HospNum FROM Patient_Data.tbCashPatient
        WHERE LastName >= (SELECT CASE WHEN c THEN NULL ELSE ln END FROM q)
          AND LastName < (SELECT CASE WHEN c THEN NULL ELSE ln END FROM q) || char(1114111))
SELECT p.LastName || ', ' || p.FirstName || ' ' || p.MiddleName AS FullName, p.HospNum, p.HospNum AS IDNum
FROM k JOIN Patient_Data.tbCashPatient p ON p.HospNum = k.HospNum
WHERE p.HospNum LIKE (SELECT t FROM a) || '%'
   OR (p.LastName || ', ' || p.FirstName || ' ' || p.MiddleName) LIKE (SELECT t FROM a) || '%'
ORDER BY p.LastName, p.FirstName, p.HospNum
LIMIT 500;
