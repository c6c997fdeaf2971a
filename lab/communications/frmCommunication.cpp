/*
 * Lists one visit's pending laboratory nurse requests, priced row by row, and lets the user delay
 * or revoke them, add exams in a second table, charge and print, print only the request form, or
 * send the request for payment. Opening goes showEvent, Form_Load, LoadNurseRequest, which fills
 * grdInput and prices each row through PriceRequestedRow; Add Exam switches mgrdCurrent to
 * grdNewInput, which AddExam, LoadSpecimens, QuantityCheck and SetReader fill. mgrdCurrent decides
 * which table the mark-up engine, the payment rows and the print-outs read, and mintRequestCount
 * is the number of nurse rows at the top of either table. mblnLoadFailed blocks charging until a
 * load finishes, and mstrChargeSlipNo carries the number from its allocation to the printing.
 * Every write goes through posting::ChargePosting with a variant per action: requested, added,
 * send for payment, charge documents, form only.
 */
#include "lab/communications/frmCommunication.h"

#include "lab/charging/AssessmentNumber.h"
#include "lab/charging/ChargeSlipNumbers.h"
#include "lab/charging/RequestWindowParts.h"
#include "lab/charging/frmChargeSlipVerification.h"
#include "lab/communications/CommunicationPostings.h"
#include "lab/patients/clsGetPatientInfo.h"
#include "lab/patients/patients.h"
#include "lab/pricing/clsLoadExam.h"
#include "lab/pricing/columns.h"
#include "lab/pricing/frmLabSearchPF.h"
#include "lab/pricing/pricing.h"
#include "lab/requests/frmRequestForm.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shared/leaverule.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/pendinglisting.h"
#include "lab/shared/reportout.h"
#include "lab/shell/modShell.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lab {

using namespace communications;
using platform::Money;

namespace {

// Price cells are written with the "#####.00" pattern; twoDecimals, with "0.00", is used where the
// type repricing writes Price and Amount.
QString priceText(Money m) { return vb::Format(m, QStringLiteral("#####.00")); }
QString twoDecimals(Money m) { return vb::Format(m, QStringLiteral("0.00")); }

// The text is trimmed before the test, so a cell holding " 12 " counts as a number; numberOf reads
// through the mark-up engine's cell reader, so this window and the engine parse amounts alike.
bool isNumber(const QString& text) { return vb::IsNumeric(vb::Trim(text)); }
Money numberOf(const QString& text) { return MarkUpEngine::cellNumber(text); }

// Adapts an EntryGrid to the access interface modGlobal::IsDuplicateInGrid reads, forwarding row
// count, cell text and row selection. It keeps a reference, so the grid must outlive it; AddExam
// builds it as a local.
class GridAccess : public modGlobal::EntryGridAccess {
public:
    explicit GridAccess(platform::EntryGrid& g) : m_g(g) {}
    int Rows() const override { return m_g.Rows(); }
    QString Get_CellText(int row, int c) const override { return m_g.Get_CellText(row, c); }
    void setRow(int row) override { m_g.setRow(row); }

private:
    platform::EntryGrid& m_g;
};

// The only two choices of the Type list editor; "IN AM PICK UP" is written by PriceRequestedRow
// for a morning pick-up row, and ChangeExamType accepts it, but the list never offers it.
const QString kTypeChoices = QStringLiteral("ROUTINE\r\nSTAT\r\n");

// Joins the parts of a name as the header shows it; a part the record holds no value for counts as
// empty, so one missing middle name does not blank the whole name.
QString joinName(const QString& last, const QString& first, const QString& middle) {
    // Parts are joined as they come: last "DOE", first "JOHN" and an empty middle give "DOE, JOHN
    // " with a trailing space.
    return last + QStringLiteral(", ") + first + u' ' + middle;
}

}  // namespace

// The constructor is private, so this is the only way to the window; runWindow is handed a factory
// that builds it.
frmCommunication& frmCommunication::instance() {
    return runWindow<frmCommunication>([] { return new frmCommunication(); });
}

// A top-level dialog (no parent) with only a title and a close button; the controls are built
// before any pointer to them is used below.
frmCommunication::frmCommunication() : QDialog(nullptr) {
    setObjectName(QStringLiteral("frmCommunication"));
    setWindowTitle(QStringLiteral("Communication Request Entry"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildControls();
    // The input table is the current one until Add Exam switches to grdNewInput; Unload and
    // Form_Load set it back.
    mgrdCurrent = grdInput;

    // Each grid gets its own mark-up table. The host's table callback resolves mgrdCurrent on
    // every call, so switching the current grid is enough to retarget the engine without
    // rebuilding it; the engine is created after the host it is given.
    m_inputTable = std::make_unique<GridMarkUpTable>(*grdInput);
    m_newInputTable = std::make_unique<GridMarkUpTable>(*grdNewInput);
    m_markUpHost = std::make_unique<MarkUpWidgets>(
        MarkUpWidgets::Controls{chkStat, chkERPatient, chkHoliday, lblBatchTotal},
        [this]() -> MarkUpTable& { return markUpTableOf(mgrdCurrent); }, [this] { return mstrRequestNum; });
    m_markUps = std::make_unique<MarkUpEngine>(*m_markUpHost, MarkUpVariant::communication());

    // The grid runs each of its events as a user action of its own (an error is said there, and the
    // end of a session stops there): the window's handler goes no further than the grid does.
    platform::EntryGrid::Events in;
    in.CellEntered = [this] { grdInput_EnterCell(); };
    in.LookupRequested = [this] { grdInput_LookUp(); };
    in.CellChanged = [this] { grdInput_Change(); };
    in.CellKeyPress = [this](int& key) { grdInput_KeyPress(key); };
    grdInput->setEvents(in);
    platform::EntryGrid::Events added;
    added.CellEntered = [this] { grdNewInput_EnterCell(); };
    // The added-exam table's lookup runs AddExam with an empty code, so the lab-code search is
    // shown without a typed code.
    added.LookupRequested = [this] { AddExam(QString()); };
    added.CellChanged = [this] { grdNewInput_Change(); };
    added.CellKeyPress = [this](int& key) { grdNewInput_KeyPress(key); };
    grdNewInput->setEvents(added);

    // Ticking or clearing any of the three mark-up boxes reprices the current table at once
    // through InitMarkUps.
    for (QCheckBox* box : {chkHoliday, chkStat, chkERPatient})
        connect(box, &QCheckBox::toggled, this, platform::inSession([this] { InitMarkUps(); }));
    connect(cmdMarkUpOption, &QPushButton::clicked, this,
            platform::inSession([this] { fraMarkups->setVisible(!fraMarkups->isVisible()); }));
    connect(cmdDelay, &QPushButton::clicked, this, platform::inSession([this] { cmdDelay_Click(); }));
    // The button goes through Revoke, which asks for confirmation before RevokeRequest touches the
    // database.
    connect(cmdRevoke, &QPushButton::clicked, this, platform::inSession([this] { Revoke(); }));
    connect(cmdAdd, &QPushButton::clicked, this, platform::inSession([this] { cmdAdd_Click(); }));
    connect(cmdPrint, &QPushButton::clicked, this, platform::inSession([this] { cmdPrint_Click(); }));
    connect(cmdForPayment, &QPushButton::clicked, this, platform::inSession([this] { cmdForPayment_Click(); }));
    connect(cmdPrintRequestForm, &QPushButton::clicked, this,
            platform::inSession([this] { cmdPrintRequestForm_Click(); }));
    // Exit goes through close(), so closeEvent and Unload run as they do for the title-bar close
    // button.
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { close(); }));
    // F2 delays and F3 revokes wherever the focus is, also inside a table (whose own F3 would
    // delete the line).
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // WindowShortcut context makes F2 and F3 fire whichever child of this window has the focus.
    f2->setContext(Qt::WindowShortcut);
    connect(f2, &QShortcut::activated, this, platform::inSession([this] { cmdDelay_Click(); }));
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    f3->setContext(Qt::WindowShortcut);
    connect(f3, &QShortcut::activated, this, platform::inSession([this] { Revoke(); }));
}

frmCommunication::~frmCommunication() = default;

// Any grid other than grdNewInput, a null pointer included, maps to the input table's mark-up
// table.
MarkUpTable& frmCommunication::markUpTableOf(platform::EntryGrid* table) {
    return table == grdNewInput ? static_cast<MarkUpTable&>(*m_newInputTable) : *m_inputTable;
}

