#include "lab/corrections/ChargeSlipPanel.h"

#include "lab/patients/patients.h"
#include "lab/shared/ClassRefNum.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/leaverule.h"
#include "lab/shared/modGlobal.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/money.h"
#include "platform/vb.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace lab::corrections {
namespace {


QVector<StatusRule> cancellationStatuses() {
    return {{QStringLiteral("W"), QStringLiteral("With Result"), false}, {QStringLiteral("R"), QStringLiteral("Cancelled"), false},
            {QStringLiteral("1"), QStringLiteral("Paid"), false},        {QStringLiteral("X"), QStringLiteral("Pending"), true},
            {QStringLiteral("P"), QStringLiteral("PF"), true},           {QString(), QStringLiteral("Unpaid"), true}};
}

QVector<int> cancelWidths() { return {400, 800, 600, 3500, 2000, 900, 1000, 1000, 0, 500, -1, -1, -1, 0, 1000}; }

// The captions of the charge-slip box and the header boxes (PanelRules::captions): the cancellation
// window's, and the plain ones of the windows that name a number "No.".
QStringList cancelCaptions() {
    return {QStringLiteral("Chargeslip # : "), QStringLiteral("Patient Name :"), QStringLiteral("Hospital # :"),
            QStringLiteral("Admission # :"),   QStringLiteral("Age :"),          QStringLiteral("Sex :"),
            QStringLiteral("Request Date :"),  QStringLiteral("Doctor :"),       QStringLiteral("Room :"),
            QStringLiteral("OR # :"),          QStringLiteral("Account # :"),    QStringLiteral("Civil Status :")};
}

QStringList plainCaptions() {
    return {QStringLiteral("Charge Slip No."), QStringLiteral("Patient Name"), QStringLiteral("Hospital No."),
            QStringLiteral("Admission No."),   QStringLiteral("Age"),          QStringLiteral("Sex"),
            QStringLiteral("Request Date"),    QStringLiteral("Doctor"),       QStringLiteral("Room"),
            QStringLiteral("OR No."),          QStringLiteral("Account No."),  QStringLiteral("Civil Status")};
}

QMap<int, QString> cancelHeaders() {
    return {{kColQty, QStringLiteral("Qty")}, {kColTag, QStringLiteral("Tag")}, {kColCancelQty, QStringLiteral("Cancel Qty")}};
}

}  // namespace

PanelRules CancellationRules() {
    PanelRules r;
    r.searchKind = QStringLiteral("3");
    r.infoProcedure = QStringLiteral("Laboratory..Lab_Cancel_GetRequestInfo");
    r.statuses = cancellationStatuses();
    r.formatAmounts = true;
    r.widths = cancelWidths();
    r.headers = cancelHeaders();
    r.leftAligned = {{3, true}};
    r.captions = cancelCaptions();
    return r;
}

PanelRules LateChargeRules() {
    PanelRules r = CancellationRules();
    r.infoProcedure = QStringLiteral("Lab_Cancel_GetRequestInfo");
    r.formatAmounts = false;
    r.apostropheToBacktick = false;
    return r;
}

PanelRules RefundRules() {
    PanelRules r = CancellationRules();
    r.searchKind = QStringLiteral("9");
    r.infoProcedure = QStringLiteral("Lab_Cancel_GetRequestInfo");
    r.formatAmounts = false;
    r.statuses = {{QStringLiteral("W"), QStringLiteral("With Result"), false}, {QStringLiteral("R"), QStringLiteral("Cancelled"), false},
                  {QStringLiteral("1"), QStringLiteral("Paid"), true},         {QStringLiteral("X"), QStringLiteral("Pending"), true},
                  {QStringLiteral("P"), QStringLiteral("PF"), true},           {QString(), QStringLiteral("Unpaid"), true},
                  {QStringLiteral("C"), QStringLiteral("Credit Memo"), false}};
    r.captions = plainCaptions();
    r.frameCaption = QStringLiteral("&LIST OF REQUESTS");
    return r;
}

