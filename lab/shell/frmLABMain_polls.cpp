// The polls of the main window: the request kinds that wait (ward, ER, out-patient, package, paid
// walk-in and prepaid requests) with their flashing buttons, the discharge notices, the pending
// lists behind the buttons, the next charge-slip number and the desktop agent's announcements.
#include "lab/shell/frmLABMain.h"

#include "lab/shared/globals.h"
#include "lab/shared/pendinglisting.h"
#include "lab/shell/modShell.h"
#include "platform/components.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/vb.h"

#include <QAction>
#include <QBoxLayout>
#include <QDebug>
#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <utility>

namespace lab {

namespace {

// While a button's click runs, a window or list it opens that is not part of the program yet is
// named by the button's caption, as a menu item names itself.
class NamedBy {
public:
    // Swaps the caption into the shared running name and keeps the name it replaced, so a click
    // that runs inside another named step gets the outer name back rather than an empty one.
    NamedBy(QString& running, const QString& caption) : m_running(running), m_outer(std::exchange(running, caption)) {}
    // Runs when the guard leaves its scope, by an exception too, so the caption never outlives the
    // click.
    ~NamedBy() { m_running = m_outer; }
    NamedBy(const NamedBy&) = delete;
    NamedBy& operator=(const NamedBy&) = delete;

private:
    QString& m_running;
    QString m_outer;
};

// After this many failed ticks in a row a poll says so on the status bar.
constexpr int kFailuresShown = 3;

// A request button that flashes: its colour is drawn by the button itself, so that a step of the
// flashing repaints one small button and nothing else. A style sheet per step would make Qt parse
// the sheet and recompute the button's style ten times a second for as long as the program runs.
class FlashingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    // An unchanged colour returns early with no repaint; tmrButton_Timer paints all five buttons
    // on each tick, so only those whose colour really changes are redrawn.
    void setColour(const QColor& colour) {
        if (colour == m_colour) return;
        m_colour = colour;
        update();
    }
    QColor colour() const { return m_colour; }

protected:
    // Paints the whole face by hand: the flat fill, a one-pixel dark border (the rectangle shrunk
    // by one so its right and bottom edges fall inside the widget), then any caption centred in
    // the palette's button-text colour. requestButton sets no text, so the request buttons usually
    // get only fill and border.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), m_colour);
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        if (!text().isEmpty()) {
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(rect(), Qt::AlignCenter, text());
        }
    }

private:
    // The colour until setColour is first called; buildPollingControls replaces it at once for
    // each button it paints.
    QColor m_colour = Qt::lightGray;
};

QPushButton* requestButton(QWidget* parent, const char* name, const QString& tip) {
    // Hidden from the start, since only a poll that finds waiting work shows it; with no focus
    // policy a click leaves keyboard focus where it was.
    auto* b = new FlashingButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setFixedSize(40, 32);
    // It fills its whole rectangle: nothing under it is painted again at each step.
    b->setAttribute(Qt::WA_OpaquePaintEvent);
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    return b;
}

QLabel* requestLabel(QWidget* parent, const char* name, const QString& caption) {
    // A bold dark-red caption, hidden like its button until a poll shows both together.
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPointSize(11);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    l->hide();
    return l;
}

void paint(QPushButton* b, const QColor& c) {
    // Buttons of other classes, such as the plain tool-bar buttons, are passed over without
    // effect, so callers need not check the type.
    if (auto* flashing = dynamic_cast<FlashingButton*>(b)) flashing->setColour(c);
}

// Steps 6 to 11 run steps 5 to 0 backwards.
int mirrored(int step) { return step < 6 ? step : 11 - step; }

}  // namespace

// One poll's description, built afresh on each tick by its timer slot and handed to
// runRequestPoll.
struct frmLABMain::RequestPoll {
    QString name;  // the kind, as the status bar names it
    // Stopped while the poll runs and started again after it, whether the call succeeded or
    // failed.
    QTimer* timer;
    QPushButton* button;
    QLabel* label;
    // Called with the arguments as given; only the first row of the result is read.
    QString procedure;
    QVariantList arguments;
    bool statCounts;  // TotalStat counts as work too
    // The column whose value, read as text through vb::Val, must be above zero for requests to
    // count as waiting.
    QString countColumn;
    bool flashes;     // the four request polls switch the flashing; the cash poll does not
    // Spoken by the desktop agent when the poll finds work.
    QString agentText;
};

