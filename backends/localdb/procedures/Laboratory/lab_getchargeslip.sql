-- params: @IDNum
-- The charge slips of a visit, one row per slip, latest first: date, slip number, room, requesting
-- doctor, amount (readers' fees included) and the user who charged it.
SELECT general_date(min(lm.RequestDate)) AS "Trans. Date", lm.RefNum AS "Charge Slip No.",
       max(lm.RoomID) AS "Room",
       coalesce(max(CASE WHEN d.DoctorID IS NULL THEN lm.DoctorName ELSE 'DR. ' || d.FirstName || ' ' || d.LastName END), '') AS "Doctor",
       printf('%.2f', sum(lm.Amount) + sum(lm.PF)) AS "Amount", max(lm.UserID) AS "Charged By"
FROM Laboratory.tbLabMaster lm
LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = lm.DoctorID
WHERE lm.IDNum = ?1 AND lm.Cancelled = 0
GROUP BY lm.RefNum
ORDER BY min(lm.RequestDate) DESC, lm.RefNum;
