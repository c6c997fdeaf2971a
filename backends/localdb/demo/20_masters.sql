-- Demo master files: laboratory sections, exams with their rates and professional fees, profiles,
-- a package, specimens, machines, reagents, medical technologists, doctors, stations, room
-- classes, rooms, addresses, companies and HMOs, and the rate listings that pricing reads.

-- Laboratory sections -------------------------------------------------------------------------

INSERT INTO Build_File.tbCoLabSection (LabSectionID, LabSection, SectionHead, Pathologist, WithVerifier, Active)
VALUES
    ('HEMA', 'HEMATOLOGY', 'Corazon B. Mendoza, RMT', '8101', 1, 1),
    ('CHEM', 'CLINICAL CHEMISTRY', 'Rogelio T. Bautista, RMT', '8101', 1, 1),
    ('CMIC', 'CLINICAL MICROSCOPY', 'Liza M. Francisco, RMT', '8101', 1, 1),
    ('SERO', 'SEROLOGY', 'Liza M. Francisco, RMT', '8102', 1, 1),
    ('BBNK', 'BLOOD BANK', 'Arnel S. Dizon, RMT', '8102', 1, 1),
    ('HIST', 'HISTOPATHOLOGY', 'Teresita V. Madrigal, MD', '8102', 1, 1),
    ('MICR', 'MICROBIOLOGY', 'Rogelio T. Bautista, RMT', '8101', 1, 1);

INSERT INTO Laboratory.tbLabBarcodePrefix (SectionID, BarcodeID)
VALUES ('HEMA', 'H'), ('CHEM', 'C'), ('CMIC', 'M'), ('SERO', 'S'), ('BBNK', 'B'), ('HIST', 'P'), ('MICR', 'X');

-- Exams ---------------------------------------------------------------------------------------

-- Rate columns by price class from one base price: A ward, B semi-private, C private, D deluxe,
-- E out-patient, F special, G cash, H socialized, I emergency room.
INSERT INTO Build_File.tbCoLabExam
    (LabExamID, LabExam, SectionID, ShortName, Form, IsStat, MaxQty, OpenQuantity, FixRate,
     RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI,
     MarkupPercentage, cuUnit, siUnit, ConversionFactor, MaleMinValue, MaleMaxValue,
     FeMaleMinValue, FeMaleMaxValue, FormType, ValueType, ResultName, Division, DivisionCode)
