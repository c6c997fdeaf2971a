-- params: @Department, @Station, @WindowsUser = NULL
-- The emergency room's requests still waiting for the department: routine and STAT lines counted
-- apart. The workstation's user is not used.
SELECT coalesce(sum(CASE WHEN Stat = 'Y' THEN 0 ELSE 1 END), 0) AS TotalRequests,
       coalesce(sum(CASE WHEN Stat = 'Y' THEN 1 ELSE 0 END), 0) AS TotalStat
FROM Station.tbNurseCommunicationFile
WHERE RevenueID = ?1 AND RecordStatus IS NULL AND ProcessedDate IS NULL
  AND StationID = 'ER' AND ItemID <> '00';
