// "Patient's Information": finds an in-patient admission through the window's own admission search
// and shows the patient's hospital and personal data; "&Print Patient's Info" prints a short
// information slip. The slip is built anew for every print, so that a print holds one patient only.
#pragma once

#include "platform/components.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace lab {

class frmPatientInfo : public QDialog {
    Q_OBJECT
public:
    static frmPatientInfo& instance();

    // Creates and initialises the window's admission search; the main window shows the window.
    void Form_Load();
    void cmdSearch_Click();
    void cmdPrint_Click();
    void cmdClose_Click();

    QLineEdit* txtSearchCriteria = nullptr;
    QPushButton* cmdSearch = nullptr;
    QLabel* lblPatientName = nullptr;
    QLineEdit* txtInfo[13] = {};
    QTextEdit* rtfInfos = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

    // The slip's text as it was last built.
    QString SlipText() const;

    void closeEvent(QCloseEvent* event) override;
    void reject() override { cmdClose_Click(); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmPatientInfo();
    std::unique_ptr<platform::AdmissionSearch> m_search;
};

}  // namespace lab
