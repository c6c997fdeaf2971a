-- params: @IDNum, @RefNum, @ItemID, @ProcessedDate, @UserID, @RequestNum
-- The nurse's pending laboratory row is charged: processed under the charge-slip number.
UPDATE Station.tbNurseCommunicationFile
SET RecordStatus = 'P', ProcessedDate = ?4, ProcessedBy = ?5, ReferenceNum = trim(?2)
WHERE IDNum = trim(?1) AND RequestNum = trim(?6) AND ItemID = trim(?3) AND RevenueID = 'LB';
