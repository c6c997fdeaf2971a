-- Laboratory database: the laboratory's own settings, rights, charge-slip series, request master
-- rows and the lists its procedures keep.
-- Convention: unqualified CREATE TABLE IF NOT EXISTS / CREATE INDEX IF NOT EXISTS statements with
-- SQL-Server-like column types; the loader qualifies the names with this database. Dates are ISO
-- text 'yyyy-MM-dd HH:mm:ss'; bit columns hold 0/1. Each topic has its own block below; add new
-- tables in a block of your own at the end of the file.

-- Settings and set-up ---------------------------------------------------------------------------

-- The laboratory-wide settings row (one row). Sp_LabSetup '1' returns ChargeSlipSetup, CashBasis,
-- AutoLock and AutoLockTime from it; the settings window updates every row of it.
CREATE TABLE IF NOT EXISTS tbLabSetUp (
    AutoLock          bit          NOT NULL DEFAULT 0,
    AutoLockTime      varchar(10)  NOT NULL DEFAULT '0',   -- idle minutes, as typed
    CashBasis         char(1)      NOT NULL DEFAULT '2',   -- '1' cash rate, '2' OPD rate, '3' socialized rate
    StatOnSurcharge   bit          NOT NULL DEFAULT 1,
    ChargeSlipSetup   bit          NOT NULL DEFAULT 0      -- 1: each user has a series of his own
);

-- The surcharge mark-up options (one row), read and written through Lab_MarkUpOptions_KQZLH.
-- Every value is kept as the text the settings window shows.
CREATE TABLE IF NOT EXISTS tbLabMarkUpOptions (
    HolidayRate           varchar(10) NOT NULL DEFAULT '0',
    HolidayOperator       varchar(5)  NOT NULL DEFAULT '',
    StatRate              varchar(10) NOT NULL DEFAULT '0',
    StatOperator          varchar(5)  NOT NULL DEFAULT '',
    ERRate                varchar(10) NOT NULL DEFAULT '0',
    EROperator            varchar(5)  NOT NULL DEFAULT '',
    MarkUpLimitRate       varchar(10) NOT NULL DEFAULT '0',
    MarkUpLimitOperator   varchar(5)  NOT NULL DEFAULT '',
    BeyondRegHrsRate      varchar(10) NOT NULL DEFAULT '0',
    BeyondRegHrsOperator  varchar(5)  NOT NULL DEFAULT '',
    BRHStartTime          varchar(20) NOT NULL DEFAULT '12:00:00 AM',  -- 'hh:mm:ss AM/PM'
    BRHEndTime            varchar(20) NOT NULL DEFAULT '12:00:00 AM',
    ExStat                char(1)     NOT NULL DEFAULT '0',   -- '1': exempt from the mark-up limit
    ExBeyond              char(1)     NOT NULL DEFAULT '0',
    ExER                  char(1)     NOT NULL DEFAULT '0',
    ExHoliday             char(1)     NOT NULL DEFAULT '0',
    UpdatedBy             varchar(20),
    UpdatedDate           datetime
);

-- The named mark-up rows (at most five), returned by Lab_MarkUps '0'.
CREATE TABLE IF NOT EXISTS tbLabMarkUps (
    MarkUpID      integer PRIMARY KEY,
    MarkUpName    varchar(50)  NOT NULL,
    Rate          varchar(10)  NOT NULL DEFAULT '0',
    Operator      varchar(5)   NOT NULL DEFAULT '+',
    TimeEnabled   char(1)      NOT NULL DEFAULT '0',   -- '1': applies only between startTime and EndTime
    startTime     varchar(20),                         -- 'hh:mm:ss AM/PM'
    EndTime       varchar(20),
    Active        bit          NOT NULL DEFAULT 1
);

-- Which exams carry the surcharge for which patient type ('I' in-patient, 'O' out-patient);
-- Lab_WithSurcharge answers 'Y' when a row says so.
CREATE TABLE IF NOT EXISTS tbLabSurcharge (
    LabExamID      varchar(10)  NOT NULL,
    PatientType    char(1)      NOT NULL,
    WithSurcharge  char(1)      NOT NULL DEFAULT 'Y',
    PRIMARY KEY (LabExamID, PatientType)
);

-- Barcode prefix of each laboratory section (Lab_Barcode_GetPrefix returns BarcodeID).
CREATE TABLE IF NOT EXISTS tbLabBarcodePrefix (
    SectionID   varchar(10)  NOT NULL PRIMARY KEY,
    BarcodeID   varchar(5)   NOT NULL
);

-- Result form format codes by value type and form type (fn_LabGetFormatCode returns Code).
CREATE TABLE IF NOT EXISTS tbLab_BuildFormFormats (
    Code         int          NOT NULL PRIMARY KEY,
    ValueType    varchar(10)  NOT NULL,
    FormType     varchar(10)  NOT NULL,
    Description  varchar(100) NOT NULL,
    Active       bit          NOT NULL DEFAULT 1,
    FormCode     int          GENERATED ALWAYS AS (Code) VIRTUAL   -- the build file's name of the code
);

