-- params: @ProfileID
-- The member exams of a profile or package in their order, with each member's specimen.
SELECT p.ItemID AS ExamID, p.SpecimenID AS SpecimenID, s.Specimen AS Specimen
FROM Build_File.tbCoLabProfile p
LEFT JOIN Build_File.tbCoLabSpecimen s ON s.SpecimenID = p.SpecimenID
WHERE p.ExamID = ?1
ORDER BY p.LineNo, p.ItemID;
