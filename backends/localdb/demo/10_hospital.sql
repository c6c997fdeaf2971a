-- Demo hospital: the hospital information, the laboratory's settings, counters, calendar, sayings,
-- workstation log-in rows, right codes and the users' grants. The employee codes are those of the
-- demo users of the Password database: ADMIN (administrator), MT01 (medical technologist),
-- RC01 (receptionist) and ST01 (bound to the station LAB1).

-- Hospital information ----------------------------------------------------------------------------

INSERT INTO Patient_Data.tbHospitalInfo
    (Company, address1, Address2, Title, TinNo, mtsservername, ClientName, IsAllowWalkInEntry)
VALUES
    ('SAN ISIDRO MEDICAL CENTER', '415 Rizal Avenue, Santa Lucia City', 'Tel. (042) 710-2345',
     'DEPARTMENT OF LABORATORY MEDICINE', '004-512-887-000', 'LABSERVER', 'DEMO', 'True');

-- Settings and set-up -------------------------------------------------------------------------

INSERT INTO Laboratory.tbLabSetUp (AutoLock, AutoLockTime, CashBasis, StatOnSurcharge, ChargeSlipSetup)
VALUES (1, '30', '2', 1, 1);

INSERT INTO Laboratory.tbLabMarkUpOptions
    (HolidayRate, HolidayOperator, StatRate, StatOperator, ERRate, EROperator,
     MarkUpLimitRate, MarkUpLimitOperator, BeyondRegHrsRate, BeyondRegHrsOperator,
     BRHStartTime, BRHEndTime, ExStat, ExBeyond, ExER, ExHoliday, UpdatedBy, UpdatedDate)
VALUES
    ('0.3', '*', '0.5', '*', '0.2', '*',
     '0.5', '*', '0.2', '*',
     '05:00:00 PM', '06:00:00 AM', '0', '0', '1', '0', 'ADMIN', datetime('now', 'localtime', '-30 days'));

INSERT INTO Laboratory.tbLabMarkUps (MarkUpID, MarkUpName, Rate, Operator, TimeEnabled, startTime, EndTime, Active)
VALUES
    (1, 'Night Differential', '0.1', '*', '1', '10:00:00 PM', '06:00:00 AM', 1),
    (2, 'Home Service', '150', '+', '0', NULL, NULL, 1);

-- Counters ------------------------------------------------------------------------------------

-- The one series for all users; each user's own series is below with the users. Every series
-- starts past every charge slip of the demo hospital (the highest is C9312L), so that no user's
-- first save finds its number already taken.
INSERT INTO Laboratory.tbLabSlip (ChargeSlip, RequestNum) VALUES (50000, 'DS000012');
INSERT INTO Billing.tbAssessmentNum (AssessmentNum, CMAdvisenum) VALUES (703, 41);
INSERT INTO Inventory.tbInvChargeSlip (CreditMemo) VALUES (118);
INSERT INTO Patient_Data.tbLastWalkInNum (lastopd, transnum) VALUES ('W1005', '1005');

-- Calendar ------------------------------------------------------------------------------------

-- Fixed holidays of every year, and one tagged for tomorrow so that the greeting and the holiday
-- mark-up can be seen by moving the clock a day on.
INSERT INTO Build_File.tbCoHolidays (HolidayDate, HolidayName, HolidayGreeting, isFixed)
VALUES
    (strftime('%Y', 'now', 'localtime') || '-01-01 00:00:00', 'New Year''s Day', 'Happy New Year to everyone in the laboratory!', '1'),
    (strftime('%Y', 'now', 'localtime') || '-05-01 00:00:00', 'Labor Day', NULL, '1'),
    (strftime('%Y', 'now', 'localtime') || '-06-12 00:00:00', 'Independence Day', NULL, '1'),
    (strftime('%Y', 'now', 'localtime') || '-11-30 00:00:00', 'National Heroes Remembrance Day', NULL, '1'),
    (strftime('%Y', 'now', 'localtime') || '-12-25 00:00:00', 'Christmas Day', 'Merry Christmas from the laboratory staff!', '1'),
    (strftime('%Y', 'now', 'localtime') || '-12-30 00:00:00', 'Rizal Day', NULL, '1'),
    (date('now', 'localtime', '+1 day') || ' 00:00:00', 'Hospital Foundation Day', '', '0');

