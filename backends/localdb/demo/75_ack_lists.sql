-- The acknowledgement lists and the corrections of a result: a discharge notice cleared this
-- morning beside those waiting, a walk-in's paid assessment of two lines waiting to be printed and
-- one already printed, and the reagents booked for a charge slip whose result was entered.

-- Discharge notices -------------------------------------------------------------------------------

-- A ward patient still in the hospital, whose blood count is done: no request of his waits, so the
-- laboratory cleared him this morning (an admission no request of the entry windows uses).
INSERT INTO Station.tbNurseDischargeNotice
    (IDNum, RevenueID, StationID, NoticeDate, OrderedDate, DischargeNurse, Remarks, ClearDate, UserId, ClearRemarks, WindowsUser)
VALUES
    ('2612111', 'LB', 'MED', datetime('now', 'localtime', 'start of day', '+7 hours'),
     datetime('now', 'localtime', 'start of day', '+6 hours'), 'TERESA GO, RN', 'For discharge after lunch.',
     datetime('now', 'localtime', 'start of day', '+7 hours', '+30 minutes'), 'MT01', 'No pending requests. Cleared.', 'labuser');

-- Paid cash assessments of walk-ins (ID number = hospital number) ----------------------------------
-- Both were assessed over a week ago and paid only this morning, so the list of the week's
-- assessments does not show them; the paid cash list goes by the payment.

INSERT INTO Billing.tbCashAssessment
    (RefNum, HospNum, IDNum, PatientName, RevenueID, ItemID, LineNo, Quantity, Amount, TransDate, UserID,
     DoctorID, DoctorName, SpecimenID, Stat, Transplant, Dialysis, ReaderID, PF, ForwardService, Barcode,
     Remarks, ORNumber, PaidDate, ChargeSlip, PRINTED, Cancelled)
VALUES
    -- paid this morning, two exams, not yet printed
    ('LB707', 'W1004', 'W1004', 'SALVADOR, NORMA BELEN', 'LB', '1001', 0, 1, 332.50, datetime('now', 'localtime', '-9 days', 'start of day', '+10 hours'), 'RC01',
     '8204', 'CASTILLO, ELENA', '01', 'N', '0', '0', NULL, 0, 0, 'HLB70701', '', 'OR-0045140', datetime('now', 'localtime', '-140 minutes'), 'LB707', 'N', 0),
    ('LB707', 'W1004', 'W1004', 'SALVADOR, NORMA BELEN', 'LB', '3001', 1, 1, 114.00, datetime('now', 'localtime', '-9 days', 'start of day', '+10 hours'), 'RC01',
     '8204', 'CASTILLO, ELENA', '04', 'N', '0', '0', NULL, 0, 0, 'MLB70704', '', 'OR-0045140', datetime('now', 'localtime', '-140 minutes'), 'LB707', 'N', 0),
    -- paid and printed this morning
    ('LB708', 'W1001', 'W1001', 'MORALES, JUAN PEREZ', 'LB', '2004', 0, 1, 190.00, datetime('now', 'localtime', '-10 days', 'start of day', '+9 hours'), 'RC01',
     '8206', 'GUEVARA, LOURDES', '02', 'N', '0', '0', NULL, 0, 0, 'CLB70802', '', 'OR-0045125', datetime('now', 'localtime', '-290 minutes'), 'LB708', 'Y', 0);

UPDATE Billing.tbAssessmentNum SET AssessmentNum = 708 WHERE AssessmentNum < 708;

-- Reagents booked for the private-room patient's chemistry slip, whose sugar result was entered ------

INSERT INTO Laboratory.tbLabReagentUsage (RefNum, IDNum, HospNum, RequestNum, ItemID, Quantity, Amount, LocationID)
SELECT lm.RefNum, lm.IDNum, lm.HospNum, lb.RequestNum, r.ItemID, r.Quantity, r.Amount, 'LAB'
FROM Laboratory.tbLabMaster lm
JOIN Laboratory.tbLabLogBook lb ON lb.LabMasterID = lm.LabMasterID
JOIN (SELECT '50101' AS ItemID, 1 AS Quantity, 45.00 AS Amount, 1 AS Ord
      UNION ALL SELECT '50205', 2, 12.50, 2) r
WHERE lm.RefNum = 'C7202L' AND lm.ItemID = '2001'
ORDER BY r.Ord;
