#include "lab/shell/frmLABMain.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "lab/shell/frmLabMenu.h"
#include "lab/shell/frmStandBy.h"
#include "platform/components.h"
#include "lab/shell/modShell.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/vb.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QGridLayout>
#include <QPainter>
#include <QStyle>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <algorithm>

namespace lab {

namespace {
QElapsedTimer& realClock() {
    static QElapsedTimer t;
    if (!t.isValid()) t.start();
    return t;
}


QTimer* makeTimer(QObject* parent, const char* name, int interval) {
    auto* t = new QTimer(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(interval);
    return t;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// A title that shows its access-key marker underlined, as the old labels did, without binding a key.
class MnemonicLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        style()->drawItemText(&painter, contentsRect(), int(alignment()) | Qt::TextShowMnemonic, palette(),
                              isEnabled(), text(), foregroundRole());
    }
};

const QString kPanelHint = QStringLiteral("   F3 - Print/View Patient's Info");
}  // namespace

// Input anywhere in the program counts as activity for the idle lock.
class frmLABMain::ActivityFilter : public QObject {
public:
    explicit ActivityFilter(frmLABMain* owner) : m_owner(owner) {}
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        // A key that runs a menu item or a key of the window never arrives as a key press: the
        // shortcut check before it (ShortcutOverride) is where every key shows.
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            m_owner->m_inputThisTurn = true;
            m_owner->KeyActivity();
            break;
        case QEvent::KeyRelease:
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) m_owner->m_keyReleased = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            m_owner->m_inputThisTurn = true;
            m_owner->UserActivity();
            break;
        default: break;
        }
        return false;
    }

private:
    frmLABMain* m_owner;
};

frmLABMain& frmLABMain::instance() {
    return runWindow<frmLABMain>([] { return new frmLABMain(); });
}

