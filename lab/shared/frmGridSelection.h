// The section list a report launcher picks one laboratory section from. A double-click stores the
// section's id in gstrGridSection and closes the window; closing it otherwise stores nothing.
#pragma once

#include "lab/shared/reportdialog.h"

#include <memory>

class QTableWidget;

namespace modGlobal {
class GridFeed;
}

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
    // The list's rows as read so far (more as the user scrolls).
    const modGlobal::GridFeed* feed() const { return m_feed.get(); }
    ~frmGridSelection() override;

private:
    frmGridSelection();
    std::unique_ptr<modGlobal::GridFeed> m_feed;
};

}  // namespace lab