-- The saying of the day: one row for each day of the year (a leap year, so 02/29 has one too),
-- taking the sayings below in turn.
INSERT INTO Build_File.tbCosaying (mday, saying, verse)
WITH RECURSIVE days(n) AS (
    SELECT 0 UNION ALL SELECT n + 1 FROM days WHERE n < 365
),
sayings(k, saying, verse) AS (
    VALUES
    (0,  'A merry heart doeth good like a medicine: but a broken spirit drieth the bones.', 'Proverbs 17:22'),
    (1,  'The heart of the prudent getteth knowledge; and the ear of the wise seeketh knowledge.', 'Proverbs 18:15'),
    (2,  'Commit thy works unto the Lord, and thy thoughts shall be established.', 'Proverbs 16:3'),
    (3,  'A soft answer turneth away wrath: but grievous words stir up anger.', 'Proverbs 15:1'),
    (4,  'Where no counsel is, the people fall: but in the multitude of counsellors there is safety.', 'Proverbs 11:14'),
    (5,  'Seest thou a man diligent in his business? he shall stand before kings.', 'Proverbs 22:29'),
    (6,  'Iron sharpeneth iron; so a man sharpeneth the countenance of his friend.', 'Proverbs 27:17'),
    (7,  'The hand of the diligent shall bear rule: but the slothful shall be under tribute.', 'Proverbs 12:24'),
    (8,  'Pleasant words are as an honeycomb, sweet to the soul, and health to the bones.', 'Proverbs 16:24'),
    (9,  'Better is a little with righteousness than great revenues without right.', 'Proverbs 16:8'),
    (10, 'A good name is rather to be chosen than great riches.', 'Proverbs 22:1'),
    (11, 'Whatsoever thy hand findeth to do, do it with thy might.', 'Ecclesiastes 9:10')
)
SELECT strftime('%m/%d', '2024-01-01', '+' || n || ' days'), saying, verse
FROM days JOIN sayings ON sayings.k = days.n % 12;

-- Laboratory sections that a station grants to its station-bound users -----------------------

INSERT INTO Laboratory.tbLabStationSection (StationID, LabSectionID)
VALUES
    ('LAB1', 'HEMA'),
    ('LAB1', 'CHEM'),
    ('LAB1', 'CMIC'),
    ('BBS', 'BBNK'),
    ('BBS', 'SERO');

-- Workstation log-in rows ----------------------------------------------------------------------

-- "labuser" and "root" make the program work on a developer machine; "Administrator" is the
-- name that the ER poll sends.
INSERT INTO Laboratory.tbLabUserLogin (WindowsUser, Reception, AllowWalkIn, Remarks)
VALUES
    ('labuser', 'Y', 1, 'Main laboratory reception'),
    ('root', 'Y', 1, 'Developer workstation'),
    ('Administrator', 'Y', 1, 'Server console'),
    ('bbank', 'B', 0, 'Blood bank workstation'),
    ('chemlab', 'N', 0, 'Chemistry bench, no ward polling'),
    ('opdlab', 'Y', 0, 'Out-patient collection area');

-- Right codes and grants ----------------------------------------------------------------------

INSERT INTO Laboratory.tbLabRights (Code, Rights)
VALUES
    (1, 'Request Entry'),
    (2, 'Communication File'),
    (3, 'Cash Assessment'),
    (4, 'Result Entry'),
    (5, 'Request Cancellation'),
    (6, 'Refund and Credit Memo'),
    (7, 'Build Files'),
    (8, 'Module Settings'),
    (9, 'Late Charges'),
    (10, 'Laboratory Reports'),
    (11, 'Verify Results'),
    (12, 'Financial Reports');

