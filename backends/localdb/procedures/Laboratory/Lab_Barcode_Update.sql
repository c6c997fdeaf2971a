-- params: @Barcode, @ChargeSlip, @SpecimenID, @SectionID
-- Registers the specimen barcode of a charge slip (the exams of one specimen share it).
INSERT INTO Laboratory.tbLabBarcode (Barcode, ChargeSlip, SpecimenID, SectionID, DateCreated)
SELECT ?1, trim(?2), ?3, ?4, getdate()
WHERE NOT EXISTS (SELECT 1 FROM Laboratory.tbLabBarcode WHERE Barcode = ?1 AND ChargeSlip = trim(?2));
