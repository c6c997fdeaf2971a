// The stand-by window of a locked workstation: it stays until a new log-in succeeds.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QFrame;

namespace lab {

class frmStandBy : public QDialog {
    Q_OBJECT
public:
    static frmStandBy& instance();

    QFrame* Frame1;
    QLabel* lblStandBy;
    QPushButton* cmdOK;

    // Writes "LOCKED LAB MODULE" to the audit trail (each time the window opens).
    void Form_Load();
    // A new log-in: on success it replaces the current user and the shared connection and closes the
    // window; otherwise the window stays and the user may try again.
    void cmdOK_Click();

    void reject() override;  // Esc does not unlock

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    frmStandBy();
    bool m_unlocked = false;
};

}  // namespace lab
