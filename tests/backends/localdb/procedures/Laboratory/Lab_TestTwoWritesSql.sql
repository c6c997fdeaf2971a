-- params: @Code, @SecondCode
-- Test only: two statements, the second of which fails where its code is already taken.
INSERT INTO Laboratory.tbScratch (Code, Name) VALUES (?1, 'two writes');
INSERT INTO Laboratory.tbScratch (Code, Name) VALUES (?2, 'two writes');
