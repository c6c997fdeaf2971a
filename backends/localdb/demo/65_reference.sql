-- Demo rows of the microbiology build files: the antibiotics of the sensitivity panel and the
-- bacteria that culture results name.

INSERT INTO Build_File.tbCoAntibiotic (Code, Description, DiskPotency, Status, UserID, GramPositive, GramNegative)
VALUES
    (1, 'AMPICILLIN', '10 ug', 'A', 'ADMIN', '1', '1'),
    (2, 'CEFTRIAXONE', '30 ug', 'A', 'ADMIN', '0', '1'),
    (3, 'CIPROFLOXACIN', '5 ug', 'A', 'ADMIN', '1', '1'),
    (4, 'OXACILLIN', '1 ug', 'A', 'ADMIN', '1', '0'),
    (5, 'VANCOMYCIN', '30 ug', 'A', 'ADMIN', '1', '0'),
    (6, 'CHLORAMPHENICOL', '30 ug', 'I', 'ADMIN', '1', '1');

INSERT INTO Build_File.tbCoBacteria (Code, Description, Status, UserID, GramPositive, GramNegative)
VALUES
    (1, 'STAPHYLOCOCCUS AUREUS', 'A', 'ADMIN', '1', '0'),
    (2, 'ESCHERICHIA COLI', 'A', 'ADMIN', '0', '1'),
    (3, 'KLEBSIELLA PNEUMONIAE', 'A', 'ADMIN', '0', '1'),
    (4, 'PSEUDOMONAS AERUGINOSA', 'A', 'ADMIN', '0', '1'),
    (5, 'STREPTOCOCCUS PYOGENES', 'A', 'ADMIN', '1', '0');
