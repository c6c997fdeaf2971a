-- params: @ChargeSlip, @IDNum, @HospNum, @Barcode, @ItemID, @SpecimenID, @SectionID
-- Ties the barcode to the patient and to the exam's master row of the slip.
UPDATE Laboratory.tbLabBarcode SET IDNum = trim(?2), HospNum = trim(?3)
WHERE Barcode = ?4 AND ChargeSlip = trim(?1);
UPDATE Laboratory.tbLabMaster SET Barcode = ?4
WHERE RefNum = trim(?1) AND ItemID = trim(?5) AND Barcode IS NULL;
