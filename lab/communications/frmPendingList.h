// "Nurse Pending Requests": the modal pick list of the requests that the wards, the emergency room
// and the out-patient desks sent and that still wait. The main window opens it with the listing it
// ran (shown here a batch at a time); the user picks a patient's request and the list opens the
// communication window for it (the blood-bank window on a blood-bank workstation) by name, so that
// neither window knows the other's class. It also searches by last name, colours STAT, credit-memo
// and printed requests, and recognises a credit memo without opening it.
#pragma once

#include "lab/shared/pendinglisting.h"

#include <QDialog>
#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace modGlobal {
class GridFeed;
}

namespace lab {

class frmPendingList : public QDialog {
    Q_OBJECT
    // The windows the list opens by name (Select): reached through it, not through a menu.
    Q_CLASSINFO("opens", "frmCommunication,frmCommBBK")
    Q_PROPERTY(modGlobal::PendingListing rstPending READ rstPending WRITE setRstPending)
    Q_PROPERTY(bool BBKPending MEMBER BBKPending)
    Q_PROPERTY(bool RetrieveOPD MEMBER RetrieveOPD)
    Q_PROPERTY(QString CommType READ CommType WRITE setCommType)
public:
    static frmPendingList& instance();
    ~frmPendingList() override;

    // Set by the opener before the list is shown; the two flags last from one opening to the next.
    bool BBKPending = false;
    bool RetrieveOPD = false;
    modGlobal::PendingListing rstPending() const { return m_pending; }
    void setRstPending(const modGlobal::PendingListing& pending) { m_pending = pending; }
    // The kind of list the caption names for this showing ("In-Patient", ...); the design text when
    // the opener names none.
    QString CommType() const;
    void setCommType(const QString& kind) { m_commType = kind; }

    // Binds the grid to the pending listing: its widths and row colours (what showing the list does).
    // Invokable by name, for a window that lists into this one without knowing its class.
    Q_INVOKABLE void ShowPending();
    void cmdSearch_Click();
    void cmdPending_Click();
    void CmdAccept_Click();
    void mnuRecognized_Click() { CmdAccept_Click(); }
    void cmdClose_Click() { close(); }
    void grdPendingList_Click(int row);
    void grdPendingList_DblClick(int row);

    // The rows the grid has read from its listing so far.
    qint64 rowsRead() const;

    QLabel* lblHeader = nullptr;  // lblHeader(0)
    QLabel* lblCommType = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    QTableWidget* grdPendingList = nullptr;
    QLabel* lblHint = nullptr;
    QPushButton* CmdAccept = nullptr;
    QPushButton* cmdPending = nullptr;
    QPushButton* cmdClose = nullptr;

    static constexpr const char* kDesignCaption = "Nurse Pending Requests";

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmPendingList();
    QString cell(int row, int column) const;
    // The search code of the list: out-patient or not, blood bank or laboratory.
    QString searchCode() const;

    modGlobal::PendingListing m_pending;
    std::unique_ptr<modGlobal::GridFeed> m_feed;
    QString m_commType;
    // The last credit-memo row clicked.
    QString m_memoIdNum, m_memoItemID, m_memoRequestNum;
};

}  // namespace lab