void frmLABMain::buildPollingControls(QBoxLayout* desk) {
    // Six rows, each a button in column 0 and its caption in column 1; the stretch on column 2
    // keeps both at their natural width on the left.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    btnNotice = requestButton(imgImage1, "btnNotice", QStringLiteral("Discharge Notice"));
    paint(btnNotice, QColor(255, 192, 192));
    lblDischarge = requestLabel(imgImage1, "lblDischarge", QStringLiteral("Discharge Notice"));
    cmdCommunication = requestButton(imgImage1, "cmdCommunication", QStringLiteral("Communication File"));
    txtComm = requestLabel(imgImage1, "txtComm", QStringLiteral("Inpatient Requests"));
    cmdHMOCommunication = requestButton(imgImage1, "cmdHMOCommunication", QStringLiteral("Communication File"));
    lblHMOComm = requestLabel(imgImage1, "lblHMOComm", QStringLiteral("Outpatient Requests"));
    cmdERCommunication = requestButton(imgImage1, "cmdERCommunication", QStringLiteral("Communication File"));
    lblERComm = requestLabel(imgImage1, "lblERComm", QStringLiteral("Emergency Room Requests"));
    cmdCommPackage = requestButton(imgImage1, "cmdCommPackage", QStringLiteral("Communication File"));
    lblCommPackage = requestLabel(imgImage1, "lblCommPackage", QStringLiteral("Package Requests"));
    cmdCashCommunication = requestButton(imgImage1, "cmdCashCommunication(0)", QStringLiteral("Communication File"));
    lblCashComm = requestLabel(imgImage1, "lblCashComm", QStringLiteral("Cash Communication"));
    const std::pair<QPushButton*, QLabel*> rows[] = {{btnNotice, lblDischarge},
                                                     {cmdCommunication, txtComm},
                                                     {cmdHMOCommunication, lblHMOComm},
                                                     {cmdERCommunication, lblERComm},
                                                     {cmdCommPackage, lblCommPackage},
                                                     {cmdCashCommunication, lblCashComm}};
    int r = 0;
    for (const auto& [button, label] : rows) {
        grid->addWidget(button, r, 0);
        grid->addWidget(label, r++, 1);
    }
    grid->setColumnStretch(2, 1);
    // The design colours, before the first flash.
    paint(cmdCommunication, QColor(64, 64, 0));
    // These black fills match row 0 of RequestButtonColours for the four columns, as the
    // in-patient olive matches row 5 of its column.
    for (QPushButton* b : {cmdHMOCommunication, cmdERCommunication, cmdCommPackage, cmdCashCommunication})
        paint(b, QColor(0, 0, 0));
    desk->addLayout(grid);

    // "Discharge Notice" in the title's place while notices wait.
    lblNotice = new QLabel(QStringLiteral("Discharge Notice"), fraHeader);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setFont(lblTitle->font());
    lblNotice->setStyleSheet(QStringLiteral("color: rgb(255, 192, 192);"));
    lblNotice->hide();
    // Added only when the header's layout is a box layout; otherwise the label stays out of any
    // layout.
    if (auto* header = qobject_cast<QBoxLayout*>(fraHeader->layout())) header->addWidget(lblNotice, 1);

    // The charge-slip row; Load_CSNumber decides whether it shows.
    auto* number = new QHBoxLayout;
    Label2 = new QLabel(QStringLiteral("Next Chargeslip Number :"), imgImage1);
    Label2->setObjectName(QStringLiteral("Label2"));
    lblCSNum = new QLabel(imgImage1);
    lblCSNum->setObjectName(QStringLiteral("lblCSNum"));
    QFont big = lblCSNum->font();
    big.setBold(true);
    big.setPointSize(14);
    lblCSNum->setFont(big);
    Label3 = new QLabel(QStringLiteral("Note : To change the Chargeslip No. Press F1"), imgImage1);
    Label3->setObjectName(QStringLiteral("Label3"));
    number->addWidget(Label2);
    number->addWidget(lblCSNum);
    number->addSpacing(20);
    number->addWidget(Label3);
    number->addStretch(1);
    desk->addLayout(number);

    cmdPrepaid = new QPushButton(QStringLiteral("Prepaid"), Toolbar1);
    cmdPrepaid->setObjectName(QStringLiteral("cmdPrepaid"));
    cmdPrepaid->setToolTip(QStringLiteral("Prepaid Requests"));
    txtPrepaid = new QLabel(QStringLiteral(" Prepaid Requests"), Toolbar1);
    txtPrepaid->setObjectName(QStringLiteral("txtPrepaid"));
    txtPrepaid->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); font-weight: bold;"));
    cmdRequestStatus = new QPushButton(QStringLiteral("Request Status"), Toolbar1);
    cmdRequestStatus->setObjectName(QStringLiteral("cmdRequestStatus"));
    cmdRequestStatus->setToolTip(QStringLiteral("Request Status"));
    for (QPushButton* b : {cmdPrepaid, cmdRequestStatus}) b->setFocusPolicy(Qt::NoFocus);
    Toolbar1->addWidget(cmdRequestStatus);
    // A widget of a tool bar shows and hides through its action.
    cmdPrepaidAction = Toolbar1->addWidget(cmdPrepaid);
    txtPrepaidAction = Toolbar1->addWidget(txtPrepaid);
    cmdPrepaidAction->setVisible(false);
    txtPrepaidAction->setVisible(false);

    // What each button opens, named as the menu items name theirs.
    const std::pair<QPushButton*, const char*> opens[] = {
        {cmdCommunication, "frmPendingList"},
        {cmdHMOCommunication, "frmPendingList"},
        {cmdERCommunication, "frmPendingList"},
        {cmdCommPackage, "frmPrepaidRequest.LoadPackageRequests"},
        {cmdCashCommunication, "frmPrintCashComm"},
        {cmdPrepaid, "frmPrepaidRequest.LoadPrepaidRequests"},
        {cmdRequestStatus, "frmRequestStatus"},
        {btnNotice, "frmDischargeNotice"}};
    // Each button carries the name of what it opens as a one-item string list under
    // kOpensProperty, the same form the menu items use.
    for (const auto& [button, name] : opens) button->setProperty(kOpensProperty, QStringList{QString::fromLatin1(name)});

    // Each click runs its slot through platform::inSession, with the member-function pointer
    // wrapped in a lambda.
    auto click = [this](QPushButton* b, void (frmLABMain::*slot)()) {
        connect(b, &QPushButton::clicked, this, platform::inSession([this, slot] { (this->*slot)(); }));
    };
    click(cmdCommunication, &frmLABMain::cmdCommunication_Click);
    click(cmdHMOCommunication, &frmLABMain::cmdHMOCommunication_Click);
    click(cmdERCommunication, &frmLABMain::cmdERCommunication_Click);
    click(cmdCommPackage, &frmLABMain::cmdCommPackage_Click);
    click(cmdCashCommunication, &frmLABMain::cmdCashCommunication_Click);
    click(cmdPrepaid, &frmLABMain::cmdPrepaid_Click);
    click(cmdRequestStatus, &frmLABMain::cmdRequestStatus_Click);
    click(btnNotice, &frmLABMain::btnNotice_Click);
}

