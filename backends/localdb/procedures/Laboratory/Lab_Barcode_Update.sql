-- params: @Barcode, @ChargeSlip, @SpecimenID, @SectionID
-- Registers the specimen barcode of a charge slip (the exams of one specimen share it).
-- The slip's rows of the barcode are touched (nothing in them changes) so that the insert can tell
-- whether there is one without reading the table it writes, which SQLite would copy each call.
UPDATE Laboratory.tbLabBarcode SET DateCreated = DateCreated WHERE Barcode = ?1 AND ChargeSlip = trim(?2);
INSERT INTO Laboratory.tbLabBarcode (Barcode, ChargeSlip, SpecimenID, SectionID, DateCreated)
SELECT ?1, trim(?2), ?3, ?4, getdate()
WHERE changes() = 0;
