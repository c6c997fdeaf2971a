-- params: @HospNum, @IDNum
-- DiscType: the discount type of the visit; no row when the visit has none.
SELECT DiscType FROM Radiology.tbRadioDiscountType WHERE HospNum = ?1 AND IDNum = ?2;
