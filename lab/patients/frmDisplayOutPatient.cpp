/*
 * Runs a single modal list of out-patients, cash patients or communication entries, chosen by
 * `m_mode`, and lets the user pick a row. When the window hides after a pick, it writes that
 * patient or exam into whichever window is registered for the mode's target. The caller gets the
 * window from `instance()`, which loads it fresh, then sets mode, print mode and grid shape, then
 * calls `Show`. Typing in the search box relists through `Data_Displayer`, and moving in the grid
 * copies the row's first column back into the box. Enter or a double-click sets
 * `gblnDisplaySelected` and accepts, and `hideEvent` then runs `Form_Unload`, which looks the
 * row's second column up and writes it through a `DisplayerHost`. The shared flag
 * `gblnDisplayEventsOn` is switched off whenever the code itself changes the box or the grid, so
 * the signal handlers do not fire on those changes.
 */
#include "lab/patients/frmDisplayOutPatient.h"

#include "lab/patients/frmProcPosted.h"
#include "lab/patients/patients.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "platform/dialogs.h"
#include "platform/entrygrid.h"
#include "platform/vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace lab {

namespace {

// A function-local static, so the registry exists on first use whatever order the file-scope
// statics run in. Only the ledger is built in, and its entry gives nullptr while no ledger window
// exists.
std::map<DisplayerTarget, std::function<DisplayerHost*()>>& displayerHosts() {
    static std::map<DisplayerTarget, std::function<DisplayerHost*()>> hosts{
        {DisplayerTarget::Ledger,
         []() -> DisplayerHost* { return windowExists<frmProcPosted>() ? &frmProcPosted::instance() : nullptr; }}};
    return hosts;
}

DisplayerHost* displayerHostFor(DisplayerTarget target) {
    const auto it = displayerHosts().find(target);
    // An unknown target and an empty function both give nullptr, and every caller then writes
    // nothing.
    return it == displayerHosts().end() || !it->second ? nullptr : it->second();
}

void writeHostLabel(DisplayerHost& host, int index, const QString& text) {
    // A host without a label of that index is skipped without error.
    if (QLabel* label = host.displayerLabel(index)) label->setText(text);
}

// The out-patient entry window's patient boxes from a fetched patient: the ID box, then account,
// sex, age, name and hospital number; the ID box is locked and the window opens its next box.
void writeEntryPatient(DisplayerHost& host, const platform::Recordset& rs, const QString& id, const QString& name) {
    // An invalid or missing birth date leaves the age label empty instead of computing an age.
    const QDateTime born = patients::DateOf(rs.value(QStringLiteral("BirthDate")));
    // The ID box is filled first and only disabled after all labels are written;
    // `displayerPatientWritten` comes last, so the host moves on only once every box holds the
    // patient.
    if (QLineEdit* box = host.displayerIdBox()) box->setText(id);
    writeHostLabel(host, 0, rs.text(QStringLiteral("AccountNum")));
    writeHostLabel(host, 1, rs.text(QStringLiteral("Sex")));
    writeHostLabel(host, 2, born.isValid() ? modGlobal::ComputeAge(born.toString(QStringLiteral("MM/dd/yyyy"))) : QString());
    writeHostLabel(host, 3, name);
    writeHostLabel(host, 4, rs.text(QStringLiteral("HospNum")));
    if (QLineEdit* box = host.displayerIdBox()) box->setEnabled(false);
    host.displayerPatientWritten();
}

// The listing command of a mode, with the search text where it takes one.
platform::Recordset displayerListing(int mode, const QString& text) {
    // Mode 0 ignores the search text. Mode 3 searches cash patients, and every other mode,
    // including 1 and 4, searches the sub-registered OPD list.
    if (mode == 0) return db().call(QStringLiteral("laboratory..LAB_Get_CommunicationEntries"));
    if (mode == 3) return db().call(QStringLiteral("laboratory..sp_Search_CashPatient"), {text});
    return db().call(QStringLiteral("laboratory..sp_Search_SubRegisteredOPD"), {text});
}

// Registers this window as the `DisplayerWindowSetup` provider while this file's statics are
// initialized, so set-up code can reach it without naming the class.
const bool displayerRegistered = [] {
    modGlobal::setDisplayerWindowProvider([]() -> modGlobal::DisplayerWindowSetup& {
        return frmDisplayOutPatient::instance();
    });
    return true;
}();

}  // namespace