-- Instruments (analysers) of each section: sp_InstrumentGetMID lists them; the machine look-up
-- reads Code, Description and Classification.
CREATE TABLE IF NOT EXISTS tbLabInstrumentname (
    Code            varchar(10)  NOT NULL PRIMARY KEY,
    Description     varchar(100) NOT NULL,
    Classification  varchar(20)  NOT NULL DEFAULT 'Automated',
    SectionID       varchar(10)  NOT NULL,
    Active          bit          NOT NULL DEFAULT 1,
    InstrumentID    varchar(10)  COLLATE NOCASE GENERATED ALWAYS AS (Code) VIRTUAL  -- the instrument order's name
);

-- Workstations and rights -----------------------------------------------------------------------

-- The log-in row of each workstation's Windows user, read by Lab_GetUserLogin at every activation
-- of the main window: Reception 'Y' a laboratory reception, 'N' no ward polling, 'B' blood bank.
CREATE TABLE IF NOT EXISTS tbLabUserLogin (
    WindowsUser   varchar(50)  NOT NULL PRIMARY KEY,
    Reception     char(1)      NOT NULL DEFAULT 'Y',
    AllowWalkIn   bit          NOT NULL DEFAULT 0,
    Remarks       varchar(100)
);

-- The laboratory sections that a station grants to its station-bound users (Lab_GetUserRights).
CREATE TABLE IF NOT EXISTS tbLabStationSection (
    StationID     varchar(10)  NOT NULL,
    LabSectionID  varchar(10)  NOT NULL,
    PRIMARY KEY (StationID, LabSectionID)
);

-- The laboratory right codes and their descriptions (Lab_GetLabUsers '3' returns Code, Rights).
CREATE TABLE IF NOT EXISTS tbLabRights (
    Code     int          NOT NULL PRIMARY KEY,
    Rights   varchar(100) NOT NULL
);

-- A user's grants of laboratory right codes: 11 may verify results, 12 may open the financial
-- reports. The rights window replaces an employee's rows in one transaction.
CREATE TABLE IF NOT EXISTS tbLabPasswordMain (
    EmployeeID    varchar(20)  NOT NULL,
    RightCode     int          NOT NULL,
    Active        bit          NOT NULL DEFAULT 1,
    GrantedBy     varchar(20),
    DateGranted   datetime,
    PRIMARY KEY (EmployeeID, RightCode)
);

-- The print table of the user-action log report. Its columns are filled positionally
-- (INSERT ... VALUES with six values), so their number and order are fixed.
CREATE TABLE IF NOT EXISTS tbTempUserLogs (
    UserId      varchar(20),
    Department  varchar(10),
    Remarks     varchar(255),
    HostName    varchar(50),
    TransDate   varchar(30),
    UserName    varchar(100),
    Workstation varchar(50)  NOT NULL DEFAULT '',  -- each workstation prints its own staged rows
    LineNo      int          NOT NULL DEFAULT 0    -- the order listed, newest first
);

-- Charge slips and requests ---------------------------------------------------------------------

-- Each user's own charge-slip series: ChargeSlip is the last number used ("C" & n & "L").
CREATE TABLE IF NOT EXISTS tbChargeslip (
    EmployeeID   varchar(20)  NOT NULL PRIMARY KEY,
    ChargeSlip   int          NOT NULL DEFAULT 0
);

-- The one series for all users (first row): ChargeSlip is the last number used; RequestNum the
-- last donor-screening request number.
CREATE TABLE IF NOT EXISTS tbLabSlip (
    ChargeSlip   int          NOT NULL DEFAULT 0,
    RequestNum   varchar(20)
);

-- One row per requested exam: the laboratory master row written by lab_appendlabmaster (its 26
-- values) plus the barcode, result and cancellation state the later steps keep.
CREATE TABLE IF NOT EXISTS tbLabMaster (
    LabMasterID      integer PRIMARY KEY,
    HospNum          varchar(20)  NOT NULL,
    IDNum            varchar(20)  NOT NULL,
    ItemID           varchar(10)  NOT NULL,          -- exam code
    Amount           money        NOT NULL DEFAULT 0,
    UserID           varchar(20),                    -- who charged it
    PatientType      char(1),                        -- 'I' in-patient, 'O' out-patient
    RoomID           varchar(10),
    DoctorID         varchar(10),                    -- requesting doctor
    Stat             char(1)      NOT NULL DEFAULT 'N',
    RefNum           varchar(20)  NOT NULL,          -- charge-slip or assessment number
    Quantity         int          NOT NULL DEFAULT 1,
    RequestDate      datetime     NOT NULL,
    RequestNum       varchar(20),                    -- the nurse's request number, when from a ward
    Transplant       smallint     NOT NULL DEFAULT 0,
    Dialysis         smallint     NOT NULL DEFAULT 0,
    SpecimenID       varchar(10),
    StudyID          varchar(20),                    -- research study account
    ProfileID        varchar(10),                    -- the profile a member exam was posted under
    ReaderID         varchar(10),                    -- reader's doctor code
    PF               money        NOT NULL DEFAULT 0,  -- reader's fee
    DoctorName       varchar(100),
    ORNumber         varchar(20),
    PrintStatus      char(1),                        -- 'Y' once the request form of the slip was printed
    ForwardService   smallint     NOT NULL DEFAULT 0,
    Remarks          varchar(255),
    SectionID        varchar(10),
    Barcode          varchar(40),
    RevenueID        varchar(5)   NOT NULL DEFAULT 'LB',
    ResultStatus     char(1),                        -- null pending, 'R' result entered, 'V' verified
    ResultDate       datetime,
    VerifiedBy       varchar(20),
    VerifiedDate     datetime,
    Cancelled        bit          NOT NULL DEFAULT 0,
    CancelledBy      varchar(20),
    CancelledDate    datetime
);
CREATE INDEX IF NOT EXISTS ixLabMasterIDNum ON tbLabMaster(IDNum);
CREATE INDEX IF NOT EXISTS ixLabMasterRefNum ON tbLabMaster(RefNum);
CREATE INDEX IF NOT EXISTS ixLabMasterHospNum ON tbLabMaster(HospNum);

