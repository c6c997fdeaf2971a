// "Logged User Actions": the laboratory's lines of the user-action log over a date range, refined by
// a text of the remarks and optionally one user, printed as a report of this workstation's own.
#pragma once

#include "lab/shared/datebox.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace lab {

class frmUserLogs : public QDialog {
    Q_OBJECT
public:
    static frmUserLogs& instance();

    QLineEdit* txtSearch;
    QLineEdit* txtUserId;
    DateBox* dtStartDate;
    DateBox* DTEndDate;
    QPushButton* cmdSearch;
    QTreeWidget* lvwLogs;
    QPushButton* cmdPrint;
    QPushButton* cmdCancel;
    QPushButton* cmdStopSearch;

    bool mblnStop = false;

    void Form_Load();
    // Lists the lines one by one, letting the window answer meanwhile (its Stop Search, every 50 ms).
    // A Search or Print pressed while it lists is no new search and no print of half a list: the Print
    // is remembered and runs on the whole list once the listing has ended (stopped or not), the Search
    // does nothing but beep. The window closed while it lists ends the listing, and the Print with it.
    void cmdSearch_Click();
    void cmdStopSearch_Click() { mblnStop = true; }
    // Stages the listed lines for this workstation in one transaction, then previews the report;
    // false when nothing was printed (or, while a listing runs, the print waits for its end).
    bool cmdPrint_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmUserLogs();
    bool stageListedLines();

    bool m_listing = false;
    bool m_printWhenListed = false;
};

}  // namespace lab