INSERT INTO Laboratory.tbLabPasswordMain (EmployeeID, RightCode, Active, GrantedBy, DateGranted)
VALUES
    ('ADMIN', 1, 1, 'ADMIN', datetime('now', 'localtime', '-90 days')),
    ('ADMIN', 2, 1, 'ADMIN', datetime('now', 'localtime', '-90 days')),
    ('ADMIN', 3, 1, 'ADMIN', datetime('now', 'localtime', '-90 days')),
    ('ADMIN', 4, 1, 'ADMIN', datetime('now', 'localtime', '-90 days')),
    ('ADMIN', 5, 1, 'ADMIN', datetime('now', 'localtime', '-90 days')),
    ('ADMIN', 6, 1, 'ADMIN', datetime('now', 'localtime', '-90 days')),
    ('ADMIN', 7, 1, 'ADMIN', datetime('now', 'localtime', '-90 days')),
    ('ADMIN', 8, 1, 'ADMIN', datetime('now', 'localtime', '-90 days')),
    ('ADMIN', 9, 1, 'ADMIN', datetime('now', 'localtime', '-90 days')),
    ('ADMIN', 10, 1, 'ADMIN', datetime('now', 'localtime', '-90 days')),
    ('ADMIN', 11, 1, 'ADMIN', datetime('now', 'localtime', '-90 days')),
    ('ADMIN', 12, 1, 'ADMIN', datetime('now', 'localtime', '-90 days')),
    ('MT01', 2, 1, 'ADMIN', datetime('now', 'localtime', '-60 days')),
    ('MT01', 4, 1, 'ADMIN', datetime('now', 'localtime', '-60 days')),
    ('MT01', 10, 1, 'ADMIN', datetime('now', 'localtime', '-60 days')),
    ('MT01', 11, 1, 'ADMIN', datetime('now', 'localtime', '-60 days')),
    ('MT01', 12, 0, 'ADMIN', datetime('now', 'localtime', '-60 days')),
    ('RC01', 1, 1, 'ADMIN', datetime('now', 'localtime', '-60 days')),
    ('RC01', 3, 1, 'ADMIN', datetime('now', 'localtime', '-60 days')),
    ('ST01', 4, 1, 'ADMIN', datetime('now', 'localtime', '-45 days')),
    ('ST01', 11, 0, 'ADMIN', datetime('now', 'localtime', '-45 days'));

-- Each user's own charge-slip series: the last number used, past every demo slip (see the series
-- for all above) and ten thousand numbers apart.
INSERT INTO Laboratory.tbChargeslip (EmployeeID, ChargeSlip)
VALUES
    ('ADMIN', 10000),
    ('MT01', 20000),
    ('RC01', 30000),
    ('ST01', 40000);

-- User-action log -----------------------------------------------------------------------------

INSERT INTO Build_File.tbBuild_LogUserUpdate (TransDate, UserId, Department, Remarks, HostName)
VALUES
    (datetime('now', 'localtime', '-3 days', 'start of day', '+7 hours', '+58 minutes'), 'MT01', 'LB', 'LOGGED ON LAB MODULE', 'LAB-PC01'),
    (datetime('now', 'localtime', '-3 days', 'start of day', '+8 hours', '+20 minutes'), 'MT01', 'LB', 'CHARGED IPD C2001L', 'LAB-PC01'),
    (datetime('now', 'localtime', '-3 days', 'start of day', '+12 hours', '+2 minutes'), 'MT01', 'LB', 'LOCKED LAB MODULE', 'LAB-PC01'),
    (datetime('now', 'localtime', '-2 days', 'start of day', '+8 hours', '+5 minutes'), 'RC01', 'LB', 'LOGGED ON LAB MODULE', 'LAB-PC02'),
    (datetime('now', 'localtime', '-2 days', 'start of day', '+9 hours', '+41 minutes'), 'RC01', 'LB', 'OPENED REPORT DailyReport.RPT', 'LAB-PC02'),
    (datetime('now', 'localtime', '-1 days', 'start of day', '+7 hours', '+45 minutes'), 'ADMIN', 'LB', 'LOGGED ON LAB MODULE', 'LAB-ADMIN'),
    (datetime('now', 'localtime', '-1 days', 'start of day', '+7 hours', '+50 minutes'), 'ADMIN', 'LB', 'CHARGED OPD C1003L', 'LAB-ADMIN'),
    (datetime('now', 'localtime', '-1 days', 'start of day', '+10 hours', '+15 minutes'), 'ADMIN', 'LB', 'SAVED MODULE SETTINGS', 'LAB-ADMIN'),
    (datetime('now', 'localtime', '-1 days', 'start of day', '+17 hours', '+3 minutes'), 'ADMIN', 'LB', 'EXITED LAB MODULE', 'LAB-ADMIN');
