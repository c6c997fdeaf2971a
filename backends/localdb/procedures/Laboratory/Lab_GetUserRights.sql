-- params: @StationID
-- The laboratory sections that a station grants to its station-bound users: the section code first,
-- then its name.
SELECT s.LabSectionID AS SectionID, c.LabSection AS Section
FROM Laboratory.tbLabStationSection s
LEFT JOIN Build_File.tbCoLabSection c ON c.LabSectionID = s.LabSectionID
WHERE s.StationID = ?1
ORDER BY c.LabSection;
