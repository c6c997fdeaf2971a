// The main window: the program's desktop. Its load and activation read the workstation switches,
// the Windows user's log-in row, the saying of the day and the auto-lock settings; its outlook-bar
// menu (five mode buttons over a column of sub-menu labels) and the menu bar reach every function
// through the sub-menu dispatcher `OpenSubMenuItem`, which checks the user's rights when an entry
// runs. An application-wide filter of user input feeds the idle lock.
#pragma once

#include "lab/shell/modShell.h"

#include <QDateTime>
#include <QKeySequence>
#include <QColor>
#include <QLabel>
#include <QMap>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QGroupBox;
class QMenu;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolBar;

namespace platform {
class ScreenDesign;
class DesktopAgent;
class AgentCharacter;
}

namespace shell {
class SubMenuLabel;

// The switch of one of the main window's 100 ms pictures: the marquee, the flashing of the request
// buttons, the flashing of the notice button. The pictures step together on the window's one visual
// tick, which runs only while a switch is on and its picture is on the screen (a shown button, the
// band); a switch turned on again keeps the tick's phase. With nothing moving on the screen the
// window wakes only for its polls.
class VisualStepSwitch {
public:
    explicit VisualStepSwitch(std::function<void()> changed) : m_changed(std::move(changed)) {}
    void start() { set(true); }
    void stop() { set(false); }
    bool isActive() const { return m_on; }

private:
    void set(bool on) {
        if (on == m_on) return;
        m_on = on;
        m_changed();
    }
    std::function<void()> m_changed;
    bool m_on = false;
};
}

namespace lab {

class frmLABMain;

// One function of the main menu: mode.index, the right letters it needs and what it does.
struct SubMenuEntry {
    enum class Rights { AnyOf, None, Verification };
    int mode = 0;
    int index = 0;
    Rights rule = Rights::None;
    QString letters;     // for AnyOf: each character one right letter
    QStringList needs;   // windows (class names) or actions of later subsystems it opens
    std::function<void(frmLABMain&)> run;
};

class frmLABMain : public QMainWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static frmLABMain& instance();

    ~frmLABMain() override;

    // ---- controls (objectName as the laboratory names them)
    QFrame* picMainMenu;
    std::array<QPushButton*, 5> cmdMainMenu{};
    std::array<shell::SubMenuLabel*, 21> lblSubMenus{};
    QLabel* shpHighlight;
    QLabel* LinkBack;
    QLabel* imgMenuBack;
    QFrame* fraHeader;
    QLabel* lblTitle;
    QLabel* imgTitle;
    QWidget* imgImage1;
    QToolBar* Toolbar1;
    QLabel* Label1;
    QLabel* lblSaying;
    QLabel* lblVerse;
    QGroupBox* fraShortcuts;
    QFrame* pctAnnouncements;
    QLabel* lblAnnounce;
    QWidget* m_announceHolder = nullptr;  // lblAnnounce's holder (no layout)
    QLabel* lblTmpAnnounce;
    QLabel* imgAnnounce;
    QStatusBar* sBarLabMain;
    std::array<QLabel*, 4> sBarPanels{};  // panels 1 to 4
    // A poll that keeps failing says so here, in the status bar's own room beside the panels (the
    // bar's temporary message area has no width left once the panels are laid out).
    QLabel* lblPollMessage;

    // timers (slots are the public *_Timer methods; the polls' ticks come with the polling)
    std::unique_ptr<shell::VisualStepSwitch> tmrMarquee;
    QTimer* tmrText;
    QTimer* tmrIdle;
    QTimer* tmrPrepaid;
    QTimer* tmrComm;
    QTimer* tmrCommER;
    QTimer* tmrCommOPD;
    QTimer* tmrCommPackage;
    QTimer* tmrNotifyCashCom;
    QTimer* tmrNotice;
    std::unique_ptr<shell::VisualStepSwitch> tmrButton;     // flashing of the request buttons
    std::unique_ptr<shell::VisualStepSwitch> tmrNoticeBtn;  // flashing of the notice button
    // The one 100 ms timer of the pictures above: it steps each picture switched on.
    QTimer* tmrVisualStep = nullptr;

