-- Demo users of the stand-in log-in. Their passwords are set at the first start (the
-- administrator's chosen password is hashed for each of them); until then nobody can sign in.
-- ADMIN: administrator, every right letter and every right code of the laboratory ("3") and of
--        administration ("00")
-- MT01:  medical technologist, letters E F; may give the supervisor's clearance (right 1 of "3")
--        and approve a cancellation of requests (right 11 of "3", the cancellation windows' prompt)
-- RC01:  receptionist, letter C
-- ST01:  bound to one station: works in the sections that station grants

INSERT INTO Password.tbPasswordMaster (EmployeeID, UserID, LastName, FirstName, MiddleName, Initial, Station, DeptCode, PasswordHash, Active) VALUES
    ('ADMIN', 'ADMIN', 'Dalisay', 'Amelia', 'Reyes', 'ARD', 'ALL', '3', NULL, 1),
    ('MT01', 'MT01', 'Villaran', 'Teodoro', 'Santos', 'TSV', '3', '3', NULL, 1),
    ('RC01', 'RC01', 'Magbanua', 'Rosalind', 'Cruz', 'RCM', '3', '3', NULL, 1),
    ('ST01', 'ST01', 'Ocampo', 'Severino', 'Lim', 'SLO', 'LAB1', '3', NULL, 1);

INSERT INTO Password.tbPasswordRightLetters (EmployeeID, RightLetter) VALUES
    ('ADMIN', 'A'), ('ADMIN', 'B'), ('ADMIN', 'C'), ('ADMIN', 'D'), ('ADMIN', 'E'), ('ADMIN', 'F'),
    ('ADMIN', 'G'), ('ADMIN', 'J'), ('ADMIN', 'S'),
    ('MT01', 'E'), ('MT01', 'F'),
    ('RC01', 'C'),
    ('ST01', 'E');

-- Right codes 1 to 12 of both departments for the administrator.
INSERT INTO Password.tbPasswordRights (EmployeeID, DeptCode, RightCode) VALUES
    ('ADMIN', '3', '1'), ('ADMIN', '3', '2'), ('ADMIN', '3', '3'), ('ADMIN', '3', '4'),
    ('ADMIN', '3', '5'), ('ADMIN', '3', '6'), ('ADMIN', '3', '7'), ('ADMIN', '3', '8'),
    ('ADMIN', '3', '9'), ('ADMIN', '3', '10'), ('ADMIN', '3', '11'), ('ADMIN', '3', '12'),
    ('ADMIN', '00', '1'), ('ADMIN', '00', '2'), ('ADMIN', '00', '3'), ('ADMIN', '00', '4'),
    ('ADMIN', '00', '5'), ('ADMIN', '00', '6'), ('ADMIN', '00', '7'), ('ADMIN', '00', '8'),
    ('ADMIN', '00', '9'), ('ADMIN', '00', '10'), ('ADMIN', '00', '11'), ('ADMIN', '00', '12'),
    ('MT01', '3', '1'), ('MT01', '3', '11');
