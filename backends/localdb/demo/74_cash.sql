-- Cash assessments of the demo hospital: one more unpaid assessment with a reader's fee line, a
-- revoked one, a paid request not yet processed, and the staged slip of the administrator.

-- Cash assessments --------------------------------------------------------------------------------

INSERT INTO Billing.tbCashAssessment
    (RefNum, HospNum, IDNum, PatientName, RevenueID, ItemID, LineNo, Quantity, Amount, TransDate, UserID,
     DoctorID, DoctorName, SpecimenID, Stat, Transplant, Dialysis, ReaderID, PF, ForwardService, Barcode,
     Remarks, ORNumber, PaidDate, ChargeSlip, PRINTED, Cancelled)
VALUES
    -- assessed this morning, not yet paid: a histopathology exam read by a pathologist
    ('LB704', 'W1002', 'TW1002C', 'FLORES, ANNA MARIE CRUZ', 'LB', '2001', 0, 1, 171.00, datetime('now', 'localtime', '-3 hours'), 'ADMIN',
     '8204', 'CASTILLO, ELENA', '02', 'N', '0', '0', NULL, 0, 0, 'CLB70402', '', NULL, NULL, NULL, 'N', 0),
    ('LB704', 'W1002', 'TW1002C', 'FLORES, ANNA MARIE CRUZ', 'LB', '6001', 1, 1, 1800.00, datetime('now', 'localtime', '-3 hours'), 'ADMIN',
     '8204', 'CASTILLO, ELENA', '06', 'N', '0', '0', '8102', 500, 0, 'PLB70406', '', NULL, NULL, NULL, 'N', 0),
    ('LB704', 'W1002', 'TW1002C', 'FLORES, ANNA MARIE CRUZ', 'PF', '8102', 1, 1, 500.00, datetime('now', 'localtime', '-3 hours'), 'ADMIN',
     '8204', 'CASTILLO, ELENA', NULL, 'N', '0', '0', NULL, 0, 0, NULL, NULL, NULL, NULL, NULL, 'N', 0),
    -- revoked before payment
    ('LB705', 'W1003', 'TW1003C', 'DIMAANO, RODEL CASTRO', 'LB', '3001', 0, 2, 228.00, datetime('now', 'localtime', '-1 days', 'start of day', '+9 hours'), 'RC01',
     '8206', 'GUEVARA, LOURDES', '04', 'N', '0', '0', NULL, 0, 0, 'MLB70504', 'Patient went home', NULL, NULL, NULL, 'N', 1),
    -- paid this morning (a STAT exam), waiting for the laboratory to post it
    ('LB706', 'W1001', 'TW1001C', 'MORALES, JUAN PEREZ', 'LB', '2002', 0, 1, 242.00, datetime('now', 'localtime', '-4 hours'), 'RC01',
     '8201', 'DELA PAZ, ANTONIO', '02', 'Y', '0', '0', NULL, 0, 0, 'CLB70602', '', 'OR-0045130', datetime('now', 'localtime', '-200 minutes'), 'LB706', 'N', 0);

UPDATE Billing.tbAssessmentNum SET AssessmentNum = 706;

-- A paid request the laboratory already processed.
INSERT INTO Billing.tbCashAssessmentProcessed (ORNumber, ProcessedDate, Times)
VALUES ('OR-0045077', datetime('now', 'localtime', '-1 days', 'start of day', '+13 hours', '+30 minutes'), 1);

-- The administrator's staged slip: the lines of assessment LB704 ---------------------------------

INSERT INTO Laboratory.tbLabChargeSlip (UserId, ItemID, Description, Quantity, Amount, Remarks)
VALUES
    ('ADMIN', '2001', 'FASTING BLOOD SUGAR (FBS)', 1, 171.00, ''),
    ('ADMIN', '6001', 'HISTOPATHOLOGY (SMALL SPECIMEN)', 1, 1800.00, ''),
    ('ADMIN', '8102J', 'SALAZAR,RENATO', 1, 500.00, 'Professional Fee');
