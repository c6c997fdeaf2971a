-- params: @LabSectionID, @LabSection, @SectionHead, @Active, @UserID, @WithVerifier, @Pathologist, @PathologistName
-- The sections build file's save: a new section under its code, or the one of that code updated.
INSERT INTO Build_File.tbCoLabSection
    (LabSectionID, LabSection, SectionHead, Active, UserID, WithVerifier, Pathologist, PathologistName)
VALUES (?1, ?2, ?3, ?4 + 0, ?5, ?6 + 0, ?7, ?8)
ON CONFLICT (LabSectionID) DO UPDATE SET
    LabSection = excluded.LabSection, SectionHead = excluded.SectionHead, Active = excluded.Active,
    UserID = excluded.UserID, WithVerifier = excluded.WithVerifier, Pathologist = excluded.Pathologist,
    PathologistName = excluded.PathologistName;
