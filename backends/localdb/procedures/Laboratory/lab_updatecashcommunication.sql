-- params: @ItemID
-- The cash-mode line of an exam added in the communication window: the exam's oldest pending cash
-- request row of an out-patient is marked processed.
UPDATE Station.tbNurseCommunicationFile
SET RecordStatus = 'P', ProcessedDate = getdate()
WHERE CommID = (SELECT CommID FROM Station.tbNurseCommunicationFile
                WHERE RevenueID = 'LB' AND RecordStatus IS NULL AND ProcessedDate IS NULL AND ItemID = trim(?1)
                  AND PatientType = 'O'
                ORDER BY RequestDate LIMIT 1);