frmLABMain::frmLABMain() : QMainWindow(nullptr) {
    setObjectName(QStringLiteral("frmLABMain"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // What every user starts from: the one window another user's unlock leaves as it is.
    lab::MarkMainWindow(this);
    // Messages name a key of its menu bar to a user only when it opens for him (once the window is
    // gone, as with none, no key is checked).
    lab::SetMainKeyOpens([window = QPointer<frmLABMain>(this)](const QKeySequence& key) {
        return !window || window->KeyOpensForSignedIn(key);
    });
    resize(1024, 740);

    // ---- timers
    // The marquee and the flashing step together on one timer; each switch only says which of them move.
    tmrVisualStep = makeTimer(this, "tmrVisualStep", 100);
    const auto visualSwitch = [this] {
        return std::make_unique<shell::VisualStepSwitch>([this] { refreshVisualStep(); });
    };
    tmrMarquee = visualSwitch();
    tmrButton = visualSwitch();
    tmrNoticeBtn = visualSwitch();
    tmrText = makeTimer(this, "tmrText", 100);
    tmrIdle = makeTimer(this, "tmrIdle", 30000);
    tmrPrepaid = makeTimer(this, "tmrPrepaid", 15000);
    tmrComm = makeTimer(this, "tmrComm", 20000);
    tmrCommER = makeTimer(this, "tmrCommER", 10000);
    tmrCommOPD = makeTimer(this, "tmrCommOPD", 30000);
    tmrCommPackage = makeTimer(this, "tmrCommPackage", 40000);
    tmrNotifyCashCom = makeTimer(this, "tmrNotifyCashCom", 50000);
    tmrNotice = makeTimer(this, "tmrNotice", 60000);
    connect(tmrVisualStep, &QTimer::timeout, this, platform::inSession([this] { tmrVisualStep_Timer(); }));
    connect(tmrText, &QTimer::timeout, this, platform::inSession([this] { tmrText_Timer(); }));
    connect(tmrIdle, &QTimer::timeout, this, platform::inSession([this] { tmrIdle_Timer(); }));
    connect(tmrPrepaid, &QTimer::timeout, this, platform::inSession([this] { tmrPrepaid_Timer(); }));
    connect(tmrComm, &QTimer::timeout, this, platform::inSession([this] { tmrComm_Timer(); }));
    connect(tmrCommER, &QTimer::timeout, this, platform::inSession([this] { tmrCommER_Timer(); }));
    connect(tmrCommOPD, &QTimer::timeout, this, platform::inSession([this] { tmrCommOPD_Timer(); }));
    connect(tmrCommPackage, &QTimer::timeout, this, platform::inSession([this] { tmrCommPackage_Timer(); }));
    connect(tmrNotifyCashCom, &QTimer::timeout, this, platform::inSession([this] { tmrNotifyCashCom_Timer(); }));
    connect(tmrNotice, &QTimer::timeout, this, platform::inSession([this] { tmrNotice_Timer(); }));

    // ---- tool bar and status bar
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    addToolBar(Toolbar1);

    sBarLabMain = new QStatusBar(this);
    sBarLabMain->setObjectName(QStringLiteral("sBarLabMain"));
    for (int i = 0; i < 4; ++i) {
        sBarPanels[i] = makeLabel(sBarLabMain, QStringLiteral("sBarLabMain.Panels(%1)").arg(i + 1).toLatin1().constData());
        sBarPanels[i]->setFrameShape(QFrame::StyledPanel);
        sBarPanels[i]->setMinimumWidth(i == 0 ? 260 : 120);
        sBarLabMain->addPermanentWidget(sBarPanels[i], i == 0 ? 1 : 0);
    }
    lblPollMessage = makeLabel(sBarLabMain, "lblPollMessage");
    lblPollMessage->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    lblPollMessage->setWordWrap(true);
    lblPollMessage->hide();
    sBarLabMain->insertPermanentWidget(0, lblPollMessage, 3);
    setStatusBar(sBarLabMain);

    // ---- the outlook bar
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    picMainMenu = new QFrame(central);
    picMainMenu->setObjectName(QStringLiteral("picMainMenu"));
    picMainMenu->setFixedWidth(330);
    picMainMenu->setFrameShape(QFrame::StyledPanel);
    picMainMenu->setAutoFillBackground(true);
    picMainMenu->setStyleSheet(QStringLiteral("QFrame#picMainMenu { background-color: #2f4f6f; }"));
    imgMenuBack = makeLabel(picMainMenu, "imgMenuBack");
    imgMenuBack->lower();
    shpHighlight = makeLabel(picMainMenu, "shpHighlight");
    shpHighlight->setStyleSheet(QStringLiteral("background-color: #4f7fa8;"));
    shpHighlight->hide();
    LinkBack = makeLabel(picMainMenu, "LinkBack");
    LinkBack->setStyleSheet(QStringLiteral("background-color: #1f3f5f;"));
    LinkBack->hide();
    // The highlight only shows where the mouse is; clicks go to whatever lies beneath it.
    shpHighlight->setAttribute(Qt::WA_TransparentForMouseEvents);
    LinkBack->setAttribute(Qt::WA_TransparentForMouseEvents);

    const QStringList buttonCaptions = {QStringLiteral("&Data Entry"), QStringLiteral("&File Maintenance"),
                                        QStringLiteral("&Results"), QStringLiteral("Financial Re&ports"),
                                        QStringLiteral("Laboratory &Build Files")};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(buttonCaptions[i], picMainMenu);
        b->setObjectName(QStringLiteral("cmdMainMenu(%1)").arg(i));
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, platform::inSession([this, i] { cmdMainMenu_Click(i); }));
        cmdMainMenu[i] = b;
    }
    for (int i = 0; i < 21; ++i) {
        auto* l = new shell::SubMenuLabel(picMainMenu);
        l->setObjectName(QStringLiteral("lblSubMenus(%1)").arg(i));
        l->setText(QStringLiteral("Sub-Menu"));
        l->hide();
        connect(l, &shell::SubMenuLabel::clicked, this, platform::inSession([this, i] { lblSubMenus_Click(i); }));
        connect(l, &shell::SubMenuLabel::hovered, this, platform::inSession([this, i] { lblSubMenus_MouseMove(i); }));
        lblSubMenus[i] = l;
    }
    row->addWidget(picMainMenu);

    // ---- the desktop area
    imgImage1 = new QWidget(central);
    imgImage1->setObjectName(QStringLiteral("imgImage1"));
    imgImage1->setMouseTracking(true);
    imgImage1->setAutoFillBackground(true);
    imgImage1->setStyleSheet(QStringLiteral("QWidget#imgImage1 { background-color: #e8eef4; }"));
    auto* desk = new QVBoxLayout(imgImage1);
    desk->setContentsMargins(0, 0, 0, 0);
    desk->setSpacing(8);

    fraHeader = new QFrame(imgImage1);
    fraHeader->setObjectName(QStringLiteral("fraHeader"));
    fraHeader->setStyleSheet(QStringLiteral("QFrame#fraHeader { background-color: #1f4e79; }"));
    auto* header = new QHBoxLayout(fraHeader);
    header->setContentsMargins(12, 8, 12, 8);
    imgTitle = makeLabel(fraHeader, "imgTitle");
    imgTitle->setFixedSize(32, 32);
    lblTitle = new MnemonicLabel(QStringLiteral("Visual Talvor - Laboratory Department"), fraHeader);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont titleFont = lblTitle->font();
    titleFont.setPointSize(18);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblTitle->setStyleSheet(QStringLiteral("color: white;"));
    lblTitle->setTextFormat(Qt::PlainText);
    header->addWidget(imgTitle);
    header->addWidget(lblTitle, 1);
    desk->addWidget(fraHeader);

    auto* body = new QVBoxLayout();
    body->setContentsMargins(16, 4, 16, 4);
    body->setSpacing(6);
    Label1 = makeLabel(imgImage1, "Label1", QStringLiteral("Instrument Name:  - "));
    body->addWidget(Label1);
    lblSaying = makeLabel(imgImage1, "lblSaying");
    lblSaying->setWordWrap(true);
    QFont sayingFont = lblSaying->font();
    sayingFont.setItalic(true);
    sayingFont.setPointSize(sayingFont.pointSize() + 2);
    lblSaying->setFont(sayingFont);
    lblSaying->hide();
    lblVerse = makeLabel(imgImage1, "lblVerse");
    lblVerse->setAlignment(Qt::AlignRight);
    lblVerse->hide();
    body->addWidget(lblSaying);
    body->addWidget(lblVerse);
    buildPollingControls(body);
    body->addStretch(1);

    // The fixed key panel (its caption is the laboratory's, spelling included).
    fraShortcuts = new QGroupBox(QStringLiteral("Shorcut Keys"), imgImage1);
    fraShortcuts->setObjectName(QStringLiteral("fraShortcuts"));
    auto* keys = new QGridLayout(fraShortcuts);
    const QStringList keyTexts = {QStringLiteral("F4 - In Patient Request Entry"),
                                  QStringLiteral("F5 - Out Patient Request Entry"),
                                  QStringLiteral("F6 - Cash Assessment"),
                                  QStringLiteral("F7 - Request Form Reprinting"),
                                  QStringLiteral("F8 - Chargeslip                         Duplicate/Cancellation"),
                                  QStringLiteral("F11 - Result Entry"),
                                  QStringLiteral("F12 - Result Editing"),
                                  QStringLiteral("Ctrl + G - Patients Ledger"),
                                  QStringLiteral("Ctrl + I - Result Inquiry"),
                                  QStringLiteral("Ctrl + L - Lock")};
    for (int i = 0; i < keyTexts.size(); ++i) {
        QString text = keyTexts[i];
        // The long blank run wrapped the old label onto two lines; show it the same way.
        text.replace(QRegularExpression(QStringLiteral(" {5,}")), QStringLiteral("\n     "));
        auto* l = makeLabel(fraShortcuts, QStringLiteral("lblKeys(%1)").arg(i).toLatin1().constData(), text);
        keys->addWidget(l, i % 5, i / 5);
    }
    body->addWidget(fraShortcuts);
    desk->addLayout(body, 1);

    pctAnnouncements = new QFrame(imgImage1);
    pctAnnouncements->setObjectName(QStringLiteral("pctAnnouncements"));
    pctAnnouncements->setFixedHeight(28);
    pctAnnouncements->setMouseTracking(true);
    pctAnnouncements->setStyleSheet(QStringLiteral("QFrame#pctAnnouncements { background-color: #fff8dc; }"));
    pctAnnouncements->installEventFilter(this);
    auto* band = new QHBoxLayout(pctAnnouncements);
    band->setContentsMargins(6, 2, 6, 2);
    imgAnnounce = makeLabel(pctAnnouncements, "imgAnnounce");
    imgAnnounce->hide();
    // The marquee changes its label's text ten times a second. The label sits alone in a holder
    // without a layout and always has the holder's fixed size, so that a new text only repaints the
    // label: it never asks the window's layouts to be worked out again.
    m_announceHolder = new QWidget(pctAnnouncements);
    m_announceHolder->setObjectName(QStringLiteral("announceHolder"));
    m_announceHolder->setMinimumWidth(1);
    m_announceHolder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_announceHolder->installEventFilter(this);
    lblAnnounce = makeLabel(m_announceHolder, "lblAnnounce");
    lblAnnounce->setTextFormat(Qt::PlainText);
    lblAnnounce->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Its own background, the band's colour: a step repaints the label alone, not the band under it.
    QPalette announcePalette = lblAnnounce->palette();
    announcePalette.setColor(QPalette::Window, QColor(0xff, 0xf8, 0xdc));
    lblAnnounce->setPalette(announcePalette);
    lblAnnounce->setAutoFillBackground(true);
    lblAnnounce->setMouseTracking(true);
    lblAnnounce->installEventFilter(this);
    lblTmpAnnounce = makeLabel(pctAnnouncements, "lblTmpAnnounce");
    lblTmpAnnounce->hide();
    band->addWidget(m_announceHolder, 1);
    desk->addWidget(pctAnnouncements);
    pctAnnouncements->hide();

    row->addWidget(imgImage1, 1);
    setCentralWidget(central);

    buildMenuBar();
    // Each menu shows its items as the outlook bar shows its labels: not built yet, greyed.
    for (QMenu* m : menuBar()->findChildren<QMenu*>()) {
        m->setToolTipsVisible(true);
        connect(m, &QMenu::aboutToShow, this, platform::inSession([this, m] { GreyUnavailableItems(m); }));
        connect(m, &QMenu::aboutToHide, this, platform::inSession([this, m] { RestoreGreyedItems(m); }));
    }
    setWindowTitle(QStringLiteral("Visual Talvor - Laboratory Department"));
    setMouseTracking(true);
    // A move over the desk (imgImage1, which tracks the mouse too) bubbles up to mouseMoveEvent.
    central->setMouseTracking(true);

    m_activityFilter = std::make_unique<ActivityFilter>(this);
    qApp->installEventFilter(m_activityFilter.get());
}

