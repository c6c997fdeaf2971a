-- params: @Mode, @ExamID, @SpecimenID, @Specimen, @Active, @Class, @ReportGroup
-- The specimen build file's save. Mode '1': a new specimen; mode '2': the specimen of that code
-- changed; mode '0': the specimen linked to the exam (a link already there stays as it is).
INSERT INTO Build_File.tbCoLabSpecimen (SpecimenID, Specimen, Active, Class, ReportGroup)
SELECT ?3, ?4, ?5 + 0, coalesce(nullif(?6, ''), 'A'), coalesce(?7, '') WHERE ?1 = '1';

UPDATE Build_File.tbCoLabSpecimen
SET Specimen = ?4, Active = ?5 + 0, Class = coalesce(nullif(?6, ''), 'A'), ReportGroup = coalesce(?7, '')
WHERE ?1 = '2' AND SpecimenID = ?3;

INSERT OR IGNORE INTO Build_File.tbCoLabExamSpecimen (LabExamID, SpecimenID, IsDefault)
SELECT ?2, ?3, 0 WHERE ?1 = '0';
