/*
 * Keeps the three pricing records in one lazily created Instances holder and creates each record
 * on its first access. A globals reset replaces the holder's contents, so the next access builds
 * fresh records. The two modGlobal helpers load an exam into their own record and add its mark-up
 * percentage to a price.
 */
#include "lab/pricing/pricing.h"

#include "lab/shared/globals.h"

#include <memory>

namespace lab {
namespace {

struct Instances {
    std::unique_ptr<clsLoadExam> loadExam;
    std::unique_ptr<clsLoadExam> loadExamSurcharge;
    std::unique_ptr<clsDateSettings> dateSettings;
};

Instances& instances() {
    // The lambda runs once, which registers the reset callback only once.
    static Instances* i = [] {
        auto* p = new Instances();
        onGlobalsReset([p] { *p = Instances(); });
        return p;
    }();
    return *i;
}

}  // namespace

clsLoadExam& gobjLoadExam() {
    auto& p = instances().loadExam;
    if (!p) p = std::make_unique<clsLoadExam>();
    return *p;
}

clsLoadExam& gobjLoadExamSurcharge() {
    auto& p = instances().loadExamSurcharge;
    if (!p) p = std::make_unique<clsLoadExam>();
    return *p;
}

clsDateSettings& gobjDateSettings() {
    auto& p = instances().dateSettings;
    if (!p) p = std::make_unique<clsDateSettings>();
    return *p;
}

// Only the plain exam record is released; the surcharge and date records persist.
void releaseLoadExam() { instances().loadExam.reset(); }

}  // namespace lab

namespace modGlobal {

using lab::clsLoadExam;
using lab::G;
using lab::gobjDateSettings;
using lab::gobjLoadExam;
using lab::gobjLoadExamSurcharge;

platform::Money ComputeSurchargedPrice(const QString& examID, platform::Money price, const QString& patientType) {
    // Example: price 100 with a 12.5 mark-up gives 100 + 12.5 = 112.5, unrounded, and the flag is
    // set.
    if (gobjDateSettings().WithSurcharge(examID, patientType)) {
        clsLoadExam& exam = gobjLoadExamSurcharge();
        exam.LoadExam(examID);
        G().gblnSurchargeApplied = true;
        return price + price.percent(exam.MarkupPercentage());
    }
    G().gblnSurchargeApplied = false;
    // Without a surcharge the flag is cleared and only the rounded price is returned; no exam is
    // loaded.
    return price.rounded(2);
}

platform::Money ApplyExamMarkup(platform::Money price, const QString& examID) {
    clsLoadExam& exam = gobjLoadExam();
    exam.LoadExam(examID);
    return price + price.percent(exam.MarkupPercentage());
}

}  // namespace modGlobal
