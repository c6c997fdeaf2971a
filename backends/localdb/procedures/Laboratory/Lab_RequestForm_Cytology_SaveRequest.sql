-- params: @IdNum, @HospNum, @CytologyNum, @RoomID, @Specimen, @ClincalHistory, @XrayFindings, @ClinicalImpression, @Remarks, @PrevCytology, @PrevCDate
-- Stores a cytology request form under its control number: a new one, or the stored one of that
-- number again (its first request date kept). The previous-cytology flag is '1' or '0'; its date is
-- the workstation's date text, empty for none.
INSERT INTO Laboratory.tbLabCytologyRequest
    (CytologyNum, IdNum, HospNum, RoomID, Specimen, ClincalHistory, XrayFindings, ClinicalImpression, Remarks,
     PrevCytology, PrevCDate, RequestDate)
VALUES (?3, ?1, ?2, ?4, ?5, ?6, ?7, ?8, ?9,
        CASE WHEN trim(?10) IN ('1', '-1', 'True', 'true') THEN 1 ELSE 0 END,
        tsql_convert_datetime(nullif(trim(?11), ''), 101), getdate())
ON CONFLICT (CytologyNum) DO UPDATE SET
    IdNum = excluded.IdNum, HospNum = excluded.HospNum, RoomID = excluded.RoomID, Specimen = excluded.Specimen,
    ClincalHistory = excluded.ClincalHistory, XrayFindings = excluded.XrayFindings,
    ClinicalImpression = excluded.ClinicalImpression, Remarks = excluded.Remarks,
    PrevCytology = excluded.PrevCytology, PrevCDate = excluded.PrevCDate;
