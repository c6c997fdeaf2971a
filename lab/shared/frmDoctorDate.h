// The doctor-and-date dialog: a doctor (looked up through the code search component, or "0" for
// all doctors) and a date range. OK stores the dates in gstrStartDate and gstrEndDate, Cancel
// stores "CANCEL"; the launcher reads the doctor from DoctorID after the dialog has closed.
#pragma once

#include "lab/shared/reportdialog.h"

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lab {

class frmDoctorDate : public ReportParameterDialog {
    Q_OBJECT
public:
    // The one dialog of the program, loaded anew when its last showing unloaded it: the dates at
    // the server's date and no doctor chosen. Loading's failure reaches the caller.
    static frmDoctorDate& instance();

    // The chosen doctor's code, "0" for all doctors; empty until a look-up succeeds. Loading the
    // dialog clears it, so a showing without a look-up never reports on an earlier doctor. Read
    // after the dialog closed, without loading it again.
    static QString DoctorID();

    // Handlers.
    void Form_Load();
    void LookUpDoctor();            // Enter in txtDoctorID, or "..."
    void cmdDate_Click(int index);  // 0 OK, 1 Cancel

    // Controls.
    QLabel* lblTitle = nullptr;
    QFrame* fraNoTime = nullptr;
    QLineEdit* txtDoctorID = nullptr;
    QPushButton* cmdDoctor = nullptr;
    QLineEdit* txtDoctorName = nullptr;
    DateBox* dtStart = nullptr;
    DateBox* dtEnd = nullptr;
    std::array<QPushButton*, 2> cmdDate{};

protected:
    // Esc and the close box act as Cancel.
    void cancel() override { cmdDate_Click(1); }
    // Enter in the doctor's code looks the doctor up, and goes no further: Ok is pressed by the user.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmDoctorDate();
    // The look-up as the user's action: its failure is shown, never thrown into the event loop.
    void lookUpShowingFailure();
};

}  // namespace lab
