-- Demo patients: persons, in-patient admissions (ward, private, ICU, NICU, a package, a closed
-- bill), out-patient and ER visits, walk-in (cash) patients and an unpaid old account.
-- In-patient ID numbers end in two digits; out-patient and ER visit numbers end in a letter.

-- Persons -------------------------------------------------------------------------------------

INSERT INTO Patient_Data.tbMaster
    (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, BloodType,
     HouseStreet, Barangay, ZipCode, ContactNo, MSSClassification)
VALUES
    ('0010001', 'DE LEON', 'RICARDO', 'MANALO', 'M', '1958-03-14 00:00:00', '2', 'O+', '12 Mabini St.', 'Poblacion', '4300', '0917-555-0101', 'C1'),
    ('0010002', 'GARCIA', 'LUZVIMINDA', 'SORIANO', 'F', '1975-08-02 00:00:00', '2', 'A+', '88 Luna St.', 'San Roque', '4300', '0918-555-0102', NULL),
    ('0010003', 'BAUTISTA', 'EMMANUEL', 'REYES', 'M', '1949-11-20 00:00:00', '3', 'B+', '5 Rosario Drive', 'Ibabang Dupay', '4301', '0919-555-0103', NULL),
    ('0010004', 'RAMIREZ', 'BABY GIRL', 'ANGELES', 'F', date('now', 'localtime', '-2 days') || ' 00:00:00', '0', '', '21 Quezon Ave.', 'Gulang-Gulang', '4300', '0920-555-0104', NULL),
    ('0010005', 'CORPUZ', 'BENJAMIN', 'TOLENTINO', 'M', '1966-01-09 00:00:00', '2', 'AB+', '3 Bonifacio St.', 'Isabang', '4302', '0921-555-0105', 'C2'),
    ('0010006', 'SANTIAGO', 'MARIBEL', 'FLORES', 'F', '1990-06-25 00:00:00', '2', 'O+', '17 Del Pilar St.', 'Ilayang Iyam', '4300', '0922-555-0106', NULL),
    ('0010007', 'AGUILAR', 'FERNANDO', 'DIZON', 'M', '1983-04-17 00:00:00', '1', 'A-', '45 Burgos St.', 'Market View', '4310', '0923-555-0107', NULL),
    ('0010008', 'PASCUAL', 'ANGELICA', 'RIVERA', 'F', '2001-09-30 00:00:00', '1', 'B+', '9 Magallanes St.', 'Cotta', '4300', '0924-555-0108', NULL),
    ('0010009', 'VILLAFUERTE', 'GREGORIO', 'LAZARO', 'M', '1955-12-05 00:00:00', '3', 'O-', '61 Gomez St.', 'Dalahican', '4320', '0925-555-0109', 'C3'),
    ('0010010', 'ESTRELLA', 'CARMELA', 'IGNACIO', 'F', '1998-02-11 00:00:00', '1', 'A+', '2 Jacinto St.', 'Barra', '4300', '0926-555-0110', NULL);

-- In-patient admissions -----------------------------------------------------------------------

INSERT INTO Patient_Data.tbPatient
    (IDNum, HospNum, AdmDate, DcrDate, RoomID, AttendingDr1, AccountNum, BillingDate, OkeyLab, Remarks)
VALUES
    -- ward patient with pending ward requests
    ('2612015', '0010001', datetime('now', 'localtime', '-3 days', 'start of day', '+14 hours'), NULL, 'MED101', '8201', '', NULL, 1, 'Community-acquired pneumonia'),
    -- private room, HMO account, discharge notice waiting for the laboratory
    ('2612004', '0010002', datetime('now', 'localtime', '-5 days', 'start of day', '+9 hours'), NULL, 'PRV301', '8201', 'HMO01', NULL, 1, 'Hypertension, for work-up'),
    -- ICU, VIP, a request still without result
    ('2612009', '0010003', datetime('now', 'localtime', '-7 days', 'start of day', '+22 hours'), NULL, 'ICU01', '8201', 'CO001', NULL, 1, 'Acute kidney injury'),
    -- newborn in the NICU
    ('2612018', '0010004', datetime('now', 'localtime', '-2 days', 'start of day', '+6 hours'), NULL, 'NICU01', '8202', '', NULL, 1, 'Preterm, 34 weeks'),
    -- discharged and billed: the bill is closed
    ('2612007', '0010005', datetime('now', 'localtime', '-12 days', 'start of day', '+10 hours'), datetime('now', 'localtime', '-2 days', 'start of day', '+11 hours'), 'SUR201', '8203', '', datetime('now', 'localtime', '-2 days', 'start of day', '+10 hours'), 1, 'Post cholecystectomy'),
    -- under a package, admission type 9
    ('2612012', '0010006', datetime('now', 'localtime', '-1 days', 'start of day', '+3 hours'), NULL, 'OB205', '8204', 'HMO02', NULL, 1, 'Term pregnancy in labor'),
    -- an earlier admission, billed and left unpaid
    ('2503011', '0010007', '2025-03-12 08:00:00', '2025-03-17 10:00:00', 'MED102', '8201', '', '2025-03-18 15:20:00', 1, 'Dengue fever');

