-- Demo histopathology request forms: the counters of the three form types, cytology forms of a
-- walk-in patient and of an admission (the latter stored without a previous-cytology answer), a
-- surgical pathology form of the same admission without a date of operation and one of the ward
-- patient with it, and a renal biopsy form of the ICU patient.

INSERT INTO Laboratory.tbLabHistopathControlNum (FormType, Prefix, LastNumber)
VALUES ('0', 'CY', 2), ('1', 'SP', 2), ('2', 'RB', 1);

INSERT INTO Laboratory.tbLabCytologyRequest
    (CytologyNum, IdNum, HospNum, RoomID, Specimen, ClincalHistory, XrayFindings, ClinicalImpression, Remarks,
     PrevCytology, PrevCDate, RequestDate)
VALUES
    ('CY-000001', 'W1002', 'W1002', 'OPD', 'Cervicovaginal smear (Pap smear), 2 slides',
     'G2P2, 32 years old, post-coital bleeding for 2 months. Last menstrual period three weeks ago.',
     'Not done', 'Rule out cervical intraepithelial lesion', 'Slides fixed in 95% alcohol',
     1, '2025-06-10 00:00:00', datetime('now', 'localtime', '-6 days', 'start of day', '+10 hours')),
    ('CY-000002', '2612004', '0010002', 'PRV301', 'Pleural fluid, 50 mL',
     'Hypertensive, admitted for work-up of right pleural effusion; weight loss of 5 kg over 3 months.',
     'Right pleural effusion, moderate; no lung mass seen', 'Malignant pleural effusion, to consider',
     '', NULL, NULL, datetime('now', 'localtime', '-4 days', 'start of day', '+14 hours'));

INSERT INTO Laboratory.tbLabSurgicalRequest
    (SurgicalNum, IdNum, HospNum, RoomID, SourceOfTissue, TypeOfOperation, FindingsOfOperation, PreviousOperation,
     PreviousRadiation, MenstrualHistory, PertinentClinicalData, ClinicalDiagnosis, Questions, OperationDate,
     RequestDate)
VALUES
    ('SP-000001', '2612004', '0010002', 'PRV301', 'Pleural biopsy, right', 'Closed pleural biopsy (Abrams needle)',
     'Thickened parietal pleura', 'None', 'None', 'Menopause at 48', 'Right pleural effusion, weight loss',
     'Pleural effusion, exudative', 'Malignancy? Tuberculosis?', NULL,
     datetime('now', 'localtime', '-3 days', 'start of day', '+9 hours')),
    ('SP-000002', '2612015', '0010001', 'MED101', 'Lung, right lower lobe, wedge', 'Video-assisted wedge resection',
     'Firm 2 cm nodule, right lower lobe, subpleural', 'Appendectomy (1980)', 'None', 'Not applicable',
     'Smoker for 40 years; pneumonia not resolving on antibiotics', 'Lung nodule, right lower lobe',
     'Malignant or granulomatous? Margins?', datetime('now', 'localtime', '-1 days', 'start of day', '+13 hours', '+30 minutes'),
     datetime('now', 'localtime', '-1 days', 'start of day', '+16 hours'));

INSERT INTO Laboratory.tbLabRenalRequest
    (RenalNum, IdNum, HospNum, Room, DonorAge, DonorRelationship, CYALevel, ReasonForBiopsy, RenalQuestions,
     DateOfOperation, DateOfTransplant, RenalOperationFindings, RenalOperationType, RenalPreOperation, RenalTissue,
     ClinicalHistory, ClinicalImpression, Hypertensive, HypertensiveDuration, Diabetic, DiabeticDuration,
     OtherPastIllnesses, UrinalysisResult, SerumCrea, UrineProtein, AsoTiter, ANA, HepBsAg, HCV, OtherLabs,
     PresentMedications, PreviousBiopsies, DonorName, RequestDate)
VALUES
    ('RB-000001', '2612009', '0010003', 'ICU01', '', '', '', '', 'Type of glomerular disease? Chronicity?',
     strftime('%m/%d/%Y', 'now', 'localtime', '-2 days'), '', 'Two cores of renal cortex obtained',
     'Percutaneous renal biopsy, ultrasound-guided', 'None', 'Kidney, left, needle biopsy',
     'Elderly male admitted for acute kidney injury with edema and foamy urine for 2 weeks.',
     'Rapidly progressive glomerulonephritis, to rule out', 'Yes', '10 years', 'No', '',
     'Gout', 'Protein 3+, RBC 15-20/hpf, RBC casts', '4.2 mg/dL', '3.1 g/day', 'Negative', 'Negative',
     'Non-reactive', 'Non-reactive', 'C3 low, ANCA pending', 'Amlodipine 10 mg daily, furosemide 40 mg twice daily',
     'None', '', datetime('now', 'localtime', '-2 days', 'start of day', '+15 hours'));
