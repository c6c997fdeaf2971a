/*
 * Modal list of billed patients for frmReceivableEntry. Showing it runs Form_Load, which searches
 * with the text the caller set. SearchPatients fills a 24-column table from
 * LABORATORY..spGlobal_BilledPatients, placing record field f in column f+1. Select, a double
 * click, or Enter on a lit row runs ChooseRow, which copies the row's cells into m_v, marks the
 * choice valid and accepts the dialog; Close rejects it. m_valid is cleared on load and on each
 * activation, so only a choice made after that counts.
 */
#include "lab/latecharges/frmReceivableSearch.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "platform/components.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {
namespace {

// Column 0 stays empty, so at most 23 record fields are shown.
constexpr int kColumns = 24;

}  // namespace

frmReceivableSearch& frmReceivableSearch::instance() {
    return runWindow<frmReceivableSearch>([] { return new frmReceivableSearch(); });
}

// The search box and the table send their keys to eventFilter. Select and Close are not
// auto-default, so they never take Enter as the default button.
frmReceivableSearch::frmReceivableSearch() {
    setObjectName(QStringLiteral("frmReceivableSearch"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    lblLabel[0] = new QLabel(this);
    lblLabel[0]->setObjectName(QStringLiteral("lblLabel(0)"));
    lblLabel[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont big = lblLabel[0]->font();
    big.setPointSize(14);
    big.setBold(true);
    lblLabel[0]->setFont(big);
    root->addWidget(lblLabel[0]);

    auto* search = new QHBoxLayout;
    cmbSearch = new QComboBox(this);
    cmbSearch->setObjectName(QStringLiteral("cmbSearch"));
    lblLabel[1] = new QLabel(QStringLiteral("Search"), this);
    lblLabel[1]->setObjectName(QStringLiteral("lblLabel(1)"));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->installEventFilter(this);
    chkCurrent = new QCheckBox(QStringLiteral("Current Registration Only"), this);
    chkCurrent->setObjectName(QStringLiteral("chkCurrent"));
    chkCurrent->setChecked(true);
    search->addWidget(cmbSearch);
    search->addWidget(lblLabel[1]);
    search->addWidget(txtSearch, 1);
    search->addWidget(chkCurrent);
    root->addLayout(search);

    auto* frame = new QGroupBox(QStringLiteral("Patient List"), this);
    auto* fl = new QVBoxLayout(frame);
    grdTable = new QTableWidget(frame);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    grdTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTable->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTable->verticalHeader()->hide();
    grdTable->installEventFilter(this);
    fl->addWidget(grdTable);
    root->addWidget(frame, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdSelect->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdClose);
    root->addLayout(buttons);

    connect(cmdSelect, &QPushButton::clicked, this, platform::inSession([this] { act([this] { ChooseRow(); }); }));
    connect(grdTable, &QTableWidget::cellDoubleClicked, this,
            platform::inSession([this] { act([this] { ChooseRow(); }); }));
    connect(cmdClose, &QPushButton::clicked, this, platform::inSession([this] { cmdClose_Click(); }));
    resize(900, 480);
}

// An exception restores one override cursor and is rethrown.
void frmReceivableSearch::act(const std::function<void()>& action) {
    platform::runInSession([&] {
        // What stops the action leaves no wait cursor behind.
        try {
            action();
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
    });
}

// Only a show made by the program, not one from the window system, reloads the list, so each
// showModal starts a fresh search.
void frmReceivableSearch::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) act([this] { Form_Load(); });
}

// Each activation focuses the search box and drops any earlier choice.
void frmReceivableSearch::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (txtSearch->isVisible()) txtSearch->setFocus();
        m_valid = false;
    }
}

void frmReceivableSearch::Form_Load() {
    m_valid = false;
    cmbSearch->clear();
    cmbSearch->addItems({QStringLiteral("Last Name"), QStringLiteral("Admission #")});
    cmbSearch->setCurrentIndex(0);
    // The caller's caption, set after this, stands over the list caption.
    if (windowTitle().isEmpty()) setWindowTitle(m_listCaption);
    lblLabel[0]->setText(m_listCaption + QStringLiteral("    "));
    chkCurrent->setVisible(!m_currentCaption.isEmpty());
    if (!m_currentCaption.isEmpty()) chkCurrent->setText(m_currentCaption);
    txtSearch->setText(m_patientRecord);
    SearchPatients();
}

// Widths are in twips and cover columns 0 to 7. Every column from 8 on is hidden but still holds
// the data ChooseRow reads. Select starts disabled; SearchPatients enables it only when rows were
// found.
void frmReceivableSearch::SetUpList() {
    grdTable->setColumnCount(kColumns);
    const QStringList headers = {QString(), QStringLiteral("Hosp. #"), QStringLiteral("Adm. #"),
                                 QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Middle Name"),
                                 QStringLiteral("Room #"), QStringLiteral("Adm. Date"), QStringLiteral("Dcr. Date")};
    QStringList all = headers;
    while (all.size() < kColumns) all << QString();
    grdTable->setHorizontalHeaderLabels(all);
    const int widths[] = {200, 1000, 2000, 2000, 2000, 800, 1500, 1500};
    for (int c = 0; c < kColumns; ++c) {
        const int w = c < 8 ? widths[c] : 0;
        grdTable->setColumnHidden(c, w == 0);
        if (w) grdTable->setColumnWidth(c, modGlobal::TwipsToPixels(w));
    }
    cmdSelect->setEnabled(false);
}