WITH e(id, exam, section, short, form, stat, maxqty, openqty, fixrate, base, markup, cu, si, factor,
       mmin, mmax, fmin, fmax, formtype, valuetype) AS (VALUES
    ('1001', 'COMPLETE BLOOD COUNT (CBC)',        'HEMA', 'CBC',     'A', 'Y', 2, 0, 'N', 350.00, 20, '',       '',       1,      0,     0,    0,     0,    'T', 'N'),
    ('1002', 'PLATELET COUNT',                    'HEMA', 'PLT',     'A', 'Y', 2, 0, 'N', 180.00, 20, 'x10^3/uL','x10^9/L', 1,     150,   400,  150,   400,  'S', 'N'),
    ('1003', 'PROTHROMBIN TIME (PT)',             'HEMA', 'PT',      'A', 'Y', 1, 0, 'N', 520.00, 20, 'sec',    'sec',    1,      11,    13.5, 11,    13.5, 'S', 'N'),
    ('2001', 'FASTING BLOOD SUGAR (FBS)',         'CHEM', 'FBS',     'A', 'Y', 1, 0, 'N', 180.00, 20, 'mg/dL',  'mmol/L', 0.0555, 70,    110,  70,    110,  'S', 'N'),
    ('2002', 'CREATININE',                        'CHEM', 'CREA',    'A', 'Y', 1, 0, 'N', 220.00, 20, 'mg/dL',  'umol/L', 88.4,   0.7,   1.3,  0.6,   1.1,  'S', 'N'),
    ('2003', 'LIPID PROFILE',                     'CHEM', 'LIPID',   'C', 'N', 1, 0, 'Y', 950.00, 10, '',       '',       1,      0,     0,    0,     0,    'T', 'N'),
    ('2004', 'TOTAL CHOLESTEROL',                 'CHEM', 'CHOL',    'A', 'N', 1, 0, 'N', 250.00, 20, 'mg/dL',  'mmol/L', 0.0259, 0,     200,  0,     200,  'S', 'N'),
    ('2005', 'TRIGLYCERIDES',                     'CHEM', 'TRIG',    'A', 'N', 1, 0, 'N', 300.00, 20, 'mg/dL',  'mmol/L', 0.0113, 0,     150,  0,     150,  'S', 'N'),
    ('2006', 'HDL CHOLESTEROL',                   'CHEM', 'HDL',     'A', 'N', 1, 0, 'N', 320.00, 20, 'mg/dL',  'mmol/L', 0.0259, 40,    60,   50,    60,   'S', 'N'),
    ('2007', 'SERUM ELECTROLYTES (NA, K)',        'CHEM', 'ELEC',    'C', 'Y', 1, 0, 'Y', 600.00, 20, '',       '',       1,      0,     0,    0,     0,    'T', 'N'),
    ('2008', 'SODIUM',                            'CHEM', 'NA',      'A', 'Y', 1, 0, 'N', 320.00, 20, 'mmol/L', 'mmol/L', 1,      135,   145,  135,   145,  'S', 'N'),
    ('2009', 'POTASSIUM',                         'CHEM', 'K',       'A', 'Y', 1, 0, 'N', 320.00, 20, 'mmol/L', 'mmol/L', 1,      3.5,   5.1,  3.5,   5.1,  'S', 'N'),
    ('2010', 'ALT / SGPT',                        'CHEM', 'SGPT',    'A', 'N', 1, 0, 'N', 280.00, 20, 'U/L',    'U/L',    1,      0,     41,   0,     33,   'S', 'N'),
    ('3001', 'URINALYSIS',                        'CMIC', 'UA',      'A', 'Y', 1, 0, 'N', 120.00, 20, '',       '',       1,      0,     0,    0,     0,    'T', 'D'),
    ('3002', 'FECALYSIS',                         'CMIC', 'FA',      'A', 'N', 1, 0, 'N', 100.00, 20, '',       '',       1,      0,     0,    0,     0,    'T', 'D'),
    ('4001', 'HEPATITIS B SURFACE ANTIGEN (HBSAG)','SERO', 'HBSAG',   'A', 'N', 1, 0, 'N', 450.00, 20, '',       '',       1,      0,     0,    0,     0,    'S', 'D'),
    ('4002', 'DENGUE NS1 ANTIGEN',                'SERO', 'NS1',     'A', 'Y', 1, 0, 'N', 1200.00,20, '',       '',       1,      0,     0,    0,     0,    'S', 'D'),
    ('5001', 'BLOOD TYPING (ABO/RH)',             'BBNK', 'BT',      'A', 'Y', 1, 0, 'N', 200.00, 20, '',       '',       1,      0,     0,    0,     0,    'S', 'D'),
    ('5002', 'CROSSMATCHING',                     'BBNK', 'XM',      'A', 'Y', 4, 1, 'N', 650.00, 20, '',       '',       1,      0,     0,    0,     0,    'S', 'D'),
    ('6001', 'HISTOPATHOLOGY (SMALL SPECIMEN)',   'HIST', 'HPSMALL', 'A', 'N', 3, 1, 'N', 1800.00,10, '',       '',       1,      0,     0,    0,     0,    'H', 'D'),
    ('6002', 'PAP SMEAR',                         'HIST', 'PAP',     'A', 'N', 1, 0, 'N', 650.00, 10, '',       '',       1,      0,     0,    0,     0,    'H', 'D'),
    ('7001', 'URINE CULTURE AND SENSITIVITY',     'MICR', 'UCS',     'A', 'N', 1, 0, 'N', 1100.00,20, '',       '',       1,      0,     0,    0,     0,    'M', 'D'),
    ('7002', 'GRAM STAIN',                        'MICR', 'GS',      'A', 'N', 1, 0, 'N', 250.00, 20, '',       '',       1,      0,     0,    0,     0,    'M', 'D'),
    ('9001', 'EXECUTIVE CHECK-UP PACKAGE',        'CHEM', 'EXECPKG', 'K', 'N', 1, 0, 'Y', 2500.00, 0, '',       '',       1,      0,     0,    0,     0,    'T', 'N')
)
SELECT id, exam, section, short, form, stat, maxqty, openqty, fixrate,
       base, round(base * 1.10, 2), round(base * 1.20, 2), round(base * 1.30, 2), base,
       round(base * 1.15, 2), round(base * 0.95, 2), round(base * 0.80, 2), round(base * 1.25, 2),
       markup, cu, si, factor, mmin, mmax, fmin, fmax, formtype, valuetype, exam, 'Laboratory', 'LAB'
