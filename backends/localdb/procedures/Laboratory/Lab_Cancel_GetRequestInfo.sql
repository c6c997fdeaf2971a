-- params: @RefNum
-- The header of a charge slip as the cancellation, refund and correction windows show it: the
-- patient, the visit, the requesting doctor and the slip's date, from its first line (a charged
-- line of the laboratory master, or else a cash assessment line). Cancelled lines count: a slip
-- whose every line was taken back still shows its patient. PatientType reads "In Patient",
-- "Out Patient", "ER Patient", "In Patient - Cash" or "Cash Patient" (a line paid at the cashier).
SELECT coalesce(laboratory_fn_labcomputeage(coalesce(m.BirthDate, w.BirthDate), getdate()), m.Age, w.Age) AS Age,
       h.IDNum AS IdNum,
       coalesce(m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName,
                w.LastName || ', ' || w.FirstName || ' ' || w.MiddleName, h.PatientName) AS PatientName,
       h.HospNum, coalesce(m.Sex, w.Sex) AS Sex, general_date(h.TransDate) AS Transdate,
       CASE WHEN h.Src = 'A' THEN 'Cash Patient'
            WHEN h.PatientType = 'I' AND coalesce(h.ORNumber, '') <> '' THEN 'In Patient - Cash'
            WHEN h.PatientType = 'I' THEN 'In Patient'
            WHEN coalesce(h.ORNumber, '') <> '' THEN 'Cash Patient'
            WHEN coalesce(o.ERNum, '') <> '' THEN 'ER Patient'
            ELSE 'Out Patient' END AS PatientType,
       coalesce(CASE WHEN d.DoctorID IS NULL THEN h.DoctorName ELSE 'DR. ' || d.FirstName || ' ' || d.LastName END, '') AS Doctor,
       h.RoomID AS Room, coalesce(h.ORNumber, '') AS ORNum, coalesce(p.AccountNum, o.AccountNum, '') AS AccountNum,
       coalesce(m.CivilStatus, w.CivilStatus) AS CivilStatus, h.ForwardService AS OpService,
       coalesce(h.DoctorID, '0') AS DoctorID
FROM (SELECT 'M' AS Src, lm.HospNum, lm.IDNum, NULL AS PatientName, lm.RequestDate AS TransDate, lm.PatientType,
             lm.DoctorID, lm.DoctorName, lm.RoomID, lm.ORNumber, lm.ForwardService
      FROM Laboratory.tbLabMaster lm WHERE lm.RefNum = ?1
      UNION ALL
      SELECT 'A', ca.HospNum, ca.IDNum, ca.PatientName, ca.TransDate, 'O', ca.DoctorID, ca.DoctorName, 'OPD',
             ca.ORNumber, ca.ForwardService
      FROM Billing.tbCashAssessment ca WHERE ca.RefNum = ?1
      LIMIT 1) h
LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = h.HospNum
LEFT JOIN Patient_Data.tbCashPatient w ON w.HospNum = h.HospNum
LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = h.IDNum
LEFT JOIN Patient_Data.tbOutPatient o ON o.IDNum = h.IDNum
LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = h.DoctorID;