frmLABMain::~frmLABMain() {
    if (qApp && m_activityFilter) qApp->removeEventFilter(m_activityFilter.get());
}

// ---- life cycle -------------------------------------------------------------------------------------

void frmLABMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!mblnLoaded) {
        platform::runInSession([this] { Form_Load(); });
        // Activation follows at once. Where the window system does not make the new window active
        // (no window manager, another program in front), it runs here.
        ActivateIfDue();
    }
    refreshVisualStep();
}

void frmLABMain::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    refreshVisualStep();
}

void frmLABMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) refreshVisualStep();
    if (event->type() != QEvent::ActivationChange || !mblnLoaded) return;
    if (isActiveWindow()) {
        // Back from another program: the program's active window has not changed.
        if (!m_awaitingActivation) return;
        if (m_skipNextActivation) {
            m_skipNextActivation = false;
            m_awaitingActivation = false;
            return;
        }
        platform::runInSession([this] { Form_Activate(); });
    } else {
        // Only another window of the program deactivates this one. With another program in front
        // (no active window in this one) the idle lock goes on counting, so that a workstation left
        // with the laboratory behind some other program still locks.
        if (!QApplication::activeWindow()) return;
        m_awaitingActivation = true;
        Form_Deactivate();
    }
}

void frmLABMain::Form_Load() {
    auto& g = lab::G();
    mblnLoaded = true;
    CheckFinancialReportsRight();
    g.gblnClerk = lab::currentUser().Have_Rights(QStringLiteral("F")) ||
                  lab::currentUser().Have_Rights(QStringLiteral("J"));
    g.gblnDisplayForLedger = false;
    sBarPanels[0]->setText(lab::currentUser().Initial() + kPanelHint);

    mintHighlighted = -1;
    mintMenuMode = 4;
    cmdMainMenu_Click(0);

    shell::ReadNoticeSwitches();
    loadAgents();

    mRep_Antibiogram->setVisible(g.gstrClientName == QLatin1String("QTX"));
    mRep_Electrolytes->setVisible(g.gstrClientName == QLatin1String("QTX"));
    if (g.gstrClientName == QLatin1String("BXGH")) imgMenuBack->hide();

    for (QTimer* t : {tmrComm, tmrCommER, tmrCommOPD, tmrCommPackage}) {
        if (shell::workstation().gblnNotifyRequest) t->start();
        else t->stop();
    }
    tmrText->stop();
    tmrNotice->start();
    if (shell::workstation().gblnNotifyCashCom) tmrNotifyCashCom->start();
    else tmrNotifyCashCom->stop();
    tmrPrepaid->start();
    tmrMarquee->start();
    tmrButton->start();
    tmrNoticeBtn->start();

    g.gblnStatOnSurcharge = modGlobal::IsStatOnSurcharge();

    shell::ReadEntrySwitches();
    mDER_InPatients->setEnabled(shell::workstation().gblnIPDRequest);
    mDER_Package->setEnabled(shell::workstation().gblnIPDRequest);
    mDER_Charge->setEnabled(shell::workstation().gblnOPDRequest);
    mDer_Cash->setEnabled(shell::workstation().gblnCashAssessment);
    // The Data Entry labels were laid out before the switches were read; lay them out again so that
    // a workstation with the entries switched on does not start with them disabled.
    LoadSubMenus();

    mobjDesign.reset();
    mblnDesignLoaded = false;
    try {
        if (g.components) mobjDesign = g.components->createScreenDesign();
        mblnDesignLoaded = mobjDesign != nullptr;
    } catch (const std::exception& e) {
        qDebug() << "screen design not loaded:" << e.what();
    }
}

