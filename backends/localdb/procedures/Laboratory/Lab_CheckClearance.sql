-- params: @IDNum, @DeptCode
-- A row when the visit's bill is already closed (its billing date is set), so that nothing more
-- may be charged to it or cancelled from it.
SELECT IDNum, BillingDate FROM Patient_Data.tbPatient WHERE IDNum = ?1 AND BillingDate IS NOT NULL
UNION ALL
SELECT IDNum, BillingDate FROM Patient_Data.tbOutPatient WHERE IDNum = ?1 AND BillingDate IS NOT NULL;
