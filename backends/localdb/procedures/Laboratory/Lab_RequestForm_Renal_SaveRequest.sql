-- params: @IdNum, @HospNum, @RenalNum, @RoomID, @DonorAge, @DonorRelationship, @CYALevel, @ReasonForBiopsy, @RenalQuestions, @DateOfOperation, @DateOfTransplant, @RenalOperationFindings, @RenalOperationType, @RenalPreOperation, @RenalTissue, @ClinicalHistory, @ClinicalImpression, @Hypertensive, @HypertensiveDuration, @Diabetic, @DiabeticDuration, @OtherPastIllnesses, @UrinalysisResult, @SerumCrea, @UrineProtein, @AsoTiter, @ANA, @HepBsAg, @HCV, @OtherLabs, @PresentMedications, @PreviousBiopsies, @DonorName
-- Stores a renal biopsy request form under its control number: a new one, or the stored one of that
-- number again (its first request date kept). Every value is kept as the text it came as.
INSERT INTO Laboratory.tbLabRenalRequest
    (RenalNum, IdNum, HospNum, Room, DonorAge, DonorRelationship, CYALevel, ReasonForBiopsy, RenalQuestions,
     DateOfOperation, DateOfTransplant, RenalOperationFindings, RenalOperationType, RenalPreOperation, RenalTissue,
     ClinicalHistory, ClinicalImpression, Hypertensive, HypertensiveDuration, Diabetic, DiabeticDuration,
     OtherPastIllnesses, UrinalysisResult, SerumCrea, UrineProtein, AsoTiter, ANA, HepBsAg, HCV, OtherLabs,
     PresentMedications, PreviousBiopsies, DonorName, RequestDate)
VALUES (?3, ?1, ?2, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22,
        ?23, ?24, ?25, ?26, ?27, ?28, ?29, ?30, ?31, ?32, ?33, getdate())
ON CONFLICT (RenalNum) DO UPDATE SET
    IdNum = excluded.IdNum, HospNum = excluded.HospNum, Room = excluded.Room, DonorAge = excluded.DonorAge,
    DonorRelationship = excluded.DonorRelationship, CYALevel = excluded.CYALevel,
    ReasonForBiopsy = excluded.ReasonForBiopsy, RenalQuestions = excluded.RenalQuestions,
    DateOfOperation = excluded.DateOfOperation, DateOfTransplant = excluded.DateOfTransplant,
    RenalOperationFindings = excluded.RenalOperationFindings, RenalOperationType = excluded.RenalOperationType,
    RenalPreOperation = excluded.RenalPreOperation, RenalTissue = excluded.RenalTissue,
    ClinicalHistory = excluded.ClinicalHistory, ClinicalImpression = excluded.ClinicalImpression,
    Hypertensive = excluded.Hypertensive, HypertensiveDuration = excluded.HypertensiveDuration,
    Diabetic = excluded.Diabetic, DiabeticDuration = excluded.DiabeticDuration,
    OtherPastIllnesses = excluded.OtherPastIllnesses, UrinalysisResult = excluded.UrinalysisResult,
    SerumCrea = excluded.SerumCrea, UrineProtein = excluded.UrineProtein, AsoTiter = excluded.AsoTiter,
    ANA = excluded.ANA, HepBsAg = excluded.HepBsAg, HCV = excluded.HCV, OtherLabs = excluded.OtherLabs,
    PresentMedications = excluded.PresentMedications, PreviousBiopsies = excluded.PreviousBiopsies,
    DonorName = excluded.DonorName;
