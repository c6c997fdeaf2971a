-- params: @HospNum, @LastName, @FirstName, @MiddleName, @BirthDate, @Age, @Sex, @CivilStatus, @Address1, @Address2, @ZipCode
-- Corrects a walk-in's master record; the hospital number never changes. An empty birth date is
-- stored as none. Like the hospital's procedure it returns no rows.
UPDATE Patient_Data.tbCashPatient
   SET LastName = ?2, FirstName = ?3, MiddleName = ?4,
       BirthDate = CASE WHEN ?5 = '' THEN NULL
                        ELSE substr(?5, 7, 4) || '-' || substr(?5, 1, 2) || '-' || substr(?5, 4, 2) || ' 00:00:00' END,
       Age = ?6, Sex = ?7, CivilStatus = ?8, HouseStreet = ?9, Barangay = ?10, ZipCode = ?11
 WHERE HospNum = ?1;
