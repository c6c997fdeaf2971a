-- params: @DatePart
-- DatePart: one part of the server's date and time: 1 year, 2 month, 3 day, 4 weekday (1 Sunday),
-- 5 hour, 6 minute, 7 second. Any other part gives a null.
SELECT CASE CAST(?1 AS INTEGER)
         WHEN 1 THEN datepart('year', getdate())
         WHEN 2 THEN datepart('month', getdate())
         WHEN 3 THEN datepart('day', getdate())
         WHEN 4 THEN datepart('weekday', getdate())
         WHEN 5 THEN datepart('hour', getdate())
         WHEN 6 THEN datepart('minute', getdate())
         WHEN 7 THEN datepart('second', getdate())
       END AS DatePart;
