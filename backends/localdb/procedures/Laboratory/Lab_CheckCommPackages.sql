-- params:
-- The laboratory's package requests not yet printed: how many lines wait.
SELECT count(*) AS TotalRequests
FROM Station.tbNurseLogbook
WHERE RevenueID = 'LB' AND RequestPrintDate IS NULL AND Package IS NOT NULL;