FROM e;

-- Readers and their professional fees by room class: the histopathology exams are read by a
-- pathologist.
UPDATE Build_File.tbCoLabExam
SET WithPF = 1, OpenProfFee = 1, ProfID1 = '8102', PathoSelection = 'Y',
    ProfFeeA = 500, ProfFeeB = 600, ProfFeeC = 700, ProfFeeD = 800, ProfFeeE = 450
WHERE LabExamID IN ('6001', '6002');

-- Dialysis patients are not surcharged for their routine electrolytes and creatinine.
UPDATE Build_File.tbCoLabExam SET HemoSurchargeExempted = 1 WHERE LabExamID IN ('2002', '2007', '2008', '2009');

-- Confidential results.
UPDATE Build_File.tbCoLabExam SET Confidential = 'Y' WHERE LabExamID IN ('4001');

-- Members of the profiles and of the package.
INSERT INTO Build_File.tbCoLabProfile (ExamID, ItemID, LineNo, SpecimenID, UserID)
VALUES
    ('2003', '2004', 1, '02', 'ADMIN'),
    ('2003', '2005', 2, '02', 'ADMIN'),
    ('2003', '2006', 3, '02', 'ADMIN'),
    ('2007', '2008', 1, '02', 'ADMIN'),
    ('2007', '2009', 2, '02', 'ADMIN'),
    ('9001', '1001', 1, '01', 'ADMIN'),
    ('9001', '2001', 2, '02', 'ADMIN'),
    ('9001', '2003', 3, '02', 'ADMIN'),
    ('9001', '3001', 4, '04', 'ADMIN');

-- The surcharge of the exams by patient type.
INSERT INTO Laboratory.tbLabSurcharge (LabExamID, PatientType, WithSurcharge)
VALUES
    ('1001', 'I', 'Y'), ('1001', 'O', 'N'),
    ('2001', 'I', 'Y'), ('2001', 'O', 'Y'),
    ('2002', 'I', 'Y'),
    ('4002', 'I', 'Y'), ('4002', 'O', 'Y'),
    ('5002', 'I', 'Y'),
    ('3001', 'O', 'N');

-- Specimens -----------------------------------------------------------------------------------

INSERT INTO Build_File.tbCoLabSpecimen (SpecimenID, Specimen, Active)
VALUES
    ('01', 'WHOLE BLOOD (EDTA)', 1),
    ('02', 'SERUM', 1),
    ('03', 'CITRATED PLASMA', 1),
    ('04', 'URINE', 1),
    ('05', 'STOOL', 1),
    ('06', 'TISSUE', 1),
    ('07', 'CERVICAL SMEAR', 1),
    ('08', 'SPUTUM', 1);

