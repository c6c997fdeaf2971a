// The charge-slip number search window: lists the charge slips of the patients whose name starts
// with the typed value and lets the user pick one. The list shows its rows a batch at a time, as the
// user scrolls or moves down it, so that a common name opens at once. Runs on a connection of its
// own, opened from the program's connection, and answers through gstrRefNumResult.
#pragma once

#include "platform/database.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace modGlobal {
class GridFeed;
}

namespace lab {

class frmRefNumSearch : public QDialog {
    Q_OBJECT
public:
    explicit frmRefNumSearch(QWidget* parent = nullptr);
    ~frmRefNumSearch() override;

    // Write-only properties, set by ClassRefNum::ShowForm.
    QString mTrans;      // the search kind
    QString mSearchVal;  // the caller's value
    QString mSectionid;  // a section id (callers pass empty text)

    // Opens the window's connection and runs the first search; the window may close itself here
    // (an existence check, or a name that finds nothing). Failures reach the caller.
    void Form_Load();
    // An existence check when `value` holds a digit (answers "1" or "0" and closes), else a name
    // search that lists the rows (or says "No Record Found!", answers the value and closes).
    void SearchReferenceNumbers(const QString& kind, const QString& value, const QString& section);
    void SizeReferenceColumns();
    void ShowReferenceRow();

    // Handlers.
    void cmdSelect_Click();
    void cmdCancel_Click();
    void txtName_Enter();
    void txtName_KeyDown(int key);  // Up and Down move the list's current row

    // The list's current row as the grid counts it (1 the first data row; 0 none).
    int currentRow() const;
    // The rows the list has read so far (tests: what showing it cost).
    qint64 rowsRead() const;

    // Controls.
    QLabel* lblHeader = nullptr;
    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr;
    QTableWidget* grdRefNum = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdCancel = nullptr;

    bool unloaded() const { return m_unloaded; }
    void reject() override;  // Esc presses Cancel

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void answer(const QString& result);  // sets gstrRefNumResult and closes
    void unload();
    bool isMemoKind() const;
    void moveCurrentRow(int by);

    std::unique_ptr<platform::Connection> m_connection;
    void showCount();

    std::unique_ptr<modGlobal::GridFeed> m_feed;
    bool m_unloaded = false;  // answered and closed: every way the window ends answers
};

}  // namespace lab
