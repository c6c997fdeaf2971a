-- params: @IDNum, @DeptCode
-- A row when nothing more may be charged to the patient or cancelled from it: the admission's bill
-- is closed (its billing date is set), the out-patient visit was billed today (a visit billed on an
-- earlier day is open again for the day's charges), or the laboratory has cleared the patient for
-- discharge (its discharge notice to the laboratory carries a clearing date).
SELECT IDNum, BillingDate FROM Patient_Data.tbPatient WHERE IDNum = ?1 AND BillingDate IS NOT NULL
UNION ALL
SELECT IDNum, BillingDate FROM Patient_Data.tbOutPatient
WHERE IDNum = ?1 AND BillingDate IS NOT NULL AND date(BillingDate) = date(getdate())
UNION ALL
SELECT IDNum, ClearDate FROM Station.tbNurseDischargeNotice WHERE IDNum = ?1 AND RevenueID = 'LB' AND ClearDate IS NOT NULL;
