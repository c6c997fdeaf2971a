-- params:
-- The profiles by name for the older profile window: name, code, classification ('' charging,
-- 'P' result entry, 'K' package), and the default specimen's code and name.
SELECT e.LabExam, e.LabExamID, CASE WHEN e.Form = 'C' THEN '' ELSE e.Form END AS Classification,
       coalesce((SELECT x.SpecimenID FROM Build_File.tbCoLabExamSpecimen x
                 WHERE x.LabExamID = e.LabExamID AND x.IsDefault = 1 LIMIT 1), '') AS SpecimenID,
       coalesce((SELECT s.Specimen FROM Build_File.tbCoLabExamSpecimen x
                 JOIN Build_File.tbCoLabSpecimen s ON s.SpecimenID = x.SpecimenID
                 WHERE x.LabExamID = e.LabExamID AND x.IsDefault = 1 LIMIT 1), '') AS Specimen
FROM Build_File.tbCoLabExam e
WHERE e.Form IN ('C', 'P', 'K')
ORDER BY e.LabExam;
