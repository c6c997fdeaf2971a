// The order of a profile's member exams on each instrument (or done by hand, "MANUAL"): the
// profiles window's list and member grid, with the instrument chosen above the grid; the order is
// saved whole in one transaction.
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"
#include "lab/buildfiles/catalogue/ProfileMembers.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace lab {

class frmBuildInstrumentValues : public buildfile::BuildFileWindow {
    Q_OBJECT
public:
    explicit frmBuildInstrumentValues(QWidget* parent = nullptr);

    void Form_Load() override;

    void LoadInstruments();
    void LoadProfileList();
    void grdFormats_Click();
    void LoadProfileMembers(const QString& profileCode);
    void LoadInstrumentOrder(const QString& profileCode);
    void cmdAddInstrument_Click();
    void cmdEdit2_Click();
    void cmdCancel2_Click();
    void cmdSave2_Click();
    QString CurrentProfileCode() const;

    buildfile::ProfileMembers& members() { return *m_members; }

    QGroupBox *fraProfileList, *fraDetail;
    QTableWidget* grdFormats;
    QLineEdit *txtProfileName, *txtInstrumentName;
    QComboBox* cboInstrument;
    QCheckBox* chkManual;
    QPushButton *cmdAddInstrument, *cmdEdit2, *cmdSave2, *cmdDeleteExam, *cmdCancel2, *cmdExit;

private:
    std::unique_ptr<buildfile::ProfileMembers> m_members;
};

}  // namespace lab