void frmLABMain::loadAgents() {
    auto& g = lab::G();
    mblnBonziLoaded = mblnMerlinLoaded = false;
    mobjBonzi = mobjMerlin = nullptr;
    if (!shell::workstation().gblnAgentOn) return;
    try {
        const QDir agents(platform::subfolder(platform::environment().programFolder(), QStringLiteral("Agents")));
        const QString bonzi = agents.filePath(QStringLiteral("Bonzi.acs"));
        const QString merlin = agents.filePath(QStringLiteral("Merlin.acs"));
        if (!QFileInfo::exists(bonzi) && !QFileInfo::exists(merlin)) return;
        if (!Agent1 && g.components) Agent1 = g.components->createDesktopAgent();
        if (!Agent1) return;  // the agent is optional: absent means skipped
        // Double-clicking the request character opens the in-patient requests, as their button does.
        Agent1->setDblClickHandler([this](const QString& id, int, int, int, int) {
            if (id == QLatin1String("Bonzi")) platform::runInSession([this] { cmdCommunication_Click(); });
        });
        if (QFileInfo::exists(bonzi)) {
            try {
                Agent1->Load(QStringLiteral("Bonzi"), bonzi);
                mobjBonzi = Agent1->Character(QStringLiteral("Bonzi"));
                mblnBonziLoaded = mobjBonzi != nullptr;
            } catch (const std::exception& e) {
                qDebug() << "agent Bonzi not loaded:" << e.what();
            }
        }
        if (QFileInfo::exists(merlin)) {
            try {
                Agent1->Load(QStringLiteral("Merlin"), merlin);
                mobjMerlin = Agent1->Character(QStringLiteral("Merlin"));
                mblnMerlinLoaded = mobjMerlin != nullptr;
            } catch (const std::exception& e) {
                qDebug() << "agent Merlin not loaded:" << e.what();
            }
        }
    } catch (const std::exception& e) {
        qDebug() << "agent not loaded:" << e.what();
    }
}