INSERT INTO Build_File.tbCoLabExamSpecimen (LabExamID, SpecimenID, IsDefault)
VALUES
    ('1001', '01', 1), ('1002', '01', 1), ('1003', '03', 1),
    ('2001', '02', 1), ('2002', '02', 1), ('2003', '02', 1), ('2004', '02', 1), ('2005', '02', 1),
    ('2006', '02', 1), ('2007', '02', 1), ('2008', '02', 1), ('2009', '02', 1), ('2010', '02', 1),
    ('3001', '04', 1), ('3002', '05', 1),
    ('4001', '02', 1), ('4002', '02', 1), ('4002', '01', 0),
    ('5001', '01', 1), ('5002', '01', 1),
    ('6001', '06', 1), ('6002', '07', 1),
    ('7001', '04', 1), ('7002', '08', 1), ('7002', '04', 0),
    ('9001', '02', 1);

-- Result form formats, age groups, machines and reagents ----------------------------------------

INSERT INTO Laboratory.tbLab_BuildFormFormats (Code, ValueType, FormType, Description)
VALUES
    (1, 'N', 'S', 'NUMERIC, SINGLE RESULT'),
    (2, 'N', 'T', 'NUMERIC, TABULAR RESULT'),
    (3, 'D', 'S', 'DESCRIPTIVE, SINGLE RESULT'),
    (4, 'D', 'T', 'DESCRIPTIVE, TABULAR RESULT'),
    (5, 'D', 'H', 'HISTOPATHOLOGY REPORT'),
    (6, 'D', 'M', 'CULTURE AND SENSITIVITY REPORT');

INSERT INTO Laboratory.tbLabAgeGroup (AgeCode, Age, MinDays, MaxDays)
VALUES
    ('NB', 'NEWBORN (0 - 28 DAYS)', 0, 28),
    ('IN', 'INFANT (1 - 12 MONTHS)', 29, 365),
    ('CH', 'CHILD (1 - 12 YEARS)', 366, 4745),
    ('AD', 'ADULT (13 YEARS AND ABOVE)', 4746, 54750);

INSERT INTO Laboratory.tbLabInstrumentname (Code, Description, Classification, SectionID, Active)
VALUES
    ('HA01', 'HEMATOLOGY ANALYZER 5-PART', 'Automated', 'HEMA', 1),
    ('CO01', 'COAGULATION ANALYZER', 'Semi - Auto', 'HEMA', 1),
    ('CA01', 'CHEMISTRY ANALYZER 400', 'Automated', 'CHEM', 1),
    ('EL01', 'ELECTROLYTE ANALYZER', 'Automated', 'CHEM', 1),
    ('UA01', 'URINE STRIP READER', 'Semi - Auto', 'CMIC', 1),
    ('IM01', 'IMMUNOASSAY ANALYZER', 'Automated', 'SERO', 1);

INSERT INTO Build_File.tbCoLabReagents (ReagentCode, Reagent, Classification, Status, InvItemID)
VALUES
    (1, 'HEMATOLOGY ANALYZER 5-PART', '2', 1, '1001'),
    (2, 'CHEMISTRY ANALYZER 400', '2', 1, '2001'),
    (3, 'GLUCOSE REAGENT KIT', NULL, 1, 'RG-0101'),
    (4, 'CREATININE REAGENT KIT', NULL, 1, 'RG-0102'),
    (5, 'CBC DILUENT 20L', NULL, 1, 'RG-0201'),
    (6, 'URINE REAGENT STRIPS', NULL, 1, 'RG-0301');

