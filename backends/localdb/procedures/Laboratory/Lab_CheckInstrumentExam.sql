-- params: @RequestNum
-- The instruments that report the exam of a laboratory request; no row: its result is entered by
-- hand.
SELECT ie.InstrumentID, i.Description
FROM Laboratory.tbLabLogBook lb
JOIN Laboratory.tbLabInstrumentExam ie ON ie.ExamID = lb.LabExamID
LEFT JOIN Laboratory.tbLabInstrumentname i ON i.Code = ie.InstrumentID
WHERE lb.RequestNum = ?1;