void frmLABMain::Form_Activate() {
    // The activation reads the signed-in user's values: none runs once the exit was confirmed and
    // the user let go of.
    if (m_inActivation || m_exitConfirmed || !lab::G().gobjCurrentUser) return;
    // However the activation ends (its error box closed by another user's unlock), the next one runs.
    const QScopedValueRollback inActivation(m_inActivation, true);
    m_awaitingActivation = false;
    ++m_activations;
    try {
        auto& g = lab::G();
        g.gstrWindowsUser = platform::environment().userName();

        platform::Recordset login = lab::db().call(QStringLiteral("Lab_GetUserLogin"), {g.gstrWindowsUser});
        if (!login.eof()) {
            g.gstrDeptCode = QStringLiteral("LB");
            const QString reception = login.text(QStringLiteral("Reception")).trimmed();
            if (reception == QLatin1String("N")) {
                tmrComm->stop();
                tmrCommER->stop();
                tmrCommOPD->stop();
                mblnBloodBank = false;
            } else if (reception == QLatin1String("B")) {
                g.gstrDeptCode = QStringLiteral("BBK");
                mblnBloodBank = true;
            } else {
                mblnBloodBank = false;
            }
            const QVariant walkIn = login.value(QStringLiteral("AllowWalkIn"));
            g.gblnAllowWalkIn = !walkIn.isNull() && vb::CBool(walkIn);
        }

        if (!mblnDesignLoaded) {
            const QString day = modGlobal::GetServerDate().toString(QStringLiteral("MM/dd"));
            platform::Recordset saying = lab::db().query(
                QStringLiteral("Select isnull(saying,'') as saying,isnull(verse,'') as verse from "
                               "Build_File..tbCosaying where mday = ?"),
                {day});
            if (!saying.eof()) {
                lblSaying->setVisible(true);
                lblVerse->setVisible(true);
                QString s = saying.text(QStringLiteral("saying"));
                s.remove(QChar(0x00EC));
                s.replace(QLatin1Char('\r'), QLatin1Char(' '));
                QString v = saying.text(QStringLiteral("verse"));
                v.remove(QChar(0x00EC));
                lblSaying->setText(s);
                lblVerse->setText(v);
            }
        }

        sBarPanels[0]->setText(lab::currentUser().Initial() + kPanelHint);
        mdteLastActivity = modGlobal::GetServerDate();

        platform::Registry& reg = platform::registry();
        Label1->setText(QStringLiteral("Instrument Name: ") +
                        reg.getSetting(QStringLiteral("TalvorInstrumentID"), QStringLiteral("Laboratory"),
                                       QStringLiteral("LabMachineInterface")) +
                        QStringLiteral(" - ") +
                        reg.getSetting(QStringLiteral("TalvorInstrumentName"), QStringLiteral("Laboratory"),
                                       QStringLiteral("LabMachineInterface")));

        tmrPrepaid_Timer();

        setWindowTitle(QStringLiteral("Visual Talvor - Laboratory Department"));
        sBarPanels[3]->setText(lab::currentUser().servername());

        shell::LoadAutoLockSettings();
        if (shell::workstation().gblnAutoLock) tmrIdle->start();
        else tmrIdle->stop();

        modGlobal::GetHolidayGreeting();
        ShowAnnouncement();
    } catch (const std::exception& e) {
        // The message box's closing activates the window again: that activation must not run the
        // failing steps at once again, or a lasting fault would never let the user go. A box closed
        // by another user's unlock skips nothing: the next activation is his.
        m_skipNextActivation = true;
        auto skipping = qScopeGuard([this] { m_skipNextActivation = false; });
        platform::showError(platform::failureDescription(e));
        skipping.dismiss();
        QTimer::singleShot(500, this, [this] { m_skipNextActivation = false; });
    }
}

void frmLABMain::Form_Deactivate() {
    // The idle lock goes on counting: input to any window of the program is activity (the
    // application-wide filter), so a dialog left open in front still locks the workstation.
}

void frmLABMain::reactivateAfterModal(int activationsBefore) {
    if (!isVisible() || m_activations != activationsBefore) return;
    m_awaitingActivation = true;
    activateWindow();
    ActivateIfDue();
}

void frmLABMain::ActivateIfDue() {
    QTimer::singleShot(0, this, platform::inSession([this] {
        if (m_awaitingActivation && isVisible() && !QApplication::activeModalWidget()) Form_Activate();
    }));
}

