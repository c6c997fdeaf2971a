-- params: @ExamID
-- Stat: 'Y' for an exam done as STAT, 'N' for a routine one; no row for an unknown exam.
SELECT IsStat AS Stat FROM Build_File.tbCoLabExam WHERE LabExamID = ?1;
