-- Demo rows of request entry: the PhilHealth membership of the admitted patients that the
-- in-patient entry window shows.

INSERT INTO Radiology.tbRadioPHMembership (IDNum, PHICDescription)
VALUES
    ('2612015', 'MEMBER - EMPLOYED (PRIVATE)'),
    ('2612004', 'DEPENDENT - SPOUSE'),
    ('2612009', 'MEMBER - SENIOR CITIZEN'),
    ('2612018', 'DEPENDENT - CHILD'),
    ('2612012', 'MEMBER - INDIVIDUALLY PAYING');
