-- Request forms: an out-patient's charge slip still waiting for its results, whose request form
-- prints, and the staged rows of its last print.

INSERT INTO Laboratory.tbLabMaster
    (HospNum, IDNum, ItemID, Amount, UserID, PatientType, RoomID, DoctorID, Stat, RefNum, Quantity,
     RequestDate, SpecimenID, DoctorName, SectionID, Barcode, RevenueID, ORNumber)
VALUES
    ('0010007', '2612031B', '1001', 280.00, 'RC01', 'O', 'OPD', '8206', 'N', 'C2101L', 1,
     datetime('now', 'localtime', 'start of day', '+9 hours'), '01', NULL, 'HEMA', 'HC2101L01', 'LB', ''),
    ('0010007', '2612031B', '3001', 120.00, 'RC01', 'O', 'OPD', '8206', 'Y', 'C2101L', 1,
     datetime('now', 'localtime', 'start of day', '+9 hours'), '04', NULL, 'CMIC', 'MC2101L04', 'LB', '');

INSERT INTO Laboratory.tbLabRequestForm (Workstation, EmployeeID, DeptCode, ItemID, SpecimenID, RequestDate, DoctorID,
                                         RequestType, SectionID, ChargedBy, ChargeSlip)
SELECT host_name(), 'ADMIN', 'LB', ItemID, SpecimenID, RequestDate, DoctorID, CASE Stat WHEN 'Y' THEN 'STAT' ELSE 'ROUTINE' END,
       SectionID, UserID, RefNum
FROM Laboratory.tbLabMaster WHERE RefNum = 'C2101L';

-- A walk-in cash patient's paid assessment, posted and its request form printed once before: found
-- by its official-receipt number, it prints as a re-print.
INSERT INTO Laboratory.tbLabMaster
    (HospNum, IDNum, ItemID, Amount, UserID, PatientType, RoomID, DoctorID, Stat, RefNum, Quantity,
     RequestDate, SpecimenID, DoctorName, SectionID, Barcode, RevenueID, ORNumber)
VALUES
    ('W1002', 'TW1002C', '3001', 114.00, 'RC01', 'O', 'OPD', '8204', 'N', 'LB702', 1,
     datetime('now', 'localtime', '-1 days', 'start of day', '+13 hours'), '04', 'CASTILLO, ELENA', 'CMIC', 'MLB70204', 'LB',
     'OR-0045077');

INSERT OR IGNORE INTO Laboratory.tbLabRequestFormPrinted (ChargeSlip) VALUES ('LB702');
