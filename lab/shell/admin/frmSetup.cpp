/*
 * Edits the laboratory's module settings: charge-slip and cash-basis choices, auto-lock, the STAT,
 * beyond-hours, ER, holiday and limit mark-ups, five named mark-up rows and per-workstation
 * switches. Form_Load runs on every show and on Reset, reading the setup row, the mark-up rows,
 * the mark-up options and the registry switches into the widgets. cmdSave_Click checks the user's
 * right and the entries, then writes the options and the setup row in one transaction. Only after
 * that transaction commits does it store the workstation flags and registry switches. The five
 * mark-up rows open one after another: ticking a row's box enables its fields and the next row's
 * box.
 */
#include "lab/shell/admin/frmSetup.h"

#include "lab/shared/datebox.h"
#include "lab/shared/globals.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shared/modGlobal.h"
#include "lab/shell/modShell.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace lab {

namespace {

// Format the beyond-hours times are saved in; 14:30 is saved as "02:30:00 PM".
const QString kTimeFormat = QStringLiteral("hh:mm:ss AP");

// Rate box: starts at "0", holds at most four characters and accepts only digits and dots;
// Validate later rejects text that does not read as a number.
QLineEdit* rateBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(QStringLiteral("0"), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignCenter);
    box->setMaxLength(4);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), box));
    return box;
}

