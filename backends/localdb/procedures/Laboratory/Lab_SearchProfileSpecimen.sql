-- params: @ProfileID, @ExamID
-- The specimen a member exam of a profile is taken on.
SELECT p.SpecimenID, coalesce(s.Specimen, '') AS Specimen
FROM Build_File.tbCoLabProfile p
LEFT JOIN Build_File.tbCoLabSpecimen s ON s.SpecimenID = p.SpecimenID
WHERE p.ExamID = ?1 AND p.ItemID = ?2;
