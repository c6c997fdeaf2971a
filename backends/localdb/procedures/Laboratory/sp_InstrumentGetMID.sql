-- params: @InstrumentID, @SectionID
-- The active instruments of a section, or of every section when none is named. The instrument
-- argument is not used.
SELECT Code AS InstrumentID, Description AS Instrument, Classification
FROM Laboratory.tbLabInstrumentname
WHERE SectionID = ?2 AND Active = 1 AND ?2 <> ''
UNION ALL
SELECT Code, Description, Classification
FROM Laboratory.tbLabInstrumentname
WHERE ?2 = '' AND Active = 1
ORDER BY 1;
