// The antibiotics of culture and sensitivity work, with their disk potency and gram flags.
#pragma once

#include "lab/buildfiles/reference/MicrobeListWindow.h"

namespace lab {

class frmBuildAntibiotic : public MicrobeListWindow {
    Q_OBJECT
public:
    explicit frmBuildAntibiotic(QWidget* parent = nullptr);
};

// The bacteria of culture results, with their gram flags.
class frmBuildBacteria : public MicrobeListWindow {
    Q_OBJECT
public:
    explicit frmBuildBacteria(QWidget* parent = nullptr);
};

}  // namespace lab
