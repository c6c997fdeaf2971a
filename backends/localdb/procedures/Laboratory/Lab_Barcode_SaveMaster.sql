-- params: @ChargeSlip, @IDNum, @HospNum, @Barcode, @ItemID, @SpecimenID, @SectionID
-- Ties the barcode to the patient and to the exam's master row of the slip.
-- The exams of one specimen share the barcode: only the first of them writes the patient to it.
UPDATE Laboratory.tbLabBarcode SET IDNum = trim(?2), HospNum = trim(?3)
WHERE Barcode = ?4 AND ChargeSlip = trim(?1)
  AND (IDNum COLLATE BINARY IS NOT trim(?2) OR HospNum COLLATE BINARY IS NOT trim(?3));
UPDATE Laboratory.tbLabMaster SET Barcode = ?4
WHERE RefNum = trim(?1) AND ItemID = trim(?5) AND Barcode IS NULL;
