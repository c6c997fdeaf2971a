-- params: @Search, @Mode
-- The ova and parasites list: code, description, class and status letter, in the order of the
-- codes' numbers. The codes whose description begins with the search text; mode 1 lists the
-- inactive ones too, any other mode only the active.
SELECT ovaid, Description, Class, Status
FROM Build_File.tbCoova
WHERE Description LIKE ?1 || '%' AND (?2 + 0 = 1 OR Status = 'A')
ORDER BY CAST(ovaid AS INTEGER), ovaid;
