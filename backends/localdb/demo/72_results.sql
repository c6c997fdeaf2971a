-- Demo results: laboratory numbers for every charged exam, requests on each road of result entry
-- (sections, STAT, instrument exams, entered and verified results, crossmatches, admitted, out- and
-- walk-in patients, a visit with two charge slips) and the results already entered.
-- Charge slips used here: C7201L-C7208L.

-- The exams each instrument reports ------------------------------------------------------------

INSERT INTO Laboratory.tbLabInstrumentExam (ExamID, InstrumentID)
VALUES ('1001', 'HA01'), ('1003', 'CO01'), ('2001', 'CA01'), ('2002', 'CA01'), ('2004', 'CA01'),
       ('2005', 'CA01'), ('2006', 'CA01'), ('2008', 'EL01'), ('2009', 'EL01'), ('3001', 'UA01');

-- Charged exams waiting for results, and results entered --------------------------------------

INSERT INTO Laboratory.tbLabMaster
    (HospNum, IDNum, ItemID, Amount, UserID, PatientType, RoomID, DoctorID, Stat, RefNum, Quantity,
     RequestDate, SpecimenID, DoctorName, SectionID, Barcode, RevenueID, ORNumber, Transplant, Dialysis,
     ResultStatus, ResultDate, VerifiedBy, VerifiedDate)
VALUES
    -- ward patient: a STAT blood count (the analyser reports it) and a platelet count by hand
    ('0010001', '2612015', '1001', 350.00, 'MT01', 'I', 'MED101', '8201', 'Y', 'C7201L', 1,
     datetime('now', 'localtime', '-50 minutes'), '01', NULL, 'HEMA', 'HC7201L01', 'LB', NULL, 0, 0, NULL, NULL, NULL, NULL),
    ('0010001', '2612015', '1002', 180.00, 'MT01', 'I', 'MED101', '8201', 'N', 'C7201L', 1,
     datetime('now', 'localtime', '-50 minutes'), '01', NULL, 'HEMA', 'HC7201L01', 'LB', NULL, 0, 0, NULL, NULL, NULL, NULL),
    -- private room: routine chemistry, one result entered and waiting for verification
    ('0010002', '2612004', '2001', 198.00, 'MT01', 'I', 'PRV301', '8201', 'N', 'C7202L', 1,
     datetime('now', 'localtime', '-3 hours'), '02', NULL, 'CHEM', 'CC7202L02', 'LB', NULL, 0, 0,
     'R', datetime('now', 'localtime', '-1 hours'), NULL, NULL),
    ('0010002', '2612004', '2002', 242.00, 'MT01', 'I', 'PRV301', '8201', 'N', 'C7202L', 1,
     datetime('now', 'localtime', '-3 hours'), '02', NULL, 'CHEM', 'CC7202L02', 'LB', NULL, 0, 0, NULL, NULL, NULL, NULL),
    -- ICU patient on dialysis: a STAT creatinine entered, a crossmatch verified and one pending
    ('0010003', '2612009', '2002', 264.00, 'MT01', 'I', 'ICU01', '8201', 'Y', 'C7203L', 1,
     datetime('now', 'localtime', '-4 hours'), '02', NULL, 'CHEM', 'CC7203L02', 'LB', NULL, 0, 1,
     'R', datetime('now', 'localtime', '-3 hours'), NULL, NULL),
    ('0010003', '2612009', '5002', 780.00, 'MT01', 'I', 'ICU01', '8201', 'Y', 'C7203L', 1,
     datetime('now', 'localtime', '-4 hours'), '01', NULL, 'BBNK', 'BC7203L01', 'LB', NULL, 0, 1,
     'V', datetime('now', 'localtime', '-3 hours'), 'MT01', datetime('now', 'localtime', '-2 hours')),
    ('0010003', '2612009', '5002', 780.00, 'MT01', 'I', 'ICU01', '8201', 'Y', 'C7204L', 1,
     datetime('now', 'localtime', '-1 hours'), '01', NULL, 'BBNK', 'BC7204L01', 'LB', NULL, 0, 1, NULL, NULL, NULL, NULL),
    -- emergency room: urinalysis entered, not verified; a dengue antigen pending
    ('0010008', '2612040B', '3001', 150.00, 'RC01', 'O', 'ER', '8205', 'Y', 'C7205L', 1,
     datetime('now', 'localtime', '-90 minutes'), '04', NULL, 'CMIC', 'MC7205L04', 'LB', NULL, 0, 0,
     'R', datetime('now', 'localtime', '-40 minutes'), NULL, NULL),
    ('0010008', '2612040B', '4002', 1500.00, 'RC01', 'O', 'ER', '8205', 'Y', 'C7205L', 1,
     datetime('now', 'localtime', '-90 minutes'), '02', NULL, 'SERO', 'SC7205L02', 'LB', NULL, 0, 0, NULL, NULL, NULL, NULL),
    -- out-patient with two charge slips on one visit
    ('0010010', '2612033B', '1001', 280.00, 'RC01', 'O', 'OPD', '8206', 'N', 'C7206L', 1,
     datetime('now', 'localtime', 'start of day', '+9 hours', '+15 minutes'), '01', NULL, 'HEMA', 'HC7206L01', 'LB', 'OR-0045101', 0, 0,
     'V', datetime('now', 'localtime', 'start of day', '+10 hours'), 'MT01', datetime('now', 'localtime', 'start of day', '+10 hours', '+20 minutes')),
    ('0010010', '2612033B', '3001', 120.00, 'RC01', 'O', 'OPD', '8206', 'N', 'C7207L', 1,
     datetime('now', 'localtime', 'start of day', '+9 hours', '+40 minutes'), '04', NULL, 'CMIC', 'MC7207L04', 'LB', 'OR-0045102', 0, 0,
     'V', datetime('now', 'localtime', 'start of day', '+10 hours', '+30 minutes'), 'ADMIN', datetime('now', 'localtime', 'start of day', '+11 hours')),
    -- walk-in patient, paid in cash: a blood count pending and a sugar entered
    ('W1001', 'TW1001C', '1001', 332.50, 'RC01', 'O', 'OPD', '8204', 'N', 'C7208L', 1,
     datetime('now', 'localtime', '-2 hours'), '01', 'CASTILLO, ELENA', 'HEMA', 'HC7208L01', 'LB', 'OR-0045076', 0, 0, NULL, NULL, NULL, NULL),
    ('W1001', 'TW1001C', '2001', 171.00, 'RC01', 'O', 'OPD', '8204', 'N', 'C7208L', 1,
     datetime('now', 'localtime', '-2 hours'), '02', 'CASTILLO, ELENA', 'CHEM', 'CC7208L02', 'LB', 'OR-0045076', 0, 0,
     'R', datetime('now', 'localtime', '-30 minutes'), NULL, NULL);

