// "Assessment Communication": the paid lines of the cash assessments, which the laboratory
// acknowledges by printing an assessment's charge slip or request form. An acknowledged assessment
// is marked printed (every line of its reference number) and, while "Exclude printed requests" is
// ticked, leaves the list.
#pragma once

#include "lab/cash/listgrid.h"

#include <QColor>
#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lab {

class frmPrintCashComm : public QDialog {
    Q_OBJECT
public:
    static frmPrintCashComm& instance();

    // The colour of a printed assessment's cells, and of the legend beside "- Printed".
    static QColor PrintedColour() { return QColor(255, 192, 128); }

    // The list's columns after the narrow first one.
    enum Column { kTransDate = 1, kHospNum, kPatientName, kItemID, kExamName, kQuantity, kAmount, kRefNum,
                  kChargeSlip, kOrNumber, kInitial, kPrinted, kColumns };

    // Reads the paid lines for the search text and paints the printed ones; raises on a failure.
    void LoadPaidList(const QString& searchText);
    void FormatPaidList();
    void ColourPrintedRows();
    // Marks every line of the assessment still unmarked printed, with the audit line `auditPrefix` &
    // number, both or neither (a failure is said); nothing when every line was marked already (said
    // unless the current row showed it printed).
    cashlists::Acknowledged MarkAssessmentPrinted(const QString& referenceNumber, const QString& auditPrefix);
    void UpdatePrintButtons();
    // The list again with the search box's text, printed rows hidden while the box is ticked.
    void RefreshWithFilter();
    // The same after a print: a reading that fails clears the list and says so, after what the print
    // left (`saved`, "" for nothing).
    void RefreshAfterPrint(const QString& saved);

    void txtSearch_Enter();
    void cmdPrintChargeSlip_Click();
    void cmdPrintRequest_Click();
    void cmdExit_Click() { close(); }

    QLabel* lblHeader = nullptr;
    QLabel* lblTip = nullptr;
    QLineEdit* txtSearch = nullptr;
    QTableWidget* grdList = nullptr;
    QCheckBox* chkExclude = nullptr;
    QLabel* lblLegend = nullptr;
    QPushButton* cmdPrintRequest = nullptr;
    QPushButton* cmdPrintChargeSlip = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    frmPrintCashComm();
    // Reads the list and hides the printed rows while the box is ticked; raises on a failure.
    void LoadFiltered();
    QString cell(int column) const;
};

}  // namespace lab
