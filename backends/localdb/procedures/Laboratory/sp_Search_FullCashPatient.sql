-- params: @HospNum
-- One walk-in (cash) patient by hospital number, as the displayer writes it into the out-patient
-- entry window. Walk-ins pay cash: they have no account.
SELECT p.HospNum, '' AS AccountNum, p.Sex, p.BirthDate, p.LastName, p.FirstName, p.MiddleName
FROM Patient_Data.tbCashPatient p
WHERE p.HospNum = trim(?1);
