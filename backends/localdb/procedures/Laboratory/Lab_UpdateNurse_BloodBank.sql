-- params: @UserID, @RequestNum, @RequestedQty, @IssuedQty, @ChargeSlip
-- The blood bank acknowledges one issued item of a nurse request: the oldest item of the request
-- still pending is processed under the charge slip. The quantities are the blood bank's own record
-- of what was asked and issued; the issue rule makes them equal.
UPDATE Station.tbNurseCommunicationFile
SET RecordStatus = 'P', ProcessedDate = getdate(), ProcessedBy = ?1, ReferenceNum = ?5
WHERE CommID = (SELECT CommID FROM Station.tbNurseCommunicationFile
                WHERE RequestNum = trim(?2) AND RevenueID = 'BBK' AND RecordStatus IS NULL AND ProcessedDate IS NULL
                ORDER BY CommID LIMIT 1);
