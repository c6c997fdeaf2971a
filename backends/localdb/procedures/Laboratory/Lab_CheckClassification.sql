-- params: @ExamID
-- An active exam that may be requested, with every rate column the entry windows price from: RateA
-- to RateH by price class (RateH also the HMO rate) and RateI, the emergency room's; no row for an
-- inactive or unknown exam.
SELECT LabExamID, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI
FROM Build_File.tbCoLabExam WHERE LabExamID = ?1 AND Status <> 'I' AND Status <> 'Inactive';
