-- Build_File database: the hospital's master files (tbCo...) and the user-action log.
-- Convention: unqualified CREATE TABLE IF NOT EXISTS / CREATE INDEX IF NOT EXISTS statements with
-- SQL-Server-like column types; the loader qualifies the names with this database. Dates are ISO
-- text 'yyyy-MM-dd HH:mm:ss'; bit columns hold 0/1. Each topic has its own block below; add new
-- tables in a block of your own at the end of the file.

-- User-action log -------------------------------------------------------------------------------

-- One line per significant action, written by spBuild_LogUserUpdate (employee, department,
-- remarks); the procedure adds the time and the workstation.
CREATE TABLE IF NOT EXISTS tbBuild_LogUserUpdate (
    LogID        integer PRIMARY KEY,
    TransDate    datetime     NOT NULL,
    UserId       varchar(20)  NOT NULL,
    Department   varchar(10)  NOT NULL,
    Remarks      varchar(255) NOT NULL DEFAULT '',
    HostName     varchar(50)
);
CREATE INDEX IF NOT EXISTS ixLogUserUpdateDate ON tbBuild_LogUserUpdate(Department, TransDate);

-- Calendar --------------------------------------------------------------------------------------

-- Holidays; global_HolidayTagging returns HolidayName and HolidayGreeting of today's holiday.
-- isFixed '1' marks a holiday that falls on the same day every year.
CREATE TABLE IF NOT EXISTS tbCoHolidays (
    HolidayID        integer PRIMARY KEY,
    HolidayDate      datetime     NOT NULL,
    HolidayName      varchar(100) NOT NULL,
    HolidayGreeting  varchar(255),
    isFixed          char(1)      NOT NULL DEFAULT '0'
);

-- The saying of the day, by month and day ('MM/dd').
CREATE TABLE IF NOT EXISTS tbCosaying (
    mday     char(5)       NOT NULL PRIMARY KEY,
    saying   varchar(500),
    verse    varchar(255)
);

-- Laboratory catalogue --------------------------------------------------------------------------

-- Laboratory sections.
CREATE TABLE IF NOT EXISTS tbCoLabSection (
    LabSectionID   varchar(10)  NOT NULL PRIMARY KEY,
    LabSection     varchar(100) NOT NULL,
    SectionHead    varchar(100),
    Pathologist    varchar(10),                 -- doctor code
    WithVerifier   bit          NOT NULL DEFAULT 1,
    Active         bit          NOT NULL DEFAULT 1,
    PathologistName varchar(100),               -- as the build file showed it when it saved
    UserID         varchar(20)
);

