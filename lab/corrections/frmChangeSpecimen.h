// "Edit Request Infomation": corrects a posted charge slip, the specimen of any of its lines and
// the requesting doctor of the whole slip. It stands on the charge-slip panel (no tagging, its own
// grid widths); a chosen specimen waits in columns 13 and 14 of its line until the save.
//
// The save is one transaction holding the specimen updates, the doctor update and their audit
// lines, with no window event inside it: every change is written, or none. The doctor is written
// only when it was changed, trimmed, never blank, and with the name the window shows for it (a
// coded doctor's name as looked up), so the stored name never goes empty. The slip is named as it
// was loaded, trimmed.
#pragma once

#include "lab/corrections/ChargeSlipPanel.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lab::corrections {

class frmChangeSpecimen : public QDialog {
    Q_OBJECT
public:
    static frmChangeSpecimen& instance();

    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdChangeSpec_Click();
    void SpecimenLookUp();
    void DoctorLookUp();
    void txtDoctorId_Enter();
    // The slip's lines: the current row's specimen into the specimen boxes.
    void grdRequests_Click();

    ChargeSlipPanel* panel = nullptr;
    QLabel* lblHeader = nullptr;
    QLineEdit* txtDoctorId = nullptr;
    QLineEdit* txtDoctorName = nullptr;
    QPushButton* cmdDoctor = nullptr;
    QGroupBox* fraChange = nullptr;
    QLineEdit* txtSpecimenId = nullptr;
    QLineEdit* txtSpecimen = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdChangeSpec = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmChangeSpecimen();
    void LoadDoctor();
    void ViewMode();

    // The doctor of the slip as loaded, to tell a change.
    QString m_loadedDoctorId, m_loadedDoctorName;
};

}  // namespace lab::corrections
