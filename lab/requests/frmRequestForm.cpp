/*
 * Lists a patient's charge slips and the requested exams of a chosen slip, then stages those exam
 * rows in the database and prints them as a report. Each show from the program runs Form_Load,
 * which resets the form and lists the slips for m_idNumber, and then Form_Activate, which reads
 * the rows of m_csNumber. Form_Activate runs again when the window comes back from another window.
 * Double-clicking a slip loads that slip's rows instead. Printing saves every row in one
 * transaction after clearing the user's earlier staged rows, then prints and logs; a slip marked
 * printed turns the button into a re-print that asks first.
 */
#include "lab/requests/frmRequestForm.h"

#include "lab/charging/RequestWindowParts.h"
#include "lab/shared/datebox.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/vb.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

namespace lab {

namespace {

// The re-print caption is both the button's text and its state: duplicate() compares the button
// text with it.
const QString kReprint = QStringLiteral("Re-Print Request Form");
const QString kDuplicateColour = QStringLiteral("background-color: #FFFFC0");

// Fills a grid from a result: column 0 is the fixed column, the result's columns follow under the
// grid's headings.
void bind(QTableWidget* grid, platform::Recordset& rs, const QStringList& headings) {
    // clear() removes both items and header labels before the grid is resized. Result column c
    // goes to grid column c + 1, so 12 result fields make 13 grid columns, and headings shorter
    // than that are padded with empty labels.
    grid->clear();
    grid->setColumnCount(rs.fieldCount() + 1);
    grid->setRowCount(rs.recordCount());
    QStringList labels = headings;
    while (labels.size() < grid->columnCount()) labels << QString();
    grid->setHorizontalHeaderLabels(labels);
    int row = 0;
    // Binding starts from the first record whatever the recordset's position. Cells are placed by
    // position only, so column 12 of the request grid is the twelfth result field.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row)
        for (int c = 0; c < rs.fieldCount(); ++c) grid->setItem(row, c + 1, new QTableWidgetItem(rs.text(c)));
}

// grdExams_DblClick reads the slip number from column 1 and the O.R. number from column 2.
const QStringList kSlipHeadings = {QString(), QStringLiteral("Charge Slip #"), QStringLiteral("O.R. Number")};
// StageRequestForm and FormatRequestGrid read these positions: 1 section, 2 code, 4 type, 5
// specimen ID, 9 doctor, 10 request date, 11 charged by, 12 printed.
const QStringList kRequestHeadings = {QString(),
                                      QStringLiteral("Section"),
                                      QStringLiteral("Code"),
                                      QStringLiteral("Examination"),
                                      QStringLiteral("Type"),
                                      QStringLiteral("Specimen ID"),
                                      QStringLiteral("Specimen"),
                                      QStringLiteral("Qty"),
                                      QStringLiteral("Amount"),
                                      QStringLiteral("Doctor"),
                                      QStringLiteral("Request Date"),
                                      QStringLiteral("Charged By"),
                                      QStringLiteral("Printed")};

// A grid of the form: read-only, rows chosen whole, no row numbers (column 0 is the fixed column).
QTableWidget* formGrid(QWidget* parent, const char* name) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->setAlternatingRowColors(true);
    return grid;
}

// A width of 0 hides the column and a positive width, in twips, is converted and set. Columns
// beyond the list or the grid keep their state, and a negative width neither hides nor resizes.
void widths(QTableWidget* grid, const QList<int>& twips) {
    for (int c = 0; c < twips.size() && c < grid->columnCount(); ++c) {
        grid->setColumnHidden(c, twips[c] == 0);
        if (twips[c] > 0) grid->setColumnWidth(c, modGlobal::TwipsToPixels(twips[c]));
    }
}

}  // namespace

frmRequestForm& frmRequestForm::instance() {
    return runWindow<frmRequestForm>([] { return new frmRequestForm(); });
}

