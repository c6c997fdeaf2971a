/*
 * Two screens of microbe codes, both MicrobeListWindow with no code of their own: each constructor
 * passes one fixed settings record, and the base does all listing, checking and saving from those
 * values. Each record holds the window's object name and title, three Lab_BF_ procedure names, a
 * table, a heading, an "already exists" message with its caption, a flag and six numbers.
 */
#include "lab/buildfiles/reference/frmBuildAntibiotic.h"

namespace lab {

// The antibiotic record differs from the bacteria record in its names and texts, its flag (true
// rather than false) and its fourth number (1500 rather than 0).
frmBuildAntibiotic::frmBuildAntibiotic(QWidget* parent)
    : MicrobeListWindow({QStringLiteral("frmBuildAntibiotic"), QStringLiteral("Build Laboratory Antiobiotics"),
                         QStringLiteral("Lab_BF_SearchAntibiotic"), QStringLiteral("Lab_BF_CheckAntibiotic"),
                         QStringLiteral("Lab_BF_SaveAntibiotic"), QStringLiteral("Build_File..tbCoAntibiotic"),
                         QStringLiteral("BUILD ANTIBIOTIC "),
                         QStringLiteral("Antibiotic already exists.  Please double check items on the list. "),
                         QStringLiteral("Antibiotic Exists"), true, {600, 5000, 1000, 1500, 0, 0}},
                        parent) {}

frmBuildBacteria::frmBuildBacteria(QWidget* parent)
    : MicrobeListWindow({QStringLiteral("frmBuildBacteria"), QStringLiteral("Build Laboratory Bateria"),
                         QStringLiteral("Lab_BF_SearchBacteria"), QStringLiteral("Lab_BF_CheckBacteria"),
                         QStringLiteral("Lab_BF_SaveBacteria"), QStringLiteral("Build_File..tbCoBacteria"),
                         QStringLiteral("BUILD Bacteria "),
                         QStringLiteral("Bacteria already exists.  Please double check items on the list. "),
                         QStringLiteral("Bacteria Exists"), false, {600, 5000, 1000, 0, 0, 0}},
                        parent) {}

}  // namespace lab
