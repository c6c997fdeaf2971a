-- params: @RequestNum
-- Takes the result of one request away so that a new one can be entered: the request is pending
-- again (no result status, result date or verification) and its logbook line holds no result.
UPDATE Laboratory.tbLabMaster
   SET ResultStatus = NULL, ResultDate = NULL, VerifiedBy = NULL, VerifiedDate = NULL
 WHERE LabMasterID = (SELECT LabMasterID FROM Laboratory.tbLabLogBook WHERE RequestNum = ?1);
UPDATE Laboratory.tbLabLogBook SET Result = NULL, ResultBy = NULL WHERE RequestNum = ?1;