// ---- request polls ------------------------------------------------------------------------------------

void frmLABMain::pollFailed(const QString& what, const std::exception& e) {
    // Every failure is logged, but the status-bar message waits for kFailuresShown failures in a
    // row of the same poll: with 3, the first two are silent, the third shows the message, and it
    // stays while failures go on.
    qDebug() << what << "poll failed:" << e.what();
    // Counted per poll name, so one failing poll never adds to another's count.
    const int failures = ++m_pollFailures[what];
    if (failures >= kFailuresShown) {
        lblPollMessage->setText(QStringLiteral("The %1 cannot be checked. %2 The check is tried again.")
                                    .arg(what, platform::describedAsSentences(platform::failureDescription(e))));
        lblPollMessage->setToolTip(lblPollMessage->text());
        lblPollMessage->show();
    }
}

void frmLABMain::pollSucceeded(const QString& what) {
    // The message is cleared only when this poll had reached the threshold; a success after one or
    // two failures leaves the label untouched. The count goes back to zero either way.
    if (m_pollFailures.value(what) >= kFailuresShown) {
        lblPollMessage->clear();
        lblPollMessage->setToolTip(QString());
        lblPollMessage->hide();
    }
    m_pollFailures[what] = 0;
}

void frmLABMain::runRequestPoll(const RequestPoll& poll) {
    // Stopping first keeps the timer from firing again while the database call runs; the start at
    // the end runs on both paths, because the catch does not leave the method.
    poll.timer->stop();
    try {
        platform::Recordset rs = lab::db().call(poll.procedure, poll.arguments);
        bool waits = false;
        if (!rs.eof()) {
            // vb::Val reads the column's text as a number, so a count of "3" waits while "0"
            // leaves the button hidden.
            waits = vb::Val(rs.text(poll.countColumn)) > 0;
            // For polls with statCounts, a row with TotalRequests 0 but TotalStat 2 still counts
            // as waiting.
            if (poll.statCounts) waits = waits || vb::Val(rs.text(QStringLiteral("TotalStat"))) > 0;
        }
        // An empty result keeps waits false, so button and label are hidden.
        poll.button->setVisible(waits);
        poll.label->setVisible(waits);
        // Only polls with flashes start or stop tmrButton; the cash poll leaves the flashing as
        // the others last set it.
        if (poll.flashes) {
            if (waits) tmrButton->start();
            else tmrButton->stop();
        }
        // The cash button shows without its own switch: the tick may have something to flash now.
        refreshVisualStep();
        // No work hides Bonzi only when it is loaded; AnnounceByAgent makes the same check before
        // speaking.
        if (waits) AnnounceByAgent(poll.agentText);
        else if (mblnBonziLoaded && mobjBonzi) mobjBonzi->Hide();
        pollSucceeded(poll.name);
    } catch (const std::exception& e) {
        pollFailed(poll.name, e);
    }
    poll.timer->start();
}

