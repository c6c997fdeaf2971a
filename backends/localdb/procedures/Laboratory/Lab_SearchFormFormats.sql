-- params: @Mode, @SearchText
-- The result form formats by code: mode '1' all of them, mode '0' those whose description begins
-- with the text. Code, description, form type, value type and the active flag as True or False.
SELECT Code AS FormCode, Description, FormType, ValueType,
       CASE WHEN Active <> 0 THEN 'True' ELSE 'False' END AS Active
FROM Laboratory.tbLab_BuildFormFormats
WHERE ?1 = '1' OR Description LIKE ?2 || '%'
ORDER BY Code;
