-- params: @HospNum, @IDNum, @TransDate, @RevenueID, @ItemID, @Quantity, @RefNum, @Amount, @UserID, @RoomID, @PatientType, @DoctorID, @BillingFlag, @StudyID
-- The blood bank's charge to the patient's account: in-patients' charges (patient type "I") to the
-- daily bill, the others' to the out-patient daily charges.
INSERT INTO Billing.tbBillDailyBill
  (HospNum, IDNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID, RoomID, PatientType, DoctorID,
   BillingFlag, StudyID)
SELECT trim(?1), trim(?2), ?3, ?4, trim(?5), coalesce(nullif(?6, ''), 1), trim(?7), coalesce(?8, 0), ?9, trim(?10),
       'I', trim(?12), ?13, nullif(trim(?14), '')
WHERE ?11 = 'I';
INSERT INTO Billing.tbBillOPDailyOut
  (HospNum, IDNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID, RoomID, PatientType, DoctorID,
   BillingFlag, StudyID)
SELECT trim(?1), trim(?2), ?3, ?4, trim(?5), coalesce(nullif(?6, ''), 1), trim(?7), coalesce(?8, 0), ?9,
       coalesce(nullif(trim(?10), ''), 'OPD'), 'O', trim(?12), ?13, nullif(trim(?14), '')
WHERE ?11 <> 'I';
