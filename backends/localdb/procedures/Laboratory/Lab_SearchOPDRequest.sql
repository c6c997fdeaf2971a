-- params: @SearchText
-- Out-patient request lines for the print list, in the columns it reads by position: date,
-- hospital number ("CASH" for a walk-in cash assessment), patient, exam code and name, quantity,
-- amount, reference number, charge slip, OR number, the user's code, printed flag ('Y' once the
-- request form was printed). An empty text lists today's lines; otherwise the lines of the
-- reference number, charge slip or hospital number typed.
WITH opd AS (
    SELECT * FROM Laboratory.tbLabMaster
    WHERE trim(coalesce(?1, '')) = '' AND RequestDate >= date(getdate()) AND PatientType = 'O'
    UNION
    SELECT * FROM Laboratory.tbLabMaster WHERE trim(?1) <> '' AND RefNum = trim(?1) AND PatientType = 'O'
    UNION
    SELECT * FROM Laboratory.tbLabMaster WHERE trim(?1) <> '' AND HospNum = trim(?1) AND PatientType = 'O'),
cash AS (
    SELECT * FROM Billing.tbCashAssessment
    WHERE trim(coalesce(?1, '')) = '' AND RevenueID = 'LB' AND TransDate >= date(getdate())
    UNION
    SELECT * FROM Billing.tbCashAssessment WHERE trim(?1) <> '' AND RefNum = trim(?1))
-- The lines are ordered by their date and time (not by the date's text), then reference number and
-- exam code.
SELECT TransDate, HospNum, PatientName, ItemID, ExamName, Quantity, Amount, RefNum, ChargeSlip, OrNumber, Initial,
       Printed
FROM (
SELECT o.RequestDate AS SortDate, general_date(o.RequestDate) AS TransDate, o.HospNum,
       coalesce(m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName, '') AS PatientName,
       o.ItemID, coalesce(e.LabExam, o.ItemID) AS ExamName, o.Quantity, printf('%.2f', o.Amount) AS Amount,
       o.RefNum, o.RefNum AS ChargeSlip, coalesce(o.ORNumber, '') AS OrNumber, coalesce(o.UserID, '') AS Initial,
       coalesce(o.PrintStatus, '') AS Printed
FROM opd o
LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = o.HospNum
LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = o.ItemID
WHERE o.Cancelled = 0
UNION ALL
SELECT c.TransDate, general_date(c.TransDate), 'CASH', c.PatientName, c.ItemID, coalesce(e.LabExam, c.ItemID),
       c.Quantity, printf('%.2f', c.Amount), c.RefNum, coalesce(c.ChargeSlip, ''), coalesce(c.ORNumber, ''),
       coalesce(c.UserID, ''), CASE WHEN c.PRINTED = 'Y' THEN 'Y' ELSE '' END
FROM cash c
LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = c.ItemID
WHERE c.Cancelled = 0)
ORDER BY SortDate, RefNum, ItemID;
