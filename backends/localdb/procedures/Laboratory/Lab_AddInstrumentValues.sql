-- params: @ProfileID, @ExamID, @Counter, @InstrumentID
-- One line of a profile's order on an instrument. Line 1 starts the order anew: the lines stored
-- before for the profile and instrument go, so that a shorter list leaves none behind.
DELETE FROM Laboratory.tbLabInstrumentValues
WHERE ?3 + 0 = 1 AND ProfileID = ?1 AND InstrumentID = ?4;

INSERT OR REPLACE INTO Laboratory.tbLabInstrumentValues (ProfileID, InstrumentID, Counter, ExamID)
VALUES (?1, ?4, ?3 + 0, ?2);