PanelRules CorrectionRules() {
    PanelRules r;
    r.searchKind = QStringLiteral("3");
    r.infoProcedure = QStringLiteral("Lab_Cancel_GetRequestInfo");
    r.statuses = {{QStringLiteral("W"), QStringLiteral("With Result"), false}, {QStringLiteral("R"), QStringLiteral("Cancelled"), false},
                  {QStringLiteral("1"), QStringLiteral("Paid"), false},        {QStringLiteral("X"), QStringLiteral("Pending"), false},
                  {QString(), QStringLiteral("Unpaid"), false}};
    r.tagging = false;
    r.widths = {400, 0, 600, 3000, 2000, 0, 1000, 0, 0, 0, 1500, 0, -1, 0, 1500};
    r.headers = {{kColCancelQty, QStringLiteral("New Specimen")}};
    r.leftAligned = {{3, true}};
    r.captions = plainCaptions();
    return r;
}

QString StatusText(const PanelRules& rules, const QString& code, const QString& returned) {
    for (const StatusRule& s : rules.statuses)
        if (s.code == code) return s.text;
    return returned;
}

bool IsTaggableCode(const PanelRules& rules, const QString& code) {
    for (const StatusRule& s : rules.statuses)
        if (s.code == code) return s.taggable;
    return false;
}

