-- params: @RevenueID, @ItemID, @DiscType, @MSSClassification
-- The price of an item of a revenue centre (the laboratory's exams at their rate A, other centres
-- from billing's listing), the discount of the discount type (a row for the patient's social-service
-- class before the general one) and the net amount. No row for an unknown item.
WITH item(Price) AS (
    SELECT RateA FROM Build_File.tbCoLabExam WHERE ?1 = 'LB' AND LabExamID = ?2
    UNION ALL
    SELECT Rate FROM Billing.tbBillExamListing WHERE ?1 <> 'LB' AND RevenueID = ?1 AND ItemID = ?2
),
pct(Percentage) AS (
    SELECT coalesce((SELECT Percentage FROM Radiology.tbRadioDiscountRates
                     WHERE RevenueID = ?1 AND DiscType = ?3 AND MSSClassification IN (coalesce(?4, ''), '')
                     ORDER BY MSSClassification DESC LIMIT 1), 0)
)
SELECT i.Price,
       round(i.Price * p.Percentage / 100.0, 2) AS Discount,
       i.Price - round(i.Price * p.Percentage / 100.0, 2) AS NetAmount
FROM (SELECT Price FROM item LIMIT 1) i CROSS JOIN pct p;