-- Laboratory exams (the exam master). The columns follow what sp_LabLoadExamEntry returns: rate
-- columns A to H by price class, I for the emergency room; professional fees of the reader by
-- room class A to E; entry rules; result set-up. Form 'C' marks a profile, 'K' a package.
CREATE TABLE IF NOT EXISTS tbCoLabExam (
    LabExamID              varchar(10)   NOT NULL PRIMARY KEY,
    LabExam                varchar(100)  NOT NULL,
    SectionID              varchar(10)   NOT NULL,
    RateA                  money         NOT NULL DEFAULT 0,
    RateB                  money         NOT NULL DEFAULT 0,
    RateC                  money         NOT NULL DEFAULT 0,
    RateD                  money         NOT NULL DEFAULT 0,
    RateE                  money         NOT NULL DEFAULT 0,
    RateF                  money         NOT NULL DEFAULT 0,
    RateG                  money         NOT NULL DEFAULT 0,
    RateH                  money         NOT NULL DEFAULT 0,
    RateI                  money         NOT NULL DEFAULT 0,
    Status                 varchar(10)   NOT NULL DEFAULT 'Active',
    Classification         varchar(5)    DEFAULT 'A',
    ProfFeeA               money         NOT NULL DEFAULT 0,
    ProfFeeB               money         NOT NULL DEFAULT 0,
    ProfFeeC               money         NOT NULL DEFAULT 0,
    ProfFeeD               money         NOT NULL DEFAULT 0,
    ProfFeeE               money         NOT NULL DEFAULT 0,
    WithPF                 bit           NOT NULL DEFAULT 0,
    OpenProfFee            bit           NOT NULL DEFAULT 0,
    OpenQuantity           bit           NOT NULL DEFAULT 0,
    FixRate                char(1)       NOT NULL DEFAULT 'N',
    IsProcedure            bit           NOT NULL DEFAULT 0,
    ProfID1                varchar(10)   NOT NULL DEFAULT '',   -- default reader's doctor code
    ShortName              varchar(30)   NOT NULL DEFAULT '',
    DivisionCode           varchar(10)   NOT NULL DEFAULT '',
    Division               varchar(50)   NOT NULL DEFAULT '',
    ProcedureType          varchar(20)   NOT NULL DEFAULT '',
    AutoMarkUp             char(1)       NOT NULL DEFAULT 'Y',
    Form                   varchar(5)    NOT NULL DEFAULT 'A',
    LabGrp                 varchar(10)   NOT NULL DEFAULT '',
    Common                 char(1)       NOT NULL DEFAULT 'Y',
    Confidential           char(1)       NOT NULL DEFAULT 'N',
    MedicareType           varchar(10)   NOT NULL DEFAULT '',
    ISOCode                varchar(20)   NOT NULL DEFAULT '',
    HolidayMarkUp          bit           NOT NULL DEFAULT 1,
    SupplementalExamID     varchar(10)   NOT NULL DEFAULT '',
    SupplementalExam       varchar(100)  NOT NULL DEFAULT '',
    ConversionFactor       float         NOT NULL DEFAULT 1,
    cuUnit                 varchar(20)   NOT NULL DEFAULT '',
    siUnit                 varchar(20)   NOT NULL DEFAULT '',
    DescriptiveMaxValue    varchar(50)   NOT NULL DEFAULT '',
    DescriptiveMinValue    varchar(50)   NOT NULL DEFAULT '',
    AdditionalDescription  varchar(255)  NOT NULL DEFAULT '',
    MaleMinValue           float         NOT NULL DEFAULT 0,
    MaleMaxValue           float         NOT NULL DEFAULT 0,
    FeMaleMinValue         float         NOT NULL DEFAULT 0,
    FeMaleMaxValue         float         NOT NULL DEFAULT 0,
    PromptData             varchar(255)  NOT NULL DEFAULT '',
    PromptData2            varchar(255)  NOT NULL DEFAULT '',
    Remarks                varchar(255)  NOT NULL DEFAULT '',
    FormType               varchar(10)   NOT NULL DEFAULT '',
    ValueType              varchar(10)   NOT NULL DEFAULT '',
    ResultName             varchar(100)  NOT NULL DEFAULT '',
    EditNurseRequest       varchar(5),
    PathoSelection         varchar(5),
    WithReagent            bit           NOT NULL DEFAULT 0,
    MarkupPercentage       float         NOT NULL DEFAULT 0,
    MaxQty                 smallint      NOT NULL DEFAULT 1,
    IsStat                 char(1)       NOT NULL DEFAULT 'N',  -- Lab_GetExamType: 'Y' a STAT exam
    HemoSurchargeExempted  bit           NOT NULL DEFAULT 0,
    Detail                 bit           NOT NULL DEFAULT 0,    -- breakdown in the detailed summary report
    WholePage              char(1),                             -- 'Y': the result takes a whole page
    DefaultValue           varchar(50),                         -- result form: default result
    Operator               varchar(5),                          -- result form: comparison with ThresholdValue
    ThresholdValue         varchar(50),
    UserID                 varchar(20)                          -- who saved the exam last
);
CREATE INDEX IF NOT EXISTS ixCoLabExamSection ON tbCoLabExam(SectionID);

-- Member exams of a profile or package (ExamID is the profile's code, ItemID the member's).
CREATE TABLE IF NOT EXISTS tbCoLabProfile (
    ExamID       varchar(10)  NOT NULL,
    ItemID       varchar(10)  NOT NULL,
    LineNo       int          NOT NULL DEFAULT 1,
    SpecimenID   varchar(10)  NOT NULL DEFAULT '',
    UserID       varchar(20),
    PRIMARY KEY (ExamID, ItemID)
);

-- Specimens.
CREATE TABLE IF NOT EXISTS tbCoLabSpecimen (
    SpecimenID   varchar(10)  NOT NULL PRIMARY KEY,
    Specimen     varchar(100) NOT NULL,
    Active       bit          NOT NULL DEFAULT 1,
    ReportGroup  varchar(100) NOT NULL DEFAULT '',
    Class        char(1)      NOT NULL DEFAULT 'A'   -- 'A' human specimen, 'B' machineries, 'C' food
);

-- The specimens that each exam may take.
CREATE TABLE IF NOT EXISTS tbCoLabExamSpecimen (
    LabExamID    varchar(10)  NOT NULL,
    SpecimenID   varchar(10)  NOT NULL,
    IsDefault    bit          NOT NULL DEFAULT 0,
    PRIMARY KEY (LabExamID, SpecimenID)
);

