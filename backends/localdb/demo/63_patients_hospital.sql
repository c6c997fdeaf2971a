-- A demo hospital large enough to page through: 300 more persons, in-patients admitted to every
-- station (some discharged and billed, some with a discharge notice waiting or cleared, some with
-- laboratory requests still pending), out-patient and ER visits of today and of earlier days, and
-- 120 walk-in (cash) patients. Generated from a few lists of names so that the rows stay readable.

-- Persons 0020001 to 0020300 ---------------------------------------------------------------------

INSERT INTO Patient_Data.tbMaster
    (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, BloodType, HouseStreet, Barangay, ZipCode, ContactNo, MSSClassification)
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300),
  lastnames(k, name) AS (VALUES (0, 'ABAD'), (1, 'BAUTISTA'), (2, 'CASTILLO'), (3, 'DELA CRUZ'), (4, 'ESGUERRA'),
      (5, 'FERNANDEZ'), (6, 'GONZALES'), (7, 'HERNANDEZ'), (8, 'ILAGAN'), (9, 'JAVIER'), (10, 'LOPEZ'),
      (11, 'MENDOZA'), (12, 'NAVARRO'), (13, 'OCAMPO'), (14, 'PANGANIBAN'), (15, 'QUIMPO'), (16, 'REYES'),
      (17, 'SANTOS'), (18, 'TORRES'), (19, 'UMALI'), (20, 'VILLANUEVA'), (21, 'YABUT'), (22, 'ZAMORA')),
  firstnames(k, name, sex) AS (VALUES (0, 'ADRIAN', 'M'), (1, 'BEATRIZ', 'F'), (2, 'CARLO', 'M'), (3, 'DIANA', 'F'),
      (4, 'EDUARDO', 'M'), (5, 'FLORDELIZA', 'F'), (6, 'GABRIEL', 'M'), (7, 'HAZEL', 'F'), (8, 'IGNACIO', 'M'),
      (9, 'JOCELYN', 'F'), (10, 'KENNETH', 'M'), (11, 'LORNA', 'F'), (12, 'MARVIN', 'M'), (13, 'NINA', 'F')),
  middlenames(k, name) AS (VALUES (0, 'AQUINO'), (1, 'BELTRAN'), (2, 'CRUZ'), (3, 'DIZON'), (4, 'EVANGELISTA'),
      (5, 'FAJARDO'), (6, 'GARCIA'))
SELECT printf('%07d', 20000 + i), l.name, f.name, m.name, f.sex,
       date('now', 'localtime', '-' || (1 + (i * 37) % 80) || ' years', '-' || ((i * 53) % 360) || ' days') || ' 00:00:00',
       CASE WHEN (i * 37) % 80 < 15 THEN '0' ELSE CAST(1 + i % 5 AS TEXT) END,
       CASE i % 4 WHEN 0 THEN 'O+' WHEN 1 THEN 'A+' WHEN 2 THEN 'B+' ELSE 'AB+' END,
       (1 + i % 120) || ' ' || CASE i % 3 WHEN 0 THEN 'Rizal St.' WHEN 1 THEN 'Quezon Ave.' ELSE 'Mabini St.' END,
       CASE i % 4 WHEN 0 THEN 'Poblacion' WHEN 1 THEN 'Isabang' WHEN 2 THEN 'Gulang-Gulang' ELSE 'Dalahican' END,
       CASE i % 3 WHEN 0 THEN '4300' WHEN 1 THEN '4301' ELSE '4302' END,
       '0917-555-' || printf('%04d', i), CASE WHEN i % 7 = 0 THEN 'C2' ELSE NULL END
FROM n
JOIN lastnames l ON l.k = i % 23
JOIN firstnames f ON f.k = (i / 23) % 14
JOIN middlenames m ON m.k = i % 7;

-- In-patient admissions: persons 1 to 90 ------------------------------------------------------------
-- Admission numbers 2612101 to 2612190 (ending in digits). Every sixth is discharged and billed; the
-- rest are still in the hospital, spread over the rooms of every station.

