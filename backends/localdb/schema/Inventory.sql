-- Inventory database: the stock card lines the laboratory writes when it returns a reagent to the
-- stock, and the counter of the inventory credit-memo numbers.
-- Convention: unqualified CREATE TABLE IF NOT EXISTS / CREATE INDEX IF NOT EXISTS statements with
-- SQL-Server-like column types; the loader qualifies the names with this database. Dates are ISO
-- text 'yyyy-MM-dd HH:mm:ss'; bit columns hold 0/1. Each topic has its own block below; add new
-- tables in a block of your own at the end of the file.

-- Stock -----------------------------------------------------------------------------------------

-- One row: the last inventory credit-memo number used ("CR" & n).
CREATE TABLE IF NOT EXISTS tbInvChargeSlip (
    CreditMemo   int  NOT NULL DEFAULT 0
);

-- Stock card lines written by Drug_AddStockCard; the columns keep the values whose meaning the
-- laboratory knows (the rest of the procedure's values are the inventory's own business).
CREATE TABLE IF NOT EXISTS tbInvStockCard (
    StockCardID     integer PRIMARY KEY,
    TransType       varchar(5),              -- 'PC'
    HospNum         varchar(20),
    IDNum           varchar(20),
    ItemID          varchar(20)  NOT NULL,   -- the reagent's inventory item
    TransDate       datetime     NOT NULL,
    RevenueID       varchar(5),              -- 'LX'
    RefNum          varchar(20),
    Quantity        numeric(12,4) NOT NULL DEFAULT 0,
    Amount          money        NOT NULL DEFAULT 0,
    UserID          varchar(20),
    LocationID      varchar(10),
    CreditMemo      varchar(20),
    Remarks         varchar(255)
);
CREATE INDEX IF NOT EXISTS ixInvStockCardItem ON tbInvStockCard(ItemID, TransDate);

-- Items ---------------------------------------------------------------------------------------------

-- The inventory's items as the supplies list and supply record show them: ItemType 'D' drugs,
-- 'S' supplies (reagents included).
CREATE TABLE IF NOT EXISTS tbInvItem (
    ItemID      varchar(20)  NOT NULL PRIMARY KEY,
    ItemName    varchar(100) NOT NULL,
    Unit        varchar(20)  NOT NULL DEFAULT '',
    SupplierID  varchar(10),
    ItemType    char(1)      NOT NULL DEFAULT 'S',
    Active      bit          NOT NULL DEFAULT 1
);
-- The item list of one kind, by name.
CREATE INDEX IF NOT EXISTS ixInvItemTypeName ON tbInvItem(ItemType, ItemName);

CREATE TABLE IF NOT EXISTS tbInvSupplier (
    SupplierID    varchar(10)  NOT NULL PRIMARY KEY,
    SupplierName  varchar(100) NOT NULL
);

