-- params: @WindowsUser
-- The log-in row of a workstation's Windows user: Reception 'Y' a laboratory reception, 'N' no
-- ward polling, 'B' blood bank; AllowWalkIn 1 when the user may enter walk-in patients.
SELECT WindowsUser, Reception, AllowWalkIn, Remarks
FROM Laboratory.tbLabUserLogin
WHERE WindowsUser = ?1;
