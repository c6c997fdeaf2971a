// The antibiogram of one specimen and one organism over a period: the specimen and organism lists
// of the interpretation build file (each an editable text, so a value not on the list can be typed),
// the two dates, and "&Ok", which opens the report and leaves the window open with its choices for
// another one. "&Cancel", Esc and the close box unload it.
#pragma once

#include "lab/shared/reportdialog.h"

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QShowEvent;

namespace lab {

class frmAntiBiogram : public ReportParameterDialog {
    Q_OBJECT
public:
    // The one window, loaded anew for the showing after the one that unloaded it (the shell's
    // registry creates it through this).
    static frmAntiBiogram& instance();
    frmAntiBiogram();

    // Handlers.
    void Form_Load();
    void cmdDate_Click(int index);  // 0 "&Ok", 1 "&Cancel"

    // The dates as the report takes them, with the time of day: the start date from its first
    // minute, the end date up to its last.
    QString StartText() const;
    QString EndText() const;

    // Controls.
    QLabel* lblTitle = nullptr;
    QFrame* fraList = nullptr;
    QComboBox* cmbSpecimen = nullptr;
    QComboBox* cmbOrganism = nullptr;
    QFrame* fraDate = nullptr;
    DateBox* dtStart = nullptr;
    DateBox* dtEnd = nullptr;
    std::array<QPushButton*, 2> cmdDate{};

protected:
    void cancel() override { cmdDate_Click(1); }
    // The dates and lists come from the database when the window is first shown, not when it is made.
    void showEvent(QShowEvent* event) override;

private:
    void FillLists();  // today's dates and the specimen and organism lists
    bool m_listsFilled = false;
};

}  // namespace lab