INSERT INTO Patient_Data.tbPatient
    (IDNum, HospNum, AdmDate, DcrDate, RoomID, AttendingDr1, AccountNum, BillingDate, OkeyLab, Remarks)
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 90),
  rooms(k, id) AS (VALUES (0, 'MED101'), (1, 'MED102'), (2, 'SUR201'), (3, 'OB205'), (4, 'PRV301'), (5, 'PRV302'),
      (6, 'PRV401'), (7, 'ICU01'), (8, 'ICU02'), (9, 'PICU01'), (10, 'NICU01')),
  doctors(k, id) AS (VALUES (0, '8201'), (1, '8202'), (2, '8203'), (3, '8204'))
SELECT '2612' || printf('%03d', 100 + i), printf('%07d', 20000 + i),
       datetime('now', 'localtime', '-' || (1 + i % 9) || ' days', 'start of day', '+' || (6 + i % 14) || ' hours'),
       CASE WHEN i % 6 = 0 THEN datetime('now', 'localtime', '-' || (i % 9 = 8 AND 0 OR 0) || ' days', 'start of day', '+7 hours') END,
       r.id, d.id, CASE i % 5 WHEN 0 THEN 'HMO01' WHEN 1 THEN 'CO001' ELSE '' END,
       CASE WHEN i % 6 = 0 THEN datetime('now', 'localtime', 'start of day', '+6 hours') END,
       CASE WHEN i % 17 = 0 THEN 0 ELSE 1 END,
       'Admitted for work-up'
FROM n JOIN rooms r ON r.k = i % 11 JOIN doctors d ON d.k = i % 4;

INSERT INTO Patient_Data.tbPatient2 (IDNum, AdmissionTypeID, VIP, Package)
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 90)
SELECT '2612' || printf('%03d', 100 + i), '1', CASE WHEN i % 13 = 0 THEN 'True' ELSE 'False' END,
       CASE WHEN i % 15 = 7 THEN 'NORMAL DELIVERY PACKAGE' END
FROM n;

-- Out-patient and ER visits: persons 91 to 300 ---------------------------------------------------------
-- Visit numbers 26125001B on; every fourth visit is an ER visit; one in three was registered today,
-- the others in the last two months; every tenth earlier visit is billed.

INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AdmDate, ERNum, AccountNum, DoctorID, Complaint, BillingDate, Remarks)
WITH RECURSIVE n(i) AS (SELECT 91 UNION ALL SELECT i + 1 FROM n WHERE i < 300),
  doctors(k, id) AS (VALUES (0, '8205'), (1, '8206'), (2, '8201'))
SELECT '2612' || printf('%04d', 4910 + i) || 'B', printf('%07d', 20000 + i),
       CASE WHEN i % 3 = 0 THEN datetime('now', 'localtime', 'start of day', '+' || (7 + i % 9) || ' hours', '+' || (i % 60) || ' minutes')
            ELSE datetime('now', 'localtime', '-' || (1 + i % 60) || ' days', 'start of day', '+9 hours') END,
       CASE WHEN i % 4 = 0 THEN 'ER-2612-' || printf('%03d', i) END,
       CASE i % 6 WHEN 0 THEN 'HMO01' WHEN 1 THEN 'CO001' ELSE '' END,
       d.id,
       CASE WHEN i % 4 = 0 THEN 'Fever and abdominal pain' ELSE 'Consultation' END,
       CASE WHEN i % 3 <> 0 AND i % 10 = 0 THEN datetime('now', 'localtime', '-' || (i % 60) || ' days', 'start of day', '+17 hours') END,
       NULL
FROM n JOIN doctors d ON d.k = i % 3;

-- Walk-in (cash) patients W2001 to W2120 --------------------------------------------------------------

INSERT INTO Patient_Data.tbCashPatient
    (HospNum, LastName, FirstName, MiddleName, HouseStreet, Barangay, ZipCode, Sex, BirthDate, CivilStatus, Age, DateRegistered)
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120),
  lastnames(k, name) AS (VALUES (0, 'ALCANTARA'), (1, 'BUENAVENTURA'), (2, 'CABRERA'), (3, 'DAVID'), (4, 'ENRIQUEZ'),
      (5, 'FRANCISCO'), (6, 'GUTIERREZ'), (7, 'LACSON'), (8, 'MAGBANUA'), (9, 'PADILLA'), (10, 'SALAZAR')),
  firstnames(k, name, sex) AS (VALUES (0, 'ALMA', 'F'), (1, 'BENITO', 'M'), (2, 'CORAZON', 'F'), (3, 'DANILO', 'M'),
      (4, 'ELENA', 'F'), (5, 'FELIX', 'M'), (6, 'GLORIA', 'F'), (7, 'HERMINIO', 'M'))
