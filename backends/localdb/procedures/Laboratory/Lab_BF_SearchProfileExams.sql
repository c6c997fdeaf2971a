-- params: @ProfileID
-- The member exams of a profile in their order: line number, code, name, specimen code and name,
-- and whether the member keeps a specimen of its own.
SELECT p.LineNo AS Counter, p.ItemID AS ExamID, coalesce(e.LabExam, '') AS ExamName,
       nullif(p.SpecimenID, '') AS SpecimenID, coalesce(s.Specimen, '') AS Specimen,
       CASE WHEN p.SpecimenID <> '' THEN 1 ELSE 0 END AS FixedSpecimen
FROM Build_File.tbCoLabProfile p
LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = p.ItemID
LEFT JOIN Build_File.tbCoLabSpecimen s ON s.SpecimenID = p.SpecimenID
WHERE p.ExamID = ?1
ORDER BY p.LineNo, p.ItemID;
