/*
 * Fills the transplant and dialysis combo boxes the request windows share. Each box is cleared
 * first, so calling again adds no duplicate items.
 */
#include "lab/requests/RequestWindowParts.h"

#include <QComboBox>

namespace lab::requests {

void FillTransplantDialysisLists(QComboBox& transplant, QComboBox& dialysis) {
    transplant.clear();
    transplant.addItems({QStringLiteral("Non-Transplant"), QStringLiteral("Transplant")});
    transplant.setCurrentIndex(0);
    dialysis.clear();
    dialysis.addItems({QStringLiteral("None"), QStringLiteral("Pre-Dialysis"), QStringLiteral("Post-Dialysis")});
    dialysis.setCurrentIndex(0);
}

}  // namespace lab::requests
