// The section list a report launcher picks one laboratory section from. A double-click stores the
// section's id in gstrGridSection and closes the window; closing it otherwise stores nothing.
#pragma once

#include "lab/shared/reportdialog.h"

class QTableWidget;

namespace lab {

class frmGridSelection : public ReportParameterDialog {
    Q_OBJECT
public:
    // The one window of the program, loaded anew (the section list read again) when its last
    // showing closed. The list's query failure reaches the caller.
    static frmGridSelection& instance();

    // Handlers.
    void Form_Load();
    void grdEntries_DblClick();

    // Controls. The horizontal header is the grid's fixed row; column 0 is the hidden section id.
    QTableWidget* grdEntries = nullptr;

private:
    frmGridSelection();
};

}  // namespace lab