ChargeSlipPanel::ChargeSlipPanel(PanelRules rules, QWidget* parent) : QWidget(parent), m_rules(std::move(rules)) {
    setObjectName(QStringLiteral("ChargeSlipPanel"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    // The frames carry no access key: Alt+P and Alt+L belong to the windows' buttons (Print
    // Chargeslip, Close), which a frame with the same letter kept from being pressed.
    auto* info = new QGroupBox(QStringLiteral("Patient Info"), this);
    auto* grid = new QGridLayout(info);
    auto box = [this](QLineEdit*& edit, const char* name) {
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
    };
    txtCSNum = new QLineEdit(this);
    txtCSNum->setObjectName(QStringLiteral("txtCSNum"));
    modGlobal::InstallUpperCaseTyping(txtCSNum);
    if (m_rules.apostropheToBacktick) modGlobal::InstallApostropheToBacktick(txtCSNum);
    modGlobal::InstallSelectAllOnFocus(txtCSNum);
    txtCSNum->installEventFilter(this);
    box(txtPatientName, "txtPatientName");
    box(txtHospNum, "txtHospNum");
    box(txtAdmNum, "txtAdmNum");
    box(txtAge, "txtAge");
    box(txtSex, "txtSex");
    box(txtRequestDate, "txtRequestDate");
    box(txtDoctor, "txtDoctor");
    box(txtRoom, "txtRoom");
    box(txtORNum, "txtORNum");
    box(txtAccountNum, "txtAccountNum");
    box(txtCStatus, "txtCStatus");
    QLineEdit* const fields[] = {txtCSNum, txtPatientName, txtHospNum, txtAdmNum,   txtAge,       txtSex,
                                 txtRequestDate, txtDoctor, txtRoom,   txtORNum, txtAccountNum, txtCStatus};
    int i = 0;
    for (QLineEdit* edit : fields) {
        const int row = i % 6, col = (i / 6) * 2;
        auto* caption = new QLabel(m_rules.captions.value(i), info);
        caption->setBuddy(edit);
        grid->addWidget(caption, row, col);
        grid->addWidget(edit, row, col + 1);
        ++i;
    }
    chkService = new QCheckBox(QStringLiteral("Forward Result to OP-SERVICE"), info);
    chkService->setObjectName(QStringLiteral("chkService"));
    chkService->setEnabled(false);
    grid->addWidget(chkService, 6, 1, 1, 3);
    root->addWidget(info);

    lblPatientType = new QLabel(this);
    lblPatientType->setObjectName(QStringLiteral("lblLabel(8)"));
    lblPatientType->hide();  // the window places it in its title band

    fraRequests = new QGroupBox(m_rules.frameCaption.isEmpty() ? QStringLiteral("List of Requests") : m_rules.frameCaption,
                                this);
    fraRequests->setObjectName(QStringLiteral("fraRequests"));
    auto* frame = new QVBoxLayout(fraRequests);
    grdRequests = new QTableWidget(0, kColumns, fraRequests);
    grdRequests->setObjectName(QStringLiteral("grdRequests"));
    grdRequests->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRequests->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRequests->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRequests->verticalHeader()->hide();
    // Tab moves on to the next control, from the grid and from its quantity box, as from any box.
    grdRequests->setTabKeyNavigation(false);
    grdRequests->setMinimumSize(modGlobal::TwipsToPixels(9000), modGlobal::TwipsToPixels(2600));
    grdRequests->installEventFilter(this);
    frame->addWidget(grdRequests, 1);
    txtEntry = new QLineEdit(grdRequests->viewport());
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtEntry->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), txtEntry));
    txtEntry->installEventFilter(this);
    txtEntry->hide();
    chkSelectAll = new QCheckBox(QStringLiteral("&Select All"), fraRequests);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    chkSelectAll->setEnabled(false);
    chkSelectAll->setVisible(m_rules.tagging);
    frame->addWidget(chkSelectAll);
    root->addWidget(fraRequests, 1);
    emptyGrid();

    connect(txtCSNum, &QLineEdit::textChanged, this, platform::inSession([this] {
        ClearChargeSlip();
        emit slipCleared();
    }));
    // A tick set from code runs the same handling as a click.
    connect(chkSelectAll, &QCheckBox::toggled, this, platform::inSession([this](bool on) {
        if (!m_selectAllRunning) SelectAll(on);
    }));
    connect(grdRequests, &QTableWidget::cellClicked, this,
            platform::inSession([this](int row, int) { ToggleRow(row + 1); }));
    connect(grdRequests, &QTableWidget::currentCellChanged, this, platform::inSession([this](int row, int, int, int) {
        if (row >= 0 && IsTagged(row + 1) && OriginalQuantity(row + 1) > 1)
            placeEntry(row + 1);
        else
            hideEntry();
    }));
    connect(grdRequests->verticalScrollBar(), &QScrollBar::valueChanged, this, platform::inSession([this] {
        const int row = CurrentRow();
        if (txtEntry->isVisible() && row > 0) placeEntry(row);
    }));
    connect(txtEntry, &QLineEdit::textChanged, this, platform::inSession([this](const QString& text) {
        if (CurrentRow() > 0) SetCell(CurrentRow(), kColCancelQty, text);
    }));
    // The quantity box's check runs as the keyboard leaves the box for another control of the
    // window, and before a button acts while the box has it; a message or another window taking
    // the keyboard is no leaving, so that what Enter refused (and emptied) is said once. A box the
    // panel closed (Enter took the number) has nothing left to check.
    OnLeave(txtEntry, [this] { return !txtEntry->isVisible() || txtEntry_Validate(); });
    // The reminder of a quantity left out, as the keyboard leaves the grid, or the quantity box
    // inside it, for a control outside them (the box's own check first); a reminder said takes the
    // press that left, once.
    if (m_rules.tagging) OnLeave(grdRequests, [this] { return !grdRequests_LostFocus(); });
    // Once the user has done something about the lines (typed a quantity, tagged) or comes back into
    // the grid, a line without its quantity is reminded of again.
    connect(txtEntry, &QLineEdit::textEdited, this, [this] { m_remindedRow = 0; });
    connect(this, &ChargeSlipPanel::tagsChanged, this, [this] { m_remindedRow = 0; });
}

int ChargeSlipPanel::DataRows() const { return grdRequests->rowCount(); }

QString ChargeSlipPanel::Cell(int row, int col) const {
    const QTableWidgetItem* item = grdRequests->item(row - 1, col);
    return item ? item->text() : QString();
}

void ChargeSlipPanel::SetCell(int row, int col, const QString& text) {
    QTableWidgetItem* item = grdRequests->item(row - 1, col);
    if (!item) {
        item = new QTableWidgetItem;
        grdRequests->setItem(row - 1, col, item);
    }
    item->setText(text);
}

int ChargeSlipPanel::CurrentRow() const { return grdRequests->currentRow() + 1; }

void ChargeSlipPanel::SetCurrentRow(int row) {
    if (row >= 1 && row <= DataRows()) grdRequests->setCurrentCell(row - 1, 1);
}

