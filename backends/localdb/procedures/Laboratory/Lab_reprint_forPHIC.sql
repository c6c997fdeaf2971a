-- params: @IDNum
-- The diagnosis of an admission (its remarks) or of a visit (its complaint).
SELECT coalesce(p.Remarks, '') AS admDiagnosis FROM Patient_Data.tbPatient p WHERE p.IDNum = trim(?1)
UNION ALL
SELECT coalesce(o.Complaint, '') FROM Patient_Data.tbOutPatient o WHERE o.IDNum = trim(?1);
