/*
 * Credit memo entry. The user picks a patient type and types an admission number or last name,
 * which the shared reference lookup resolves; the visit's details then fill the labels and the
 * entry grid opens. Each grid line is a charged item found by slip and code, typed directly or
 * picked in frmListCharges, with a quantity to credit; the creditmemo helpers compute price and
 * credit. "&Save" posts the complete lines. "Save & Print" also keeps the posted lines in
 * m_posted, so that a failed print-out can be retried without posting again. Changing the patient
 * type or the admission text clears the whole entry.
 */
#include "lab/corrections/frmRefund.h"

#include "lab/corrections/CreditMemo.h"
#include "lab/corrections/frmListCharges.h"
#include "lab/patients/clsGetPatientInfo.h"
#include "lab/patients/patients.h"
#include "lab/pricing/clsChargeProperties.h"
#include "lab/shared/ClassRefNum.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shared/leaverule.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/components.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/entrygrid.h"
#include "platform/reporting.h"
#include "platform/vb.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lab {

namespace {

using platform::Money;
using platform::MsgButtons;
using platform::MsgIcon;

namespace col {
// Grid column indices. Column 0 has no header and holds no line data; row 0 holds the headers and
// lines start at row 1.
constexpr int Slip = 1, Code = 2, Description = 3, Dept = 4, Issued = 5, Charged = 6, Quantity = 7, Credit = 8,
              Price = 9;
}

// The same text is used by the first-line check on leaving the grid and by the save when no line
// is complete.
const QString kIncomplete = QStringLiteral("No items are posted in the list for Credit Memo generation.");

// Both employee helpers give an empty string when no user is signed in, so the save and the report
// parameters still get a value.
QString EmployeeCode() {
    const auto& u = G().gobjCurrentUser;
    return u ? u->Employeecode() : QString();
}
QString EmployeeName() {
    const auto& u = G().gobjCurrentUser;
    return u ? u->EmployeeName() : QString();
}

// The whole number a cell holds (rounded half to even), 0 when it holds none.
int WholeNumber(const QString& text) {
    if (!vb::IsNumeric(text)) return 0;
    const double v = vb::Val(text.trimmed().remove(QLatin1Char(',')));
    return int(std::nearbyint(v));
}

}  // namespace

frmRefund& frmRefund::instance() { return runWindow<frmRefund>([] { return new frmRefund(); }); }

frmRefund::~frmRefund() = default;

