-- params: @SearchText
-- Admissions whose bill has been made (BillingDate set), for posting late charges: admission
-- numbers beginning with the text, or last names beginning with it, through the key and the name
-- index. One row per admission, newest admission first within a name; at most 500. The columns,
-- in this order: hospital number, admission number, last, first and middle name, room, admission
-- date, discharge date, billing date (not read), civil status code, sex, birth date, age, street,
-- barangay, town, province, account number, company, company class, and three spare columns.
WITH a(t) AS (SELECT upper(trim(coalesce(?1, '')))),
     v AS (
       SELECT p.* FROM Patient_Data.tbPatient p
        WHERE p.IDNum >= (SELECT t FROM a) AND p.IDNum < (SELECT t FROM a) || char(1114111)
       UNION
       SELECT p.* FROM Patient_Data.tbMaster mm JOIN Patient_Data.tbPatient p ON p.HospNum = mm.HospNum
        WHERE mm.LastName >= (SELECT t FROM a) AND mm.LastName < (SELECT t FROM a) || char(1114111))
SELECT v.HospNum, v.IDNum AS IdNum, m.LastName, m.FirstName, m.MiddleName, v.RoomID, v.AdmDate, v.DcrDate,
       v.BillingDate, m.CivilStatus, m.Sex, m.BirthDate, coalesce(m.Age, '') AS Age, m.HouseStreet, m.Barangay,
       coalesce(ad.Town, '') AS Town, coalesce(ad.Province, '') AS Province, coalesce(v.AccountNum, '') AS AccountNum,
       coalesce(c.Company, '') AS Company, coalesce(c.HMOClass, '') AS CompanyClassID,
       '' AS Spare1, '' AS Spare2, '' AS Spare3
FROM v
JOIN Patient_Data.tbMaster m ON m.HospNum = v.HospNum
LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = v.AccountNum
LEFT JOIN Build_File.tbCoAddress ad ON ad.ZipCode = m.ZipCode
WHERE v.BillingDate IS NOT NULL AND (SELECT t FROM a) <> ''
ORDER BY m.LastName, m.FirstName, v.AdmDate DESC
LIMIT 500
