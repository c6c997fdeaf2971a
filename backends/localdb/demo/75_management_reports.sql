-- The management reports' rows of the demo hospital: ten years of monthly workload and income by
-- division, section, patient type and exam with the yearly targets; three months of cultures with
-- their antibiotics and of reagent use; readers' fees, cancelled charges, assessments paid and
-- unpaid, and adjustments. Every set is made by one statement, so the demo stays quick to create.

-- Ten years of statistics, up to this year, for two exams of each section: each exam's monthly count grows a little every year
-- and changes with the month; the income is the count at the exam's ward (in-patient) or
-- out-patient rate.
INSERT INTO Laboratory.tbLabMonthlyStatistics
    (Division, StatYear, StatMonth, MonthName, SectionID, PatientType, ExamID, Exams, Income)
WITH RECURSIVE
years(y) AS (SELECT CAST(strftime('%Y', 'now', 'localtime') AS INTEGER) - 9
             UNION ALL SELECT y + 1 FROM years WHERE y < CAST(strftime('%Y', 'now', 'localtime') AS INTEGER)),
months(m, name) AS (VALUES (1, 'January'), (2, 'February'), (3, 'March'), (4, 'April'), (5, 'May'), (6, 'June'),
                           (7, 'July'), (8, 'August'), (9, 'September'), (10, 'October'), (11, 'November'), (12, 'December')),
types(t) AS (VALUES ('I'), ('O')),
divisions(section, division) AS (VALUES ('CHEM', 'ACP'), ('CMIC', 'ACP'), ('HIST', 'ACP'), ('HEMA', 'HTM'),
                                        ('BBNK', 'HTM'), ('SERO', 'IMM'), ('MICR', 'IMM')),
exams AS (SELECT e.LabExamID AS id, e.SectionID AS section, d.division, e.RateA AS ward, e.RateE AS outpatient,
                 CAST(e.LabExamID AS INTEGER) % 97 AS k
          FROM Build_File.tbCoLabExam e JOIN divisions d ON d.section = e.SectionID
          WHERE e.LabExamID IN ('1001', '1002', '2001', '2002', '3001', '3002', '4001', '4002', '5001', '5002',
                                '6001', '6002', '7001', '7002'))
SELECT x.division, y, m, name, x.section, t, x.id,
       n, n * CASE t WHEN 'I' THEN x.ward ELSE x.outpatient END
FROM (SELECT x.*, y, m, name, t,
             (8 + (x.k * 7 + m * 5 + y * 3) % 23) * (100 + 6 * (y % 10)) / 100 + CASE t WHEN 'I' THEN 6 ELSE 0 END AS n
      FROM exams x, years, months, types) x;

-- The targets: a little above each section's count and income of the year before.
INSERT INTO Laboratory.tbLabPerformanceTarget (TargetYear, Division, SectionID, ExamTarget, IncomeTarget)
SELECT StatYear + 1, Division, SectionID, CAST(sum(Exams) * 1.06 AS INTEGER), round(sum(Income) * 1.08, 2)
FROM Laboratory.tbLabMonthlyStatistics GROUP BY StatYear, Division, SectionID;
INSERT INTO Laboratory.tbLabPerformanceTarget (TargetYear, Division, SectionID, ExamTarget, IncomeTarget)
SELECT StatYear, Division, SectionID, CAST(sum(Exams) * 1.02 AS INTEGER), round(sum(Income) * 1.03, 2)
FROM Laboratory.tbLabMonthlyStatistics
WHERE StatYear = (SELECT min(StatYear) FROM Laboratory.tbLabMonthlyStatistics)
GROUP BY StatYear, Division, SectionID;

-- Cultures of the last ninety days, two a day: the specimens and organisms of the interpretation
-- list, every fifth one without growth.
INSERT INTO Laboratory.tbLabCulture (CultureID, RefNum, ResultDate, Category, Specimen, Organism, GramStain)
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 180),
specimens(k, category, specimen) AS (VALUES (0, 'URINE', 'URINE, MIDSTREAM CLEAN CATCH'), (1, 'BLOOD', 'BLOOD'),
                                            (2, 'RESPIRATORY', 'SPUTUM')),
organisms(k, organism, gram) AS (VALUES (0, 'ESCHERICHIA COLI', 'GRAM NEGATIVE'), (1, 'KLEBSIELLA PNEUMONIAE', 'GRAM NEGATIVE'),
                                        (2, 'STAPHYLOCOCCUS AUREUS', 'GRAM POSITIVE'), (3, 'ESCHERICHIA COLI', 'GRAM NEGATIVE'))
