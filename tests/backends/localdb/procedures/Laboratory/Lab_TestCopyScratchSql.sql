-- params: @FromCode, @Suffix
-- Test only: one statement that copies the scratch rows from a code on, in code order, under their
-- code with a suffix, so that it fails after its first row where a copied code is already taken.
INSERT INTO Laboratory.tbScratch (Code, Name)
SELECT Code || ?2, 'copied' FROM Laboratory.tbScratch WHERE Code >= ?1 ORDER BY Code;