bool ChargeSlipPanel::IsTaggable(int row) const {
    // A row without a line (cells cleared, nothing loaded into them) is never taken.
    return m_rules.tagging && row >= 1 && row <= DataRows() && !Cell(row, kColKey).trimmed().isEmpty() &&
           IsTaggableCode(m_rules, Cell(row, kColStatus).trimmed());
}

bool ChargeSlipPanel::IsTagged(int row) const { return Cell(row, kColTag) == QLatin1String("Y"); }

bool ChargeSlipPanel::HasTaggedRows() const {
    for (int r = 1; r <= DataRows(); ++r)
        if (IsTagged(r)) return true;
    return false;
}

QVector<int> ChargeSlipPanel::ActionRows() const {
    QVector<int> rows;
    for (int r = 1; r <= DataRows(); ++r)
        if (IsTagged(r) && IsTaggable(r)) rows << r;
    return rows;
}

void ChargeSlipPanel::setTag(int row, bool tagged) {
    QTableWidgetItem* mark = grdRequests->item(row - 1, 0);
    if (!mark) {
        mark = new QTableWidgetItem;
        grdRequests->setItem(row - 1, 0, mark);
    }
    mark->setIcon(tagged ? style()->standardIcon(QStyle::SP_DialogApplyButton) : QIcon());
    mark->setTextAlignment(Qt::AlignCenter);
    SetCell(row, kColTag, tagged ? QStringLiteral("Y") : QString());
    // A line is taken back whole: its cancel quantity is its quantity.
    if (tagged && OriginalQuantity(row) > 1) SetCell(row, kColCancelQty, QString::number(OriginalQuantity(row)));
}

void ChargeSlipPanel::ToggleRow(int row) {
    if (!m_rules.tagging || row < 1 || row > DataRows()) return;
    if (chkSelectAll->isChecked()) chkSelectAll->setChecked(false);  // untags every row first
    if (!IsTagged(row)) {
        if (IsTaggable(row)) setTag(row, true);
    } else {
        setTag(row, false);
    }
    SetCurrentRow(row);
    if (IsTagged(row) && OriginalQuantity(row) > 1)
        placeEntry(row);
    else
        hideEntry();
    emit tagsChanged();
}

void ChargeSlipPanel::SelectAll(bool ticked) {
    if (m_rules.tagging)
        for (int r = 1; r <= DataRows(); ++r)
            if (IsTaggable(r)) setTag(r, ticked);
    hideEntry();
    emit tagsChanged();
}

int ChargeSlipPanel::OriginalQuantity(int row) const {
    const QString q = Cell(row, kColQty).trimmed();
    return q.isEmpty() ? 1 : int(vb::Val(q));
}

int ChargeSlipPanel::EnteredQuantity(const QString& text) { return text.trimmed().isEmpty() ? 0 : int(vb::Val(text)); }

void ChargeSlipPanel::refuseQuantity(const QString& prompt) {
    platform::msgBox(prompt, platform::MsgButtons::OK, platform::MsgIcon::Critical, QStringLiteral("Invalid Entry"));
}

bool ChargeSlipPanel::txtEntry_Enter() {
    const int row = CurrentRow();
    const int original = OriginalQuantity(row), entered = EnteredQuantity(txtEntry->text());
    if (original < entered) {
        refuseQuantity(QStringLiteral("Quantity should be less than or equal to Original Quantity!"));
        txtEntry->clear();
        return false;
    }
    if (!txtEntry->text().trimmed().isEmpty() && entered != original) {
        refuseQuantity(QStringLiteral("A line is taken back whole: its cancel quantity can only be its quantity, %1. "
                                      "Untag the line to keep it.")
                           .arg(original));
        txtEntry->clear();
        return false;
    }
    hideEntry();
    return true;
}

bool ChargeSlipPanel::txtEntry_Validate() {
    const int row = CurrentRow();
    const int original = OriginalQuantity(row), entered = EnteredQuantity(txtEntry->text());
    if (original < entered) {
        refuseQuantity(QStringLiteral("Cannot accept quantity greater than original quantity"));
        return false;
    }
    if (!txtEntry->text().trimmed().isEmpty() && entered != original) {
        refuseQuantity(QStringLiteral("A line is taken back whole: its cancel quantity can only be its quantity, %1. "
                                      "Untag the line to keep it.")
                           .arg(original));
        return false;
    }
    return true;
}

