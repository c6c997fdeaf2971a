// The pick list of registered out-patient and ER visits ("Registered Outpatients"): the visit
// look-up opens it when a typed text does not name exactly one visit. Searches by last name or
// admission number, among current registrations or all, out-patients or ER visits only.
#pragma once

#include "lab/patients/picklist.h"

#include "platform/database.h"

class QCheckBox;

namespace lab {

class frmRegisteredOPD : public patients::PatientPickList {
    Q_OBJECT
public:
    static frmRegisteredOPD& instance();

    void Form_Load() override;
    void LoadRegisteredOutpatients();
    void LoadERPatients();
    void chkCurrent_Click();
    void chkER_Click();
    void cmdClose_Click() override;

    QCheckBox* chkCurrent = nullptr;
    QCheckBox* chkER = nullptr;
    QLabel* lblERLegend = nullptr;

protected:
    void searchEntered() override { LoadRegisteredOutpatients(); }

private:
    frmRegisteredOPD();
    void list(std::unique_ptr<platform::Cursor> rows);
    QString currentArgument() const;
};

}  // namespace lab