// The count commands of the in-patient, ER and out-patient polls: the blood bank's form carries no
// user argument.
static QVariantList countArguments(bool bloodBank, const QString& user) {
    // The blood bank gets two arguments, "BBK" and an empty string; the laboratory gets three,
    // "LB", an empty string and the user.
    if (bloodBank) return {QStringLiteral("BBK"), QString()};
    return {QStringLiteral("LB"), QString(), user};
}

// The blood bank's forms name the procedures in their own letter case; each is sent as written.
static QString countProcedure(bool bloodBank, const char* bloodBankName, const char* name) {
    // Returns the name for the active form: the ER poll outside the blood bank sends
    // "laboratory..Lab_CheckCommRequestsER".
    return QString::fromLatin1(bloodBank ? bloodBankName : name);
}

void frmLABMain::tmrComm_Timer() {
    // Counts TotalRequests or TotalStat, flashes, and sends the Windows user except in the blood
    // bank, where countArguments drops it.
    runRequestPoll({QStringLiteral("in-patient requests"), tmrComm, cmdCommunication, txtComm,
                    countProcedure(mblnBloodBank, "LABORATORY..Lab_CheckCommRequestsIPD",
                                   "LABORATORY..Lab_CheckCommRequestsIPD"),
                    countArguments(mblnBloodBank, lab::G().gstrWindowsUser), true, QStringLiteral("TotalRequests"), true,
                    QStringLiteral("You have pending inpatient requests!")});
}

void frmLABMain::tmrCommER_Timer() {
    // The ER count is asked for the administrator; the Windows user's name that the other polls and
    // the notice windows send stays as it is.
    const QString erUser = QStringLiteral("Administrator");
    // Same shape as the in-patient poll: TotalStat counts too and the buttons flash.
    runRequestPoll({QStringLiteral("emergency room requests"), tmrCommER, cmdERCommunication, lblERComm,
                    countProcedure(mblnBloodBank, "LABORATORY..Lab_CheckCommRequestsER",
                                   "laboratory..Lab_CheckCommRequestsER"),
                    countArguments(mblnBloodBank, erUser), true, QStringLiteral("TotalRequests"), true,
                    QStringLiteral("You have pending emergency room requests!")});
}

void frmLABMain::tmrCommOPD_Timer() {
    runRequestPoll({QStringLiteral("out-patient requests"), tmrCommOPD, cmdHMOCommunication, lblHMOComm,
                    countProcedure(mblnBloodBank, "LABORATORY..Lab_CheckCommRequestsOPD",
                                   "LAboratory..Lab_CheckCommRequestsOPD"),
                    countArguments(mblnBloodBank, lab::G().gstrWindowsUser), true, QStringLiteral("TotalRequests"), true,
                    QStringLiteral("You have pending outpatient requests!")});
}