// Builds every widget and layout once; the object names follow the indexed control names and are
// what findChild and the help text rely on. Nothing is loaded here: the data comes in Form_Load.
void frmCommunication::buildControls() {
    auto* root = new QVBoxLayout(this);
    auto named = [](QWidget* w, const QString& name) {
        w->setObjectName(name);
        return w;
    };
    // Captions are plain labels parented to the window; callers add them to a layout themselves.
    auto caption = [this](const char* text) { return new QLabel(QString::fromLatin1(text), this); };
    // A row of labels and boxes is a widget with a layout of its own, never a bare nested layout:
    // its labels then belong to their parent's layout, which keeps each as wide as its text when the
    // text changes (a larger total for the next patient). A label outside its parent's layout counts
    // as placed by hand, and the check that widens such labels would push the window past the screen.
    auto ownRow = [](QWidget* parent, QBoxLayout* into) {
        auto* row = new QWidget(parent);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        into->addWidget(row);
        return layout;
    };
    auto* heading = caption("Communication Request Entry");
    named(heading, QStringLiteral("lblHeader"));
    QFont big = heading->font();
    big.setPointSize(16);
    big.setBold(true);
    heading->setFont(big);
    root->addWidget(heading);

    auto* patient = new QGroupBox(this);
    auto* pg = new QGridLayout(patient);
    // Entry 0 shows the admission number and is read-only; entry 1 takes a doctor's name, searched
    // on Enter. Both are filtered by eventFilter for that Enter key.
    for (int i = 0; i < 2; ++i) {
        txtRequestEntry[i] = new QLineEdit(this);
        named(txtRequestEntry[i], QStringLiteral("txtRequestEntry(%1)").arg(i));
        txtRequestEntry[i]->installEventFilter(this);
    }
    txtRequestEntry[0]->setReadOnly(true);
    // The nine header labels are used by index across the file: 0 hospital number, 1 sex, 2 age, 3
    // civil status, 4 room, 5 patient name, 6 account, 8 room class; 7 is hidden below and never
    // filled. Header and PrintRequestForm read them by these indexes.
    for (int i = 0; i < 9; ++i) {
        lblRequestEntry[i] = new QLabel(this);
        named(lblRequestEntry[i], QStringLiteral("lblRequestEntry(%1)").arg(i));
        lblRequestEntry[i]->setFrameShape(QFrame::Panel);
        lblRequestEntry[i]->setFrameShadow(QFrame::Sunken);
    }
    lblPackage = new QLabel(this);
    named(lblPackage, QStringLiteral("lblPackage"));
    lblisVIP = new QLabel(QStringLiteral("VIP"), this);
    // Hidden until isVIP finds the patient's VIP flag.
    named(lblisVIP, QStringLiteral("lblisVIP(1)"));
    lblisVIP->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lblisVIP->hide();
    cboDialysis = new QComboBox(this);
    named(cboDialysis, QStringLiteral("cboDialysis"));
    // The item index is the dialysis value itself: LoadNurseRequest clamps m_dialysis into 0 to 2
    // and selects that index, and the request form prints the current text.
    cboDialysis->addItems({QStringLiteral("None"), QStringLiteral("Pre-Dialysis"), QStringLiteral("Post-Dialysis")});
    cboTransplant = new QComboBox(this);
    named(cboTransplant, QStringLiteral("cboTransplant"));
    cboTransplant->addItems({QStringLiteral("Non-Transplant"), QStringLiteral("Transplant")});
    pg->addWidget(caption("Admission No."), 0, 0);
    pg->addWidget(txtRequestEntry[0], 0, 1);
    pg->addWidget(caption("Hospital No."), 0, 2);
    pg->addWidget(lblRequestEntry[0], 0, 3);
    pg->addWidget(lblisVIP, 0, 4);
    pg->addWidget(caption("Patient Name"), 1, 0);
    pg->addWidget(lblRequestEntry[5], 1, 1, 1, 3);
    pg->addWidget(caption("Sex"), 2, 0);
    pg->addWidget(lblRequestEntry[1], 2, 1);
    pg->addWidget(caption("Age"), 2, 2);
    pg->addWidget(lblRequestEntry[2], 2, 3);
    pg->addWidget(caption("Status"), 3, 0);
    pg->addWidget(lblRequestEntry[3], 3, 1);
    pg->addWidget(caption("Room"), 3, 2);
    pg->addWidget(lblRequestEntry[4], 3, 3);
    pg->addWidget(caption("Room Class"), 4, 0);
    pg->addWidget(lblRequestEntry[8], 4, 1);
    pg->addWidget(caption("Account"), 4, 2);
    pg->addWidget(lblRequestEntry[6], 4, 3);
    pg->addWidget(caption("Doctor"), 5, 0);
    pg->addWidget(txtRequestEntry[1], 5, 1, 1, 3);
    pg->addWidget(caption("Dialysis"), 6, 0);
    pg->addWidget(cboDialysis, 6, 1);
    pg->addWidget(caption("Transplant"), 6, 2);
    pg->addWidget(cboTransplant, 6, 3);
    pg->addWidget(caption("Package"), 7, 0);
    pg->addWidget(lblPackage, 7, 1, 1, 3);
    // Label 7 is placed in no layout and stays hidden.
    lblRequestEntry[7]->hide();
    pg->setColumnStretch(1, 2);
    pg->setColumnStretch(3, 2);

    auto* help = new QGroupBox(this);
    auto* hl = new QVBoxLayout(help);
    auto* delayHead = caption("How to DELAY exam:");
    auto* revokeHead = caption("To REVOKE Request:");
    QFont bold = delayHead->font();
    bold.setBold(true);
    delayHead->setFont(bold);
    revokeHead->setFont(bold);
    // The help picture beside the first heading, from the window's help image list.
    imgHelp = {style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(24, 24),
               style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24)};
    imgHelpFile[0] = new QLabel(help);
    named(imgHelpFile[0], QStringLiteral("imgHelpFile(0)"));
    imgHelpFile[0]->setPixmap(imgHelp[0]);
    QHBoxLayout* firstHead = ownRow(help, hl);
    firstHead->addWidget(imgHelpFile[0]);
    firstHead->addWidget(delayHead, 1);
    hl->addWidget(caption("Click the exam, then press F2 key from the keyboard\nOR CLICK on \"DELAY\" button key below."));
    hl->addWidget(revokeHead);
    hl->addWidget(
        caption("Press F3 key from the keyboard OR you can also CLICK on \"REVOKE\" button key below."));
    auto* top = new QHBoxLayout;
    top->addWidget(patient, 3);
    top->addWidget(help, 1);
    root->addLayout(top);

    // Builds a frame, its entry grid and a hint label, and adds the frame to the window with a
    // stretch of 1; both tables are made by it and differ only in names and hint.
    auto table = [&](QGroupBox*& frame, platform::EntryGrid*& grid, const QString& frameName, const QString& gridName,
                     const QString& hint) {
        // No access key: Alt+X belongs to Exit, which the two frames' letter kept from being pressed.
        frame = new QGroupBox(QStringLiteral("Examination Table"), this);
        named(frame, frameName);
        auto* tl = new QVBoxLayout(frame);
        grid = platform::createEntryGrid(frame);
        named(grid->widget(), gridName);
        // KeepTypedCells is applied to each grid's widget before it is placed in the frame.
        KeepTypedCells(grid->widget());
        grid->widget()->setMinimumHeight(180);
        tl->addWidget(grid->widget());
        tl->addWidget(new QLabel(hint, frame));
        root->addWidget(frame, 1);
    };
    table(fraTable, grdInput, QStringLiteral("fraTable"), QStringLiteral("grdInput"),
          QStringLiteral("F3 - Revoke Selected Order"));
    table(fraNewTable, grdNewInput, QStringLiteral("fraNewTable"), QStringLiteral("grdNewInput"),
          QStringLiteral("F3 - Revoke Selected Order "));
    // The added-exam table appears only after Add Exam; the input table is the one shown on
    // opening.
    fraNewTable->hide();
    // The filter turns a left click on the input table's frame into fraTable_Click.
    fraTable->installEventFilter(this);

    // Hidden until LoadSpecimens finds more than one specimen for an exam; it is closed again by
    // lvwSpecimen_KeyPress.
    fraSpecimen = new QGroupBox(QStringLiteral("List of Specimen"), this);
    named(fraSpecimen, QStringLiteral("fraSpecimen"));
    auto* sl = new QVBoxLayout(fraSpecimen);
    lvwSpecimen = new QTreeWidget(fraSpecimen);
    named(lvwSpecimen, QStringLiteral("lvwSpecimen"));
    lvwSpecimen->setRootIsDecorated(false);
    lvwSpecimen->setColumnCount(2);
    lvwSpecimen->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description")});
    lvwSpecimen->setColumnWidth(0, modGlobal::TwipsToPixels(1000));
    lvwSpecimen->setColumnWidth(1, modGlobal::TwipsToPixels(4000));
    // Key presses in the list reach lvwSpecimen_KeyPress through eventFilter.
    lvwSpecimen->installEventFilter(this);
    sl->addWidget(lvwSpecimen);
    fraSpecimen->hide();
    root->addWidget(fraSpecimen);

    // Hidden until Markup Options is clicked; the three boxes drive the mark-up engine through
    // InitMarkUps.
    fraMarkups = new QGroupBox(QStringLiteral("Markups"), this);
    named(fraMarkups, QStringLiteral("fraMarkups"));
    auto* ml = new QHBoxLayout(fraMarkups);
    chkHoliday = new QCheckBox(QStringLiteral("Holiday/Sundays"), fraMarkups);
    named(chkHoliday, QStringLiteral("chkHoliday"));
    chkStat = new QCheckBox(QStringLiteral("Stat"), fraMarkups);
    named(chkStat, QStringLiteral("chkStat"));
    chkERPatient = new QCheckBox(QStringLiteral("ER Patient"), fraMarkups);
    named(chkERPatient, QStringLiteral("chkERPatient"));
    ml->addWidget(chkHoliday);
    ml->addWidget(chkStat);
    ml->addWidget(chkERPatient);
    fraMarkups->hide();

    QHBoxLayout* remarks = ownRow(this, root);
    txtRemarks = new QLineEdit(this);
    named(txtRemarks, QStringLiteral("txtRemarks"));
    // The filter replaces each typed apostrophe in the remarks with a backtick.
    txtRemarks->installEventFilter(this);
    remarks->addWidget(caption("Remarks"));
    remarks->addWidget(txtRemarks, 1);
    remarks->addWidget(fraMarkups);

    QHBoxLayout* totals = ownRow(this, root);
    lblToday = new QLabel(this);
    named(lblToday, QStringLiteral("lblToday"));
    lblBatchTotal = new QLabel(this);
    named(lblBatchTotal, QStringLiteral("lblBatchTotal"));
    QFont totalFont = lblBatchTotal->font();
    totalFont.setBold(true);
    totalFont.setPointSize(12);
    lblBatchTotal->setFont(totalFont);
    totals->addWidget(lblToday);
    totals->addStretch();
    totals->addWidget(caption("Total Charges"));
    totals->addWidget(lblBatchTotal);

    auto* buttons = new QHBoxLayout;
    auto button = [&](QPushButton*& b, const char* text, const QString& name) {
        b = new QPushButton(QString::fromLatin1(text), this);
        named(b, name);
        // No button is auto-default, so Enter pressed in a grid or text box does not press a
        // button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(cmdDelay, "&Delay", QStringLiteral("cmdDelay"));
    button(cmdRevoke, "&Revoke", QStringLiteral("cmdRevoke"));
    button(cmdAdd, "&Add Exam", QStringLiteral("cmdAdd"));
    button(cmdMarkUpOption, "Markup Options", QStringLiteral("cmdMarkUpOption"));
    buttons->addStretch();
    button(cmdPrintRequestForm, "&Print Only", QStringLiteral("cmdPrintRequestForm"));
    button(cmdForPayment, "&Send for Payment", QStringLiteral("cmdForPayment"));
    button(cmdPrint, "&Charge && Print", QStringLiteral("cmdPrint"));
    button(cmdExit, "E&xit", QStringLiteral("cmdExit"));
    // Print Only stays hidden until PriceRequestedRow finds a zero-priced row of class 3 or of
    // section I; Charge & Print stays off until a row has a non-zero amount.
    cmdPrintRequestForm->hide();
    cmdPrint->setEnabled(false);
    root->addLayout(buttons);
    resize(1150, 800);
}

// Only a show the program requests, not one the window system sends (a restore from minimized),
// reloads the request.
void frmCommunication::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) platform::runInSession([this] { Form_Load(); });
}

// Escape ends in close(), so closeEvent and Unload run as for Exit.
void frmCommunication::reject() { close(); }

// The dialog is ended as Accepted whichever way it was closed.
void frmCommunication::closeEvent(QCloseEvent* event) {
    Unload();
    event->accept();
    QDialog::done(QDialog::Accepted);
}

// Drops the admission search and returns to the input table, hiding a specimen list left open, so
// the next showing starts from the input table.
void frmCommunication::Unload() {
    mobjPatientSearch.reset();
    mgrdCurrent = grdInput;
    fraSpecimen->hide();
}

// ---- opening and loading

void frmCommunication::Form_Load() {
    // Until the request is loaded whole, nothing of it can be charged.
    mblnLoadFailed = true;
    // Each showing is another patient: the remarks typed for the last one are not this one's.
    txtRemarks->clear();
    try {
        auto& g = G();
        // A new admission search is made from the components on each load. Without components, or
        // when creation gives none, the pointer stays null and LoadNurseRequest leaves the header
        // fields that search would fill empty.
        mobjPatientSearch.reset();
        if (g.components) {
            mobjPatientSearch = std::shared_ptr<platform::AdmissionSearch>(g.components->createAdmissionSearch());
            if (mobjPatientSearch) mobjPatientSearch->InitConnection(g.gcnnMain, g.gstrMtsServerName);
        }
        mgrdCurrent = grdInput;
        mblnAddMode = false;
        fraNewTable->hide();
        fraTable->show();
        cmdPrintRequestForm->setEnabled(true);
        // With a per-user series this may open the charge-slip verification window before anything
        // is loaded.
        LoadChargeSlipSetup();
        clsGetPatientInfo& info = gobjPatientInfo();
        // The birth and admission dates read here are kept for the request form's parameters.
        info.GetPatientInfo(m_idNum);
        lblPackage->setText(info.Package());
        mdtmBirthDate = vb::CDate(info.BirthDate());
        m_admDate = vb::CDate(info.AdmDate());
        LoadNurseRequest(*grdInput);
        // The cursor goes to the last row, the empty entry row, in the Code column.
        grdInput->setRow(grdInput->Rows() - 1);
        grdInput->setCol(ccol::Code);
        isVIP(txtRequestEntry[0]->text());
        m_markUps->GetMarkUps();
        mblnAddMode = false;
        // Setting the box may fire its toggled signal and reprice; the explicit InitMarkUps below
        // reprices also when its state did not change.
        chkHoliday->setChecked(g.gblnHoliday);
        InitMarkUps();
    } catch (const platform::DatabaseError& e) {
        platform::msgBox(e.description(), platform::MsgButtons::OK, platform::MsgIcon::Critical);
    } catch (const std::exception& e) {
        platform::msgBox(QString::fromUtf8(e.what()), platform::MsgButtons::OK, platform::MsgIcon::Critical);
    }
}

