-- Cash lists: a package request of a second patient, the charges behind the prepaid and package
-- requests, an out-patient slip of today whose request form was printed, and two cost-center
-- documents. The list of assessments shows the assessments of 40_requests.sql and 74_cash.sql.
-- Numbers used here: charge slips C5901L-C5902L, far from the series' next numbers (the charges of
-- C5002L and C5003L are the requests' of 40_requests.sql), documents CC-26120001 and CC-26120002.

-- A package request of the patient under the executive check-up, not yet printed.
INSERT INTO Station.tbNurseLogbook
    (HospNum, IDNum, ItemID, Description, Amount, Quantity, RequestDate, RevenueID, UserID, ReferenceNum,
     PatientType, Stat, SpecimenID, StationID, IsPrepaid, Package, RequestPrintDate, RequestPrintedBy)
VALUES
    ('0010009', '2612028B', '2003', 'LIPID PROFILE', 0, 1, datetime('now', 'localtime', '-20 minutes'), 'LB', 'RC01', 'C5901L', 'O', 'N', '02', 'OPD', 0, 'EXECUTIVE CHECK-UP PACKAGE', NULL, NULL);

-- The charges behind the prepaid and package requests waiting to be printed (their request forms
-- and charge slips print from them), and an out-patient slip of today whose request form was
-- printed already (the out-patient print list shades it).
INSERT INTO Laboratory.tbLabMaster
    (HospNum, IDNum, ItemID, Amount, UserID, PatientType, RoomID, DoctorID, Stat, RefNum, Quantity,
     RequestDate, SpecimenID, DoctorName, SectionID, Barcode, RevenueID, ORNumber, PrintStatus)
VALUES
    ('0010006', '2612012', '1001', 0, 'RC01', 'I', 'OB205', '8204', 'N', 'C5002L', 1,
     datetime('now', 'localtime', '-1 days', 'start of day', '+4 hours'), '01', NULL, 'HEMA', 'HC5002L01', 'LB', '', NULL),
    ('0010006', '2612012', '5001', 0, 'RC01', 'I', 'OB205', '8204', 'N', 'C5002L', 1,
     datetime('now', 'localtime', '-1 days', 'start of day', '+4 hours'), '01', NULL, 'BBNK', 'BC5002L01', 'LB', '', NULL),
    ('0010006', '2612012', '3001', 0, 'RC01', 'I', 'OB205', '8204', 'N', 'C5002L', 1,
     datetime('now', 'localtime', '-1 days', 'start of day', '+4 hours'), '04', NULL, 'CMIC', 'MC5002L04', 'LB', '', NULL),
    ('0010010', '2612033B', '2001', 180.00, 'RC01', 'O', 'OPD', '8206', 'N', 'C5003L', 1,
     datetime('now', 'localtime', '-45 minutes'), '02', NULL, 'CHEM', 'CC5003L02', 'LB', '', NULL),
    ('0010010', '2612033B', '2003', 950.00, 'RC01', 'O', 'OPD', '8206', 'N', 'C5003L', 1,
     datetime('now', 'localtime', '-45 minutes'), '02', NULL, 'CHEM', 'CC5003L02', 'LB', '', NULL),
    ('0010009', '2612028B', '2003', 0, 'RC01', 'O', 'OPD', '8201', 'N', 'C5901L', 1,
     datetime('now', 'localtime', '-20 minutes'), '02', NULL, 'CHEM', 'CC5901L02', 'LB', '', NULL),
    ('0010009', '2612028B', '2002', 220.00, 'RC01', 'O', 'OPD', '8201', 'N', 'C5902L', 1,
     datetime('now', 'localtime', 'start of day', '+9 hours', '+20 minutes'), '02', NULL, 'CHEM', 'CC5902L02', 'LB', '', 'Y'),
    ('0010009', '2612028B', '2009', 320.00, 'RC01', 'O', 'OPD', '8201', 'N', 'C5902L', 1,
     datetime('now', 'localtime', 'start of day', '+9 hours', '+20 minutes'), '02', NULL, 'CHEM', 'CC5902L02', 'LB', '', 'Y');

INSERT OR IGNORE INTO Laboratory.tbLabRequestFormPrinted (ChargeSlip) VALUES ('C5902L');

INSERT INTO Billing.tbBillDailyBill
    (HospNum, IDNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID, RoomID, PatientType, DoctorID, BillingFlag, StudyID)
SELECT HospNum, IDNum, RequestDate, 'LB', ItemID, Quantity, RefNum, Amount, UserID, RoomID, 'I', DoctorID, 'False', ''
FROM Laboratory.tbLabMaster WHERE RefNum = 'C5002L';

INSERT INTO Billing.tbBillOPDailyOut
    (HospNum, IDNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID, RoomID, PatientType, DoctorID, BillingFlag, StudyID)
SELECT HospNum, IDNum, RequestDate, 'LB', ItemID, Quantity, RefNum, Amount, UserID, RoomID, 'O', DoctorID, 'False', ''
FROM Laboratory.tbLabMaster WHERE RefNum IN ('C5003L', 'C5901L', 'C5902L');

-- Cost-center documents: work the laboratory did for the hospital's own departments.
INSERT INTO Laboratory.tbLabCostCenterSlip
    (DocNumber, CostCenterID, CostCenter, ItemID, Description, Quantity, Amount, TransDate, UserID, Remarks)
VALUES
    ('CC-26120001', 'HR', 'HUMAN RESOURCES - EMPLOYEE HEALTH', '1001', 'COMPLETE BLOOD COUNT (CBC)', 12, 3000.00,
     datetime('now', 'localtime', '-2 days', 'start of day', '+9 hours'), 'MT01', 'Annual employee check-up'),
    ('CC-26120001', 'HR', 'HUMAN RESOURCES - EMPLOYEE HEALTH', '3001', 'URINALYSIS', 12, 1200.00,
     datetime('now', 'localtime', '-2 days', 'start of day', '+9 hours'), 'MT01', 'Annual employee check-up'),
    ('CC-26120002', 'DT', 'DIETARY DEPARTMENT', '3002', 'FECALYSIS', 4, 400.00,
     datetime('now', 'localtime', '-1 days', 'start of day', '+14 hours'), 'ADMIN', 'Food handlers, dietary department');
