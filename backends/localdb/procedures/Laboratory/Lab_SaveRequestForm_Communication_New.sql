-- params: @DeptCode, @ItemID, @SpecimenID, @EmployeeID, @SectionID, @RequestingNurse, @Type, @Extra, @RequestNum, @Remarks, @RequestNum2
-- Stages one issued blood-bank item for the user's request form on this workstation. The nurse,
-- the remarks and the request number are printed from the request itself.
INSERT INTO Laboratory.tbLabRequestForm (Workstation, EmployeeID, DeptCode, ItemID, SpecimenID, RequestDate,
                                         RequestType, SectionID, ChargedBy, ChargeSlip)
VALUES (host_name(), ?4, ?1, ?2, ?3, getdate(), ?7, ?5, ?4, trim(?11));
