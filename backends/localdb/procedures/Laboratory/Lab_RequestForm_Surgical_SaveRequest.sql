-- params: @IdNum, @HospNum, @SurgicalNum, @RoomID, @SourceOfTissue, @TypeOfOperation, @FindingsOfOperation, @PreviousOperation, @PreviousRadiation, @MenstrualHistory, @PertinentClinicalData, @ClinicalDiagnosis, @Questions, @OperationDate
-- Stores a surgical pathology consultation request form under its control number: a new one, or the
-- stored one of that number again (its first request date kept). The date of operation is the
-- workstation's date text, empty for none.
INSERT INTO Laboratory.tbLabSurgicalRequest
    (SurgicalNum, IdNum, HospNum, RoomID, SourceOfTissue, TypeOfOperation, FindingsOfOperation, PreviousOperation,
     PreviousRadiation, MenstrualHistory, PertinentClinicalData, ClinicalDiagnosis, Questions, OperationDate, RequestDate)
VALUES (?3, ?1, ?2, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13,
        tsql_convert_datetime(nullif(trim(?14), ''), 101), getdate())
ON CONFLICT (SurgicalNum) DO UPDATE SET
    IdNum = excluded.IdNum, HospNum = excluded.HospNum, RoomID = excluded.RoomID,
    SourceOfTissue = excluded.SourceOfTissue, TypeOfOperation = excluded.TypeOfOperation,
    FindingsOfOperation = excluded.FindingsOfOperation, PreviousOperation = excluded.PreviousOperation,
    PreviousRadiation = excluded.PreviousRadiation, MenstrualHistory = excluded.MenstrualHistory,
    PertinentClinicalData = excluded.PertinentClinicalData, ClinicalDiagnosis = excluded.ClinicalDiagnosis,
    Questions = excluded.Questions, OperationDate = excluded.OperationDate;
