-- Demo nurse requests beside the first ward requests: a profile, an exam with a reader, a patient
-- under a package and one whose bill is closed; blood-bank requests of every kind (a profile, an
-- exam with a reader, STAT, a morning pick-up, an out-patient), with the two blood-bank exams they
-- need.

-- Blood-bank exams: a direct Coombs test read by the pathologist, and the pre-transfusion tests as a
-- profile whose blood typing keeps its own specimen.
INSERT INTO Build_File.tbCoLabExam
    (LabExamID, LabExam, SectionID, ShortName, Form, IsStat, MaxQty, OpenQuantity, FixRate,
     RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI, MarkupPercentage, ResultName,
     Division, DivisionCode, FormType, ValueType,
     WithPF, ProfID1, ProfFeeA, ProfFeeB, ProfFeeC, ProfFeeD, ProfFeeE)
VALUES
    ('5003', 'DIRECT COOMBS TEST', 'BBNK', 'DCT', 'A', 'N', 1, 0, 'N',
     380, 420, 460, 500, 380, 440, 360, 300, 475, 20, 'DIRECT COOMBS TEST', 'Laboratory', 'LAB', 'S', 'D',
     1, '8102', 150, 200, 250, 300, 120),
    ('5004', 'PRE-TRANSFUSION TESTS', 'BBNK', 'PRETX', 'C', 'N', 1, 0, 'Y',
     800, 880, 960, 1040, 800, 920, 760, 640, 1000, 20, 'PRE-TRANSFUSION TESTS', 'Laboratory', 'LAB', 'T', 'N',
     0, '', 0, 0, 0, 0, 0);

INSERT INTO Build_File.tbCoLabProfile (ExamID, ItemID, LineNo, SpecimenID, UserID)
VALUES
    ('5004', '5001', 1, '01', 'ADMIN'),
    ('5004', '5002', 2, '', 'ADMIN');

INSERT INTO Station.tbNurseCommunicationFile
    (IDNum, HospNum, RequestNum, RevenueID, ItemID, Quantity, Amount, Stat, AmPickup, SpecimenID,
     PatientType, StationID, RoomID, DoctorID, RequestDate, RequestingNurse, Remarks,
     Dialysis, Transplant, Printed, RecordStatus, ProcessedDate, ProcessedBy, ReferenceNum)
VALUES
    -- laboratory: a profile for the private-room patient, an exam with a reader for the ICU patient
    ('2612004', '0010002', 'RQ2612-0110', 'LB', '2003', 1, 950.00, 'N', 0, '02', 'I', 'PRV', 'PRV301', '8201', datetime('now', 'localtime', '-50 minutes'), 'ANGELA REYES, RN', 'Patient''s lipid panel, fasting', 0, 0, NULL, NULL, NULL, NULL, NULL),
    ('2612009', '0010003', 'RQ2612-0111', 'LB', '6001', 1, 1800.00, 'N', 0, '06', 'I', 'ICU', 'ICU01', '8201', datetime('now', 'localtime', '-35 minutes'), 'MARK DELA CRUZ, RN', 'Skin biopsy, left forearm', 0, 0, NULL, NULL, NULL, NULL, NULL),
    -- a patient under a package, and one whose bill is already closed
    ('2612012', '0010006', 'RQ2612-0112', 'LB', '1001', 1, 350.00, 'N', 0, '01', 'I', 'OB', 'OB205', '8204', datetime('now', 'localtime', '-20 minutes'), 'LORNA VILLANUEVA, RN', 'Post-partum CBC', 0, 0, NULL, NULL, NULL, NULL, NULL),
    ('2612007', '0010005', 'RQ2612-0113', 'LB', '2001', 1, 180.00, 'N', 0, '02', 'I', 'SUR', 'SUR201', '8203', datetime('now', 'localtime', '-3 hours'), 'ROSARIO LIM, RN', 'Late request after billing', 0, 0, NULL, NULL, NULL, NULL, NULL),
    -- blood bank: a profile and a morning pick-up for the ward patient, for a transplant work-up
    ('2612015', '0010001', 'RQ2612-0120', 'BBK', '5004', 1, 800.00, 'N', 0, '01', 'I', 'MED', 'MED101', '8201', datetime('now', 'localtime', '-45 minutes'), 'JOCELYN ROBLES, RN', 'Prepare 1 unit PRBC', 0, 1, NULL, NULL, NULL, NULL, NULL),
    ('2612015', '0010001', 'RQ2612-0123', 'BBK', '5001', 1, 200.00, 'N', 1, '01', 'I', 'MED', 'MED101', '8201', datetime('now', 'localtime', '-45 minutes'), 'JOCELYN ROBLES, RN', NULL, 0, 1, NULL, NULL, NULL, NULL, NULL),
    -- blood bank: an exam with a reader for the private-room patient, STAT
    ('2612004', '0010002', 'RQ2612-0121', 'BBK', '5003', 1, 460.00, 'Y', 0, '01', 'I', 'PRV', 'PRV301', '8201', datetime('now', 'localtime', '-12 minutes'), 'ANGELA REYES, RN', 'Suspected transfusion reaction', 0, 0, NULL, NULL, NULL, NULL, NULL),
    -- blood bank: an out-patient's blood typing
    ('2612031B', '0010007', 'RQ2612-0122', 'BBK', '5001', 1, 200.00, 'N', 0, '01', 'O', 'OPD', 'OPD', '8206', datetime('now', 'localtime', '-8 minutes'), 'CLARISSE UY, RN', 'Blood donor screening', 0, 0, NULL, NULL, NULL, NULL, NULL);
