-- params: @IDNum, @EmployeeCode, @Remarks, @WindowsUser
-- Clears the admission's open laboratory discharge notice: the clearing date, who cleared it, the
-- remarks and the workstation's user. A notice already cleared keeps its first clearing.
UPDATE Station.tbNurseDischargeNotice
   SET ClearDate = getdate(), UserId = ?2, ClearRemarks = ?3, WindowsUser = ?4
 WHERE IDNum = ?1 AND RevenueID = 'LB' AND ClearDate IS NULL;
