-- params: @Department, @Station, @WindowsUser = NULL
-- The out-patient desks' requests still waiting for the department (the emergency room's apart):
-- routine and STAT lines counted apart. The workstation's user is not used.
SELECT coalesce(sum(CASE WHEN Stat = 'Y' THEN 0 ELSE 1 END), 0) AS TotalRequests,
       coalesce(sum(CASE WHEN Stat = 'Y' THEN 1 ELSE 0 END), 0) AS TotalStat
FROM Station.tbNurseCommunicationFile
WHERE RevenueID = ?1 AND RecordStatus IS NULL AND ProcessedDate IS NULL
  AND PatientType = 'O' AND StationID <> 'ER' AND ItemID <> '00';