-- Machines and reagents (one numbering for both): ReagentCode, Reagent, Classification
-- ('0' manual, '1' semi-automatic, '2' automated, for a machine), Status, and for a machine the
-- exam it belongs to.
CREATE TABLE IF NOT EXISTS tbCoLabReagents (
    ReagentCode     int          NOT NULL PRIMARY KEY,
    Reagent         varchar(100) NOT NULL,
    Classification  varchar(5),
    Status          bit          NOT NULL DEFAULT 1,
    InvItemID       varchar(20),
    UserID          varchar(20)                  -- who saved the reagent last
);

-- Medical technologists (MedTechID is the employee code).
CREATE TABLE IF NOT EXISTS tbCoMedTech (
    MedTechID    varchar(20)  NOT NULL PRIMARY KEY,
    LastName     varchar(50)  NOT NULL,
    FirstName    varchar(50)  NOT NULL,
    MiddleName   varchar(50)  NOT NULL DEFAULT '',
    LicenseNum   varchar(20)  NOT NULL DEFAULT '',
    Initial      varchar(10)  NOT NULL DEFAULT '',
    Signature    image,
    Active       bit          NOT NULL DEFAULT 1   -- 0: deactivated; the row and signature stay for old results
);

-- Doctors, rooms and stations -------------------------------------------------------------------

-- Doctors; ChargeRevenueID is the revenue code of a reader's fee (null: 'MD').
CREATE TABLE IF NOT EXISTS tbCoDoctor (
    DoctorID          varchar(10)  NOT NULL PRIMARY KEY,
    LastName          varchar(50)  NOT NULL,
    FirstName         varchar(50)  NOT NULL,
    MiddleName        varchar(50)  NOT NULL DEFAULT '',
    Specialty         varchar(50)  NOT NULL DEFAULT '',
    ChargeRevenueID   varchar(5),
    IsPathologist     bit          NOT NULL DEFAULT 0,
    Active            bit          NOT NULL DEFAULT 1
);
CREATE INDEX IF NOT EXISTS ixCoDoctorName ON tbCoDoctor(LastName, FirstName);

-- Nursing stations (and the emergency room, 'ER').
CREATE TABLE IF NOT EXISTS tbCoStation (
    StationID    varchar(10)  NOT NULL PRIMARY KEY,
    Station      varchar(100) NOT NULL,
    Active       bit          NOT NULL DEFAULT 1
);

-- Room classes: the class letter chooses the exam's rate column and the reader's fee.
CREATE TABLE IF NOT EXISTS tbCoRoomClass (
    RoomClassID  char(1)      NOT NULL PRIMARY KEY,
    RoomClass    varchar(50)  NOT NULL
);

-- Rooms, each in a station and of a room class.
CREATE TABLE IF NOT EXISTS tbCoRoom (
    RoomID           varchar(10)  NOT NULL PRIMARY KEY,
    RoomDescription  varchar(100) NOT NULL,
    StationID        varchar(10)  NOT NULL,
    RoomClassID      char(1)      NOT NULL,
    RoomRate         money        NOT NULL DEFAULT 0,
    Active           bit          NOT NULL DEFAULT 1
);

-- Addresses ------------------------------------------------------------------------------------

-- Towns by zip code (the address look-up gives ResultCode = ZipCode, Town, Province).
CREATE TABLE IF NOT EXISTS tbCoAddress (
    ZipCode    varchar(10)  NOT NULL PRIMARY KEY,
    Town       varchar(100) NOT NULL,
    Province   varchar(100) NOT NULL
);

-- Companies, HMOs and research studies ---------------------------------------------------------

-- Accounts that pay for patients: HMOs (with their HMO class), companies and research studies.
CREATE TABLE IF NOT EXISTS tbCoCompany (
    AccountNum   varchar(20)  NOT NULL PRIMARY KEY,
    Company      varchar(100) NOT NULL,
    IsHMO        bit          NOT NULL DEFAULT 0,
    HMOClass     varchar(10)  NOT NULL DEFAULT '',
    IsResearch   bit          NOT NULL DEFAULT 0,
    Active       bit          NOT NULL DEFAULT 1
);

-- Exam catalogue build files ------------------------------------------------------------------------

-- The profiles and packages are the exams of exam type 'C', 'P' or 'K'; their lists read them by type.
CREATE INDEX IF NOT EXISTS ixCoLabExamForm ON tbCoLabExam(Form);
-- The specimens of one class, by name.
CREATE INDEX IF NOT EXISTS ixCoLabSpecimenClass ON tbCoLabSpecimen(Class, Specimen);

-- Look-up indexes -------------------------------------------------------------------------------

-- The exam search by the beginning of the exam's name.
CREATE INDEX IF NOT EXISTS ixCoLabExamName ON tbCoLabExam(LabExam);