    // ---- request buttons and labels, in their order on the desk
    QPushButton* cmdCommunication;
    QLabel* txtComm;
    QPushButton* cmdHMOCommunication;
    QLabel* lblHMOComm;
    QPushButton* cmdERCommunication;
    QLabel* lblERComm;
    QPushButton* cmdCommPackage;
    QLabel* lblCommPackage;
    QPushButton* cmdCashCommunication;
    QLabel* lblCashComm;
    QPushButton* btnNotice;
    QLabel* lblDischarge;
    QLabel* lblNotice;
    // tool bar
    QPushButton* cmdPrepaid;
    QLabel* txtPrepaid;
    QAction* cmdPrepaidAction;  // a tool-bar widget shows and hides through its action
    QAction* txtPrepaidAction;
    QPushButton* cmdRequestStatus;
    // the user's next charge-slip number, and F1 to change the series
    QLabel* Label2;
    QLabel* lblCSNum;
    QLabel* Label3;
    QAction* fChargeslip;
    int mintButtonStep = 0;
    int mintNoticeStep = 0;

    // menu bar; each item that opens a window or runs an action of another folder names them in
    // this property (a QStringList), as the entry table's `needs` do
    static constexpr const char* kOpensProperty = "opens";
    QMenu* mnuFile;
    QAction* mnuLock;
    QAction* mDER_InPatients;
    QAction* mDER_Package;
    QAction* mDER_Charge;
    QAction* mDer_Cash;
    QMenu* mnuFinReports;
    QAction* mRep_Antibiogram;
    QAction* mRep_Electrolytes;
    // Where an item stands in the menu tree ("Repor&ts > Laboratory Reports > ..."): a hidden item
    // works by its key alone, outside the menus, so the path is kept on the item.
    static constexpr const char* kMenuPathProperty = "menuPath";

    // ---- window-level state
    QDateTime mdteLastActivity;
    bool mblnDesignLoaded = false;
    bool mblnBloodBank = false;
    bool mblnBonziLoaded = false;
    bool mblnMerlinLoaded = false;
    platform::AgentCharacter* mobjBonzi = nullptr;
    platform::AgentCharacter* mobjMerlin = nullptr;
    int mintMenuMode = 4;
    int mintHighlighted = -1;
    bool mblnMarqueeRotating = false;
    int mintMarqueePos = 0;
    int mintCommTextPos = 0, mintOPDTextPos = 0, mintERTextPos = 0;
    bool mblnReportStat = false;  // the STAT flag of the turnaround-time and census reports
    bool mblnLoaded = false;
    bool mblnFinancialRight = false;  // the last answer of CheckFinancialReportsRight

    // ---- life cycle
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_MouseMove();
    void Form_Resize();
    // The exit question; true when the program ends.
    bool Form_QueryUnload();
    void CheckFinancialReportsRight();
    void ShowAnnouncement();
    // Shows the band's text where the marquee stands (grown in so far, or turned so far).
    void showMarqueeFrame();
    QString AnnouncementText() const;

    // ---- timers
    void tmrMarquee_Timer();
    // One tick of tmrVisualStep: the marquee, the request buttons and the notice button, each when
    // its switch is on.
    void tmrVisualStep_Timer();
    void tmrText_Timer();
    void tmrIdle_Timer();
    // Counts the idle time anew from now and starts the idle check when the auto-lock is on.
    void restartIdleCount();
    void tmrPrepaid_Timer();
    // The request polls: each switches its timer off while it runs and on again afterwards, also
    // when its tick failed (the failure goes to the debug log, and when it repeats, to the status bar).
    void tmrComm_Timer();
    void tmrCommER_Timer();
    void tmrCommOPD_Timer();
    void tmrCommPackage_Timer();
    void tmrNotifyCashCom_Timer();
    void tmrNotice_Timer();
    void tmrButton_Timer();
    void tmrNoticeBtn_Timer();
    void Load_CSNumber();
    // The colours of the flashing, by step (0 to 11): the five request buttons, and the notice button.
    static std::array<QColor, 5> RequestButtonColours(int step);
    static QColor NoticeButtonColour(int step);

    // ---- request buttons and lists
    void cmdCommunication_Click();
    void cmdHMOCommunication_Click();
    void cmdERCommunication_Click();
    void cmdCommPackage_Click();
    void cmdCashCommunication_Click();
    void cmdPrepaid_Click();
    void cmdRequestStatus_Click();
    void btnNotice_Click();
    void fChargeslip_Click();
    // The pending lists; true when the list was shown.
    bool ShowPendingIPD();
    bool ShowPendingOPD();
    bool ShowPendingER();
    void ShowNursingPendingIPD();
    void ShowNursingPendingOPD();
    void AnnounceByAgent(const QString& text);
    // The instrument worklist of the chosen instrument; the supervisor it is given is the person who
    // passed the last rights prompt, and nobody when that prompt was refused.
    void ShowWorklist();
    void AnnounceNoticeByAgent(const QString& text);
    // "View Discharge Notices" and Ctrl+Alt+F12: the notice list with the notice poll switched off,
    // then the clearance of the patient chosen there.
    void ShowDischargeNotices();
    // A report item of the menu bar: the launcher `name` ("report:" and its report file, with "|" and
    // the item's argument where several items share a file), for a user with any of `letters`, or,
    // with no letters given, with the right letters of the dispatcher entry that opens the same
    // report file (none: every user). Items under "Financial Reports" need right code 12 when they
    // run. A launcher not built yet says so with the item's caption.
    void RunReportItem(const QString& name, const QString& caption, const QString& letters = {},
                       bool financial = false);
    // The dispatcher entry that opens the same report file as the launcher, if any.
    static const SubMenuEntry* ReportEntry(const QString& launcher);
    void pctAnnouncements_MouseMove();

