-- params: @SearchText, @ExamID, @Mode, @Class
-- Mode '0': the specimens of one class whose name begins with the search text, by name (code,
-- description, report group, active flag). Mode '1': the specimens the exam takes (code,
-- description).
SELECT SpecimenID, Specimen, ReportGroup, CASE WHEN Active <> 0 THEN 'True' ELSE 'False' END AS Active
FROM Build_File.tbCoLabSpecimen
WHERE ?3 = '0' AND Class = ?4 AND Specimen LIKE ?1 || '%'
UNION ALL
SELECT s.SpecimenID, s.Specimen, s.ReportGroup, CASE WHEN s.Active <> 0 THEN 'True' ELSE 'False' END
FROM Build_File.tbCoLabExamSpecimen x
JOIN Build_File.tbCoLabSpecimen s ON s.SpecimenID = x.SpecimenID
WHERE ?3 = '1' AND x.LabExamID = ?2
ORDER BY 2;