void frmLABMain::UserActivity() {
    // Only the idle check reads the last activity, and the activation that starts it sets it first:
    // while the check is off (no auto-lock, or the user works in another window of the program)
    // input needs no server time.
    if (!tmrIdle->isActive() || !lab::G().gcnnMain) return;
    // One input event reaches several handlers (the application's filter, the widget under the
    // mouse and each parent it bubbles to), and the mouse sends dozens a second: the server is asked
    // at most once a second, which the idle check, counting whole minutes, cannot tell apart.
    const qint64 now = realClock().elapsed();
    if (m_lastActivityMark >= 0 && now - m_lastActivityMark < 1000) return;
    m_lastActivityMark = now;
    try {
        mdteLastActivity = modGlobal::GetServerDate();
    } catch (const std::exception& e) {
        qDebug() << "activity time not read:" << e.what();
    }
}

void frmLABMain::KeyActivity() {
    // Each key asks the server once: one key press reaches the filter several times (the shortcut
    // check, the control, each parent it bubbles to), so the first of these after the previous key
    // was let go asks at once, and the rest, like a key held down, follow the once-a-second rule.
    if (m_keyReleased) {
        m_keyReleased = false;
        m_lastActivityMark = -1;
    }
    UserActivity();
}

void frmLABMain::Form_MouseMove() {
    UserActivity();
    // Switched on, not restarted: a restart on every move would hold the marquee still for as long
    // as the mouse moves.
    if (mblnLoaded && !tmrMarquee->isActive()) tmrMarquee->start();
}

void frmLABMain::mouseMoveEvent(QMouseEvent* event) {
    QMainWindow::mouseMoveEvent(event);
    Form_MouseMove();
}

bool frmLABMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_announceHolder && event->type() == QEvent::Resize) {
        lblAnnounce->setFixedSize(m_announceHolder->size());
        return false;
    }
    if (event->type() == QEvent::MouseMove && (watched == pctAnnouncements || watched == lblAnnounce)) {
        // One switch per move, and the move ends here: bubbling on from the label to the band would
        // switch twice, and on to the window it would switch the marquee on again.
        pctAnnouncements_MouseMove();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmLABMain::pctAnnouncements_MouseMove() {
    if (tmrMarquee->isActive()) tmrMarquee->stop();
    else tmrMarquee->start();
}

void frmLABMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (mblnLoaded) Form_Resize();
}

void frmLABMain::Form_Resize() {
    if (!mblnDesignLoaded) {
        // Without the design component the bar is still laid out for its new height.
        ArrangeMainMenu(mintMenuMode);
        LoadSubMenus();
        return;
    }
    try {
        mobjDesign->ArrangeControls(this);
    } catch (const std::exception& e) {
        qDebug() << "screen design failed:" << e.what();
    }
    ArrangeMainMenu(mintMenuMode);
    LoadSubMenus();
    ShowAnnouncement();
    Toolbar1->setFixedWidth(imgImage1->width());
}

void frmLABMain::closeEvent(QCloseEvent* event) {
    if (m_exitConfirmed) {
        event->accept();
        return;
    }
    modGlobal::CloseWhenConfirmed(this, event, [this] { return Form_QueryUnload(); });
}

