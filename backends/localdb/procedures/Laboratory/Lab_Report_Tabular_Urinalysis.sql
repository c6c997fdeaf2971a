-- params: @TableName, @HospNum, @SearchBy, @MaxRows, @Mode, @ExamCode
-- A person's urinalysis results side by side, newest first: the laboratory number, then the request
-- date, the status and the result of each. @ExamCode is the first three letters of the exam's name
-- ('URI'); at most @MaxRows requests. The result table, the search kind and the mode are those of
-- the hospital's result tables; the stand-in keeps every result in one place and reads them as given.
SELECT lb.RequestNum AS "Lab #", strftime('%m/%d/%Y', lm.RequestDate) AS "Date",
       CASE lm.ResultStatus WHEN 'V' THEN 'VERIFIED' ELSE 'NOT VERIFIED' END AS "Status",
       coalesce(lb.Result, '') AS "Result"
FROM Laboratory.tbLabMaster lm
JOIN Laboratory.tbLabLogBook lb ON lb.LabMasterID = lm.LabMasterID
WHERE lm.HospNum = trim(?2) AND lm.Cancelled = 0 AND lm.ResultStatus IS NOT NULL
  AND lm.ItemID IN (SELECT LabExamID FROM Build_File.tbCoLabExam WHERE substr(LabExam, 1, 3) = upper(trim(?6)))
ORDER BY lm.RequestDate DESC
LIMIT CAST(?4 AS INTEGER);