SELECT i, 'X' || (7000 + i) || 'L',
       datetime('now', 'localtime', '-' || (i / 2 + 1) || ' days', 'start of day', '+' || (9 + i % 8) || ' hours'),
       s.category, s.specimen,
       CASE WHEN i % 5 = 0 THEN NULL ELSE o.organism END, CASE WHEN i % 5 = 0 THEN NULL ELSE o.gram END
FROM n JOIN specimens s ON s.k = i % 3 JOIN organisms o ON o.k = (i / 3) % 4;

INSERT INTO Laboratory.tbLabCultureAntibiotic (CultureID, Antibiotic, Sensitivity)
WITH antibiotics(k, antibiotic) AS (VALUES (0, 'AMIKACIN'), (1, 'AMPICILLIN'), (2, 'CEFTRIAXONE'), (3, 'CIPROFLOXACIN'),
                                           (4, 'IMIPENEM'))
SELECT c.CultureID, a.antibiotic,
       CASE WHEN (c.CultureID * 3 + a.k * 7) % 10 < 6 THEN 'S' WHEN (c.CultureID * 3 + a.k * 7) % 10 < 7 THEN 'I' ELSE 'R' END
FROM Laboratory.tbLabCulture c, antibiotics a WHERE c.Organism IS NOT NULL;

-- Reagents used in the last ninety days, a line a day for each reagent of the sections.
INSERT INTO Laboratory.tbLabReagentUse (UseDate, SectionID, ReagentCode, Quantity, Unit, Cost, UserID)
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 90),
reagents(code, section, unit, price) AS (VALUES (3, 'CHEM', 'TEST', 18.50), (4, 'CHEM', 'TEST', 22.00),
                                                (5, 'HEMA', 'ML', 1.25), (6, 'CMIC', 'STRIP', 9.75))
SELECT datetime('now', 'localtime', '-' || i || ' days', 'start of day', '+17 hours'), r.section, r.code,
       10 + (i * 7 + r.code * 3) % 25, r.unit, (10 + (i * 7 + r.code * 3) % 25) * r.price, 'MT01'
FROM n, reagents r;

-- Readers' fees and cancelled charges of the last sixty days, of walk-in patients who have no
-- admission: a histopathology exam read by a pathologist every second day, a chemistry exam
-- cancelled every fifth.
INSERT INTO Laboratory.tbLabMaster
    (HospNum, IDNum, ItemID, Amount, UserID, PatientType, DoctorID, Stat, RefNum, Quantity, RequestDate,
     SectionID, ReaderID, PF, DoctorName, RevenueID, ResultStatus, ResultDate, Cancelled, CancelledBy, CancelledDate)
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)
SELECT 'R' || (9000 + i), 'R' || (9000 + i), CASE i % 4 WHEN 0 THEN '6002' ELSE '6001' END,
       CASE i % 4 WHEN 0 THEN 650.00 ELSE 1800.00 END, 'MT01', CASE i % 3 WHEN 0 THEN 'I' ELSE 'O' END,
       CASE i % 3 WHEN 0 THEN '8201' ELSE '8204' END, 'N', 'C' || (9000 + i) || 'L', 1,
       datetime('now', 'localtime', '-' || (i + 1) || ' days', 'start of day', '+10 hours'), 'HIST',
       CASE i % 5 WHEN 0 THEN '8101' ELSE '8102' END, CASE i % 4 WHEN 0 THEN 450.00 ELSE 500.00 END,
       CASE i % 5 WHEN 0 THEN 'MADRIGAL, TERESITA' ELSE 'SALAZAR, RENATO' END, 'LB', 'V',
       datetime('now', 'localtime', '-' || (i + 1) || ' days', 'start of day', '+15 hours'), 0, NULL, NULL
FROM n WHERE i % 2 = 0
UNION ALL
SELECT 'R' || (9100 + i), 'R' || (9100 + i), '2001', 180.00, 'MT01', 'O', '8204', 'N', 'C' || (9100 + i) || 'L', 1,
       datetime('now', 'localtime', '-' || (i + 1) || ' days', 'start of day', '+8 hours'), 'CHEM', NULL, 0, NULL, 'LB', NULL, NULL,
       1, 'ADMIN', datetime('now', 'localtime', '-' || (i + 1) || ' days', 'start of day', '+9 hours')