void frmCommunication::Initialize_TableInput() {
    // After hours is a holiday (a non-empty greeting) or, failing that, the value read as the hour
    // above 16 or below 6: 17 and 5 are after hours, 6 and 16 are not.
    const QString greeting = modGlobal::GetHolidayGreeting();
    lblToday->setText(greeting);
    if (!modGlobal::GetHolidayGreeting().isEmpty()) {
        mblnAfterHours = true;
    } else {
        const int hour = int(vb::Val(gobjDateSettings().GetDatePart(5)));
        mblnAfterHours = hour > 16 || hour < 6;
    }
    // The clock's verdict is kept on its own: AddRequestedExam and AddExam read
    // mblnClockAfterHours, while ChangeExamType reads mblnAfterHours to pick its starting price
    // column.
    mblnClockAfterHours = mblnAfterHours;
    platform::EntryGrid& g = *grdInput;
    // Setting one row and then two drops every data row and leaves the header plus one empty entry
    // row.
    g.setRows(1);
    g.setRows(2);
    g.setCols(17);
    for (int c = 1; c < 17; ++c) g.setCellText(0, c, QString());
    g.setCellText(1, ccol::Code, QString());
    for (int c = 0; c < 17; ++c) g.setCellText(1, c, QString());
    g.setColWidths({500, 700, 5300, 1250, 650, 1500, 510, 1150, 1150, 8000});
    g.setCellText(0, 1, QStringLiteral("Exam Code"));
    g.setCellText(0, 2, QStringLiteral("Examination Description"));
    g.setCellText(0, 6, QStringLiteral("Quantity"));
    g.setCellText(0, 9, QStringLiteral("Amount"));
    g.setCellEditor(1, ccol::Type, platform::EntryGrid::Editor::List, kTypeChoices);
    // Columns 1, 2, 7, 8 and 9 are locked; the Type column is then unlocked and selected.
    for (int c : {1, 2, 9, 8, 7}) g.LockColumn(c);
    g.UnlockColumn(ccol::Type);
    g.setCol(ccol::Type);
    mblnSaved = false;
}

