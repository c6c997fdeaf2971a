-- params: @FormCode, @Description, @Active, @FormType, @ValueType
-- A result form format added under its code, or the one of that code changed.
INSERT INTO Laboratory.tbLab_BuildFormFormats (Code, Description, Active, FormType, ValueType)
VALUES (?1 + 0, ?2, ?3 + 0, coalesce(?4, ''), coalesce(?5, ''))
ON CONFLICT (Code) DO UPDATE SET
    Description = excluded.Description, Active = excluded.Active, FormType = excluded.FormType,
    ValueType = excluded.ValueType;