FROM n WHERE i % 5 = 0;

-- Those walk-in patients, each registered when his exam was charged, so that every list of the
-- charges names him.
INSERT INTO Patient_Data.tbCashPatient
    (HospNum, LastName, FirstName, MiddleName, HouseStreet, Barangay, ZipCode, Sex, BirthDate, CivilStatus, Age, DateRegistered)
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60),
lasts(k, name) AS (VALUES (0, 'AQUINO'), (1, 'BERNARDO'), (2, 'CASTILLO'), (3, 'DELA PAZ'), (4, 'ESPIRITU'),
                          (5, 'GONZAGA'), (6, 'HERRERA')),
firsts(k, name, sex) AS (VALUES (0, 'MARICEL', 'F'), (1, 'ROMMEL', 'M'), (2, 'LOURDES', 'F'), (3, 'ARNEL', 'M'),
                                (4, 'JOCELYN', 'F'))
SELECT 'R' || (base + i), l.name, f.name, '', '', 'Poblacion', '4300', f.sex, NULL, '1', '', 
       datetime('now', 'localtime', '-' || (i + 1) || ' days', 'start of day', '+7 hours')
FROM n
JOIN (SELECT 9000 AS base, 2 AS every UNION ALL SELECT 9100, 5) b ON i % b.every = 0
JOIN lasts l ON l.k = (i + b.base / 100) % 7
JOIN firsts f ON f.k = (i * 3 + b.base / 100) % 5;

-- Assessments of the thirty days before the last week, so that the cash window's list of the
-- week's assessments keeps its own: paid ones already printed, and unpaid ones.
INSERT INTO Billing.tbCashAssessment
    (RefNum, HospNum, IDNum, PatientName, RevenueID, ItemID, LineNo, Quantity, Amount, TransDate, UserID,
     DoctorID, DoctorName, Stat, ORNumber, PaidDate, ChargeSlip, PRINTED, Cancelled)
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30),
patients(k, name) AS (VALUES (0, 'BAUTISTA, MARIO LEGASPI'), (1, 'CRUZ, ELENA SANTOS'), (2, 'ROXAS, PAOLO DIAZ'))
SELECT 'LB' || (600 + i), 'R' || (9200 + i), NULL, p.name, 'LB', CASE i % 2 WHEN 0 THEN '1001' ELSE '2001' END, 0, 1,
       CASE i % 2 WHEN 0 THEN 350.00 ELSE 180.00 END,
       datetime('now', 'localtime', '-' || (i + 8) || ' days', 'start of day', '+' || (8 + i % 6) || ' hours'), 'RC01',
       '8204', 'CASTILLO, ELENA', 'N',
       CASE WHEN i % 3 = 0 THEN NULL ELSE 'OR-00' || (44000 + i) END,
       CASE WHEN i % 3 = 0 THEN NULL ELSE datetime('now', 'localtime', '-' || (i + 8) || ' days', 'start of day', '+' || (9 + i % 6) || ' hours') END,
       CASE WHEN i % 3 = 0 THEN NULL ELSE 'LB' || (600 + i) END, CASE WHEN i % 3 = 0 THEN 'N' ELSE 'Y' END, 0
FROM n JOIN patients p ON p.k = i % 3;

-- Adjustments of the laboratory's charges in the last thirty days.
INSERT INTO Station.tbStationAdjustment
    (AdjustDate, DepartmentCode, HospNum, IDNum, PatientName, RefNum, ItemID, Description, Amount, Reason, UserID)
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12)
SELECT datetime('now', 'localtime', '-' || (i * 2) || ' days', 'start of day', '+14 hours'), 'L', 'R' || (9300 + i), 'R' || (9300 + i),
       CASE i % 2 WHEN 0 THEN 'SANTOS, MARIA LOPEZ' ELSE 'REYES, JOSE GARCIA' END, 'C' || (9300 + i) || 'L',
       CASE i % 2 WHEN 0 THEN '1001' ELSE '3001' END, CASE i % 2 WHEN 0 THEN 'COMPLETE BLOOD COUNT (CBC)' ELSE 'URINALYSIS' END,
       CASE i % 2 WHEN 0 THEN -350.00 ELSE -120.00 END,
       CASE i % 3 WHEN 0 THEN 'Charged twice' WHEN 1 THEN 'Senior citizen discount' ELSE 'Exam not done' END, 'ADMIN'
FROM n;