// m_chargeItem is owned for the window's whole life and is reused for each direct code lookup in
// grdInput_KeyPress.
frmRefund::frmRefund() : m_chargeItem(std::make_unique<clsChargeProperties>()) {
    setObjectName(QStringLiteral("frmRefund"));
    setWindowTitle(QStringLiteral("CREDIT MEMO"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);

    auto* band = new QHBoxLayout;
    lblHeader0 = new QLabel(QStringLiteral("Credit Memo Entry"), this);
    lblHeader0->setObjectName(QStringLiteral("lblHeader(0)"));
    QFont f = lblHeader0->font();
    f.setPointSize(16);
    f.setBold(true);
    lblHeader0->setFont(f);
    band->addWidget(lblHeader0, 1);
    cboPatientType = new QComboBox(this);
    cboPatientType->setObjectName(QStringLiteral("cboPatientType"));
    band->addWidget(cboPatientType);
    root->addLayout(band);

    auto* patient = new QGroupBox(this);
    auto* pg = new QGridLayout(patient);
    auto addLabel = [&](int row, int column, const QString& caption, QLabel*& label, const QString& name) {
        pg->addWidget(new QLabel(caption, patient), row, column);
        label = new QLabel(patient);
        label->setObjectName(name);
        label->setFrameShape(QFrame::StyledPanel);
        label->setMinimumWidth(modGlobal::TwipsToPixels(1500));
        pg->addWidget(label, row, column + 1);
    };
    pg->addWidget(new QLabel(QStringLiteral("Adm. No./Last Name"), patient), 0, 0);
    auto* search = new QHBoxLayout;
    txtAdmNum = new QLineEdit(patient);
    txtAdmNum->setObjectName(QStringLiteral("txtAdmNum"));
    // The filter turns Enter in the admission box into the visit lookup.
    txtAdmNum->installEventFilter(this);
    modGlobal::InstallUpperCaseTyping(txtAdmNum);
    modGlobal::InstallSelectAllOnFocus(txtAdmNum);
    cmdSerach = new QPushButton(QStringLiteral("..."), patient);
    cmdSerach->setObjectName(QStringLiteral("cmdSerach"));
    cmdSerach->setAutoDefault(false);
    search->addWidget(txtAdmNum, 1);
    search->addWidget(cmdSerach);
    pg->addLayout(search, 0, 1);
    addLabel(0, 2, QStringLiteral("Hosp. No."), lblHospNum, QStringLiteral("lblHospNum"));
    addLabel(1, 0, QStringLiteral("Name"), lblPatientName, QStringLiteral("lblPatientName"));
    addLabel(1, 2, QStringLiteral("Room"), lblRoom, QStringLiteral("lblRoom"));
    addLabel(2, 0, QStringLiteral("Doctor"), lblDoctor, QStringLiteral("lblDoctor"));
    addLabel(2, 2, QStringLiteral("Age"), lblAge, QStringLiteral("lblAge"));
    addLabel(3, 0, QStringLiteral("Sex"), lblSex, QStringLiteral("lblSex"));
    addLabel(3, 2, QStringLiteral("Company"), lblCompany, QStringLiteral("lblCompany"));
    addLabel(4, 0, QStringLiteral("Total Charges"), lblTotalCharges, QStringLiteral("lblTotalCharges"));
    addLabel(4, 2, QStringLiteral("Credit Memo"), lblCreditMemo, QStringLiteral("lblCreditMemo"));
    pg->setColumnStretch(1, 1);
    pg->setColumnStretch(3, 1);
    root->addWidget(patient);

    frame3 = new QGroupBox(QStringLiteral("List of Charges"), this);
    frame3->setObjectName(QStringLiteral("frame3"));
    auto* fl = new QVBoxLayout(frame3);
    grdInput = platform::createEntryGrid(frame3);
    grdInput->widget()->setObjectName(QStringLiteral("grdInput"));
    grdInput->widget()->setMinimumSize(modGlobal::TwipsToPixels(12000), modGlobal::TwipsToPixels(3600));
    fl->addWidget(grdInput->widget());
    root->addWidget(frame3, 1);

    auto* buttons = new QHBoxLayout;
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdPrint = new QPushButton(QStringLiteral("Save && &Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrintCreditMemo = new QPushButton(QStringLiteral("Print Credit &Memo"), this);
    cmdPrintCreditMemo->setObjectName(QStringLiteral("cmdPrintCreditMemo"));
    cmdCancel = new QPushButton(QStringLiteral("C&ancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdExit = new QPushButton(QStringLiteral("&Close"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    buttons->addStretch();
    for (QPushButton* b : {cmdSave, cmdPrint, cmdPrintCreditMemo, cmdCancel, cmdExit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    // The grid runs each of its events as a user action of its own (an error is said there, and the
    // end of a session stops there): the window's handler goes no further than the grid does.
    platform::EntryGrid::Events events;
    // Each key press, cell change and cell entry in the grid goes to this window's handler of the
    // same purpose.
    events.CellKeyPress = [this](int& key) { grdInput_KeyPress(key); };
    events.CellChanged = [this] { grdInput_Change(); };
    events.CellEntered = [this] { grdInput_RowColChange(); };
    grdInput->setEvents(events);

    connect(cboPatientType, &QComboBox::currentIndexChanged, this,
            platform::inSession([this] { cboPatientType_Click(); }));
    connect(txtAdmNum, &QLineEdit::textChanged, this, platform::inSession([this] { txtAdmNum_Change(); }));
    connect(cmdSave, &QPushButton::clicked, this,
            platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdPrint, &QPushButton::clicked, this,
            platform::inSession([this] { cmdPrint_Click(); }));
    connect(cmdPrintCreditMemo, &QPushButton::clicked, this,
            platform::inSession([this] { cmdPrintCreditMemo_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { cmdExit_Click(); }));
    // Leaving the list with its first line incomplete says so and keeps the keyboard in the list,
    // as does a button pressed meanwhile (what is being typed in a cell counts); "C&ancel" and
    // "&Close" leave without the check.
    OnLeave(
        grdInput->widget(),
        [this] {
            KeepTypedCell(grdInput->widget());
            return grdInput_Validate();
        },
        {cmdCancel, cmdExit});
    modGlobal::DrawHeaderShadow(this);
    // The window is loaded once, at construction. showEvent only puts the focus back in the
    // admission box.
    Form_Load();
}

void frmRefund::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    txtAdmNum->setFocus();
}

void frmRefund::Form_Load() {
    FillPatientTypes();
    Initialize_TableInput();
    ClearCreditMemo();
}

void frmRefund::FillPatientTypes() {
    // The blocker keeps the refill from firing cboPatientType_Click, which would clear the entry
    // and the admission text.
    const QSignalBlocker quiet(cboPatientType);
    cboPatientType->clear();
    cboPatientType->addItems({QStringLiteral("In - Patient"), QStringLiteral("Charge - Patient")});
    cboPatientType->setCurrentIndex(0);
}

// Resets the grid to the header row and one empty line, dropping any earlier lines. Only Slip and
// Code get lookup editors, and only Slip, Code and Quantity are editable; every other column is
// filled by the lookups.
void frmRefund::Initialize_TableInput() {
    platform::EntryGrid& g = *grdInput;
    g.setCols(10);
    g.setRows(2);
    g.setColWidths({400, 1000, 1000, 3000, 1000, 1000, 1000, 1000, 1000, 1000});
    const QStringList headers = {QStringLiteral("CS#"), QStringLiteral("Code"), QStringLiteral("Description"),
                                 QStringLiteral("Dept"), QStringLiteral("Qty Issued"), QStringLiteral("Amount"),
                                 QStringLiteral("Quantity"), QStringLiteral("Amount"), QStringLiteral("Price")};
    for (int c = 1; c <= 9; ++c) g.setCellText(0, c, headers[c - 1]);
    for (int c = 1; c <= 9; ++c) g.setCellText(1, c, QString());
    g.setCellEditor(1, col::Slip, platform::EntryGrid::Editor::Lookup);
    g.setCellEditor(1, col::Code, platform::EntryGrid::Editor::Lookup);
    for (int c : {col::Quantity, col::Slip, col::Code}) g.UnlockColumn(c);
    for (int c : {col::Description, col::Dept, col::Issued, col::Charged, col::Credit, col::Price}) g.LockColumn(c);
    g.setRow(1);
    g.setCol(col::Slip);
}

void frmRefund::ClearCreditMemo() {
    for (QLabel* l : {lblAge, lblCreditMemo, lblDoctor, lblHospNum, lblPatientName, lblRoom, lblSex, lblTotalCharges})
        l->clear();
    // The visit is gone from the window: so is its bill's state, and a posted credit's lines.
    m_billingDate.clear();
    // An empty m_posted is what makes PrintCreditMemo print the list as typed, not a posted
    // credit.
    m_posted.clear();
    m_postedForm.reset();
    m_entryError = false;
    m_quantityError = false;
    // The grid stays disabled until StartCreditMemo opens it for a found visit.
    frame3->setEnabled(false);
    Initialize_TableInput();
    cmdSave->setEnabled(false);
    cmdPrint->setEnabled(false);
    cmdPrintCreditMemo->setEnabled(false);
}

void frmRefund::cboPatientType_Click() {
    ClearCreditMemo();
    txtAdmNum->clear();
    if (txtAdmNum->isVisible() && txtAdmNum->isEnabled()) txtAdmNum->setFocus();
}

// Any edit of the admission text drops the loaded visit, so lines are never saved against a visit
// other than the one shown.
void frmRefund::txtAdmNum_Change() { ClearCreditMemo(); }

bool frmRefund::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtAdmNum && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            platform::runInSession([this] { txtAdmNum_Enter(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmRefund::txtAdmNum_Enter() {
    // Combo index 0 sends kind "5" to the lookup and any other index sends "6".
    const QString kind = cboPatientType->currentIndex() == 0 ? QStringLiteral("5") : QStringLiteral("6");
    const QString typed = txtAdmNum->text();
    const QString result = gobjRefNum().ShowForm(kind, typed, QString());
    // "1" starts the entry with the text as typed and "0" reports no record. Any other result
    // replaces the text before the start, so the visit loaded is the one the box shows. A result
    // equal to the typed text does nothing.
    if (result == QLatin1String("1")) {
        StartCreditMemo();
    } else if (result == QLatin1String("0")) {
        platform::msgBox(QStringLiteral("No Record Found!"));
        txtAdmNum->setFocus();
    } else if (result != typed) {
        txtAdmNum->setText(result);
        StartCreditMemo();
    }
}

void frmRefund::StartCreditMemo() {
    ShowVisitDetails();
    // A visit with a billing date can still be listed and its form printed, but "&Save" and "Save
    // && &Print" stay disabled.
    if (m_billingDate.isEmpty()) {
        cmdSave->setEnabled(true);
        cmdPrint->setEnabled(true);
    }
    cmdPrintCreditMemo->setEnabled(true);
    frame3->setEnabled(true);
    grdInput->SetFocus();
    grdInput->setRow(1);
    grdInput->setCol(col::Slip);
}

void frmRefund::ShowVisitDetails() {
    clsGetPatientInfo& info = gobjPatientInfo();
    // The bill's state is the visit's own, read each time: a visit not found leaves no earlier
    // visit's date behind.
    m_billingDate = creditmemo::VisitBillingDate(db(), txtAdmNum->text());
    if (!info.GetPatientInfo(txtAdmNum->text())) return;
    lblHospNum->setText(info.HospitalNumber());
    lblAge->setText(info.Age());
    lblRoom->setText(info.RoomID() + QLatin1Char('-') + info.StationID());
    lblDoctor->setText(info.Physician());
    lblSex->setText(info.Sex());
    lblPatientName->setText(info.PatientName());
    lblCompany->setText(info.Company());
}

// Asks the server function whether the slip belongs to this admission. It is false when no row
// comes back or when the value is 0.
bool frmRefund::IsValidChargeSlip(const QString& chargeSlip) {
    const platform::Recordset rs = db().query(QStringLiteral("Select Laboratory.dbo.fn_LabCheckRefNum(?, ?) as IsValid"),
                                              {chargeSlip, txtAdmNum->text().trimmed()});
    return !rs.eof() && rs.value(QStringLiteral("IsValid")).toInt() != 0;
}

bool frmRefund::IsChargeItemUnique(const QString& chargeSlip, const QString& code, bool skipEmpty) const {
    if (skipEmpty && code.isEmpty()) return true;
    const platform::EntryGrid& g = *grdInput;
    for (int r = 1; r < g.Rows(); ++r) {
        if (r == g.Row()) continue;
        if (g.Get_CellText(r, col::Code) == code && g.Get_CellText(r, col::Slip) == chargeSlip) return false;
    }
    return true;
}

// Sets m_entryError so that the next cell entry sends the cursor back to the Slip column. It also
// blanks the line's slip and code so the refused pair cannot stay on the list.
void frmRefund::RefuseRow(int r, const QString& message, const QString& title, int icon) {
    m_entryError = true;
    platform::msgBox(message, MsgButtons::OK, MsgIcon(icon), title);
    grdInput->setCellText(r, col::Code, QString());
    grdInput->setCellText(r, col::Slip, QString());
    grdInput->setCol(col::Slip);
}

bool frmRefund::FillChargedRow(int r, const QString& slip, const QString& code, const QString& description,
                               const QString& dept, int issued, Money amount) {
    platform::EntryGrid& g = *grdInput;
    const std::optional<Money> price = creditmemo::UnitPrice(amount, issued);
    const std::optional<Money> credit = creditmemo::CreditAmount(amount, 1, issued);
    // The price and the credit must both exist, or nothing is written to the line.
    if (!price || !credit) {
        // Nothing was issued on this line: there is no price, and nothing to credit.
        RefuseRow(r, QStringLiteral("This item was charged with no quantity: there is nothing to credit."),
                  QStringLiteral("Invalid Entry"), int(MsgIcon::Exclamation));
        return false;
    }
    g.setCellText(r, col::Slip, slip);
    g.setCellText(r, col::Code, code);
    g.setCellText(r, col::Description, description);
    g.setCellText(r, col::Issued, QString::number(issued));
    g.setCellText(r, col::Charged, creditmemo::PlainAmount(amount));
    g.setCellText(r, col::Dept, dept);
    // The line starts with a quantity of 1 and the cursor moves to Quantity. Enter there
    // recomputes the credit for the quantity typed.
    g.setCellText(r, col::Quantity, QStringLiteral("1"));
    g.setCellText(r, col::Price, vb::Format(*price, QStringLiteral("#,##0.00")));
    g.setCellText(r, col::Credit, creditmemo::PlainAmount(*credit));
    g.setCol(col::Quantity);
    ShowTotals();
    return true;
}

void frmRefund::grdInput_KeyPress(int& keyAscii) {
    // Only Enter (13) acts, and what it does depends on the column the cursor is in.
    if (keyAscii != 13) return;
    platform::EntryGrid& g = *grdInput;
    const int r = g.Row();
    const int c = g.Col();
    if (r < 1) return;
    frmListCharges& picker = frmListCharges::instance();
    if (c == col::Slip) {
        // A slip the server accepts is left as typed, with no picker; the user goes on to the
        // code.
        if (IsValidChargeSlip(g.Get_CellText(r, col::Slip))) return;
        picker.IdNum = txtAdmNum->text();
        picker.SectionID.clear();
        // Slip mode for this admission, with no section. The name label is set before the show
        // because the picker's load does not clear it.
        picker.SearchID = QStringLiteral("1");
        picker.lblPatientName->setText(lblPatientName->text());
        platform::showModal(&picker);
        if (picker.Cancel) {
            platform::msgBox(QStringLiteral("Invalid Chargeslip Number!"), MsgButtons::OK, MsgIcon::Exclamation,
                             QStringLiteral("Message"));
            m_entryError = true;
            g.setCol(col::Slip);
            return;
        }
        m_entryError = false;
        g.setCellText(r, col::Slip, picker.CSNumber);
        // A slip chosen alone stops here, and the code is typed or picked next.
        if (picker.Code.isEmpty()) return;
        g.setCellText(r, col::Code, picker.Code);
        if (IsChargeItemUnique(picker.CSNumber, g.Get_CellText(r, col::Code), true))
            FillChargedRow(r, picker.CSNumber, picker.Code, picker.Description, picker.RevenueID, picker.Quantity,
                           Money::fromDouble(picker.Amount));
        else
            RefuseRow(r, QStringLiteral("Item already exists!"), QStringLiteral("Item exists"), int(MsgIcon::Exclamation));
    } else if (c == col::Code) {
        const QString slip = g.Get_CellText(r, col::Slip);
        const QString code = g.Get_CellText(r, col::Code);
        // A code typed directly is looked up first and fills the line when found. Otherwise the
        // picker lists this slip's items in mode "2", and the CSNumber it returns is this same
        // slip.
        if (m_chargeItem->GetDetailsProp(slip, code)) {
            if (IsChargeItemUnique(slip, code, false))
                FillChargedRow(r, slip, code, m_chargeItem->ExamName(), m_chargeItem->RevenueID(),
                               m_chargeItem->Quantity(), m_chargeItem->Amount());
            else
                RefuseRow(r, QStringLiteral("Duplicate code!"), QStringLiteral("Message"), int(MsgIcon::Exclamation));
            return;
        }
        picker.SearchID = QStringLiteral("2");
        picker.RefNum = slip;
        picker.lblPatientName->setText(lblPatientName->text());
        platform::showModal(&picker);
        // A cancelled picker and a chosen item already on the list both end in the same refusal.
        if (!picker.Cancel && IsChargeItemUnique(picker.CSNumber, picker.Code, false)) {
            m_entryError = false;
            FillChargedRow(r, picker.CSNumber, picker.Code, picker.Description, picker.RevenueID, picker.Quantity,
                           Money::fromDouble(picker.Amount));
        } else {
            RefuseRow(r, QStringLiteral("Invalid Item Code!"), QStringLiteral("Message"), int(MsgIcon::Exclamation));
        }
    } else if (c == col::Quantity) {
        // Issued and entered quantities are read as whole numbers. A credit is computed only when
        // the charged amount parses and IsValidCreditQuantity accepts the quantity. Otherwise the
        // refusal sets m_quantityError, which brings the cursor back on the next cell entry.
        const int issued = WholeNumber(g.Get_CellText(r, col::Issued));
        const int entered = WholeNumber(g.Get_CellText(r, col::Quantity));
        const std::optional<Money> charged = Money::parse(g.Get_CellText(r, col::Charged));
        const std::optional<Money> credit =
            charged && creditmemo::IsValidCreditQuantity(issued, entered)
                ? creditmemo::CreditAmount(*charged, entered, issued)
                : std::nullopt;
        if (credit) {
            m_quantityError = false;
            g.setCellText(r, col::Credit, creditmemo::PlainAmount(*credit));
            ShowTotals();
        } else {
            platform::msgBox(creditmemo::kQuantityRefused, MsgButtons::OK, MsgIcon::Critical,
                             QStringLiteral("Invalid Entry"));
            m_quantityError = true;
        }
    }
}

void frmRefund::ShowTotals() {
    const platform::EntryGrid& g = *grdInput;
    const int last = g.Rows() - 1;
    lblCreditMemo->setText(QStringLiteral("P ") + creditmemo::PlainAmount(g.ColumnTotal(col::Charged, 1, last).rounded(2)));
    lblTotalCharges->setText(QStringLiteral("P") + creditmemo::PlainAmount(g.ColumnTotal(col::Credit, 1, last).rounded(2)));
}

// Runs on each cell change. Totals are refreshed, and a code typed into the Code column is refused
// at once when its slip and code pair is already on the list.
void frmRefund::grdInput_Change() {
    ShowTotals();
    platform::EntryGrid& g = *grdInput;
    const int r = g.Row();
    if (g.Col() != col::Code || r < 1) return;
    const QString code = g.Get_CellText(r, col::Code);
    if (code.isEmpty()) return;
    if (!IsChargeItemUnique(g.Get_CellText(r, col::Slip), code, false))
        RefuseRow(r, QStringLiteral("Item already on the list!"), QStringLiteral("Invalid Entry"), int(MsgIcon::Critical));
}

// Runs when the cursor enters a cell. The read-only columns send it back to Slip, and a pending
// entry or quantity error steers it back as well.
void frmRefund::grdInput_RowColChange() {
    platform::EntryGrid& g = *grdInput;
    const int c = g.Col();
    if (c == col::Description || c == col::Dept || c == col::Issued || c == col::Charged || c == col::Credit)
        g.setCol(col::Slip);
    if (m_entryError) {
        m_entryError = false;
        g.setCol(col::Slip);
    }
    if (m_quantityError) {
        // Back to the refused quantity; the first data row stays the first.
        g.setRow(std::max(1, g.Row() - 1));
        g.setCol(col::Quantity);
    }
}

bool frmRefund::grdInput_Validate() {
    const platform::EntryGrid& g = *grdInput;
    for (int c : {col::Slip, col::Code, col::Quantity, col::Credit})
        if (g.Get_CellText(1, c).isEmpty()) {
            platform::msgBox(kIncomplete, MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Incomplete Entry"));
            return false;
        }
    return true;
}

// Every line in grid order, complete or not, as the text shown in the cells.
QVector<creditmemo::Line> frmRefund::ListRows() const {
    const platform::EntryGrid& g = *grdInput;
    QVector<creditmemo::Line> rows;
    for (int r = 1; r < g.Rows(); ++r)
        rows.push_back({g.Get_CellText(r, col::Slip), g.Get_CellText(r, col::Code), g.Get_CellText(r, col::Description),
                        g.Get_CellText(r, col::Dept), g.Get_CellText(r, col::Issued), g.Get_CellText(r, col::Charged),
                        g.Get_CellText(r, col::Quantity), g.Get_CellText(r, col::Credit)});
    return rows;
}

// Refuses when no line is complete. Otherwise it posts through creditmemo::SaveCreditMemo and is
// true only when that returns more than 0. Each caught failure shows its own message and returns
// false, leaving the grid as it was for another try.
bool frmRefund::SaveCreditMemo(QVector<creditmemo::Line>* posted) {
    if (creditmemo::CompleteLines(ListRows()).isEmpty()) {
        platform::msgBox(kIncomplete, MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Incomplete Entry"));
        return false;
    }
    try {
        // The whole list is passed again; the helper selects the lines it posts. When posted is
        // given, it receives the lines that were posted.
        return creditmemo::SaveCreditMemo(db(), txtAdmNum->text(), EmployeeCode(), ListRows(), posted) > 0;
    } catch (const modGlobal::AuditLineError& e) {
        platform::msgBox(modGlobal::RolledBackText(QStringLiteral("Nothing was credited: the list stays as it is."), e),
                         MsgButtons::OK, MsgIcon::Critical);
        return false;
    } catch (const creditmemo::CreditRefused& e) {
        platform::msgBox(QStringLiteral("Error: ") + e.description(), MsgButtons::OK, MsgIcon::Critical);
        return false;
    } catch (const std::exception& e) {
        platform::msgBox(modGlobal::RolledBackText(QStringLiteral("Nothing was credited: the list stays as it is."), e),
                         MsgButtons::OK, MsgIcon::Critical);
        return false;
    }
}

bool frmRefund::PrintCreditMemo() {
    const Globals& g = G();
    // Each pass stages the lines and then opens and shows the report, and it returns true once the
    // form is shown. An unposted list gets one try. A posted credit loops while the user answers
    // Retry, and staging runs again on each pass.
    for (;;) {
        QString why;
        if (m_postedForm) m_postedForm->printing();
        try {
            // After a posted save the grid is disabled, and m_posted, not the grid, is the record
            // of what to print.
            if (m_posted.isEmpty()) creditmemo::StageCreditMemo(db(), EmployeeCode(), ListRows());
            else creditmemo::StagePostedCreditMemo(db(), EmployeeCode(), m_posted);
            // Positional report parameters: the employee, the site's address and TIN, then the
            // patient labels and the admission text as they stand.
            const QVariantList params = {EmployeeName(),
                                         QString(),
                                         g.gstrAddress,
                                         QString(),
                                         QString(),
                                         EmployeeCode(),
                                         g.gstrTinNo,
                                         EmployeeCode(),
                                         lblPatientName->text(),
                                         lblCompany->text(),
                                         lblHospNum->text(),
                                         lblRoom->text(),
                                         lblDoctor->text(),
                                         lblAge->text(),
                                         lblSex->text(),
                                         txtAdmNum->text()};
            if (modGlobal::OpenCrystalReport(creditmemo::kCreditMemoReport, QStringLiteral("LABORATORY"), params)) {
                // The form's rows are read before it is shown, so that a failure to read them comes
                // here, where the user can be told what stands, and not only as the report's bare error.
                modGlobal::ReadCurrentReport();
                if (modGlobal::ShowCrystalReport(false, QStringLiteral("Credit Memo Form"), false)) return true;
            }
            // The report output has told why already (a missing report file).
        } catch (const platform::DatabaseError& e) {
            // Database and report errors both become the reason shown below; other exceptions are
            // not caught here.
            why = e.description();
        } catch (const platform::ReportError& e) {
            why = e.description();
        }
        // Nothing of the form was shown.
        if (m_postedForm) m_postedForm->notPrinted();
        if (m_posted.isEmpty()) {
            // Only a print-out of the list as it stands, nothing posted: the entry stays for a save.
            if (!why.isEmpty()) platform::msgBox(QStringLiteral("Error: ") + why, MsgButtons::OK, MsgIcon::Critical);
            return false;
        }
        // The credit stands: only the print-out is offered again, never the save.
        const platform::MsgResult answer = platform::msgBox(
            QStringLiteral("The credit memo is posted; only its print-out failed%1\r\n\r\nRetry prints it "
                           "again; Cancel leaves it for \"Print Credit Memo\".")
                .arg(why.isEmpty() ? QStringLiteral(".") : QStringLiteral(":\r\n") + why),
            MsgButtons::RetryCancel, MsgIcon::Exclamation, QStringLiteral("Credit Memo"));
        if (answer != platform::MsgResult::Retry) {
            cmdPrintCreditMemo->setEnabled(true);
            return false;
        }
    }
}

// On success the entry is cleared. On failure SaveCreditMemo has already shown why, and the entry
// stays for another try.
void frmRefund::cmdSave_Click() {
    if (!SaveCreditMemo()) return;
    platform::msgBox(QStringLiteral("Data successfully revoked!"), MsgButtons::OK, MsgIcon::Information,
                     QStringLiteral("Cancelled Requests"));
    ClearCreditMemo();
}

void frmRefund::cmdPrint_Click() {
    QVector<creditmemo::Line> posted;
    // Nothing is kept unless the save posted, so a failed save leaves the grid editable.
    if (!SaveCreditMemo(&posted)) return;
    // From here the credit stands: the list can no longer be saved or changed, only printed.
    m_posted = posted;
    m_postedForm = std::make_unique<OwedPrintOut>(
        QStringLiteral("the credit memo form of the credit saved for %1 (%2)")
            .arg(txtAdmNum->text().trimmed(), lblPatientName->text().trimmed()),
        ReprintPlace());
    // The buttons and the grid are disabled, so the posted list can be neither saved twice nor
    // changed.
    cmdSave->setEnabled(false);
    cmdPrint->setEnabled(false);
    frame3->setEnabled(false);
    // The entry is cleared only after the form prints. Otherwise m_posted stays so that "Print
    // Credit &Memo" can print it later.
    if (PrintCreditMemo()) ClearCreditMemo();
}

void frmRefund::cmdPrintCreditMemo_Click() {
    // The print-out of a posted credit that failed before: once printed, the entry is done.
    const bool posted = !m_posted.isEmpty();
    // Read before printing: printing an unposted list never clears it, so the typed lines stay for
    // a save.
    if (PrintCreditMemo() && posted) ClearCreditMemo();
}

void frmRefund::cmdCancel_Click() {
    // Clears without the first-line check, because OnLeave exempts this button.
    ClearCreditMemo();
    if (txtAdmNum->isVisible() && txtAdmNum->isEnabled()) txtAdmNum->setFocus();
}

}  // namespace lab
