-- Demo discounts: the statutory senior-citizen discount, the social-service discount by class,
-- and the employee discounts on laboratory exams; one senior citizen's out-patient visit carries it.

INSERT INTO Radiology.tbRadioDiscountRates (RevenueID, DiscType, MSSClassification, Percentage)
VALUES
    ('LB', 'SM', '', 20),
    ('LB', 'QF', '', 10),
    ('LB', 'QF', 'C1', 50),
    ('LB', 'QF', 'C2', 30),
    ('LB', 'GE', '', 10),
    ('LB', 'GD', '', 5),
    ('LB', 'KE', '', 50),
    ('LB', 'KD', '', 25);

INSERT INTO Radiology.tbRadioDiscountType (HospNum, IDNum, DiscType)
SELECT v.HospNum, v.IDNum, 'SM'
FROM Patient_Data.tbOutPatient v
WHERE v.HospNum = (SELECT HospNum FROM Patient_Data.tbMaster
                   WHERE BirthDate IS NOT NULL AND BirthDate <= '1960-12-31' ORDER BY HospNum LIMIT 1)
LIMIT 1;

-- The beyond-regular-hours mark-up is charged outside the regular hours from BRHStartTime to
-- BRHEndTime: the laboratory's regular hours run from six in the morning to five in the afternoon.
UPDATE Laboratory.tbLabMarkUpOptions SET BRHStartTime = '06:00:00 AM', BRHEndTime = '05:00:00 PM';
