-- params: @RenalNum
-- The renal biopsy request form of a control number, taken as it is sent (a number with a blank
-- after it is another number).
SELECT IdNum, HospNum, DonorAge, DonorRelationship, CYALevel, ReasonForBiopsy, RenalQuestions, DateOfOperation,
       DateOfTransplant, RenalNum, Room, RenalOperationFindings, RenalOperationType, RenalPreOperation, RenalTissue,
       ClinicalHistory, ClinicalImpression, Hypertensive, HypertensiveDuration, Diabetic, DiabeticDuration,
       OtherPastIllnesses, UrinalysisResult, SerumCrea, UrineProtein, AsoTiter, ANA, HepBsAg, HCV, OtherLabs,
       PresentMedications, PreviousBiopsies, DonorName, RequestDate
FROM Laboratory.tbLabRenalRequest WHERE RenalNum = ?1;