bool ChargeSlipPanel::grdRequests_LostFocus() {
    for (int r = 1; r <= DataRows(); ++r) {
        if (IsTagged(r) && OriginalQuantity(r) > 1 && Cell(r, kColCancelQty).trimmed().isEmpty()) {
            // Said already, and the user goes on from the box it opened without doing anything there.
            if (std::exchange(m_remindedRow, r) == r) return false;
            platform::msgBox(QStringLiteral("Pls. enter quantity to be cancelled."), platform::MsgButtons::OK,
                             platform::MsgIcon::Information, QStringLiteral("Incomplete Data"));
            SetCurrentRow(r);
            placeEntry(r);
            return true;
        }
    }
    m_remindedRow = 0;
    return false;
}

void ChargeSlipPanel::placeEntry(int row) {
    if (!m_rules.tagging || !grdRequests->item(row - 1, kColCancelQty)) return;
    grdRequests->scrollToItem(grdRequests->item(row - 1, kColCancelQty));
    const QRect rect = grdRequests->visualItemRect(grdRequests->item(row - 1, kColCancelQty));
    if (grdRequests->item(row - 1, kColCancelQty) == nullptr || rect.isEmpty() ||
        !grdRequests->viewport()->rect().contains(rect.center())) {
        hideEntry();
        return;
    }
    const QSignalBlocker block(txtEntry);
    txtEntry->setText(Cell(row, kColCancelQty));
    txtEntry->setGeometry(rect);
    txtEntry->show();
    txtEntry->selectAll();
    if (isVisible()) txtEntry->setFocus();
}

void ChargeSlipPanel::hideEntry() { txtEntry->hide(); }

void ChargeSlipPanel::ClearChargeSlip() {
    for (QLineEdit* e : {txtAdmNum, txtAge, txtDoctor, txtHospNum, txtPatientName, txtRequestDate, txtRoom, txtSex, txtORNum,
                         txtAccountNum, txtCStatus})
        e->clear();
    lblPatientType->clear();
    m_header.clear();
    {
        const QSignalBlocker block(chkSelectAll);
        chkSelectAll->setChecked(false);
    }
    chkSelectAll->setEnabled(false);
    hideEntry();
    for (int r = 0; r < grdRequests->rowCount(); ++r)
        for (int c = 0; c < grdRequests->columnCount(); ++c)
            if (QTableWidgetItem* item = grdRequests->item(r, c)) {
                item->setText(QString());
                item->setIcon(QIcon());
            }
    emit tagsChanged();
}

void ChargeSlipPanel::StartAfresh() {
    txtCSNum->clear();  // a change of the box clears the panel, and the windows hear of it
    ClearChargeSlip();
    emptyGrid();
    chkService->setChecked(false);
    m_remindedRow = 0;
    backToFirstSize();
    txtCSNum->setFocus();
}

void ChargeSlipPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QWidget* w = window();
    if (m_first.taken) {
        // The window system may report, once the window has gone, the size and place it last had
        // while it was shown (its resize was still on the way): it shows as it first did all the same.
        if (std::exchange(m_first.due, false) && w->size() != m_first.window) backToFirstSize();
        return;
    }
    // Taken as the window first shows, before anything shown in it has widened it.
    m_first = {true, false, w->size(), w->minimumSize(), w->maximumSize(), {}, {}};
    for (QWidget* child : w->findChildren<QWidget*>())
        if (child->window() == w) m_first.minimums.append({child, child->minimumSize()});
    for (int c = 0; c < grdRequests->columnCount(); ++c) m_first.columns.append(grdRequests->columnWidth(c));
}

void ChargeSlipPanel::backToFirstSize() {
    if (!m_first.taken) return;
    m_first.due = !isVisible();
    // The columns the rules give no width are as wide as they first were, however wide the last
    // slip's values made them.
    for (int c = 0; c < m_first.columns.size() && c < grdRequests->columnCount(); ++c)
        if (!grdRequests->isColumnHidden(c)) grdRequests->setColumnWidth(c, m_first.columns[c]);
    for (const auto& [child, least] : m_first.minimums)
        if (child && child->minimumSize() != least) child->setMinimumSize(least);
    QWidget* w = window();
    // A window whose least size its layout gives follows the panel's; one that was set follows here.
    if (w->layout()) w->layout()->activate();
    if (w->minimumSize() != m_first.windowMinimum) w->setMinimumSize(m_first.windowMinimum);
    if (w->maximumSize() != m_first.windowMaximum) w->setMaximumSize(m_first.windowMaximum);
    w->resize(m_first.window);
    // Placed as it was then, too (a dialog in the middle of what it stands over): the program moved it
    // aside as it widened, to keep it on the screen.
    w->setAttribute(Qt::WA_Moved, false);
}

