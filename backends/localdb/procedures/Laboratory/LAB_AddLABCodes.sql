-- params: @Code, @Description, @Classification, @Status, @SaveType
-- One save for the three laboratory code lists, picked by the save type: '2' ova and parasites,
-- '1' antibiotics, '0' amoeba. A new code is added; a code already listed is replaced (an
-- antibiotic keeps its disk potency and gram flags, which only its own build file keeps).
INSERT INTO Build_File.tbCoova (ovaid, Description, Class, Status)
SELECT ?1, ?2, ?3, ?4 WHERE ?5 = '2'
ON CONFLICT (ovaid) DO UPDATE SET
    Description = excluded.Description, Class = excluded.Class, Status = excluded.Status;
INSERT INTO Build_File.tbCoAntibiotic (Code, Description, Status)
SELECT ?1 + 0, ?2, ?4 WHERE ?5 = '1'
ON CONFLICT (Code) DO UPDATE SET
    Description = excluded.Description, Status = excluded.Status;
INSERT INTO Build_File.tbCoamoeba (amoebaid, Description, Status)
SELECT ?1, ?2, ?4 WHERE ?5 = '0'
ON CONFLICT (amoebaid) DO UPDATE SET
    Description = excluded.Description, Status = excluded.Status;