    // ---- menu
    void cmdMainMenu_Click(int index);
    // Selecting a mode (button or menu item); false when the Build Files prompt was refused.
    bool SelectMainMenu(int index);
    void ArrangeMainMenu(int index);
    void LoadSubMenus();
    void ShowSubMenuCaptions(const QStringList& captions);
    void SetSubMenuToolTips(const QStringList& tips);
    void HighlightSubMenu(int index);
    void lblSubMenus_Click(int index);
    void lblSubMenus_MouseMove(int index);
    // A menu-bar item that reaches entry mode.index: selects the mode, then runs the entry.
    void RunMenuEntry(int mode, int index);

    // ---- dispatcher
    void OpenSubMenuItem(int index);
    static const QVector<SubMenuEntry>& EntryTable();
    static const SubMenuEntry* FindEntry(int mode, int index);
    static bool EntryAvailable(const SubMenuEntry& entry);
    // Whether every window, launcher and report that `names` lists is part of the program.
    static bool NamesAvailable(const QStringList& names);
    // One look for the outlook bar and the menu bar: while a menu is open, an item whose window,
    // launcher or report is not part of the program yet is greyed and says so in its tool tip, as the
    // outlook bar's label is; when the menu closes the item takes its state back, so that its key
    // still says "Not available yet".
    void GreyUnavailableItems(QMenu* menu);
    void RestoreGreyedItems(QMenu* menu);
    static bool HasEntryRights(const SubMenuEntry& entry);
    // Whether the menu bar's key `key` opens what it opens for the user signed in now: its item
    // enabled and, for an entry, the entry's rights held. What a message says of a key (where a
    // print-out is printed again) is said so only when it holds (lab::SetMainKeyOpens).
    bool KeyOpensForSignedIn(const QKeySequence& key) const;
    // Whether the menu bar files this entry under "Laboratory Reports", open without the financial right.
    bool IsLaboratoryReportEntry(const SubMenuEntry& entry) const;
    // The entry as the user sees it: its label on the outlook bar, else its menu-bar item.
    QString EntryCaption(int mode, int index) const;
    void OpenSectionEntry(int kind);
    void ShowRandomEntry(int kind);
    void OpenResultsVerification();
    void ShowRequestFormSearch();
    void ShowOutpatientEntry(int mode);
    void ShowAssessmentEntry();
    void ShowCancellation();
    void OpenPriceList(bool withoutProgressDialog = false);

    // The activation is due (a window of the program that stood over this one has gone): it runs
    // when the window system activates the window, or here, after the pending events, where it does
    // not. Activation runs once either way.
    void ActivateIfDue();
    int activationCount() const { return m_activations; }

    // ---- lock
    void mnuLock_Click();
    // Input anywhere in the program: while the idle check runs, the last activity becomes the
    // server's current time, read at most once a second.
    void UserActivity();
    // A key pressed anywhere in the program: activity, with the server asked once for each key.
    void KeyActivity();

