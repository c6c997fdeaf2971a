// What the request entry windows and the request form window offer alike.
#pragma once

#include "platform/database.h"

#include <QString>

#include <optional>

class QComboBox;
class QLineEdit;

namespace lab::charging {

// The transplant ("Non-Transplant", "Transplant") and dialysis ("None", "Pre-Dialysis",
// "Post-Dialysis") lists, each with its first item chosen.
void FillTransplantDialysisLists(QComboBox& transplant, QComboBox& dialysis);

// The original copy of charge slip `chargeSlip` of the admission or visit `idNumber`, shown in the
// report viewer under `caption`: false when it could not be, after the report output said why.
// `readFirst` reads the slip's first page before the viewer opens, so that a failing read is thrown
// to the caller instead of being said by the viewer.
bool ShowChargeSlip(const QString& idNumber, const QString& chargeSlip, const QString& caption, bool readFirst = false);

// The package `typed` names, looked up among the laboratory's codes: it must be a packaged exam
// (form "K"). A code not found or not a package is said, and nothing is returned.
struct PackagePick {
    QString code;
    QString name;
};
std::optional<PackagePick> LookUpPackage(const QString& typed);

// The member exams of package `box` holds, in the package's order. A package without a profile, or
// without members (then the box is emptied and takes the focus), is said, and nothing is returned.
std::optional<platform::Recordset> PackageMembers(QLineEdit& box);

// The last name of the laboratory's default pathologist (the first the database names), empty when
// none is set. Kept for the entry windows' callers to come; no step of theirs asks it today.
QString DefaultPathologist();

}  // namespace lab::charging
