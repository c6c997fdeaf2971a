-- params:
-- Today's tagged holiday (by the server's date): a fixed holiday matches on month and day of any
-- year, any other on its exact date. No row on an ordinary day.
SELECT HolidayName, HolidayGreeting
FROM Build_File.tbCoHolidays
WHERE date(HolidayDate) = date(getdate())
   OR (isFixed = '1' AND strftime('%m-%d', HolidayDate) = strftime('%m-%d', getdate()))
ORDER BY HolidayID;
