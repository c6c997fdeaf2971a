// "Re-Printing of ChargeSlip": finds an in-patient or charge patient by admission number, lists the
// visit's charge slips and re-prints the chosen one as a duplicate staged charge slip. Nothing opens
// the window and its "&Re-Print" button stays disabled.
#pragma once

#include "lab/patients/frmDisplayOutPatient.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lab {

class frmRePrinting : public QDialog, public DisplayerHost {
    Q_OBJECT
public:
    static frmRePrinting& instance();

    void OpenNumberEntry();
    void LoadPatientCharges(const QString& text);
    void cmdRePrint_Click();
    void cmdCancel_Click() { close(); }
    bool Search_RegisteredOPD();

    // The civil status word of a patient record's code; empty for a code outside "0" to "5".
    static QString CivilStatusOfCode(const QString& code);

    QString Sex() const { return mstrSex; }
    QString Age() const { return mstrAge; }
    QString CivilStatus() const { return mstrCivilStatus; }

    QComboBox* cboPatientType = nullptr;
    QLineEdit* txtRequestEntry[1] = {};
    QPushButton* cmdBrowse = nullptr;
    // 0 hospital number, 4 room, 5 patient name, 6 account; the others are not loaded.
    QLabel* lblRequestEntry[7] = {};
    QTableWidget* grdInput = nullptr;
    QPushButton* cmdRePrint = nullptr;
    QPushButton* cmdCancel = nullptr;

    // DisplayerHost: a visit chosen in the displayer window.
    QLineEdit* displayerIdBox() override { return txtRequestEntry[0]; }
    QLabel* displayerLabel(int index) override { return index == 0 ? lblRequestEntry[0] : nullptr; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmRePrinting();
    void clearHeader();
    void listSlips(const QString& idNumber);

    QString mstrSex, mstrAge, mstrCivilStatus;
    bool mblnLoading = false;
};

}  // namespace lab
