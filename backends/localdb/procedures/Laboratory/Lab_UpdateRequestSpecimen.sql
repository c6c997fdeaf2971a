-- params: @RequestNum, @SpecimenID, @ItemID, @RefNum
-- Records another specimen for one charged line of a charge slip.
UPDATE Laboratory.tbLabMaster SET SpecimenID = trim(?2)
WHERE LabMasterID = CAST(?1 AS INTEGER) AND RefNum = trim(?4) AND ItemID = ?3;
