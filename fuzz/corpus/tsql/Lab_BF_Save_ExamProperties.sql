-- params: @LabExamID, @LabExam, @ShortName, @SectionID, @RateA, @RateB, @RateC, @RateD, @RateE, @ProfFeeA, @ProfFeeB, @ProfFeeC, @ProfFeeD, @ProfFeeE, @FixRate, @Status, @MedicareType, @Common, @Classification, @Confidential, @ISOCode, @ProcedureType, @OpenQuantity, @OpenProfFee, @IsProcedure, @AutoMarkUp, @Form, @ProfID1, @LabGrp, @HolidayMarkUp, @WithPF, @SupplementalExamID, @ResultName, @WithReagent, @Detail, @MarkupPercentage, @MaxQty, @EditNurseRequest, @PathoSelection, @WholePage, @UserID
-- The exam master build file's save: adds the exam under its code or updates every property of
-- the one stored there. Status 'A' is stored as 'Active', the value the price list, the code
-- look-ups and the entry windows read; 'I' marks an exam no longer in use. Empty amounts count as 0;
-- the supplemental report's name is taken from the exam master.
INSERT INTO Build_File.tbCoLabExam
    (LabExamID, LabExam, ShortName, SectionID, RateA, RateB, RateC, RateD, RateE,
     ProfFeeA, ProfFeeB, ProfFeeC, ProfFeeD, ProfFeeE, FixRate, Status, MedicareType, Common,
     Classification, Confidential, ISOCode, ProcedureType, OpenQuantity, OpenProfFee, IsProcedure,
     AutoMarkUp, Form, ProfID1, LabGrp, HolidayMarkUp, WithPF, SupplementalExamID, SupplementalExam,
     ResultName, WithReagent, Detail, MarkupPercentage, MaxQty, EditNurseRequest, PathoSelection,
     WholePage, UserID)
VALUES
    (?1, ?2, ?3, ?4,
     coalesce(nullif(trim(?5), ''), 0) + 0, coalesce(nullif(trim(?6), ''), 0) + 0,
     coalesce(nullif(trim(?7), ''), 0) + 0, coalesce(nullif(trim(?8), ''), 0) + 0,
     coalesce(nullif(trim(?9), ''), 0) + 0,
     coalesce(nullif(trim(?10), ''), 0) + 0, coalesce(nullif(trim(?11), ''), 0) + 0,
     coalesce(nullif(trim(?12), ''), 0) + 0, coalesce(nullif(trim(?13), ''), 0) + 0,
     coalesce(nullif(trim(?14), ''), 0) + 0,
     ?15, CASE WHEN ?16 = 'I' THEN 'I' ELSE 'Active' END, ?17, ?18, ?19, ?20, ?21, ?22,
     ?23 + 0, ?24 + 0, ?25 + 0, ?26, ?27, ?28, ?29, ?30 + 0, ?31 + 0, ?32,
     coalesce((SELECT x.LabExam FROM Build_File.tbCoLabExam x WHERE x.LabExamID = ?32), ''),
     ?33, ?34 + 0, ?35 + 0, ?36 + 0, ?37 + 0, ?38, ?39, ?40, ?41)
ON CONFLICT (LabExamID) DO UPDATE SET
    LabExam = excluded.LabExam, ShortName = excluded.ShortName, SectionID = excluded.SectionID,
    RateA = excluded.RateA, RateB = excluded.RateB, RateC = excluded.RateC, RateD = excluded.RateD,
    RateE = excluded.RateE, ProfFeeA = excluded.ProfFeeA, ProfFeeB = excluded.ProfFeeB,
    ProfFeeC = excluded.ProfFeeC, ProfFeeD = excluded.ProfFeeD, ProfFeeE = excluded.ProfFeeE,
    FixRate = excluded.FixRate, Status = excluded.Status, MedicareType = excluded.MedicareType,
    Common = excluded.Common, Classification = excluded.Classification,
    Confidential = excluded.Confidential, ISOCode = excluded.ISOCode,
    ProcedureType = excluded.ProcedureType, OpenQuantity = excluded.OpenQuantity,
    OpenProfFee = excluded.OpenProfFee, IsProcedure = excluded.IsProcedure,
    AutoMarkUp = excluded.AutoMarkUp, Form = excluded.Form, ProfID1 = excluded.ProfID1,
    LabGrp = excluded.LabGrp, HolidayMarkUp = excluded.HolidayMarkUp, WithPF = excluded.WithPF,
    SupplementalExamID = excluded.SupplementalExamID, SupplementalExam = excluded.SupplementalExam,
    ResultName = excluded.ResultName, WithReagent = excluded.WithReagent, Detail = excluded.Detail,
    MarkupPercentage = excluded.MarkupPercentage, MaxQty = excluded.MaxQty,
    EditNurseRequest = excluded.EditNurseRequest, PathoSelection = excluded.PathoSelection,
    WholePage = excluded.WholePage, UserID = excluded.UserID;
