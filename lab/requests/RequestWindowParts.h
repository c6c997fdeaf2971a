// What the request entry windows and the request form window offer alike.
#pragma once

class QComboBox;

namespace lab::requests {

// The transplant ("Non-Transplant", "Transplant") and dialysis ("None", "Pre-Dialysis",
// "Post-Dialysis") lists, each with its first item chosen.
void FillTransplantDialysisLists(QComboBox& transplant, QComboBox& dialysis);

}  // namespace lab::requests
