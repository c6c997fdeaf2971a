-- Radiology database: the special HMO accounts and their rates, which the laboratory also uses.
-- Convention: unqualified CREATE TABLE IF NOT EXISTS / CREATE INDEX IF NOT EXISTS statements with
-- SQL-Server-like column types; the loader qualifies the names with this database. Dates are ISO
-- text 'yyyy-MM-dd HH:mm:ss'; bit columns hold 0/1. Each topic has its own block below; add new
-- tables in a block of your own at the end of the file.

-- Special HMOs --------------------------------------------------------------------------------

-- The accounts whose out-patients are priced at special rates (fn_Radio_CheckIfSpecialHMO gives
-- the HMO code of a visit from its account).
CREATE TABLE IF NOT EXISTS tbRadioSpecialHMO (
    HMOCode      varchar(10)  NOT NULL PRIMARY KEY,
    AccountNum   varchar(20)  NOT NULL,
    Description  varchar(100) NOT NULL
);

-- The special rate of an item of a revenue centre for an HMO (Radio_SpecialHMORates gives Rate).
CREATE TABLE IF NOT EXISTS tbRadioSpecialHMORates (
    HMOCode     varchar(10)  NOT NULL,
    RevenueID   varchar(5)   NOT NULL,
    ItemID      varchar(10)  NOT NULL,
    Rate        money        NOT NULL DEFAULT 0,
    PRIMARY KEY (HMOCode, RevenueID, ItemID)
);

-- Patient discounts (pricing) -----------------------------------------------------------------

-- The discount type of a visit ('SM' senior citizen, 'QF' social service, 'GE'/'GD' government
-- employee and dependent, 'KE'/'KD' hospital employee and dependent); spRadio_GetDiscountType.
CREATE TABLE IF NOT EXISTS tbRadioDiscountType (
    HospNum    varchar(20)  NOT NULL,
    IDNum      varchar(20)  NOT NULL,
    DiscType   varchar(5),
    PRIMARY KEY (HospNum, IDNum)
);

-- The discount percentage of a discount type for the items of a revenue centre; a row with an
-- empty MSSClassification applies to every social-service class, a row with a class only to it.
CREATE TABLE IF NOT EXISTS tbRadioDiscountRates (
    RevenueID          varchar(5)    NOT NULL,
    DiscType           varchar(5)    NOT NULL,
    MSSClassification  varchar(10)   NOT NULL DEFAULT '',
    Percentage         float         NOT NULL DEFAULT 0,
    PRIMARY KEY (RevenueID, DiscType, MSSClassification)
);

-- PhilHealth membership -------------------------------------------------------------------------

-- The PhilHealth membership of a visit as the entry windows show it (spRadio_GetPHMembership).
CREATE TABLE IF NOT EXISTS tbRadioPHMembership (
    IDNum            varchar(20)   NOT NULL PRIMARY KEY,
    PHICDescription  varchar(100)  NOT NULL
);
