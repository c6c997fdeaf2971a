-- Request forms: an out-patient's charge slip still waiting for its results, whose request form
-- prints, and the staged rows of its last print.

INSERT INTO Laboratory.tbLabMaster
    (HospNum, IDNum, ItemID, Amount, UserID, PatientType, RoomID, DoctorID, Stat, RefNum, Quantity,
     RequestDate, SpecimenID, DoctorName, SectionID, Barcode, RevenueID, ORNumber)
VALUES
    ('0010007', '2612031B', '1001', 280.00, 'RC01', 'O', 'OPD', 'D206', 'N', 'C2101L', 1,
     datetime('now', 'localtime', 'start of day', '+9 hours'), '01', NULL, 'HEMA', 'HC2101L01', 'LB', ''),
    ('0010007', '2612031B', '3001', 120.00, 'RC01', 'O', 'OPD', 'D206', 'Y', 'C2101L', 1,
     datetime('now', 'localtime', 'start of day', '+9 hours'), '04', NULL, 'CMIC', 'MC2101L04', 'LB', '');

INSERT INTO Laboratory.tbLabRequestForm (Workstation, EmployeeID, DeptCode, ItemID, SpecimenID, RequestDate, DoctorID,
                                         RequestType, SectionID, ChargedBy, ChargeSlip)
SELECT host_name(), 'ADMIN', 'LB', ItemID, SpecimenID, RequestDate, DoctorID, CASE Stat WHEN 'Y' THEN 'STAT' ELSE 'ROUTINE' END,
       SectionID, UserID, RefNum
FROM Laboratory.tbLabMaster WHERE RefNum = 'C2101L';
