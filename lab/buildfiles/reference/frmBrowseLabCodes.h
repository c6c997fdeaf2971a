// The browser of one laboratory code list: lists the codes of the list that the code lists window
// names in glngLabCodeType, and starts a new code under the next number, takes the chosen code
// into that window's tab for editing, or deletes it after asking.
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"

class QTableWidget;

namespace lab {

class frmBrowseLabCodes : public buildfile::BuildFileWindow {
    Q_OBJECT
public:
    // The one browser of the run, created on first use.
    static frmBrowseLabCodes& instance();
    explicit frmBrowseLabCodes(QWidget* parent = nullptr);

    // Shows the browser modally; returns when it closes.
    int Show();

    // Each opening lists glngLabCodeType's codes; the code lists window is disabled meanwhile.
    void Form_Load() override;
    void Form_Unload() override;

    // Fills the grid with the list of the type; an empty list leaves the grid empty.
    void Show_Details(long listType);
    // Mode 1 clears the list's tab; mode 2 copies the current row into it, in capitals.
    void FillLabCodeFields(long listType, int mode);

    void cmdADD_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();

    QTableWidget* gridLab;
    QPushButton *cmdADD, *cmdEdit, *cmdDelete, *cmdCancel;
};

}  // namespace lab
