-- params:
-- The laboratory sections by code, for the sections build file: code, name, head, active flag,
-- include-verifier-signature flag, the pathologist's name (as saved, else from the doctor master)
-- and the pathologist's doctor code.
SELECT s.LabSectionID, s.LabSection, coalesce(s.SectionHead, '') AS SectionHead, s.Active,
       s.WithVerifier,
       coalesce(nullif(s.PathologistName, ''),
                CASE WHEN d.DoctorID IS NULL THEN '' ELSE 'DR. ' || d.FirstName || ' ' || d.LastName END) AS Pathologist,
       coalesce(s.Pathologist, '') AS PathologistID
FROM Build_File.tbCoLabSection s
LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = s.Pathologist
ORDER BY s.LabSectionID;
