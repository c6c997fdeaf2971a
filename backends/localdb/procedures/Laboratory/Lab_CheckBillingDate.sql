-- params: @IDNum
-- The billing date of an admission or an out-patient visit; null while it is not billed.
SELECT BillingDate FROM Patient_Data.tbPatient WHERE IDNum = ?1
UNION ALL
SELECT BillingDate FROM Patient_Data.tbOutPatient WHERE IDNum = ?1;
