-- params: @CytologyNum
-- The cytology request form of a control number.
SELECT CytologyNum, IdNum, HospNum, RoomID, Specimen, ClincalHistory, XrayFindings, ClinicalImpression, Remarks,
       RequestDate, PrevCytology, PrevCDate
FROM Laboratory.tbLabCytologyRequest WHERE CytologyNum = ?1;
