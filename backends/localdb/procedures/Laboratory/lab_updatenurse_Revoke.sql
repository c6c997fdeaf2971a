-- params: @IDNum, @RefNum, @ItemID, @ProcessedDate, @UserID, @RequestNum, @Status, @Remarks = NULL
-- The nurse's pending laboratory row is revoked (status 'R'): the laboratory will not perform it, or
-- sends it for payment (remarks "FOR PAYMENT"). A row already processed is left as it is.
UPDATE Station.tbNurseCommunicationFile
SET RecordStatus = coalesce(nullif(?7, ''), 'R'), ProcessedDate = ?4, ProcessedBy = ?5,
    ReferenceNum = nullif(trim(?2), ''),
    Remarks = CASE WHEN coalesce(?8, '') = '' THEN Remarks ELSE ?8 END
WHERE IDNum = trim(?1) AND RequestNum = trim(?6) AND ItemID = trim(?3) AND RevenueID = 'LB'
  AND RecordStatus IS NULL;
