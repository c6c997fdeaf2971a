-- params: @SurgicalNum
-- The surgical pathology consultation request form of a control number.
SELECT SurgicalNum, IdNum, HospNum, RoomID, SourceOfTissue, TypeOfOperation, FindingsOfOperation, PreviousOperation,
       PreviousRadiation, MenstrualHistory, PertinentClinicalData, ClinicalDiagnosis, Questions, RequestDate,
       OperationDate
FROM Laboratory.tbLabSurgicalRequest WHERE SurgicalNum = ?1;
