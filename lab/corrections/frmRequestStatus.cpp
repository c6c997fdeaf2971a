/*
 * Browses laboratory requests for a period, an optional last name and a section, and from a chosen
 * row prints its request form or starts its cancellation. Each programmatic show runs Form_Load,
 * which sets both dates to the server's date and fills the section list; a search calls
 * Lab_RequestStatus and fills the grid with each field shifted one column right, leaving column 0
 * as a marker painted by the row's status code. Clicking a row copies its cells into ten detail
 * labels and enables Print and Revoke by its status; any text change, row change or new search
 * clears them again. grdRequest_MouseDown sets m_popUpShown, which the right-click handler reads
 * to decide whether the pop-up menu opens.
 */
#include "lab/corrections/frmRequestStatus.h"

#include "lab/requests/frmSearchRequestForm.h"
#include "lab/shared/datebox.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shell/modShell.h"
#include "platform/components.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/record.h"
#include "platform/vb.h"

#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QShowEvent>
#include <QVBoxLayout>

#include <stdexcept>

namespace lab {
namespace {

// Three parallel arrays indexed by detail row 0 to 9: the caption, the text shown before any
// search, and the label's object name.
const char* const kStatusCaptions[10] = {"Patient Name", "Admission # ", "Room",      "Hospital # ",    "Birthdate",
                                   "Age",          "Sex",          "Procedure", "Charge Slip #", "Doctor"};
const char* const kStatusPlaceholders[10] = {"<Name>", "<Adm. No.>", "<Room>",      "<Hosp. No.>",      "<Bdate>",
                                       "<Age>",  "<Sex>",      "<Procedure>", "<Charge Slip #>", "<Doctor>"};
const char* const kStatusDetailNames[10] = {"lblName",  "lblAdmNo", "lblRoom",      "lblHospNo",     "lblBdate",
                                      "lblAge",   "lblSex",   "lblProcedure", "lblChargeSlip", "lblDoctor"};
// The grid columns each detail shows (the doctor is looked up by the code in column 9).
const int kStatusDetailColumns[9] = {frmRequestStatus::kPatientName, frmRequestStatus::kAdmission, frmRequestStatus::kRoom,
                               frmRequestStatus::kHospNum,     frmRequestStatus::kBirthDate, frmRequestStatus::kAge,
                               frmRequestStatus::kSex,         frmRequestStatus::kItemDescription,
                               frmRequestStatus::kChargeSlip};
// Column widths in twips, by grid column; 0 hides a column, and any column past the end of this
// list is hidden as well.
const QVector<int> kStatusWidths = {500, 1000, 1000, 3000, 1000, 3500, 1500, 0};
// The rights letters that open the cancellation window, here as from the main window's F8.
const char* const kStatusRevokeRights = "AEDJ";

// Database errors give their own description; any other exception gives its what() text as UTF-8.
QString statusFailure(const std::exception& e) {
    auto* d = dynamic_cast<const platform::DatabaseError*>(&e);
    return d ? d->description() : QString::fromUtf8(e.what());
}

}  // namespace

frmRequestStatus& frmRequestStatus::instance() {
    return runWindow<frmRequestStatus>([] { return new frmRequestStatus(); });
}

// The code is trimmed before matching, so " V" and "V" get the same colour; any code other than X,
// W, V or R gives an invalid QColor, which the callers take as "no colour".
QColor frmRequestStatus::StatusColour(const QString& code) {
    const QString c = vb::Trim(code);
    if (c == QLatin1String("X")) return QColor(192, 192, 255);
    if (c == QLatin1String("W")) return QColor(255, 128, 255);
    if (c == QLatin1String("V")) return QColor(128, 255, 128);
    if (c == QLatin1String("R")) return QColor(255, 192, 128);
    return {};
}

frmRequestStatus::frmRequestStatus() {
    setObjectName(QStringLiteral("frmRequestStatus"));
    setWindowTitle(QStringLiteral("Check the Status of Laboratory Requests"));
    auto* root = new QVBoxLayout(this);

    auto* fraSearch = new QGroupBox(QStringLiteral("Refine your search..."), this);
    auto* sg = new QGridLayout(fraSearch);
    sg->addWidget(new QLabel(QStringLiteral("Last Name"), fraSearch), 0, 0);
    txtSearch = new QLineEdit(fraSearch);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    sg->addWidget(txtSearch, 0, 1, 1, 3);
    cmdSearch = new QPushButton(QStringLiteral("..."), fraSearch);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    sg->addWidget(cmdSearch, 0, 4);
    sg->addWidget(new QLabel(QStringLiteral("Show all requests processed..."), fraSearch), 1, 0);
    cmdToday = new QPushButton(QStringLiteral("TODAY"), fraSearch);
    cmdToday->setObjectName(QStringLiteral("cmdToday"));
    cmdYesterday = new QPushButton(QStringLiteral("YESTERDAY"), fraSearch);
    cmdYesterday->setObjectName(QStringLiteral("cmdYesterday"));
    sg->addWidget(cmdToday, 1, 1);
    sg->addWidget(cmdYesterday, 1, 2);
    sg->addWidget(new QLabel(QStringLiteral("Show all requests processed from..."), fraSearch), 2, 0);
    dtStartDate = new DateBox(fraSearch);
    dtStartDate->setObjectName(QStringLiteral("dtStartDate"));
    DTEndDate = new DateBox(fraSearch);
    DTEndDate->setObjectName(QStringLiteral("DTEndDate"));
    sg->addWidget(dtStartDate, 2, 1);
    sg->addWidget(new QLabel(QStringLiteral("to"), fraSearch), 2, 2, Qt::AlignCenter);
    sg->addWidget(DTEndDate, 2, 3);
    sg->addWidget(new QLabel(QStringLiteral("By section.."), fraSearch), 3, 0);
    cmbSection = new QComboBox(fraSearch);
    cmbSection->setObjectName(QStringLiteral("cmbSection"));
    sg->addWidget(cmbSection, 3, 1, 1, 3);
    // With auto-default off, Enter in the last-name box reaches returnPressed and runs the search
    // instead of pressing a button.
    for (QPushButton* b : {cmdSearch, cmdToday, cmdYesterday}) b->setAutoDefault(false);

    auto* middle = new QHBoxLayout;
    middle->addWidget(fraSearch);
    auto* details = new QGridLayout;
    // Each detail row is a caption and a sunken label; lblDetails[i] lines up with the three
    // arrays at the same index.
    for (int i = 0; i < 10; ++i) {
        details->addWidget(new QLabel(QString::fromLatin1(kStatusCaptions[i]), this), i, 0);
        lblDetails[i] = new QLabel(QString::fromLatin1(kStatusPlaceholders[i]), this);
        lblDetails[i]->setObjectName(QString::fromLatin1(kStatusDetailNames[i]));
        lblDetails[i]->setFrameShape(QFrame::Panel);
        lblDetails[i]->setFrameShadow(QFrame::Sunken);
        details->addWidget(lblDetails[i], i, 1);
    }
    // The column is at least as wide as it always was; a detail longer than that widens it (a minimum
    // of the labels' own would let the layout cut a long procedure's name to it).
    details->setColumnMinimumWidth(1, modGlobal::TwipsToPixels(3000));
    middle->addLayout(details, 1);
    root->addLayout(middle);

    grdRequest = new QTableWidget(this);
    grdRequest->setObjectName(QStringLiteral("grdRequest"));
    // Read-only grid with whole-row, single selection, so currentRow names the one request the
    // buttons act on.
    grdRequest->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRequest->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRequest->setSelectionMode(QAbstractItemView::SingleSelection);
    // Right clicks are routed to the customContextMenuRequested handler below instead of a default
    // menu.
    grdRequest->setContextMenuPolicy(Qt::CustomContextMenu);
    grdRequest->verticalHeader()->hide();
    grdRequest->setMinimumSize(modGlobal::TwipsToPixels(11500), modGlobal::TwipsToPixels(3500));
    root->addWidget(grdRequest, 1);
    mnuPopUp = new QMenu(this);
    mnuPopUp->setObjectName(QStringLiteral("mnuPopUp"));
    // The pop-up's only action, wired to the same cmdPrint_Click as the Print button.
    QAction* printing = mnuPopUp->addAction(QStringLiteral("Request Form Printing"));
    printing->setObjectName(QStringLiteral("mnuRequestFormPrinting"));

    auto* bottom = new QHBoxLayout;
    // Swatches take their colour from StatusColour, so the legend matches the grid markers; any
    // code that is not X, W or V is labelled "Cancelled", which here is R.
    for (const char* code : {"X", "W", "V", "R"}) {
        auto* swatch = new QLabel(this);
        swatch->setFixedSize(modGlobal::TwipsToPixels(300), modGlobal::TwipsToPixels(200));
        swatch->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid gray; }")
                                  .arg(StatusColour(QString::fromLatin1(code)).name()));
        bottom->addWidget(swatch);
        const QString legend = QString::fromLatin1(code) == QLatin1String("X")   ? QStringLiteral("Processed")
                               : QString::fromLatin1(code) == QLatin1String("W") ? QStringLiteral("With Result")
                               : QString::fromLatin1(code) == QLatin1String("V") ? QStringLiteral("Result Released / Verified")
                                                                                 : QStringLiteral("Cancelled");
        bottom->addWidget(new QLabel(legend, this));
    }
    bottom->addStretch();
    cmdRevoke = new QPushButton(QStringLiteral("Revoke"), this);
    cmdRevoke->setObjectName(QStringLiteral("cmdRevoke"));
    cmdPrint = new QPushButton(QStringLiteral("Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdExit = new QPushButton(QStringLiteral("&Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    for (QPushButton* b : {cmdRevoke, cmdPrint, cmdExit}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    root->addLayout(bottom);
    // Both stay disabled until a row click finds a request they may act on.
    cmdRevoke->setEnabled(false);
    cmdPrint->setEnabled(false);

    // Typed apostrophes become backticks, keeping the cursor where it was; textEdited fires only
    // on user edits, so the setText here does not call this handler again.
    connect(txtSearch, &QLineEdit::textEdited, this, platform::inSession([this](const QString& text) {
        if (!text.contains(u'\'')) return;
        const int at = txtSearch->cursorPosition();
        txtSearch->setText(QString(text).replace(u'\'', u'`'));
        txtSearch->setCursorPosition(at);
    }));
    // Any change to the name, including the apostrophe swap, empties the details and disables both
    // buttons.
    connect(txtSearch, &QLineEdit::textChanged, this, platform::inSession([this] { ClearRequestDetails(); }));
    connect(txtSearch, &QLineEdit::returnPressed, this, platform::inSession([this] { LoadRequestStatus(); }));
    connect(cmdSearch, &QPushButton::clicked, this, platform::inSession([this] { LoadRequestStatus(); }));
    connect(cmdToday, &QPushButton::clicked, this, platform::inSession([this] { cmdToday_Click(); }));
    connect(cmdYesterday, &QPushButton::clicked, this, platform::inSession([this] { cmdYesterday_Click(); }));
    // Moving to another row empties the details first; a click then refills them through
    // grdRequest_Click.
    connect(grdRequest, &QTableWidget::currentCellChanged, this,
            platform::inSession([this] { ClearRequestDetails(); }));
    connect(grdRequest, &QTableWidget::cellPressed, this, platform::inSession([this] { grdRequest_MouseDown(false); }));
    connect(grdRequest, &QTableWidget::cellClicked, this, platform::inSession([this] { grdRequest_Click(); }));
    connect(grdRequest, &QTableWidget::cellDoubleClicked, this, platform::inSession([this] { grdRequest_DblClick(); }));
    // A right click on a row makes that row current and runs grdRequest_MouseDown(true); the menu
    // opens only if that call set m_popUpShown, so never for a cancelled (R) row. Clicks below the
    // last row do nothing.
    connect(grdRequest, &QWidget::customContextMenuRequested, this, platform::inSession([this](const QPoint& at) {
        const int row = grdRequest->rowAt(at.y());
        if (row < 0) return;
        grdRequest->setCurrentCell(row, 0);
        grdRequest_MouseDown(true);
        if (m_popUpShown) mnuPopUp->exec(grdRequest->viewport()->mapToGlobal(at));
    }));
    connect(printing, &QAction::triggered, this, platform::inSession([this] { cmdPrint_Click(); }));
    connect(cmdPrint, &QPushButton::clicked, this, platform::inSession([this] { cmdPrint_Click(); }));
    connect(cmdRevoke, &QPushButton::clicked, this, platform::inSession([this] { cmdRevoke_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::close);
}

// Spontaneous shows come from the window system, such as restoring the window after minimising it,
// and do not reload.
void frmRequestStatus::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each opening starts afresh, as the window did when it was loaded again.
    if (!event->spontaneous()) platform::runInSession([this] { Form_Load(); });
}

// Failures of the date or the section query are reported, yet the grid is still reset and the
// details cleared, since those steps follow the try block.
void frmRequestStatus::Form_Load() {
    try {
        const QDate today = modGlobal::GetServerDate().date();
        dtStartDate->setDate(today);
        DTEndDate->setDate(today);
        cmbSection->clear();
        cmbSection->addItem(QStringLiteral("All Sections"));
        platform::Recordset rs = db().query(
            QStringLiteral("select Labsectionid as [ID], labsection as [Section]  from Build_file..tbcolabsection"), {});
        for (; !rs.eof(); rs.moveNext())
            cmbSection->addItem(rs.text(QStringLiteral("ID")) + QStringLiteral(". ") +
                                vb::ProperCase(rs.text(QStringLiteral("Section"))));
        cmbSection->setCurrentIndex(0);
    } catch (const std::exception& e) {
        platform::msgBox(statusFailure(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
    SetUpRequestGrid();
    grdRequest->setRowCount(0);
    ClearRequestDetails();
    // The placeholders go back only after ClearRequestDetails, which would otherwise empty them.
    for (int i = 0; i < 10; ++i) lblDetails[i]->setText(QString::fromLatin1(kStatusPlaceholders[i]));
}

// "All Sections" (index 0) or no selection gives "", meaning every section; otherwise the trimmed
// text before the first dot, e.g. "7. Serology" gives "7", and text without a dot is returned
// whole.
QString frmRequestStatus::SelectedSectionID() const {
    if (cmbSection->currentIndex() <= 0) return {};
    const QString entry = cmbSection->currentText();
    return vb::Trim(entry.left(entry.indexOf(u'.') < 0 ? entry.size() : entry.indexOf(u'.')));
}

void frmRequestStatus::SetUpRequestGrid() {
    // clear removes every item and header label, so the header labels are set again after it.
    grdRequest->clear();
    grdRequest->setColumnCount(kColumns);
    grdRequest->setHorizontalHeaderLabels({QString(), QStringLiteral("Hospital #"), QStringLiteral("Admission #"),
                                           QStringLiteral("Patient Name"), QStringLiteral("Item ID"),
                                           QStringLiteral("Item Description"), QStringLiteral("Transaction Date")});
    // Applies kStatusWidths: each column is hidden when its width is 0 or it has no entry, and
    // sized from twips otherwise.
    for (int c = 0; c < kColumns; ++c) {
        const int twips = c < kStatusWidths.size() ? kStatusWidths[c] : 0;
        grdRequest->setColumnHidden(c, twips == 0);
        if (twips > 0) grdRequest->setColumnWidth(c, modGlobal::TwipsToPixels(twips));
    }
    grdRequest->setEnabled(true);
}

void frmRequestStatus::LoadRequestStatus() {
    // The period searched is the one the boxes show: a text that is no date is named, nothing searched.
    if (!DatesAccepted({dtStartDate, DTEndDate}, windowTitle())) return;
    try {
        // Both dates go to the procedure as MM/dd/yyyy text.
        const QString start = dtStartDate->date().toString(QStringLiteral("MM/dd/yyyy"));
        const QString end = DTEndDate->date().toString(QStringLiteral("MM/dd/yyyy"));
        // Disabled before the query so a row from the previous search cannot be printed or revoked
        // while the grid is refilled.
        cmdRevoke->setEnabled(false);
        cmdPrint->setEnabled(false);
        const QString section = SelectedSectionID();
        platform::Recordset rs = db().call(QStringLiteral("Laboratory..Lab_RequestStatus"),
                                           {start, end, txtSearch->text(), section});
        SetUpRequestGrid();
        // No rows: the grid that SetUpRequestGrid had just enabled is emptied and disabled.
        if (rs.eof()) {
            grdRequest->setRowCount(0);
            grdRequest->setEnabled(false);
            return;
        }
        // Signals stay blocked for the rest of the try block, so filling the grid and clearing the
        // current cell raise no currentCellChanged or click handling.
        const QSignalBlocker quiet(grdRequest);
        // The row count comes from recordCount, and the loop then returns to the first record with
        // moveFirst.
        grdRequest->setRowCount(rs.recordCount());
        int row = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row) {
            grdRequest->setItem(row, 0, new QTableWidgetItem);
            // Field c goes to grid column c+1, e.g. field 0 to "Hospital #"; fields that would
            // land past the last column are dropped.
            for (int c = 0; c < rs.fieldCount() && c + 1 < kColumns; ++c)
                grdRequest->setItem(row, c + 1, new QTableWidgetItem(rs.text(c)));
        }
        ColourRequestRows();
        // No current row after a search, so the details stay empty and the buttons disabled until
        // the user clicks a row.
        grdRequest->setCurrentCell(-1, -1);
    } catch (const std::exception& e) {
        platform::msgBox(statusFailure(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
}

// Paints the column-0 marker of each row that has both a marker and a status cell; a status code
// StatusColour does not know leaves the marker unpainted.
void frmRequestStatus::ColourRequestRows() {
    for (int row = 0; row < grdRequest->rowCount(); ++row) {
        QTableWidgetItem* marker = grdRequest->item(row, 0);
        const QTableWidgetItem* status = grdRequest->item(row, kStatus);
        if (!marker || !status) continue;
        const QColor colour = StatusColour(status->text());
        if (colour.isValid()) marker->setBackground(colour);
    }
}

// Both dates become the server's date and the search runs; if the server date cannot be read, the
// failure is reported and no search runs.
void frmRequestStatus::cmdToday_Click() {
    try {
        const QDate today = modGlobal::GetServerDate().date();
        dtStartDate->setDate(today);
        DTEndDate->setDate(today);
    } catch (const std::exception& e) {
        platform::msgBox(statusFailure(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    LoadRequestStatus();
}

void frmRequestStatus::cmdYesterday_Click() {
    try {
        // One day before the server's date, used for both ends of the period.
        const QDate yesterday = modGlobal::GetServerDate().date().addDays(-1);
        dtStartDate->setDate(yesterday);
        DTEndDate->setDate(yesterday);
    } catch (const std::exception& e) {
        platform::msgBox(statusFailure(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    LoadRequestStatus();
}

// Text of `column` in the current row, or "" when no row is current or the cell has no item.
QString frmRequestStatus::cell(int column) const {
    const int row = grdRequest->currentRow();
    const QTableWidgetItem* item = row >= 0 ? grdRequest->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

QString frmRequestStatus::currentStatus() const { return vb::Trim(cell(kStatus)); }

// Empties all ten labels (placeholders included) and disables Print and Revoke.
void frmRequestStatus::ClearRequestDetails() {
    for (QLabel* l : lblDetails) l->clear();
    cmdPrint->setEnabled(false);
    cmdRevoke->setEnabled(false);
}

void frmRequestStatus::grdRequest_Click() {
    if (grdRequest->currentRow() < 0) return;
    try {
        // The first nine labels copy their grid columns through kStatusDetailColumns; the doctor
        // label is cleared and filled below.
        for (int i = 0; i < 9; ++i) lblDetails[i]->setText(cell(kStatusDetailColumns[i]));
        lblDetails[9]->clear();
        const QString doctor = vb::Trim(cell(kDoctor));
        const auto& search = G().gobjCodeSearch;
        // The doctor's name is looked up only when the row has a doctor code and the shared code
        // search exists; a code it does not find leaves the label empty.
        if (!doctor.isEmpty() && search) {
            search->setSearchMode(true);
            if (search->SearchListing(doctor, platform::CodeSearch::Doctor)) {
                const platform::Record& d = search->DoctorRecord();
                lblDetails[9]->setText(QStringLiteral("DR. ") + d.text(QStringLiteral("FirstName")) + u' ' +
                                       d.text(QStringLiteral("MiddleName")) + u' ' + d.text(QStringLiteral("LastName")));
            }
        }
    } catch (const std::exception&) {
        // Any failure empties every detail and leaves both buttons disabled.
        ClearRequestDetails();
        return;
    }
    // Print needs status X and a charge slip; Revoke also needs an empty kRevokeLock cell, e.g. an
    // X row with a slip and no lock enables both, and the same row with a lock enables only Print.
    const bool processed = currentStatus() == QLatin1String("X") && !vb::Trim(cell(kChargeSlip)).isEmpty();
    cmdPrint->setEnabled(processed);
    cmdRevoke->setEnabled(processed && vb::Trim(cell(kRevokeLock)).isEmpty());
}

// Called with false on a mouse press and with true from the right-click handler; the flag is reset
// first, so it ends true only for a right click on a current row whose status is not R.
void frmRequestStatus::grdRequest_MouseDown(bool rightButton) {
    m_popUpShown = false;
    if (grdRequest->currentRow() < 0) return;
    if (currentStatus() == QLatin1String("R")) {
        cmdPrint->setEnabled(false);
        return;
    }
    cmdPrint->setEnabled(true);
    m_popUpShown = rightButton;
}

// Runs the print only when Print is enabled at the time of the double click.
void frmRequestStatus::grdRequest_DblClick() {
    if (cmdPrint->isEnabled()) cmdPrint_Click();
}

void frmRequestStatus::cmdPrint_Click() {
    if (grdRequest->currentRow() < 0) return;
    // A cancelled row is refused with a message even when reached through the pop-up menu.
    if (currentStatus() == QLatin1String("R")) {
        platform::msgBox(QStringLiteral("Cannot print cancelled transaction!"));
        return;
    }
    try {
        const QString number = cell(kChargeSlip);
        frmSearchRequestForm& search = frmSearchRequestForm::instance();
        search.txtCSNum->clear();
        search.txtORNum->clear();
        // Both boxes were cleared above, so only one is filled: a number starting "OR" after
        // trimming, in any case, goes to the OR box, e.g. "or1024"; any other goes to the
        // charge-slip box. The untrimmed text is what is set.
        if (vb::Trim(number).startsWith(QLatin1String("OR"), Qt::CaseInsensitive)) search.txtORNum->setText(number);
        else search.txtCSNum->setText(number);
        search.cmdSearch_Click();
    } catch (const std::exception& e) {
        // Print failures are written only to the debug output; the user sees no message.
        qDebug("Request form printing failed: %s", e.what());
    }
}

void frmRequestStatus::cmdRevoke_Click() {
    try {
        // The browser opens for everyone; the cancellation it leads to wants the same rights as the
        // main window's F8, asked when the user revokes.
        platform::CurrentUser& user = currentUser();
        bool allowed = false;
        // The user passes with any one of the letters A, E, D or J.
        for (const char* c = kStatusRevokeRights; *c; ++c) allowed = allowed || user.Have_Rights(QString(QLatin1Char(*c)));
        if (!allowed) {
            platform::msgBox(QStringLiteral("Access denied!"), platform::MsgButtons::OK, platform::MsgIcon::Information,
                             QStringLiteral("Unauthorized user"));
            return;
        }
        // The charge slip comes from its detail label, which grdRequest_Click filled from the
        // current row.
        const QString chargeSlip = lblDetails[8]->text();
        QWidget* cancellation = shell::windowInstance(QStringLiteral("frmCancellation"));
        if (!cancellation) {
            shell::ShowNotAvailable(QStringLiteral("Request Cancellation"));
            return;
        }
        G().gblnCancelRequest = true;
        // The method is found by name at run time; if the window has no invokable
        // LoadCancelRequest taking a QString, the throw below reports it and the grid is not
        // searched again.
        if (!QMetaObject::invokeMethod(cancellation, "LoadCancelRequest", Q_ARG(QString, chargeSlip)))
            throw std::logic_error("The cancellation window cannot load a charge slip (LoadCancelRequest).");
    } catch (const std::exception& e) {
        platform::msgBox(statusFailure(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    // Runs only after LoadCancelRequest was invoked; the new search disables both buttons and
    // clears the current row.
    LoadRequestStatus();
}

}  // namespace lab