void ChargeSlipPanel::emptyGrid() {
    // Until a slip's lines name the columns, a heading shows no column number: only those the
    // window names itself.
    const QSignalBlocker block(grdRequests);
    grdRequests->clear();
    grdRequests->setRowCount(0);
    QStringList headers(kColumns, QString());
    for (auto it = m_rules.headers.cbegin(); it != m_rules.headers.cend(); ++it) headers[it.key()] = it.value();
    grdRequests->setHorizontalHeaderLabels(headers);
    formatGrid();
}

bool ChargeSlipPanel::ReloadAfterSave(const QString& saved) {
    try {
        LoadChargeSlip();
        return true;
    } catch (const std::exception& e) {
        ClearChargeSlip();
        platform::msgBox(modGlobal::NotRefreshedText(saved, QStringLiteral("press Enter in the charge-slip box to read the "
                                                                           "slip again."),
                                                     e),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return false;
    }
}

QStringList ChargeSlipPanel::ChangedSinceLoad(const QVector<int>& rows) const {
    // Lab_Cancel_GetRequests by position: the request number in its column 6, the status code in 7.
    QMap<QString, QString> stored;
    for (platform::Recordset rs = db().call(QStringLiteral("Lab_Cancel_GetRequests"), {vb::Trim(txtCSNum->text())}); !rs.eof();
         rs.moveNext())
        stored.insert(vb::Trim(rs.text(kColKey - 1)), vb::Trim(rs.text(kColStatus - 1)));
    QStringList changed;
    for (int row : rows) {
        const QString key = vb::Trim(Cell(row, kColKey));
        const auto found = stored.constFind(key);
        if (found == stored.cend() || *found != vb::Trim(Cell(row, kColStatus))) changed << key;
    }
    return changed;
}

void ChargeSlipPanel::SearchAndLoad() {
    const QString typed = txtCSNum->text();
    const QString answer = gobjRefNum().ShowForm(m_rules.searchKind, typed, QString());
    if (answer == QLatin1String("1")) {
        LoadChargeSlip();
    } else if (answer == QLatin1String("0")) {
        platform::msgBox(QStringLiteral("No Record Found!"));
    } else if (answer != typed) {
        txtCSNum->setText(answer);
        LoadChargeSlip();
    }
    if (txtCSNum->isVisible()) txtCSNum->setFocus();
}

bool ChargeSlipPanel::LoadChargeSlip() {
    const QString number = vb::Trim(txtCSNum->text());
    const platform::Recordset info = db().call(m_rules.infoProcedure, {number});
    if (info.eof()) {
        platform::msgBox(QStringLiteral("Chargeslip Number does not exists!"), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QStringLiteral("Message"));
        modGlobal::SelectActiveTextBoxText();
        chkSelectAll->setEnabled(false);
        return false;
    }
    // A failing look-up of the lines must not leave the previous slip's lines under this header.
    const platform::Recordset lines = db().call(QStringLiteral("Lab_Cancel_GetRequests"), {number});
    m_header.clear();
    for (int f = 0; f < info.fieldCount(); ++f) m_header.insert(info.fieldName(f).toLower(), info.text(f));
    txtAge->setText(info.text(QStringLiteral("Age")));
    txtAdmNum->setText(info.text(QStringLiteral("IdNum")));
    txtPatientName->setText(info.text(QStringLiteral("PatientName")));
    txtHospNum->setText(info.text(QStringLiteral("HospNum")));
    txtSex->setText(info.text(QStringLiteral("Sex")));
    txtRequestDate->setText(info.text(QStringLiteral("Transdate")));
    lblPatientType->setText(info.text(QStringLiteral("PatientType")));
    txtDoctor->setText(info.text(QStringLiteral("Doctor")));
    txtRoom->setText(info.text(QStringLiteral("Room")));
    txtORNum->setText(info.text(QStringLiteral("ORNum")));
    txtAccountNum->setText(info.text(QStringLiteral("AccountNum")));
    // The patient records keep the civil status as a code: the window shows its word (none when
    // the record has none).
    const QString civilStatus = info.text(QStringLiteral("CivilStatus")).trimmed();
    txtCStatus->setText(civilStatus.isEmpty() ? QString() : patients::CivilStatusWord(civilStatus));
    const QString service = info.text(QStringLiteral("OpService")).trimmed();
    chkService->setChecked(service == QLatin1String("1") || service.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);

    // Every load starts without tags, without the Select All tick and without the quantity box.
    {
        const QSignalBlocker block(chkSelectAll);
        chkSelectAll->setChecked(false);
    }
    hideEntry();
    if (lines.eof()) {
        grdRequests->setRowCount(0);
    } else {
        fillGrid(lines);
        fraRequests->setEnabled(true);
        if (grdRequests->isVisible()) grdRequests->setFocus();
    }
    chkSelectAll->setEnabled(m_rules.tagging);
    emit slipLoaded();
    emit tagsChanged();
    return true;
}

void ChargeSlipPanel::fillGrid(const platform::Recordset& rows) {
    const QSignalBlocker block(grdRequests);
    grdRequests->clear();
    grdRequests->setColumnCount(kColumns);
    grdRequests->setRowCount(rows.recordCount());
    QStringList headers{QString()};
    for (int f = 0; f < rows.fieldCount() && f < kColumns - 1; ++f) headers << rows.fieldName(f);
    while (headers.size() < kColumns) headers << QString();
    for (auto it = m_rules.headers.cbegin(); it != m_rules.headers.cend(); ++it) headers[it.key()] = it.value();
    grdRequests->setHorizontalHeaderLabels(headers);
    platform::Recordset rs = rows;
    int r = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r) {
        for (int c = 0; c < kColumns; ++c) SetCell(r, c, c >= 1 && c - 1 < rs.fieldCount() ? rs.text(c - 1) : QString());
        // ShowStatusTexts, then FormatAmounts
        SetCell(r, kColStatusText, StatusText(m_rules, Cell(r, kColStatus).trimmed(), Cell(r, kColStatusText)));
        if (m_rules.formatAmounts) SetCell(r, kColAmount, vb::Format(vb::Val(Cell(r, kColAmount)), QStringLiteral("###,###.00")));
    }
    formatGrid();
}

