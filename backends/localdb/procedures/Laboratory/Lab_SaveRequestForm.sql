-- params: @DeptCode, @ItemID, @SpecimenID, @EmployeeID, @RequestDate, @DoctorID, @Type, @SectionID, @ChargedBy, @Extra1, @Extra2, @Extra3, @ChargeSlip
-- Stages one request row of a charge slip for the user's request form on this workstation, and
-- marks the slip's form as printed. The communication window stages its rows with the section in
-- the fifth value and the requesting nurse in the sixth: a fifth value that is no date is the
-- section, and the sixth is then no doctor.
INSERT INTO Laboratory.tbLabRequestForm (Workstation, EmployeeID, DeptCode, ItemID, SpecimenID, RequestDate, DoctorID,
                                         RequestType, SectionID, ChargedBy, ChargeSlip)
VALUES (host_name(), ?4, ?1, ?2, ?3, CASE WHEN datetime(?5) IS NOT NULL THEN ?5 END,
        CASE WHEN datetime(?5) IS NOT NULL OR coalesce(?5, '') = '' THEN ?6 END, ?7,
        CASE WHEN datetime(?5) IS NULL AND coalesce(?5, '') <> '' THEN ?5 ELSE ?8 END, ?9, ?13);
INSERT OR IGNORE INTO Laboratory.tbLabRequestFormPrinted (ChargeSlip) VALUES (?13);
