-- params: @RefNum, @DoctorID, @DoctorName
-- The requesting doctor of every line of a charge slip: a doctor of the build file by code, or one
-- given by name only under the code '0'.
UPDATE Laboratory.tbLabMaster
SET DoctorID = trim(?2), DoctorName = CASE WHEN trim(?2) = '0' THEN ?3 ELSE NULL END
WHERE RefNum = trim(?1);
