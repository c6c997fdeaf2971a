-- Demo rows of the main window's reports: a year of finished results in every section (routine and
-- STAT, in- and out-patients, cash, send-outs), processed nursing requests, PhilHealth visits, an
-- arterial blood gas exam and a year of audit lines. Generated set-based, relative to today, all
-- before today so that the day's working lists keep their own rows.
-- Charge slips used here: "R<n>L"; visit numbers "RV<n>"; nurse request numbers "RN<n>"; patients
-- 0090001-0090010 (past patients of their own, so that the day's searches keep their own rows).

INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus)
VALUES ('0090001', 'MAGSAYSAY', 'ROLANDO', 'CRUZ', 'M', '1961-02-11 00:00:00', '2'),
       ('0090002', 'QUIRINO', 'TERESA', 'LOPEZ', 'F', '1972-05-23 00:00:00', '2'),
       ('0090003', 'LAUREL', 'ALFREDO', 'SISON', 'M', '1984-09-02 00:00:00', '1'),
       ('0090004', 'OSMENA', 'CRISTINA', 'DUMLAO', 'F', '1990-12-15 00:00:00', '1'),
       ('0090005', 'MACARAEG', 'DIOSDADO', 'PANGANIBAN', 'M', '1953-07-30 00:00:00', '3'),
       ('0090006', 'ROXAS', 'ELENA', 'TUAZON', 'F', '1968-03-08 00:00:00', '2'),
       ('0090007', 'GARCHITORENA', 'MARIANO', 'ABAD', 'M', '1979-11-19 00:00:00', '2'),
       ('0090008', 'SUMULONG', 'PATRICIA', 'VERGARA', 'F', '2003-01-27 00:00:00', '1'),
       ('0090009', 'BALAGTAS', 'JOSEFINO', 'RAMOS', 'M', '1947-06-04 00:00:00', '3'),
       ('0090010', 'MALVAR', 'ROSARIO', 'CANLAS', 'F', '1995-10-10 00:00:00', '1');

INSERT INTO Build_File.tbCoLabExam
    (LabExamID, LabExam, SectionID, ShortName, Form, IsStat, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI,
     cuUnit, siUnit, ResultName, Division, DivisionCode)
VALUES ('2090', 'ARTERIAL BLOOD GAS (ABG)', 'CHEM', 'ABG', 'A', 'Y', 1500.00, 1650.00, 1800.00, 1950.00, 1500.00, 1725.00,
        1425.00, 1200.00, 1875.00, '', '', 'ARTERIAL BLOOD GAS (ABG)', 'Laboratory', 'LAB');

-- A year of finished results: 2,400 charged exams, one every few hours of each of the last 365 days.
INSERT INTO Laboratory.tbLabMaster
    (HospNum, IDNum, ItemID, Amount, UserID, PatientType, RoomID, DoctorID, Stat, RefNum, Quantity, RequestDate,
     SpecimenID, SectionID, RevenueID, ORNumber, ForwardService, ResultStatus, ResultDate, VerifiedBy, VerifiedDate)
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2400),
exams(k, id) AS (VALUES (0, '1001'), (1, '1002'), (2, '1003'), (3, '2001'), (4, '2002'), (5, '2004'), (6, '2008'),
                        (7, '2009'), (8, '3001'), (9, '3002'), (10, '4001'), (11, '4002'), (12, '5001'), (13, '7001'),
                        (14, '7002'), (15, '2090')),
rows AS (
    SELECT i, x.id AS ItemID, e.RateA AS Amount, e.SectionID,
           CASE WHEN i % 3 = 0 THEN 'O' ELSE 'I' END AS PatientType,
           datetime('now', 'localtime', 'start of day', '-' || (1 + i % 365) || ' days',
                    '+' || (360 + (i * 37) % 900) || ' minutes') AS RequestDate
    FROM n JOIN exams x ON x.k = i % 16 JOIN Build_File.tbCoLabExam e ON e.LabExamID = x.id)
SELECT printf('00900%02d', 1 + i % 10), 'RV' || (i % 120), ItemID, Amount, 'MT01', PatientType,
       CASE WHEN PatientType = 'I' THEN 'MED101' ELSE 'OPD' END, '8201', CASE WHEN i % 6 = 0 THEN 'Y' ELSE 'N' END,
       'R' || i || 'L', 1, RequestDate, '01', SectionID, 'LB',
       CASE WHEN PatientType = 'O' AND i % 2 = 0 THEN 'OR' || (500000 + i) END,
       CASE WHEN i % 29 = 0 THEN 1 ELSE 0 END,
       'V', datetime(RequestDate, '+' || (20 + (i * 13) % 240) || ' minutes'), 'MT01',
       datetime(RequestDate, '+' || (40 + (i * 13) % 240) || ' minutes')
FROM rows;

-- PhilHealth members among those visits.
INSERT INTO Radiology.tbRadioPHMembership (IDNum, PHICDescription)
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 119)
SELECT 'RV' || i, CASE WHEN i % 2 = 0 THEN 'PHILHEALTH MEMBER' ELSE 'PHILHEALTH DEPENDENT' END FROM n WHERE i % 4 = 0;

-- Processed nursing requests of the year (ward and STAT), each with the charge slip it became.
INSERT INTO Station.tbNurseCommunicationFile
    (IDNum, HospNum, RequestNum, RevenueID, ItemID, Quantity, Amount, Stat, PatientType, StationID, RoomID, DoctorID,
     RequestDate, RequestingNurse, Printed, RecordStatus, ProcessedDate, ProcessedBy, ReferenceNum)
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)
SELECT 'RV' || (i % 120), printf('00900%02d', 1 + i % 10), 'RN' || i, 'LB',
       CASE i % 4 WHEN 0 THEN '1001' WHEN 1 THEN '2001' WHEN 2 THEN '3001' ELSE '2008' END, 1,
       CASE i % 4 WHEN 0 THEN 350.00 WHEN 1 THEN 180.00 WHEN 2 THEN 120.00 ELSE 320.00 END,
       CASE WHEN i % 5 = 0 THEN 'Y' ELSE 'N' END, CASE WHEN i % 7 = 0 THEN 'O' ELSE 'I' END, 'MED', 'MED101', '8201',
       datetime('now', 'localtime', 'start of day', '-' || (1 + i % 365) || ' days', '+' || (420 + (i * 53) % 600) || ' minutes'),
       'N. CRUZ', 'Y', 'P',
       datetime('now', 'localtime', 'start of day', '-' || (1 + i % 365) || ' days', '+' || (450 + (i * 53) % 600) || ' minutes'),
       'MT01', 'R' || i || 'L'
FROM n;

-- A year of the laboratory's audit lines.
INSERT INTO Build_File.tbBuild_LogUserUpdate (TransDate, UserId, Department, Remarks, HostName)
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 730)
SELECT datetime('now', 'localtime', 'start of day', '-' || (1 + i % 365) || ' days', '+' || (480 + (i * 17) % 540) || ' minutes'),
       CASE WHEN i % 3 = 0 THEN 'MT02' ELSE 'MT01' END, 'LB',
       CASE i % 4 WHEN 0 THEN 'LOGGED ON' WHEN 1 THEN 'OPENED REPORT DailyReport.RPT'
                  WHEN 2 THEN 'VERIFIED RESULT R' || i || 'L' ELSE 'LOGGED OFF' END,
       'LAB-PC' || (1 + i % 3)
FROM n;
