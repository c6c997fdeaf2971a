-- params: @LabMasterID, @UserID
-- Cancels a paid cash request line for refund: the line is marked cancelled by the user, with the
-- remark "REFUND". A line already cancelled or refunded is refused, so that none is refunded twice.
SELECT laboratory_fn_labraiseerror('Request ' || ?1 || ' is already cancelled or refunded.')
WHERE NOT EXISTS (SELECT 1 FROM Laboratory.tbLabMaster WHERE LabMasterID = ?1 AND Cancelled = 0);
UPDATE Laboratory.tbLabMaster
SET Cancelled = 1, CancelledBy = ?2, CancelledDate = getdate(), Remarks = 'REFUND'
WHERE LabMasterID = ?1 AND Cancelled = 0;
