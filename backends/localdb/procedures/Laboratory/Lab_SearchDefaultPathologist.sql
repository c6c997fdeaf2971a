-- params: @DoctorID
-- DateCode: the weekday codes of the doctor's schedule, each preceded by a bar, in weekday order
-- (Monday and Wednesday: '|2|4'); DateName the days' names the same way. One row, empty texts
-- when the doctor has no day.
SELECT coalesce(group_concat('|' || DayCode, ''), '') AS DateCode,
       coalesce(group_concat('|' || DayName, ''), '') AS DateName
FROM (SELECT DayCode, DayName FROM Laboratory.tbLabDefaultPathologist WHERE DoctorID = ?1 ORDER BY DayCode);