INSERT INTO Patient_Data.tbPatient2 (IDNum, AdmissionTypeID, VIP, Package)
VALUES
    ('2612015', '1', 'False', NULL),
    ('2612004', '1', 'False', NULL),
    ('2612009', '1', 'True', NULL),
    ('2612018', '1', 'False', NULL),
    ('2612007', '1', 'False', NULL),
    ('2612012', '9', 'False', 'NORMAL DELIVERY PACKAGE'),
    ('2503011', '1', 'False', NULL);

-- Out-patient and ER visits -------------------------------------------------------------------

INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AdmDate, ERNum, AccountNum, DoctorID, Complaint, BillingDate, Remarks)
VALUES
    -- out-patient of the HMO with special rates, with a request from the out-patient desk
    ('2612031B', '0010007', datetime('now', 'localtime', 'start of day', '+8 hours', '+30 minutes'), NULL, 'HMO03', '8206', 'Annual physical examination', NULL, NULL),
    -- emergency-room visit
    ('2612040B', '0010008', datetime('now', 'localtime', '-2 hours'), 'ER-2612-040', '', '8205', 'Fever for 3 days, body aches', NULL, NULL),
    -- out-patient charged yesterday
    ('2612028B', '0010009', datetime('now', 'localtime', '-1 days', 'start of day', '+7 hours', '+40 minutes'), NULL, 'CO001', '8201', 'Diabetes follow-up', NULL, NULL),
    -- out-patient with a prepaid request
    ('2612033B', '0010010', datetime('now', 'localtime', 'start of day', '+9 hours'), NULL, '', '8206', 'Pre-employment check-up', NULL, NULL),
    -- an earlier ER visit of the ward patient, before his admission
    ('2612014B', '0010001', datetime('now', 'localtime', '-3 days', 'start of day', '+11 hours'), 'ER-2612-014', '', '8205', 'Cough and difficulty of breathing', NULL, NULL);

-- Walk-in (cash) patients ---------------------------------------------------------------------

INSERT INTO Patient_Data.tbCashPatient
    (HospNum, LastName, FirstName, MiddleName, HouseStreet, Barangay, ZipCode, Sex, BirthDate, CivilStatus, Age, DateRegistered)
VALUES
    ('W1001', 'MORALES', 'JUAN', 'PEREZ', '14 Rizal St.', 'Poblacion', '4300', 'M', '1979-07-07 00:00:00', '2', '47', datetime('now', 'localtime', '-20 days')),
    ('W1002', 'FLORES', 'ANNA MARIE', 'CRUZ', '30 Aguinaldo St.', 'Ibabang Iyam', '4300', 'F', '1994-03-21 00:00:00', '1', '32', datetime('now', 'localtime', '-6 days')),
    ('W1003', 'DIMAANO', 'RODEL', 'CASTRO', '7 Maharlika Hi-way', 'Domoit', '4301', 'M', '1987-10-02 00:00:00', '2', '39', datetime('now', 'localtime', '-1 days')),
    ('W1004', 'SALVADOR', 'NORMA', 'BELEN', '101 Zamora St.', 'Isabang', '4302', 'F', '1961-12-19 00:00:00', '3', '64', datetime('now', 'localtime', '-40 days')),
    ('W1005', 'TOLENTINO', 'KEVIN', 'ROXAS', '56 Merchan St.', 'Barra', '4300', 'M', '2008-05-05 00:00:00', '0', '18', datetime('now', 'localtime', '-2 hours'));

-- Unpaid bill of an earlier visit ---------------------------------------------------------------

INSERT INTO Billing.tbBillOldAccounts (HospNum, IDNum, BillingDate, Amount)
VALUES ('0010007', '2503011', '2025-03-18 15:20:00', 4350.50);