-- Laboratory numbers of every charged exam so far (later charges get theirs as they are charged) -

INSERT INTO Laboratory.tbLabLogBook (RequestNum, LabMasterID, LabExamID, SectionID)
SELECT substr(strftime('%Y%m', lm.RequestDate), 3) || '-' || printf('%05d', lm.LabMasterID), lm.LabMasterID, lm.ItemID, lm.SectionID
FROM Laboratory.tbLabMaster lm
WHERE NOT EXISTS (SELECT 1 FROM Laboratory.tbLabLogBook lb WHERE lb.LabMasterID = lm.LabMasterID);

-- The results entered so far, by exam ------------------------------------------------------------

UPDATE Laboratory.tbLabLogBook
SET ResultBy = coalesce((SELECT coalesce(lm.VerifiedBy, lm.UserID) FROM Laboratory.tbLabMaster lm
                         WHERE lm.LabMasterID = Laboratory.tbLabLogBook.LabMasterID), 'MT01'),
    Result = CASE LabExamID
        WHEN '1001' THEN 'WBC 8.2 x10^9/L; RBC 4.6 x10^12/L; HGB 132 g/L; HCT 0.40; PLT 245 x10^9/L'
        WHEN '1002' THEN 'PLATELET COUNT 210 x10^9/L'
        WHEN '2001' THEN 'FBS 5.4 mmol/L'
        WHEN '2002' THEN 'CREATININE 142 umol/L'
        WHEN '2004' THEN 'TOTAL CHOLESTEROL 5.6 mmol/L'
        WHEN '2005' THEN 'TRIGLYCERIDES 1.8 mmol/L'
        WHEN '2006' THEN 'HDL CHOLESTEROL 1.1 mmol/L'
        WHEN '3001' THEN 'COLOR YELLOW; TRANSPARENCY CLEAR; PH 6.0; SP. GR. 1.015; PROTEIN NEGATIVE; SUGAR NEGATIVE; WBC 0-2/HPF; RBC 0-1/HPF'
        WHEN '5002' THEN 'COMPATIBLE - DONOR UNIT BB-2612-0031, O POSITIVE, PACKED RBC 250 mL'
        WHEN '6001' THEN 'CHRONIC CHOLECYSTITIS WITH CHOLELITHIASIS'
        ELSE 'SEE ATTACHED REPORT' END
WHERE LabMasterID IN (SELECT LabMasterID FROM Laboratory.tbLabMaster WHERE ResultStatus IS NOT NULL);
