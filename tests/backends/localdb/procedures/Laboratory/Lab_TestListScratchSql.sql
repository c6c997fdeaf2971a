-- params: @From, @Marker = NULL
-- Test only: notes a marker row when one is given, then lists the scratch rows from a code on in code
-- order, each row counted (and refused when its code holds "BAD") as SQLite computes it.
INSERT INTO Laboratory.tbScratch (Code, Name) SELECT ?2, 'marker' WHERE ?2 IS NOT NULL;
SELECT Code, laboratory_fn_testlisted(Code) AS Listed FROM Laboratory.tbScratch
WHERE Code >= ?1 AND Name IS NOT 'marker'
ORDER BY Code;
