-- params: @SearchText, @SpecimenID, @Mode
-- Active exams whose code or name begins with the search text, by code. Mode '1': only the exams
-- that take the specimen; mode '2': only those not yet linked to it (the specimen build file adds
-- them); mode '0': every exam. Mode '1' without a specimen names one exam by its code and lists the
-- specimens it takes instead (Code the specimen's code, Exam its name), as the specimen build file
-- shows them. The exams found by code and those found by name are two selects joined without
-- repeats, so that the ones found by code come in code order straight from the code index and a
-- long list's first rows are there without sorting every exam it holds.
SELECT e.LabExamID AS Code, e.LabExam AS Exam
FROM Build_File.tbCoLabExam e
WHERE e.LabExamID BETWEEN like_prefix(?1) AND like_prefix(?1) || char(1114111) AND e.LabExamID LIKE ?1 || '%'
  AND e.Status <> 'I'
  AND NOT (?3 = '1' AND ?2 = '')
  AND (?3 NOT IN ('1', '2')
       OR (?3 = '1' AND EXISTS (SELECT 1 FROM Build_File.tbCoLabExamSpecimen x
                                WHERE x.LabExamID = e.LabExamID AND x.SpecimenID = ?2))
       OR (?3 = '2' AND NOT EXISTS (SELECT 1 FROM Build_File.tbCoLabExamSpecimen x
                                    WHERE x.LabExamID = e.LabExamID AND x.SpecimenID = ?2)))
UNION
SELECT e.LabExamID, e.LabExam
FROM Build_File.tbCoLabExam e
WHERE e.LabExam BETWEEN like_prefix(?1) AND like_prefix(?1) || char(1114111) AND e.LabExam LIKE ?1 || '%'
  AND e.Status <> 'I'
  AND NOT (?3 = '1' AND ?2 = '')
  AND (?3 NOT IN ('1', '2')
       OR (?3 = '1' AND EXISTS (SELECT 1 FROM Build_File.tbCoLabExamSpecimen x
                                WHERE x.LabExamID = e.LabExamID AND x.SpecimenID = ?2))
       OR (?3 = '2' AND NOT EXISTS (SELECT 1 FROM Build_File.tbCoLabExamSpecimen x
                                    WHERE x.LabExamID = e.LabExamID AND x.SpecimenID = ?2)))
UNION ALL
SELECT x.SpecimenID, s.Specimen
FROM Build_File.tbCoLabExamSpecimen x
JOIN Build_File.tbCoLabSpecimen s ON s.SpecimenID = x.SpecimenID
WHERE ?3 = '1' AND ?2 = '' AND x.LabExamID = ?1
ORDER BY 1;
