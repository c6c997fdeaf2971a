#include "lab/charging/RequestWindowParts.h"

#include "lab/shared/globals.h"
#include "lab/shared/reportout.h"
#include "platform/settings.h"
#include "platform/vb.h"

#include <QComboBox>

namespace lab::charging {

void FillTransplantDialysisLists(QComboBox& transplant, QComboBox& dialysis) {
    transplant.clear();
    transplant.addItems({QStringLiteral("Non-Transplant"), QStringLiteral("Transplant")});
    transplant.setCurrentIndex(0);
    dialysis.clear();
    dialysis.addItems({QStringLiteral("None"), QStringLiteral("Pre-Dialysis"), QStringLiteral("Post-Dialysis")});
    dialysis.setCurrentIndex(0);
}

void ShowChargeSlip(const QString& idNumber, const QString& chargeSlip, const QString& caption) {
    const QVariantList params = {G().gstrAddress, QStringLiteral("Original Copy"), vb::Trim(idNumber), vb::Trim(chargeSlip)};
    if (modGlobal::OpenCrystalReport(platform::environment().programFolder() + QStringLiteral("\\LabChargeslip_NewFormat.rpt"),
                                     QStringLiteral("Laboratory"), params))
        modGlobal::ShowCrystalReport(false, caption, false);
}

}  // namespace lab::charging