void ChargeSlipPanel::formatGrid() {
    grdRequests->setColumnCount(kColumns);
    for (int c = 0; c < kColumns; ++c) {
        const int width = c < m_rules.widths.size() ? m_rules.widths[c] : -1;
        grdRequests->setColumnHidden(c, width == 0);
        if (width > 0) grdRequests->setColumnWidth(c, modGlobal::TwipsToPixels(width));
    }
    for (int r = 0; r < grdRequests->rowCount(); ++r)
        for (int c = 0; c < kColumns; ++c)
            if (QTableWidgetItem* item = grdRequests->item(r, c))
                item->setTextAlignment(c == 0 ? Qt::AlignCenter
                                              : (m_rules.leftAligned.value(c) ? Qt::AlignLeft | Qt::AlignVCenter
                                                                              : Qt::AlignVCenter | Qt::AlignLeft));
}

bool ChargeSlipPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == grdRequests || watched == txtEntry)) {
        // The user comes back into the grid or its box (not the reminder's own move to the box, nor
        // the keyboard coming back from a message).
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
            reason == Qt::ShortcutFocusReason)
            m_remindedRow = 0;
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == txtCSNum && enter) {
            platform::runInSession([this] { SearchAndLoad(); });
            return true;
        }
        if (watched == txtEntry && enter) {
            platform::runInSession([this] { txtEntry_Enter(); });
            return true;
        }
        if (watched == grdRequests && key->key() == Qt::Key_Space) {
            platform::runInSession([this] { ToggleRow(CurrentRow()); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace lab::corrections
