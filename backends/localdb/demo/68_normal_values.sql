-- Demo rows of the normal values build files: the normal values of the common chemistry and
-- hematology exams by age group (with their converted SI values), and the normal values per
-- reagent kit of the two chemistry exams run on the analyser.

INSERT INTO Laboratory.tbLab_BuildAgeNValues
    (AgeCode, ExamID, Age, MinValue, MaxValue, RangeValue, Unit, ConvMinValue, ConvMaxValue, ConvRangeValue,
     ConvFactor, ConvUnit, Operator, Status, SortOrder)
VALUES
    (1, '2001', 'NEWBORN (0 - 28 DAYS)', '40', '60', '40 - 60', 'mg/dL', '2.2', '3.3', '2.2 - 3.3', '0.0555', 'mmol/L', '*', '1', 1),
    (2, '2001', 'CHILD (1 - 12 YEARS)', '60', '100', '60 - 100', 'mg/dL', '3.3', '5.6', '3.3 - 5.6', '0.0555', 'mmol/L', '*', '1', 2),
    (3, '2001', 'ADULT (13 YEARS AND ABOVE)', '70', '110', '70 - 110', 'mg/dL', '3.9', '6.1', '3.9 - 6.1', '0.0555', 'mmol/L', '*', '1', 3),
    (4, '2002', 'CHILD (1 - 12 YEARS)', '0.3', '0.7', '0.3 - 0.7', 'mg/dL', '27', '62', '27 - 62', '88.4', 'umol/L', '*', '1', 1),
    (5, '2002', 'ADULT (13 YEARS AND ABOVE)', '0.6', '1.3', '0.6 - 1.3', 'mg/dL', '53', '115', '53 - 115', '88.4', 'umol/L', '*', '1', 2),
    (6, '1002', 'NEWBORN (0 - 28 DAYS)', '100', '450', '100 - 450', 'x10^3/uL', '100', '450', '100 - 450', '1', 'x10^9/L', '*', '1', 1),
    (7, '1002', 'ADULT (13 YEARS AND ABOVE)', '150', '400', '150 - 400', 'x10^3/uL', '150', '400', '150 - 400', '1', 'x10^9/L', '*', '1', 2),
    (8, '2004', 'ADULT (13 YEARS AND ABOVE)', '', '200', '< 200', 'mg/dL', '', '5.2', '< 5.2', '0.0259', 'mmol/L', '*', '1', 1);

INSERT INTO Build_File.tbCoLabReagentValues
    (Code, ExamCode, ReagentCode, MinValue, MaxValue, MaleMinValue, MaleMaxValue, FemaleMinValue, FemaleMaxValue,
     SIUnit, ConvUnit, Factor, Status, FormType, ValueType, FormCode, UserID)
VALUES
    (1, '2001', '3', '3.9', '6.1', '3.9', '6.1', '3.9', '6.1', 'mmol/L', 'mg/dL', '18.0', 1, 'S', 'N', '1', 'ADMIN'),
    (2, '2002', '4', '53', '115', '62', '115', '53', '97', 'umol/L', 'mg/dL', '0.0113', 1, 'S', 'N', '1', 'ADMIN'),
    (3, '1001', '5', '4.5', '11.0', '4.5', '11.0', '4.5', '11.0', 'x10^9/L', 'x10^3/uL', '1', 0, 'T', 'N', '2', 'ADMIN');
