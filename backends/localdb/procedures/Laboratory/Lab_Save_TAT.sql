-- params: @ItemID, @InHours, @InMinutes, @OutHours, @OutMinutes, @Active, @UserID, @CutOff, @ResultCutOff
-- The turnaround time of one exam: a new row or the exam's row replaced. Empty hours or minutes
-- are stored as no value; an empty time as none.
INSERT INTO Laboratory.tbBuildTAT
    (itemid, InHours, InMinutes, OutHours, OutMinutes, Active, UserID, cutoff, resultcutoff, DateUpdated)
VALUES (?1, nullif(?2, '') + 0, nullif(?3, '') + 0, nullif(?4, '') + 0, nullif(?5, '') + 0, ?6 + 0, ?7,
        coalesce(?8, ''), coalesce(?9, ''), getdate())
ON CONFLICT (itemid) DO UPDATE SET
    InHours = excluded.InHours, InMinutes = excluded.InMinutes, OutHours = excluded.OutHours,
    OutMinutes = excluded.OutMinutes, Active = excluded.Active, UserID = excluded.UserID,
    cutoff = excluded.cutoff, resultcutoff = excluded.resultcutoff, DateUpdated = excluded.DateUpdated;
