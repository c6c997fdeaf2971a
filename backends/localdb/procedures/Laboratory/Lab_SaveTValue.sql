-- params: @Code, @MinValue, @MaxValue, @Unit, @Remarks, @Reference, @FormType, @TValue, @CutOffCode, @UserID
-- The threshold of an exam: a new row or the exam's row replaced.
INSERT INTO Laboratory.TBLAB_BUILDTVALUES
    (Code, MinValue, MaxValue, Unit, Remarks, Reference, FormType, TValue, CutOffCode, UserID, DateUpdated)
VALUES (?1, coalesce(?2, ''), coalesce(?3, ''), coalesce(?4, ''), coalesce(?5, ''), coalesce(?6, ''),
        coalesce(?7, ''), ?8, coalesce(?9, ''), ?10, getdate())
ON CONFLICT (Code) DO UPDATE SET
    MinValue = excluded.MinValue, MaxValue = excluded.MaxValue, Unit = excluded.Unit, Remarks = excluded.Remarks,
    Reference = excluded.Reference, FormType = excluded.FormType, TValue = excluded.TValue,
    CutOffCode = excluded.CutOffCode, UserID = excluded.UserID, DateUpdated = excluded.DateUpdated;
