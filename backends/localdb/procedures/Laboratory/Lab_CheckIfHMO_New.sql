-- params: @IDNum
-- Class: the HMO class of the account that pays for the visit; no row when no HMO pays.
SELECT c.HMOClass AS Class
FROM (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = ?1
      UNION ALL
      SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = ?1) v
JOIN Build_File.tbCoCompany c ON c.AccountNum = v.AccountNum
WHERE c.IsHMO = 1
LIMIT 1;
