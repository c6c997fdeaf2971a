// "Logged User Actions": the laboratory's lines of the user-action log over a date range, refined by
// a text of the remarks and optionally one user, printed as a report of this workstation's own.
// A period holds hundreds of thousands of lines at a hospital's size: the list is fed a page at a
// time as it is shown (modGlobal::GridFeed over a modGlobal::PagedSearch), newest first, each page
// read whole so that the open list holds no read of the database; the search is of the lines the log
// held when it was made. The Print prints what the search listed: the lines shown, as shown, and the
// rest of the search staged on the server. Exit unloads the window: each opening starts as the first.
#pragma once

#include "lab/shared/datebox.h"

#include <QDialog>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace modGlobal {
class GridFeed;
class PagedSearch;
}

namespace lab {

class frmUserLogs : public QDialog {
    Q_OBJECT
public:
    static frmUserLogs& instance();
    ~frmUserLogs() override;

    QLineEdit* txtSearch;
    QLineEdit* txtUserId;
    DateBox* dtStartDate;
    DateBox* DTEndDate;
    QPushButton* cmdSearch;
    QTreeWidget* lvwLogs;
    QPushButton* cmdPrint;
    QPushButton* cmdCancel;
    // Stop Search stood over the list while a search put its lines in one by one. A search now shows
    // its first page at once and reads more only as the user scrolls, each page at once too: nothing
    // runs long enough to be stopped, and the button stays hidden.
    QPushButton* cmdStopSearch;

    void Form_Load();
    // Lists the lines of the period under the filters, newest first: the first page at once, more as
    // the user scrolls to the end of the list or moves down onto its last line.
    void cmdSearch_Click();
    // Stages every line of the search listed (not only the lines read into the list so far), in the
    // list's order and nothing written since the search, for this workstation in one transaction,
    // then previews the report; false when nothing was printed.
    bool cmdPrint_Click();

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmUserLogs();
    bool stageSearchedLines();
    void endListing();

    // The search whose lines the list shows: its conditions besides its period and their bound
    // values, and its pages, which know what of it the list has not shown yet and the period's rest
    // (the Print stages that too). None before the first search, after a search that could not be
    // read, and once the window is left.
    struct Search {
        QString where;
        QVariantList params;
        std::shared_ptr<modGlobal::PagedSearch> pages;
    };
    std::optional<Search> m_listed;
    std::unique_ptr<modGlobal::GridFeed> m_feed;
};

}  // namespace lab