void setDisplayerHost(DisplayerTarget target, std::function<DisplayerHost*()> host) {
    // Overwrites any earlier entry for the target, the built-in ledger included; an empty function
    // makes the target resolve to nullptr.
    displayerHosts()[target] = std::move(host);
}

// For example, mode 4 with printMode gives RePrinting, mode 1 with forLedger and without printMode
// gives Ledger, and mode 1 without forLedger, like modes 0 and 3, gives OutpatientEntry.
DisplayerTarget displayerTargetOf(int mode, bool printMode, bool forLedger) {
    if (mode == 4 || (mode == 1 && forLedger))
        return printMode ? DisplayerTarget::RePrinting : DisplayerTarget::Ledger;
    return DisplayerTarget::OutpatientEntry;
}

frmDisplayOutPatient& frmDisplayOutPatient::instance() {
    (void)displayerRegistered;
    // `Form_Unload` clears `m_loaded` on each hide, so the next `instance()` reloads and clears
    // the window.
    auto& w = runWindow<frmDisplayOutPatient>([] { return new frmDisplayOutPatient(); });
    // Every preparation starts from a freshly loaded window.
    if (!w.m_loaded) w.Form_Load();
    return w;
}

frmDisplayOutPatient::frmDisplayOutPatient() {
    setObjectName(QStringLiteral("frmDisplayOutPatient"));
    setWindowTitle(QStringLiteral("Displayer Window"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);

    auto* band = new QWidget(this);
    auto* bandLayout = new QHBoxLayout(band);
    auto* icon = new QLabel(band);
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    lblTitle = new QLabel(band);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setFont(modGlobal::ReportFont(QStringLiteral("Tahoma"), 18, true));
    lblSTitle = new QLabel(band);  // the title's shadow: one band on this platform
    lblSTitle->setObjectName(QStringLiteral("lblSTitle"));
    lblSTitle->setFont(lblTitle->font());
    lblSTitle->hide();
    bandLayout->addWidget(icon);
    bandLayout->addWidget(lblTitle, 1);
    root->addWidget(band);

    auto* searchLine = new QHBoxLayout;
    txtSearchStr = new QLineEdit(this);
    txtSearchStr->setObjectName(QStringLiteral("txtSearchStr"));
    txtSearchStr->setStyleSheet(QStringLiteral("QLineEdit { background: #d4d0c8; }"));
    modGlobal::InstallUpperCaseTyping(txtSearchStr);
    // The search box and the grid both route their keys and the grid's focus-in through
    // `eventFilter`.
    txtSearchStr->installEventFilter(this);
    // The button captioned Cancel only rejects. It is not auto-default, so Enter in the dialog is
    // not turned into a click on it and is left to the event filter.
    cmdSearch = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setAutoDefault(false);
    searchLine->addWidget(txtSearchStr, 1);
    searchLine->addWidget(cmdSearch);
    root->addLayout(searchLine);

    fraTable = new QGroupBox(QStringLiteral("Patients Table"), this);
    fraTable->setObjectName(QStringLiteral("fraTable"));
    auto* tableLayout = new QVBoxLayout(fraTable);
    grdDispWindow = new QTableWidget(fraTable);
    grdDispWindow->setObjectName(QStringLiteral("grdDispWindow"));
    grdDispWindow->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDispWindow->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDispWindow->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDispWindow->verticalHeader()->hide();
    grdDispWindow->setMinimumSize(modGlobal::TwipsToPixels(9000), modGlobal::TwipsToPixels(4000));
    grdDispWindow->installEventFilter(this);
    tableLayout->addWidget(grdDispWindow);
    auto* countLine = new QHBoxLayout;
    countLine->addWidget(new QLabel(QStringLiteral("Total Patients Listed:"), fraTable));
    lblTotal = new QLabel(QStringLiteral("0"), fraTable);  // keeps its design text
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    countLine->addWidget(lblTotal);
    countLine->addStretch(1);
    tableLayout->addLayout(countLine);
    root->addWidget(fraTable, 1);

    auto* bottom = new QHBoxLayout;
    chkAutoSearch = new QCheckBox(QStringLiteral("AutoSearch"), this);
    chkAutoSearch->setObjectName(QStringLiteral("chkAutoSearch"));
    chkAutoSearch->setChecked(true);
    auto* tipIcon = new QLabel(this);
    tipIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    lblHelpTip = new QLabel(this);
    lblHelpTip->setObjectName(QStringLiteral("lblHelpTip"));
    bottom->addWidget(chkAutoSearch);
    bottom->addStretch(1);
    bottom->addWidget(tipIcon);
    bottom->addWidget(lblHelpTip);
    root->addLayout(bottom);

    connect(cmdSearch, &QPushButton::clicked, this, platform::inSession([this] { cmdSearch_Click(); }));
    connect(chkAutoSearch, &QCheckBox::toggled, this, platform::inSession([this] { chkAutoSearch_Click(); }));
    connect(grdDispWindow, &QTableWidget::cellDoubleClicked, this,
            platform::inSession([this] { grdDispWindow_DblClick(); }));
    connect(txtSearchStr, &QLineEdit::textChanged, this, platform::inSession([this] {
        // Relists on each edit only while events are on and AutoSearch is checked. `WriteToBox`
        // and `Form_Load` switch events off, so their text changes do not start a search.
        if (G().gblnDisplayEventsOn && chkAutoSearch->isChecked()) Data_Displayer();
    }));
    connect(grdDispWindow, &QTableWidget::currentCellChanged, this, platform::inSession([this](int row) {
        // The first signal argument is the new row; -1, which comes when the grid is emptied, is
        // ignored.
        if (G().gblnDisplayEventsOn && row >= 0) WriteToBox();
    }));
}

void frmDisplayOutPatient::Form_Load() {
    m_loaded = true;
    auto& g = G();
    // Clearing the text would otherwise fire `textChanged` and list at once.
    g.gblnDisplayEventsOn = false;  // the fresh window lists nothing while it is cleared
    txtSearchStr->clear();
    grdDispWindow->clear();
    grdDispWindow->setRowCount(0);
    chkAutoSearch->setChecked(true);
    g.gblnDisplayEventsOn = true;
    // Resetting the choice keeps the previous showing's pick from being written again on the next
    // hide.
    g.gblnDisplaySelected = false;
    txtSearchStr->setCursorPosition(int(txtSearchStr->text().length()));
}

int frmDisplayOutPatient::Show() {
    // `instance()` has normally loaded the window already; this covers a window that was hidden
    // and shown again without it.
    if (!m_loaded) Form_Load();
    txtSearchStr->setFocus();
    return platform::showModal(this);
}

// ---- Set-up ------------------------------------------------------------------------------------------

void frmDisplayOutPatient::setDisplayerCaption(const QString& caption) { setWindowTitle(caption); }

void frmDisplayOutPatient::setTitleLabels(const QString& text) {
    lblTitle->setText(text);
    lblSTitle->setText(text);
}

void frmDisplayOutPatient::setGridShape(int cols, int rows, int /*fixedCols*/, int fixedRows,
                                        const QString& formatString) {
    // The header row is the table's header: `rows` counts it.
    grdDispWindow->clear();
    grdDispWindow->setColumnCount(cols);
    // A header count below one is still taken as one header row, so rows=5 with fixedRows=1 gives
    // four empty data rows, and rows=1 gives none. The fixed-column count is ignored.
    grdDispWindow->setRowCount(std::max(0, rows - std::max(1, fixedRows)));
    grdDispWindow->setHorizontalHeaderLabels(formatString.split(QLatin1Char('|')));
}

void frmDisplayOutPatient::setHelpTip(const QString& tip) { lblHelpTip->setText(tip); }

void frmDisplayOutPatient::setColumnWidth(int column, int width) {
    // Widths arrive in twips; a column past the current count is ignored.
    if (column < grdDispWindow->columnCount()) grdDispWindow->setColumnWidth(column, modGlobal::TwipsToPixels(width));
}

void frmDisplayOutPatient::setRowHeight(int row, int height) {
    // The caller counts the header as row 0, so `setRowHeight(1, 300)` sets the height of data row
    // 0.
    if (row == 0) grdDispWindow->horizontalHeader()->setFixedHeight(modGlobal::TwipsToPixels(height));
    else if (row - 1 < grdDispWindow->rowCount()) grdDispWindow->setRowHeight(row - 1, modGlobal::TwipsToPixels(height));
}

// ---- Listing and choosing -------------------------------------------------------------------------

void frmDisplayOutPatient::Data_Displayer() {
    try {
        // The query runs before events are muted, so if it throws the grid and the flag are both
        // left as they were.
        const platform::Recordset rs = displayerListing(m_mode, txtSearchStr->text().trimmed());
        // Filling the grid is no move of the user's; however it ends, the list answers again.
        const QScopedValueRollback quiet(G().gblnDisplayEventsOn, false);
        // Repaints are held off while the grid is refilled and the widths are set, then turned
        // back on at the end.
        grdDispWindow->setUpdatesEnabled(false);
        modGlobal::FillGridFromRecordset(grdDispWindow, rs);
        // Modes 1 and 0 get fixed column widths in twips after each fill; this code sets none for
        // modes 3 and 4.
        static const std::map<int, QVector<int>> widths{{1, {3500, 1200, 1200, 2000, 2000}},
                                                        {0, {3500, 1000, 2000, 1000, 1200, 1500}}};
        if (const auto it = widths.find(m_mode); it != widths.end())
            for (int c = 0; c < it->second.size() && c < grdDispWindow->columnCount(); ++c)
                grdDispWindow->setColumnWidth(c, modGlobal::TwipsToPixels(it->second.at(c)));
        // The first row is made current while events are still muted, so the search box keeps the
        // typed text and is not overwritten with the first row.
        if (grdDispWindow->rowCount() > 0) grdDispWindow->setCurrentCell(0, 0);
        grdDispWindow->setUpdatesEnabled(true);
    } catch (const std::exception& e) {
        // A listing that fails leaves the list as it was and says why.
        grdDispWindow->setUpdatesEnabled(true);
        platform::showError(QString::fromStdString(e.what()));
    }
}

// Rows a listing filled; the empty row of the grid's set-up shape is none.
bool frmDisplayOutPatient::hasRows() const { return grdDispWindow->rowCount() > 0 && grdDispWindow->item(0, 0); }

QString frmDisplayOutPatient::cell(int column) const {
    // With no current row, or an empty cell, the result is an empty string.
    const int row = grdDispWindow->currentRow();
    const QTableWidgetItem* item = row >= 0 ? grdDispWindow->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

void frmDisplayOutPatient::WriteToBox() {
    auto& g = G();
    // Muted so that writing the box does not relist the grid and then select its first row again.
    g.gblnDisplayEventsOn = false;
    grdDispWindow->setUpdatesEnabled(false);
    const int column = grdDispWindow->currentColumn();
    txtSearchStr->setText(cell(0));
    // Sets the current cell again at the saved column, and `Highlight_SelectedRow` then selects
    // the whole row.
    if (column >= 0) grdDispWindow->setCurrentCell(grdDispWindow->currentRow(), column);
    Highlight_SelectedRow();
    grdDispWindow->setUpdatesEnabled(true);
    g.gblnDisplayEventsOn = true;
}

void frmDisplayOutPatient::HitSelect() {
    // With AutoSearch off the list does not follow typing, so Enter runs the search; with it on,
    // Enter picks the current row.
    if (!chkAutoSearch->isChecked()) {
        Data_Displayer();
        return;
    }
    choose();
}

void frmDisplayOutPatient::choose() {
    // Needs a filled grid and a current row. The flag must be set before `accept()`, because
    // `accept()` hides the window and the hide runs `Form_Unload`, which reads the flag.
    if (!hasRows() || grdDispWindow->currentRow() < 0) return;
    G().gblnDisplaySelected = true;
    accept();
}

void frmDisplayOutPatient::HighLight_DisplayRow(int intRow, bool IsHighlight) {
    // A row outside the grid is ignored.
    const int row = intRow - 1;  // grid row 1 is the first data row
    if (row < 0 || row >= grdDispWindow->rowCount()) return;
    const int current = grdDispWindow->currentRow();
    const QColor colour = IsHighlight ? QColor(0x00, 0xFF, 0xFF) : QColor(Qt::white);  // &HFFFF00 is BGR
    for (int c = 0; c < grdDispWindow->columnCount(); ++c) {
        // Empty cells get an item, since a background can only be set on an item.
        if (!grdDispWindow->item(row, c)) grdDispWindow->setItem(row, c, new QTableWidgetItem);
        grdDispWindow->item(row, c)->setBackground(colour);
    }
    // The current row is restored at its column, or at column 0 when no column is current.
    if (current >= 0) grdDispWindow->setCurrentCell(current, std::max(0, grdDispWindow->currentColumn()));
}

void frmDisplayOutPatient::Highlight_SelectedRow() {
    const int row = grdDispWindow->currentRow();
    if (row < 0) return;
    // Selects every column of the current row; nothing happens when no row is current.
    grdDispWindow->setRangeSelected(QTableWidgetSelectionRange(row, 0, row, grdDispWindow->columnCount() - 1), true);
}

// Rejecting leaves `gblnDisplaySelected` false, so `Form_Unload` writes nothing.
void frmDisplayOutPatient::cmdSearch_Click() { reject(); }

void frmDisplayOutPatient::chkAutoSearch_Click() {
    // Toggling AutoSearch does not relist; it only returns focus to the box with the cursor at the
    // end.
    txtSearchStr->setCursorPosition(int(txtSearchStr->text().length()));
    txtSearchStr->setFocus();
}

void frmDisplayOutPatient::grdDispWindow_DblClick() { choose(); }

bool frmDisplayOutPatient::eventFilter(QObject* watched, QEvent* event) {
    // Each time the grid takes focus with rows in it, row 1's highlight is cleared and the current
    // row is written into the box. The focus event itself still goes on to the default handling.
    if (event->type() == QEvent::FocusIn && watched == grdDispWindow && hasRows()) {
        platform::runInSession([this] {
            HighLight_DisplayRow(1, false);
            WriteToBox();
        });
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == txtSearchStr) {
        if (enter) {
            platform::runInSession([this] { HitSelect(); });
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            if (hasRows()) {
                {
                    const QScopedValueRollback quiet(G().gblnDisplayEventsOn, false);
                    // With two or more rows the second row becomes current, with one row the
                    // first. It is muted so the row is not written twice: the grid's focus-in just
                    // below writes it.
                    grdDispWindow->setCurrentCell(grdDispWindow->rowCount() >= 2 ? 1 : 0, 0);
                }
                grdDispWindow->setFocus();
            }
            // Down is consumed even when the grid has no rows.
            return true;
        }
        const bool erase = key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace;
        const QString text = txtSearchStr->text();
        // The filter sees the key before the box applies it. For example, Backspace on "A", or
        // Delete with all text selected, lists for the text and then lets the keystroke empty the
        // box. This happens whatever AutoSearch says.
        if (erase && (text.length() == 1 || (key->key() == Qt::Key_Delete && !text.isEmpty() &&
                                              txtSearchStr->selectedText() == text))) {
            // The list follows at once, still for the text the box holds.
            platform::runInSession([this] { Data_Displayer(); });
        }
    } else if (watched == grdDispWindow) {
        if (enter) {
            // Enter in the grid always picks, whatever AutoSearch says.
            choose();
            return true;
        }
        if (key->key() == Qt::Key_Backspace) {
            // Backspace in the grid returns to the box with its text selected, so the next key
            // typed replaces it.
            txtSearchStr->selectAll();
            txtSearchStr->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Writing the choice into the caller --------------------------------------------------------

void frmDisplayOutPatient::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Every way out (accept, reject or close) hides the window. The `m_loaded` guard, which
    // `Form_Unload` clears, makes the unload run once per loaded showing.
    if (m_loaded) platform::runInSession([this] { Form_Unload(); });
}

void frmDisplayOutPatient::Form_Unload() {
    m_loaded = false;
    if (!G().gblnDisplaySelected || !hasRows()) return;
    // The row's second column is the key for every lookup, and its first column is the ID the row
    // shows.
    const QString key = cell(1);
    try {
        if (m_mode == 0) {
            // Mode 0 writes only when an out-patient entry window is registered and open.
            if (DisplayerHost* host = displayerHostFor(DisplayerTarget::OutpatientEntry))
                writeCommunicationEntry(*host, key);
        } else if (m_mode == 3) {
            writeCashPatient(key);
        } else {
            writeVisit(key);
        }
    } catch (const std::exception& e) {
        // A failed lookup is shown to the user and not thrown on, because the window is already
        // hidden.
        platform::showError(QString::fromStdString(e.what()));
    }
}

void frmDisplayOutPatient::writeCommunicationEntry(DisplayerHost& host, const QString& key) {
    // The ID box gets the row's first column, selected, so the user can type over it.
    if (QLineEdit* id = host.displayerIdBox()) {
        id->setText(cell(0));
        id->selectAll();
    }
    QString examName;
    bool found = false;
    // The code search is switched out of its normal mode for this lookup and switched back
    // afterwards.
    if (auto search = G().gobjCodeSearch) {
        search->setSearchMode(false);
        found = search->SearchListing(key, platform::CodeSearch::LabExam);
        if (found) examName = search->LABExamRecord().text(QStringLiteral("LabExam"));
        search->setSearchMode(true);
    }
    // The price is taken from column 5 only when the exam code was found; otherwise it is 0.
    const double price = found ? vb::Val(cell(5)) : 0.0;
    double quantity = vb::Val(cell(6));
    // An empty or non-positive quantity counts as 1. For example, price "150" with quantity ""
    // gives Item Price 150.00, Price 150.00 and Amount 150.00, and with quantity "2" the Amount is
    // 300.00.
    if (quantity <= 0) quantity = 1;
    platform::EntryGrid* grid = host.displayerExamGrid();
    // Without an exam grid, only the ID box has been written.
    if (!grid) return;
    // The row as the entry window writes an exam it adds: code, name, type, then the quantity and
    // the request's price as Item Price, Price and Amount (Price × Qty).
    grid->setCellText(1, 1, key);
    grid->setCellText(1, 2, examName);
    grid->setCellText(1, 3, cell(7));
    grid->setCellText(1, 6, vb::Format(quantity));
    grid->setCellText(1, 7, vb::Format(price, QStringLiteral("#####.00")));
    grid->setCellText(1, 8, vb::Format(price, QStringLiteral("#####.00")));
    grid->setCellText(1, 9, vb::Format(price * quantity, QStringLiteral("#####.00")));
}

void frmDisplayOutPatient::writeVisit(const QString& key) {
    const platform::Recordset rs = db().call(QStringLiteral("laboratory..sp_Search_FullRegisteredOPD"), {key});
    // An unknown key writes nothing.
    if (rs.eof()) return;
    const DisplayerTarget target = displayerTargetOf(m_mode, m_printMode, G().gblnDisplayForLedger);
    DisplayerHost* host = displayerHostFor(target);
    if (!host) return;
    // The ledger and the re-printing window get the ID number and the hospital number in label 0.
    // Only the ledger also gets the discharge and admission stamps in labels 2 and 3, each empty
    // when its date is not valid.
    if (target != DisplayerTarget::OutpatientEntry) {
        if (QLineEdit* id = host->displayerIdBox()) id->setText(rs.text(QStringLiteral("IdNum")));
        writeHostLabel(*host, 0, rs.text(QStringLiteral("HospNum")));
        if (target == DisplayerTarget::Ledger) {
            auto stamp = [&](const char* field) {
                const QDateTime d = patients::DateOf(rs.value(QString::fromLatin1(field)));
                return d.isValid() ? vb::Format(d, QStringLiteral("mm/dd/yyyy hh:mm:ss AMPM")) : QString();
            };
            writeHostLabel(*host, 2, stamp("DcrDate"));
            writeHostLabel(*host, 3, stamp("AdmDate"));
        }
        return;
    }
    // The entry window keeps the visit's ID number in its ID box and the hospital number in its
    // fifth label, as its own look-up does.
    writeEntryPatient(*host, rs, rs.text(QStringLiteral("IdNum")), rs.text(QStringLiteral("FullName")));
}

void frmDisplayOutPatient::writeCashPatient(const QString& key) {
    // A cash patient's hospital number goes into the ID box. Unlike a visit, which uses `IdNum`,
    // it also fills label 4, and the name is built as "Last, First".
    const platform::Recordset rs = db().call(QStringLiteral("laboratory..sp_Search_FullCashPatient"), {key});
    if (rs.eof()) return;
    DisplayerHost* host = displayerHostFor(DisplayerTarget::OutpatientEntry);
    // Nothing is written unless an out-patient entry window is registered and open.
    if (!host) return;
    writeEntryPatient(*host, rs, rs.text(QStringLiteral("HospNum")),
                      rs.text(QStringLiteral("LastName")) + QStringLiteral(", ") + rs.text(QStringLiteral("FirstName")));
}

}  // namespace lab
