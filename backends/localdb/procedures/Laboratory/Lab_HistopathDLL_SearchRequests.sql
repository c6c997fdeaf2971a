-- params: @FormType, @IdNum
-- The stored histopathology request forms of one form type ('0' cytology, '1' surgical pathology,
-- '2' renal biopsy) for one visit, by control number: the number, what the picker shows of the form
-- (the date it was first stored and its first line), the visit and the hospital number.
SELECT CytologyNum AS "Control No.",
       strftime('%m/%d/%Y', RequestDate) || '  ' || substr(replace(Specimen, char(10), ' '), 1, 60) AS "Request",
       IdNum, HospNum
FROM Laboratory.tbLabCytologyRequest WHERE ?1 = '0' AND IdNum = ?2
UNION ALL
SELECT SurgicalNum, strftime('%m/%d/%Y', RequestDate) || '  ' || substr(replace(SourceOfTissue, char(10), ' '), 1, 60),
       IdNum, HospNum
FROM Laboratory.tbLabSurgicalRequest WHERE ?1 = '1' AND IdNum = ?2
UNION ALL
SELECT RenalNum, strftime('%m/%d/%Y', RequestDate) || '  ' || substr(replace(RenalTissue, char(10), ' '), 1, 60),
       IdNum, HospNum
FROM Laboratory.tbLabRenalRequest WHERE ?1 = '2' AND IdNum = ?2
ORDER BY 1;
