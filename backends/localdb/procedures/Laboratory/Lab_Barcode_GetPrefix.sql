-- params: @SectionID
-- BarcodeID: the barcode prefix of a laboratory section.
SELECT BarcodeID FROM Laboratory.tbLabBarcodePrefix WHERE SectionID = ?1;
