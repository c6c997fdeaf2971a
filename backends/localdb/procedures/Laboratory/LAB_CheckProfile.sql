-- params: @ExamID
-- A row when the exam is already a profile or a package.
SELECT LabExamID FROM Build_File.tbCoLabExam WHERE LabExamID = ?1 AND Form IN ('C', 'P', 'K');
