-- params: @UserID, @Department, @Remarks
-- One line of the user-action log, stamped with the server's time and the workstation's name.
INSERT INTO Build_File.tbBuild_LogUserUpdate (TransDate, UserId, Department, Remarks, HostName)
VALUES (getdate(), ?1, ?2, coalesce(?3, ''), host_name());
