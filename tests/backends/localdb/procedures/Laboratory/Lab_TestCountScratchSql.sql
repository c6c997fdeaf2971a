-- params: @From
-- Test only: one statement listing the scratch rows from a code on in code order, each row counted as
-- SQLite computes it.
SELECT Code, laboratory_fn_testlisted(Code) AS Listed FROM Laboratory.tbScratch WHERE Code >= ?1 ORDER BY Code;