bool frmLABMain::Form_QueryUnload() {
    const platform::MsgResult answer =
        platform::msgBox(QStringLiteral("Are you sure you want to exit?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, QStringLiteral("Message"), 2);
    if (answer != platform::MsgResult::Yes) return false;
    endProgram();
    return true;
}

void frmLABMain::endProgram() {
    m_exitConfirmed = true;
    auto& g = lab::G();
    if (g.gobjCurrentUser) modGlobal::LogUserAction(g.gobjCurrentUser->Employeecode(), QStringLiteral("EXITED LAB MODULE"));
    releaseForExit();
    // The events still pending run (the question's closing among them); nothing of them may read
    // the user who was let go of.
    QCoreApplication::processEvents();
    shell::EndProgram();
}

void frmLABMain::showSignedInUser() {
    sBarPanels[0]->setText(lab::currentUser().Initial() + kPanelHint);
    sBarPanels[3]->setText(lab::currentUser().servername());
    CheckFinancialReportsRight();
    ShowAnnouncement();
}

void frmLABMain::releaseForExit() {
    // Every timer of the program stops, those of the windows left open behind this one included:
    // their ticks read the user who is let go of next.
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QTimer* t : top->findChildren<QTimer*>()) t->stop();
    for (shell::VisualStepSwitch* s : {tmrMarquee.get(), tmrButton.get(), tmrNoticeBtn.get()}) s->stop();
    auto& g = lab::G();
    g.gobjCurrentUser.reset();
    g.gobjCodeSearch.reset();
    g.gobjPatientSearch.reset();
    mobjElapseTimer.reset();
    mobjBonzi = mobjMerlin = nullptr;
    mblnBonziLoaded = mblnMerlinLoaded = false;
    Agent1.reset();
}

void frmLABMain::CheckFinancialReportsRight() {
    mblnFinancialRight = lab::HoldsFinancialReportsRight();
    mnuFinReports->setEnabled(mblnFinancialRight);
    mnuFinReports->menuAction()->setEnabled(mblnFinancialRight);
    for (QAction* item : m_financialItems) item->setEnabled(mblnFinancialRight);
    cmdMainMenu[3]->setEnabled(mblnFinancialRight);
}

// ---- announcement band -----------------------------------------------------------------------------

QString frmLABMain::AnnouncementText() const {
    auto& g = lab::G();
    QString text = QStringLiteral("Signed in as ") + lab::currentUser().EmployeeName() + QStringLiteral(".") +
                   QString(50, QLatin1Char(' '));
    if (g.gblnHoliday)
        text += QStringLiteral("Today is marked as holiday. Holiday Mark Up will be automatically applied.  ") +
                modGlobal::GetHolidayGreeting();
    // The band is 400 characters wide in the laboratory's measure.
    const int n = 400 - int(text.size());
    if (n > 0) text += QString(n, QLatin1Char(' '));
    return text;
}

void frmLABMain::ShowAnnouncement() {
    try {
        pctAnnouncements->show();
        lblTmpAnnounce->setText(AnnouncementText());
        // The band shows the new text at once, where the marquee stands, moving or at rest: the name
        // of whoever was signed in before must not stay on until the marquee next moves.
        showMarqueeFrame();
    } catch (const std::exception& e) {
        qDebug() << "announcement hidden:" << e.what();
        pctAnnouncements->hide();
    }
    refreshVisualStep();
}

bool frmLABMain::anyPictureMoves() const {
    if (!isVisible() || isMinimized()) return false;
    if (tmrMarquee->isActive() && !pctAnnouncements->isHidden() && !lblAnnounce->isHidden()) return true;
    if (tmrNoticeBtn->isActive() && !btnNotice->isHidden()) return true;
    if (tmrButton->isActive())
        for (const QPushButton* b :
             {cmdCommunication, cmdHMOCommunication, cmdERCommunication, cmdCommPackage, cmdCashCommunication})
            if (!b->isHidden()) return true;
    return false;
}

void frmLABMain::refreshVisualStep() {
    if (!tmrVisualStep) return;  // still being built
    if (!anyPictureMoves()) tmrVisualStep->stop();
    else if (!tmrVisualStep->isActive()) tmrVisualStep->start();
}

void frmLABMain::tmrVisualStep_Timer() {
    if (tmrMarquee->isActive()) tmrMarquee_Timer();
    if (tmrButton->isActive()) tmrButton_Timer();
    if (tmrNoticeBtn->isActive()) tmrNoticeBtn_Timer();
    refreshVisualStep();
}

void frmLABMain::showMarqueeFrame() {
    const QString t = lblTmpAnnounce->text();
    const int len = int(t.size());
    const int p = std::clamp(mintMarqueePos, 0, len);
    lblAnnounce->setText(mblnMarqueeRotating ? t.right(len - p) + t.left(p) : t.right(p));
}

void frmLABMain::tmrMarquee_Timer() {
    try {
        const QString t = lblTmpAnnounce->text();
        const int len = int(t.size());
        int p = mintMarqueePos;
        // The text stands whole once a turn (grown in, or come round): a turn that nobody gave input
        // to ends there, with the marquee at rest, and the next start goes on from it.
        const auto restsWhole = [this] {
            const bool rest = !m_inputThisTurn;
            m_inputThisTurn = false;
            if (rest) tmrMarquee->stop();
            return rest;
        };
        if (!mblnMarqueeRotating) {
            lblAnnounce->setText(t.right(p));
            if (p >= len && restsWhole()) {
                mintMarqueePos = len;
                return;
            }
            if (p < len) {
                p += 1;
            } else {
                mblnMarqueeRotating = true;
                p -= 1;
            }
        }
        if (mblnMarqueeRotating) {
            lblAnnounce->setText(t.right(len - p) + t.left(p));
            if (p <= 0) {
                mblnMarqueeRotating = false;
                p = len;
                if (restsWhole()) {
                    mintMarqueePos = p;
                    return;
                }
            } else {
                p -= 1;
            }
        }
        mintMarqueePos = p;
    } catch (const std::exception&) {
        lblAnnounce->hide();
        tmrMarquee->stop();
    }
}

void frmLABMain::tmrText_Timer() {
    // Switched on by no code; kept for the pending-request labels' typewriter effect.
    auto step = [](int& k, const QString& text) {
        k = k >= text.size() ? 1 : k + 1;
        return text.left(k);
    };
    static const QString ipd = QStringLiteral("Pending Inpatient Requests.");
    static const QString opd = QStringLiteral("Pending Outpatient Requests.");
    static const QString er = QStringLiteral("Pending Emergency Room Requests.");
    step(mintCommTextPos, ipd);
    step(mintOPDTextPos, opd);
    step(mintERTextPos, er);
}

void frmLABMain::tmrPrepaid_Timer() {
    // One prepaid tick: the next charge-slip number and the prepaid-request button come with the
    // request polling; the financial-reports right is refreshed here.
    tmrPrepaid->stop();
    try {
        Load_CSNumber();
        CheckFinancialReportsRight();
        platform::Recordset prepaid = lab::currentUser().SQLConnection()->call(
            QStringLiteral("Laboratory..Lab_Prepaid_CheckRequest"), {QStringLiteral("LB")});
        cmdPrepaidAction->setVisible(!prepaid.eof());
        txtPrepaidAction->setVisible(!prepaid.eof());
        pollSucceeded(QStringLiteral("prepaid requests"));
    } catch (const std::exception& e) {
        // A failing tick does not stop the watching: the timer tries again.
        pollFailed(QStringLiteral("prepaid requests"), e);
    }
    tmrPrepaid->start();
}

// ---- idle lock and lock ------------------------------------------------------------------------------

void frmLABMain::tmrIdle_Timer() {
    // While a report is read, printed or exported apart, the user's input is held (so never seen as
    // activity) and the work's caller waits for it: a stand-by window opened now would stand over
    // work that cannot end while it is up. The idle lock waits for the work; the next check after it
    // locks when the time has passed.
    if (modGlobal::WorkRunningApart()) return;
    try {
        if (!mobjElapseTimer) mobjElapseTimer = std::make_unique<shell::ElapseTimer>();
        const QString elapsed = mobjElapseTimer->Elapsed(mdteLastActivity, 2);
        const double minutes = elapsed.isEmpty() ? 0 : vb::Val(elapsed);
        const QString limit = shell::workstation().gstrAutoLockTime;
        // A limit that is no number never locks (a mistyped setting must not lock every half minute).
        if (!vb::IsNumeric(limit)) return;
        if (minutes < vb::Val(limit)) return;
        tmrIdle->stop();
        // The check mark shows while the idle lock is put up; the item is a plain one otherwise, so
        // the menu draws no empty check box beside it.
        mnuLock->setCheckable(true);
        mnuLock->setChecked(true);
        mnuLock_Click();
    } catch (const std::exception& e) {
        qDebug() << "idle check failed:" << e.what();
    }
}

void frmLABMain::restartIdleCount() {
    try {
        mdteLastActivity = modGlobal::GetServerDate();
    } catch (const std::exception& e) {
        qDebug() << "activity time not read at the unlock:" << e.what();
    }
    shell::LoadAutoLockSettings();
    if (shell::workstation().gblnAutoLock) tmrIdle->start();
    else tmrIdle->stop();
}

void frmLABMain::mnuLock_Click() {
    platform::runInSession([this] {
        const int activations = m_activations;
        const QString locked = lab::G().gobjCurrentUser ? lab::currentUser().Employeecode() : QString();
        // What the user who locks had passed is not the next user's.
        m_buildFilesPassed = false;
        // The one window at whose closing another user's session may begin.
        platform::showModalAcrossSessions(&frmStandBy::instance());
        if (frmStandBy::instance().takeEndRequest()) {
            // Nobody could sign in again: the program ends as the exit ends it, with nothing of the
            // locked session left to run on.
            lab::CancelEverythingShown({&frmStandBy::instance(), frmStandBy::instance().curtain()});
            endProgram();
            return;
        }
        // The idle lock counts again from the unlock, whatever is still in front: the activation
        // that starts it otherwise waits until no window of the program stands over this one.
        if (!lab::WorkstationLocked()) restartIdleCount();
        // Another user: the band, the status bar and the menus name him at once, whatever window
        // is still open in front (the activation waits until none is).
        if (locked.compare(lab::currentUser().Employeecode(), Qt::CaseInsensitive) != 0) showSignedInUser();
        // The user who unlocked starts from the first mode, and passes the Build Files prompt
        // himself before any of its entries runs.
        m_buildFilesPassed = false;
        mintHighlighted = -1;
        if (mintMenuMode != 0) SelectMainMenu(0);
        const QString station = lab::currentUser().station();
        if (shell::IsWholeLaboratoryStation(station)) {
            show();
            reactivateAfterModal(activations);
        } else {
            // The new user's activation follows the section pick.
            m_awaitingActivation = true;
            frmLabMenu::ShowForStation(station);
        }
        mnuLock->setChecked(false);
        mnuLock->setCheckable(false);
        // Told once the window has taken the new user in (band, status bar, menus), not over what
        // still names the user before: the activation runs now instead of after the notice closes.
        if (const QString notice = frmStandBy::instance().takeClosedNotice(); !notice.isEmpty()) {
            if (isVisible() && m_awaitingActivation && !QApplication::activeModalWidget()) Form_Activate();
            else if (isVisible()) ShowAnnouncement();
            // A later unlock that comes while it is up closes it unnamed: it is nobody's work.
            const lab::UnlockNoticeShown shown(notice);
            platform::msgBox(notice, platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("Security Check"));
        }
    });
}

// ---- sub-menu label -------------------------------------------------------------------------------

}  // namespace lab

namespace shell {

SubMenuLabel::SubMenuLabel(QWidget* parent) : QLabel(parent) {
    setMouseTracking(true);
    // Light captions on the dark bar; an entry that cannot be used is dimmed.
    QPalette pal = palette();
    pal.setColor(QPalette::Active, QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    pal.setColor(QPalette::Inactive, QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x90, 0xA0));
    setPalette(pal);
    setCursor(Qt::PointingHandCursor);
}

void SubMenuLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

void SubMenuLabel::mouseMoveEvent(QMouseEvent* event) {
    QLabel::mouseMoveEvent(event);
    emit hovered();
}

}  // namespace shell
