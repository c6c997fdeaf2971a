-- params: @IDNum, @DeptCode, @RequestDepartmentID
-- The pending requested items of one visit for one department ('LB' the laboratory, 'BBK' the
-- blood bank), oldest first; with a requesting department, only that station's. A credit-memo line
-- (item '00') is no exam and is left out. The room columns are the same on every row.
SELECT c.RoomID, coalesce(r.RoomDescription, '') AS RoomDescription, c.RequestNum, c.ItemID,
       coalesce(e.LabExam, '') AS LabExam, c.Stat, coalesce(c.SpecimenID, '') AS SpecimenID,
       coalesce(s.Specimen, '') AS Specimen, c.Quantity, coalesce(e.SectionID, '') AS labsectionid,
       c.Amount, coalesce(c.Remarks, '') AS Remarks, c.AmPickup, c.PatientType,
       coalesce(e.Classification, '') AS ExamSClass, c.DoctorID, c.RequestingNurse, c.StationID,
       c.Dialysis, c.Transplant, c.Printed
FROM Station.tbNurseCommunicationFile c
LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = c.ItemID
LEFT JOIN Build_File.tbCoLabSpecimen s ON s.SpecimenID = c.SpecimenID
LEFT JOIN Build_File.tbCoRoom r ON r.RoomID = c.RoomID
WHERE c.IDNum = ?1 AND c.RevenueID = ?2 AND c.RecordStatus IS NULL AND c.ProcessedDate IS NULL
  AND c.ItemID <> '00' AND (coalesce(?3, '') = '' OR c.StationID = ?3)
ORDER BY c.RequestDate, c.CommID;
