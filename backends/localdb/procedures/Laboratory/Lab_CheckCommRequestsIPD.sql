-- params: @Department, @Station, @WindowsUser = NULL
-- The in-patient ward requests still waiting for the department ('LB' or 'BBK'): routine and STAT
-- lines counted apart. The workstation's user is not used.
SELECT coalesce(sum(CASE WHEN Stat = 'Y' THEN 0 ELSE 1 END), 0) AS TotalRequests,
       coalesce(sum(CASE WHEN Stat = 'Y' THEN 1 ELSE 0 END), 0) AS TotalStat
FROM Station.tbNurseCommunicationFile
WHERE RevenueID = ?1 AND RecordStatus IS NULL AND ProcessedDate IS NULL
  AND PatientType = 'I' AND StationID <> 'ER' AND ItemID <> '00';
