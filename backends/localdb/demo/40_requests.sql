-- Demo requests: pending ward, ER, out-patient and blood-bank requests, a credit-memo request,
-- requests already charged (laboratory master rows, barcodes, billing charges, nurse logbook),
-- prepaid and package requests waiting to be printed, cash assessments (paid, printed, unpaid) and
-- discharge notices (one waiting, one cleared).
-- Charge slips used here: C1001L-C1003L (ADMIN's series), C2001L-C2002L (MT01's series),
-- C5001L-C5004L (the series for all); assessments LB701-LB703.

-- Pending ward requests -------------------------------------------------------------------------

INSERT INTO Station.tbNurseCommunicationFile
    (IDNum, HospNum, RequestNum, RevenueID, ItemID, Quantity, Amount, Stat, AmPickup, SpecimenID,
     PatientType, StationID, RoomID, DoctorID, RequestDate, RequestingNurse, Remarks,
     Dialysis, Transplant, Printed, RecordStatus, ProcessedDate, ProcessedBy, ReferenceNum)
VALUES
    -- ward patient: a STAT blood count, a morning pick-up and a routine exam
    ('2612015', '0010001', 'RQ2612-0101', 'LB', '1001', 1, 350.00, 'Y', 0, '01', 'I', 'MED', 'MED101', '8201', datetime('now', 'localtime', '-40 minutes'), 'JOCELYN ROBLES, RN', 'Febrile, for sepsis work-up', 0, 0, NULL, NULL, NULL, NULL, NULL),
    ('2612015', '0010001', 'RQ2612-0101', 'LB', '2001', 1, 180.00, 'N', 1, '02', 'I', 'MED', 'MED101', '8201', datetime('now', 'localtime', '-40 minutes'), 'JOCELYN ROBLES, RN', 'NPO after midnight', 0, 0, NULL, NULL, NULL, NULL, NULL),
    ('2612015', '0010001', 'RQ2612-0101', 'LB', '2002', 1, 220.00, 'N', 0, '02', 'I', 'MED', 'MED101', '8201', datetime('now', 'localtime', '-40 minutes'), 'JOCELYN ROBLES, RN', NULL, 0, 0, NULL, NULL, NULL, NULL, NULL),
    -- ICU patient: STAT electrolytes at the ICU rate
    ('2612009', '0010003', 'RQ2612-0102', 'LB', '2007', 1, 900.00, 'Y', 0, '02', 'I', 'ICU', 'ICU01', '8201', datetime('now', 'localtime', '-15 minutes'), 'MARK DELA CRUZ, RN', 'On furosemide drip', 0, 0, NULL, NULL, NULL, NULL, NULL),
    -- newborn in the NICU: the request form was printed already
    ('2612018', '0010004', 'RQ2612-0103', 'LB', '1001', 1, 420.00, 'N', 0, '01', 'I', 'NUR', 'NICU01', '8202', datetime('now', 'localtime', '-2 hours'), 'ROWENA PADILLA, RN', 'Heel prick', 0, 0, 'P', NULL, NULL, NULL, NULL),
    -- a request to cancel a charge (credit memo)
    ('2612004', '0010002', 'RQ2612-0105', 'LB', '00', 1, 0, 'N', 0, NULL, 'I', 'PRV', 'PRV301', '8201', datetime('now', 'localtime', '-1 hours'), 'ANGELA REYES, RN', 'Cancel TRIGLYCERIDES of C2002L: duplicate request', 0, 0, NULL, NULL, NULL, NULL, 'C2002L'),
    -- out-patient desk
    ('2612031B', '0010007', 'RQ2612-0106', 'LB', '1001', 1, 280.00, 'N', 0, '01', 'O', 'OPD', 'OPD', '8206', datetime('now', 'localtime', '-25 minutes'), 'CLARISSE UY, RN', 'Annual physical examination', 0, 0, NULL, NULL, NULL, NULL, NULL),
    ('2612031B', '0010007', 'RQ2612-0106', 'LB', '2001', 1, 150.00, 'N', 0, '02', 'O', 'OPD', 'OPD', '8206', datetime('now', 'localtime', '-25 minutes'), 'CLARISSE UY, RN', NULL, 0, 0, NULL, NULL, NULL, NULL, NULL),
    -- emergency room: STAT, request form printed
    ('2612040B', '0010008', 'RQ2612-0107', 'LB', '4002', 1, 1500.00, 'Y', 0, '02', 'O', 'ER', 'ER', '8205', datetime('now', 'localtime', '-10 minutes'), 'RAFAEL SY, RN', 'Suspected dengue', 0, 0, 'P', NULL, NULL, NULL, NULL),
    ('2612040B', '0010008', 'RQ2612-0107', 'LB', '1001', 1, 437.50, 'Y', 0, '01', 'O', 'ER', 'ER', '8205', datetime('now', 'localtime', '-10 minutes'), 'RAFAEL SY, RN', 'Platelet count please', 0, 0, 'P', NULL, NULL, NULL, NULL),
    -- blood bank
    ('2612018', '0010004', 'RQ2612-0104', 'BBK', '5001', 1, 240.00, 'N', 0, '01', 'I', 'NUR', 'NICU01', '8202', datetime('now', 'localtime', '-2 hours'), 'ROWENA PADILLA, RN', NULL, 0, 0, NULL, NULL, NULL, NULL, NULL),
    ('2612009', '0010003', 'RQ2612-0108', 'BBK', '5002', 2, 975.00, 'Y', 0, '01', 'I', 'ICU', 'ICU01', '8201', datetime('now', 'localtime', '-30 minutes'), 'MARK DELA CRUZ, RN', 'For transfusion of 2 units PRBC', 1, 0, NULL, NULL, NULL, NULL, NULL),
    -- requests already acknowledged by a posting, and one revoked
    ('2612015', '0010001', 'RQ2612-0090', 'LB', '1001', 1, 350.00, 'N', 0, '01', 'I', 'MED', 'MED101', '8201', datetime('now', 'localtime', '-3 days', 'start of day', '+15 hours'), 'JOCELYN ROBLES, RN', NULL, 0, 0, 'P', 'P', datetime('now', 'localtime', '-3 days', 'start of day', '+16 hours'), 'MT01', 'C2001L'),
    ('2612015', '0010001', 'RQ2612-0095', 'LB', '2010', 1, 280.00, 'N', 0, '02', 'I', 'MED', 'MED101', '8201', datetime('now', 'localtime', '-2 days', 'start of day', '+9 hours'), 'JOCELYN ROBLES, RN', NULL, 0, 0, NULL, 'R', datetime('now', 'localtime', '-2 days', 'start of day', '+10 hours'), 'MT01', NULL),
    ('2612004', '0010002', 'RQ2612-0080', 'LB', '2003', 1, 1140.00, 'N', 1, '02', 'I', 'PRV', 'PRV301', '8201', datetime('now', 'localtime', '-3 days', 'start of day', '+20 hours'), 'ANGELA REYES, RN', NULL, 0, 0, 'P', 'P', datetime('now', 'localtime', '-2 days', 'start of day', '+7 hours', '+30 minutes'), 'MT01', 'C2002L'),
    ('2612009', '0010003', 'RQ2612-0099', 'BBK', '5001', 1, 240.00, 'N', 0, '01', 'I', 'ICU', 'ICU01', '8201', datetime('now', 'localtime', '-6 hours'), 'MARK DELA CRUZ, RN', NULL, 0, 0, 'P', 'P', datetime('now', 'localtime', '-5 hours'), 'MT01', 'C5004L');

