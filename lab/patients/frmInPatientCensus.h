// "In-Patient Census": the census of the server's day, by nursing station or as one grand census
// sorted by name. The chosen census procedure of Patient_Data prepares the day's census, then its
// report is previewed.
#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace lab {

class frmInPatientCensus : public QDialog {
    Q_OBJECT
public:
    static frmInPatientCensus& instance();

    void cmdOk_Click();
    void cmdCancel_Click();

    QRadioButton* optByStation = nullptr;
    QRadioButton* optByName = nullptr;
    QPushButton* cmdDate[2] = {};  // Ok, Cancel

    void closeEvent(QCloseEvent* event) override;
    void reject() override { cmdCancel_Click(); }

private:
    frmInPatientCensus();
};

}  // namespace lab
