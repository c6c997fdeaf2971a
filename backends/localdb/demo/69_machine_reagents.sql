-- Demo rows of the machines and reagents per exam: the inventory's laboratory supplies and their
-- suppliers, the machines (or manual procedures) of several exams with the items one exam
-- consumes on each, and the reagent quantities per exam.

INSERT INTO Inventory.tbInvSupplier (SupplierID, SupplierName)
VALUES
    ('S001', 'MERIDIAN DIAGNOSTIC SUPPLY'),
    ('S002', 'LUZON LABORATORY TRADING'),
    ('S003', 'ST. ANSELM MEDICAL DISTRIBUTORS');

INSERT INTO Inventory.tbInvItem (ItemID, ItemName, Unit, SupplierID, ItemType, Active)
VALUES
    ('50101', 'GLUCOSE REAGENT KIT 500 TESTS', 'KIT', 'S001', 'S', 1),
    ('50102', 'CREATININE REAGENT KIT 250 TESTS', 'KIT', 'S001', 'S', 1),
    ('50103', 'CHEMISTRY CALIBRATOR SET', 'SET', 'S001', 'S', 1),
    ('50201', 'CBC DILUENT 20L', 'GAL', 'S002', 'S', 1),
    ('50202', 'CBC LYSE REAGENT 500ML', 'BOT', 'S002', 'S', 1),
    ('50203', 'EDTA TUBE 3ML', 'PC', 'S003', 'S', 1),
    ('50204', 'SODIUM CITRATE TUBE 2.7ML', 'PC', 'S003', 'S', 1),
    ('50205', 'PLAIN RED-TOP TUBE 5ML', 'PC', 'S003', 'S', 1),
    ('50301', 'URINE REAGENT STRIPS 100S', 'BOX', 'S003', 'S', 1),
    ('50302', 'MICROSCOPE SLIDE', 'PC', 'S003', 'S', 1),
    ('50303', 'COVER SLIP 22X22', 'PC', 'S003', 'S', 1),
    ('50304', 'URINE CONTAINER 60ML', 'PC', 'S003', 'S', 1),
    ('50401', 'DISPOSABLE SYRINGE 5ML', 'PC', 'S003', 'S', 1),
    ('50402', 'ALCOHOL SWAB', 'PC', 'S003', 'S', 1),
    ('50403', 'TOURNIQUET STRAP', 'PC', 'S003', 'S', 0),
    ('50501', 'PT REAGENT (THROMBOPLASTIN) 10ML', 'VIAL', 'S001', 'S', 1),
    ('50502', 'PLATELET COUNTING FLUID 100ML', 'BOT', 'S002', 'S', 1),
    ('10001', 'PARACETAMOL 500MG TABLET', 'TAB', 'S002', 'D', 1),
    ('10002', 'LIDOCAINE 2% 5ML VIAL', 'VIAL', 'S002', 'D', 1);

-- Machines of the exams, numbered with the reagents (101 on, clear of the reagent codes); 105 is
-- kept for no exam in particular and is what an exam without machines of its own lists.
INSERT INTO Build_File.tbCoLabReagents (ReagentCode, Reagent, Classification, Status, InvItemID)
VALUES
    (101, 'COAGULATION ANALYZER', '1', 1, '1003'),
    (102, 'HEMACYTOMETER (MANUAL COUNT)', '0', 1, '1002'),
    (103, 'CHEMISTRY ANALYZER 400', '2', 1, '2002'),
    (104, 'URINE STRIP READER', '1', 1, '3001'),
    (105, 'MICROSCOPY', '0', 1, ''),
    (106, 'HEMATOLOGY ANALYZER 3-PART (BACK-UP)', '2', 1, '1001');

-- Laboratory reagents of the older reagent list.
INSERT INTO Build_File.tbCoLabReagents (ReagentCode, Reagent, Status, UserID)
VALUES
    (121, 'DRABKIN SOLUTION', 1, 'ADMIN'),
    (122, 'BENEDICT SOLUTION', 0, 'ADMIN');

INSERT INTO Laboratory.tbLabInvReagentPerExam (ExamID, MachineCode, ItemID, Quantity, UserID, Active, Wastage)
VALUES
    ('1001', '1', '50201', 0.03, 'ADMIN', 1, '0.5L PER DAILY START-UP'),
    ('1001', '1', '50202', 0.002, 'ADMIN', 1, ''),
    ('1001', '1', '50203', 1, 'ADMIN', 1, '1 PER RECOLLECTION'),
    ('1001', '106', '50203', 1, 'ADMIN', 0, ''),
    ('1002', '102', '50502', 0.02, 'ADMIN', 1, ''),
    ('1002', '102', '50203', 1, 'ADMIN', 1, ''),
    ('1003', '101', '50501', 0.2, 'ADMIN', 1, '2 TESTS PER CONTROL RUN'),
    ('1003', '101', '50204', 1, 'ADMIN', 1, ''),
    ('2001', '2', '50101', 1, 'ADMIN', 1, '5%'),
    ('2001', '2', '50205', 1, 'ADMIN', 1, ''),
    ('2001', '2', '50401', 1, 'ADMIN', 1, ''),
    ('2001', '2', '50402', 1, 'ADMIN', 1, ''),
    ('2002', '103', '50102', 1, 'ADMIN', 1, '5%'),
    ('3001', '104', '50301', 1, 'ADMIN', 1, '1 STRIP PER QC RUN'),
    ('3001', '104', '50304', 1, 'ADMIN', 1, ''),
    ('3001', '105', '50302', 1, 'ADMIN', 1, ''),
    ('3001', '105', '50303', 1, 'ADMIN', 1, '');

INSERT INTO Laboratory.tbLabExamReagent (ExamID, ReagentCode, Quantity, Status, UserID, Remarks)
VALUES
    ('2001', '3', 1, 'A', 'ADMIN', ''),
    ('2002', '4', 1, 'A', 'ADMIN', ''),
    ('1001', '121', 0.5, 'I', 'ADMIN', '');