frmRequestForm::frmRequestForm() {
    setObjectName(QStringLiteral("frmRequestForm"));
    setWindowTitle(QStringLiteral("Request Form"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Laboratory Request Form"), this);
    QFont big = title->font();
    big.setPointSize(14);
    big.setBold(true);
    title->setFont(big);
    root->addWidget(title);

    // Creates a named line edit, stores it through the member pointer passed by reference, and
    // returns it to the layout.
    auto edit = [this](QLineEdit*& e, const char* name) {
        e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto* info = new QGroupBox(QStringLiteral("Patient's Info"), this);
    auto* ig = new QGridLayout(info);
    const struct {
        QLineEdit** box;
        const char *name, *caption;
    } boxes[] = {{&txtAdmNum, "txtAdmNum", "Admission # :"},     {&txtHospNum, "txtHospNum", "Hospital     # :"},
                 {&txtPatientName, "txtPatientName", "Name :"}, {&txtAge, "txtAge", "Age :"},
                 {&txtSex, "txtSex", "Sex :"},                   {&txtRoomNum, "txtRoomNum", "Room Num. :"},
                 {&txtRoomClass, "txtRoomClass", "Classification :"}, {&txtCSNum, "txtCSNum", "Charge Slip # :"},
                 {&txtRefNum, "txtRefNum", "O.R. Number  :"},    {&txtPhysician, "txtPhysician", "Requesting Physician:"}};
    // Boxes go two to a row: box i sits at row i / 2, with its caption in column (i % 2) * 2 and
    // its edit one column to the right. The fifth box (i = 4, Sex) lands at row 2, columns 0 and
    // 1.
    int i = 0;
    for (const auto& b : boxes) {
        ig->addWidget(new QLabel(QString::fromLatin1(b.caption), info), i / 2, (i % 2) * 2);
        ig->addWidget(edit(*b.box, b.name), i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    ig->setColumnStretch(1, 1);
    ig->setColumnStretch(3, 1);
    root->addWidget(info);
    // The address: civil status and street on one line, barangay, town and zip code on the next.
    auto* address = new QGroupBox(this);
    auto* ag = new QGridLayout(address);
    ag->addWidget(new QLabel(QStringLiteral("Civil Status :"), address), 0, 0);
    ag->addWidget(edit(txtCivilStatus, "txtCivilStatus"), 0, 1);
    ag->addWidget(new QLabel(QStringLiteral("St./House No."), address), 0, 2);
    ag->addWidget(edit(txtHouse, "txtHouse"), 0, 3, 1, 3);
    ag->addWidget(new QLabel(QStringLiteral("Barangay"), address), 1, 0);
    ag->addWidget(edit(txtBarangay, "txtBarangay"), 1, 1);
    ag->addWidget(new QLabel(QStringLiteral("Town/Province"), address), 1, 2);
    ag->addWidget(edit(txtTown, "txtTown"), 1, 3);
    // The town button is given no connection here, and its width is the advance of "..." plus 16
    // pixels.
    auto* cmdTown = new QPushButton(QStringLiteral("..."), address);
    cmdTown->setObjectName(QStringLiteral("cmdTown"));
    cmdTown->setAutoDefault(false);
    cmdTown->setFixedWidth(cmdTown->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    ag->addWidget(cmdTown, 1, 4);
    ag->addWidget(edit(txtZipCode, "txtZipCode"), 1, 5);
    txtZipCode->setMaximumWidth(modGlobal::TwipsToPixels(1200));
    ag->setColumnStretch(1, 1);
    ag->setColumnStretch(3, 2);
    root->addWidget(address);

    tabMain = new QTabWidget(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    auto* slips = new QWidget;
    auto* sl = new QHBoxLayout(slips);
    auto* list = new QGroupBox(QStringLiteral("Charge Slips"), slips);
    list->setObjectName(QStringLiteral("fraExams"));
    auto* ll = new QVBoxLayout(list);
    grdExams = formGrid(list, "grdExams");
    ll->addWidget(grdExams);
    sl->addWidget(list, 1);
    // The date and the time of day, for the user to look at or pick: nothing of the form reads them.
    auto* when = new QGroupBox(QStringLiteral("&Date/Time"), slips);
    when->setObjectName(QStringLiteral("fraDateTime"));
    auto* wl = new QVBoxLayout(when);
    dtpDate = new DateBox(when, DateBox::Kind::Date);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpTime = new DateBox(when, DateBox::Kind::Time);
    dtpTime->setObjectName(QStringLiteral("dtpTime"));
    wl->addWidget(dtpDate);
    wl->addWidget(dtpTime);
    wl->addStretch();
    sl->addWidget(when);
    tabMain->addTab(slips, QStringLiteral("&List of Patient's Requests"));
    auto* details = new QWidget;
    auto* dl = new QVBoxLayout(details);
    auto* lists = new QHBoxLayout;
    cboDialysis = new QComboBox(details);
    cboDialysis->setObjectName(QStringLiteral("cboDialysis"));
    cboTransplant = new QComboBox(details);
    cboTransplant->setObjectName(QStringLiteral("cboTransplant"));
    lists->addWidget(new QLabel(QStringLiteral("Dialysis"), details));
    lists->addWidget(cboDialysis);
    lists->addWidget(new QLabel(QStringLiteral("Transplant"), details));
    lists->addWidget(cboTransplant);
    lists->addStretch();
    dl->addLayout(lists);
    auto* requested = new QGroupBox(QStringLiteral("Exams Requested"), details);
    auto* rl = new QVBoxLayout(requested);
    grdRequests = formGrid(requested, "grdRequests");
    rl->addWidget(grdRequests);
    dl->addWidget(requested);
    tabMain->addTab(details, QStringLiteral("&Request Details"));
    // These two pages are empty and are disabled again by Form_Load at every load.
    tabMain->addTab(new QWidget, QStringLiteral("Re&quests for Cytology Exam"));
    tabMain->addTab(new QWidget, QStringLiteral("A&natomic and Clinical Pathology"));
    root->addWidget(tabMain, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdPrint = new QPushButton(QStringLiteral("&Print Request Form"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    root->addLayout(buttons);
    // Print and double-click run inside platform::inSession. Close only rejects, which goes
    // through done() and clears the two dates.
    connect(cmdPrint, &QPushButton::clicked, this, platform::inSession([this] { cmdPrint_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdExams, &QTableWidget::cellDoubleClicked, this,
            platform::inSession([this](int row, int) { grdExams_DblClick(row); }));
    // The designed 9810 by 7965 twips, widened where the workstation's font needs it so that no
    // box or tab caption is cut.
    resize(std::max(modGlobal::TwipsToPixels(9810), 860), std::max(modGlobal::TwipsToPixels(7965), 640));
}

// Show events from the window system are ignored. Each show from the program counts an opening and
// runs the load and first activation with m_showing set, so a close asked for meanwhile is
// deferred by closeOnceShown.
void frmRequestForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    ++m_openings;
    m_showing = true;
    const auto shown = qScopeGuard([this] { m_showing = false; });
    platform::runInSession([this] {
        try {
            // A failed load is reported, and activation still follows.
            Form_Load();
        } catch (const platform::DatabaseError& e) {
            platform::showError(e.description());
        }
        // The first activation runs here: where the window system does not make the new window
        // active (no window manager), it would not run at all.
        Form_Activate();
    });
}

void frmRequestForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Only activation changes of a visible window matter.
    if (event->type() != QEvent::ActivationChange || !isVisible()) return;
    if (isActiveWindow()) {
        // On becoming active, the rows are read again only if the window was left for another real
        // window.
        if (m_awaitingActivation) platform::runInSession([this] { Form_Activate(); });
        return;
    }
    // A message box is no window of its own: coming back from one reads nothing again (and an
    // error shown by the read itself does not start it over).
    QWidget* now = QApplication::activeWindow();
    if (now && now != this && !qobject_cast<QMessageBox*>(now)) m_awaitingActivation = true;
}

// The waiting flag is cleared before the read, so each further read needs a new return from
// another window.
void frmRequestForm::Form_Activate() {
    m_awaitingActivation = false;
    try {
        LoadRequestDetails();
    } catch (const platform::DatabaseError& e) {
        // The reason is kept. When the caller's flag is set and RequestRowsUnread() reports true,
        // the window closes quietly instead of showing the error.
        m_unreadReason = e.description();
        if (m_callerSaysUnread && RequestRowsUnread()) {
            closeOnceShown();
            return;
        }
        platform::showError(e.description());
    }
}

// Outside showEvent the close happens at once. During showEvent it is posted to the next
// event-loop turn, and the captured opening count drops it if the window was reopened in between
// or is no longer visible.
void frmRequestForm::closeOnceShown() {
    if (!m_showing) {
        close();
        return;
    }
    QTimer::singleShot(0, this, [this, opening = m_openings] {
        if (opening == m_openings && isVisible()) close();
    });
}

// Every way out clears both dates, so a later report is not built with this opening's birth or
// admission date.
void frmRequestForm::done(int result) {
    m_birthDate = QDate();
    m_admDate = QDate();
    QDialog::done(result);
}

void frmRequestForm::Form_Load() {
    charging::FillTransplantDialysisLists(*cboTransplant, *cboDialysis);
    tabMain->setTabEnabled(2, false);
    tabMain->setTabEnabled(3, false);
    // Each opening starts from its own values: no button state, rows or diagnosis of an earlier
    // opening reaches this one's form.
    cmdPrint->setText(QStringLiteral("&Print Request Form"));
    cmdPrint->setStyleSheet({});
    grdExams->clear();
    grdExams->setRowCount(0);
    grdRequests->clear();
    grdRequests->setRowCount(0);
    m_diagnosis.clear();
    const QDateTime now = platform::environment().now();
    dtpDate->setDate(now.date());
    dtpTime->setTime(now.time());
    // The same procedure is called with "0" and no slip number for the slip list, and with "1" and
    // a slip number for request rows.
    platform::Recordset rs = db().call(QStringLiteral("Lab_Get_RequestFormInfo"), {m_idNumber, QString(), QStringLiteral("0")});
    if (!rs.eof()) bind(grdExams, rs, kSlipHeadings);
    // Column 0 is kept narrow, columns 1 and 2 are shown, and columns 3 to 12 are hidden when the
    // result has them.
    widths(grdExams, {500, 3000, 4000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}

// A missing item yields an empty string, so reading row 0 of an empty grid returns empty text
// rather than failing.
QString frmRequestForm::cell(int row, int col) const {
    const QTableWidgetItem* item = grdRequests->item(row, col);
    return item ? item->text() : QString();
}

void frmRequestForm::FormatRequestGrid() {
    // Columns 1 to 4 and 6 are shown, and 5 and 7 to 11 are hidden. Column 12 lies beyond the list
    // and keeps its state.
    widths(grdRequests, {500, 1500, 1000, 3000, 1000, 0, 2000, 0, 0, 0, 0, 0});
    const QString printed = cell(0, 12);
    // Row 0's printed flag "Y" or "D" switches the button to the re-print caption and colour.
    if (printed == QLatin1String("Y") || printed == QLatin1String("D")) {
        cmdPrint->setText(kReprint);
        cmdPrint->setStyleSheet(kDuplicateColour);
    }
}

void frmRequestForm::LoadRequestDetails() {
    // m_requestRowsAsked is set before the call and m_requestRowsRead only after it returns, so a
    // call that throws leaves the rows asked for but not read.
    m_requestRowsAsked = true;
    platform::Recordset rs = db().call(QStringLiteral("Lab_Get_RequestFormInfo"), {m_idNumber, m_csNumber, QStringLiteral("1")});
    m_requestRowsRead = true;
    // No rows for the slip: the message is shown and the window closes, deferred while it is still
    // being shown.
    if (rs.eof()) {
        platform::msgBox(QStringLiteral("Sorry, but you cannot print requests with result."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QStringLiteral("Request with Result cannot be printed"));
        closeOnceShown();
        return;
    }
    bind(grdRequests, rs, kRequestHeadings);
    FormatRequestGrid();
    tabMain->setCurrentIndex(1);
    txtCSNum->setText(m_csNumber);
    // This is the only place that re-enables the button StageRequestForm disables.
    cmdPrint->setEnabled(true);
}

// The clicked row's slip and O.R. numbers are shown and that slip's rows are loaded. m_csNumber is
// not changed here, and LoadRequestDetails, which printing calls afterwards, reads m_csNumber.
void frmRequestForm::grdExams_DblClick(int row) {
    auto text = [this, row](int col) { return grdExams->item(row, col) ? grdExams->item(row, col)->text() : QString(); };
    txtCSNum->setText(text(1));
    txtRefNum->setText(text(2));
    platform::Recordset rs = db().call(QStringLiteral("Lab_Get_RequestFormInfo"), {m_idNumber, txtCSNum->text(), QStringLiteral("1")});
    if (!rs.eof()) {
        bind(grdRequests, rs, kRequestHeadings);
    } else {
        // The rows of the slip shown before are not this slip's: printing them under its number
        // would put another slip's exams on its form.
        grdRequests->setRowCount(0);
    }
    FormatRequestGrid();
    tabMain->setCurrentIndex(1);
}

bool frmRequestForm::duplicate() const { return cmdPrint->text() == kReprint; }

void frmRequestForm::cmdPrint_Click() {
    try {
        bool print = true;
        // The question is asked only while the button carries the re-print caption.
        if (duplicate())
            print = platform::msgBox(QStringLiteral("A duplicate copy of this request form has already been printed.\r\n"
                                                    "Are you sure you would like to produce another copy?"),
                                     platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                                     QStringLiteral("Request With Duplicate Copy")) == platform::MsgResult::Yes;
        if (print) StageRequestForm();
        // The rows are reloaded even when the duplicate was declined, which also refreshes the
        // printed flag and the button.
        LoadRequestDetails();
    } catch (const platform::DatabaseError& e) {
        platform::showError(e.description());
    }
}

bool frmRequestForm::StageRequestForm() {
    // With no rows the print is refused with a message, and the button stays enabled.
    if (grdRequests->rowCount() == 0) {
        platform::msgBox(QStringLiteral("There are no request rows to print for charge slip ") + txtCSNum->text() +
                             QStringLiteral("."),
                         platform::MsgButtons::OK, platform::MsgIcon::Information);
        return false;
    }
    cmdPrint->setEnabled(false);
    const QString employee = currentUser().Employeecode();
    platform::Connection& conn = db();
    // The user's earlier staged rows are removed before the transaction starts.
    conn.call(QStringLiteral("Lab_CleanUp_tbLabRequestForm"), {employee});
    const QString requestType = vb::Trim(cell(0, 4)).toUpper();
    // last is the final row index; its columns feed the report call and the log line.
    const int last = grdRequests->rowCount() - 1;
    try {
        // All rows are saved in one transaction. An error on any row skips the commit and returns
        // false before anything is printed or logged.
        platform::Transaction tx(conn);
        for (int r = 0; r <= last; ++r)
            conn.call(QStringLiteral("Lab_SaveRequestForm"),
                      {QStringLiteral("LB"), cell(r, 2), cell(r, 5), employee, cell(r, 1), cell(r, 9), cell(r, 4),
                       cell(r, 10), cell(r, 11), QString(), QString(), QString(), txtCSNum->text()});
        tx.commit();
    } catch (const platform::DatabaseError& e) {
        platform::msgBox(e.description(), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return false;
    }
    PrintRequestForm(requestType, cell(last, 1));
    modGlobal::LogUserAction(employee, cmdPrint->text() + u' ' + txtCSNum->text() + u'-' + cell(last, 11));
    return true;
}

QString frmRequestForm::PatientTypeText(const QString& idNumber) {
    // A number that passes HasNumericSuffix is an in-patient before the T checks run. Otherwise a
    // leading T with a final C on the untrimmed number reads as regular cash basis, a leading T
    // alone as cash basis, and anything else as a regular patient.
    const QString trimmed = vb::Trim(idNumber);
    if (modGlobal::HasNumericSuffix(trimmed)) return QStringLiteral("IN-PATIENT");
    if (trimmed.startsWith(u'T') && idNumber.endsWith(u'C')) return QStringLiteral("REGULAR-PATIENT CASH BASIS");
    if (trimmed.startsWith(u'T')) return QStringLiteral("CASH BASIS");
    return QStringLiteral("REGULAR-PATIENT");
}

// The report receives these 22 values by position, with the second left empty, so their order
// cannot change on this side alone.
QVariantList frmRequestForm::ReportParameters(const QString& requestType, const QString& requestDate) const {
    return {G().gstrAddress,      QString(),           txtHospNum->text(),     txtAdmNum->text(),
            txtPatientName->text(), txtAge->text(),     txtSex->text(),         txtRoomNum->text(),
            txtRoomClass->text(), txtRefNum->text(),    requestType,            cboTransplant->currentText(),
            cboDialysis->currentText(), txtPhysician->text(), PatientTypeText(txtAdmNum->text()),
            m_birthDate,          m_diagnosis,          m_admDate,              txtCivilStatus->text(),
            currentUser().Employeecode(), requestDate,  txtCSNum->text()};
}

void frmRequestForm::PrintRequestForm(const QString& requestType, const QString& requestDate) {
    platform::Recordset rs = db().call(QStringLiteral("laboratory..Lab_reprint_forPHIC"), {txtAdmNum->text()});
    // The diagnosis is read by admission number before the parameters are built, so this print's
    // report carries it; it is empty when no row is found.
    m_diagnosis = rs.eof() ? QString() : rs.text(QStringLiteral("admDiagnosis"));
    // The report is shown only when it opened.
    if (modGlobal::OpenCrystalReport(platform::environment().programFolder() + QStringLiteral("\\LabRequestForm.rpt"),
                                     QStringLiteral("LABORATORY"), ReportParameters(requestType, requestDate)))
        modGlobal::ShowCrystalReport(false, QStringLiteral("LABORATORY REQUEST FORM"), false);
}

void frmRequestForm::PrintChargeSlip() {
    // Shows the charge slip of the admission and slip numbers on the form under the outpatient
    // caption; nothing in this file calls it.
    charging::ShowChargeSlip(txtAdmNum->text(), txtCSNum->text(), QStringLiteral("Outpatient Chargeslip"));
}

}  // namespace lab
