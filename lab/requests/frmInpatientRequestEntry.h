// The in-patient request entry window: the user finds an admission, puts exams on the rows of the
// exam grid (each priced by the admission's room class, HMO, ICU, STAT and mark-up rules, with its
// specimen and reader) and charges them to the patient's bill under one charge-slip number; the
// charge slip is then shown for printing.
#pragma once

#include "lab/pricing/MarkUpEngine.h"
#include "lab/pricing/MarkUpWidgets.h"
#include "lab/requests/ChargePosting.h"
#include "lab/requests/ExamGrid.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace platform {
class AdmissionSearch;
}

namespace lab {

// The exam grid as the mark-up engine sees it; a row's surcharge flag is the grid's row tag.
class GridMarkUpTable : public MarkUpTable {
public:
    explicit GridMarkUpTable(platform::EntryGrid& grid) : m_grid(grid) {}
    int Rows() const override { return m_grid.Rows(); }
    QString TextMatrix(int row, int col) const override { return m_grid.Get_CellText(row, col); }
    void setTextMatrix(int row, int col, const QString& text) override { m_grid.setCellText(row, col, text); }
    bool RowSurcharged(int row) const override { return m_grid.rowTag(row).toBool(); }

private:
    platform::EntryGrid& m_grid;
};

class frmInpatientRequestEntry : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString TitleHeading READ TitleHeading WRITE setTitleHeading)
public:
    static frmInpatientRequestEntry& instance();
    ~frmInpatientRequestEntry() override;

    QString TitleHeading() const { return {}; }
    void setTitleHeading(const QString&) {}
    void setGetSpecimen(const QString& v) { m_getSpecimen = v; }
    void setGetSpecimenID(const QString& v) { m_getSpecimenID = v; }
    void setCancelled(bool v) { m_cancelled = v; }
    void setWithDonor(bool v) { m_grid->state().donor = v; }
    void setDiscounted(double v) { m_discounted = v; }
    void setDonorName(const QString& v) { m_donorName = v; }
    bool isVIP(const QString& admissionNumber);
    void Initialize_TableInput();

    // The window's steps, public for the tests that drive it as a user would.
    void Form_Load();
    bool LoadAdmission(const QString& admissionNumber);
    void txtRequestEntry_Enter(int index);
    // After an accepted admission: the VIP mark, the package question, the entry enabled.
    void AdmissionAccepted();
    void cmdBrowse_Click();
    void SearchDoctor(const QString& text);
    void cmdSaveNext_Click();
    void cmdSaveExit_Click();
    void cmdSavePrint_Click();
    void cmdCancel_Click();
    void cmdExit_Click();
    void SaveRequests();
    void PrintChargeSlip();
    void LoadChargeSlipSetup();
    void lvwSpecimen_KeyPress(int keyAscii);

    bool printFlag() const { return m_print; }
    bool savedFlag() const { return m_saved; }
    QString chargeSlip() const { return m_chargeSlip; }
    requests::ExamGrid& examGrid() { return *m_grid; }
    requests::RowPricing& pricing() { return *m_pricing; }
    MarkUpEngine& markUps() { return *m_markUps; }
    platform::AdmissionSearch* admissionSearch() { return m_search.get(); }

    // Controls, by the laboratory's names.
    QLineEdit* txtRequestEntry[2] = {};
    QLabel* lblRequestEntry[8] = {};
    QLineEdit* txtAccountName = nullptr;
    QLineEdit* txtPhilhealth = nullptr;
    QLineEdit* txtDoctorID = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QLineEdit* txtStudyId = nullptr;
    QLineEdit* txtStudyName = nullptr;
    QLabel* lblisVIP = nullptr;  // lblisVIP(1)
    QLabel* lblPackage = nullptr;
    QLabel* lblBatchTotal = nullptr;
    QLabel* lblTotalRequests = nullptr;
    QLabel* lblToday = nullptr;
    QLabel* lblHelp = nullptr;
    QGroupBox* fraTable = nullptr;
    QGroupBox* fraMarkups = nullptr;
    QGroupBox* fraSpecimen = nullptr;
    QGroupBox* fraStudy = nullptr;
    QTreeWidget* lvwSpecimen = nullptr;
    platform::EntryGrid* grdInput = nullptr;
    QCheckBox* chkHoliday = nullptr;
    QCheckBox* chkStat = nullptr;
    QCheckBox* chkERPatient = nullptr;
    QComboBox* cboTransplant = nullptr;
    QComboBox* cboDialysis = nullptr;
    QComboBox* cmbRush = nullptr;
    QPushButton* cmdSaveNext = nullptr;
    QPushButton* cmdSaveExit = nullptr;
    QPushButton* cmdSavePrint = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdBrowseDoctor = nullptr;
    QPushButton* cmdMarkUpOption = nullptr;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmInpatientRequestEntry(QWidget* parent = nullptr);
    void buildControls();
    void EnableEntry();
    void ClearEntry();
    bool HasEntries() const;
    bool ConfirmResearchStudy();
    QString GetPhilHealthMembership(const QString& admissionNumber);
    // The save buttons' common first steps: stopped (no entries, study not confirmed), the row
    // check failed, or the posting ran (its outcome is the print flag).
    enum class SaveStep { Stopped, CheckFailed, Posted };
    SaveStep beginSave();
    void setSaveButtons(bool enabled);
    // Runs a user action, showing its error.
    void act(const std::function<void()>& action);

    std::unique_ptr<requests::ExamGrid> m_grid;
    std::unique_ptr<requests::RowPricing> m_pricing;
    std::unique_ptr<GridMarkUpTable> m_table;
    std::unique_ptr<MarkUpWidgets> m_markUpHost;
    std::unique_ptr<MarkUpEngine> m_markUps;
    std::shared_ptr<platform::AdmissionSearch> m_search;
    QString m_doctorCode, m_chargeSlip, m_setting;
    QString m_getSpecimen, m_getSpecimenID, m_donorName;
    QDateTime m_requestDate;
    double m_discounted = 0;
    bool m_cancelled = false;
    bool m_print = false;
    bool m_saved = false;
    bool m_closing = false;
};

}  // namespace lab
