-- params: @ExamID, @SpecimenID, @Form, @Active = NULL
-- Marks an exam as a profile of the kind given ('C' charging, 'P' result entry, 'K' package), the
-- same letter as its exam type; '1' or '0' makes it active or not (no value keeps its status). A
-- specimen given becomes the exam's default specimen.
UPDATE Build_File.tbCoLabExam
SET Form = ?3,
    Status = CASE coalesce(?4, '') WHEN '1' THEN 'Active' WHEN '0' THEN 'I' ELSE Status END
WHERE LabExamID = ?1;

INSERT OR IGNORE INTO Build_File.tbCoLabExamSpecimen (LabExamID, SpecimenID, IsDefault)
SELECT ?1, ?2, 1 WHERE coalesce(?2, '') <> '' AND EXISTS (SELECT 1 FROM Build_File.tbCoLabExam WHERE LabExamID = ?1);

UPDATE Build_File.tbCoLabExamSpecimen SET IsDefault = CASE WHEN SpecimenID = ?2 THEN 1 ELSE 0 END
WHERE LabExamID = ?1 AND coalesce(?2, '') <> '';
