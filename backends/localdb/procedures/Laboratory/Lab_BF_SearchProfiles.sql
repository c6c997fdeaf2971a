-- params:
-- The profiles and packages (exams of exam type 'C', 'P' or 'K') by name: code, description, the
-- section's code and name, the active flag as True or False, and the kind letter.
SELECT e.LabExamID, e.LabExam, e.SectionID, coalesce(s.LabSection, '') AS Section,
       CASE WHEN e.Status = 'I' THEN 'False' ELSE 'True' END AS Active, e.Form
FROM Build_File.tbCoLabExam e
LEFT JOIN Build_File.tbCoLabSection s ON s.LabSectionID = e.SectionID
WHERE e.Form IN ('C', 'P', 'K')
ORDER BY e.LabExam;