-- Charged requests: laboratory master rows ------------------------------------------------------

INSERT INTO Laboratory.tbLabMaster
    (HospNum, IDNum, ItemID, Amount, UserID, PatientType, RoomID, DoctorID, Stat, RefNum, Quantity,
     RequestDate, RequestNum, SpecimenID, ProfileID, ReaderID, PF, DoctorName, Remarks, SectionID,
     Barcode, RevenueID, ResultStatus, ResultDate, VerifiedBy, VerifiedDate)
VALUES
    -- ward patient, from his nurse's request
    ('0010001', '2612015', '1001', 350.00, 'MT01', 'I', 'MED101', '8201', 'N', 'C2001L', 1,
     datetime('now', 'localtime', '-3 days', 'start of day', '+16 hours'), 'RQ2612-0090', '01', NULL, NULL, 0, NULL, NULL, 'HEMA',
     'HC2001L01', 'LB', 'V', datetime('now', 'localtime', '-3 days', 'start of day', '+17 hours'), 'MT01', datetime('now', 'localtime', '-3 days', 'start of day', '+18 hours')),
    -- private room, a profile: one master row per member exam
    ('0010002', '2612004', '2004', 0, 'MT01', 'I', 'PRV301', '8201', 'N', 'C2002L', 1,
     datetime('now', 'localtime', '-2 days', 'start of day', '+7 hours', '+30 minutes'), 'RQ2612-0080', '02', '2003', NULL, 0, NULL, NULL, 'CHEM',
     'CC2002L02', 'LB', 'V', datetime('now', 'localtime', '-2 days', 'start of day', '+10 hours'), 'ADMIN', datetime('now', 'localtime', '-2 days', 'start of day', '+11 hours')),
    ('0010002', '2612004', '2005', 0, 'MT01', 'I', 'PRV301', '8201', 'N', 'C2002L', 1,
     datetime('now', 'localtime', '-2 days', 'start of day', '+7 hours', '+30 minutes'), 'RQ2612-0080', '02', '2003', NULL, 0, NULL, NULL, 'CHEM',
     'CC2002L02', 'LB', 'V', datetime('now', 'localtime', '-2 days', 'start of day', '+10 hours'), 'ADMIN', datetime('now', 'localtime', '-2 days', 'start of day', '+11 hours')),
    ('0010002', '2612004', '2006', 0, 'MT01', 'I', 'PRV301', '8201', 'N', 'C2002L', 1,
     datetime('now', 'localtime', '-2 days', 'start of day', '+7 hours', '+30 minutes'), 'RQ2612-0080', '02', '2003', NULL, 0, NULL, NULL, 'CHEM',
     'CC2002L02', 'LB', 'V', datetime('now', 'localtime', '-2 days', 'start of day', '+10 hours'), 'ADMIN', datetime('now', 'localtime', '-2 days', 'start of day', '+11 hours')),
    -- the patient whose bill is closed: an entry with a pathologist's reading
    ('0010005', '2612007', '1001', 385.00, 'ADMIN', 'I', 'SUR201', '8203', 'N', 'C1001L', 1,
     datetime('now', 'localtime', '-10 days', 'start of day', '+8 hours'), NULL, '01', NULL, NULL, 0, NULL, NULL, 'HEMA',
     'HC1001L01', 'LB', 'V', datetime('now', 'localtime', '-10 days', 'start of day', '+10 hours'), 'ADMIN', datetime('now', 'localtime', '-10 days', 'start of day', '+11 hours')),
    ('0010005', '2612007', '2001', 198.00, 'ADMIN', 'I', 'SUR201', '8203', 'N', 'C1001L', 1,
     datetime('now', 'localtime', '-10 days', 'start of day', '+8 hours'), NULL, '02', NULL, NULL, 0, NULL, NULL, 'CHEM',
     'CC1001L02', 'LB', 'V', datetime('now', 'localtime', '-10 days', 'start of day', '+10 hours'), 'ADMIN', datetime('now', 'localtime', '-10 days', 'start of day', '+11 hours')),
    ('0010005', '2612007', '6001', 1980.00, 'ADMIN', 'I', 'SUR201', '8203', 'N', 'C1001L', 1,
     datetime('now', 'localtime', '-10 days', 'start of day', '+8 hours'), NULL, '06', NULL, '8102', 600.00, NULL, 'Gallbladder', 'HIST',
     'PC1001L06', 'LB', 'V', datetime('now', 'localtime', '-6 days', 'start of day', '+15 hours'), 'ADMIN', datetime('now', 'localtime', '-6 days', 'start of day', '+16 hours')),
    ('0010005', '2612007', '2002', 242.00, 'ADMIN', 'I', 'SUR201', '8203', 'Y', 'C1002L', 1,
     datetime('now', 'localtime', '-9 days', 'start of day', '+21 hours'), NULL, '02', NULL, NULL, 0, NULL, NULL, 'CHEM',
     'CC1002L02', 'LB', 'V', datetime('now', 'localtime', '-9 days', 'start of day', '+22 hours'), 'MT01', datetime('now', 'localtime', '-9 days', 'start of day', '+23 hours')),
    -- out-patient charged yesterday: one result verified, one entered but not verified
    ('0010009', '2612028B', '2001', 180.00, 'ADMIN', 'O', 'OPD', '8201', 'N', 'C1003L', 1,
     datetime('now', 'localtime', '-1 days', 'start of day', '+7 hours', '+50 minutes'), NULL, '02', NULL, NULL, 0, 'DELA PAZ, ANTONIO', NULL, 'CHEM',
     'CC1003L02', 'LB', 'V', datetime('now', 'localtime', '-1 days', 'start of day', '+10 hours'), 'MT01', datetime('now', 'localtime', '-1 days', 'start of day', '+11 hours')),
    ('0010009', '2612028B', '3001', 120.00, 'ADMIN', 'O', 'OPD', '8201', 'N', 'C1003L', 1,
     datetime('now', 'localtime', '-1 days', 'start of day', '+7 hours', '+50 minutes'), NULL, '04', NULL, NULL, 0, 'DELA PAZ, ANTONIO', NULL, 'CMIC',
     'MC1003L04', 'LB', 'R', datetime('now', 'localtime', '-1 days', 'start of day', '+9 hours'), NULL, NULL),
    -- ICU patient, blood bank: the result is still pending
    ('0010003', '2612009', '5001', 240.00, 'MT01', 'I', 'ICU01', '8201', 'N', 'C5004L', 1,
     datetime('now', 'localtime', '-5 hours'), 'RQ2612-0099', '01', NULL, NULL, 0, NULL, NULL, 'BBNK',
     'BC5004L01', 'LB', NULL, NULL, NULL, NULL);

