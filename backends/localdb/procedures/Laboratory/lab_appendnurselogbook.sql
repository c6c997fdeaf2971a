-- params: @HospNum, @IDNum, @ItemID, @Amount, @Quantity, @RequestDate, @RevenueID, @UserID, @ReferenceNum, @Description, @PatientType, @Stat, @SpecimenID, @Transplant, @Dialysis
-- One line of the nurse logbook for a charged item, so that the ward sees what the laboratory
-- charged.
INSERT INTO Station.tbNurseLogbook
  (HospNum, IDNum, ItemID, Amount, Quantity, RequestDate, RevenueID, UserID, ReferenceNum, Description, PatientType,
   Stat, SpecimenID, Transplant, Dialysis, StationID)
VALUES (trim(?1), trim(?2), trim(?3), coalesce(?4, 0), coalesce(nullif(?5, ''), 1), ?6, ?7, ?8, trim(?9), ?10, ?11,
        coalesce(nullif(?12, ''), 'N'), nullif(?13, ''), coalesce(nullif(?14, ''), 0), coalesce(nullif(?15, ''), 0),
        (SELECT r.StationID FROM Patient_Data.tbPatient p JOIN Build_File.tbCoRoom r ON r.RoomID = p.RoomID
         WHERE p.IDNum = trim(?2)));
