-- params: @Code, @ExamID, @Interpretation, @Active
-- A new interpretation under its code, or the text and flag of that code replaced. A code that
-- belongs to another exam is left alone: a save never takes over another exam's interpretation.
INSERT INTO Laboratory.tbLab_BuildInterpretations (Code, ExamID, Interpretation, Active)
VALUES (?1 + 0, ?2, ?3, ?4 + 0)
ON CONFLICT (Code) DO UPDATE SET
    Interpretation = excluded.Interpretation, Active = excluded.Active
WHERE tbLab_BuildInterpretations.ExamID = excluded.ExamID;
