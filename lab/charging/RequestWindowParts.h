// What the request entry windows and the request form window offer alike.
#pragma once

#include <QString>

class QComboBox;

namespace lab::charging {

// The transplant ("Non-Transplant", "Transplant") and dialysis ("None", "Pre-Dialysis",
// "Post-Dialysis") lists, each with its first item chosen.
void FillTransplantDialysisLists(QComboBox& transplant, QComboBox& dialysis);

// The original copy of charge slip `chargeSlip` of the admission or visit `idNumber`, shown in the
// report viewer under `caption`.
void ShowChargeSlip(const QString& idNumber, const QString& chargeSlip, const QString& caption);

}  // namespace lab::charging
