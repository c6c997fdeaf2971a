-- params: @IDNum
-- One registered out-patient or ER visit by its admission number, as the displayer writes it into
-- the window that opened it: the numbers, the person, the account and the visit's dates.
SELECT o.IDNum AS IdNum, o.HospNum, coalesce(o.AccountNum, '') AS AccountNum, m.Sex, m.BirthDate,
       m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS FullName, m.LastName, m.FirstName,
       m.MiddleName, o.AdmDate, NULL AS DcrDate, o.BillingDate
FROM Patient_Data.tbOutPatient o
JOIN Patient_Data.tbMaster m ON m.HospNum = o.HospNum
WHERE o.IDNum = trim(?1);