void frmCommunication::LoadNurseRequest(platform::EntryGrid& table) {
    auto& g = G();
    try {
        // Set first, so any exception below leaves the request marked as not loaded.
        mblnLoadFailed = true;
        m_markUps->GetMarkUps();
        Initialize_TableInput();
        mblnReturnToCode = false;
        m_withDonor = false;
        cmdPrint->setEnabled(false);
        cmdPrintRequestForm->hide();
        // A value outside the list is pulled to the nearest item: a dialysis value of 5 shows
        // index 2, and -1 shows index 0.
        cboDialysis->setCurrentIndex(std::clamp(m_dialysis, 0, cboDialysis->count() - 1));
        cboTransplant->setCurrentIndex(std::clamp(m_transplant, 0, cboTransplant->count() - 1));

        // The header is filled anew: nothing of the previous patient stays.
        for (QLabel* l : lblRequestEntry) l->clear();
        txtRequestEntry[0]->clear();
        txtRequestEntry[1]->clear();
        const QString id = vb::Trim(m_idNum);
        // An id with a numeric suffix is read as an admission; any other id is looked up among
        // out-patients.
        if (modGlobal::HasNumericSuffix(id)) {
            mblnInpatient = true;
            if (mobjPatientSearch && mobjPatientSearch->Admission().openadmission(m_idNum)) {
                const platform::AdmissionRecord& a = mobjPatientSearch->Admission();
                txtRequestEntry[0]->setText(a.Idnumber);
                lblRequestEntry[0]->setText(a.HospitalNumber);
                lblRequestEntry[1]->setText(a.Patient.Sex);
                // The age is computed from the birth date as MM/dd/yyyy text.
                lblRequestEntry[2]->setText(modGlobal::ComputeAge(a.Patient.BirthDate.toString(QStringLiteral("MM/dd/yyyy"))));
                lblRequestEntry[3]->setText(a.Patient.CivilStatus.Description);
                lblRequestEntry[4]->setText(a.Room.Name);
                lblRequestEntry[5]->setText(joinName(a.Patient.LastName, a.Patient.FirstName, a.Patient.MiddleName));
                lblRequestEntry[6]->setText(a.Account.Name);
            }
        } else {
            mblnInpatient = false;
            platform::Recordset rs =
                db().query(QStringLiteral("select * from Patient_Data..tbOutPatient where idnum = ?"), {m_idNum});
            if (!rs.eof()) {
                txtRequestEntry[0]->setText(rs.text(QStringLiteral("IdNum")));
                lblRequestEntry[0]->setText(rs.text(QStringLiteral("HospNum")));
                // An out-patient's room shows "OPD" until the request's RoomID replaces it below.
                lblRequestEntry[4]->setText(QStringLiteral("OPD"));
                lblRequestEntry[6]->setText(rs.text(QStringLiteral("AccountNum")));
                if (mobjPatientSearch && mobjPatientSearch->PatientMaster().LoadPatient(lblRequestEntry[0]->text())) {
                    const platform::PatientMasterRecord& p = mobjPatientSearch->PatientMaster();
                    lblRequestEntry[5]->setText(joinName(p.LastName, p.FirstName, p.MiddleName));
                    lblRequestEntry[2]->setText(modGlobal::ComputeAge(p.BirthDate.toString(QStringLiteral("MM/dd/yyyy"))));
                    lblRequestEntry[1]->setText(p.Sex);
                    lblRequestEntry[3]->setText(p.CivilStatus.Description);
                }
            }
        }
        // When no record filled it, the admission box still shows the trimmed id, so later lookups
        // and postings have an id.
        if (txtRequestEntry[0]->text().isEmpty()) txtRequestEntry[0]->setText(id);
        if (!vb::Trim(m_doctorID).isEmpty() && g.gobjCodeSearch) {
            g.gobjCodeSearch->setSearchMode(true);
            // A doctor found by code fills the doctor box as "Last, First"; when none is found the
            // box stays empty.
            if (g.gobjCodeSearch->SearchListing(m_doctorID, 1)) {
                const platform::Record& d = g.gobjCodeSearch->DoctorRecord();
                txtRequestEntry[1]->setText(d.text(QStringLiteral("LastName")) + QStringLiteral(", ") +
                                            d.text(QStringLiteral("FirstName")));
            }
        }

        // Reads the pending requests of this id for department "LB" and the requesting station;
        // each record becomes one table row.
        platform::Recordset rs =
            db().call(QStringLiteral("laboratory..lab_GetNurseRequest"), {m_idNum, QStringLiteral("LB"), m_requestDepartmentID});
        if (rs.eof()) {
            // No row is left of the request: none of the table's rows is a nurse's row.
            mintRequestCount = 0;
            mblnLoadFailed = false;
            cmdForPayment->setEnabled(true);
            return;
        }
        // The request's room replaces the room shown from the admission or the out-patient record.
        lblRequestEntry[4]->setText(rs.text(QStringLiteral("RoomID")));
        lblRequestEntry[8]->setText(rs.text(QStringLiteral("RoomDescription")));
        mintRequestCount = rs.recordCount();
        // Rows are the header, one per request and one empty entry row: 3 requests give 5 rows,
        // with the entry row at 4.
        table.setRows(1);
        table.setCols(17);
        table.setRows(mintRequestCount + 2);
        for (int r = 1; r < table.Rows(); ++r) {
            table.setRowTag(r, false);
            for (int c = 0; c < 17; ++c) table.setCellText(r, c, QString());
        }
        // Widths of 10 all but hide the specimen-id and price columns.
        table.setColWidths({500, 700, 4700, 1000, 10, 1500, 510, 1150, 10, 1150, 8000});
        const char* const headings[] = {"", "Code", "Exam Description", "Stat", "Sp.Id", "Specimen", "Qty",
                                        "Item Price", "Price", "Amount", "Remarks"};
        for (int c = 1; c <= 10; ++c) table.setCellText(0, c, QString::fromLatin1(headings[c]));
        table.setCellEditor(1, ccol::Type, platform::EntryGrid::Editor::List, kTypeChoices);
        // Columns 0, 1, 2 and 16 are locked.
        for (int c : {1, 2, 0, 16}) table.LockColumn(c);
        table.widget()->setVisible(true);

        int r = 1;
        for (; !rs.eof(); rs.moveNext(), ++r) {
            table.setRow(r);
            table.setCol(ccol::Code);
            // Left holding the last row's request number once the loop ends.
            mstrRequestNum = rs.text(QStringLiteral("RequestNum"));
            const QString stat = rs.text(QStringLiteral("Stat"));
            table.setCellText(r, ccol::Code, rs.text(QStringLiteral("ItemID")));
            table.setCellText(r, ccol::Exam, rs.text(QStringLiteral("LabExam")));
            // A first guess from the Stat flag; PriceRequestedRow below sets the type the row is
            // priced by.
            table.setCellText(r, ccol::Type, stat == QLatin1String("N") ? QStringLiteral("ROUTINE") : QStringLiteral("STAT"));
            table.setCellText(r, ccol::SpecimenID, rs.text(QStringLiteral("SpecimenID")));
            table.setCellText(r, ccol::Specimen, rs.text(QStringLiteral("Specimen")));
            table.setCellText(r, ccol::Qty, rs.text(QStringLiteral("Quantity")));
            table.setCellText(r, ccol::Section, rs.text(QStringLiteral("labsectionid")));
            table.setCellText(r, ccol::RequestNum, mstrRequestNum);
            // Item Price keeps the amount as requested; Price and Amount are set by
            // PriceRequestedRow.
            table.setCellText(r, ccol::ItemPrice, priceText(Money::fromVariant(rs.value(QStringLiteral("Amount")))));
            mstrStat = stat;
            PriceRequestedRow(table, r, rs);
            table.setCellText(r, ccol::Remarks, rs.text(QStringLiteral("Remarks")));
        }
        table.setRow(table.Rows() - 1);
        // The total sums rows 1 to the entry row; the entry row holds no amount.
        lblBatchTotal->setText(QStringLiteral("P ") +
                               vb::Format(table.ColumnTotal(ccol::Amount, 1, table.Rows() - 1), QStringLiteral("##,###.00")));
        mblnLoadFailed = false;
    } catch (const platform::DatabaseError& e) {
        // Both posting buttons are turned off on any failure, so a partly loaded request cannot be
        // charged or sent.
        cmdPrint->setEnabled(false);
        cmdForPayment->setEnabled(false);
        platform::msgBox(e.description(), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    } catch (const std::exception& e) {
        cmdPrint->setEnabled(false);
        cmdForPayment->setEnabled(false);
        platform::msgBox(QString::fromUtf8(e.what()), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
    // Send for Payment is enabled only when the load ran to its end.
    if (!mblnLoadFailed) cmdForPayment->setEnabled(true);
}

// Chooses a row's amount from the request's Stat flag and the exam's STAT setting. Stat Y with
// exam Y shows STAT at the requested amount rounded; Stat Y with exam N shows ROUTINE surcharged
// by the window's patient type; Stat Y otherwise shows STAT with the exam mark-up. Stat N with
// exam Y shows STAT at the amount rounded; any other row is surcharged by its own patient type,
// except a morning pick-up, which keeps the amount rounded.
void frmCommunication::PriceRequestedRow(platform::EntryGrid& table, int r, const platform::Recordset& rs) {
    auto& g = G();
    const QString itemId = rs.text(QStringLiteral("ItemID"));
    const Money requested = Money::fromVariant(rs.value(QStringLiteral("Amount")));
    // The quantity is read with Val and truncated: "2.7" becomes 2.
    const qint64 quantity = qint64(vb::Val(rs.text(QStringLiteral("Quantity"))));
    Money amount = requested;
    // Only for the client name tested here, a non-zero special HMO rate replaces the requested
    // amount with rate times quantity: a rate of 150 for quantity 2 gives 300. Price and Amount
    // are overwritten at the end with the final amount; Item Price keeps the rate.
    if (g.gstrClientName == QLatin1String("KQZLH")) {
        const QString hmo = modGlobal::GetSpecialHmoCode(vb::Trim(txtRequestEntry[0]->text()));
        if (!hmo.isEmpty()) {
            const Money rate = modGlobal::GetSpecialHmoRate(itemId, hmo);
            if (!rate.isZero()) {
                table.setCellText(r, ccol::Price, columns::shortNumber(rate));
                table.setCellText(r, ccol::ItemPrice, columns::shortNumber(rate));
                amount = rate * quantity;
                table.setCellText(r, ccol::Amount, columns::shortNumber(amount));
            }
        }
    }
    const QString stat = rs.text(QStringLiteral("Stat"));
    const QString t = gobjDateSettings().IsStat(itemId);
    if (stat == QLatin1String("Y")) {
        if (t == QLatin1String("Y")) {
            table.setCellText(r, ccol::Type, QStringLiteral("STAT"));
            amount = amount.rounded(2);
        } else if (t == QLatin1String("N")) {
            table.setCellText(r, ccol::Type, QStringLiteral("ROUTINE"));
            amount = modGlobal::ComputeSurchargedPrice(itemId, amount, vb::Trim(m_patientType));
            // The global surcharge flag is read after the surcharge computation, and when set the
            // row shows STAT though priced by the ROUTINE branch.
            if (g.gblnSurchargeApplied) table.setCellText(r, ccol::Type, QStringLiteral("STAT"));
        } else {
            table.setCellText(r, ccol::Type, QStringLiteral("STAT"));
            amount = modGlobal::ApplyExamMarkup(amount, itemId);
        }
    } else if (t == QLatin1String("Y")) {
        table.setCellText(r, ccol::Type, QStringLiteral("STAT"));
        amount = amount.rounded(2);
    } else {
        const Money surcharged =
            modGlobal::ComputeSurchargedPrice(itemId, amount, vb::Trim(rs.text(QStringLiteral("PatientType"))));
        if (rs.value(QStringLiteral("AmPickup")).toBool()) {
            table.setCellText(r, ccol::Type, QStringLiteral("IN AM PICK UP"));
            amount = amount.rounded(2);
        } else {
            amount = surcharged;
        }
        // Under the surcharge flag with STAT-on-surcharge set, a non-STAT row is shown as STAT,
        // keeping the amount chosen above.
        if (g.gblnSurchargeApplied && g.gblnStatOnSurcharge) table.setCellText(r, ccol::Type, QStringLiteral("STAT"));
    }
    // The row tag marks a row whose amount differs from the requested one.
    mblnPriceChanged = amount != requested;
    table.setRowTag(r, mblnPriceChanged);
    // This exemption comes after the tag, so the tag keeps the comparison made before the
    // requested amount was restored.
    if (modGlobal::GetClientName() == QLatin1String("ZBQ") && m_requestDepartmentID == QLatin1String("KS") &&
        modGlobal::IsHemoSurchargeExempted(itemId))
        amount = requested;
    if (!amount.isZero()) {
        cmdPrint->setEnabled(true);
    } else if (vb::Trim(rs.text(QStringLiteral("ExamSClass"))) == QLatin1String("3") ||
               vb::Trim(rs.text(QStringLiteral("labsectionid"))) == QLatin1String("I")) {
        cmdPrintRequestForm->setVisible(true);
        cmdPrintRequestForm->setEnabled(true);
    }
    table.setCellText(r, ccol::Amount, priceText(amount));
    table.setCellText(r, ccol::Price, priceText(amount));
}

// Prepares the added-exam table for typing: captions, a lookup editor on Code, the type list, and
// locks on every computed or read-only column, leaving Code and Type editable. The after-hours
// test is the same as Initialize_TableInput's.
void frmCommunication::Initialize_TableInput_CanEdit() {
    lblToday->setText(modGlobal::GetHolidayGreeting());
    if (!modGlobal::GetHolidayGreeting().isEmpty()) {
        mblnAfterHours = true;
    } else {
        const int hour = int(vb::Val(gobjDateSettings().GetDatePart(5)));
        mblnAfterHours = hour > 16 || hour < 6;
    }
    mblnClockAfterHours = mblnAfterHours;
    platform::EntryGrid& g = *grdNewInput;
    g.setCols(17);
    // The row count is set to what it already is, so the rows LoadNurseRequest put there stay.
    g.setRows(g.Rows());
    g.Refresh();
    g.setColWidths({500, 700, 4700, 1250, 10, 1500, 510, 1150, 10, 1150, 10, 4700, 1150, 10, 10});
    const QVector<QPair<int, const char*>> captions = {{1, "Code"},   {2, "Exam Description"}, {3, "Type"},
                                                        {4, "Sp.ID"},  {5, "Specimen"},         {6, "Qty"},
                                                        {9, "Amount"}, {8, "Price"},            {7, "Item Price"},
                                                        {11, "Reader Name"}, {12, "Fee"}};
    for (const auto& [c, text] : captions) g.setCellText(0, c, QString::fromLatin1(text));
    g.setCellEditor(1, ccol::Code, platform::EntryGrid::Editor::Lookup);
    g.setCellEditor(1, ccol::Type, platform::EntryGrid::Editor::List, kTypeChoices);
    // Thirteen columns are locked, then Code and Type are opened for typing.
    for (int c : {2, 4, 6, 9, 8, 7, 13, 15, 11, 12, 14, 16, 10}) g.LockColumn(c);
    g.UnlockColumn(ccol::Code);
    g.UnlockColumn(ccol::Type);
    // The cursor goes to the last row, where a new exam is typed.
    g.setRow(g.Rows() - 1);
    g.setCol(ccol::Code);
}

void frmCommunication::InitMarkUps() { m_markUps->InitMarkUps(markUpTableOf(mgrdCurrent)); }

// Sums Amount over rows 1 to the last, adding Fee when asked: amounts 100 and 250.50 with a fee of
// 300 show "P 650.50".
void frmCommunication::ShowTotal(platform::EntryGrid& table, bool withFees) {
    Money total = table.ColumnTotal(ccol::Amount, 1, table.Rows() - 1);
    if (withFees) total = total + table.ColumnTotal(ccol::Fee, 1, table.Rows() - 1);
    lblBatchTotal->setText(QStringLiteral("P ") + vb::Format(total, QStringLiteral("##,###.00")));
}

// ---- the charge-slip series, the VIP mark, doctors

void frmCommunication::LoadChargeSlipSetup() {
    mstrChargeSlipSetup = chargeslip::LoadSetting();
    // Only a per-user series checks the user's own charge-slip number.
    if (chargeslip::SettingIsPerUser(mstrChargeSlipSetup)) CheckUserChargeSlip();
}

// The hook opens the verification window modally, prefilled with the user's code and name when
// asked; the number the check settles on becomes mstrChargeSlipNo.
void frmCommunication::CheckUserChargeSlip() {
    platform::CurrentUser& user = currentUser();
    const chargeslip::SeriesWindowHook hook{[&user](bool prefill) {
        frmChargeSlipVerification& w = frmChargeSlipVerification::instance();
        if (prefill) {
            w.txtEmployeeID->setText(user.Employeecode());
            w.lblEmployeeName1->setText(user.EmployeeName());
        }
        platform::showModal(&w);
    }};
    mstrChargeSlipNo = chargeslip::CheckUserChargeSlip(user.Employeecode(), hook);
}

bool frmCommunication::isVIP(const QString& strAdmNum) {
    platform::Recordset rs = currentUser().SQLConnection()->query(
        QStringLiteral("select ISNull(VIP,'') as VIPPX from patient_data..tbpatient2 Where Idnum = ?"), {strAdmNum});
    // With no patient row the label is left as it was.
    if (rs.eof()) return false;
    // The flag counts only when its text is exactly "True"; an empty VIP value gives false.
    const bool vip = rs.text(QStringLiteral("VIPPX")) == QLatin1String("True");
    lblisVIP->setVisible(vip);
    return vip;
}

QString frmCommunication::GetDoctorRevenueID(const QString& doctorCode) {
    return posting::ChargePosting::GetDoctorRevenueID(doctorCode);
}

QString frmCommunication::GetDefaultPathologist() {
    return charging::DefaultPathologist();
}

QString frmCommunication::RoomClass() const {
    // An out-patient visit, or a window without an admission search, has no room class.
    if (!mblnInpatient || !mobjPatientSearch) return {};
    return mobjPatientSearch->Admission().Room.RoomClassID;
}

// ---- buttons

void frmCommunication::cmdDelay_Click() {
    // Acts on the visible table: the added-exam one in add mode, the input table otherwise.
    platform::EntryGrid& g = mblnAddMode ? *grdNewInput : *grdInput;
    // Locked so the marker can be set only by this toggle, not typed.
    g.LockColumn(ccol::Marker);
    g.setCol(ccol::Marker);
    const int r = g.Row();
    // The header row and the last (entry) row are never marked: with 5 rows, rows 1 to 3 toggle
    // and row 4 does not. A second press clears the marker.
    if (r >= 1 && r != g.Rows() - 1)
        g.setCellText(r, ccol::Marker, g.Get_CellText(r, ccol::Marker) == kDelayMarker ? QString() : kDelayMarker);
    g.setCol(ccol::Code);
}

void frmCommunication::Revoke() {
    // The default button is the second, No, so Enter alone revokes nothing.
    if (platform::msgBox(QStringLiteral("Revoke selected order?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Information, QString(), 2) != platform::MsgResult::Yes)
        return;
    RevokeRequest();
}

void frmCommunication::RevokeRequest() {
    auto& g = G();
    const QString user = currentUser().Employeecode();
    const QString id = vb::Trim(txtRequestEntry[0]->text());
    try {
        const QDateTime when = modGlobal::GetServerDate();
        // Each revoke calls lab_updatenurse_Revoke with the admission, the row's code, the server
        // time, the user, the row's request number and the "R" flag.
        auto revoke = [&](platform::EntryGrid& t, int r) {
            const QString code = vb::Trim(t.Get_CellText(r, ccol::Code));
            mstrRequestNum = vb::Trim(t.Get_CellText(r, ccol::RequestNum));
            db().call(QStringLiteral("laboratory..lab_updatenurse_Revoke"),
                      {id, QString(), code, when, user, mstrRequestNum, QStringLiteral("R")});
        };
        // In add mode only a nurse row can be revoked: it needs a request number and a row within
        // the request count, which the exams typed here lack.
        if (mblnAddMode) {
            platform::EntryGrid& t = *grdNewInput;
            const int r = t.Row();
            mstrRequestNum = vb::Trim(t.Get_CellText(r, ccol::RequestNum));
            t.setCol(ccol::Code);
            if (mstrRequestNum.isEmpty() || r < 1 || r > mintRequestCount) return;
            revoke(t, r);
            // A revoked row leaves the table: it can no longer be charged or acknowledged.
            t.DeleteLine();
            --mintRequestCount;
            InitMarkUps();
            return;
        }
        platform::EntryGrid& t = *grdInput;
        // For the client name tested here every nurse row is revoked, inside one transaction
        // committed only after the last call returns.
        if (g.gstrClientName == QLatin1String("BXGH")) {
            // Every order of the request, all or none.
            platform::Transaction all(db());
            for (int r = 1; r <= mintRequestCount; ++r) {
                t.setRow(r);
                revoke(t, r);
            }
            all.commit();
        } else {
            // With three rows or fewer (header, one request, entry row) the only request row is
            // taken whatever is selected.
            if (t.Rows() <= 3) t.setRow(1);
            const int r = t.Row();
            t.setCol(ccol::Code);
            // The empty entry row holds no order.
            if (r < 1 || vb::Trim(t.Get_CellText(r, ccol::Code)).isEmpty())
                throw std::runtime_error("no order on the row");
            revoke(t, r);
        }
    } catch (const platform::DatabaseError& e) {
        // A revoke the database refused is no missing order: the user reads why, and the rows stay.
        platform::msgBox(e.description(), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    } catch (const std::exception&) {
        platform::msgBox(QStringLiteral("No order to revoke."), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    // The request is reloaded from the database after a revoke, so revoked rows drop off and the
    // total follows.
    LoadNurseRequest(*grdInput);
    InitMarkUps();
}

// Revokes the selected added-table row after a Yes; a row without a request number (an exam typed
// here) is left alone. The table is not reloaded here.
void frmCommunication::RevokeAddedExam() {
    platform::EntryGrid& t = *grdNewInput;
    const int r = t.Row();
    const QString code = vb::Trim(t.Get_CellText(r, ccol::Code));
    mstrRequestNum = vb::Trim(t.Get_CellText(r, ccol::RequestNum));
    grdInput->setCol(ccol::Marker);
    if (platform::msgBox(QStringLiteral("Are you sure you want to revoke this exam?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Exclamation, QStringLiteral("Revoke/Cancel Request")) != platform::MsgResult::Yes)
        return;
    if (mstrRequestNum.isEmpty()) return;
    db().call(QStringLiteral("laboratory..lab_updatenurse_Revoke"),
              {vb::Trim(txtRequestEntry[0]->text()), QString(), code, modGlobal::GetServerDate(),
               currentUser().Employeecode(), mstrRequestNum, QStringLiteral("R")});
}

// Switches to the added-exam table: the requests are loaded into it, it is made editable, and the
// mark-ups and total, fees included, are computed for it.
void frmCommunication::cmdAdd_Click() {
    mblnAddMode = true;
    fraNewTable->show();
    // Print Only is turned off while exams are being added.
    cmdPrintRequestForm->setEnabled(false);
    mgrdCurrent = grdNewInput;
    LoadNurseRequest(*grdNewInput);
    Initialize_TableInput_CanEdit();
    InitMarkUps();
    ShowTotal(*grdNewInput, true);
}

void frmCommunication::cmdPrintRequestForm_Click() { PrintRequestFormOnly(); }

void frmCommunication::cmdPrint_Click() {
    // The wait cursor is on and Charge & Print is off for the whole posting; both are restored or
    // the window closes after it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cmdPrint->setEnabled(false);
    // Reset here, so only a refusal during this posting keeps the window open.
    mblnRefused = false;
    platform::runInSession([this] {
        if (mblnLoadFailed) {
            platform::msgBox(QStringLiteral("The request could not be loaded completely, so it cannot be charged. "
                                            "Close the window and open the request again from the pending list."),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Charge"));
            return;
        }
        // A charge that cannot happen (every exam delayed, none entered) is refused before the
        // package's question: a Yes must not be asked for nothing.
        const posting::PostingVariant table = mblnAddMode ? addedTable(G().gblnCashSearch) : requestedTable();
        if (posting::ChargePosting(table).RefuseNothingToPost(
                CommunicationRows(mblnAddMode ? *grdNewInput : *grdInput, mintRequestCount))) {
            mblnRefused = true;
            return;
        }
        auto postAdded = [this](bool print) {
            // The added-exam table charges the same bill: a closed bill refuses it too.
            if (modGlobal::IsPatientCleared(txtRequestEntry[0]->text())) {
                platform::msgBox(QStringLiteral("Cannot post charges because the patient's account has already been "
                                                "closed. \r\nPlease contact BILLING DEPARTMENT for further instructions."),
                                 platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Closed Bill"));
                return;
            }
            SaveAddedRequests();
            // Print-outs that could not be prepared have said what stands: no success over it.
            if (print && mblnSaved && PrintChargeDocuments()) {
                platform::msgBox(QStringLiteral("Your request/s have been successfully saved!"), platform::MsgButtons::OK,
                                 platform::MsgIcon::Information, QStringLiteral("Saving Successful"));
            }
        };
        // A patient under a package is asked first. A Yes charges, and in add mode saves without
        // printing, since postAdded then gets false.
        if (!vb::Trim(gobjPatientInfo().PackageID()).isEmpty()) {
            const auto answer = platform::msgBox(lblRequestEntry[5]->text() + QStringLiteral(" is under ") +
                                                     lblPackage->text() + QStringLiteral(".\r\nDo you want to continue?"),
                                                 platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                                                 QStringLiteral("Package"), 2);
            if (answer != platform::MsgResult::Yes) return;
            if (mblnAddMode) postAdded(false);
            else ChargeRequest();
            return;
        }
        if (mblnAddMode) postAdded(true);
        else ChargeRequest();
    });
    // Runs after the session whether it returned early or not, so the cursor never stays busy.
    QApplication::restoreOverrideCursor();
    // A posting refused before anything was written (nothing to charge, a row to correct) leaves the
    // window as it was, for what its message asks.
    if (mblnRefused) {
        cmdPrint->setEnabled(true);
        return;
    }
    // Every outcome but a refusal closes the window: a closed bill, a failed save and a success
    // alike.
    close();
}

// A closed account stops the charge before any write. The success message needs both the save and
// the staging of the print-outs, which PrintChargeDocuments reports.
void frmCommunication::ChargeRequest() {
    if (modGlobal::IsPatientCleared(txtRequestEntry[0]->text())) {
        platform::msgBox(QStringLiteral("Cannot post charges because the patient's account has already been closed. "
                                        "\r\nPlease contact BILLING DEPARTMENT for further instructions."),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Closed Bill"));
        return;
    }
    SaveRequests();
    if (!mblnSaved || !PrintChargeDocuments()) return;
    platform::msgBox(QStringLiteral("Your request/s have been successfully saved!"), platform::MsgButtons::OK,
                     platform::MsgIcon::Information, QStringLiteral("Saving Successful"));
}

void frmCommunication::cmdForPayment_Click() {
    // Nothing to send (every exam delayed, none entered) is refused before the warning is asked; a
    // check that did not run to its end (its failure said, its message closed by another user's
    // unlock) asks nothing either.
    mblnRefused = true;
    platform::runInSession([this] {
        // Refused when the load failed, when no table is current or when the posting finds nothing
        // to send; if the session stops before this line, the true set above stands.
        mblnRefused = !mblnLoadFailed && mgrdCurrent &&
                      posting::ChargePosting(sendForPayment()).RefuseNothingToPost(PaymentRows());
    });
    if (mblnRefused) return;
    if (platform::msgBox(QStringLiteral("Request(s) will only be available in the Laboratory Department after payment "
                                        "has been entered in the system. Proceed anyway? "),
                         platform::MsgButtons::YesNo, platform::MsgIcon::Exclamation, QString(), 2) !=
        platform::MsgResult::Yes)
        return;
    // Cleared for the sending, so only a refusal from SendForPayment keeps the window open.
    mblnRefused = false;
    platform::runInSession([this] {
        if (mblnLoadFailed) {
            platform::msgBox(QStringLiteral("The request could not be loaded completely, so it cannot be sent for "
                                            "payment. Close the window and open the request again from the pending "
                                            "list."),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
            return;
        }
        // The slip shows the assessment's lines: only an assessment that was stored is printed.
        if (!SendForPayment()) return;
        // The slip is recorded as owed before printing starts.
        OwedPrintOut slip(QStringLiteral("the charge slip of assessment %1 (%2)").arg(vb::Trim(mstrChargeSlipNo), patientNamed()),
                          OwedPrintOut::chargeSlipAgain());
        slip.printing();
        PrintChargeSlip();
    });
    if (mblnRefused) return;  // nothing was sent: the window stays as it was
    close();
}

// ---- postings

posting::SlipHeader frmCommunication::Header() const {
    // Every posting's header comes from the widgets: the header label indexes and the doctor box
    // decide what is stored for the patient, room and doctor.
    posting::SlipHeader h;
    h.hospitalNumber = lblRequestEntry[0]->text();
    h.idNumber = txtRequestEntry[0]->text();
    h.room = lblRequestEntry[4]->text();
    h.doctorCode = m_doctorID;
    h.doctorName = txtRequestEntry[1]->text();
    h.remarks = txtRemarks->text();
    h.transplant = m_transplant;
    h.dialysis = m_dialysis;
    h.patientType = m_patientType;
    h.patientName = lblRequestEntry[5]->text();
    h.requestingNurse = m_requestingNurse;
    return h;
}

// Posts the input table's rows under the requested variant, after giving each live row its reader
// and fee.
void frmCommunication::SaveRequests() {
    mblnSaved = false;
    QVector<posting::SlipRow> rows = CommunicationRows(*grdInput, mintRequestCount);
    // The reader is the exam's default reader, the fee the exam's by the admission's room class.
    for (posting::SlipRow& r : rows) {
        // Reader and fee are cleared on every row first, so a delayed or code-less row posts none.
        r.readerCode.clear();
        r.fee.clear();
        if (r.delayed || vb::Trim(r.code).isEmpty()) continue;
        // The reader and fee are looked up from the exam's code, the admission and the room class,
        // which is empty for an out-patient.
        const ReaderFee f = RequestedReaderFee(vb::Trim(r.code), txtRequestEntry[0]->text(), RoomClass());
        r.readerCode = f.reader;
        r.fee = columns::shortNumber(f.fee);
        r.repostFee = columns::shortNumber(f.repostFee);
        // The window's request remarks are those of the last row the posting handles.
        mstrRemarks = r.rowRemarks;
    }
    const posting::PostingResult res =
        posting::ChargePosting(requestedTable()).SaveRequests(Header(), rows, [this] {
            LoadChargeSlipSetup();
            return chargeslip::AllocateChargeSlip(chargeslip::SettingIsPerUser(mstrChargeSlipSetup),
                                                  currentUser().Employeecode());
        });
    // An empty number from the posting keeps the one the window had.
    if (!res.chargeSlip.isEmpty()) mstrChargeSlipNo = res.chargeSlip;
    if (res.requestDate.isValid()) mdtmRequestDate = res.requestDate;
    mblnSaved = res.posted;
    mblnRefused = res.refused;
}

// The added table's rows are posted as they stand, with no reader-fee lookup, under the added
// variant.
void frmCommunication::SaveAddedRequests() {
    mblnSaved = false;
    const posting::PostingResult res =
        posting::ChargePosting(addedTable(G().gblnCashSearch))
            .SaveRequests(Header(), CommunicationRows(*grdNewInput, mintRequestCount), [this] {
                LoadChargeSlipSetup();
                return chargeslip::AllocateChargeSlip(chargeslip::SettingIsPerUser(mstrChargeSlipSetup),
                                                      currentUser().Employeecode());
            });
    if (!res.chargeSlip.isEmpty()) mstrChargeSlipNo = res.chargeSlip;
    if (res.requestDate.isValid()) mdtmRequestDate = res.requestDate;
    mblnSaved = res.posted;
    mblnRefused = res.refused;
}

// Reads whichever table is current.
QVector<posting::SlipRow> frmCommunication::PaymentRows() const {
    QVector<posting::SlipRow> rows = CommunicationRows(*mgrdCurrent, mintRequestCount);
    // The rows from 1 to the row count less two: the last row is the entry row.
    if (!rows.isEmpty()) rows.removeLast();
    return rows;
}

bool frmCommunication::SendForPayment() {
    // The number comes from the assessment series, not the charge-slip series.
    const posting::PostingResult res = posting::ChargePosting(sendForPayment()).SaveRequests(
        Header(), PaymentRows(), [] { return assessment::TakeAssessmentNumber(); });
    if (!res.chargeSlip.isEmpty()) mstrChargeSlipNo = res.chargeSlip;
    mblnRefused = res.refused;
    return res.posted;
}

QString frmCommunication::patientNamed() const {
    // Gives the name label and the admission joined by a comma, used in the owed print-out
    // descriptions.
    return QStringLiteral("%1, %2").arg(vb::Trim(lblRequestEntry[5]->text()), vb::Trim(txtRequestEntry[0]->text()));
}

// Stages the slip's and the form's rows under the chargeDocuments variant with the slip number
// already allocated, then prints both. False only when the staging was not posted; once staged it
// returns true even when a print-out failed, each failure being recorded on its owed object.
bool frmCommunication::PrintChargeDocuments() {
    // Called once the charge stands: its slip and its request form are owed until each was shown.
    const QString number = vb::Trim(mstrChargeSlipNo);
    OwedPrintOut slipOwed(QStringLiteral("the charge slip %1 (%2)").arg(number, patientNamed()), OwedPrintOut::chargeSlipAgain());
    OwedPrintOut formOwed(QStringLiteral("the request form of %1 (%2)").arg(number, patientNamed()),
                          OwedPrintOut::requestFormAgain());
    const QVector<posting::SlipRow> rows = CommunicationRows(*mgrdCurrent, mintRequestCount);
    const QString slip = mstrChargeSlipNo;
    const posting::PostingResult res =
        posting::ChargePosting(chargeDocuments()).SaveRequests(Header(), rows, [slip] { return slip; });
    if (!res.posted) return false;
    QString section;
    // The form's section is that of the last live coded row.
    for (const posting::SlipRow& r : rows)
        if (!r.delayed && !vb::Trim(r.code).isEmpty()) section = r.sectionId;
    try {
        slipOwed.printing();
        if (PrintChargeSlip()) slipOwed.printed();
        else slipOwed.notPrinted();
        formOwed.printing();
        if (PrintRequestForm(QString(), section, mstrChargeSlipNo)) formOwed.printed();
        else formOwed.notPrinted();
    } catch (const std::exception& e) {
        // What was being printed failed before it was shown.
        slipOwed.notPrinted();
        formOwed.notPrinted();
        platform::showError(platform::failureDescription(e));
    }
    return true;
}

bool frmCommunication::PrintChargeSlip() {
    // Prints by the trimmed admission and the trimmed slip number under the "Communication
    // Chargeslip" caption.
    return charging::ShowChargeSlip(vb::Trim(txtRequestEntry[0]->text()), vb::Trim(mstrChargeSlipNo),
                                    QStringLiteral("Communication Chargeslip"));
}

// Prints the form without charging: the Type of row 1 goes to the form as its type text, the rows
// are staged under the form-only variant without a slip number, and the admission number is the
// document key.
void frmCommunication::PrintRequestFormOnly() {
    platform::EntryGrid& t = *grdInput;
    const QString type = vb::Trim(t.Get_CellText(1, ccol::Type)).toUpper();
    QVector<posting::SlipRow> rows = CommunicationRows(t, mintRequestCount);
    if (!rows.isEmpty()) rows.removeLast();  // the empty entry row
    const posting::PostingResult res =
        posting::ChargePosting(requestFormOnly()).SaveRequests(Header(), rows, [] { return QString(); });
    if (!res.posted) return;
    QString section;
    // Delayed rows count here: the section is that of the last coded row of any kind.
    for (const posting::SlipRow& r : rows)
        if (!vb::Trim(r.code).isEmpty()) section = r.sectionId;
    PrintRequestForm(type, section, vb::Trim(txtRequestEntry[0]->text()));
}

// Fills the request-form report's parameters in the order the report takes them and shows it; true
// only when the report opened and was shown.
bool frmCommunication::PrintRequestForm(const QString& typeText, const QString& sectionId, const QString& documentKey) {
    auto& g = G();
    const QString id = txtRequestEntry[0]->text();
    // The station on the communication file for this slip number replaces m_requestDepartmentID;
    // with no match it keeps its value.
    platform::Recordset station = db().query(
        QStringLiteral("select stationid from station..tbnursecommunicationfile where revenueid = 'LB' and "
                       "referencenum = ?"),
        {mstrChargeSlipNo});
    if (!station.eof()) m_requestDepartmentID = station.text(QStringLiteral("StationID"));
    platform::Recordset phic = db().call(QStringLiteral("laboratory..Lab_reprint_forPHIC"), {id});
    const QString diagnosis = phic.eof() ? QString() : phic.text(QStringLiteral("admDiagnosis"));
    // Only for the two client names tested here does the form carry the slip number.
    const bool withSlip = g.gstrClientName == QLatin1String("KQZLH") || g.gstrClientName == QLatin1String("BXGH");
    const QVariantList params = {g.gstrAddress,
                                 QString(),  // the blank parameter
                                 lblRequestEntry[0]->text(),
                                 id,
                                 lblRequestEntry[5]->text(),
                                 lblRequestEntry[2]->text(),
                                 lblRequestEntry[1]->text(),
                                 lblRequestEntry[4]->text(),
                                 lblRequestEntry[8]->text(),
                                 withSlip ? mstrChargeSlipNo : QString(),
                                 typeText,
                                 cboTransplant->currentText(),
                                 cboDialysis->currentText(),
                                 txtRequestEntry[1]->text(),
                                 frmRequestForm::PatientTypeText(id),
                                 mdtmBirthDate.date(),
                                 diagnosis,
                                 m_admDate.date(),
                                 lblRequestEntry[3]->text(),
                                 currentUser().Employeecode(),
                                 sectionId,
                                 documentKey};
    return modGlobal::OpenCrystalReport(platform::environment().programFolder() + QStringLiteral("\\LabRequestForm.rpt"),
                                        QStringLiteral("LABORATORY"), params) &&
           modGlobal::ShowCrystalReport(false, QStringLiteral("LABORATORY REQUEST FORM"), false);
}

// Runs only when the donor flag is set; the first RequestNum of tbLabSlip picks the donor request,
// and the screening is recorded as "1" when a donor master row exists for it, "0" otherwise.
void frmCommunication::SaveDonorScreening() {
    if (!m_withDonor) return;
    platform::Recordset slip = db().query(QStringLiteral("Select RequestNum From tbLabSlip"));
    if (!slip.eof()) mstrDonorRequestNum = slip.text(QStringLiteral("RequestNum"));
    const bool screened =
        !db().query(QStringLiteral("Select * from tbLabDonorMaster Where RequestNum = ?"), {mstrDonorRequestNum}).eof();
    db().call(QStringLiteral("Lab_Append_ScreeningOfDonor"),
              {screened ? QStringLiteral("1") : QStringLiteral("0"), m_donorName, QStringLiteral("X")});
}

// ---- routines that no operation calls

bool frmCommunication::FillPendingListGrid() {
    const modGlobal::PendingListing listing = modGlobal::PendingListing::open(
        QStringLiteral("laboratory..LAB_Get_NursingRequests"), {QStringLiteral("1"), QString()});
    // An empty listing opens nothing and returns false.
    if (listing.isEmpty()) return false;
    // The list is reached by its registered name: this window does not know its class.
    QWidget* list = shell::windowInstance(QStringLiteral("frmPendingList"));
    if (!list) {
        shell::ShowNotAvailable(QStringLiteral("frmPendingList"));
        return false;
    }
    shell::setWindowProperty(list, "rstPending", QVariant::fromValue(listing));
    // A list that has no ShowPending method raises instead of showing stale rows.
    if (!QMetaObject::invokeMethod(list, "ShowPending"))
        throw std::logic_error("The pending list cannot show a listing.");
    auto* grid = list->findChild<QTableWidget*>(QStringLiteral("grdPendingList"));
    // The first row is selected and its cells from column 1 on are set bold.
    if (!grid || grid->rowCount() == 0) return false;
    grid->setCurrentCell(0, 0);
    for (int c = 1; c < grid->columnCount(); ++c) {
        if (QTableWidgetItem* item = grid->item(0, c)) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        }
    }
    return true;
}

// Reads up to 16 members of the profile, stopping at the first blank ExamID, and posts each found
// member at its RateA, quantity 1, under the slip number already held.
bool frmCommunication::SaveProfileItemsBySearch(const QString& profileCode, const QString&, const QString& memberNote) {
    auto& g = G();
    QVector<posting::SlipRow> rows;
    platform::Recordset members = db().call(QStringLiteral("laboratory..lab_getprofile"), {profileCode});
    for (int n = 1; n <= 16 && !members.eof(); ++n, members.moveNext()) {
        const QString code = members.text(QStringLiteral("ExamID"));
        if (code.isEmpty()) break;
        // A member the search does not find is passed over: taking the previous member's values
        // would write that exam a second time.
        if (!g.gobjCodeSearch || !g.gobjCodeSearch->SearchListing(code, platform::CodeSearch::LabExam)) continue;
        const platform::Record& exam = g.gobjCodeSearch->LABExamRecord();
        posting::SlipRow r;
        r.code = exam.text(QStringLiteral("ResultCode"));
        r.description = exam.text(QStringLiteral("LabExam"));
        r.amount = columns::shortNumber(Money::fromVariant(exam.value(QStringLiteral("RateA"))));
        r.quantity = QStringLiteral("1");
        r.rowRemarks = mstrRemarks;
        // tableRow counts members read, skipped ones included, so a skipped third member leaves a
        // gap between rows 2 and 4.
        r.tableRow = n;
        rows << r;
    }
    if (rows.isEmpty()) return false;
    const QString slip = mstrChargeSlipNo;
    return posting::ChargePosting(profileMembersBySearch(memberNote, mdtmRequestDate))
        .SaveRequests(Header(), rows, [slip] { return slip; })
        .posted;
}

bool frmCommunication::ValidateExamCodes() {
    platform::EntryGrid& t = *grdInput;
    const QString message = QStringLiteral("Please fill-in valid Exam Codes.");
    const QString title = QStringLiteral("Invalid Exam Code");
    // Rows 1 to Rows less two leave out the entry row; the first empty or non-numeric code stops
    // the check with a message.
    for (int r = 1; r <= t.Rows() - 2; ++r) {
        t.setRow(r);
        t.setCol(ccol::Code);
        const QString code = t.Get_CellText(r, ccol::Code);
        if (code.isEmpty() || !isNumber(code)) {
            platform::msgBox(message, platform::MsgButtons::OK, platform::MsgIcon::Information, title);
            return false;
        }
    }
    // A second pass over the same rows needs every Amount numeric and leaves the cursor on Code
    // when one is not.
    for (int r = 1; r <= t.Rows() - 2; ++r) {
        t.setRow(r);
        t.setCol(ccol::Amount);
        const QString amount = t.Get_CellText(r, ccol::Amount);
        if (amount.isEmpty() || !isNumber(amount)) {
            platform::msgBox(message, platform::MsgButtons::OK, platform::MsgIcon::Information, title);
            t.setCol(ccol::Code);
            return false;
        }
    }
    return true;
}

void frmCommunication::ToggleHelpImage() {
    // Alternates the help picture between the two images on each call, starting from the first.
    imgHelpFile[0]->setPixmap(imgHelp.value(mintHelpToggle == 1 ? 1 : 0));
    mintHelpToggle = mintHelpToggle == 1 ? 0 : 1;
}

// ---- rows

void frmCommunication::RepriceByType(platform::EntryGrid& table) {
    // A non-zero STAT rate lets the mark-up engine reprice the table, and only when the row's
    // Price is numeric; otherwise the row is repriced by its type.
    if (!m_markUps->StatRate().isZero()) {
        if (isNumber(table.Get_CellText(table.Row(), ccol::Price))) InitMarkUps();
    } else {
        ChangeExamType(table);
    }
}

void frmCommunication::ChangeExamType(platform::EntryGrid& t) {
    const int r = t.Row();
    if (r < 1) return;
    // A Type left empty (or anything but the three types) is ROUTINE, and the row is priced by the
    // type it now holds: an empty cell never makes a row STAT nor charges the STAT mark-up.
    const QString chosen = t.Text();
    if (chosen != QLatin1String("STAT") && chosen != QLatin1String("ROUTINE") && chosen != QLatin1String("IN AM PICK UP"))
        t.setCellText(r, ccol::Type, QStringLiteral("ROUTINE"));
    // The starting price comes from Price after hours and from Item Price otherwise; a non-numeric
    // cell starts at zero.
    const QString start = t.Get_CellText(r, mblnAfterHours ? ccol::Price : ccol::ItemPrice);
    Money price = isNumber(start) ? numberOf(start).rounded(2) : Money();
    const QString qtyText = t.Get_CellText(r, ccol::Qty);
    // A quantity that is not a number counts as 1.
    const qint64 qty = isNumber(qtyText) ? qint64(vb::Val(qtyText)) : 1;
    const QString code = t.Get_CellText(r, ccol::Code);
    // A row without an exam has nothing to price.
    if (vb::Trim(code).isEmpty()) return;
    const QString itemPrice = t.Get_CellText(r, ccol::ItemPrice);
    const QString type = t.Get_CellText(r, ccol::Type);
    // ROUTINE and IN AM PICK UP copy Item Price into Price, with the exam mark-up for ROUTINE only
    // under the surcharge flag, but Amount uses the starting price: in daytime, Item Price 200
    // with quantity 3 gives Amount 600.00. STAT applies the mark-up to Item Price: a mark-up
    // giving 250 with quantity 2 gives Price 250.00 and Amount 500.00.
    if (type == QLatin1String("ROUTINE")) {
        if (G().gblnSurchargeApplied) {
            price = modGlobal::ApplyExamMarkup(numberOf(itemPrice), code);
            t.setCellText(r, ccol::Price, twoDecimals(price));
        } else {
            t.setCellText(r, ccol::Price, itemPrice);
        }
    } else if (type == QLatin1String("IN AM PICK UP")) {
        t.setCellText(r, ccol::Price, itemPrice);
    } else {
        // STAT: the item price and the exam's mark-up.
        price = modGlobal::ApplyExamMarkup(numberOf(itemPrice), code);
        t.setCellText(r, ccol::Price, twoDecimals(price));
    }
    t.setCellText(r, ccol::Amount, twoDecimals(price * qty));
}

// Fills the selected input-table row from the exam found for the typed code, setting
// mblnCodeRejected and mblnExamAccepted for the key handlers.
void frmCommunication::AddRequestedExam(const QString& code) {
    auto& g = G();
    platform::EntryGrid& t = *grdInput;
    const int r = t.Row();
    t.LockColumn(ccol::Amount);
    const bool afterHours = mblnClockAfterHours;
    // A refused code leaves the cursor on Code with Amount and Price locked.
    auto refuse = [&] {
        mblnCodeRejected = true;
        mblnExamAccepted = false;
        t.setCol(ccol::Code);
        t.LockColumn(ccol::Amount);
        t.LockColumn(ccol::Price);
    };
    if (!g.gobjCodeSearch) return refuse();
    g.gobjCodeSearch->setSearchMode(true);
    if (!g.gobjCodeSearch->SearchListing(code, 18)) {
        platform::msgBox(QStringLiteral("Laboratory Exam does not exist!"), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, QStringLiteral("Invalid Exam"));
        return refuse();
    }
    const platform::Record exam = g.gobjCodeSearch->LABExamRecord();
    const QString id = exam.text(QStringLiteral("ResultCode"));
    // An exam with no classification row is refused without a message.
    if (db().call(QStringLiteral("Lab_CheckClassification"), {id}).eof()) return refuse();
    mblnCodeRejected = false;
    mblnExamAccepted = true;
    t.setCellText(r, ccol::Code, id);
    t.setCellText(r, ccol::Exam, exam.text(QStringLiteral("LabExam")));
    t.setCellText(r, ccol::Qty, QStringLiteral("1"));
    Money price;
    if (mblnInpatient) {
        const QString rc = vb::Trim(RoomClass());
        Money rate;
        // An in-patient's rate column is "Rate" plus a room class letter from A to F: class C
        // reads RateC. Any other class leaves the rate at zero.
        if (rc.size() == 1 && rc[0] >= u'A' && rc[0] <= u'F')
            rate = Money::fromVariant(exam.value(QStringLiteral("Rate") + rc));
        t.setCellText(r, ccol::ItemPrice, priceText(rate));
        // The surcharge is computed as for patient type "I"; the row tag marks when it changed the
        // rate.
        const Money surcharged = modGlobal::ComputeSurchargedPrice(id, rate, QStringLiteral("I"));
        t.setRowTag(r, surcharged != rate);
        price = surcharged;
        // After hours, an exam set as STAT is shown STAT at its plain rate rounded; one set as N
        // only shows ROUTINE and keeps the surcharged price.
        if (afterHours) {
            const QString stat = gobjDateSettings().IsStat(id);
            if (stat == QLatin1String("Y")) {
                t.setCellText(r, ccol::Type, QStringLiteral("STAT"));
                price = rate.rounded(2);
            } else if (stat == QLatin1String("N")) {
                t.setCellText(r, ccol::Type, QStringLiteral("ROUTINE"));
            }
        }
        if (isNumber(t.Get_CellText(r, ccol::Price))) InitMarkUps();
        t.setCellText(r, ccol::Amount, vb::Format(price, QStringLiteral("####.00")));
    } else {
        price = Money::fromVariant(exam.value(QStringLiteral("RateA")));
        t.setCellText(r, ccol::Amount, vb::Format(price, QStringLiteral("####.00")));
    }
    t.setCellText(r, ccol::Price, priceText(price));
    // The cursor moves to Qty, where the quantity 1 written above can be changed.
    t.setCol(ccol::Qty);
    if (isNumber(t.Get_CellText(r, ccol::Price))) InitMarkUps();
    t.LockColumn(ccol::Amount);
    t.LockColumn(ccol::Price);
}

// Fills the selected added-table row from the lab-code search: it refuses duplicates and
// unclassified exams, picks the base rate, prices by the STAT default, and opens or locks the fee,
// reader, quantity and item-price columns by the exam's settings.
void frmCommunication::AddExam(const QString& code) {
    auto& g = G();
    platform::EntryGrid& t = *grdNewInput;
    m_withDonor = false;
    mblnReturnToCode = false;
    mblnLookupSucceeded = true;
    const platform::Record exam = modGlobal::SearchLabCode(1, code, QStringLiteral("B"));
    // A search that found nothing sends the cursor back to Code and tells grdNewInput_EnterCell to
    // keep it there.
    if (!g.gblnSearchFound) {
        mblnReturnToCode = true;
        mblnLookupSucceeded = false;
        t.setCol(ccol::Code);
        return;
    }
    const int r = t.Row();
    const QString id = exam.text(QStringLiteral("LabExamID"));
    mstrCurrentExam = id;
    // The STAT default follows the clock and the holiday, not the surcharge of the exam added before.
    mstrStat = mblnClockAfterHours ? QStringLiteral("Y") : QStringLiteral("N");
    GridAccess access(t);
    // A duplicate leaves the row unchanged and moves to row Rows less two, the last filled row, in
    // Amount.
    if (modGlobal::IsDuplicateInGrid(r, id, access)) {
        platform::msgBox(QStringLiteral("Item already exists!"), platform::MsgButtons::OK, platform::MsgIcon::Critical,
                         QStringLiteral("Double entry"));
        t.setRow(t.Rows() - 2);
        t.setCol(ccol::Amount);
        return;
    }
    platform::Recordset cls = db().call(QStringLiteral("Lab_CheckClassification"), {id});
    // With no classification row the row is left as it was.
    if (cls.eof()) return;

    // The base rate is read before anything is written: a rate that cannot be read leaves the row
    // as it was, never an exam without a price.
    const QString room = lblRequestEntry[4]->text();
    const QString admission = vb::Trim(txtRequestEntry[0]->text());
    Money base;
    // The rate is taken from the first case that holds: an ER room reads RateI, an ICU room the
    // ICU rate, an HMO class RateH (except for the client name tested), an in-patient "Rate" plus
    // a class letter A to H (class G reads RateG, others RateB), and everyone else RateA.
    if (room == QLatin1String("ER")) {
        base = Money::fromVariant(cls.value(QStringLiteral("RateI")));
    } else if (modGlobal::IsICURoom(vb::Trim(room))) {
        base = modGlobal::GetICURate(id, QStringLiteral("LB"));
    } else if (!modGlobal::GetHmoClass(admission).isEmpty() && g.gstrClientName != QLatin1String("KQZLH")) {
        base = Money::fromVariant(cls.value(QStringLiteral("RateH")));
    } else if (mblnInpatient) {
        const QString rc = vb::Trim(RoomClass());
        const QString column = rc.size() == 1 && rc[0] >= u'A' && rc[0] <= u'H' ? QStringLiteral("Rate") + rc
                                                                                 : QStringLiteral("RateB");
        base = Money::fromVariant(exam.value(column));
    } else {
        base = Money::fromVariant(exam.value(QStringLiteral("RateA")));
    }
    t.setCellText(r, ccol::Code, id);
    // The description is written only when the record's exam id is the id taken.
    t.setCellText(r, ccol::Exam, exam.text(QStringLiteral("LabExamID")) == id ? exam.text(QStringLiteral("LabExam")) : QString());
    t.setCellText(r, ccol::Qty, QStringLiteral("1"));
    t.setCellText(r, ccol::Section, exam.text(QStringLiteral("SectionID")));
    t.setCellText(r, ccol::RequestNum, QString());
    t.setCellText(r, ccol::ItemPrice, priceText(base));
    Money price;
    // Under the STAT default an exam set as STAT is charged its base rounded; any other exam is
    // surcharged as for patient type "O", and one set as N shows ROUTINE.
    if (mstrStat == QLatin1String("Y")) {
        const QString stat = gobjDateSettings().IsStat(id);
        if (stat == QLatin1String("Y")) {
            t.setCellText(r, ccol::Type, QStringLiteral("STAT"));
            price = base.rounded(2);
        } else {
            if (stat == QLatin1String("N")) t.setCellText(r, ccol::Type, QStringLiteral("ROUTINE"));
            price = modGlobal::ComputeSurchargedPrice(id, base, QStringLiteral("O"));
        }
    } else {
        price = modGlobal::ComputeSurchargedPrice(id, base, QStringLiteral("O"));
    }
    // The tag marks a surcharged row; the special HMO rate below comes after it and does not
    // change it.
    t.setRowTag(r, price != base);
    if (g.gstrClientName == QLatin1String("KQZLH")) {
        const QString hmo = modGlobal::GetSpecialHmoCode(admission);
        if (!hmo.isEmpty()) {
            const Money special = modGlobal::GetSpecialHmoRate(id, hmo);
            if (!special.isZero()) price = special;
        }
    }
    // The surcharge flag with STAT-on-surcharge shows the row as STAT whatever the default was.
    if (g.gblnSurchargeApplied && g.gblnStatOnSurcharge) t.setCellText(r, ccol::Type, QStringLiteral("STAT"));
    t.setCellText(r, ccol::Amount, priceText(price));
    t.setCellText(r, ccol::Price, priceText(price));
    t.setCol(ccol::Code);

    clsLoadExam& rec = gobjLoadExam();
    rec.LoadExam(id);
    mstrPathoSelection = rec.PathoSelection();
    // The exam's maximum quantity is what QuantityCheck tests against.
    m_maxQty = int(vb::Val(rec.MaxQty()));
    if (rec.WithPF()) t.UnlockColumn(ccol::ReaderName);
    else t.LockColumn(ccol::ReaderName);
    if (rec.OpenProfFee()) t.UnlockColumn(ccol::Fee);
    else t.LockColumn(ccol::Fee);
    if (rec.OpenQuantity()) t.UnlockColumn(ccol::Qty);
    else t.LockColumn(ccol::Qty);
    // A fixed rate locks Item Price and marks the row "N"; an open one unlocks it and marks "Y",
    // which the key handler's default branch reads before repricing from a typed item price.
    if (rec.FixRate()) {
        t.setCellText(r, ccol::PriceOpen, QStringLiteral("N"));
        t.LockColumn(ccol::ItemPrice);
    } else {
        t.setCellText(r, ccol::PriceOpen, QStringLiteral("Y"));
        t.UnlockColumn(ccol::ItemPrice);
    }
}

void frmCommunication::LoadSpecimens(const QString& examCode, const QString& specimenText) {
    platform::EntryGrid& t = *grdNewInput;
    const int r = t.Row();
    platform::Recordset rs = db().call(QStringLiteral("Lab_Get_Specimen"), {examCode, specimenText});
    // Exactly one specimen for the exam and typed text is written straight into the row.
    if (rs.recordCount() == 1) {
        t.setCellText(r, ccol::Specimen, rs.text(QStringLiteral("Specimen")));
        t.setCellText(r, ccol::SpecimenID, rs.text(QStringLiteral("Code")));
        t.setCol(ccol::Specimen);
        return;
    }
    // Nothing matching the typed text retries with all the exam's specimens; an exam without any
    // gets code "0" and "None".
    if (rs.eof()) {
        rs = db().call(QStringLiteral("Lab_Get_Specimen"), {examCode, QString()});
        if (rs.eof()) {
            t.setCellText(r, ccol::SpecimenID, QStringLiteral("0"));
            t.setCellText(r, ccol::Specimen, QStringLiteral("None"));
            t.setCol(ccol::Specimen);
            return;
        }
    }
    // Several specimens open the list and disable the added table until lvwSpecimen_KeyPress
    // closes it.
    fraNewTable->setEnabled(false);
    lvwSpecimen->clear();
    lvwSpecimen->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description")});
    fraSpecimen->show();
    lvwSpecimen->setVisible(true);
    lvwSpecimen->setEnabled(true);
    for (; !rs.eof(); rs.moveNext())
        lvwSpecimen->addTopLevelItem(
            new QTreeWidgetItem({rs.text(QStringLiteral("Code")), rs.text(QStringLiteral("Specimen"))}));
    lvwSpecimen->setCurrentItem(lvwSpecimen->topLevelItem(0));
    lvwSpecimen->setFocus();
}

// Any key with text closes the list, but only Enter writes the selected specimen's description and
// code into the row.
void frmCommunication::lvwSpecimen_KeyPress(int keyAscii) {
    platform::EntryGrid& t = *grdNewInput;
    const int r = t.Row();
    if (keyAscii == 13 && lvwSpecimen->currentItem()) {
        t.setCellText(r, ccol::Specimen, lvwSpecimen->currentItem()->text(1));
        t.setCellText(r, ccol::SpecimenID, lvwSpecimen->currentItem()->text(0));
    }
    fraSpecimen->hide();
    fraNewTable->setEnabled(true);
    if (t.widget()->isVisible()) t.SetFocus();
    // The amount stays price times quantity with the mark-ups: the engine recomputes the row.
    InitMarkUps();
    ShowTotal(t, true);
    t.setCol(ccol::Qty);
}

// Sets the row's reader and name from a doctor search, and the exam's fee when it has one. A
// pathologist exam first opens the pathologist search, whose result code replaces the typed text
// when it has one.
void frmCommunication::SetReader(const QString& readerText, const QString& examCode) {
    auto& g = G();
    platform::EntryGrid& t = *grdNewInput;
    QString text = readerText;
    if (mstrPathoSelection == QLatin1String("Y")) {
        frmLabSearchPF& search = frmLabSearchPF::instance();
        search.setIsPathologist(true);
        search.setSearchText(text);
        search.Show();
        if (!vb::Trim(search.ResultCode()).isEmpty()) text = search.ResultCode();
    }
    if (!g.gobjCodeSearch) return;
    g.gobjCodeSearch->setSearchMode(true);
    if (g.gobjCodeSearch->SearchListing(text, 1)) {
        const platform::Record& d = g.gobjCodeSearch->DoctorRecord();
        const int r = t.Row();
        t.setCellText(r, ccol::Reader, d.text(QStringLiteral("ResultCode")));
        t.setCellText(r, ccol::ReaderName, d.text(QStringLiteral("LastName")) + u',' + d.text(QStringLiteral("FirstName")));
        clsLoadExam& rec = gobjLoadExam();
        rec.LoadExam(examCode);
        if (rec.WithPF()) t.setCellText(r, ccol::Fee, rec.ProfFeeA());
    } else if (g.gobjCodeSearch->Cancelled()) {
        platform::msgBox(QStringLiteral("Invalid Doctor!"), platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                         QStringLiteral("Invalid Code"));
    }
}

// Only Enter acts, and it is swallowed. The search always reads the doctor box, whichever entry
// raised it.
void frmCommunication::txtRequestEntry_KeyPress(int, int& keyAscii) {
    auto& g = G();
    if (keyAscii != 13) return;
    keyAscii = 0;
    const QString text = txtRequestEntry[1]->text();
    if (text.isEmpty() || !g.gobjCodeSearch) return;
    g.gobjCodeSearch->setSearchMode(true);
    if (!g.gobjCodeSearch->SearchListing(text, 1)) return;
    const platform::Record& d = g.gobjCodeSearch->DoctorRecord();
    // The doctor id is stored as the doctor's code with one space appended, and Header posts it as
    // stored.
    m_doctorID = d.text(QStringLiteral("ResultCode")) + u' ';
    txtRequestEntry[1]->setText(d.text(QStringLiteral("LastName")) + QStringLiteral(", ") + d.text(QStringLiteral("FirstName")));
}

void frmCommunication::fraTable_Click() {
    // Clicking the frame while the cursor is in Amount moves it back to Code.
    if (grdInput->Col() == ccol::Amount) grdInput->setCol(ccol::Code);
}

void frmCommunication::grdInput_EnterCell() {
    platform::EntryGrid& t = *grdInput;
    // Entering Item Price moves the cursor to Type, so the item price is never edited on this
    // table.
    if (t.Col() == ccol::ItemPrice) t.setCol(ccol::Type);
    t.LockColumn(ccol::Amount);
}

void frmCommunication::grdInput_LookUp() {
    grdInput->LockColumn(ccol::Amount);
    grdInput->LockColumn(ccol::Remarks);
    // Amount and Remarks are locked before the looked-up exam fills the row.
    AddRequestedExam(grdInput->Text());
}

void frmCommunication::grdInput_Change() {
    platform::EntryGrid& t = *grdInput;
    // A changed Type reprices the row; any change recomputes the total without fees.
    if (t.Col() == ccol::Type) RepriceByType(t);
    ShowTotal(t, false);
}

void frmCommunication::grdInput_KeyPress(int& keyAscii) {
    platform::EntryGrid& t = *grdInput;
    t.LockColumn(ccol::Amount);
    t.LockColumn(ccol::Remarks);
    if (keyAscii == 13 && t.Col() == ccol::Type) RepriceByType(t);
    // Enter on a coded row past the nurse rows whose description is still empty adds the exam
    // typed there.
    if (keyAscii == 13 && t.Col() == ccol::Code && t.Row() > mintRequestCount &&
        !vb::Trim(t.Get_CellText(t.Row(), ccol::Code)).isEmpty() && t.Get_CellText(t.Row(), ccol::Exam).isEmpty())
        AddRequestedExam(t.Get_CellText(t.Row(), ccol::Code));
}

void frmCommunication::grdNewInput_EnterCell() {
    platform::EntryGrid& t = *grdNewInput;
    const int c = t.Col();
    // Entering a computed or read-only column sends the cursor to Code, as does a failed or
    // refused lookup.
    if (c == ccol::Price || c == ccol::Amount || c == ccol::Exam || c == ccol::SpecimenID) t.setCol(ccol::Code);
    if (mblnReturnToCode) {
        mblnReturnToCode = false;
        t.setCol(ccol::Code);
    } else if (!mblnLookupSucceeded) {
        t.setCol(ccol::Code);
    }
    // Code is editable only on a row without a request number, so nurse rows keep their exam.
    if (vb::Trim(t.Get_CellText(t.Row(), ccol::RequestNum)).isEmpty()) t.UnlockColumn(ccol::Code);
    else t.LockColumn(ccol::Code);
}

void frmCommunication::grdNewInput_Change() {
    platform::EntryGrid& t = *grdNewInput;
    // A Type change reprices the row and then reruns the mark-ups over the table.
    if (t.Col() == ccol::Type) {
        RepriceByType(t);
        InitMarkUps();
    }
    ShowTotal(t, true);
}

// Checks the selected row's quantity and recomputes Amount as Price times it; returns whether it
// was corrected to 1. "2.5" and "0" are refused with a message; with a maximum of 5, "7" is too.
// Text that is no number becomes 1 without a message unless 1 is above the maximum.
bool frmCommunication::QuantityCheck() {
    platform::EntryGrid& t = *grdNewInput;
    const int r = t.Row();
    QString text = t.Get_CellText(r, ccol::Qty);
    qint64 q = 1;
    bool corrected = false;
    if (!isNumber(text)) t.setCellText(r, ccol::Qty, QStringLiteral("1"));
    else q = qint64(vb::Val(text));
    if (text.contains(u'.') || (isNumber(text) && vb::Val(text) <= 0)) {
        platform::msgBox(QStringLiteral("Invalid quantity value!"), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        t.setCellText(r, ccol::Qty, QStringLiteral("1"));
        q = 1;
        corrected = true;
    } else if (q > m_maxQty) {
        platform::msgBox(QStringLiteral("Quantity entered exceeded maximum value!\r\nQuantity will be changed to 1.\r\n"
                                        "Please double check quantity entry."),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical, QStringLiteral("Invalid Quantity Entry"));
        t.setCellText(r, ccol::Qty, QStringLiteral("1"));
        q = 1;
        corrected = true;
    }
    // Price 120 with quantity 3 gives Amount 360.
    t.setCellText(r, ccol::Amount, priceText(numberOf(t.Get_CellText(r, ccol::Price)) * q));
    // A corrected quantity moves on to Specimen; an accepted one stays on Qty.
    t.setCol(corrected ? ccol::Specimen : ccol::Qty);
    return corrected;
}

void frmCommunication::grdNewInput_KeyPress(int& keyAscii) {
    platform::EntryGrid& t = *grdNewInput;
    if (keyAscii == 13) {
        const int r = t.Row();
        switch (t.Col()) {
        case ccol::Code:
            t.setCol(ccol::Code);
            AddExam(t.Text());
            // The type list is set on the row selected after AddExam, which a duplicate moves.
            t.setCellEditor(t.Row(), ccol::Type, platform::EntryGrid::Editor::List, kTypeChoices);
            break;
        case ccol::Type:
            RepriceByType(t);
            mstrCurrentExam = t.Get_CellText(r, ccol::Code);
            LoadSpecimens(mstrCurrentExam, QString());
            InitMarkUps();
            break;
        case ccol::Qty: QuantityCheck(); break;
        case ccol::Specimen:
            mstrCurrentExam = t.Get_CellText(r, ccol::Code);
            LoadSpecimens(mstrCurrentExam, t.Get_CellText(r, ccol::Specimen));
            break;
        // Enter in Amount copies the typed value into Price.
        case ccol::Amount: t.setCellText(r, ccol::Price, columns::shortNumber(numberOf(t.Text()))); break;
        case ccol::ReaderName: SetReader(t.Get_CellText(r, ccol::ReaderName), mstrCurrentExam); break;
        default:
            // A typed item price on an open-price row becomes Price, with the exam's mark-up for a
            // STAT row, and Amount is Price times the quantity (1 when not a number).
            if (t.Get_CellText(r, ccol::PriceOpen) == QLatin1String("Y") && t.Col() == ccol::ItemPrice) {
                const QString item = t.Get_CellText(r, ccol::ItemPrice);
                if (t.Get_CellText(r, ccol::Type) != QLatin1String("STAT")) t.setCellText(r, ccol::Price, item);
                else t.setCellText(r, ccol::Price, twoDecimals(modGlobal::ApplyExamMarkup(numberOf(item), mstrCurrentExam)));
                const QString qty = t.Get_CellText(r, ccol::Qty);
                t.setCellText(r, ccol::Amount,
                              priceText(numberOf(t.Get_CellText(r, ccol::Price)) * qint64(isNumber(qty) ? vb::Val(qty) : 1)));
            }
        }
    }
    // The total, fees included, is shown again after every key, Enter or not.
    ShowTotal(t, true);
}

// ---- keys

bool frmCommunication::eventFilter(QObject* watched, QEvent* event) {
    // A left click released on the input table's frame runs fraTable_Click; the event still goes
    // on to the frame.
    if (watched == fraTable && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        platform::runInSession([this] { fraTable_Click(); });
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // A typed apostrophe in the remarks is replaced by a backtick and the key is consumed.
        if (watched == txtRemarks && ke->text() == QLatin1String("'")) {
            txtRemarks->insert(QStringLiteral("`"));
            return true;
        }
        for (int i = 0; i < 2; ++i) {
            if (watched != txtRequestEntry[i]) continue;
            // Enter in either entry box runs txtRequestEntry_KeyPress in a session and is
            // consumed.
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                int k = 13;
                platform::runInSession([this, i, &k] { txtRequestEntry_KeyPress(i, k); });
                return true;
            }
            const QString upper = ke->text().toUpper();
            // Lowercase letters typed in the doctor box are inserted in upper case.
            if (!ke->text().isEmpty() && upper != ke->text() && i == 1) {
                txtRequestEntry[1]->insert(upper);
                return true;
            }
        }
        // Keys with text go to lvwSpecimen_KeyPress, Enter as 13; keys without text, such as
        // arrows, reach the list and move its selection.
        if (watched == lvwSpecimen && !ke->text().isEmpty()) {
            const int k = (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) ? 13 : ke->text().at(0).unicode();
            platform::runInSession([this, k] { lvwSpecimen_KeyPress(k); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
