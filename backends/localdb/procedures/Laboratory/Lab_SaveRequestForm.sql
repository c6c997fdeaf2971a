-- params: @DeptCode, @ItemID, @SpecimenID, @EmployeeID, @RequestDate, @DoctorID, @Type, @SectionID, @ChargedBy, @Extra1, @Extra2, @Extra3, @ChargeSlip
-- Stages one request row of a charge slip for the user's request form on this workstation, and
-- marks the slip's form as printed.
INSERT INTO Laboratory.tbLabRequestForm (Workstation, EmployeeID, DeptCode, ItemID, SpecimenID, RequestDate, DoctorID,
                                         RequestType, SectionID, ChargedBy, ChargeSlip)
VALUES (host_name(), ?4, ?1, ?2, ?3, ?5, ?6, ?7, ?8, ?9, ?13);
INSERT OR IGNORE INTO Laboratory.tbLabRequestFormPrinted (ChargeSlip) VALUES (?13);
