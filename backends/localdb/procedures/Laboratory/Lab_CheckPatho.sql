-- params: @DateCode, @DoctorID = ''
-- DocCount: how many of the days of the codes text ('|2|4') another pathologist than the given
-- one already holds. A doctor's own days never count against his new schedule.
SELECT count(*) AS DocCount
FROM Laboratory.tbLabDefaultPathologist
WHERE instr(?1 || '|', '|' || DayCode || '|') > 0
  AND DoctorID <> ?2;