// Operator box: accepts only the characters - + / *; a maxLength of 0 leaves Qt's default length
// in place.
QLineEdit* operatorBox(QWidget* parent, const char* name, int maxLength) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignCenter);
    if (maxLength > 0) box->setMaxLength(maxLength);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+/*]*")), box));
    return box;
}

// A stored time of day ("hh:mm:ss AM/PM", or a date and time); 12:00 AM when it holds neither.
QTime timeOrMidnight(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().time();
    if (value.typeId() == QMetaType::QTime) return value.toTime();
    const QString text = value.toString().trimmed();
    // Formats are tried in order and the first match wins: "2:30 PM" matches h:mm AP and gives
    // 14:30, while "14:30" matches H:mm. Text matching none of them falls through to an ISO
    // date-time and then to midnight.
    for (const char* format : {"h:mm:ss AP", "h:mm AP", "H:mm:ss", "H:mm", "h:mm:ssAP", "h:mmAP"}) {
        const QTime t = QTime::fromString(text, QString::fromLatin1(format));
        if (t.isValid()) return t;
    }
    const QDateTime stamp = QDateTime::fromString(text, Qt::ISODate);
    if (stamp.isValid()) return stamp.time();
    return QTime(0, 0);
}

// Checkbox state as the "1" or "0" text that the database and registry store.
QString flag(const QCheckBox* box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

// "1" ticks; so does a number that reads as 1 ("01").
bool ticks(const QVariant& value) { return value.toString().trimmed().toInt() == 1 || value.toString() == QLatin1String("true"); }

// One per-workstation switch kept in the registry: its key, the checkbox it fills, and the value
// used when the key is absent. Load and save both walk kSwitches, so a row added there is handled
// in both.
struct Switch {
    const char* key;
    QCheckBox* frmSetup::*box;
    const char* fallback;
};
const Switch kSwitches[] = {
    {"Agent", &frmSetup::chkBonzi, "0"},
    {"NotifyCashCom", &frmSetup::chkCashCom, "0"},
    {"NotifyRequest", &frmSetup::chkNotification, "1"},
    {"IPDRequest", &frmSetup::chkIPDRequestEntry, "1"},
    {"OPDRequest", &frmSetup::chkOPDRequestEntry, "1"},
    {"CashAssessment", &frmSetup::chkCashAssessment, "1"},
};

}  // namespace

frmSetup& frmSetup::instance() {
    return runWindow<frmSetup>([] { return new frmSetup(); });
}

frmSetup::frmSetup() {
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("  "));
    // Only a title bar is requested, without the system buttons, so the dialog is left through
    // Exit.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* root = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Module Settings"), this);
    heading->setObjectName(QStringLiteral("lblHeader(0)"));
    heading->setStyleSheet(QStringLiteral("QLabel { background: #000080; color: white; font-weight: bold; font-size: 14pt; padding: 6px; }"));
    root->addWidget(heading);

    // Helpers that build a titled frame, a named checkbox and a named radio button, so every
    // widget gets an object name.
    auto frame = [this](const char* caption) { return new QGroupBox(QString::fromLatin1(caption), this); };
    auto check = [](QWidget* parent, const char* name, const char* caption) {
        auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    auto radio = [](QWidget* parent, const char* name, const char* caption) {
        auto* r = new QRadioButton(QString::fromLatin1(caption), parent);
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };

    auto* top = new QHBoxLayout;
    QGroupBox* cash = frame("Cash Basis Set-up");
    auto* cashLayout = new QVBoxLayout(cash);
    cashLayout->addWidget(rbtnCashRate = radio(cash, "rbtnCashRate", "Cash Rate"));
    cashLayout->addWidget(rbtnOPDRate = radio(cash, "rbtnOPDRate", "OPD Rate"));
    cashLayout->addWidget(rbtnSocRate = radio(cash, "rbtnSocRate", "Socialized Rate"));
    QGroupBox* slip = frame("Chargeslip Set-up");
    auto* slipLayout = new QVBoxLayout(slip);
    slipLayout->addWidget(rbtnEnabled = radio(slip, "rbtnEnabled", "Enabled"));
    slipLayout->addWidget(rbtnDisabled = radio(slip, "rbtnDisabled", "Disabled"));
    QGroupBox* notify = frame("Notifications");
    auto* notifyLayout = new QVBoxLayout(notify);
    notifyLayout->addWidget(chkBonzi = check(notify, "chkBonzi", "Show Agent"));
    notifyLayout->addWidget(chkNotification = check(notify, "chkNotification", "Enable Request Notifications"));
    notifyLayout->addWidget(chkCashCom = check(notify, "chkCashCom", "Cash Com. Notification"));
    top->addWidget(cash);
    top->addWidget(slip);
    top->addWidget(notify);
    root->addLayout(top);

    auto* middle = new QHBoxLayout;
    QLabel* beside = nullptr;  // "MU Limit" beside the last frame's exception box
    // Builds one mark-up frame with Rate and Operator rows and returns its form so callers can add
    // rows. A non-null exception gets an "Exception from" checkbox. beside is reassigned on each
    // such call, so it holds the label of the latest frame built with one.
    auto markUp = [&](const char* caption, QLineEdit*& rate, const char* rateName, QLineEdit*& op, const char* opName,
                      int opLength, QCheckBox** exception, const char* exName) {
        QGroupBox* box = frame(caption);
        auto* form = new QFormLayout(box);
        form->addRow(QStringLiteral("Rate"), rate = rateBox(box, rateName));
        form->addRow(QStringLiteral("Operator"), op = operatorBox(box, opName, opLength));
        // Wide enough for what they hold.
        rate->setMinimumWidth(60);
        op->setMinimumWidth(60);
        if (exception) {
            // "Exception from", with "MU Limit" beside it.
            auto* line = new QHBoxLayout;
            line->addWidget(*exception = check(box, exName, "Exception from"));
            line->addWidget(beside = new QLabel(QStringLiteral("MU Limit"), box));
            line->addStretch(1);
            form->addRow(line);
        }
        middle->addWidget(box, 1);
        return form;
    };
    markUp("STAT Mark-up", txtStat, "txtStat", txtStatOperator, "txtStatOperator", 0, &chkExStat, "chkExStat");
    // Only this frame's form is kept, so the From and To time pickers can be added to it
    // afterwards.
    QFormLayout* beyond = markUp("Beyond Regular Hours Mark-up", txtBRegHrsRate, "txtBRegHrsRate", txtBRegHrsOperator,
                                 "txtBRegHrsOperator", 0, &chkExBeyond, "chkExBeyond");
    chkExBeyond->setText(QStringLiteral("Exception from Mark-up Limit"));
    // Run straight after the Beyond frame, beside still points at that frame's label; the ER and
    // Holiday frames built later keep their labels.
    beside->hide();  // its own caption says it whole
    dtRegFrom = new DateBox(this, DateBox::Kind::Time);
    dtRegFrom->setObjectName(QStringLiteral("dtRegFrom"));
    dtRegTo = new DateBox(this, DateBox::Kind::Time);
    dtRegTo->setObjectName(QStringLiteral("dtRegTo"));
    beyond->addRow(QStringLiteral("From"), dtRegFrom);
    beyond->addRow(QStringLiteral("To"), dtRegTo);
    // ER and Holiday operators take one character; the STAT, Beyond and Limit operators pass 0 and
    // so have no limit set here.
    markUp("ER Mark-up", txtERPatient, "txtERPatient", txtEROperator, "txtEROperator", 1, &chkExER, "chkExER");
    markUp("Holiday Mark-up", txtHoliday, "txtHoliday", txtHolidayOperator, "txtHolidayOperator", 1, &chkExHoliday,
           "chkExHoliday");
    // The limit frame has no exception checkbox, so exName goes unused.
    markUp("Mark-up Limit", txtMarkUpLimit, "txtMarkUpLimit", txtMarkUpLimitOperator, "txtMarkUpLimitOperator", 0, nullptr, "");
    root->addLayout(middle);

    auto* lower = new QHBoxLayout;
    QGroupBox* security = frame("Security");
    auto* securityLayout = new QHBoxLayout(security);
    securityLayout->addWidget(chkAutoLock = check(security, "chkAutoLock", "Execute Auto-Lock in"));
    txtAutoLock = new QLineEdit(security);
    txtAutoLock->setObjectName(QStringLiteral("txtAutoLock"));
    txtAutoLock->setMaximumWidth(50);
    txtAutoLock->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtAutoLock));
    // Disabled until the auto-lock box is ticked; the toggled connection below keeps the two in
    // step.
    txtAutoLock->setEnabled(false);
    securityLayout->addWidget(txtAutoLock);
    securityLayout->addWidget(new QLabel(QStringLiteral("mins."), security));
    securityLayout->addStretch(1);  // the minutes box sits in the caption, not across the frame
    QGroupBox* surcharge = frame("Surcharge");
    auto* surchargeLayout = new QVBoxLayout(surcharge);
    surchargeLayout->addWidget(chkStatOnSurcharge = check(surcharge, "chkStatOnSurcharge", "Set Request on STAT by default"));
    lower->addWidget(security);
    lower->addWidget(surcharge);
    root->addLayout(lower);
    QGroupBox* entry = frame("Data Entry");
    auto* entryLayout = new QHBoxLayout(entry);
    entryLayout->addWidget(chkIPDRequestEntry = check(entry, "chkIPDRequestEntry", "Inpatient Request Entry"));
    entryLayout->addWidget(chkOPDRequestEntry = check(entry, "chkOPDRequestEntry", "Outpatient Request Entry"));
    entryLayout->addWidget(chkCashAssessment = check(entry, "chkCashAssessment", "Cash Assessment"));
    root->addWidget(entry);

    // Five rows of name, value, operator and an optional daily time frame. The frame starts
    // hidden, and chkMUEnable_Click moves focus only when a row is visible.
    fraMarkUps = frame("Mark-ups");
    fraMarkUps->setObjectName(QStringLiteral("fraMarkUps"));
    auto* rows = new QGridLayout(fraMarkUps);
    rows->addWidget(new QLabel(QStringLiteral("Description"), fraMarkUps), 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("Value"), fraMarkUps), 0, 2);
    rows->addWidget(new QLabel(QStringLiteral("Operator"), fraMarkUps), 0, 3);
    rows->addWidget(new QLabel(QStringLiteral("Daily Time Frame"), fraMarkUps), 0, 4, 1, 3);
    for (int i = 0; i < 5; ++i) {
        const auto named = [i](QWidget* w, const char* array) {
            // Object names follow the pattern name(index), so the third row's name box is
            // txtMarkUp(2).
            w->setObjectName(QStringLiteral("%1(%2)").arg(QString::fromLatin1(array)).arg(i));
            return w;
        };
        chkMUEnable[i] = check(fraMarkUps, "", "");
        named(chkMUEnable[i], "chkMUEnable");
        txtMarkUp[i] = new QLineEdit(fraMarkUps);
        named(txtMarkUp[i], "txtMarkUp");
        txtMUValue[i] = new QLineEdit(fraMarkUps);
        named(txtMUValue[i], "txtMUValue");
        txtMUValue[i]->setAlignment(Qt::AlignCenter);
        txtMUValue[i]->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), txtMUValue[i]));
        // Operator boxes in these rows take one character.
        txtMUOperator[i] = operatorBox(fraMarkUps, "", 1);
        named(txtMUOperator[i], "txtMUOperator");
        chkTimeEnable[i] = check(fraMarkUps, "", "");
        named(chkTimeEnable[i], "chkTimeEnable");
        dtStartTime[i] = new DateBox(fraMarkUps, DateBox::Kind::Time);
        named(dtStartTime[i], "dtStartTime");
        dtEndTime[i] = new DateBox(fraMarkUps, DateBox::Kind::Time);
        named(dtEndTime[i], "dtEndTime");
        // Enter moves on as Tab does.
        for (QLineEdit* box : {txtMarkUp[i], txtMUValue[i], txtMUOperator[i]}) box->installEventFilter(this);
        const int row = i + 1;
        rows->addWidget(chkMUEnable[i], row, 0);
        rows->addWidget(txtMarkUp[i], row, 1);
        rows->addWidget(txtMUValue[i], row, 2);
        rows->addWidget(txtMUOperator[i], row, 3);
        rows->addWidget(chkTimeEnable[i], row, 4);
        rows->addWidget(dtStartTime[i], row, 5);
        rows->addWidget(dtEndTime[i], row, 6);
        // toggled also fires when code calls setChecked, so load and reset go through these
        // handlers unless signals are blocked.
        connect(chkMUEnable[i], &QCheckBox::toggled, this, platform::inSession([this, i] { chkMUEnable_Click(i); }));
        connect(chkTimeEnable[i], &QCheckBox::toggled, this,
                platform::inSession([this, i] { chkTimeEnable_Click(i); }));
    }
    // Starts with every field cleared and only row 0's box enabled.
    resetMarkUpRows();
    fraMarkUps->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdSave = new QPushButton(QStringLiteral("Save Settings"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdReset = new QPushButton(QStringLiteral("Reset"), this);
    cmdReset->setObjectName(QStringLiteral("cmdReset"));
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Without auto-default, Enter in a field does not press Save; the event filter turns Enter
    // into a move to the next field instead.
    for (QPushButton* b : {cmdSave, cmdReset, cmdExit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    // A direct link, so the minutes box follows the tick both when the user clicks and when
    // Form_Load sets it.
    connect(chkAutoLock, &QCheckBox::toggled, txtAutoLock, &QWidget::setEnabled);
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    // Reset puts back what is stored.
    connect(cmdReset, &QPushButton::clicked, this, platform::inSession([this] { Form_Load(); }));
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { close(); }));
}

void frmSetup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each show reloads from the database and the registry, discarding unsaved edits.
    platform::runInSession([this] { Form_Load(); });
}

void frmSetup::Form_Load() {
    platform::Connection& c = db();
    platform::Recordset setup = c.call(QStringLiteral("Laboratory..Sp_LabSetup"), {QStringLiteral("1")});
    // Exclusivity is switched off so each rate button can be set on its own, including all three
    // off when CashBasis is not 1, 2 or 3. A checked auto-exclusive radio button cannot be
    // unchecked by setChecked(false).
    rbtnCashRate->setAutoExclusive(false);
    rbtnOPDRate->setAutoExclusive(false);
    rbtnSocRate->setAutoExclusive(false);
    // No setup row: the charge slip is disabled, the OPD rate is chosen and auto-lock is off.
    if (setup.eof()) {
        rbtnDisabled->setChecked(true);
        rbtnCashRate->setChecked(false);
        rbtnOPDRate->setChecked(true);
        rbtnSocRate->setChecked(false);
        chkAutoLock->setChecked(false);
        txtAutoLock->clear();
    } else {
        (ticks(setup.value(QStringLiteral("ChargeSlipSetup"))) ? rbtnEnabled : rbtnDisabled)->setChecked(true);
        // CashBasis maps 1 to Cash Rate, 2 to OPD Rate and 3 to Socialized Rate; the save writes
        // back the same codes.
        const QString basis = setup.text(QStringLiteral("CashBasis")).trimmed();
        rbtnCashRate->setChecked(basis == QLatin1String("1"));
        rbtnOPDRate->setChecked(basis == QLatin1String("2"));
        rbtnSocRate->setChecked(basis == QLatin1String("3"));
        chkAutoLock->setChecked(ticks(setup.value(QStringLiteral("AutoLock"))));
        txtAutoLock->setText(setup.text(QStringLiteral("AutoLockTime")));
    }
    // Set explicitly as well, since the toggled link fires only when the tick actually changes.
    txtAutoLock->setEnabled(chkAutoLock->isChecked());
    for (QRadioButton* r : {rbtnCashRate, rbtnOPDRate, rbtnSocRate}) r->setAutoExclusive(true);

    // Clears all five rows with signals blocked before the stored rows are filled from row 0
    // upward.
    resetMarkUpRows();
    platform::Recordset rows = c.call(QStringLiteral("Laboratory..Lab_MarkUps"), {QStringLiteral("0")});
    for (int i = 0; !rows.eof(); rows.moveNext(), ++i) {
        // A sixth stored row aborts the load with an exception rather than being dropped.
        if (i >= 5) throw std::runtime_error("More than five mark-up rows are stored; only five can be shown.");
        // Each row's box is enabled here directly, even before the previous row's handler would do
        // it.
        chkMUEnable[i]->setEnabled(true);
        chkMUEnable[i]->setChecked(true);  // enables the row and the next row's box
        txtMarkUp[i]->setText(rows.text(QStringLiteral("MarkUpName")));
        txtMUValue[i]->setText(rows.text(QStringLiteral("Rate")));
        txtMUOperator[i]->setText(rows.text(QStringLiteral("Operator")));
        // Only a TimeEnabled of "1" sets the pickers; otherwise they keep the midnight that
        // resetMarkUpRows gave them.
        if (rows.text(QStringLiteral("TimeEnabled")).trimmed() == QLatin1String("1")) {
            chkTimeEnable[i]->setChecked(true);  // enables the pickers
            dtStartTime[i]->setTime(timeOrMidnight(rows.value(QStringLiteral("startTime"))));
            dtEndTime[i]->setTime(timeOrMidnight(rows.value(QStringLiteral("EndTime"))));
        }
    }

    // Argument "0" reads the options. With no options row, the fixed mark-up boxes keep whatever
    // text they already held.
    platform::Recordset options = c.call(QStringLiteral("Laboratory..Lab_MarkUpOptions_KQZLH"), {QStringLiteral("0")});
    if (!options.eof()) {
        const std::pair<const char*, QLineEdit*> boxes[] = {
            {"HolidayRate", txtHoliday},         {"HolidayOperator", txtHolidayOperator},
            {"StatRate", txtStat},               {"StatOperator", txtStatOperator},
            {"ERRate", txtERPatient},            {"EROperator", txtEROperator},
            {"MarkUpLimitRate", txtMarkUpLimit}, {"MarkUpLimitOperator", txtMarkUpLimitOperator},
            {"BeyondRegHrsRate", txtBRegHrsRate}, {"BeyondRegHrsOperator", txtBRegHrsOperator}};
        for (const auto& [column, box] : boxes) box->setText(options.text(QString::fromLatin1(column)));
        dtRegFrom->setTime(timeOrMidnight(options.value(QStringLiteral("BRHStartTime"))));
        dtRegTo->setTime(timeOrMidnight(options.value(QStringLiteral("BRHEndTime"))));
        chkExStat->setChecked(ticks(options.value(QStringLiteral("ExStat"))));
        chkExBeyond->setChecked(ticks(options.value(QStringLiteral("ExBeyond"))));
        chkExER->setChecked(ticks(options.value(QStringLiteral("ExER"))));
        chkExHoliday->setChecked(ticks(options.value(QStringLiteral("ExHoliday"))));
    }

    platform::Registry& reg = platform::registry();
    // Each switch is ticked when its trimmed registry text reads as 1. A missing key uses the
    // fallback, so NotifyRequest and the entry and assessment switches default to on, while Agent
    // and NotifyCashCom default to off.
    for (const Switch& s : kSwitches)
        (this->*s.box)->setChecked(reg.getSetting(QString::fromLatin1(shell::kSettingsApp), QString::fromLatin1(shell::kSettingsSection),
                                                  QString::fromLatin1(s.key), QString::fromLatin1(s.fallback))
                                       .trimmed()
                                       .toInt() == 1);

    platform::Recordset row = c.query(QStringLiteral("Select * from Laboratory..tbLabSetUp"));
    // StatOnSurcharge comes from the first row of the whole table, the same table that the save
    // updates.
    if (!row.eof()) chkStatOnSurcharge->setChecked(ticks(row.value(QStringLiteral("StatOnSurcharge"))));
}

QString frmSetup::Validate() const {
    // Each fixed mark-up rate, paired with the frame name used in the message.
    const std::pair<const char*, const QLineEdit*> rates[] = {{"Holiday", txtHoliday},
                                                             {"STAT", txtStat},
                                                             {"ER", txtERPatient},
                                                             {"Mark-up Limit", txtMarkUpLimit},
                                                             {"Beyond Regular Hours", txtBRegHrsRate}};
    for (const auto& [frameName, box] : rates) {
        bool ok = true;
        if (!box->text().isEmpty()) box->text().toDouble(&ok);
        if (!ok)
            return QStringLiteral("The rate of the %1 mark-up is not a number. Type a number such as 10 or 2.5.")
                .arg(QString::fromLatin1(frameName));
    }
    // With auto-lock ticked, an empty box or 0 reads as 0 and is refused.
    if (chkAutoLock->isChecked() && txtAutoLock->text().trimmed().toInt() <= 0)
        return QStringLiteral("Type the idle minutes before the auto-lock (a whole number above 0), or clear the auto-lock.");
    // Empty text means every check passed.
    return {};
}

bool frmSetup::cmdSave_Click() {
    // The right is checked when the save runs, for whoever is signed in now.
    if (!lab::RightHoldsForSave(this)) return false;
    const QString fault = Validate();
    if (!fault.isEmpty()) {
        platform::msgBox(fault, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return false;
    }
    // The regular hours saved are the times the boxes show: a text that is no time is named first.
    if (!DatesAccepted({dtRegFrom, dtRegTo}, QString())) return false;
    // When no rate button is checked, 2 (the OPD rate) is saved, matching the load's default for a
    // missing setup row.
    const QString basis = rbtnCashRate->isChecked()   ? QStringLiteral("1")
                          : rbtnOPDRate->isChecked()  ? QStringLiteral("2")
                          : rbtnSocRate->isChecked()  ? QStringLiteral("3")
                                                      : QStringLiteral("2");
    const std::pair<QLineEdit*, QLineEdit*> pairs[] = {{txtHoliday, txtHolidayOperator},
                                                       {txtStat, txtStatOperator},
                                                       {txtERPatient, txtEROperator},
                                                       {txtMarkUpLimit, txtMarkUpLimitOperator},
                                                       {txtBRegHrsRate, txtBRegHrsOperator}};
    // An empty rate is saved as 0 with its operator cleared, and an empty beyond-hours rate also
    // resets both time boxes to midnight. The boxes are changed before writing, so the window
    // shows what is stored.
    for (const auto& [rate, op] : pairs) {
        if (!rate->text().isEmpty()) continue;
        rate->setText(QStringLiteral("0"));
        op->clear();
        if (rate == txtBRegHrsRate) {
            dtRegFrom->setTime(QTime(0, 0));
            dtRegTo->setTime(QTime(0, 0));
        }
    }
    platform::Connection& c = db();
    try {
        // Every write up to commit shares this transaction. A throw skips the commit and lands in
        // the catch, which shows the error and returns false.
        platform::Transaction tx(c);
        // The call with "2" runs before the call with "1" that carries the values; the times go as
        // kTimeFormat text and the exception boxes as 1 or 0.
        c.call(QStringLiteral("Laboratory..Lab_MarkUpOptions_KQZLH"), {QStringLiteral("2")});
        c.call(QStringLiteral("Laboratory..Lab_MarkUpOptions_KQZLH"),
               {QStringLiteral("1"), txtHoliday->text(), txtHolidayOperator->text(), txtStat->text(), txtStatOperator->text(),
                txtERPatient->text(), txtEROperator->text(), txtMarkUpLimit->text(), txtMarkUpLimitOperator->text(),
                txtBRegHrsRate->text(), txtBRegHrsOperator->text(), dtRegFrom->time().toString(kTimeFormat),
                dtRegTo->time().toString(kTimeFormat), flag(chkExStat), flag(chkExBeyond), flag(chkExER),
                flag(chkExHoliday)});
        // The charge-slip choice is stored with the rest of the row; a laboratory without a
        // settings row gets one.
        const QVariantList values{flag(chkAutoLock), txtAutoLock->text(), basis, flag(chkStatOnSurcharge),
                                  rbtnEnabled->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
        // The UPDATE has no WHERE, so every row of tbLabSetUp gets these values; when it touches
        // no row, one is inserted with the same values.
        const int updated = c.execute(QStringLiteral("UPDATE Laboratory..tbLabSetUp SET AutoLock = ?, AutoLockTime = ?, "
                                                     "CashBasis = ?, StatOnSurcharge = ?, ChargeSlipSetup = ?"),
                                      values);
        if (updated == 0)
            c.execute(QStringLiteral("INSERT INTO Laboratory..tbLabSetUp (AutoLock, AutoLockTime, CashBasis, "
                                     "StatOnSurcharge, ChargeSlipSetup) VALUES (?, ?, ?, ?, ?)"),
                      values);
        // The log entry is written before the commit, so it is kept only when the commit is
        // reached.
        modGlobal::LogUserAction(currentUser().Employeecode(), QStringLiteral("SAVED MODULE SETTINGS"));
        tx.commit();
    } catch (const std::exception& e) {
        platform::msgBox(QString::fromUtf8(e.what()), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return false;
    }
    // Workstation flags and registry switches change only after the commit succeeds; a failed save
    // leaves them untouched.
    shell::WorkstationSettings& station = shell::workstation();
    station.gblnIPDRequest = chkIPDRequestEntry->isChecked();
    station.gblnOPDRequest = chkOPDRequestEntry->isChecked();
    station.gblnCashAssessment = chkCashAssessment->isChecked();
    platform::Registry& reg = platform::registry();
    for (const Switch& s : kSwitches)
        reg.saveSetting(QString::fromLatin1(shell::kSettingsApp), QString::fromLatin1(shell::kSettingsSection),
                        QString::fromLatin1(s.key), flag(this->*s.box));
    platform::msgBox(QStringLiteral("Settings have been successfully saved. \nRestart the program in order for changes to take effect."),
                     platform::MsgButtons::OK, platform::MsgIcon::None);
    return true;
}

void frmSetup::setRowBox(QLineEdit* box, bool enabled) {
    box->setEnabled(enabled);
    // White while the row is on, the button face while it is off.
    QPalette pal = box->palette();
    // A disabled field takes the dialog's button colour, so an unused row reads as greyed out.
    const QColor base = enabled ? QColor(Qt::white) : palette().color(QPalette::Button);
    // Set for every colour group, because a disabled box is drawn with the Disabled group.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) pal.setColor(group, QPalette::Base, base);
    box->setPalette(pal);
}

void frmSetup::resetMarkUpRows() {
    for (int i = 4; i >= 0; --i) {
        for (QCheckBox* box : {chkMUEnable[i], chkTimeEnable[i]}) {
            // Signals are blocked, so chkMUEnable_Click and chkTimeEnable_Click do not run during
            // the reset.
            const QSignalBlocker quiet(box);
            box->setChecked(false);
        }
        // Only row 0's box stays usable; each later row opens when the row before it is ticked.
        chkMUEnable[i]->setEnabled(i == 0);
        chkTimeEnable[i]->setEnabled(false);
        for (QLineEdit* box : {txtMarkUp[i], txtMUValue[i], txtMUOperator[i]}) {
            box->clear();
            setRowBox(box, false);
        }
        for (DateBox* t : {dtStartTime[i], dtEndTime[i]}) {
            t->setTime(QTime(0, 0));
            t->setEnabled(false);
        }
    }
}

void frmSetup::chkMUEnable_Click(int i) {
    // Indexes outside 0 to 4 are ignored.
    if (i < 0 || i > 4) return;
    if (chkMUEnable[i]->isChecked()) {
        for (QLineEdit* box : {txtMarkUp[i], txtMUValue[i], txtMUOperator[i]}) setRowBox(box, true);
        chkTimeEnable[i]->setEnabled(true);
        // Ticking row i opens the box of row i+1; row 4 has no next row.
        if (i < 4) chkMUEnable[i + 1]->setEnabled(true);
        // Loading ticks rows while the frame is out of sight: no focus to move then.
        if (txtMarkUp[i]->isVisible()) txtMarkUp[i]->setFocus();
        return;
    }
    // Unticking disables the row's own box, except on row 0, and leaves later rows as they are.
    if (i > 0) chkMUEnable[i]->setEnabled(false);
    for (QLineEdit* box : {txtMarkUp[i], txtMUValue[i], txtMUOperator[i]}) {
        box->clear();
        setRowBox(box, false);
    }
    // Unticking the time box runs chkTimeEnable_Click, which returns early because this row is
    // already off, so the pickers are disabled here directly.
    chkTimeEnable[i]->setChecked(false);
    chkTimeEnable[i]->setEnabled(false);
    dtStartTime[i]->setEnabled(false);
    dtEndTime[i]->setEnabled(false);
}

void frmSetup::chkTimeEnable_Click(int i) {
    // The pickers follow the time box only while the row itself is ticked.
    if (i < 0 || i > 4 || !chkMUEnable[i]->isChecked()) return;
    const bool on = chkTimeEnable[i]->isChecked();
    dtStartTime[i]->setEnabled(on);
    dtEndTime[i]->setEnabled(on);
}

bool frmSetup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The filter is installed only on the three text boxes of each mark-up row. For them,
        // Enter or Return moves focus to the next field and the key press is consumed.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<QLineEdit*>(watched)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