-- Interpretations: field 2 names specimens, field 4 organisms (the antibiogram lists).
INSERT INTO Laboratory.tbLab_BuildInterpretations (Code, ExamID, Description, Interpretation, Active, Criteria1)
VALUES
    (1, '7001', 'URINE', 'URINE, MIDSTREAM CLEAN CATCH', 1, 2),
    (2, '7001', 'BLOOD', 'BLOOD', 1, 2),
    (3, '7002', 'SPUTUM', 'SPUTUM', 1, 2),
    (4, '7001', 'E. COLI', 'ESCHERICHIA COLI', 1, 4),
    (5, '7001', 'K. PNEUMONIAE', 'KLEBSIELLA PNEUMONIAE', 1, 4),
    (6, '7001', 'S. AUREUS', 'STAPHYLOCOCCUS AUREUS', 1, 4),
    (7, '7001', 'NO GROWTH', 'NO GROWTH AFTER 48 HOURS OF INCUBATION.', 1, 7),
    (8, '1001', 'NORMAL CBC', 'ALL PARAMETERS WITHIN NORMAL LIMITS.', 1, 0);

-- Medical technologists (the employee codes of the demo users) ---------------------------------

INSERT INTO Build_File.tbCoMedTech (MedTechID, LastName, FirstName, MiddleName, LicenseNum, Initial)
VALUES
    ('ADMIN', 'DALISAY', 'AMELIA', 'REYES', '0041123', 'ARD'),
    ('MT01', 'VILLARAN', 'TEODORO', 'SANTOS', '0052871', 'TSV'),
    ('ST01', 'OCAMPO', 'SEVERINO', 'LIM', '0060345', 'SLO'),
    ('MT02', 'AQUINO', 'JOANNA', 'PEREZ', '0058812', 'JPA');

-- Doctors -------------------------------------------------------------------------------------

INSERT INTO Build_File.tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Specialty, ChargeRevenueID, IsPathologist, Active)
VALUES
    ('8101', 'MADRIGAL', 'TERESITA', 'VALDEZ', 'PATHOLOGY', 'MD', 1, 1),
    ('8102', 'SALAZAR', 'RENATO', 'GOMEZ', 'PATHOLOGY', 'PF', 1, 1),
    ('8201', 'DELA PAZ', 'ANTONIO', 'RAMOS', 'INTERNAL MEDICINE', 'MD', 0, 1),
    ('8202', 'LIM', 'CATHERINE', 'GO', 'PEDIATRICS', 'MD', 0, 1),
    ('8203', 'MERCADO', 'JOSE', 'ANGELES', 'SURGERY', NULL, 0, 1),
    ('8204', 'CASTILLO', 'ELENA', 'MARQUEZ', 'OBSTETRICS AND GYNECOLOGY', 'MD', 0, 1),
    ('8205', 'TAN', 'VINCENT', 'UY', 'EMERGENCY MEDICINE', 'MD', 0, 1),
    ('8206', 'GUEVARA', 'LOURDES', 'PASCUAL', 'FAMILY MEDICINE', 'MD', 0, 1);

-- Stations, room classes and rooms --------------------------------------------------------------

INSERT INTO Build_File.tbCoStation (StationID, Station, Active)
VALUES
    ('MED', 'MEDICAL WARD', 1),
    ('SUR', 'SURGICAL WARD', 1),
    ('OB', 'OBSTETRICS WARD', 1),
    ('PRV', 'PRIVATE WING', 1),
    ('ICU', 'INTENSIVE CARE UNIT', 1),
    ('PICU', 'PEDIATRIC INTENSIVE CARE UNIT', 1),
    ('NUR', 'NURSERY', 1),
    ('ER', 'EMERGENCY ROOM', 1),
    ('OPD', 'OUT-PATIENT DEPARTMENT', 1);

INSERT INTO Build_File.tbCoRoomClass (RoomClassID, RoomClass)
VALUES
    ('A', 'WARD'),
    ('B', 'SEMI-PRIVATE'),
    ('C', 'PRIVATE'),
    ('D', 'DELUXE PRIVATE'),
    ('E', 'SUITE');

