-- params: @ProfileID
-- The member exams of a profile in their order; a member with a specimen of its own keeps it
-- (FixedSpecimen 1).
SELECT ItemID AS ExamID, SpecimenID, CASE WHEN SpecimenID <> '' THEN 1 ELSE 0 END AS FixedSpecimen
FROM Build_File.tbCoLabProfile
WHERE ExamID = ?1
ORDER BY LineNo, ItemID;
