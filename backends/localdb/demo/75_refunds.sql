-- Refunds and credit memos of the demo hospital: a paid cash assessment with one line already
-- refunded (and its credit-memo advice), a ward patient's charge slip with an item of three units
-- and a reader's fee to credit, and a credit already given on the discharged patient's closed bill.

-- A paid cash assessment, posted by the laboratory: LB690 of the walk-in MORALES ------------------

INSERT INTO Billing.tbCashAssessment
    (RefNum, HospNum, IDNum, PatientName, RevenueID, ItemID, LineNo, Quantity, Amount, TransDate, UserID,
     DoctorID, DoctorName, SpecimenID, ORNumber, PaidDate, ChargeSlip, PRINTED)
VALUES
    ('LB690', 'W1001', 'TW1001C', 'MORALES, JUAN PEREZ', 'LB', '2001', 0, 1, 171.00, datetime('now', 'localtime', '-9 days', 'start of day', '+8 hours'), 'RC01',
     '8201', 'DELA PAZ, ANTONIO', '02', 'OR-0045001', datetime('now', 'localtime', '-9 days', 'start of day', '+8 hours', '+20 minutes'), 'LB690', 'Y'),
    ('LB690', 'W1001', 'TW1001C', 'MORALES, JUAN PEREZ', 'LB', '3001', 1, 2, 228.00, datetime('now', 'localtime', '-9 days', 'start of day', '+8 hours'), 'RC01',
     '8201', 'DELA PAZ, ANTONIO', '04', 'OR-0045001', datetime('now', 'localtime', '-9 days', 'start of day', '+8 hours', '+20 minutes'), 'LB690', 'Y'),
    ('LB690', 'W1001', 'TW1001C', 'MORALES, JUAN PEREZ', 'LB', '1001', 2, 1, 385.00, datetime('now', 'localtime', '-9 days', 'start of day', '+8 hours'), 'RC01',
     '8201', 'DELA PAZ, ANTONIO', '01', 'OR-0045001', datetime('now', 'localtime', '-9 days', 'start of day', '+8 hours', '+20 minutes'), 'LB690', 'Y');

INSERT INTO Laboratory.tbLabMaster
    (HospNum, IDNum, ItemID, Amount, UserID, PatientType, RoomID, DoctorID, Stat, RefNum, Quantity,
     RequestDate, SpecimenID, DoctorName, SectionID, Barcode, RevenueID, ORNumber, PrintStatus,
     Remarks, Cancelled, CancelledBy, CancelledDate)
VALUES
    ('W1001', 'TW1001C', '2001', 171.00, 'RC01', 'C', 'OPD', '8201', 'N', 'LB690', 1,
     datetime('now', 'localtime', '-9 days', 'start of day', '+8 hours', '+30 minutes'), '02', 'DELA PAZ, ANTONIO', 'CHEM', 'CLB69002', 'LB', 'OR-0045001', 'Y',
     NULL, 0, NULL, NULL),
    ('W1001', 'TW1001C', '3001', 228.00, 'RC01', 'C', 'OPD', '8201', 'N', 'LB690', 2,
     datetime('now', 'localtime', '-9 days', 'start of day', '+8 hours', '+30 minutes'), '04', 'DELA PAZ, ANTONIO', 'CMIC', 'MLB69004', 'LB', 'OR-0045001', 'Y',
     NULL, 0, NULL, NULL),
    -- refunded the next day: the patient did not come back for the extraction
    ('W1001', 'TW1001C', '1001', 385.00, 'RC01', 'C', 'OPD', '8201', 'N', 'LB690', 1,
     datetime('now', 'localtime', '-9 days', 'start of day', '+8 hours', '+30 minutes'), '01', 'DELA PAZ, ANTONIO', 'HEMA', 'HLB69001', 'LB', 'OR-0045001', 'Y',
     'REFUND', 1, 'ADMIN', datetime('now', 'localtime', '-8 days', 'start of day', '+10 hours'));

-- The advice of that refund: advice numbers run up to LB40, the counter gives LB41 next.
INSERT INTO Billing.tbCashCMAdvise
    (RevenueID, AdviseNum, ORNumber, PatientName, ItemID, Amount, Quantity, RefundAmount, UserID, AdviseDate)
VALUES ('LB', 'LB40', 'OR-0045001', 'MORALES, JUAN PEREZ', '1001', 385.00, 1, 385.00, 'ADMIN',
        datetime('now', 'localtime', '-8 days', 'start of day', '+10 hours'));

-- A ward patient's charge slip to credit: three glucose checks and a reader's fee -----------------

INSERT INTO Billing.tbBillDailyBill
    (HospNum, IDNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID, RoomID, PatientType, DoctorID, BillingFlag, StudyID)
VALUES
    ('0010001', '2612015', datetime('now', 'localtime', '-2 days', 'start of day', '+6 hours'), 'LB', '2001', 3, 'C2003L', 250.00, 'MT01', 'MED101', 'I', '8201', 'False', ''),
    ('0010001', '2612015', datetime('now', 'localtime', '-2 days', 'start of day', '+6 hours'), 'LB', '2002', 1, 'C2003L', 242.00, 'MT01', 'MED101', 'I', '8201', 'False', ''),
    ('0010001', '2612015', datetime('now', 'localtime', '-2 days', 'start of day', '+6 hours'), 'PF', '8102', 1, 'C2003L', 300.00, 'MT01', 'MED101', 'I', '8201', 'False', ''),
    -- a credit already given on the discharged patient's bill before it was closed
    ('0010005', '2612007', datetime('now', 'localtime', '-3 days', 'start of day', '+15 hours'), 'LB', '2002', -1, 'C1002L', -242.00, 'ADMIN', 'SUR201', 'I', '8203', 'CM', '');

-- The laboratory's own lines of that slip: the glucose checks, and the exam the reader read.
INSERT INTO Laboratory.tbLabMaster
    (HospNum, IDNum, ItemID, Amount, UserID, PatientType, RoomID, DoctorID, Stat, RefNum, Quantity,
     RequestDate, SpecimenID, SectionID, RevenueID, ReaderID, PF, ResultStatus)
VALUES
    ('0010001', '2612015', '2001', 250.00, 'MT01', 'I', 'MED101', '8201', 'N', 'C2003L', 3,
     datetime('now', 'localtime', '-2 days', 'start of day', '+6 hours'), '02', 'CHEM', 'LB', NULL, 0, 'R'),
    ('0010001', '2612015', '2002', 242.00, 'MT01', 'I', 'MED101', '8201', 'N', 'C2003L', 1,
     datetime('now', 'localtime', '-2 days', 'start of day', '+6 hours'), '02', 'CHEM', 'LB', '8102', 300.00, 'R');
