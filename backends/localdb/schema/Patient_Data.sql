-- Patient_Data database: the hospital information, patient master records, admissions, out-patient
-- and ER visits, and walk-in (cash) patients.
-- Convention: unqualified CREATE TABLE IF NOT EXISTS / CREATE INDEX IF NOT EXISTS statements with
-- SQL-Server-like column types; the loader qualifies the names with this database. Dates are ISO
-- text 'yyyy-MM-dd HH:mm:ss'; bit columns hold 0/1. Each topic has its own block below; add new
-- tables in a block of your own at the end of the file.

-- Hospital information --------------------------------------------------------------------------

-- One row: the hospital's name, address, report title, tax number, component server and client
-- code; IsAllowWalkInEntry holds the text 'True' or 'False'.
CREATE TABLE IF NOT EXISTS tbHospitalInfo (
    Company             varchar(100) NOT NULL,
    address1            varchar(200),
    Address2            varchar(200),
    Title               varchar(100),
    TinNo               varchar(30),
    mtsservername       varchar(50),
    ClientName          varchar(20),
    IsAllowWalkInEntry  varchar(5)   DEFAULT 'True'
);

-- Patients -------------------------------------------------------------------------------------

-- The person, by hospital number. CivilStatus is '0' to '5' (child, single, married, widow,
-- separated, divorced).
CREATE TABLE IF NOT EXISTS tbMaster (
    HospNum            varchar(20)  NOT NULL PRIMARY KEY,
    LastName           varchar(50)  NOT NULL,
    FirstName          varchar(50)  NOT NULL,
    MiddleName         varchar(50)  NOT NULL DEFAULT '',
    Sex                char(1)      NOT NULL DEFAULT 'M',
    BirthDate          datetime,
    CivilStatus        char(1)      NOT NULL DEFAULT '1',
    BloodType          varchar(5)   NOT NULL DEFAULT '',
    HouseStreet        varchar(100) NOT NULL DEFAULT '',
    Barangay           varchar(100) NOT NULL DEFAULT '',
    ZipCode            varchar(10)  NOT NULL DEFAULT '',
    ContactNo          varchar(30)  NOT NULL DEFAULT '',
    MSSClassification  varchar(10),
    Age                varchar(10)          -- as recorded at registration, when the birth date is unknown
);
CREATE INDEX IF NOT EXISTS ixMasterName ON tbMaster(LastName, FirstName);

-- In-patient admissions. The ID number ends in two digits. A bill is closed once BillingDate is
-- set; OkeyLab 0 refuses laboratory charges (cash-basis account).
CREATE TABLE IF NOT EXISTS tbPatient (
    IDNum          varchar(20)  NOT NULL PRIMARY KEY,
    HospNum        varchar(20)  NOT NULL,
    AdmDate        datetime     NOT NULL,
    DcrDate        datetime,                 -- discharge date
    RoomID         varchar(10)  NOT NULL,
    AttendingDr1   varchar(10),              -- doctor code
    AccountNum     varchar(20),              -- paying account (tbCoCompany), empty for self-pay
    BillingDate    datetime,
    OkeyLab        bit          NOT NULL DEFAULT 1,
    Remarks        varchar(255)
);
CREATE INDEX IF NOT EXISTS ixPatientHospNum ON tbPatient(HospNum);

-- Further admission details: admission type ('9' is priced at RateF for one client), the VIP mark
-- (the text 'True') and the package the patient is under.
CREATE TABLE IF NOT EXISTS tbPatient2 (
    IDNum            varchar(20)  NOT NULL PRIMARY KEY,
    AdmissionTypeID  varchar(5)   NOT NULL DEFAULT '1',
    VIP              varchar(5),
    Package          varchar(100)
);

-- Out-patient and ER visits (ERNum is set for an emergency-room visit).
CREATE TABLE IF NOT EXISTS tbOutPatient (
    IDNum        varchar(20)  NOT NULL PRIMARY KEY,
    HospNum      varchar(20)  NOT NULL,
    AdmDate      datetime     NOT NULL,      -- date of the visit
    ERNum        varchar(20),
    AccountNum   varchar(20),
    DoctorID     varchar(10),
    Complaint    varchar(255),
    BillingDate  datetime,
    Remarks      varchar(255)
);
CREATE INDEX IF NOT EXISTS ixOutPatientHospNum ON tbOutPatient(HospNum);

-- Walk-in patients --------------------------------------------------------------------------------

-- Walk-in (cash) patients by hospital number; sp_LabAddcashpatient writes them.
CREATE TABLE IF NOT EXISTS tbCashPatient (
    HospNum         varchar(20)  NOT NULL PRIMARY KEY,
    LastName        varchar(50)  NOT NULL,
    FirstName       varchar(50)  NOT NULL,
    MiddleName      varchar(50)  NOT NULL DEFAULT '',
    HouseStreet     varchar(100) NOT NULL DEFAULT '',
    Barangay        varchar(100) NOT NULL DEFAULT '',
    ZipCode         varchar(10)  NOT NULL DEFAULT '',
    Sex             char(1)      NOT NULL DEFAULT 'M',
    BirthDate       datetime,
    CivilStatus     char(1)      NOT NULL DEFAULT '1',
    Age             varchar(10)  NOT NULL DEFAULT '',
    DateRegistered  datetime
);
CREATE INDEX IF NOT EXISTS ixCashPatientName ON tbCashPatient(LastName, FirstName);

-- The counter row of walk-in hospital numbers: lastopd is the last number given (a prefix letter
-- and a number), transnum its number part.
CREATE TABLE IF NOT EXISTS tbLastWalkInNum (
    lastopd    varchar(20)  NOT NULL,
    transnum   varchar(20)  NOT NULL
);

-- Look-up indexes -------------------------------------------------------------------------------

-- The admissions still in the hospital (no discharge date yet).
CREATE INDEX IF NOT EXISTS ixPatientDcrDate ON tbPatient(DcrDate);

-- Patient look-ups -------------------------------------------------------------------------------

-- The look-ups list today's out-patient registrations (the admissions still in the hospital
-- through ixPatientDcrDate above); the walk-in numbering and the person look-ups find a person by name through the name indexes
-- above (last name and first name, each as a range).
CREATE INDEX IF NOT EXISTS ixOutPatientAdmDate ON tbOutPatient(AdmDate);

-- In-patient census ----------------------------------------------------------------------------------

-- The census of one day as the census procedures prepare it for the census reports: every admission
-- in the hospital on that day, with its station, room, doctor and account.
CREATE TABLE IF NOT EXISTS tbAdmCensus (
    CensusDate   varchar(10)  NOT NULL,     -- 'yyyy/mm/dd', as the reports are given it
    IDNum        varchar(20)  NOT NULL,
    HospNum      varchar(20)  NOT NULL,
    PatientName  varchar(160) NOT NULL,
    Sex          char(1),
    Age          varchar(10),
    StationID    varchar(10),
    Station      varchar(100),
    RoomID       varchar(10),
    AdmDate      datetime,
    DcrDate      datetime,
    Doctor       varchar(160),
    Company      varchar(100),
    PRIMARY KEY (CensusDate, IDNum)
);
CREATE INDEX IF NOT EXISTS ixAdmCensusStation ON tbAdmCensus(CensusDate, StationID, PatientName);
CREATE INDEX IF NOT EXISTS ixAdmCensusName ON tbAdmCensus(CensusDate, PatientName);
