-- params: @IDNum, @ChargeSlip, @Mode
-- Mode '0': the visit's charge slips, each with its O.R. number (the other columns empty). Mode
-- '1': the request rows of one charge slip that have no result yet, in the order they were
-- charged: section, exam code, exam, type, specimen code, specimen, quantity, amount, requesting
-- doctor, request date (in the general date form), charged by, and 'Y' when the slip's request form
-- was printed before. The window stages the first column as the row's section and prints the last
-- row's under the form's "Section".
SELECT ChargeSlip, ORNumber, NULL AS a3, NULL AS a4, NULL AS a5, NULL AS a6, NULL AS a7, NULL AS a8, NULL AS a9,
       NULL AS a10, NULL AS a11, NULL AS a12
FROM (SELECT RefNum AS ChargeSlip, coalesce(max(ORNumber), '') AS ORNumber, min(LabMasterID) AS FirstRow
      FROM Laboratory.tbLabMaster
      WHERE ?3 = '0' AND IDNum = trim(?1) AND Cancelled = 0
      GROUP BY RefNum ORDER BY FirstRow)
UNION ALL
SELECT * FROM (
SELECT coalesce(m.SectionID, ''), m.ItemID, coalesce(e.LabExam, ''),
       CASE m.Stat WHEN 'Y' THEN 'STAT' ELSE 'ROUTINE' END, coalesce(m.SpecimenID, ''),
       coalesce(s.Specimen, ''), m.Quantity, m.Amount, coalesce(m.DoctorID, ''),
       general_date(m.RequestDate), coalesce(m.UserID, ''),
       CASE WHEN p.ChargeSlip IS NULL THEN 'N' ELSE 'Y' END
FROM Laboratory.tbLabMaster m
LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = m.ItemID
LEFT JOIN Build_File.tbCoLabSpecimen s ON s.SpecimenID = m.SpecimenID
LEFT JOIN Laboratory.tbLabRequestFormPrinted p ON p.ChargeSlip = m.RefNum
WHERE ?3 = '1' AND m.RefNum = trim(?2) AND m.IDNum = trim(?1) AND m.Cancelled = 0 AND m.ResultStatus IS NULL
ORDER BY m.LabMasterID);
