-- params: @Flag, @HospNum, @LastName, @FirstName, @MiddleName, @HouseStreet, @Barangay, @ZipCode, @Sex, @BirthDate, @CivilStatus, @Age
-- Stores a walk-in under a hospital number the caller took from the walk-in counter: flag '0' adds
-- the patient, flag '1' (a patient with that number appeared meanwhile) overwrites that row. An
-- empty birth date is stored as none.
UPDATE Patient_Data.tbCashPatient
   SET LastName = ?3, FirstName = ?4, MiddleName = ?5, HouseStreet = ?6, Barangay = ?7, ZipCode = ?8, Sex = ?9,
       BirthDate = nullif(?10, ''), CivilStatus = ?11, Age = ?12
 WHERE ?1 = '1' AND HospNum = ?2;
INSERT INTO Patient_Data.tbCashPatient
    (HospNum, LastName, FirstName, MiddleName, HouseStreet, Barangay, ZipCode, Sex, BirthDate, CivilStatus, Age, DateRegistered)
SELECT ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, nullif(?10, ''), ?11, ?12, getdate()
 WHERE ?1 <> '1' OR NOT EXISTS (SELECT 1 FROM Patient_Data.tbCashPatient WHERE HospNum = ?2);
