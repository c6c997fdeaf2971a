-- Billing database: the charges posted to patients' accounts, cash assessments, their counters and
-- the rate listings the laboratory reads.
-- Convention: unqualified CREATE TABLE IF NOT EXISTS / CREATE INDEX IF NOT EXISTS statements with
-- SQL-Server-like column types; the loader qualifies the names with this database. Dates are ISO
-- text 'yyyy-MM-dd HH:mm:ss'; bit columns hold 0/1. Each topic has its own block below; add new
-- tables in a block of your own at the end of the file.

-- Rates ---------------------------------------------------------------------------------------

-- Billing's listing of the items of each revenue centre, with the ICU rate of an item.
CREATE TABLE IF NOT EXISTS tbBillExamListing (
    RevenueID    varchar(5)   NOT NULL,
    ItemID       varchar(10)  NOT NULL,
    Description  varchar(100),
    Rate         money        NOT NULL DEFAULT 0,
    ICURate      money,
    PRIMARY KEY (RevenueID, ItemID)
);

-- Counters ------------------------------------------------------------------------------------

-- One row: the last assessment number used ("LB" & n) and the last credit-memo advice number.
CREATE TABLE IF NOT EXISTS tbAssessmentNum (
    AssessmentNum  int  NOT NULL DEFAULT 0,
    CMAdvisenum    int  NOT NULL DEFAULT 0
);

-- Charges -------------------------------------------------------------------------------------

