-- params: @Search, @Mode
-- The amoeba list: code, description and status letter, in the order of the codes' numbers. The
-- codes whose description begins with the search text; mode 1 lists the inactive ones too, any
-- other mode only the active.
SELECT amoebaid, Description, Status
FROM Build_File.tbCoamoeba
WHERE Description LIKE ?1 || '%' AND (?2 + 0 = 1 OR Status = 'A')
ORDER BY CAST(amoebaid AS INTEGER), amoebaid;
