-- params: @Mode, @SearchText
-- Active doctors whose code or last name begins with the search text, by name. Mode '2':
-- pathologists only; mode '1': every doctor. Columns 3 to 5 lay out the name.
SELECT DoctorID, Specialty, LastName, FirstName, MiddleName
FROM Build_File.tbCoDoctor
WHERE Active = 1
  AND (?1 <> '2' OR IsPathologist = 1)
  AND ((DoctorID BETWEEN like_prefix(?2) AND like_prefix(?2) || char(1114111) AND DoctorID LIKE ?2 || '%')
       OR (LastName BETWEEN like_prefix(?2) AND like_prefix(?2) || char(1114111) AND LastName LIKE ?2 || '%'))
ORDER BY LastName, FirstName, DoctorID;