-- Microbiology build files -------------------------------------------------------------------------

-- Antibiotics of culture and sensitivity work; Status 'A' or 'I', the gram flags '1' or '0'.
CREATE TABLE IF NOT EXISTS tbCoAntibiotic (
    Code          int          NOT NULL PRIMARY KEY,
    Description   varchar(100) NOT NULL DEFAULT '',
    DiskPotency   varchar(30)  NOT NULL DEFAULT '',
    Status        char(1)      NOT NULL DEFAULT 'A',
    UserID        varchar(20)  NOT NULL DEFAULT '',
    GramPositive  char(1)      NOT NULL DEFAULT '0',
    GramNegative  char(1)      NOT NULL DEFAULT '0'
);
-- The duplicate check of a new antibiotic, by name.
CREATE INDEX IF NOT EXISTS ixCoAntibioticDescription ON tbCoAntibiotic(Description);

-- Bacteria of culture results.
CREATE TABLE IF NOT EXISTS tbCoBacteria (
    Code          int          NOT NULL PRIMARY KEY,
    Description   varchar(100) NOT NULL DEFAULT '',
    Status        char(1)      NOT NULL DEFAULT 'A',
    UserID        varchar(20)  NOT NULL DEFAULT '',
    GramPositive  char(1)      NOT NULL DEFAULT '0',
    GramNegative  char(1)      NOT NULL DEFAULT '0'
);
CREATE INDEX IF NOT EXISTS ixCoBacteriaDescription ON tbCoBacteria(Description);

-- Machines and reagents per exam --------------------------------------------------------------------

-- The machines of one exam (InvItemID holds the exam id; '' for the machines of no exam in particular).
CREATE INDEX IF NOT EXISTS ixCoLabReagentsExam ON tbCoLabReagents(InvItemID);

-- Reagent normal values ---------------------------------------------------------------------------

-- The normal values of an exam per reagent: general, male and female ranges, the SI and
-- conventional units with their factor, the active flag and the result form format that applies.
-- Code numbers the records over the whole table; the values are the text the build file typed.
CREATE TABLE IF NOT EXISTS tbCoLabReagentValues (
    Code            int          NOT NULL PRIMARY KEY,
    ExamCode        varchar(10)  NOT NULL,
    ReagentCode     varchar(20)  NOT NULL DEFAULT '',
    MinValue        varchar(30)  NOT NULL DEFAULT '',
    MaxValue        varchar(30)  NOT NULL DEFAULT '',
    MaleMinValue    varchar(30)  NOT NULL DEFAULT '',
    MaleMaxValue    varchar(30)  NOT NULL DEFAULT '',
    FemaleMinValue  varchar(30)  NOT NULL DEFAULT '',
    FemaleMaxValue  varchar(30)  NOT NULL DEFAULT '',
    SIUnit          varchar(30)  NOT NULL DEFAULT '',
    ConvUnit        varchar(30)  NOT NULL DEFAULT '',
    Factor          varchar(30)  NOT NULL DEFAULT '',
    Status          bit          NOT NULL DEFAULT 1,
    FormType        varchar(5)   NOT NULL DEFAULT '',
    ValueType       varchar(5)   NOT NULL DEFAULT '',
    FormCode        varchar(10)  NOT NULL DEFAULT '',
    UserID          varchar(20)  NOT NULL DEFAULT ''
);
-- An exam's reagent normal values.
CREATE INDEX IF NOT EXISTS ixCoLabReagentValuesExam ON tbCoLabReagentValues(ExamCode, Code);

-- Laboratory code lists ------------------------------------------------------------------------------

-- Ova and parasites that stool examinations name; codes are digits, a new one the highest + 1.
-- Status 'A' or 'I'; the class is kept but shown nowhere.
CREATE TABLE IF NOT EXISTS tbCoova (
    ovaid         varchar(10)  NOT NULL PRIMARY KEY,
    Description   varchar(100) NOT NULL DEFAULT '',
    Class         varchar(50)  NOT NULL DEFAULT '',
    Status        char(1)      NOT NULL DEFAULT 'A'
);

-- Amoeba that stool examinations name, numbered as the ova.
CREATE TABLE IF NOT EXISTS tbCoamoeba (
    amoebaid      varchar(10)  NOT NULL PRIMARY KEY,
    Description   varchar(100) NOT NULL DEFAULT '',
    Status        char(1)      NOT NULL DEFAULT 'A'
);

-- Medical technologists and default pathologists ----------------------------------------------------

-- The LIS initials check of the technologists' build file.
CREATE INDEX IF NOT EXISTS ixCoMedTechInitial ON tbCoMedTech(Initial);
