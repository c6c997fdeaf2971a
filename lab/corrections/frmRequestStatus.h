// "Check the Status of Laboratory Requests": the requests processed in a range of days, for one
// section and one last name if wished, each marked by its status colour. A processed request can
// be revoked (in the cancellation window, which the user must hold the rights for) or its request
// form printed. The browser itself writes nothing.
#pragma once

#include "lab/shared/datebox.h"

#include <QColor>
#include <QDialog>
#include <QString>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace lab {

class frmRequestStatus : public QDialog {
    Q_OBJECT
public:
    static frmRequestStatus& instance();

    // The grid's columns after the status marker (column 0).
    enum Column { kHospNum = 1, kAdmission, kPatientName, kItemID, kItemDescription, kTransDate, kStatus, kRoom,
                  kDoctor, kBirthDate, kAge, kSex, kChargeSlip, kRevokeLock, kColumns };
    // The marker colour of a status code; invalid for a code without one.
    static QColor StatusColour(const QString& code);

    // Dates to the server's date, the sections read, the grid empty, the details at their placeholders.
    void Form_Load();
    // The search with the fields as they stand.
    void LoadRequestStatus();
    void cmdToday_Click();
    void cmdYesterday_Click();
    // The section id of the chosen section entry ("" for all).
    QString SelectedSectionID() const;

    void ClearRequestDetails();
    // A click on a row: the details, then the buttons as the row's status allows.
    void grdRequest_Click();
    // A mouse button pressed on the grid over the current row.
    void grdRequest_MouseDown(bool rightButton);
    void grdRequest_DblClick();
    void cmdPrint_Click();
    void cmdRevoke_Click();

    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdToday = nullptr;
    QPushButton* cmdYesterday = nullptr;
    DateBox* dtStartDate = nullptr;
    DateBox* DTEndDate = nullptr;
    QComboBox* cmbSection = nullptr;
    QTableWidget* grdRequest = nullptr;
    QPushButton* cmdRevoke = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExit = nullptr;
    QMenu* mnuPopUp = nullptr;
    // "Patient Name", "Admission # ", "Room", "Hospital # ", "Birthdate", "Age", "Sex", "Procedure",
    // "Charge Slip #", "Doctor".
    std::array<QLabel*, 10> lblDetails{};

    // Set when the pop-up menu would open (the tests read it rather than show the menu).
    bool popUpShown() const { return m_popUpShown; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    frmRequestStatus();
    QString cell(int column) const;
    QString currentStatus() const;
    void ColourRequestRows();
    void SetUpRequestGrid();

    bool m_popUpShown = false;
};

}  // namespace lab
