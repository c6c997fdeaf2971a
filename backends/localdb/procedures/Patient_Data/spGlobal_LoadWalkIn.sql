-- params: @HospNum
-- One walk-in's master record for its maintenance window: names, birth date, age, sex, civil
-- status code, street, barangay, town and province, zip code.
SELECT c.HospNum, c.LastName, c.FirstName, c.MiddleName, c.BirthDate, nullif(c.Age, '') AS Age, c.Sex,
       c.CivilStatus AS CivilStatusId, c.HouseStreet AS address1, c.Barangay AS Address2,
       trim(coalesce(ad.Town, '') || ', ' || coalesce(ad.Province, ''), ', ') AS Address3, c.ZipCode
FROM Patient_Data.tbCashPatient c
LEFT JOIN Build_File.tbCoAddress ad ON ad.ZipCode = c.ZipCode
WHERE c.HospNum = ?1;
