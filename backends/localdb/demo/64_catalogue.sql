-- Demo rows of the exam catalogue build files: specimen report groups and the other specimen
-- classes, the sections' pathologists as shown, result form formats still in use, the turnaround
-- times of the common exams and the order of two profiles on their analysers.

UPDATE Build_File.tbCoLabSpecimen SET ReportGroup = 'HEMATOLOGY' WHERE SpecimenID IN ('01', '03');
UPDATE Build_File.tbCoLabSpecimen SET ReportGroup = 'CHEMISTRY' WHERE SpecimenID = '02';
UPDATE Build_File.tbCoLabSpecimen SET ReportGroup = 'CLINICAL MICROSCOPY' WHERE SpecimenID IN ('04', '05');
UPDATE Build_File.tbCoLabSpecimen SET ReportGroup = 'HISTOPATHOLOGY' WHERE SpecimenID IN ('06', '07');
UPDATE Build_File.tbCoLabSpecimen SET ReportGroup = 'MICROBIOLOGY' WHERE SpecimenID = '08';

INSERT INTO Build_File.tbCoLabSpecimen (SpecimenID, Specimen, Active, ReportGroup, Class)
VALUES
    ('09', 'ANALYZER CONTROL SAMPLE', 1, 'QUALITY CONTROL', 'B'),
    ('10', 'WATER SAMPLE (DIALYSIS)', 1, 'QUALITY CONTROL', 'B'),
    ('11', 'FOOD HANDLER STOOL SAMPLE', 1, 'FOOD SAFETY', 'C');

UPDATE Build_File.tbCoLabSection
SET PathologistName = (SELECT 'DR. ' || d.FirstName || ' ' || d.LastName FROM Build_File.tbCoDoctor d
                       WHERE d.DoctorID = Build_File.tbCoLabSection.Pathologist);

INSERT INTO Laboratory.tbBuildTAT
    (itemid, OutHours, OutMinutes, InHours, InMinutes, cutoff, resultcutoff, Active, UserID)
VALUES
    ('1001', 1, 0, 2, 0, '', '', 1, 'ADMIN'),
    ('2001', 2, 30, 4, 0, '10:00 AM', '', 1, 'ADMIN'),
    ('2003', 4, 0, 6, 0, '10:00 AM', '03:00 PM', 1, 'ADMIN'),
    ('3001', 1, 0, 1, 30, '', '05:00 PM', 1, 'ADMIN'),
    ('6001', 72, 0, 96, 0, '', '', 1, 'ADMIN');

INSERT INTO Laboratory.tbLabInstrumentValues (ProfileID, InstrumentID, Counter, ExamID)
VALUES
    ('2003', 'CA01', 1, '2004'), ('2003', 'CA01', 2, '2006'), ('2003', 'CA01', 3, '2005'),
    ('2007', 'EL01', 1, '2008'), ('2007', 'EL01', 2, '2009'),
    ('2007', 'MANUAL', 1, '2009'), ('2007', 'MANUAL', 2, '2008');
