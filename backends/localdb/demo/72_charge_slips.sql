-- The laboratory's own rows of the prepaid and package slips that the wards entered under the
-- series for all (C5001L-C5003L, already in the nurse logbook): their master rows and barcodes, so
-- that every table a slip writes agrees on them and their request forms can be found and printed.
-- A profile line of the logbook stands for one master row per member exam, as a posting writes it.

INSERT INTO Laboratory.tbLabMaster
    (HospNum, IDNum, ItemID, Amount, UserID, PatientType, RoomID, DoctorID, Stat, RefNum, Quantity,
     RequestDate, SpecimenID, ProfileID, PF, SectionID, Barcode, RevenueID)
SELECT l.HospNum, l.IDNum, coalesce(p.ItemID, l.ItemID), CASE WHEN p.ItemID IS NULL THEN l.Amount ELSE 0 END,
       l.UserID, l.PatientType, coalesce(a.RoomID, 'OPD'), coalesce(a.AttendingDr1, o.DoctorID), l.Stat, l.ReferenceNum,
       l.Quantity, l.RequestDate, coalesce(nullif(p.SpecimenID, ''), l.SpecimenID), p.ExamID, 0, e.SectionID,
       coalesce(x.BarcodeID, '') || l.ReferenceNum || coalesce(nullif(p.SpecimenID, ''), l.SpecimenID), 'LB'
FROM Station.tbNurseLogbook l
LEFT JOIN Build_File.tbCoLabProfile p ON p.ExamID = l.ItemID
JOIN Build_File.tbCoLabExam e ON e.LabExamID = coalesce(p.ItemID, l.ItemID)
LEFT JOIN Laboratory.tbLabBarcodePrefix x ON x.SectionID = e.SectionID
LEFT JOIN Patient_Data.tbPatient a ON a.IDNum = l.IDNum
LEFT JOIN Patient_Data.tbOutPatient o ON o.IDNum = l.IDNum
WHERE l.RevenueID = 'LB' AND l.ReferenceNum IN ('C5001L', 'C5002L', 'C5003L')
ORDER BY l.ReferenceNum, l.LogbookID, p.LineNo;

INSERT INTO Laboratory.tbLabBarcode (Barcode, ChargeSlip, IDNum, HospNum, ItemID, SpecimenID, SectionID, DateCreated)
SELECT Barcode, RefNum, IDNum, HospNum, min(ItemID), SpecimenID, SectionID, min(RequestDate)
FROM Laboratory.tbLabMaster
WHERE RefNum IN ('C5001L', 'C5002L', 'C5003L')
GROUP BY Barcode, RefNum, IDNum, HospNum, SpecimenID, SectionID;

-- The prepaid request printed three days ago has long been done: its result is verified.
UPDATE Laboratory.tbLabMaster
SET ResultStatus = 'V', ResultDate = datetime(RequestDate, '+2 hours'), VerifiedBy = 'MT01',
    VerifiedDate = datetime(RequestDate, '+3 hours')
WHERE RefNum = 'C5001L';