// Package requests: the procedure is called with no arguments, only TotalRequests counts, and the
// poll flashes.
void frmLABMain::tmrCommPackage_Timer() {
    runRequestPoll({QStringLiteral("package requests"), tmrCommPackage, cmdCommPackage, lblCommPackage,
                    QStringLiteral("Laboratory..Lab_CheckCommPackages"), {}, false, QStringLiteral("TotalRequests"), true,
                    QStringLiteral("You have new requested packages!")});
}

void frmLABMain::tmrNotifyCashCom_Timer() {
    // Walk-in requests read the Count column with the fixed arguments "LB", empty and 1; flashes
    // is false, so this poll never starts or stops tmrButton, though tmrButton_Timer still paints
    // its button.
    runRequestPoll({QStringLiteral("walk-in requests"), tmrNotifyCashCom, cmdCashCommunication, lblCashComm,
                    QStringLiteral("Laboratory..Lab_CashCommunication"), {QStringLiteral("LB"), QString(), 1}, false,
                    QStringLiteral("Count"), false, QStringLiteral("You have new walk-in requests ready to print!")});
}

void frmLABMain::Load_CSNumber() {
    // The setup row read with argument "1" decides whether charge slips are numbered per user; a
    // missing row counts as no.
    platform::Recordset setup = lab::db().call(QStringLiteral("LAboratory..Sp_LabSetup"), {QStringLiteral("1")});
    const bool perUser = !setup.eof() && vb::CBool(setup.value(QStringLiteral("ChargeSlipSetup")));
    if (!perUser) {
        // Without per-user numbering the whole row is hidden and the charge-slip command disabled.
        for (QLabel* l : {lblCSNum, Label2, Label3}) l->hide();
        fChargeslip->setEnabled(false);
        return;
    }
    platform::Recordset slip = lab::db().query(
        QStringLiteral("Select * from Laboratory..tbChargeslip where employeeid = ?"), {lab::currentUser().Employeecode()});
    // With per-user numbering but no row for this employee, the method returns without changing
    // the row's visibility or the command's state.
    if (slip.eof()) return;
    for (QLabel* l : {lblCSNum, Label2, Label3}) l->show();
    fChargeslip->setEnabled(true);
    // Shows the stored number plus one, truncated to an integer first: a stored "1045" shows 1046.
    lblCSNum->setText(QString::number(qlonglong(vb::Val(slip.text(QStringLiteral("ChargeSlip")))) + 1));
}

// ---- discharge notices --------------------------------------------------------------------------------

void frmLABMain::tmrNotice_Timer() {
    // Polls notices for the Windows user on the current user's own connection: a count first, then
    // the notices only when the count is above zero. The timer is stopped here and started at the
    // end, as in runRequestPoll.
    tmrNotice->stop();
    try {
        auto& g = lab::G();
        platform::Connection& c = *lab::currentUser().SQLConnection();
        platform::Recordset count = c.call(QStringLiteral("Lab_LoadDischargeNoticeCount"), {g.gstrWindowsUser});
        const bool some = !count.eof() && vb::Val(count.text(QStringLiteral("recCount"))) > 0;
        bool shown = false;
        if (some) {
            platform::Recordset notices = c.call(QStringLiteral("Lab_LoadDischargeNotice"), {g.gstrWindowsUser});
            // A positive count with no notice rows restarts the timer and returns at once: nothing
            // on screen changes, the agent stays as it was and the failure count is not reset.
            if (notices.eof()) {
                tmrNotice->start();
                return;
            }
            // Notices swap the window title for lblNotice and start the notice flashing.
            tmrNoticeBtn->start();
            btnNotice->show();
            lblNotice->show();
            lblDischarge->show();
            lblTitle->hide();
            refreshVisualStep();  // switched on before the button showed
            shown = true;
        } else {
            // No notices: flashing stops, the notice widgets hide and the title comes back.
            tmrNoticeBtn->stop();
            btnNotice->hide();
            lblNotice->hide();
            lblDischarge->hide();
            lblTitle->show();
        }
        if (shown) AnnounceNoticeByAgent(QStringLiteral("You have discharge notice!"));
        else if (mblnMerlinLoaded && mobjMerlin) mobjMerlin->Hide();
        pollSucceeded(QStringLiteral("discharge notices"));
    } catch (const std::exception& e) {
        pollFailed(QStringLiteral("discharge notices"), e);
    }
    tmrNotice->start();
}

