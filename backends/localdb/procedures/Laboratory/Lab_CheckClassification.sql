-- params: @ExamID
-- An active exam that may be requested, with its HMO rate (RateH) and out-patient rate (RateA); no
-- row for an inactive or unknown exam.
SELECT LabExamID, RateA, RateH FROM Build_File.tbCoLabExam WHERE LabExamID = ?1 AND Status <> 'I' AND Status <> 'Inactive';
