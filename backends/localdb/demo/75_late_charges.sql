-- Late charges: admissions whose bill has been made, in several room classes (C, D, E), one under a
-- package, for posting charges that reached the laboratory after the bill.

INSERT INTO Patient_Data.tbMaster
    (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, BloodType,
     HouseStreet, Barangay, ZipCode, ContactNo, MSSClassification)
VALUES
    ('0010061', 'MERCADO', 'ROSALINDA', 'CRUZ', 'F', '1969-05-21 00:00:00', '2', 'A+', '14 Rizal St.', 'Poblacion', '4300', '0927-555-0161', NULL),
    ('0010062', 'DIZON', 'ARTURO', 'PINEDA', 'M', '1952-10-03 00:00:00', '3', 'O+', '7 Laurel St.', 'Isabang', '4300', '0928-555-0162', NULL),
    ('0010063', 'VALDEZ', 'KATRINA', 'SORIANO', 'F', '1994-01-17 00:00:00', '1', 'B-', '30 Mabini St.', 'Cotta', '4300', '0929-555-0163', NULL),
    ('0010064', 'MERCADO', 'JOSEFINA', 'LIM', 'F', '1987-07-08 00:00:00', '2', 'AB+', '2 Osmena St.', 'Barra', '4300', '0930-555-0164', NULL);

INSERT INTO Patient_Data.tbPatient
    (IDNum, HospNum, AdmDate, DcrDate, RoomID, AttendingDr1, AccountNum, BillingDate, OkeyLab, Remarks)
VALUES
    -- private room (class C), discharged and billed yesterday
    ('2611031', '0010061', datetime('now', 'localtime', '-9 days', 'start of day', '+8 hours'), datetime('now', 'localtime', '-1 days', 'start of day', '+10 hours'), 'PRV301', '8201', 'HMO01', datetime('now', 'localtime', '-1 days', 'start of day', '+9 hours'), 1, 'Diabetic foot ulcer'),
    -- deluxe room (class D), billed
    ('2611032', '0010062', datetime('now', 'localtime', '-14 days', 'start of day', '+15 hours'), datetime('now', 'localtime', '-3 days', 'start of day', '+11 hours'), 'PRV302', '8203', '', datetime('now', 'localtime', '-3 days', 'start of day', '+10 hours'), 1, 'Hip fracture, post open reduction'),
    -- suite (class E), billed
    ('2611033', '0010063', datetime('now', 'localtime', '-6 days', 'start of day', '+20 hours'), datetime('now', 'localtime', '-2 days', 'start of day', '+9 hours'), 'PRV401', '8204', 'CO001', datetime('now', 'localtime', '-2 days', 'start of day', '+8 hours'), 1, 'Dengue fever with warning signs'),
    -- under a package, billed
    ('2611034', '0010064', datetime('now', 'localtime', '-4 days', 'start of day', '+7 hours'), datetime('now', 'localtime', '-1 days', 'start of day', '+12 hours'), 'OB205', '8204', '', datetime('now', 'localtime', '-1 days', 'start of day', '+11 hours'), 1, 'Caesarean delivery');

INSERT INTO Patient_Data.tbPatient2 (IDNum, AdmissionTypeID, VIP, Package)
VALUES
    ('2611031', '1', 'False', NULL),
    ('2611032', '1', 'False', NULL),
    ('2611033', '1', 'False', NULL),
    ('2611034', '1', 'False', 'CAESAREAN SECTION PACKAGE');
