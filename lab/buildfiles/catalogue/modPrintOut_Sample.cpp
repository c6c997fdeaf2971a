/*
 * Builds and launches each sample print-out of the result form formats, then picks which one a
 * format gets. A Sample record describes one print-out, and print turns it into a
 * modGlobal::ReportLaunch with no dialog and the LABORATORY database. The parameter and subreport
 * lists are produced by lambdas that capture copies of the record's values. ChooseSample maps a
 * form type, and for "H" and "P" also a value type, to a Choice that names the routine and the
 * text it is passed. Codes it does not match yield either an empty Choice or one with the message
 * flag set.
 */
#include "lab/buildfiles/catalogue/modPrintOut_Sample.h"

#include "lab/shared/globals.h"
#include "lab/shared/reportout.h"

#include <QStringList>
#include <QVariantList>

namespace modPrintOut_Sample {
namespace {

// The three heading layouts: Address gives the address and one empty string, Full gives the
// company, the address and three empty strings, and ReversedAddress gives an empty string and then
// the address.
enum class Heading { Address, Full, ReversedAddress };

// Filled by aggregate initialisation at each call site, so the field order matters; directPrint
// defaults to false and only the stool exam sets it through a seventh initialiser.
struct Sample {
    const char* file;
    Heading heading;
    QStringList extra;          // literal values after the heading
    QStringList subreports;     // each opened with `subParameters`
    // The same list is handed to every subreport named in subreports.
    QVariantList subParameters;
    const char* caption;
    bool directPrint = false;
};

// The heading values come first and the extra values are appended. For example, Histopath uses
// Full (five values) plus "X" and "False", giving seven parameters.
QVariantList headingOf(Heading h, const QStringList& extra) {
    // The globals are read each time the parameters callable runs, not when print is called.
    const auto& g = lab::G();
    QVariantList list;
    switch (h) {
    case Heading::Address: list = {g.gstrAddress, QString()}; break;
    case Heading::Full: list = {g.gstrCompany, g.gstrAddress, QString(), QString(), QString()}; break;
    case Heading::ReversedAddress: list = {QString(), g.gstrAddress}; break;
    }
    for (const QString& v : extra) list << v;
    return list;
}

// The heading and extra values are copied into locals before capture, so the callable does not
// depend on s, which is a temporary at every call site.
void print(const Sample& s) {
    modGlobal::ReportLaunch l;
    l.dialog = modGlobal::ReportDialog::None;
    l.fileName = QString::fromLatin1(s.file);
    l.database = QStringLiteral("LABORATORY");
    const Heading heading = s.heading;
    const QStringList extra = s.extra;
    l.parameters = [heading, extra] { return headingOf(heading, extra); };
    // Each subreport gets its own callable returning the same values. For example, the
    // pre-formatted sample opens six subreports, each given an empty string and "1".
    for (const QString& name : s.subreports) {
        const QVariantList values = s.subParameters;
        l.subreports.push_back({name, [values] { return values; }});
    }
    l.caption = QString::fromLatin1(s.caption);
    l.directPrint = s.directPrint;
    modGlobal::LaunchReport(l);
}

// A one-element list holding an empty string, used as the subreport values of the culture
// sensitivity and normal-values samples.
const QVariantList kEmpty{QString()};

}  // namespace

void PrintSampleAPTT() { print({"LabPrint_APTT.RPT", Heading::Address, {}, {}, {}, "APTT Result"}); }
void PrintSampleCrossmatch() { print({"LabPrint_Crossmatch.RPT", Heading::Full, {}, {}, {}, "Crossmatch Result"}); }
void PrintSampleFlowCytometry() {
    print({"LabPrint_FlowCytometry.RPT", Heading::Full, {}, {}, {}, "Flowcytometry Result"});
}
void PrintSampleHLAScreening() {
    print({"LabPrint_HLA_Screening.RPT", Heading::Full, {}, {}, {}, "HLA Antibody Screening Result"});
}
void PrintSampleHLASpecific() {
    print({"LabPrint_HLA_Specific.RPT", Heading::Full, {}, {}, {}, "HLA Antibody Specific Result"});
}
void PrintSampleCultureSensitivity() {
    print({"LabPrint_CS.RPT", Heading::ReversedAddress, {}, {QStringLiteral("Antibiotic")}, kEmpty, "Kirby - Bauer Method"});
}
void PrintSampleHistopath() {
    print({"LabPrint_Histopath.RPT", Heading::Full, {QStringLiteral("X"), QStringLiteral("False")}, {}, {},
           "Surgical Pathology / Cytology Report"});
}
void PrintSampleUrinalysis() { print({"LabPrint_Urinalysis.RPT", Heading::Address, {}, {}, {}, ""}); }
void PrintSampleWidal() { print({"LabPrint_Widal.RPT", Heading::Address, {}, {}, {}, ""}); }
void PrintSampleStoneAnalysis() {
    print({"LabPrint_StoneAnalysis.RPT", Heading::Full, {}, {}, {}, "Stone Analysis Result"});
}
void PrintSampleStoolExam() {
    print({"LabPrint_StoolExam.RPT", Heading::Address, {}, {}, {}, "Stool Analysis Result", true});
}
void PrintSamplePlaceholder(const QString&) {}
void PrintSamplePapSmear() {
    print({"LabPrint_Papsmear.RPT", Heading::Full, {}, {}, {}, "Department of Laboratory Medicine"});
}
void PrintSamplePreFormatted(const QString&) {
    print({"LabPrint_PreFormattedExams.RPT", Heading::Full, {},
           {QStringLiteral("ShortForm.rpt"), QStringLiteral("NormalValueFormat.rpt"), QStringLiteral("ConversionFactor.rpt"),
            QStringLiteral("SpecificColumn1.rpt"), QStringLiteral("SpecificColumn2.rpt"),
            QStringLiteral("NormalValueRangeFormat.rpt")},
           {QString(), QStringLiteral("1")}, "Department of Laboratory Medicine"});
}
void PrintSampleLupus() { print({"LabPrint_Lupus.RPT", Heading::Full, {}, {}, {}, "CYA Result"}); }
void PrintSampleWithNormalValues() {
    print({"LabPrint_With_NormalValues.RPT", Heading::Address, {}, {QStringLiteral("Conversion"), QStringLiteral("SI")},
           kEmpty, "Laboratory Result"});
}
void PrintSampleFecalysis(const QString& valueType) {
    if (valueType == QLatin1String("F"))
        print({"LabPrint_FecalOccult.RPT", Heading::Full, {}, {}, {}, "Clinical Microscopy Result"});
    else
        print({"LabPrint_Fecalysis.RPT", Heading::Address, {}, {}, {}, "Clinical Microscopy Result"});
}
void PrintSampleWithCutOff() { print({"LabPrint_WithCutOff.RPT", Heading::Address, {}, {}, {}, "Laboratory Result"}); }
void PrintSampleShortFormWithRemark() {
    print({"LabPrint_ShortFormWIthRemark.RPT", Heading::Full, {QStringLiteral("1")}, {}, {}, "Laboratory Result"});
}
void PrintSampleWithInterpretation() {
    print({"LabPrint_WithInterpretation.RPT", Heading::Full, {}, {}, {}, "Laboratory Result With Interpretation"});
}
void PrintSampleSemenAnalysis() {
    print({"LabPrint_SemenAnalysis.RPT", Heading::Address, {}, {}, {}, "Semen Analysis Report"});
}

namespace {

// Wraps a routine that takes no argument in a callable that ignores its text; the argument is left
// empty and message is false.
Choice run(const char* name, std::function<void()> routine) {
    return Choice{QString::fromLatin1(name), [routine](const QString&) { routine(); }, QString(), false};
}
Choice runWith(const char* name, std::function<void(const QString&)> routine, const QString& argument) {
    return Choice{QString::fromLatin1(name), std::move(routine), argument, false};
}
// A default Choice has an empty name, no routine and message false, so the caller has nothing to
// run and no message to show.
Choice nothing() { return Choice{}; }
// Also has an empty name and no routine, but the set flag tells the caller to show the no-printout
// message instead.
Choice noPrintOut() {
    Choice c;
    c.message = true;
    return c;
}
// Matches exactly and case-sensitively, so "" in the list matches an empty value type.
bool oneOf(const QString& text, std::initializer_list<const char*> values) {
    for (const char* v : values)
        if (text == QLatin1String(v)) return true;
    return false;
}

}  // namespace

// Tests run top to bottom and the first match wins. With "H" and "" the APTT sample is chosen.
// With "H" and "F" the semen analysis sample is chosen before the fecalysis test is reached, so
// from here the fecalysis routine only ever receives "T", "E" or "O" and prints the routine
// layout.
Choice ChooseSample(const QString& f, const QString& v) {
    if (f == QLatin1String("E")) {
        if (v == QLatin1String("1")) return run("PrintSampleHLAScreening", PrintSampleHLAScreening);
        if (v == QLatin1String("2")) return run("PrintSampleHLASpecific", PrintSampleHLASpecific);
        // An unmatched value under "E" yields an empty Choice, while unmatched values under "H"
        // and "P" yield the message.
        return nothing();
    }
    if (f == QLatin1String("F")) return run("PrintSampleFlowCytometry", PrintSampleFlowCytometry);
    if (f == QLatin1String("G")) return run("PrintSampleCrossmatch", PrintSampleCrossmatch);
    if (f == QLatin1String("H")) {
        if (oneOf(v, {"A", ""})) return run("PrintSampleAPTT", PrintSampleAPTT);
        if (v == QLatin1String("C")) return run("PrintSampleStoneAnalysis", PrintSampleStoneAnalysis);
        if (v == QLatin1String("F")) return run("PrintSampleSemenAnalysis", PrintSampleSemenAnalysis);
        if (v == QLatin1String("H")) return run("PrintSampleHistopath", PrintSampleHistopath);
        if (v == QLatin1String("L")) return run("PrintSampleLupus", PrintSampleLupus);
        if (v == QLatin1String("P")) return run("PrintSamplePapSmear", PrintSamplePapSmear);
        if (v == QLatin1String("U")) return run("PrintSampleUrinalysis", PrintSampleUrinalysis);
        if (oneOf(v, {"T", "E", "O"})) return runWith("PrintSampleFecalysis", PrintSampleFecalysis, v);
        if (v == QLatin1String("2")) return run("PrintSampleWithInterpretation", PrintSampleWithInterpretation);
        if (v == QLatin1String("S")) return run("PrintSampleStoolExam", PrintSampleStoolExam);
        return noPrintOut();
    }
    if (f == QLatin1String("P")) {
        // The argument passed here is the form type "P", not the value type.
        if (oneOf(v, {"2", "3", "4", "6"})) return runWith("PrintSamplePreFormatted", PrintSamplePreFormatted, f);
        if (oneOf(v, {"1", "7", "8", "B"})) return run("PrintSampleWithNormalValues", PrintSampleWithNormalValues);
        if (v == QLatin1String("5")) return run("PrintSampleWithCutOff", PrintSampleWithCutOff);
        if (v == QLatin1String("D")) return run("PrintSampleShortFormWithRemark", PrintSampleShortFormWithRemark);
        return noPrintOut();
    }
    if (f == QLatin1String("X")) return run("PrintSampleHistopath", PrintSampleHistopath);
    // The name is set, so the caller gets a named routine even though it prints nothing.
    if (f == QLatin1String("U")) return runWith("PrintSamplePlaceholder", PrintSamplePlaceholder, QString());
    if (f == QLatin1String("J")) return run("PrintSampleCultureSensitivity", PrintSampleCultureSensitivity);
    if (oneOf(f, {"2", "3", "4", "6"})) return runWith("PrintSamplePreFormatted", PrintSamplePreFormatted, f);
    if (oneOf(f, {"1", "7", "8", "B"})) return run("PrintSampleWithNormalValues", PrintSampleWithNormalValues);
    if (f == QLatin1String("5")) return run("PrintSampleWithCutOff", PrintSampleWithCutOff);
    if (f == QLatin1String("D")) return run("PrintSampleShortFormWithRemark", PrintSampleShortFormWithRemark);
    if (f == QLatin1String("W")) return run("PrintSampleWidal", PrintSampleWidal);
    return noPrintOut();
}

}  // namespace modPrintOut_Sample
