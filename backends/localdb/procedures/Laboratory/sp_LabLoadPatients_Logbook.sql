-- params: @ChargeSlip, @ORNumber, @LastName, @HospNum, @IDNum, @PatientType
-- The visits that have laboratory requests, for the LRA logbook per patient: by charge slip, O.R.
-- number, ID number, hospital number or the beginning of the last name. Criteria left empty take no part; several given find the visits of any of them. Patient type
-- 0 admitted, 1 regular (out-patient and ER), 2 walk-in (cash) patient, 3 a charge slip was given.
WITH a(cs, orn, ln, hn, id, pt) AS (SELECT trim(coalesce(?1, '')), trim(coalesce(?2, '')), upper(trim(coalesce(?3, ''))), trim(coalesce(?4, '')), trim(coalesce(?5, '')), trim(coalesce(?6, ''))),
     k(LabMasterID) AS (
       SELECT LabMasterID FROM Laboratory.tbLabMaster WHERE RefNum = (SELECT nullif(cs, '') FROM a)
       UNION
       SELECT LabMasterID FROM Laboratory.tbLabMaster WHERE ORNumber = (SELECT nullif(orn, '') FROM a)
       UNION
       SELECT LabMasterID FROM Laboratory.tbLabMaster WHERE IDNum = (SELECT nullif(id, '') FROM a)
       UNION
       SELECT LabMasterID FROM Laboratory.tbLabMaster WHERE HospNum = (SELECT nullif(hn, '') FROM a)
       UNION
       SELECT lm.LabMasterID FROM Patient_Data.tbMaster m JOIN Laboratory.tbLabMaster lm ON lm.HospNum = m.HospNum
        WHERE m.LastName >= (SELECT nullif(ln, '') FROM a) AND m.LastName < (SELECT nullif(ln, '') FROM a) || char(1114111)
       UNION
       SELECT lm.LabMasterID FROM Patient_Data.tbCashPatient c JOIN Laboratory.tbLabMaster lm ON lm.HospNum = c.HospNum
        WHERE c.LastName >= (SELECT nullif(ln, '') FROM a) AND c.LastName < (SELECT nullif(ln, '') FROM a) || char(1114111))
SELECT lm.IDNum AS "Adm. #", lm.HospNum AS "Hosp. #", coalesce(m.LastName, c.LastName, '') AS "Last Name",
       coalesce(m.FirstName, c.FirstName, '') AS "First Name", coalesce(m.MiddleName, c.MiddleName, '') AS "Middle Name"
FROM k
JOIN Laboratory.tbLabMaster lm ON lm.LabMasterID = k.LabMasterID
LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = lm.HospNum
LEFT JOIN Patient_Data.tbCashPatient c ON c.HospNum = lm.HospNum
WHERE lm.Cancelled = 0
  -- the patient type sorts the patients of a name; a charge slip, an O.R. number, an ID number or a
  -- hospital number names the visit or the person whatever the type
  AND ((SELECT pt FROM a) = '3' OR (SELECT cs FROM a) <> '' OR (SELECT orn FROM a) <> '' OR (SELECT id FROM a) <> ''
       OR (SELECT hn FROM a) <> ''
       OR ((SELECT pt FROM a) = '0' AND lm.PatientType = 'I')
       OR ((SELECT pt FROM a) = '1' AND lm.PatientType <> 'I' AND c.HospNum IS NULL)
       OR ((SELECT pt FROM a) = '2' AND c.HospNum IS NOT NULL))
GROUP BY lm.IDNum, lm.HospNum
ORDER BY 3, 4, max(lm.RequestDate) DESC;
