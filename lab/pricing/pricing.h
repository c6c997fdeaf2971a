// The application-wide pricing records and the two pricing helpers that add an exam's surcharge or
// automatic mark-up to a price.
//
// `gobjLoadExam()`, `gobjLoadExamSurcharge()` and `gobjDateSettings()` create their instance on
// first use. The entry windows release `gobjLoadExam` when they close (`releaseLoadExam`), so that
// the next use starts from an empty record on the connection of that moment.
#pragma once

#include "lab/pricing/clsDateSettings.h"
#include "lab/pricing/clsLoadExam.h"
#include "platform/money.h"

#include <QString>

namespace lab {

clsLoadExam& gobjLoadExam();
clsLoadExam& gobjLoadExamSurcharge();
clsDateSettings& gobjDateSettings();
void releaseLoadExam();

}  // namespace lab

// The two pricing helpers of the shared module that need the exam record.
namespace modGlobal {

// When the exam carries a surcharge for the patient type ("I" or "O"): loads it into
// gobjLoadExamSurcharge, sets gblnSurchargeApplied and answers price + price x MarkupPercentage / 100
// (not rounded to cents). Otherwise clears gblnSurchargeApplied and answers the price rounded to
// cents as "0.00" rounds.
platform::Money ComputeSurchargedPrice(const QString& examID, platform::Money price, const QString& patientType);
// Loads the exam into gobjLoadExam and answers price + price x MarkupPercentage / 100, not rounded.
platform::Money ApplyExamMarkup(platform::Money price, const QString& examID);

}  // namespace modGlobal
