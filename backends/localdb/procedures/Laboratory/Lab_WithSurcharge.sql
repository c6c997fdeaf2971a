-- params: @ExamID, @PatientType
-- WithSurcharge: 'Y' when the exam carries the surcharge for the patient type ('I' or 'O').
SELECT WithSurcharge FROM Laboratory.tbLabSurcharge WHERE LabExamID = ?1 AND PatientType = ?2;