SELECT 'W' || (2000 + i), l.name, f.name, 'M.', (1 + i % 80) || ' Maharlika Hi-way', 'Domoit',
       CASE i % 2 WHEN 0 THEN '4300' ELSE '4301' END, f.sex,
       CASE WHEN i % 5 = 0 THEN NULL ELSE date('now', 'localtime', '-' || (5 + (i * 29) % 70) || ' years') || ' 00:00:00' END,
       CAST(i % 4 AS TEXT), CAST(5 + (i * 29) % 70 AS TEXT),
       datetime('now', 'localtime', '-' || (i % 90) || ' days')
FROM n JOIN lastnames l ON l.k = i % 11 JOIN firstnames f ON f.k = (i / 11) % 8;

UPDATE Patient_Data.tbLastWalkInNum SET lastopd = 'W2120', transnum = '2120';

-- Laboratory requests of the admissions: every admission has a blood count charged; every fourth
-- still waits for its result (pending), the others are done. Their charges are on the bill.

INSERT INTO Laboratory.tbLabMaster
    (HospNum, IDNum, ItemID, Amount, UserID, PatientType, RoomID, DoctorID, Stat, RefNum, Quantity, RequestDate,
     SectionID, RevenueID, ResultStatus, ResultDate)
SELECT p.HospNum, p.IDNum, '1001', 350.00, 'MT01', 'I', p.RoomID, p.AttendingDr1, 'N',
       'C' || (5000 + CAST(substr(p.IDNum, 5) AS INTEGER)) || 'L', 1, datetime(p.AdmDate, '+2 hours'), 'HEMA', 'LB',
       CASE WHEN CAST(substr(p.IDNum, 5) AS INTEGER) % 4 = 1 THEN NULL ELSE 'V' END,
       CASE WHEN CAST(substr(p.IDNum, 5) AS INTEGER) % 4 = 1 THEN NULL ELSE datetime(p.AdmDate, '+5 hours') END
FROM Patient_Data.tbPatient p WHERE p.IDNum BETWEEN '2612101' AND '2612190';

INSERT INTO Billing.tbBillDailyBill
    (HospNum, IDNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID, RoomID, PatientType, DoctorID, BillingFlag, StudyID)
SELECT HospNum, IDNum, RequestDate, 'LB', ItemID, 1, RefNum, Amount, 'MT01', RoomID, 'I', DoctorID, 'False', ''
FROM Laboratory.tbLabMaster WHERE IDNum BETWEEN '2612101' AND '2612190';

-- Discharge notices: the discharged admissions' notices were cleared; a few patients still in the
-- hospital have a notice waiting, some of them with a request still pending.

INSERT INTO Station.tbNurseDischargeNotice
    (IDNum, RevenueID, StationID, NoticeDate, OrderedDate, DischargeNurse, Remarks, ClearDate, UserId, ClearRemarks, WindowsUser)
SELECT p.IDNum, 'LB', r.StationID, datetime(p.DcrDate, '-3 hours'), datetime(p.DcrDate, '-4 hours'), 'ROSARIO LIM, RN',
       'For discharge.', datetime(p.DcrDate, '-2 hours'), 'MT01', 'No pending requests. Cleared.', 'labuser'
FROM Patient_Data.tbPatient p JOIN Build_File.tbCoRoom r ON r.RoomID = p.RoomID
WHERE p.IDNum BETWEEN '2612101' AND '2612190' AND p.DcrDate IS NOT NULL;

INSERT INTO Station.tbNurseDischargeNotice
    (IDNum, RevenueID, StationID, NoticeDate, OrderedDate, DischargeNurse, Remarks)
SELECT p.IDNum, 'LB', r.StationID, datetime('now', 'localtime', '-' || (CAST(substr(p.IDNum, 5) AS INTEGER) % 5) || ' hours'),
       datetime('now', 'localtime', '-6 hours'), 'TERESA GO, RN', 'May go home.'
FROM Patient_Data.tbPatient p JOIN Build_File.tbCoRoom r ON r.RoomID = p.RoomID
WHERE p.IDNum BETWEEN '2612101' AND '2612190' AND p.DcrDate IS NULL AND CAST(substr(p.IDNum, 5) AS INTEGER) % 7 IN (1, 2);
