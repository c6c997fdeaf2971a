-- params: @ExamID, @Filter
-- The specimens an exam may take, the default first; a filter keeps those whose code begins with it
-- or whose name holds it.
SELECT s.SpecimenID AS Code, s.Specimen
FROM Build_File.tbCoLabExamSpecimen x
JOIN Build_File.tbCoLabSpecimen s ON s.SpecimenID = x.SpecimenID
WHERE x.LabExamID = ?1 AND s.Active = 1
  AND (coalesce(?2, '') = '' OR s.SpecimenID LIKE ?2 || '%' OR s.Specimen LIKE '%' || ?2 || '%')
ORDER BY x.IsDefault DESC, s.Specimen;
