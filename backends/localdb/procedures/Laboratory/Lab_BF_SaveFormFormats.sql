-- params: @ExamID, @FormType, @ValueType, @DescriptiveMinValue, @DescriptiveMaxValue, @AdditionalDescription, @MaleMinValue, @MaleMaxValue, @FeMaleMinValue, @FeMaleMaxValue, @cuUnit, @siUnit, @ConversionFactor, @PromptData, @Remarks, @PromptData2, @DefaultValue, @Operator, @UserID
-- An exam's result form format and result definition. Numbers come as their text; an empty one
-- is stored as 0.
UPDATE Build_File.tbCoLabExam SET
    FormType = coalesce(?2, ''), ValueType = coalesce(?3, ''),
    DescriptiveMinValue = coalesce(?4, ''), DescriptiveMaxValue = coalesce(?5, ''),
    AdditionalDescription = coalesce(?6, ''),
    MaleMinValue = coalesce(nullif(?7, ''), 0) + 0, MaleMaxValue = coalesce(nullif(?8, ''), 0) + 0,
    FeMaleMinValue = coalesce(nullif(?9, ''), 0) + 0, FeMaleMaxValue = coalesce(nullif(?10, ''), 0) + 0,
    cuUnit = coalesce(?11, ''), siUnit = coalesce(?12, ''),
    ConversionFactor = coalesce(nullif(?13, ''), 0) + 0,
    PromptData = coalesce(?14, ''), Remarks = coalesce(?15, ''), PromptData2 = coalesce(?16, ''),
    DefaultValue = ?17, Operator = ?18, UserID = ?19
WHERE LabExamID = ?1;
