// The start window: logs the user in, refuses a second running instance, makes the user's
// connection the shared one, reads the hospital information, creates the outside components and
// hands over to the main window (or, for a station-bound user, to the section picker).
#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace lab {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    frmSplash();
    ~frmSplash() override;

    QLabel* lblInitializing;
    QTimer* Timer1;

    // The start-up: the load event and then the unload with its hand-over. True when the next
    // window was opened; false when the program ends (each failure has said what it had to say).
    bool Start();
    void Form_Load();
    void Form_Unload();
    void Timer1_Timer();

    bool LoggedOn() const { return mblnLoggedOn; }

private:
    bool loadSteps();
    bool mblnLoggedOn = false;
    bool m_handedOver = false;
};

}  // namespace lab
