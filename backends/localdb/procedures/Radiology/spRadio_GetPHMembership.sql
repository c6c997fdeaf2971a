-- params: @IDNum
-- The PhilHealth membership text of a visit; no row when none is recorded.
SELECT PHICDescription FROM Radiology.tbRadioPHMembership WHERE IDNum = ?1;
