-- params: @DoctorID, @DateCode, @DateName
-- The doctor's schedule becomes exactly the days of the codes text ('|2|4'); the names are the
-- weekdays' own. A day another pathologist holds is refused (its key), never taken over, and then
-- nothing of the new schedule is stored. A blank doctor code stores nothing.
DELETE FROM Laboratory.tbLabDefaultPathologist WHERE DoctorID = ?1 AND trim(?1) <> '';
INSERT INTO Laboratory.tbLabDefaultPathologist (DayCode, DayName, DoctorID)
SELECT d.column1, d.column2, ?1
FROM (VALUES (1, 'Sunday'), (2, 'Monday'), (3, 'Tuesday'), (4, 'Wednesday'), (5, 'Thursday'), (6, 'Friday'),
             (7, 'Saturday')) AS d
WHERE trim(?1) <> '' AND instr(?2 || '|', '|' || d.column1 || '|') > 0;
