-- params: @Kind, @SearchVal, @SectionID
-- The charge-slip number search. A check code answers whether the value exists: '4' a charge slip
-- (charged requests or cash assessments), '7' an in-patient admission, '8' an out-patient or ER
-- visit. A search kind lists what belongs to the patients whose "LAST, FIRST" name begins with the
-- value: '0' charge slips (request forms), '3' the charged exams of each charge slip (cancellation
-- and specimen change), '9' paid cash assessments (cash cancellation), '5' in-patient admissions and
-- '6' out-patient and ER visits (credit memos; there the patient's name is the third column). The
-- first column is what the user picks. An empty section id means every section. The name searches
-- narrow by a range on the last name (the search text up to its comma), which the name index
-- serves, before the LIKE on the whole name decides.
SELECT Col0 AS Number, Col1 AS Patient, Col2 AS Detail, Col3 AS Type, Col4 AS Date
FROM (
    -- existence of a charge slip
    SELECT RefNum AS Col0, NULL AS Col1, NULL AS Col2, NULL AS Col3, NULL AS Col4, '' AS SortName, '' AS SortDate
    FROM (SELECT lm.RefNum FROM Laboratory.tbLabMaster lm
          WHERE ?1 = '4' AND lm.RefNum = ?2 AND lm.Cancelled = 0 AND (coalesce(?3, '') = '' OR lm.SectionID = ?3)
          UNION
          SELECT ca.RefNum FROM Billing.tbCashAssessment ca
          WHERE ?1 = '4' AND ca.RefNum = ?2 AND ca.Cancelled = 0)
    UNION ALL
    -- existence of an admission or a visit
    SELECT p.IDNum, NULL, NULL, NULL, NULL, '', '' FROM Patient_Data.tbPatient p WHERE ?1 = '7' AND p.IDNum = ?2
    UNION ALL
    SELECT o.IDNum, NULL, NULL, NULL, NULL, '', '' FROM Patient_Data.tbOutPatient o WHERE ?1 = '8' AND o.IDNum = ?2
    UNION ALL
    -- charge slips of the request forms, one row each
    SELECT lm.RefNum, m.LastName || ', ' || m.FirstName, max(lm.RoomID), max(lm.PatientType),
           strftime('%m/%d/%Y', max(lm.RequestDate)), m.LastName || ', ' || m.FirstName, max(lm.RequestDate)
    FROM Laboratory.tbLabMaster lm
    JOIN Patient_Data.tbMaster m ON m.HospNum = lm.HospNum
    WHERE ?1 = '0' AND lm.Cancelled = 0 AND m.LastName BETWEEN like_prefix(?2, ',') AND like_prefix(?2, ',') || char(1114111)
      AND (m.LastName || ', ' || m.FirstName) LIKE ?2 || '%'
      AND (coalesce(?3, '') = '' OR lm.SectionID = ?3)
    GROUP BY lm.RefNum, m.LastName, m.FirstName
    UNION ALL
    -- the charged exams of each charge slip
    SELECT lm.RefNum, m.LastName || ', ' || m.FirstName, coalesce(e.LabExam, lm.ItemID), lm.PatientType,
           strftime('%m/%d/%Y', lm.RequestDate), m.LastName || ', ' || m.FirstName, lm.RequestDate
    FROM Laboratory.tbLabMaster lm
    JOIN Patient_Data.tbMaster m ON m.HospNum = lm.HospNum
    LEFT JOIN Build_File.tbCoLabExam e ON e.LabExamID = lm.ItemID
    WHERE ?1 = '3' AND lm.Cancelled = 0 AND m.LastName BETWEEN like_prefix(?2, ',') AND like_prefix(?2, ',') || char(1114111)
      AND (m.LastName || ', ' || m.FirstName) LIKE ?2 || '%'
      AND (coalesce(?3, '') = '' OR lm.SectionID = ?3)
    UNION ALL
    -- paid cash assessments, one row each
    SELECT ca.RefNum, max(ca.PatientName), max(ca.HospNum), 'CASH', strftime('%m/%d/%Y', max(ca.TransDate)),
           max(ca.PatientName), max(ca.TransDate)
    FROM Billing.tbCashAssessment ca
    WHERE ?1 = '9' AND ca.Cancelled = 0 AND ca.ORNumber IS NOT NULL AND ca.PatientName BETWEEN like_prefix(?2) AND like_prefix(?2) || char(1114111)
      AND ca.PatientName LIKE ?2 || '%'
    GROUP BY ca.RefNum
    UNION ALL
    -- in-patient admissions of the credit memo
    SELECT p.IDNum, p.HospNum, m.LastName || ', ' || m.FirstName, p.RoomID, strftime('%m/%d/%Y', p.AdmDate),
           m.LastName || ', ' || m.FirstName, p.AdmDate
    FROM Patient_Data.tbPatient p
    JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
    WHERE ?1 = '5' AND m.LastName BETWEEN like_prefix(?2, ',') AND like_prefix(?2, ',') || char(1114111)
      AND (m.LastName || ', ' || m.FirstName) LIKE ?2 || '%'
    UNION ALL
    -- out-patient and ER visits of the credit memo
    SELECT o.IDNum, o.HospNum, m.LastName || ', ' || m.FirstName, CASE WHEN o.ERNum IS NULL THEN 'OPD' ELSE 'ER' END,
           strftime('%m/%d/%Y', o.AdmDate), m.LastName || ', ' || m.FirstName, o.AdmDate
    FROM Patient_Data.tbOutPatient o
    JOIN Patient_Data.tbMaster m ON m.HospNum = o.HospNum
    WHERE ?1 = '6' AND m.LastName BETWEEN like_prefix(?2, ',') AND like_prefix(?2, ',') || char(1114111)
      AND (m.LastName || ', ' || m.FirstName) LIKE ?2 || '%'
)
ORDER BY SortName, SortDate, Col0, Col2;
