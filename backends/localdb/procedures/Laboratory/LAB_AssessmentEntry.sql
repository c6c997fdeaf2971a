-- params: @PatientName, @ItemID, @Amount, @UserID, @TransDate, @LineNo, @Quantity, @DoctorID, @Value9, @Value10, @SpecimenID, @Stat, @Transplant, @Dialysis, @HospNum, @RefNum, @IDNum, @RevenueID, @DoctorName, @ReaderID, @PF, @ForwardService, @Barcode = NULL, @Remarks = NULL
-- One line of a cash assessment under the assessment number @RefNum, unpaid until the cashier
-- takes it. A reader's fee line leaves the barcode and remarks out.
INSERT INTO Billing.tbCashAssessment
  (RefNum, HospNum, IDNum, PatientName, RevenueID, ItemID, LineNo, Quantity, Amount, TransDate, UserID,
   DoctorID, DoctorName, SpecimenID, Stat, Transplant, Dialysis, ReaderID, PF, ForwardService, Barcode, Remarks)
VALUES (?16, ?15, ?17, coalesce(?1, ''), coalesce(nullif(?18, ''), 'LB'), ?2, coalesce(?6, 0), coalesce(?7, 1),
        coalesce(?3, 0), ?5, ?4, ?8, ?19, ?11, coalesce(nullif(?12, ''), 'N'), coalesce(?13, '0'),
        coalesce(?14, '0'), ?20, coalesce(?21, 0), coalesce(?22, 0), ?23, ?24);
