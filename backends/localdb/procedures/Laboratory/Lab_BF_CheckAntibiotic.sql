-- params: @Description
-- A row when an antibiotic of that name exists.
SELECT Code FROM Build_File.tbCoAntibiotic WHERE Description = ?1 LIMIT 1;