INSERT INTO Laboratory.tbLabBarcode (Barcode, ChargeSlip, IDNum, HospNum, ItemID, SpecimenID, SectionID, DateCreated)
SELECT Barcode, RefNum, IDNum, HospNum, ItemID, SpecimenID, SectionID, RequestDate
FROM Laboratory.tbLabMaster;

-- Charged requests: billing charges (a profile is charged once, a reader's fee apart) ----------

INSERT INTO Billing.tbBillDailyBill
    (HospNum, IDNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID, RoomID, PatientType, DoctorID, BillingFlag, StudyID)
VALUES
    ('0010001', '2612015', datetime('now', 'localtime', '-3 days', 'start of day', '+16 hours'), 'LB', '1001', 1, 'C2001L', 350.00, 'MT01', 'MED101', 'I', '8201', 'False', ''),
    ('0010002', '2612004', datetime('now', 'localtime', '-2 days', 'start of day', '+7 hours', '+30 minutes'), 'LB', '2003', 1, 'C2002L', 1140.00, 'MT01', 'PRV301', 'I', '8201', 'False', ''),
    ('0010005', '2612007', datetime('now', 'localtime', '-10 days', 'start of day', '+8 hours'), 'LB', '1001', 1, 'C1001L', 385.00, 'ADMIN', 'SUR201', 'I', '8203', 'False', ''),
    ('0010005', '2612007', datetime('now', 'localtime', '-10 days', 'start of day', '+8 hours'), 'LB', '2001', 1, 'C1001L', 198.00, 'ADMIN', 'SUR201', 'I', '8203', 'False', ''),
    ('0010005', '2612007', datetime('now', 'localtime', '-10 days', 'start of day', '+8 hours'), 'LB', '6001', 1, 'C1001L', 1980.00, 'ADMIN', 'SUR201', 'I', '8203', 'False', ''),
    ('0010005', '2612007', datetime('now', 'localtime', '-10 days', 'start of day', '+8 hours'), 'PF', '8102', 1, 'C1001L', 600.00, 'ADMIN', 'SUR201', 'I', '8203', 'False', ''),
    ('0010005', '2612007', datetime('now', 'localtime', '-9 days', 'start of day', '+21 hours'), 'LB', '2002', 1, 'C1002L', 242.00, 'ADMIN', 'SUR201', 'I', '8203', 'False', ''),
    ('0010003', '2612009', datetime('now', 'localtime', '-5 hours'), 'LB', '5001', 1, 'C5004L', 240.00, 'MT01', 'ICU01', 'I', '8201', 'False', '');

INSERT INTO Billing.tbBillOPDailyOut
    (HospNum, IDNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID, RoomID, PatientType, DoctorID, BillingFlag, StudyID)
VALUES
    ('0010009', '2612028B', datetime('now', 'localtime', '-1 days', 'start of day', '+7 hours', '+50 minutes'), 'LB', '2001', 1, 'C1003L', 180.00, 'ADMIN', 'OPD', 'O', '8201', 'False', ''),
    ('0010009', '2612028B', datetime('now', 'localtime', '-1 days', 'start of day', '+7 hours', '+50 minutes'), 'LB', '3001', 1, 'C1003L', 120.00, 'ADMIN', 'OPD', 'O', '8201', 'False', '');

-- Nurse logbook: the charged lines, and the prepaid and package requests still to be printed ---

INSERT INTO Station.tbNurseLogbook
    (HospNum, IDNum, ItemID, Description, Amount, Quantity, RequestDate, RevenueID, UserID, ReferenceNum,
     PatientType, Stat, SpecimenID, StationID, IsPrepaid, Package, RequestPrintDate, RequestPrintedBy)
VALUES
    ('0010001', '2612015', '1001', 'COMPLETE BLOOD COUNT (CBC)', 350.00, 1, datetime('now', 'localtime', '-3 days', 'start of day', '+16 hours'), 'LB', 'MT01', 'C2001L', 'I', 'N', '01', 'MED', 0, NULL, datetime('now', 'localtime', '-3 days', 'start of day', '+16 hours', '+5 minutes'), 'MT01'),
    ('0010002', '2612004', '2003', 'LIPID PROFILE', 1140.00, 1, datetime('now', 'localtime', '-2 days', 'start of day', '+7 hours', '+30 minutes'), 'LB', 'MT01', 'C2002L', 'I', 'N', '02', 'PRV', 0, NULL, datetime('now', 'localtime', '-2 days', 'start of day', '+7 hours', '+35 minutes'), 'MT01'),
    ('0010005', '2612007', '1001', 'COMPLETE BLOOD COUNT (CBC)', 385.00, 1, datetime('now', 'localtime', '-10 days', 'start of day', '+8 hours'), 'LB', 'ADMIN', 'C1001L', 'I', 'N', '01', 'SUR', 0, NULL, datetime('now', 'localtime', '-10 days', 'start of day', '+8 hours', '+5 minutes'), 'ADMIN'),
    ('0010005', '2612007', '2001', 'FASTING BLOOD SUGAR (FBS)', 198.00, 1, datetime('now', 'localtime', '-10 days', 'start of day', '+8 hours'), 'LB', 'ADMIN', 'C1001L', 'I', 'N', '02', 'SUR', 0, NULL, datetime('now', 'localtime', '-10 days', 'start of day', '+8 hours', '+5 minutes'), 'ADMIN'),
    ('0010005', '2612007', '6001', 'HISTOPATHOLOGY (SMALL SPECIMEN)', 1980.00, 1, datetime('now', 'localtime', '-10 days', 'start of day', '+8 hours'), 'LB', 'ADMIN', 'C1001L', 'I', 'N', '06', 'SUR', 0, NULL, datetime('now', 'localtime', '-10 days', 'start of day', '+8 hours', '+5 minutes'), 'ADMIN'),
    ('0010005', '2612007', '2002', 'CREATININE', 242.00, 1, datetime('now', 'localtime', '-9 days', 'start of day', '+21 hours'), 'LB', 'ADMIN', 'C1002L', 'I', 'Y', '02', 'SUR', 0, NULL, datetime('now', 'localtime', '-9 days', 'start of day', '+21 hours', '+5 minutes'), 'ADMIN'),
    ('0010009', '2612028B', '2001', 'FASTING BLOOD SUGAR (FBS)', 180.00, 1, datetime('now', 'localtime', '-1 days', 'start of day', '+7 hours', '+50 minutes'), 'LB', 'ADMIN', 'C1003L', 'O', 'N', '02', 'OPD', 0, NULL, datetime('now', 'localtime', '-1 days', 'start of day', '+7 hours', '+55 minutes'), 'ADMIN'),
    ('0010009', '2612028B', '3001', 'URINALYSIS', 120.00, 1, datetime('now', 'localtime', '-1 days', 'start of day', '+7 hours', '+50 minutes'), 'LB', 'ADMIN', 'C1003L', 'O', 'N', '04', 'OPD', 0, NULL, datetime('now', 'localtime', '-1 days', 'start of day', '+7 hours', '+55 minutes'), 'ADMIN'),
    -- prepaid request printed three days ago
    ('0010001', '2612014B', '1001', 'COMPLETE BLOOD COUNT (CBC)', 437.50, 1, datetime('now', 'localtime', '-3 days', 'start of day', '+11 hours', '+30 minutes'), 'LB', 'RC01', 'C5001L', 'O', 'Y', '01', 'ER', 1, NULL, datetime('now', 'localtime', '-3 days', 'start of day', '+11 hours', '+40 minutes'), 'RC01'),
    -- package request of the patient under the normal delivery package, not yet printed
    ('0010006', '2612012', '1001', 'COMPLETE BLOOD COUNT (CBC)', 0, 1, datetime('now', 'localtime', '-1 days', 'start of day', '+4 hours'), 'LB', 'RC01', 'C5002L', 'I', 'N', '01', 'OB', 0, 'NORMAL DELIVERY PACKAGE', NULL, NULL),
    ('0010006', '2612012', '5001', 'BLOOD TYPING (ABO/RH)', 0, 1, datetime('now', 'localtime', '-1 days', 'start of day', '+4 hours'), 'LB', 'RC01', 'C5002L', 'I', 'N', '01', 'OB', 0, 'NORMAL DELIVERY PACKAGE', NULL, NULL),
    ('0010006', '2612012', '3001', 'URINALYSIS', 0, 1, datetime('now', 'localtime', '-1 days', 'start of day', '+4 hours'), 'LB', 'RC01', 'C5002L', 'I', 'N', '04', 'OB', 0, 'NORMAL DELIVERY PACKAGE', NULL, NULL),
    -- prepaid out-patient request, not yet printed
    ('0010010', '2612033B', '2001', 'FASTING BLOOD SUGAR (FBS)', 180.00, 1, datetime('now', 'localtime', '-45 minutes'), 'LB', 'RC01', 'C5003L', 'O', 'N', '02', 'OPD', 1, NULL, NULL, NULL),
    ('0010010', '2612033B', '2003', 'LIPID PROFILE', 950.00, 1, datetime('now', 'localtime', '-45 minutes'), 'LB', 'RC01', 'C5003L', 'O', 'N', '02', 'OPD', 1, NULL, NULL, NULL);

-- Cash assessments ------------------------------------------------------------------------------

INSERT INTO Billing.tbCashAssessment
    (RefNum, HospNum, IDNum, PatientName, RevenueID, ItemID, LineNo, Quantity, Amount, TransDate, UserID,
     DoctorID, DoctorName, SpecimenID, Stat, Transplant, Dialysis, ReaderID, PF, ForwardService, Barcode,
     Remarks, ORNumber, PaidDate, ChargeSlip, PRINTED)
VALUES
    -- paid at the cashier, waiting for the laboratory to print it
    ('LB701', 'W1001', 'TW1001C', 'MORALES, JUAN PEREZ', 'LB', '1001', 0, 1, 332.50, datetime('now', 'localtime', '-2 hours'), 'RC01',
     '8206', 'GUEVARA, LOURDES', '01', 'N', '0', '0', NULL, 0, 0, 'HLB70101', NULL, 'OR-0045121', datetime('now', 'localtime', '-90 minutes'), 'LB701', 'N'),
    ('LB701', 'W1001', 'TW1001C', 'MORALES, JUAN PEREZ', 'LB', '2001', 1, 1, 171.00, datetime('now', 'localtime', '-2 hours'), 'RC01',
     '8206', 'GUEVARA, LOURDES', '02', 'N', '0', '0', NULL, 0, 0, 'CLB70102', NULL, 'OR-0045121', datetime('now', 'localtime', '-90 minutes'), 'LB701', 'N'),
    -- paid and printed
    ('LB702', 'W1002', 'TW1002C', 'FLORES, ANNA MARIE CRUZ', 'LB', '3001', 0, 1, 114.00, datetime('now', 'localtime', '-1 days', 'start of day', '+13 hours'), 'RC01',
     '8204', 'CASTILLO, ELENA', '04', 'N', '0', '0', NULL, 0, 0, 'MLB70204', NULL, 'OR-0045077', datetime('now', 'localtime', '-1 days', 'start of day', '+13 hours', '+20 minutes'), 'LB702', 'Y'),
    -- assessed, not yet paid
    ('LB703', 'W1003', 'TW1003C', 'DIMAANO, RODEL CASTRO', 'LB', '4001', 0, 1, 427.50, datetime('now', 'localtime', '-30 minutes'), 'RC01',
     '8206', 'GUEVARA, LOURDES', '02', 'N', '0', '0', NULL, 0, 0, 'SLB70302', 'Pre-employment', NULL, NULL, NULL, 'N');

-- Discharge notices -------------------------------------------------------------------------------

INSERT INTO Station.tbNurseDischargeNotice
    (IDNum, RevenueID, StationID, NoticeDate, OrderedDate, DischargeNurse, Remarks, ClearDate, UserId, ClearRemarks, WindowsUser)
VALUES
    ('2612004', 'LB', 'PRV', datetime('now', 'localtime', '-50 minutes'), datetime('now', 'localtime', '-2 hours'),
     'ANGELA REYES, RN', 'May go home. Follow-up check-up after one week.', NULL, NULL, NULL, NULL),
    ('2612007', 'LB', 'SUR', datetime('now', 'localtime', '-2 days', 'start of day', '+8 hours'), datetime('now', 'localtime', '-2 days', 'start of day', '+7 hours'),
     'LEONORA CRUZ, RN', 'For discharge.', datetime('now', 'localtime', '-2 days', 'start of day', '+9 hours'), 'MT01', 'No pending requests. Cleared.', 'labuser');
