-- params: @HospNum, @IDNum, @ItemID, @Amount, @UserID, @PatientType, @RoomID, @DoctorID, @Stat, @RefNum, @Quantity, @RequestDate, @RequestNum = NULL, @Transplant = 0, @Dialysis = 0, @SpecimenID = NULL, @StudyID = NULL, @ProfileID = NULL, @ReaderID = NULL, @PF = 0, @DoctorName = NULL, @Value22 = NULL, @Value23 = NULL, @ForwardService = 0, @ORNumber = NULL, @Remarks = NULL
-- One laboratory master row of a charge slip; the exam's section comes from the exam master.
INSERT INTO Laboratory.tbLabMaster
  (HospNum, IDNum, ItemID, Amount, UserID, PatientType, RoomID, DoctorID, Stat, RefNum, Quantity, RequestDate,
   RequestNum, Transplant, Dialysis, SpecimenID, StudyID, ProfileID, ReaderID, PF, DoctorName, ForwardService,
   ORNumber, Remarks, SectionID)
VALUES (trim(?1), trim(?2), trim(?3), coalesce(?4, 0), ?5, ?6, trim(?7), trim(?8), coalesce(nullif(?9, ''), 'N'),
        trim(?10), coalesce(nullif(?11, ''), 1), ?12, nullif(?13, ''), coalesce(nullif(?14, ''), 0),
        coalesce(nullif(?15, ''), 0), nullif(?16, ''), nullif(?17, ''), nullif(?18, ''), nullif(trim(?19), ''),
        coalesce(nullif(?20, ''), 0), nullif(?21, ''), coalesce(nullif(?24, ''), 0), nullif(?25, ''), nullif(?26, ''),
        (SELECT SectionID FROM Build_File.tbCoLabExam WHERE LabExamID = trim(?3)));
-- The charged exam's laboratory number ("Lab #"), under which its result is entered.
INSERT INTO Laboratory.tbLabLogBook (RequestNum, LabMasterID, LabExamID, SectionID)
SELECT substr(strftime('%Y%m', RequestDate), 3) || '-' || printf('%05d', LabMasterID), LabMasterID, ItemID, SectionID
FROM Laboratory.tbLabMaster WHERE LabMasterID = last_insert_rowid();
