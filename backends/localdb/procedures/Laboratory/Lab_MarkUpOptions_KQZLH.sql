-- params: @Mode, @HolidayRate = NULL, @HolidayOperator = NULL, @StatRate = NULL, @StatOperator = NULL, @ERRate = NULL, @EROperator = NULL, @MarkUpLimitRate = NULL, @MarkUpLimitOperator = NULL, @BeyondRegHrsRate = NULL, @BeyondRegHrsOperator = NULL, @BRHStartTime = NULL, @BRHEndTime = NULL, @ExStat = NULL, @ExBeyond = NULL, @ExER = NULL, @ExHoliday = NULL
-- The mark-up options. Mode '0' returns the one options row; mode '2' clears it; mode '1' stores
-- the sixteen values given (replacing any row, so that the table never holds two).
DELETE FROM Laboratory.tbLabMarkUpOptions WHERE ?1 IN ('1', '2');
INSERT INTO Laboratory.tbLabMarkUpOptions
    (HolidayRate, HolidayOperator, StatRate, StatOperator, ERRate, EROperator,
     MarkUpLimitRate, MarkUpLimitOperator, BeyondRegHrsRate, BeyondRegHrsOperator,
     BRHStartTime, BRHEndTime, ExStat, ExBeyond, ExER, ExHoliday, UpdatedDate)
SELECT coalesce(?2, '0'), coalesce(?3, ''), coalesce(?4, '0'), coalesce(?5, ''), coalesce(?6, '0'),
       coalesce(?7, ''), coalesce(?8, '0'), coalesce(?9, ''), coalesce(?10, '0'), coalesce(?11, ''),
       coalesce(?12, '12:00:00 AM'), coalesce(?13, '12:00:00 AM'), coalesce(?14, '0'), coalesce(?15, '0'),
       coalesce(?16, '0'), coalesce(?17, '0'), getdate()
WHERE ?1 = '1';
SELECT HolidayRate, HolidayOperator, StatRate, StatOperator, ERRate, EROperator,
       MarkUpLimitRate, MarkUpLimitOperator, BeyondRegHrsRate, BeyondRegHrsOperator,
       BRHStartTime, BRHEndTime, ExStat, ExBeyond, ExER, ExHoliday
FROM Laboratory.tbLabMarkUpOptions
WHERE ?1 = '0'
LIMIT 1;
