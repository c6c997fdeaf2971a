// The prepaid and package requests of the wards: one window lists either kind. The laboratory does
// not charge them here; printing a request's form or charge slip acknowledges it in the ward's nurse
// logbook, and the request leaves the list.
#pragma once

#include "lab/cash/listgrid.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lab {

class frmPrepaidRequest : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Prepaid, Package };

    static frmPrepaidRequest& instance();

    // The main window's buttons: load the list and show the window modally, or say that nothing is
    // pending.
    static void LoadPrepaidRequests();
    static void LoadPackageRequests();

    // Fills the list with the package requests of a last name (all for an empty text); false when
    // none is pending (said, and the window closed) or the load failed (said).
    bool LoadPackageList(const QString& searchText);

    void cmdPrintRequest_Click();
    void cmdPrintChargeSlip_Click();
    void cmdExit_Click() { close(); }
    // Fills the details panel from the current row.
    void grdPendingList_RowColChange();

    Kind shownKind() const { return m_kind; }

    QLabel* lblHeader = nullptr;
    QLabel* lblTip = nullptr;
    QTableWidget* grdPendingList = nullptr;
    QLabel *lblHospNum = nullptr, *lblAdmNum = nullptr, *lblPatientName = nullptr, *lblRoom = nullptr,
           *lblAge = nullptr, *lblBirthdate = nullptr, *lblChargeSlip = nullptr, *lblPackage = nullptr;
    QGroupBox* fraSearch = nullptr;
    QLineEdit* txtLastName = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdPrintRequest = nullptr;
    QPushButton* cmdPrintChargeSlip = nullptr;
    QPushButton* cmdExit = nullptr;

private:
    frmPrepaidRequest();
    // Reads the list of `kind`; false when no request is pending. Raises on a failure.
    bool readList(Kind kind, const QString& searchText);
    // Reloads the list the window shows after a print; closes the window when it is empty. A reload
    // that fails clears the list and says so, after what the print left (`saved`, "" for nothing).
    void reloadShownList(const QString& saved);
    // Stamps the nurse logbook lines of the reference number still unstamped as printed by the user
    // and writes the audit line, both or neither (a failure is said); no line when every line was
    // stamped already (said).
    cashlists::Acknowledged Acknowledge(const QString& referenceNumber, const QString& auditPrefix);
    // "Request not valid for printing." for a row without a reference number (or no row): true.
    static bool refuseWithoutReference(const QString& reference);
    QString cell(int column) const;

    Kind m_kind = Kind::Prepaid;
    bool m_packageRowsFound = false;
};

}  // namespace lab
