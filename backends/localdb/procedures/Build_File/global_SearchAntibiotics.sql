-- params: @Search, @Mode
-- The antibiotics as a code list: code, description and status letter, by code. The antibiotics
-- whose description begins with the search text; mode 1 lists the inactive ones too, any other
-- mode only the active.
SELECT Code, Description, Status
FROM Build_File.tbCoAntibiotic
WHERE Description LIKE ?1 || '%' AND (?2 + 0 = 1 OR Status = 'A')
ORDER BY Code;