void frmLABMain::btnNotice_Click() {
    // Polling halts while the notice window opens, so a tick cannot run meanwhile.
    tmrNotice->stop();
    {
        // The guard sits in its own block, so the running name is restored right after the window
        // shows and before the re-poll.
        const NamedBy named(m_runningItem, lblDischarge->text());
        showWindow(QStringLiteral("frmDischargeNotice"));
    }
    // The notice comes down, then tmrNotice_Timer polls at once: if notices remain they show
    // again, and tmrNotice restarts either way.
    tmrNoticeBtn->stop();
    btnNotice->hide();
    lblNotice->hide();
    lblTitle->show();
    tmrNotice_Timer();
}

// ---- flashing -----------------------------------------------------------------------------------------

std::array<QColor, 5> frmLABMain::RequestButtonColours(int step) {
    // Rows are steps 0 to 5, columns the five request buttons in the order tmrButton_Timer paints
    // them: in-patient, out-patient, ER, package, cash. The step is clamped to 0..11 and mirrored,
    // so step 9 reads row 2 and twelve steps fade out and back.
    static const int table[6][5][3] = {
        {{255, 255, 192}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{255, 255, 128}, {64, 64, 64}, {64, 64, 64}, {64, 64, 64}, {64, 64, 64}},
        {{255, 255, 0}, {128, 128, 128}, {128, 128, 128}, {128, 128, 128}, {192, 255, 192}},
        {{192, 192, 0}, {192, 192, 192}, {192, 192, 192}, {255, 224, 192}, {128, 255, 128}},
        {{128, 128, 0}, {224, 224, 224}, {255, 192, 192}, {255, 192, 128}, {0, 255, 0}},
        {{64, 64, 0}, {255, 255, 255}, {255, 128, 128}, {255, 128, 0}, {0, 192, 0}},
    };
    std::array<QColor, 5> colours;
    // Step 14 is clamped to 11, which mirrors to row 0.
    const auto& row = table[mirrored(std::clamp(step, 0, 11))];
    for (int i = 0; i < 5; ++i) colours[i] = QColor(row[i][0], row[i][1], row[i][2]);
    return colours;
}

QColor frmLABMain::NoticeButtonColour(int step) {
    static const int table[6][3] = {{255, 192, 192}, {255, 128, 128}, {255, 0, 0}, {192, 0, 0}, {128, 0, 0}, {64, 0, 0}};
    // No mirror here: after the clamp the step is taken modulo 6, so step 7 reads row 1 and the
    // colour jumps from darkest back to palest every six steps.
    const auto& c = table[std::clamp(step, 0, 11) % 6];
    return QColor(c[0], c[1], c[2]);
}

void frmLABMain::tmrButton_Timer() {
    // All five are painted on each tick, hidden ones included; FlashingButton repaints only those
    // that change.
    const auto colours = RequestButtonColours(mintButtonStep);
    const std::array<QPushButton*, 5> buttons{cmdCommunication, cmdHMOCommunication, cmdERCommunication, cmdCommPackage,
                                              cmdCashCommunication};
    for (int i = 0; i < 5; ++i) paint(buttons[i], colours[i]);
    // Wraps after 11 back to 0, the range RequestButtonColours expects.
    mintButtonStep = (mintButtonStep + 1) % 12;
}

void frmLABMain::tmrNoticeBtn_Timer() {
    paint(btnNotice, NoticeButtonColour(mintNoticeStep));
    // Also wraps at 12, though NoticeButtonColour repeats every six steps.
    mintNoticeStep = (mintNoticeStep + 1) % 12;
}

// ---- the agent ----------------------------------------------------------------------------------------

