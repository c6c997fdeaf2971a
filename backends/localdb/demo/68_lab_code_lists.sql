-- Demo rows of the laboratory code lists: the ova and parasites and the amoeba that stool
-- examinations report (the antibiotics list is the microbiology build file's).

INSERT INTO Build_File.tbCoova (ovaid, Description, Class, Status)
VALUES
    ('1', 'ASCARIS LUMBRICOIDES', 'NEMATODE', 'A'),
    ('2', 'TRICHURIS TRICHIURA', 'NEMATODE', 'A'),
    ('3', 'HOOKWORM', 'NEMATODE', 'A'),
    ('4', 'ENTEROBIUS VERMICULARIS', 'NEMATODE', 'A'),
    ('5', 'STRONGYLOIDES STERCORALIS', 'NEMATODE', 'A'),
    ('6', 'TAENIA SPECIES', 'CESTODE', 'A'),
    ('7', 'SCHISTOSOMA JAPONICUM', 'TREMATODE', 'A'),
    ('8', 'GIARDIA LAMBLIA', 'FLAGELLATE', 'A'),
    ('9', 'CAPILLARIA PHILIPPINENSIS', 'NEMATODE', 'I');

INSERT INTO Build_File.tbCoamoeba (amoebaid, Description, Status)
VALUES
    ('1', 'ENTAMOEBA HISTOLYTICA CYST', 'A'),
    ('2', 'ENTAMOEBA HISTOLYTICA TROPHOZOITE', 'A'),
    ('3', 'ENTAMOEBA COLI CYST', 'A'),
    ('4', 'ENTAMOEBA COLI TROPHOZOITE', 'A'),
    ('5', 'ENDOLIMAX NANA', 'A'),
    ('6', 'IODAMOEBA BUTSCHLII', 'I');
