-- params:
-- The bacteria build file's list: code, name, status letter, gram flags.
SELECT Code, Description, Status, GramPositive, GramNegative
FROM Build_File.tbCoBacteria
ORDER BY Code;
