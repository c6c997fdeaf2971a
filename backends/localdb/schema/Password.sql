-- Password: the employees who may sign in to the hospital's modules, their right letters and the
-- right codes that guarded functions ask for. Passwords are kept only as argon2id hashes
-- (libsodium's string form); NULL until the first start (or an administrator) sets one.

-- Employees
CREATE TABLE IF NOT EXISTS tbPasswordMaster (
    EmployeeID varchar(20) NOT NULL PRIMARY KEY,
    UserID varchar(20) NOT NULL,          -- the log-in name typed in the log-in window
    LastName varchar(50),
    FirstName varchar(50),
    MiddleName varchar(50),
    Initial varchar(10),
    Station varchar(10),                  -- "3" or "ALL": the whole laboratory; else a station code
    DeptCode varchar(10),
    PasswordHash varchar(255),
    Active bit DEFAULT 1
);
CREATE UNIQUE INDEX IF NOT EXISTS ixPasswordMasterUserID ON tbPasswordMaster(UserID);

-- Right letters of each employee (Have_Rights): "A", "B", "C", "D", "E", "F", "G", "J", "S"
CREATE TABLE IF NOT EXISTS tbPasswordRightLetters (
    EmployeeID varchar(20) NOT NULL,
    RightLetter char(1) NOT NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS ixPasswordRightLetters ON tbPasswordRightLetters(EmployeeID, RightLetter);

-- Right codes per department that the rights prompt checks ("3" the laboratory, "00" administration)
CREATE TABLE IF NOT EXISTS tbPasswordRights (
    EmployeeID varchar(20) NOT NULL,
    DeptCode varchar(10) NOT NULL,
    RightCode varchar(10) NOT NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS ixPasswordRights ON tbPasswordRights(EmployeeID, DeptCode, RightCode);

-- Log-on guard: the failed log-ons of each typed user ID (known or not), which bring a growing wait
-- before the next try and, past the limit, a lock-out; and the employees who must choose a new
-- password at their next log-on (their password was set by someone else).
CREATE TABLE IF NOT EXISTS tbPasswordLogOnFailures (
    UserID varchar(20) NOT NULL PRIMARY KEY,
    Failures int NOT NULL DEFAULT 0,
    LastFailure datetime,
    LockedUntil datetime
);
CREATE TABLE IF NOT EXISTS tbPasswordMustChange (
    EmployeeID varchar(20) NOT NULL PRIMARY KEY
);
