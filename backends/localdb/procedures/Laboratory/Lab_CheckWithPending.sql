-- params: @IDNum, @RevenueID
-- Total: the visit's laboratory work still open: charged exams without a result and ward requests
-- not yet processed.
SELECT
  (SELECT count(*) FROM Laboratory.tbLabMaster
    WHERE IDNum = ?1 AND RevenueID = ?2 AND Cancelled = 0 AND ResultStatus IS NULL)
+ (SELECT count(*) FROM Station.tbNurseCommunicationFile
    WHERE IDNum = ?1 AND RevenueID = ?2 AND RecordStatus IS NULL AND ProcessedDate IS NULL) AS Total;
