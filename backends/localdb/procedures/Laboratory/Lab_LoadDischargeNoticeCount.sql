-- params: @WindowsUser
-- How many of the laboratory's discharge notices wait to be cleared. The workstation's user is not
-- used.
SELECT count(*) AS recCount
FROM Station.tbNurseDischargeNotice
WHERE RevenueID = 'LB' AND ClearDate IS NULL;
