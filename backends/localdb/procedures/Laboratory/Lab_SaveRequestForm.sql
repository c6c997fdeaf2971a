-- params: @DeptCode, @ItemID, @SpecimenID, @EmployeeID, @RequestDate, @DoctorID, @Type, @SectionID, @ChargedBy, @Extra1, @Extra2, @Extra3, @ChargeSlip
-- Stages one request row of a charge slip for the user's request form on this workstation, and
-- marks the slip's form as printed. The windows stage their rows with the section in the fifth
-- value; a fifth value with a digit is an older caller's request date, and the section is then the
-- eighth.
INSERT INTO Laboratory.tbLabRequestForm (Workstation, EmployeeID, DeptCode, ItemID, SpecimenID, RequestDate, DoctorID,
                                         RequestType, SectionID, ChargedBy, ChargeSlip)
VALUES (host_name(), ?4, ?1, ?2, ?3, CASE WHEN coalesce(?5, '') GLOB '*[0-9]*' THEN ?5 END, ?6, ?7,
        CASE WHEN coalesce(?5, '') GLOB '*[0-9]*' OR coalesce(?5, '') = '' THEN ?8 ELSE ?5 END, ?9, ?13);
INSERT OR IGNORE INTO Laboratory.tbLabRequestFormPrinted (ChargeSlip) VALUES (?13);