namespace {

// Each step of an announcement runs whatever the one before did.
void say(platform::AgentCharacter* who, int left, const QStringList& opening, const QString& text) {
    // Each step is caught on its own and logged, so an animation the character lacks does not stop
    // the speech after it. The lambdas capture by reference and run at once, inside say.
    auto step = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            qDebug() << "agent:" << e.what();
        }
    };
    // Shown, placed at the given left position, sound on, then the opening animations in order,
    // then the text spoken three times between Explain, Announce and a closing GestureDown.
    step([&] { who->Show(); });
    step([&] { who->setLeft(left); });
    step([&] { who->setSoundEffectsOn(true); });
    for (const QString& a : opening) step([&] { who->Play(a); });
    step([&] { who->Speak(text); });
    step([&] { who->Play(QStringLiteral("Explain")); });
    step([&] { who->Speak(text); });
    step([&] { who->Play(QStringLiteral("Announce")); });
    step([&] { who->Speak(text); });
    step([&] { who->Play(QStringLiteral("GestureDown")); });
}

}  // namespace

void frmLABMain::AnnounceByAgent(const QString& text) {
    // Does nothing unless Bonzi is loaded and its object exists; request announcements place Bonzi
    // at left 600.
    if (!mblnBonziLoaded || !mobjBonzi) return;
    say(mobjBonzi, 600, {QStringLiteral("Greet"), QStringLiteral("Announce")}, text);
}

void frmLABMain::AnnounceNoticeByAgent(const QString& text) {
    // Discharge notices use Merlin at left 200, with DoMagic added to the opening.
    if (!mblnMerlinLoaded || !mobjMerlin) return;
    say(mobjMerlin, 200, {QStringLiteral("Greet"), QStringLiteral("DoMagic"), QStringLiteral("Announce")}, text);
}

// ---- buttons and lists --------------------------------------------------------------------------------

bool frmLABMain::showPendingList(const QString& bloodBankProcedure, const QString& procedure,
                                 const QString& bloodBankMode, const QString& mode,
                                 const QString& commType, int retrieveOpd, const QString& noneTitle) {
    auto& g = lab::G();
    // The Windows user name is read again from the environment before the listing is asked for, so
    // the listing follows the current login.
    g.gstrWindowsUser = platform::environment().userName();
    platform::CurrentUser& user = lab::currentUser();
    bool allowed = false;
    // Any one of the rights A, E, F or C is enough; without one the method returns false with no
    // message, and pendingButton then hides the button.
    for (const char* letter : {"A", "E", "F", "C"}) allowed = allowed || user.Have_Rights(QString::fromLatin1(letter));
    if (!allowed) return false;
    // The rows are read here, whole (the read ends at once), and handed to the list that shows them.
    const modGlobal::PendingListing pending =
        modGlobal::PendingListing::open(mblnBloodBank ? bloodBankProcedure : procedure,
                                        {mblnBloodBank ? bloodBankMode : mode, QString(), g.gstrWindowsUser});
    // The listing is read whole before the list opens, so an empty one shows the message titled
    // noneTitle and no list.
    if (pending.isEmpty()) {
        platform::msgBox(QStringLiteral("No Pending Request!"), platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                         noneTitle);
        return false;
    }
    QVector<QPair<const char*, QVariant>> properties;
    // A negative retrieveOpd sends commType; 0 or 1 sends RetrieveOPD as false or true instead.
    // Both forms add the blood-bank flag and the listing.
    if (retrieveOpd < 0) properties.append({"CommType", commType});
    else properties.append({"RetrieveOPD", retrieveOpd == 1});
    properties.append({"BBKPending", mblnBloodBank});
    properties.append({"rstPending", QVariant::fromValue(pending)});
    showWindow(QStringLiteral("frmPendingList"), properties);
    return true;
}

bool frmLABMain::ShowPendingIPD() {
    // Blood-bank mode "2", laboratory mode "1"; the two procedure names differ only in letter
    // case.
    return showPendingList(QStringLiteral("laboratory..LAB_Get_NursingRequestsIPD"),
                           QStringLiteral("laboratory..LAB_Get_NursingRequestsipd"), QStringLiteral("2"),
                           QStringLiteral("1"), QStringLiteral("In-Patient"), -1, QStringLiteral("Nursing Communication"));
}

bool frmLABMain::ShowPendingOPD() {
    return showPendingList(QStringLiteral("laboratory..LAB_Get_NursingRequestsOPD"),
                           QStringLiteral("laboratory..LAB_Get_NursingRequestsopd"), QStringLiteral("2"),
                           QStringLiteral("1"), QStringLiteral("Out-Patient"), -1, QStringLiteral("Nursing Communication"));
}

