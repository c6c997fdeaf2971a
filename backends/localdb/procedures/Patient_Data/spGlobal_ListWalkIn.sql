-- params: @SearchBy, @SearchText
-- Walk-in (cash) patients whose last name begins with the text (search by '0'; '1': hospital
-- numbers beginning with it), by name, through the name and number indexes. At most 500.
SELECT HospNum, LastName, FirstName, MiddleName, Sex, BirthDate
FROM Patient_Data.tbCashPatient
WHERE (?1 <> '1' AND LastName >= upper(trim(?2)) AND LastName < upper(trim(?2)) || char(1114111))
   OR (?1 = '1' AND HospNum >= upper(trim(?2)) AND HospNum < upper(trim(?2)) || char(1114111))
ORDER BY LastName, FirstName, HospNum
LIMIT 500;
