-- Station database: what the nursing stations, the emergency room and the out-patient desks send
-- to the laboratory: requests, the nurse logbook and discharge notices.
-- Convention: unqualified CREATE TABLE IF NOT EXISTS / CREATE INDEX IF NOT EXISTS statements with
-- SQL-Server-like column types; the loader qualifies the names with this database. Dates are ISO
-- text 'yyyy-MM-dd HH:mm:ss'; bit columns hold 0/1. Each topic has its own block below; add new
-- tables in a block of your own at the end of the file.

-- Ward requests -------------------------------------------------------------------------------

-- One row per requested item. A row is pending while RecordStatus and ProcessedDate are null;
-- ItemID '00' is a request to cancel charges (credit memo); Printed 'P' once the request form was
-- printed. RevenueID names the department asked ('LB' laboratory, 'BBK' blood bank); StationID
-- the requesting station ('ER' for the emergency room).
CREATE TABLE IF NOT EXISTS tbNurseCommunicationFile (
    CommID          integer PRIMARY KEY,
    IDNum           varchar(20)  NOT NULL,
    HospNum         varchar(20)  NOT NULL,
    RequestNum      varchar(20)  NOT NULL,
    RevenueID       varchar(5)   NOT NULL DEFAULT 'LB',
    ItemID          varchar(10)  NOT NULL,
    Quantity        int          NOT NULL DEFAULT 1,
    Amount          money        NOT NULL DEFAULT 0,
    Stat            char(1)      NOT NULL DEFAULT 'N',
    AmPickup        bit          NOT NULL DEFAULT 0,
    SpecimenID      varchar(10),
    PatientType     char(1)      NOT NULL DEFAULT 'I',
    StationID       varchar(10)  NOT NULL,
    RoomID          varchar(10),
    DoctorID        varchar(10),
    RequestDate     datetime     NOT NULL,
    RequestingNurse varchar(50),
    Remarks         varchar(255),
    Dialysis        smallint     NOT NULL DEFAULT 0,
    Transplant      smallint     NOT NULL DEFAULT 0,
    Printed         char(1),
    RecordStatus    char(1),                 -- null pending, 'P' processed, 'R' revoked
    ProcessedDate   datetime,
    ProcessedBy     varchar(20),
    ReferenceNum    varchar(20)              -- the charge-slip or assessment number
);
CREATE INDEX IF NOT EXISTS ixNurseCommIDNum ON tbNurseCommunicationFile(IDNum);
CREATE INDEX IF NOT EXISTS ixNurseCommPending ON tbNurseCommunicationFile(RevenueID, RecordStatus, ProcessedDate);

-- The nurse logbook: one line per charged item; prepaid and package requests wait here until the
-- laboratory prints them (RequestPrintDate, RequestPrintedBy).
CREATE TABLE IF NOT EXISTS tbNurseLogbook (
    LogbookID         integer PRIMARY KEY,
    HospNum           varchar(20)  NOT NULL,
    IDNum             varchar(20)  NOT NULL,
    ItemID            varchar(10)  NOT NULL,
    Description       varchar(100),
    Amount            money        NOT NULL DEFAULT 0,
    Quantity          int          NOT NULL DEFAULT 1,
    RequestDate       datetime     NOT NULL,
    RevenueID         varchar(5)   NOT NULL DEFAULT 'LB',
    UserID            varchar(20),
    ReferenceNum      varchar(20)  NOT NULL,
    PatientType       char(1)      NOT NULL DEFAULT 'I',
    Stat              char(1)      NOT NULL DEFAULT 'N',
    SpecimenID        varchar(10),
    Transplant        smallint     NOT NULL DEFAULT 0,
    Dialysis          smallint     NOT NULL DEFAULT 0,
    StationID         varchar(10),
    IsPrepaid         bit          NOT NULL DEFAULT 0,
    Package           varchar(100),          -- the package the line belongs to, when any
    RequestPrintDate  datetime,
    RequestPrintedBy  varchar(20)
);
CREATE INDEX IF NOT EXISTS ixNurseLogbookRef ON tbNurseLogbook(RevenueID, ReferenceNum);

-- Discharge notices ---------------------------------------------------------------------------

-- A ward's notice that an in-patient is to go home; the department clears it (ClearDate, UserId,
-- ClearRemarks) once no request of the admission is pending.
CREATE TABLE IF NOT EXISTS tbNurseDischargeNotice (
    NoticeID        integer PRIMARY KEY,
    IDNum           varchar(20)  NOT NULL,
    RevenueID       varchar(5)   NOT NULL DEFAULT 'LB',
    StationID       varchar(10),
    NoticeDate      datetime     NOT NULL,
    OrderedDate     datetime,
    DischargeNurse  varchar(50),
    Remarks         varchar(255),
    ClearDate       datetime,
    UserId          varchar(20),
    ClearRemarks    varchar(255),
    WindowsUser     varchar(50)
);
CREATE INDEX IF NOT EXISTS ixNurseDischargeNotice ON tbNurseDischargeNotice(RevenueID, ClearDate);

-- Look-up indexes -------------------------------------------------------------------------------

-- A ward request by its request number (the mark-up engine reads it for every request it prices).
CREATE INDEX IF NOT EXISTS ixNurseCommRequestNum ON tbNurseCommunicationFile(RequestNum);

-- Main window polling ---------------------------------------------------------------------------

-- The package and prepaid lines not yet printed, which the main window counts every few seconds.
CREATE INDEX IF NOT EXISTS ixNurseLogbookUnprinted ON tbNurseLogbook(RevenueID, RequestPrintDate);

-- Request entry ---------------------------------------------------------------------------------

-- The clearance check before charging reads the patient's own discharge notices.
CREATE INDEX IF NOT EXISTS ixNurseDischargeNoticeIDNum ON tbNurseDischargeNotice(IDNum, RevenueID);

-- Report launchers ------------------------------------------------------------------------------

-- The nursing-request reports read a period of requests by their request date.
CREATE INDEX IF NOT EXISTS ixNurseCommRequestDate ON tbNurseCommunicationFile(RequestDate);

-- Blood-bank acknowledgements -------------------------------------------------------------------

-- The requests a charge slip acknowledged, by the slip's number (the blood bank gives each
-- acknowledged item its new request number by it).
CREATE INDEX IF NOT EXISTS ixNurseCommReferenceNum ON tbNurseCommunicationFile(ReferenceNum);