-- The barcodes of the charged specimens (Lab_Barcode_Update, Lab_Barcode_SaveMaster).
CREATE TABLE IF NOT EXISTS tbLabBarcode (
    Barcode      varchar(40)  NOT NULL,
    ChargeSlip   varchar(20)  NOT NULL,
    IDNum        varchar(20),
    HospNum      varchar(20),
    ItemID       varchar(10),
    SpecimenID   varchar(10),
    SectionID    varchar(10),
    DateCreated  datetime
);
CREATE INDEX IF NOT EXISTS ixLabBarcodeChargeSlip ON tbLabBarcode(ChargeSlip);

-- Interpretations and code lists ----------------------------------------------------------------

-- The interpretation build file; rows with criteria1 '2' name specimens and '4' organisms for the
-- antibiogram report.
CREATE TABLE IF NOT EXISTS tbLab_BuildInterpretations (
    Code            int          NOT NULL PRIMARY KEY,
    ExamID          varchar(10),
    Description     varchar(100),
    Interpretation  text         NOT NULL,
    Active          bit          NOT NULL DEFAULT 1,
    Criteria1       int
);

-- Age groups of the normal values (the age-group look-up reads AgeCode, Age).
CREATE TABLE IF NOT EXISTS tbLabAgeGroup (
    AgeCode   varchar(10)  NOT NULL PRIMARY KEY,
    Age       varchar(50)  NOT NULL,
    MinDays   int,
    MaxDays   int
);

-- Exam catalogue build files ------------------------------------------------------------------------

-- The turnaround time of each exam (itemid, its LabExamID): hours and minutes until the result is
-- due for out-patients and in-patients, and two optional times of day ("hh:mm AM/PM" text, empty
-- when none). Lab_Save_TAT keeps one row per exam.
CREATE TABLE IF NOT EXISTS tbBuildTAT (
    itemid        varchar(10)  NOT NULL PRIMARY KEY,
    OutHours      int,
    OutMinutes    int,
    InHours       int,
    InMinutes     int,
    cutoff        varchar(20)  NOT NULL DEFAULT '',
    resultcutoff  varchar(20)  NOT NULL DEFAULT '',
    Active        bit          NOT NULL DEFAULT 1,
    UserID        varchar(20),
    DateUpdated   datetime
);

-- The order of a profile's member exams on one instrument (or 'MANUAL'): line Counter from 1.
CREATE TABLE IF NOT EXISTS tbLabInstrumentValues (
    ProfileID     varchar(10)  NOT NULL,
    InstrumentID  varchar(20)  NOT NULL,
    Counter       int          NOT NULL,
    ExamID        varchar(10)  NOT NULL,
    PRIMARY KEY (ProfileID, InstrumentID, Counter)
);

-- Look-up indexes -------------------------------------------------------------------------------

-- The logbook and the other reports over a range of request dates.
CREATE INDEX IF NOT EXISTS ixLabMasterRequestDate ON tbLabMaster(RequestDate);

-- Result layouts of the exams and their sample print-outs -------------------------------------

-- The cut-off values a threshold refers to, by a two-character code.
CREATE TABLE IF NOT EXISTS tbLab_BuildCutOffValues (
    Code         varchar(2)   NOT NULL PRIMARY KEY,
    CutOffValue  varchar(50)  NOT NULL DEFAULT ''
);

