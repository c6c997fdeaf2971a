// The sample print-outs of the result form formats: each opens its layout's report from the
// reports folder with the hospital's heading and empty values for the rest, so that the sample
// carries no patient's data, and previews it (the stool sample goes straight to the printer).
// ChooseSample is the rule by which the form formats window picks one from a format's form type
// and value type, compared exactly as they stand.
#pragma once

#include <QString>

#include <functional>

namespace modPrintOut_Sample {

void PrintSampleAPTT();
void PrintSampleCrossmatch();
void PrintSampleFlowCytometry();
void PrintSampleHLAScreening();
void PrintSampleHLASpecific();
void PrintSampleCultureSensitivity();
void PrintSampleHistopath();
void PrintSampleUrinalysis();
void PrintSampleWidal();
void PrintSampleStoneAnalysis();
void PrintSampleStoolExam();
// Does nothing: the formats it stands for print no sample.
void PrintSamplePlaceholder(const QString& text);
void PrintSamplePapSmear();
// The text is not used.
void PrintSamplePreFormatted(const QString& formType);
void PrintSampleLupus();
void PrintSampleWithNormalValues();
// "F" prints the fecal occult blood sample, any other value type the routine fecalysis.
void PrintSampleFecalysis(const QString& valueType);
void PrintSampleWithCutOff();
void PrintSampleShortFormWithRemark();
void PrintSampleWithInterpretation();
void PrintSampleSemenAnalysis();

// What a format prints: a routine (named, with the text it is given), nothing at all, or the
// "No printout available for this result." message.
struct Choice {
    QString name;  // "PrintSampleAPTT"; empty when nothing is printed
    std::function<void(const QString&)> routine;
    QString argument;
    bool message = false;
};
Choice ChooseSample(const QString& formType, const QString& valueType);

}  // namespace modPrintOut_Sample
