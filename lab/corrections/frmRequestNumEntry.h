// "Enter the request number": deletes the result entered for one request (one exam line), so that
// a new result can be entered. The deletion records why, writes the laboratory's audit of the
// request, returns the reagents booked for the request's charge slip to the inventory under a new
// inventory credit-memo number and writes the user-action audit line, all in one transaction: a
// failure leaves the result, the counter, the stock cards and the audit as they were.
//
// It deletes only the request that was looked up (Enter in the request number box) and still
// stands in the box, and only while the user who passed the window's rights prompt is signed in.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace lab {

class frmRequestNumEntry : public QDialog {
    Q_OBJECT
public:
    static frmRequestNumEntry& instance();

    // Enter in the request number box: the window grows to show its buttons, then the look-up.
    void txtRequestNum_Enter();
    void LoadRequestNumber();
    // "Delete": the deletion; true when it was done.
    bool cmdDelete_Click();
    // "View Reports": the finished-results report for a date range.
    void cmdViewReports_Click();

    // The number the last successful look-up found ("" before any).
    QString lookedUpNumber() const { return m_requestNum; }

    QLineEdit* txtRequestNum = nullptr;
    QLineEdit* txtTransdate = nullptr;
    QLineEdit* txtRefnum = nullptr;
    QLineEdit* txtPatientname = nullptr;
    QLineEdit* txtExam = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QPushButton* cmdViewReports = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    frmRequestNumEntry();
    // The deletion's commands, in one transaction the caller owns.
    void DeleteResult(const QString& employee);
    // Returns every reagent booked for the slip to the inventory; the number of lines written.
    int ReverseReagents(const QString& employee);
    // The next inventory credit-memo number ("CR" & n), taken inside the caller's transaction.
    QString TakeCreditMemoNumber();

    // Kept from the last successful look-up.
    QString m_requestNum, m_idNum, m_hospNum, m_labExamID, m_refNum;
};

}  // namespace lab