-- The threshold of an exam of the threshold layout (Code: the exam's LabExamID), with the form
-- type it was saved under and the cut-off code it refers to; Lab_SaveTValue keeps one row per exam.
CREATE TABLE IF NOT EXISTS TBLAB_BUILDTVALUES (
    Code        varchar(10)  NOT NULL PRIMARY KEY,
    MinValue    varchar(50)  NOT NULL DEFAULT '',
    MaxValue    varchar(50)  NOT NULL DEFAULT '',
    Unit        varchar(20)  NOT NULL DEFAULT '',
    Remarks     varchar(100) NOT NULL DEFAULT '',
    Reference   varchar(100) NOT NULL DEFAULT '',
    FormType    varchar(10)  NOT NULL DEFAULT '',
    TValue      varchar(50),
    CutOffCode  varchar(2)   NOT NULL DEFAULT '',
    UserID      varchar(20),
    DateUpdated datetime
);

-- Coded result formats of an exam (tag text, half sheet 'Y').
CREATE TABLE IF NOT EXISTS tbLab_BuildMyFormat (
    ResultCode    varchar(10)   NOT NULL PRIMARY KEY,
    Resultformat  varchar(4000) NOT NULL DEFAULT '',
    Halfsheet     char(1)       NOT NULL DEFAULT 'N'
);

-- The lines of the sample result forms that the sample print-outs show: one form per Report
-- ("URINALYSIS"), its lines in LineNo order, grouped by Part (a heading such as "PHYSICAL").
CREATE TABLE IF NOT EXISTS tbLab_SampleFormLines (
    Report     varchar(30)   NOT NULL,
    LineNo     int           NOT NULL,
    Part       varchar(50)   NOT NULL DEFAULT '',
    Item       varchar(60)   NOT NULL,
    Result     varchar(60)   NOT NULL DEFAULT '',
    Reference  varchar(60)   NOT NULL DEFAULT '',
    Unit       varchar(20)   NOT NULL DEFAULT '',
    PRIMARY KEY (Report, LineNo)
);

-- Main window: administration and polling ---------------------------------------------------------

-- The user-action log's print staging, read per workstation.
CREATE INDEX IF NOT EXISTS ixTempUserLogsWorkstation ON tbTempUserLogs(Workstation);
-- The instruments of a section, and a section's exams still waiting for their results (the worklist).
CREATE INDEX IF NOT EXISTS ixLabInstrumentSection ON tbLabInstrumentname(SectionID);
CREATE INDEX IF NOT EXISTS ixLabMasterSectionPending ON tbLabMaster(SectionID, ResultStatus);

-- Interpretations build file ------------------------------------------------------------------------

-- The interpretations of one exam, listed by the build file.
CREATE INDEX IF NOT EXISTS ixLabBuildInterpretationsExam ON tbLab_BuildInterpretations(ExamID, Code);
-- Request forms ---------------------------------------------------------------------------------

-- The request rows staged for one user's request form on one workstation (Lab_SaveRequestForm);
-- the report reads the rows of the employee it is given on its own workstation, and the user's next
-- print there clears them first, so that one user printing on two workstations mixes no rows.
CREATE TABLE IF NOT EXISTS tbLabRequestForm (
    StagedID      integer PRIMARY KEY,
    Workstation   varchar(50)  NOT NULL DEFAULT '',
    EmployeeID    varchar(20)  NOT NULL,
    DeptCode      varchar(5),
    ItemID        varchar(10),
    SpecimenID    varchar(10),
    RequestDate   datetime,
    DoctorID      varchar(10),
    RequestType   varchar(10),
    SectionID     varchar(10),
    ChargedBy     varchar(20),
    ChargeSlip    varchar(20)
);
CREATE INDEX IF NOT EXISTS ixLabRequestFormWorkstation ON tbLabRequestForm(Workstation, EmployeeID);

-- The charge slips whose request form has been printed at least once.
CREATE TABLE IF NOT EXISTS tbLabRequestFormPrinted (
    ChargeSlip    varchar(20)  NOT NULL PRIMARY KEY
);
-- The request form search by official-receipt number.
CREATE INDEX IF NOT EXISTS ixLabMasterORNumber ON tbLabMaster(ORNumber);

-- Machines and reagents per exam --------------------------------------------------------------------

-- The inventory items that one exam consumes on one machine (Lab_Inv_InsertReagent_PerExam): the
-- quantity per exam, who saved it, the machine's active flag and the wastage as typed. The same item
-- may be listed twice; the lines keep the order they were saved in.
CREATE TABLE IF NOT EXISTS tbLabInvReagentPerExam (
    LineID       integer PRIMARY KEY,
    ExamID       varchar(10)   NOT NULL,
    MachineCode  varchar(20)   NOT NULL,
    ItemID       varchar(20)   NOT NULL,
    Quantity     numeric(12,4) NOT NULL DEFAULT 1,
    UserID       varchar(20),
    Active       bit           NOT NULL DEFAULT 1,
    Wastage      varchar(100)  NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ixLabInvReagentPerExam ON tbLabInvReagentPerExam(ExamID, MachineCode);

-- How much of one laboratory reagent one exam consumes (Lab_SaveExamReagent); Status 'A' or 'I'.
CREATE TABLE IF NOT EXISTS tbLabExamReagent (
    ExamID       varchar(10)   NOT NULL,
    ReagentCode  varchar(20)   NOT NULL,
    Quantity     numeric(12,4) NOT NULL DEFAULT 0,
    Status       char(1)       NOT NULL DEFAULT 'A',
    UserID       varchar(20),
    Remarks      varchar(50)   NOT NULL DEFAULT '',
    PRIMARY KEY (ExamID, ReagentCode)
);

-- Normal values by age ----------------------------------------------------------------------------

-- The normal values of an exam by age group, kept by the age normal values build file: one row per
-- AgeCode, numbered over the whole table. Every value is the text the build file typed (ranges,
-- units, factor, operator, status); SortOrder places the row in the exam's list.
CREATE TABLE IF NOT EXISTS tbLab_BuildAgeNValues (
    AgeCode         int          NOT NULL PRIMARY KEY,
    ExamID          varchar(10)  NOT NULL,
    Age             varchar(50)  NOT NULL DEFAULT '',
    MinValue        varchar(30)  NOT NULL DEFAULT '',
    MaxValue        varchar(30)  NOT NULL DEFAULT '',
    RangeValue      varchar(50)  NOT NULL DEFAULT '',
    Unit            varchar(30)  NOT NULL DEFAULT '',
    ConvMinValue    varchar(30)  NOT NULL DEFAULT '',
    ConvMaxValue    varchar(30)  NOT NULL DEFAULT '',
    ConvRangeValue  varchar(50)  NOT NULL DEFAULT '',
    ConvFactor      varchar(30)  NOT NULL DEFAULT '',
    ConvUnit        varchar(30)  NOT NULL DEFAULT '',
    Operator        varchar(10)  NOT NULL DEFAULT '',
    Status          varchar(10)  NOT NULL DEFAULT '',
    SortOrder       int
);
-- An exam's list, in its order.
CREATE INDEX IF NOT EXISTS ixLabBuildAgeNValuesExam ON tbLab_BuildAgeNValues(ExamID, SortOrder, AgeCode);

-- Default pathologist per weekday -------------------------------------------------------------------

-- The laboratory's default pathologist of each weekday (DayCode 1 Sunday ... 7 Saturday): a day has
-- at most one pathologist, a pathologist any number of days.
CREATE TABLE IF NOT EXISTS tbLabDefaultPathologist (
    DayCode     int          NOT NULL PRIMARY KEY,
    DayName     varchar(10)  NOT NULL,
    DoctorID    varchar(10)  NOT NULL
);
CREATE INDEX IF NOT EXISTS ixLabDefaultPathologistDoctor ON tbLabDefaultPathologist(DoctorID, DayCode);

-- Cash lists and cost-center slips ------------------------------------------------------------------

-- The documents that charge laboratory work to a cost center of the hospital (a department's own
-- use): one line per item, under the document number the cost-center slip is printed by.
CREATE TABLE IF NOT EXISTS tbLabCostCenterSlip (
    SlipLineID    integer PRIMARY KEY,
    DocNumber     varchar(20)  NOT NULL,
    CostCenterID  varchar(10)  NOT NULL,
    CostCenter    varchar(100) NOT NULL DEFAULT '',
    ItemID        varchar(10)  NOT NULL,
    Description   varchar(100) NOT NULL DEFAULT '',
    Quantity      int          NOT NULL DEFAULT 1,
    Amount        money        NOT NULL DEFAULT 0,
    TransDate     datetime     NOT NULL,
    UserID        varchar(20),
    Remarks       varchar(255)
);
CREATE INDEX IF NOT EXISTS ixLabCostCenterSlipDoc ON tbLabCostCenterSlip(DocNumber);

-- Results: laboratory numbers, entered results, instrument exams ------------------------------------

-- The laboratory number ("Lab #") of each charged exam, given when the exam is charged
-- (lab_appendlabmaster), and the result the result-entry component stored for it. Whether the result
-- is entered or verified, and when and by whom, is kept on the master row (ResultStatus ...).
CREATE TABLE IF NOT EXISTS tbLabLogBook (
    RequestNum    varchar(20)   NOT NULL PRIMARY KEY,
    LabMasterID   int           NOT NULL,          -- the charged exam (tbLabMaster)
    LabExamID     varchar(10)   NOT NULL,
    SectionID     varchar(10),
    Result        varchar(4000),                   -- as entered; null while none
    ResultBy      varchar(20),                     -- who entered (or last edited) it
    Remarks       varchar(255)
);
CREATE UNIQUE INDEX IF NOT EXISTS ixLabLogBookMaster ON tbLabLogBook(LabMasterID);

-- The exams each instrument reports (Lab_CheckInstrumentExam): their results are entered through
-- the instrument's own result entry.
CREATE TABLE IF NOT EXISTS tbLabInstrumentExam (
    ExamID        varchar(10)   NOT NULL,
    InstrumentID  varchar(10)   NOT NULL,
    PRIMARY KEY (ExamID, InstrumentID)
);
-- The results waiting for verification in a section, by result date.
CREATE INDEX IF NOT EXISTS ixLabMasterSectionResult ON tbLabMaster(SectionID, ResultStatus, ResultDate);

-- Histopathology request forms ---------------------------------------------------------------------

-- The control-number counter of each histopathology form type ('0' cytology, '1' surgical pathology,
-- '2' renal biopsy): the last number given and the prefix of the type's numbers. A form type
-- without a row gets no number.
CREATE TABLE IF NOT EXISTS tbLabHistopathControlNum (
    FormType    char(1)      NOT NULL PRIMARY KEY,
    Prefix      varchar(5)   NOT NULL,
    LastNumber  int          NOT NULL DEFAULT 0
);

-- A cytology examination request form, under its control number; the column of the clinical
-- history keeps the form's own spelling. RequestDate is when the form was first stored.
CREATE TABLE IF NOT EXISTS tbLabCytologyRequest (
    CytologyNum         varchar(20)   NOT NULL PRIMARY KEY,
    IdNum               varchar(20)   NOT NULL DEFAULT '',
    HospNum             varchar(20)   NOT NULL DEFAULT '',
    RoomID              varchar(20)   NOT NULL DEFAULT '',
    Specimen            text          NOT NULL DEFAULT '',
    ClincalHistory      text          NOT NULL DEFAULT '',
    XrayFindings        text          NOT NULL DEFAULT '',
    ClinicalImpression  text          NOT NULL DEFAULT '',
    Remarks             text          NOT NULL DEFAULT '',
    PrevCytology        bit,
    PrevCDate           datetime,
    RequestDate         datetime      NOT NULL
);
-- A visit's forms, for the request search.
CREATE INDEX IF NOT EXISTS ixLabCytologyRequestVisit ON tbLabCytologyRequest(IdNum, CytologyNum);

-- A surgical pathology consultation request form, under its control number.
CREATE TABLE IF NOT EXISTS tbLabSurgicalRequest (
    SurgicalNum            varchar(20)   NOT NULL PRIMARY KEY,
    IdNum                  varchar(20)   NOT NULL DEFAULT '',
    HospNum                varchar(20)   NOT NULL DEFAULT '',
    RoomID                 varchar(20)   NOT NULL DEFAULT '',
    SourceOfTissue         text          NOT NULL DEFAULT '',
    TypeOfOperation        text          NOT NULL DEFAULT '',
    FindingsOfOperation    text          NOT NULL DEFAULT '',
    PreviousOperation      text          NOT NULL DEFAULT '',
    PreviousRadiation      text          NOT NULL DEFAULT '',
    MenstrualHistory       text          NOT NULL DEFAULT '',
    PertinentClinicalData  text          NOT NULL DEFAULT '',
    ClinicalDiagnosis      text          NOT NULL DEFAULT '',
    Questions              text          NOT NULL DEFAULT '',
    OperationDate          datetime,
    RequestDate            datetime      NOT NULL
);
CREATE INDEX IF NOT EXISTS ixLabSurgicalRequestVisit ON tbLabSurgicalRequest(IdNum, SurgicalNum);

-- A request for renal biopsy consultation, under its control number. Every answer is free text, the
-- two dates included (the text the form's date pickers gave).
CREATE TABLE IF NOT EXISTS tbLabRenalRequest (
    RenalNum                varchar(20)   NOT NULL PRIMARY KEY,
    IdNum                   varchar(20)   NOT NULL DEFAULT '',
    HospNum                 varchar(20)   NOT NULL DEFAULT '',
    Room                    varchar(20)   NOT NULL DEFAULT '',
    DonorAge                varchar(50)   NOT NULL DEFAULT '',
    DonorRelationship       varchar(100)  NOT NULL DEFAULT '',
    CYALevel                varchar(100)  NOT NULL DEFAULT '',
    ReasonForBiopsy         text          NOT NULL DEFAULT '',
    RenalQuestions          text          NOT NULL DEFAULT '',
    DateOfOperation         varchar(30)   NOT NULL DEFAULT '',
    DateOfTransplant        varchar(30)   NOT NULL DEFAULT '',
    RenalOperationFindings  text          NOT NULL DEFAULT '',
    RenalOperationType      text          NOT NULL DEFAULT '',
    RenalPreOperation       text          NOT NULL DEFAULT '',
    RenalTissue             text          NOT NULL DEFAULT '',
    ClinicalHistory         text          NOT NULL DEFAULT '',
    ClinicalImpression      text          NOT NULL DEFAULT '',
    Hypertensive            varchar(100)  NOT NULL DEFAULT '',
    HypertensiveDuration    varchar(100)  NOT NULL DEFAULT '',
    Diabetic                varchar(100)  NOT NULL DEFAULT '',
    DiabeticDuration        varchar(100)  NOT NULL DEFAULT '',
    OtherPastIllnesses      text          NOT NULL DEFAULT '',
    UrinalysisResult        text          NOT NULL DEFAULT '',
    SerumCrea               varchar(100)  NOT NULL DEFAULT '',
    UrineProtein            varchar(100)  NOT NULL DEFAULT '',
    AsoTiter                varchar(100)  NOT NULL DEFAULT '',
    ANA                     varchar(100)  NOT NULL DEFAULT '',
    HepBsAg                 varchar(100)  NOT NULL DEFAULT '',
    HCV                     varchar(100)  NOT NULL DEFAULT '',
    OtherLabs               text          NOT NULL DEFAULT '',
    PresentMedications      text          NOT NULL DEFAULT '',
    PreviousBiopsies        text          NOT NULL DEFAULT '',
    DonorName               varchar(100)  NOT NULL DEFAULT '',
    RequestDate             datetime      NOT NULL
);
CREATE INDEX IF NOT EXISTS ixLabRenalRequestVisit ON tbLabRenalRequest(IdNum, RenalNum);

-- Staged charge slips ---------------------------------------------------------------------------------

-- The lines of the charge slip each user is about to print (lab_savechargeslip2), in the order they
-- were staged; a user's lines are replaced at the user's next staging.
CREATE TABLE IF NOT EXISTS tbLabChargeSlip (
    LineID       integer PRIMARY KEY,
    UserId       varchar(20)   NOT NULL,
    ItemID       varchar(20)   NOT NULL,
    Description  varchar(150)  NOT NULL DEFAULT '',
    Quantity     numeric       NOT NULL DEFAULT 1,
    Amount       money         NOT NULL DEFAULT 0,
    Remarks      varchar(100)  NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ixLabChargeSlipUser ON tbLabChargeSlip(UserId, LineID);

-- Charge-slip numbers taken -------------------------------------------------------------------------

-- Every charge-slip number a posting has taken, whichever series it came from, written in the same
-- short transaction that advances the series: a number taken is used from that moment on, before
-- (and whether or not) its slip's own rows are committed, so that no other series can take it.
CREATE TABLE IF NOT EXISTS tbChargeslipTaken (
    ChargeSlip   varchar(20)  NOT NULL PRIMARY KEY,
    EmployeeID   varchar(20)  NOT NULL,
    DateTaken    datetime     NOT NULL
);

-- Management reports: statistics, targets, cultures and reagent use ------------------------------

-- The laboratory's workload and income per month, kept by division ("ACP", "HTM", "IMM"), section,
-- patient type ('I' in-patient, 'O' out-patient) and exam: the yearly, ten-year and performance
-- reports read it by division and year, or by year alone.
CREATE TABLE IF NOT EXISTS tbLabMonthlyStatistics (
    Division     varchar(5)   NOT NULL,
    StatYear     int          NOT NULL,
    StatMonth    int          NOT NULL,
    MonthName    varchar(10)  NOT NULL,
    SectionID    varchar(10)  NOT NULL,
    PatientType  char(1)      NOT NULL,
    ExamID       varchar(10)  NOT NULL,
    Exams        int          NOT NULL DEFAULT 0,
    Income       money        NOT NULL DEFAULT 0,
    PRIMARY KEY (Division, StatYear, StatMonth, SectionID, PatientType, ExamID)
);
CREATE INDEX IF NOT EXISTS ixLabMonthlyStatisticsYear ON tbLabMonthlyStatistics(StatYear, StatMonth);

-- The yearly targets of each section of a division: examinations and income.
CREATE TABLE IF NOT EXISTS tbLabPerformanceTarget (
    TargetYear    int          NOT NULL,
    Division      varchar(5)   NOT NULL,
    SectionID     varchar(10)  NOT NULL,
    ExamTarget    int          NOT NULL DEFAULT 0,
    IncomeTarget  money        NOT NULL DEFAULT 0,
    PRIMARY KEY (TargetYear, Division, SectionID)
);

-- One culture read by microbiology: its specimen category and specimen, the organism grown (null:
-- no growth) and its gram stain; the antibiotics tested on the organism, with 'S', 'I' or 'R'.
CREATE TABLE IF NOT EXISTS tbLabCulture (
    CultureID    integer PRIMARY KEY,
    RefNum       varchar(20)  NOT NULL,
    ResultDate   datetime     NOT NULL,
    Category     varchar(30)  NOT NULL,
    Specimen     varchar(50)  NOT NULL,
    Organism     varchar(100),
    GramStain    varchar(20)
);
CREATE INDEX IF NOT EXISTS ixLabCultureResultDate ON tbLabCulture(ResultDate);
CREATE INDEX IF NOT EXISTS ixLabCultureSpecimen ON tbLabCulture(Specimen, Organism, ResultDate);
CREATE TABLE IF NOT EXISTS tbLabCultureAntibiotic (
    CultureID    int          NOT NULL,
    Antibiotic   varchar(50)  NOT NULL,
    Sensitivity  char(1)      NOT NULL,
    PRIMARY KEY (CultureID, Antibiotic)
);

-- Reagents used by the sections, day by day.
CREATE TABLE IF NOT EXISTS tbLabReagentUse (
    UseID        integer PRIMARY KEY,
    UseDate      datetime       NOT NULL,
    SectionID    varchar(10)    NOT NULL,
    ReagentCode  int            NOT NULL,
    Quantity     numeric(12,4)  NOT NULL DEFAULT 0,
    Unit         varchar(10)    NOT NULL DEFAULT '',
    Cost         money          NOT NULL DEFAULT 0,
    UserID       varchar(20)
);
CREATE INDEX IF NOT EXISTS ixLabReagentUseDate ON tbLabReagentUse(UseDate);

-- The income, census, fee and monthly reports read the charges of a period, of all sections or of
-- one; the cancellation report reads the charges cancelled in a period.
CREATE INDEX IF NOT EXISTS ixLabMasterSectionDate ON tbLabMaster(SectionID, RequestDate);
CREATE INDEX IF NOT EXISTS ixLabMasterCancelledDate ON tbLabMaster(CancelledDate);
-- Wrong result deletion -------------------------------------------------------------------------------

-- Why a result was deleted (Lab_SaveDeletedResultRemarks): the request, its exam and charge slip,
-- who deleted it and when; the finished-results report lists them by the moment of deletion.
CREATE TABLE IF NOT EXISTS tbLabDeletedResult (
    DeletedID    integer PRIMARY KEY,
    RequestNum   varchar(20)   NOT NULL,
    Remarks      varchar(255)  NOT NULL DEFAULT '',
    HospNum      varchar(20),
    UserID       varchar(20),
    LabExamID    varchar(10),
    TransDate    varchar(30),
    RefNum       varchar(20),
    DateDeleted  datetime      NOT NULL
);
CREATE INDEX IF NOT EXISTS ixLabDeletedResultDate ON tbLabDeletedResult(DateDeleted);

-- The laboratory's own audit of what was done to a request (Lab_SaveAuditTrail).
CREATE TABLE IF NOT EXISTS tbLabAuditTrail (
    AuditID      integer PRIMARY KEY,
    RequestNum   varchar(20)   NOT NULL,
    IDNum        varchar(20),
    Action       varchar(50)   NOT NULL,
    UserID       varchar(20),
    AuditDate    datetime      NOT NULL
);
CREATE INDEX IF NOT EXISTS ixLabAuditTrailRequest ON tbLabAuditTrail(RequestNum);

-- The reagents the inventory booked for the requests of a charge slip (Lab_CheckReagents reads them
-- back when a wrong result is deleted, to return them to the stock).
CREATE TABLE IF NOT EXISTS tbLabReagentUsage (
    UsageID      integer PRIMARY KEY,
    RefNum       varchar(20)   NOT NULL,
    IDNum        varchar(20)   NOT NULL,
    HospNum      varchar(20),
    RequestNum   varchar(20),
    ItemID       varchar(20)   NOT NULL,
    Quantity     numeric(12,4) NOT NULL DEFAULT 0,
    Amount       money         NOT NULL DEFAULT 0,
    LocationID   varchar(10)
);
CREATE INDEX IF NOT EXISTS ixLabReagentUsageSlip ON tbLabReagentUsage(RefNum, IDNum);

-- The requests whose result was entered, by the moment it was entered (the finished-results report).
CREATE INDEX IF NOT EXISTS ixLabMasterResultDate ON tbLabMaster(ResultDate);

-- Cancellation reasons -----------------------------------------------------------------------------

-- The reason given for each charged line taken back (Lab_Cancel_Requests_reason): the line's request
-- number, who took it back, when, and whether it was a cash patient's line ('C').
CREATE TABLE IF NOT EXISTS tbLabCancelReason (
    CancelReasonID  integer PRIMARY KEY,
    RequestNum      varchar(20)   NOT NULL,
    EmployeeID      varchar(20)   NOT NULL,
    Reason          varchar(255)  NOT NULL DEFAULT '',
    CashFlag        char(1)       NOT NULL DEFAULT '',
    DateCancelled   datetime      NOT NULL
);
CREATE INDEX IF NOT EXISTS ixLabCancelReasonRequest ON tbLabCancelReason(RequestNum);
-- Ward communications: donor screening ------------------------------------------------------------

-- The donors recorded with a request (by the request number of the series for all), and the
-- screening lines the communication window's donor step writes.
CREATE TABLE IF NOT EXISTS tbLabDonorMaster (
    DonorID      integer PRIMARY KEY,
    RequestNum   varchar(20)   NOT NULL,
    DonorName    varchar(100)  NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ixLabDonorMasterRequest ON tbLabDonorMaster(RequestNum);
CREATE TABLE IF NOT EXISTS tbLabDonorScreening (
    ScreeningID  integer PRIMARY KEY,
    Screened     char(1)       NOT NULL DEFAULT '0',
    DonorName    varchar(100)  NOT NULL DEFAULT '',
    Status       varchar(5)    NOT NULL DEFAULT '',
    ScreenDate   datetime      NOT NULL
);

-- Credit memo lines staged for print --------------------------------------------------------------

-- The lines of the credit memo each user is about to print (Lab_Cancel_CreditMemoDump), in the
-- order they were staged; a user's lines are replaced at the user's next print.
CREATE TABLE IF NOT EXISTS tbLabCreditMemo (
    LineID       integer PRIMARY KEY,
    UserId       varchar(20)   NOT NULL,
    RefNum       varchar(20)   NOT NULL,
    ItemID       varchar(20)   NOT NULL,
    Description  varchar(150)  NOT NULL DEFAULT '',
    RevenueID    varchar(5)    NOT NULL DEFAULT '',
    Amount       money         NOT NULL DEFAULT 0,
    Quantity     int           NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ixLabCreditMemoUser ON tbLabCreditMemo(UserId, LineID);

-- Posting a slip: the slip's master row of an exam, found at once (Lab_Barcode_SaveMaster).
CREATE INDEX IF NOT EXISTS ixLabMasterRefNumItem ON tbLabMaster(RefNum, ItemID);