-- Charges to in-patients' accounts (lab_appendbillingcharge_new for patient type 'I').
CREATE TABLE IF NOT EXISTS tbBillDailyBill (
    BillID        integer PRIMARY KEY,
    HospNum       varchar(20)  NOT NULL,
    IDNum         varchar(20)  NOT NULL,
    TransDate     datetime     NOT NULL,
    RevenueID     varchar(5)   NOT NULL,   -- 'LB', or the reader's revenue code for a fee
    ItemID        varchar(10)  NOT NULL,   -- exam code, or the reader's doctor code for a fee
    Quantity      int          NOT NULL DEFAULT 1,
    RefNum        varchar(20)  NOT NULL,   -- charge-slip number
    Amount        money        NOT NULL DEFAULT 0,
    UserID        varchar(20),
    RoomID        varchar(10),
    PatientType   char(1)      NOT NULL DEFAULT 'I',
    DoctorID      varchar(10),
    BillingFlag   varchar(5),
    StudyID       varchar(20),
    Cancelled     bit          NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ixBillDailyBillIDNum ON tbBillDailyBill(IDNum);
CREATE INDEX IF NOT EXISTS ixBillDailyBillRefNum ON tbBillDailyBill(RefNum);

-- Charges to out-patients' (and ER visits') accounts (patient type 'O').
CREATE TABLE IF NOT EXISTS tbBillOPDailyOut (
    BillID        integer PRIMARY KEY,
    HospNum       varchar(20)  NOT NULL,
    IDNum         varchar(20)  NOT NULL,
    TransDate     datetime     NOT NULL,
    RevenueID     varchar(5)   NOT NULL,
    ItemID        varchar(10)  NOT NULL,
    Quantity      int          NOT NULL DEFAULT 1,
    RefNum        varchar(20)  NOT NULL,
    Amount        money        NOT NULL DEFAULT 0,
    UserID        varchar(20),
    RoomID        varchar(10)  NOT NULL DEFAULT 'OPD',
    PatientType   char(1)      NOT NULL DEFAULT 'O',
    DoctorID      varchar(10),
    BillingFlag   varchar(5),
    StudyID       varchar(20),
    Cancelled     bit          NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ixBillOPDailyOutIDNum ON tbBillOPDailyOut(IDNum);
CREATE INDEX IF NOT EXISTS ixBillOPDailyOutRefNum ON tbBillOPDailyOut(RefNum);

-- Unpaid bills of earlier visits (sp_Adm_ComputePatientsOldAccounts sums them by hospital number).
CREATE TABLE IF NOT EXISTS tbBillOldAccounts (
    HospNum      varchar(20)  NOT NULL,
    IDNum        varchar(20)  NOT NULL,
    BillingDate  datetime,
    Amount       money        NOT NULL DEFAULT 0,
    PRIMARY KEY (HospNum, IDNum)
);

-- Cash assessments ----------------------------------------------------------------------------

-- One line per assessed exam of a cash patient (LAB_AssessmentEntry), under the assessment
-- number RefNum ("LB" & n); the cashier fills ORNumber and PaidDate; PRINTED 'Y' once the
-- laboratory printed the paid request.
CREATE TABLE IF NOT EXISTS tbCashAssessment (
    AssessmentID    integer PRIMARY KEY,
    RefNum          varchar(20)  NOT NULL,
    HospNum         varchar(20)  NOT NULL,
    IDNum           varchar(20),
    PatientName     varchar(150) NOT NULL DEFAULT '',
    RevenueID       varchar(5)   NOT NULL DEFAULT 'LB',
    ItemID          varchar(10)  NOT NULL,
    LineNo          smallint     NOT NULL DEFAULT 0,
    Quantity        int          NOT NULL DEFAULT 1,
    Amount          money        NOT NULL DEFAULT 0,
    TransDate       datetime     NOT NULL,
    UserID          varchar(20),
    DoctorID        varchar(10),
    DoctorName      varchar(100),
    SpecimenID      varchar(10),
    Stat            char(1)      NOT NULL DEFAULT 'N',
    Transplant      varchar(5)   NOT NULL DEFAULT '0',
    Dialysis        varchar(5)   NOT NULL DEFAULT '0',
    ReaderID        varchar(10),
    PF              money        NOT NULL DEFAULT 0,
    ForwardService  smallint     NOT NULL DEFAULT 0,
    Barcode         varchar(40),
    Remarks         varchar(255),
    ORNumber        varchar(20),
    PaidDate        datetime,
    ChargeSlip      varchar(20),
    PRINTED         char(1)      NOT NULL DEFAULT 'N',
    Cancelled       bit          NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ixCashAssessmentRefNum ON tbCashAssessment(RefNum);
CREATE INDEX IF NOT EXISTS ixCashAssessmentHospNum ON tbCashAssessment(HospNum);

-- Look-up indexes -------------------------------------------------------------------------------

-- The search of paid cash assessments by the beginning of the patient's name.
CREATE INDEX IF NOT EXISTS ixCashAssessmentPatientName ON tbCashAssessment(PatientName);

-- Main window polling ---------------------------------------------------------------------------

-- The paid walk-in assessments not yet printed, which the main window counts every few seconds.
CREATE INDEX IF NOT EXISTS ixCashAssessmentUnprinted ON tbCashAssessment(RevenueID, PRINTED, PaidDate);

-- Paid cash requests processed by the laboratory ------------------------------------------------------

-- One row per official receipt whose paid lines the laboratory posted (Lab_UpdateCashCommunicationFile):
-- when it was last marked and how many times.
CREATE TABLE IF NOT EXISTS tbCashAssessmentProcessed (
    ORNumber       varchar(20)  NOT NULL PRIMARY KEY,
    ProcessedDate  datetime     NOT NULL,
    Times          int          NOT NULL DEFAULT 1
);

-- Cash lists ------------------------------------------------------------------------------------

-- The laboratory's list of recent assessments reads them by the date they were assessed.
CREATE INDEX IF NOT EXISTS ixCashAssessmentTransDate ON tbCashAssessment(RevenueID, TransDate);

-- The commission report by payment date reads the laboratory's assessments paid in a period.
CREATE INDEX IF NOT EXISTS ixCashAssessmentPaidDate ON tbCashAssessment(RevenueID, PaidDate);

-- Credit-memo advices of refunded cash lines --------------------------------------------------------

-- One line per refunded cash line, under the advice number the refund took ("LB" & CMAdvisenum):
-- what the cashier pays back against the official receipt.
CREATE TABLE IF NOT EXISTS tbCashCMAdvise (
    AdviseID     integer PRIMARY KEY,
    RevenueID    varchar(5)    NOT NULL,
    AdviseNum    varchar(20)   NOT NULL,
    ORNumber     varchar(20)   NOT NULL DEFAULT '',
    PatientName  varchar(150)  NOT NULL DEFAULT '',
    ItemID       varchar(10)   NOT NULL,
    Amount       money         NOT NULL DEFAULT 0,
    Quantity     int           NOT NULL DEFAULT 1,
    RefundAmount money         NOT NULL DEFAULT 0,
    UserID       varchar(20)   NOT NULL DEFAULT '',
    AdviseDate   datetime      NOT NULL
);
CREATE INDEX IF NOT EXISTS ixCashCMAdviseNum ON tbCashCMAdvise(AdviseNum);