    // The captions and key tips of a mode, as stored.
    static QStringList SubMenuCaptions(int mode);
    static QStringList SubMenuKeyTips(int mode);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmLABMain();
    void buildMenuBar();
    // The menu tree's items. A hidden item stays out of its menu and works by its key through the
    // window; a hidden item without a key (out of reach) sits invisible in its menu; an item of a
    // hidden sub-menu is in that sub-menu and, with a key, on the window too. A disabled item, or one
    // under a disabled sub-menu, is created disabled. Items under "Financial Reports" follow right 12.
    enum MenuFlag { Shown = 0, Hidden = 1, Disabled = 2, Financial = 4 };
    QMenu* subMenu(QWidget* parent, const char* name, const QString& caption, int flags = Shown);
    QAction* menuItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key, int flags,
                      const QStringList& opens, std::function<void()> run);
    QAction* entryItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key, int mode,
                       int index, int flags = Shown);
    QAction* reportItem(QMenu* menu, const char* name, const QString& caption, const QString& launcher,
                        const QKeySequence& key = {}, int flags = Shown, const QString& letters = {});
    void buildReportMenus(class QMenuBar* bar);
    // The request buttons, their labels, the notice button, the charge-slip number and the tool-bar
    // buttons of the polls, placed on the desk.
    void buildPollingControls(class QBoxLayout* desk);
    struct RequestPoll;
    void runRequestPoll(const RequestPoll& poll);
    bool showPendingList(const QString& bloodBankProcedure, const QString& procedure, const QString& bloodBankMode,
                         const QString& mode,
                         const QString& commType, int retrieveOpd, const QString& noneTitle);
    void pollFailed(const QString& what, const std::exception& e);
    // A good tick: the poll's failures start again from none, and the message they put up goes.
    void pollSucceeded(const QString& what);
    // Runs a launcher of another folder's list; one that is not part of the program yet says so.
    void runListAction(const QString& name);
    QMap<QString, int> m_pollFailures;
    QList<QPointer<QAction>> m_greyedWhileShown;
    // "User Settings", "Module Settings", "User Logs" and the key that opens the user rights.
    void addAdministrationItems();
    // Shows an administration window modally once the rights dialog has passed; refused: "Access
    // denied!" with the icon and title given.
    void openAdministration(const QString& deptCode, const QString& rightCode, const QString& title, QWidget* window,
                            bool exclamationOnRefusal);
    // After a passed prompt: `window` (none: nothing) is opened under the signed-in user's rights,
    // with whoever passed the prompt as its approver (see lab/shared/guardedwindows.h).
    void grantOpenedWindow(QWidget* window, const QString& deptCode, const QString& rightCode, const QString& title);
    // showWindow for a window whose rights prompt has just passed.
    void showGuardedWindow(const QString& className, const QString& deptCode, const QString& rightCode, const QString& title);
    void showWindow(const QString& className, const QVector<QPair<const char*, QVariant>>& properties = {},
                    const QString& caption = {}, bool modeless = false);
    bool PickSection(bool stopOnCancel);
    void loadAgents();
    void releaseForExit();
    // The end of the program once it is decided: the exit's line, every timer and the user let go
    // of, then the program's end.
    void endProgram();
    // The band, the status bar and the financial menus as the signed-in user has them.
    void showSignedInUser();
    // After a modal window over it has closed: the window system activates the main window again,
    // which re-runs the activation; where it does not (no window manager, the program behind another
    // one), the activation runs here. Nothing when an activation already ran since `activationsBefore`.
    void reactivateAfterModal(int activationsBefore);

    std::unique_ptr<platform::ScreenDesign> mobjDesign;
    std::unique_ptr<platform::DesktopAgent> Agent1;
    std::unique_ptr<shell::ElapseTimer> mobjElapseTimer;
    // The items under "Financial Reports", hidden ones included: a disabled parent disables its
    // items' shortcut keys too.
    QVector<QAction*> m_financialItems;
    // The menu item that runs, as the user finds it in the menus (empty outside an item).
    QString m_runningItem;
    bool m_inActivation = false;
    // True while the activation steps are due: at first, and after another window of the program
    // took the activation from this one. Another program in front does not make them due, and does
    // not count as a deactivation: this window stays the program's active window.
    bool m_awaitingActivation = true;
    int m_activations = 0;
    bool m_skipNextActivation = false;
    // The user answered Yes to the exit question: from then on, with the user let go of, no
    // activation of this window runs (the question's closing activates it once more).
    bool m_exitConfirmed = false;
    // The Build Files prompt was passed by the signed-in user since he selected that mode; a lock,
    // an unlock or another mode clears it.
    bool m_buildFilesPassed = false;
    // The prompt just passed (department, right code, title): the window showWindow shows next is
    // opened under it. Empty: no prompt.
    QStringList m_grantNextWindow;
    bool AskBuildFilesRight();
    qint64 m_lastActivityMark = -1;  // real-time mark of the last input that asked the server
    bool m_keyReleased = false;       // a key was let go since the last key that asked the server
    // Input came since the marquee last showed its text whole: it goes round once more. A whole turn
    // that nobody gave input to ends with the text standing whole and the marquee resting; a move
    // over the desk starts it again.
    bool m_inputThisTurn = false;
    // Runs the visual tick while a picture that is switched on is on the screen, stops it otherwise.
    void refreshVisualStep();
    bool anyPictureMoves() const;
    class ActivityFilter;
    std::unique_ptr<ActivityFilter> m_activityFilter;
};

}  // namespace lab

namespace shell {

// A sub-menu label: a caption that answers clicks and mouse movement.
class SubMenuLabel : public QLabel {
    Q_OBJECT
public:
    explicit SubMenuLabel(QWidget* parent = nullptr);
signals:
    void clicked();
    void hovered();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

}  // namespace shell
