-- params: @ProfileID, @InstrumentID
-- The order of a profile's member exams on one instrument: line, code, name, the member's specimen
-- in the profile, and whether it keeps a specimen of its own.
SELECT v.Counter, v.ExamID, coalesce(e.LabExam, '') AS ExamName, p.SpecimenID,
       coalesce(s.Specimen, '') AS Specimen,
       CASE WHEN coalesce(p.SpecimenID, '') <> '' THEN 1 ELSE 0 END AS FixedSpecimen
FROM Laboratory.tbLabInstrumentValues v
LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = v.ExamID
LEFT JOIN Build_File.tbCoLabProfile p ON p.ExamID = v.ProfileID AND p.ItemID = v.ExamID
LEFT JOIN Build_File.tbCoLabSpecimen s ON s.SpecimenID = p.SpecimenID
WHERE v.ProfileID = ?1 AND v.InstrumentID = ?2
ORDER BY v.Counter;
