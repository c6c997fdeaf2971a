// The stand-by window of a locked workstation: it stays until a new log-in succeeds.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QFrame;

namespace lab {

struct ClosedAtUnlock;

class frmStandBy : public QDialog {
    Q_OBJECT
public:
    static frmStandBy& instance();
    ~frmStandBy() override;

    QFrame* Frame1;
    QLabel* lblStandBy;
    QPushButton* cmdOK;

    // Writes "LOCKED LAB MODULE" to the audit trail (each time the window opens).
    void Form_Load();
    // A new log-in: on success it writes "LOGGED OFF LAB MODULE" for the user who locked, replaces the
    // current user and the shared connection and closes the window; otherwise it writes "FAILED
    // UNLOCK OF LAB MODULE" and the window stays for another try.
    void cmdOK_Click();
    // What the last unlock closed of the user before (his windows opened behind a rights prompt),
    // as the notice to the user who unlocked; empty when it closed nothing. Taken once.
    QString takeClosedNotice();
    // Whether the last showing ended with the program's end asked for (a log-in the database could
    // not record until the program starts again, and the user chose to end it). Taken once.
    bool takeEndRequest();

    // While the window shows, a screen-wide curtain under it hides the program's other windows.
    QWidget* curtain() const { return m_curtain.data(); }

    void reject() override;  // Esc does not unlock

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    frmStandBy();
    static QString closedNotice(const QString& locked, const ClosedAtUnlock& closed);
    // Says why the unlock cannot be done until the program starts again, and offers its end.
    void offerToEnd(const QString& refusal);
    bool m_unlocked = false;
    bool m_endRequested = false;
    QString m_closedNotice;
    QPointer<QWidget> m_curtain;
};

}  // namespace lab
