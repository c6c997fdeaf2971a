-- Charge slips to take back, reprint and correct: a ward patient's slip with a line in every state
-- a charged line can be in (pending, pending with two units, with a result, taken back), a paid
-- in-patient slip, and a pending line of the patient whose bill is closed. Numbers C5905L-C5907L,
-- far from the series' next numbers. Cash assessments in every state are those of 74_cash.sql.

INSERT INTO Laboratory.tbLabMaster
    (HospNum, IDNum, ItemID, Amount, UserID, PatientType, RoomID, DoctorID, Stat, RefNum, Quantity, RequestDate,
     SpecimenID, PF, SectionID, Barcode, RevenueID, ORNumber, ForwardService, ResultStatus, ResultDate, Cancelled,
     CancelledBy, CancelledDate)
SELECT v.HospNum, v.IDNum, v.ItemID, v.Amount, 'MT01', 'I', v.RoomID, v.DoctorID, 'N', v.RefNum, v.Quantity,
       datetime('now', 'localtime', v.Ago), v.SpecimenID, 0, e.SectionID, 'X' || v.RefNum || v.SpecimenID, 'LB',
       v.ORNumber, v.ForwardService,
       v.ResultStatus, CASE WHEN v.ResultStatus IS NULL THEN NULL ELSE datetime('now', 'localtime', '-1 hours') END,
       v.Cancelled, CASE WHEN v.Cancelled = 1 THEN 'MT01' END,
       CASE WHEN v.Cancelled = 1 THEN datetime('now', 'localtime', '-2 hours') END
FROM (SELECT '0010001' AS HospNum, '2612015' AS IDNum, '1001' AS ItemID, 350.00 AS Amount, 'MED101' AS RoomID,
             '8201' AS DoctorID, 'C5905L' AS RefNum, 1 AS Quantity, '-4 hours' AS Ago, '01' AS SpecimenID,
             NULL AS ORNumber, 1 AS ForwardService, NULL AS ResultStatus, 0 AS Cancelled, 1 AS Ord
      UNION ALL SELECT '0010001', '2612015', '3001', 240.00, 'MED101', '8201', 'C5905L', 2, '-4 hours', '04', NULL, 1, NULL, 0, 2
      UNION ALL SELECT '0010001', '2612015', '2001', 198.00, 'MED101', '8201', 'C5905L', 1, '-4 hours', '02', NULL, 1, 'R', 0, 3
      UNION ALL SELECT '0010001', '2612015', '2010', 280.00, 'MED101', '8201', 'C5905L', 1, '-4 hours', '02', NULL, 1, NULL, 1, 4
      UNION ALL SELECT '0010006', '2612012', '2001', 198.00, 'OB205', '8204', 'C5906L', 1, '-3 hours', '02', 'OR-0045210', 0, NULL, 0, 5
      UNION ALL SELECT '0010006', '2612012', '3001', 120.00, 'OB205', '8204', 'C5906L', 1, '-3 hours', '04', 'OR-0045210', 0, NULL, 0, 6
      UNION ALL SELECT '0010005', '2612007', '2001', 198.00, 'SUR201', '8203', 'C5907L', 1, '-3 days', '02', NULL, 0, NULL, 0, 7) v
JOIN Build_File.tbCoLabExam e ON e.LabExamID = v.ItemID
ORDER BY v.Ord;

INSERT INTO Laboratory.tbLabBarcode (Barcode, ChargeSlip, IDNum, HospNum, ItemID, SpecimenID, SectionID, DateCreated)
SELECT Barcode, RefNum, IDNum, HospNum, min(ItemID), SpecimenID, SectionID, min(RequestDate)
FROM Laboratory.tbLabMaster WHERE RefNum IN ('C5905L', 'C5906L', 'C5907L')
GROUP BY Barcode, RefNum, IDNum, HospNum, SpecimenID, SectionID;

INSERT INTO Laboratory.tbLabCancelReason (RequestNum, EmployeeID, Reason, CashFlag, DateCancelled)
SELECT CAST(LabMasterID AS TEXT), 'MT01', 'DOUBLE ENTRY', '', CancelledDate
FROM Laboratory.tbLabMaster WHERE RefNum = 'C5905L' AND Cancelled = 1;

-- The charges of the slips not paid at the cashier (a line taken back is off the bill).
INSERT INTO Billing.tbBillDailyBill
    (HospNum, IDNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID, RoomID, PatientType, DoctorID,
     BillingFlag, StudyID, Cancelled)
SELECT HospNum, IDNum, RequestDate, 'LB', ItemID, Quantity, RefNum, Amount, UserID, RoomID, 'I', DoctorID, 'False', '', Cancelled
FROM Laboratory.tbLabMaster WHERE RefNum IN ('C5905L', 'C5907L')
ORDER BY LabMasterID;
