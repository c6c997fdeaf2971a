// The report date dialog: a date range, or a year with a division or a semester. A launcher takes
// the dialog (which loads it afresh after its last showing), sets its title and mode, shows it
// modally and reads the shared values after it has closed: gstrStartDate and gstrEndDate, or
// gstrReportYear, gstrDivision and gstrSemester; "CANCEL" in gstrStartDate when the user cancelled.
#pragma once

#include "lab/shared/reportdialog.h"

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace lab {

class frmDateEntry : public ReportParameterDialog {
    Q_OBJECT
public:
    // The usual arrangements a launcher sets before showing the dialog.
    enum class Mode { DateRange, DateRangeWithDivision, YearAndDivision, YearOnly, YearAndSemester };

    // The one dialog of the program, loaded anew (controls as designed, pickers at the server's
    // date) when it was unloaded by its last OK or Cancel. Loading asks the server's date; its
    // failure reaches the caller.
    static frmDateEntry& instance();

    // Shows and hides the frames and lists as the mode's row says.
    void setMode(Mode mode);

    // Handlers.
    void Form_Load();
    void cmdDate_Click(int index);  // 0 OK, 1 Cancel

    // Moves a control to a position given in twips inside its frame.
    static void moveTwips(QWidget* control, int leftTwips, int topTwips);

    // Controls.
    QLabel* lblTitle = nullptr;
    QFrame* fraNoTime = nullptr;
    QFrame* fraWithTime = nullptr;
    QFrame* fraYear = nullptr;
    // 0, 1: "Start Date", "End Date" of the date range; 2, 3: of the date-and-time frame;
    // 4 "Report Year", 5 "Division Code" of the year frame.
    std::array<QLabel*, 6> lblEntry{};
    DateBox* dtStart = nullptr;
    DateBox* dtEnd = nullptr;
    QLabel* lblDiv = nullptr;
    QComboBox* cboDiv = nullptr;
    DateBox* dtStartWithTime = nullptr;
    DateBox* dtEndWithTime = nullptr;
    DateBox* dtYear = nullptr;
    QComboBox* cboDivision = nullptr;
    QComboBox* cboSemester = nullptr;
    std::array<QPushButton*, 2> cmdDate{};

protected:
    // Esc and the close box act as Cancel.
    void cancel() override { cmdDate_Click(1); }

private:
    frmDateEntry();
};

}  // namespace lab