bool frmLABMain::ShowPendingER() {
    return showPendingList(QStringLiteral("laboratory..LAB_Get_NursingRequestsER"),
                           QStringLiteral("laboratory..LAB_Get_NursingRequestser"), QStringLiteral("2"),
                           QStringLiteral("1"), QStringLiteral("Emergency Room"), -1, QStringLiteral("Nursing Communication"));
}

void frmLABMain::ShowNursingPendingIPD() {
    // Both forms use the same procedure, with mode "2" or "1" and RetrieveOPD false.
    showPendingList(QStringLiteral("laboratory..LAB_Get_NursingRequests"), QStringLiteral("laboratory..LAB_Get_NursingRequests"),
                    QStringLiteral("2"), QStringLiteral("1"), {}, 0,
                    QStringLiteral("Nursing Communication"));
}

void frmLABMain::ShowNursingPendingOPD() {
    // Modes "3" or "4" with RetrieveOPD true, titled for OPD.
    showPendingList(QStringLiteral("laboratory..LAB_Get_NursingRequests"), QStringLiteral("laboratory..LAB_Get_NursingRequests"),
                    QStringLiteral("3"), QStringLiteral("4"), {}, 1,
                    QStringLiteral("OPD Communication"));
}

namespace {
// A pending-list button: the hourglass while the list runs; a list not shown takes the button away.
void pendingButton(frmLABMain& w, QPushButton* button, QLabel* label, bool (frmLABMain::*list)()) {
    // The wait cursor is set before the list runs; Restore unsets it when the function leaves, by
    // an exception too.
    w.setCursor(Qt::WaitCursor);
    struct Restore {
        frmLABMain& w;
        ~Restore() { w.unsetCursor(); }
    } restore{w};
    // A false return (no rights or no pending rows) hides the button and its caption until a later
    // poll shows them again.
    if (!(w.*list)()) {
        button->hide();
        label->hide();
    }
}
}  // namespace

void frmLABMain::cmdCommunication_Click() {
    // The caption beside the button names what runs, here "Inpatient Requests".
    const NamedBy named(m_runningItem, txtComm->text());
    pendingButton(*this, cmdCommunication, txtComm, &frmLABMain::ShowPendingIPD);
}
void frmLABMain::cmdHMOCommunication_Click() {
    const NamedBy named(m_runningItem, lblHMOComm->text());
    pendingButton(*this, cmdHMOCommunication, lblHMOComm, &frmLABMain::ShowPendingOPD);
}
void frmLABMain::cmdERCommunication_Click() {
    const NamedBy named(m_runningItem, lblERComm->text());
    pendingButton(*this, cmdERCommunication, lblERComm, &frmLABMain::ShowPendingER);
}
void frmLABMain::runListAction(const QString& name) {
    // When the named action does not run, the not-available notice names m_runningItem, which the
    // click set to the button's caption.
    if (!shell::runAction(name)) shell::ShowNotAvailable(m_runningItem);
}

void frmLABMain::cmdCommPackage_Click() {
    const NamedBy named(m_runningItem, lblCommPackage->text());
    runListAction(QStringLiteral("frmPrepaidRequest.LoadPackageRequests"));
}
void frmLABMain::cmdPrepaid_Click() {
    // Trimmed, since the label's text begins with a space.
    const NamedBy named(m_runningItem, txtPrepaid->text().trimmed());
    runListAction(QStringLiteral("frmPrepaidRequest.LoadPrepaidRequests"));
}
void frmLABMain::cmdCashCommunication_Click() {
    const NamedBy named(m_runningItem, lblCashComm->text());
    showWindow(QStringLiteral("frmPrintCashComm"));
}
void frmLABMain::cmdRequestStatus_Click() {
    // Named by the tooltip, which for this button matches its caption.
    const NamedBy named(m_runningItem, cmdRequestStatus->toolTip());
    showWindow(QStringLiteral("frmRequestStatus"));
}
// Opened with no NamedBy, so the running name stays as it was.
void frmLABMain::fChargeslip_Click() { showWindow(QStringLiteral("frmChargeSlipVerification")); }

}  // namespace lab
