-- params: @ExamID, @SpecimenID
-- Removes a specimen from the specimens an exam takes.
DELETE FROM Build_File.tbCoLabExamSpecimen WHERE LabExamID = ?1 AND SpecimenID = ?2;
