-- params: @Code, @Name, @Kind = 'plain', @Count = 3, @Note = NULL
-- Test only: stores a row in the tests' scratch table and returns it with the defaults it was given.
INSERT INTO Laboratory.tbScratch (Code, Name) VALUES (?1, ?2);
SELECT Code, Name, ?3 AS Kind, ?4 AS Count, ?5 AS Note FROM Laboratory.tbScratch WHERE Code = ?1;
