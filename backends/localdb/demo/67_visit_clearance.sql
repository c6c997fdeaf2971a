-- An out-patient visit that the laboratory has cleared for discharge: its bill is still open, but
-- the entry windows refuse to charge it ("Closed Bill"). The visit of FERNANDEZ, EDUARDO.

INSERT INTO Station.tbNurseDischargeNotice
    (IDNum, RevenueID, StationID, NoticeDate, OrderedDate, DischargeNurse, Remarks, ClearDate, UserId, ClearRemarks, WindowsUser)
VALUES
    ('26125007B', 'LB', 'OPD', datetime('now', 'localtime', '-1 days', 'start of day', '+15 hours'),
     datetime('now', 'localtime', '-1 days', 'start of day', '+14 hours'), 'MARITES SY, RN', 'Sent home.',
     datetime('now', 'localtime', '-1 days', 'start of day', '+16 hours'), 'MT01', 'No pending requests. Cleared.', 'labuser');
