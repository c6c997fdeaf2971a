-- params: @Code, @ExamID, @Interpretation, @Active
-- A new interpretation under its code, or the text and flag of that code replaced. A code that
-- belongs to another exam (another workstation took the next code first) fails the save: a save
-- never takes over another exam's interpretation, nor is it reported saved when nothing was.
SELECT laboratory_fn_labraiseerror('The interpretation code ' || ?1 || ' belongs to another exam.')
WHERE EXISTS (SELECT 1 FROM Laboratory.tbLab_BuildInterpretations WHERE Code = ?1 + 0 AND ExamID <> ?2);
INSERT INTO Laboratory.tbLab_BuildInterpretations (Code, ExamID, Interpretation, Active)
VALUES (?1 + 0, ?2, ?3, ?4 + 0)
ON CONFLICT (Code) DO UPDATE SET
    Interpretation = excluded.Interpretation, Active = excluded.Active;
