-- params: @SearchText
-- Registered out-patient and ER visits whose admission number, or whose name as "LAST, FIRST
-- MIDDLE", begins with the text; newest visit first within a name, at most 500. Column 0 is the
-- name (what the displayer copies into its search box), column 1 the admission number (the key of
-- sp_Search_FullRegisteredOPD). An empty text lists from the first name on.
WITH a(t) AS (SELECT upper(trim(coalesce(?1, '')))),
     -- the last name: whole before a comma, else the text is a beginning of it
     q(ln, c) AS (SELECT CASE WHEN instr(t, ',') > 0 THEN trim(substr(t, 1, instr(t, ',') - 1)) ELSE t END,
                         instr(t, ',') > 0 FROM a),
     v AS (
       SELECT o.IDNum FROM Patient_Data.tbOutPatient o
        WHERE (SELECT t FROM a) <> '' AND o.IDNum >= (SELECT t FROM a) AND o.IDNum < (SELECT t FROM a) || char(1114111)
       UNION
       SELECT o.IDNum FROM Patient_Data.tbMaster mm JOIN Patient_Data.tbOutPatient o ON o.HospNum = mm.HospNum
        WHERE mm.LastName = (SELECT CASE WHEN c THEN ln END FROM q)
       UNION
       SELECT o.IDNum FROM Patient_Data.tbMaster mm JOIN Patient_Data.tbOutPatient o ON o.HospNum = mm.HospNum
        WHERE mm.LastName >= (SELECT CASE WHEN c THEN NULL ELSE ln END FROM q)
          AND mm.LastName < (SELECT CASE WHEN c THEN NULL ELSE ln END FROM q) || char(1114111))
SELECT m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS FullName, o.IDNum AS IdNum,
       strftime('%m/%d/%Y', o.AdmDate) AS AdmDate, strftime('%m/%d/%Y', o.BillingDate) AS BillingDate, o.HospNum
FROM v
JOIN Patient_Data.tbOutPatient o ON o.IDNum = v.IDNum
JOIN Patient_Data.tbMaster m ON m.HospNum = o.HospNum
WHERE o.IDNum LIKE (SELECT t FROM a) || '%'
   OR (m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName) LIKE (SELECT t FROM a) || '%'
ORDER BY m.LastName, m.FirstName, o.AdmDate DESC
LIMIT 500;
