-- params: @Description
-- A row when a bacterium of that name exists.
SELECT Code FROM Build_File.tbCoBacteria WHERE Description = ?1 LIMIT 1;