// Painting pauses while rows are filled. If reading throws, the scope guard turns painting back on
// and act restores the cursor. Afterwards the first row is lit, and m_searchEnter learns which
// text the list shows.
void frmReceivableSearch::SearchPatients() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    platform::Connection& c = *currentUser().SQLConnection();
    platform::Recordset rs = c.call(QStringLiteral("LABORATORY..spGlobal_BilledPatients"), {txtSearch->text()});
    grdTable->setUpdatesEnabled(false);
    // A row that cannot be read leaves the list painting as before.
    auto paint = qScopeGuard([this] { grdTable->setUpdatesEnabled(true); });
    grdTable->clearContents();
    grdTable->setColumnCount(kColumns);
    grdTable->setRowCount(rs.recordCount());
    for (int r = 0; !rs.eof(); rs.moveNext(), ++r) {
        for (int f = 0; f < rs.fieldCount() && f + 1 < kColumns; ++f) {
            QString text = rs.text(f);
            // The dates show as the laboratory writes them.
            if ((f == 6 || f == 7 || f == 11) && !text.isEmpty()) text = vb::CDate(rs.value(f)).toString(QStringLiteral("MM/dd/yyyy"));
            grdTable->setItem(r, f + 1, new QTableWidgetItem(text));
        }
    }
    SetUpList();
    paint.dismiss();
    grdTable->setUpdatesEnabled(true);
    if (grdTable->rowCount() > 0) {
        cmdSelect->setEnabled(true);
        grdTable->setCurrentCell(0, 1);
    }
    m_searchEnter.listed(txtSearch->text());
    QApplication::restoreOverrideCursor();
}

// Copies the lit row by column. Missing cells read as empty, and columns 7 to 9 are not handed
// back.
void frmReceivableSearch::ChooseRow() {
    const int r = grdTable->currentRow();
    // Nothing found, or no row chosen: there is no patient to hand back.
    if (r < 0 || r >= grdTable->rowCount()) return;
    auto cell = [&](int c) {
        const QTableWidgetItem* item = grdTable->item(r, c);
        return item ? vb::Trim(item->text()) : QString();
    };
    m_valid = true;
    m_v.clear();
    m_v.insert(QStringLiteral("HospNum"), cell(1));
    m_v.insert(QStringLiteral("IdNum"), cell(2));
    m_v.insert(QStringLiteral("LastName"), cell(3));
    m_v.insert(QStringLiteral("FirstName"), cell(4));
    m_v.insert(QStringLiteral("MiddleName"), cell(5));
    m_v.insert(QStringLiteral("RoomID"), cell(6));
    m_v.insert(QStringLiteral("CivilStatus"), cell(10));
    m_v.insert(QStringLiteral("Sex"), cell(11));
    m_v.insert(QStringLiteral("BirthDate"), cell(12));
    QString age = cell(13);
    // An age that is empty, zero or not a number is asked of Laboratory..Lab_GetAge by birth date.
    // When no row comes back, the age is "0".
    if (vb::Val(age) == 0) {
        platform::Recordset rs =
            currentUser().SQLConnection()->call(QStringLiteral("Laboratory..Lab_GetAge"), {cell(12)});
        age = rs.eof() ? QStringLiteral("0") : rs.text(QStringLiteral("Age"));
    }
    m_v.insert(QStringLiteral("Age"), age);
    m_v.insert(QStringLiteral("Street"), cell(14));
    m_v.insert(QStringLiteral("Barangay"), cell(15));
    // Two cells are joined, e.g. "A" and "B" give "A, B"; two empty cells give ", ".
    m_v.insert(QStringLiteral("Town"), cell(16) + QStringLiteral(", ") + cell(17));
    m_v.insert(QStringLiteral("AccountNum"), cell(18));
    m_v.insert(QStringLiteral("Company"), cell(19));
    m_v.insert(QStringLiteral("CompanyClassID"), cell(20));
    // m_valid is set before done, so the caller sees a valid choice once the modal returns.
    done(QDialog::Accepted);
}

void frmReceivableSearch::cmdClose_Click() { done(QDialog::Rejected); }

bool frmReceivableSearch::eventFilter(QObject* watched, QEvent* event) {
    // Enter picks the lit row, as Select does: in the list, and in the search box once the list
    // shows the box's search (a search typed anew is run first).
    const auto enter = [event] {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    };
    const auto lit = [this] { return cmdSelect->isEnabled() && grdTable->currentRow() >= 0; };
    // Enter in the table is always consumed but chooses only when a row is lit.
    if (watched == grdTable && enter()) {
        if (lit()) act([this] { ChooseRow(); });
        return true;
    }
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (enter()) {
            // picksLitRow decides from the current text and whether a row is lit; otherwise a new
            // search runs.
            if (m_searchEnter.picksLitRow(txtSearch->text(), lit())) act([this] { ChooseRow(); });
            else act([this] { SearchPatients(); });
            return true;
        }
        // Down lights the first row and moves focus into the table.
        if (key->key() == Qt::Key_Down) {
            if (grdTable->rowCount() > 0) grdTable->setCurrentCell(0, 1);
            if (grdTable->isVisible()) grdTable->setFocus();
            return true;
        }
        const QString t = key->text();
        // A single printable character is inserted upper-case, e.g. "d" becomes "D"; other keys go
        // to the base filter.
        if (t.size() == 1 && t[0].isPrint()) {
            txtSearch->insert(t.toUpper());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