INSERT INTO Build_File.tbCoRoom (RoomID, RoomDescription, StationID, RoomClassID, RoomRate, Active)
VALUES
    ('MED101', 'MEDICAL WARD ROOM 101', 'MED', 'A', 800, 1),
    ('MED102', 'MEDICAL WARD ROOM 102', 'MED', 'A', 800, 1),
    ('SUR201', 'SURGICAL WARD ROOM 201', 'SUR', 'B', 1500, 1),
    ('OB205', 'OBSTETRICS ROOM 205', 'OB', 'B', 1500, 1),
    ('PRV301', 'PRIVATE ROOM 301', 'PRV', 'C', 2800, 1),
    ('PRV302', 'DELUXE PRIVATE ROOM 302', 'PRV', 'D', 3800, 1),
    ('PRV401', 'SUITE 401', 'PRV', 'E', 6500, 1),
    ('ICU01', 'ICU BED 1', 'ICU', 'C', 5000, 1),
    ('ICU02', 'ICU BED 2', 'ICU', 'C', 5000, 1),
    ('PICU01', 'PICU BED 1', 'PICU', 'C', 5000, 1),
    ('NICU01', 'NICU INCUBATOR 1', 'NUR', 'C', 4500, 1),
    ('NUR01', 'NURSERY BASSINET 1', 'NUR', 'A', 600, 1);

-- Addresses -------------------------------------------------------------------------------------

INSERT INTO Build_File.tbCoAddress (ZipCode, Town, Province)
VALUES
    ('4300', 'SANTA LUCIA CITY', 'SOUTHERN PROVINCE'),
    ('4301', 'SAN PABLO DEL MONTE', 'SOUTHERN PROVINCE'),
    ('4302', 'MALIGAYA', 'SOUTHERN PROVINCE'),
    ('4310', 'BAYBAYIN', 'EASTERN PROVINCE'),
    ('4320', 'PUERTO ALEGRE', 'EASTERN PROVINCE');

-- Companies, HMOs and research studies ----------------------------------------------------------

INSERT INTO Build_File.tbCoCompany (AccountNum, Company, IsHMO, HMOClass, IsResearch, Active)
VALUES
    ('HMO01', 'HEALTHWAY CARE PLANS, INC.', 1, 'A', 0, 1),
    ('HMO02', 'MEDISHIELD HEALTH SERVICES', 1, 'B', 0, 1),
    ('HMO03', 'PRIME CAREGIVERS HEALTH PLAN', 1, 'A', 0, 1),
    ('CO001', 'PACIFIC AGRO-INDUSTRIAL CORPORATION', 0, '', 0, 1),
    ('RS001', 'DENGUE SURVEILLANCE STUDY 2026', 0, '', 1, 1),
    ('RS002', 'METABOLIC SYNDROME COHORT STUDY', 0, '', 1, 1);

-- Rate listings -------------------------------------------------------------------------------

-- Billing's listing of the laboratory's items, with ICU rates for the exams done most in the ICU.
INSERT INTO Billing.tbBillExamListing (RevenueID, ItemID, Description, Rate, ICURate)
SELECT 'LB', LabExamID, LabExam, RateA,
       CASE WHEN LabExamID IN ('1001', '1003', '2002', '2007', '2008', '2009', '5002')
            THEN round(RateA * 1.5, 2) END
FROM Build_File.tbCoLabExam;

-- Special HMO rates for out-patients of one HMO.
INSERT INTO Radiology.tbRadioSpecialHMO (HMOCode, AccountNum, Description)
VALUES ('SHMO1', 'HMO03', 'PRIME CAREGIVERS SPECIAL RATES');

INSERT INTO Radiology.tbRadioSpecialHMORates (HMOCode, RevenueID, ItemID, Rate)
VALUES
    ('SHMO1', 'LB', '1001', 280.00),
    ('SHMO1', 'LB', '2001', 150.00),
    ('SHMO1', 'LB', '3001', 95.00),
    ('SHMO1', 'LB', '2003', 800.00);
