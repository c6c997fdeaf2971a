-- params: @Mode
-- Mode '0': the named mark-up rows (at most five), in their order.
SELECT MarkUpName, Rate, Operator, TimeEnabled, startTime, EndTime
FROM Laboratory.tbLabMarkUps
WHERE ?1 = '0' AND Active = 1
ORDER BY MarkUpID
LIMIT 5;
