// The options of the daily transactions report: one day and the patient group. A patient button
// stores the day as start and end date, the button's number as the option and the group's heading;
// Exit (also Esc and the close box) stores "CANCEL" as the start date and "4" as the option. The
// window opens no report and touches no database but for the server's date it starts on.
#pragma once

#include "lab/shared/datebox.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace lab {

class frmDailyReport : public QDialog {
    Q_OBJECT
public:
    frmDailyReport();

    // Loads a new window (on the server's date), shows it modally and unloads it.
    static void showOptions();

    void cmdOptions_Click(int index);  // 0 in-patients, 1 out-patients, 2 cash, 3 all, 4 Exit

    QLabel* Label1 = nullptr;
    DateBox* dtpReportDate = nullptr;
    std::array<QPushButton*, 5> cmdOptions{};

    void reject() override;  // Esc

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_chosen = false;
};

}  // namespace lab
