/*
 * Lists the laboratory's paid cash assessments from spGlobal_CashCommunication and hands a chosen
 * receipt to the assessment entry window. Search reads the list for the typed text. Process first
 * checks that the current row's receipt is still listed. It then gathers every exam code of that
 * receipt from the list, opens frmAssessmentEntry modally with them and reads the list again. The
 * grid columns follow the procedure's field order, shifted by one blank leading column.
 */
#include "lab/cash/frmCashCommunication.h"

#include "lab/cash/frmAssessmentEntry.h"
#include "lab/cash/listgrid.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {
namespace {

// The list's own first column, then the procedure's columns; it reads these by position.
enum ListingColumn { kListingPatientName = 2, kListingOrNumber = 3, kListingExamCode = 4 };
// Column 2 keeps its default width (-1 here).
const QVector<int> kListingWidths = {80, 3000, -1, 2500, 500, 2000, 1000, 0, 0, 0, 2000, 1000};

}  // namespace

// Hands runWindow a factory for the private constructor.
frmCashCommunication& frmCashCommunication::instance() {
    return runWindow<frmCashCommunication>([] { return new frmCashCommunication(); });
}

frmCashCommunication::frmCashCommunication() {
    setObjectName(QStringLiteral("frmCashCommunication"));
    setWindowTitle(QStringLiteral("Cash Communication"));
    auto* root = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("Paid Cash Assessments"), this);
    header->setObjectName(QStringLiteral("lblHeader(0)"));
    header->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 15.75, true));
    root->addWidget(header);

    auto* fraSearch = new QGroupBox(QStringLiteral("Search Patient"), this);
    auto* sl = new QHBoxLayout(fraSearch);
    txtSearch = new QLineEdit(fraSearch);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    cmdSearch = new QPushButton(QStringLiteral("..."), fraSearch);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setAutoDefault(false);
    sl->addWidget(txtSearch, 1);
    sl->addWidget(cmdSearch);
    root->addWidget(fraSearch);

    auto* fraListing = new QGroupBox(QStringLiteral("Listing"), this);
    auto* ll = new QVBoxLayout(fraListing);
    grdListing = new QTableWidget(fraListing);
    grdListing->setObjectName(QStringLiteral("grdListing"));
    grdListing->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdListing->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdListing->setSelectionMode(QAbstractItemView::SingleSelection);
    grdListing->verticalHeader()->hide();
    grdListing->setMinimumSize(modGlobal::TwipsToPixels(11000), modGlobal::TwipsToPixels(4000));
    ll->addWidget(grdListing);
    root->addWidget(fraListing, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdProcess = new QPushButton(QStringLiteral("&Process"), this);
    cmdProcess->setObjectName(QStringLiteral("cmdProcess"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {cmdProcess, cmdClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    // The button and Enter in the search box run the same search; a double-click runs Process on
    // the current row.
    connect(cmdSearch, &QPushButton::clicked, this, platform::inSession([this] { cmdSearch_Click(); }));
    connect(txtSearch, &QLineEdit::returnPressed, this, platform::inSession([this] { cmdSearch_Click(); }));
    connect(cmdProcess, &QPushButton::clicked, this, platform::inSession([this] { cmdProcess_Click(); }));
    connect(grdListing, &QTableWidget::cellDoubleClicked, this, platform::inSession([this] { cmdProcess_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

void frmCashCommunication::cmdSearch_Click() {
    platform::runInSession([this] { LoadListing(txtSearch->text(), true); });
}

// With keepWhenNone, an empty result leaves the shown list untouched, so a search that finds
// nothing keeps the old rows. Without it the list is emptied. Returns whether any row was read.
bool frmCashCommunication::LoadListing(const QString& searchText, bool keepWhenNone) {
    platform::Recordset rs = db().call(QStringLiteral("spGlobal_CashCommunication"), {QStringLiteral("LB"), searchText});
    if (rs.eof() && keepWhenNone) return false;
    grdListing->clear();
    grdListing->setRowCount(rs.recordCount());
    // One column more than the fields, for the blank leading column.
    grdListing->setColumnCount(rs.fieldCount() + 1);
    QStringList headers{QString()};
    headers << rs.fieldNames();
    grdListing->setHorizontalHeaderLabels(headers);
    int row = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row) {
        grdListing->setItem(row, 0, new QTableWidgetItem);
        for (int c = 0; c < rs.fieldCount(); ++c) grdListing->setItem(row, c + 1, new QTableWidgetItem(rs.text(c)));
    }
    // A width of 0 hides a column and a negative one keeps the default. For example, columns 7 to
    // 9 are hidden and column 2 keeps its width.
    for (int c = 0; c < kListingWidths.size() && c < grdListing->columnCount(); ++c) {
        grdListing->setColumnHidden(c, kListingWidths[c] == 0);
        if (kListingWidths[c] > 0) grdListing->setColumnWidth(c, modGlobal::TwipsToPixels(kListingWidths[c]));
    }
    return row > 0;
}

QString frmCashCommunication::cell(int row, int column) const {
    // A row of -1, the value when there is no current row, reads as empty.
    const QTableWidgetItem* item = row >= 0 ? grdListing->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

// Joins the trimmed exam codes of every row with this receipt, each preceded by "|". Two rows of
// one receipt with codes CBC and FBS give "|CBC|FBS".
QString frmCashCommunication::ItemList(const QString& orNumber) const {
    QString items;
    for (int row = 0; row < grdListing->rowCount(); ++row)
        if (vb::Trim(cell(row, kListingOrNumber)) == orNumber) items += u'|' + vb::Trim(cell(row, kListingExamCode));
    return items;
}

void frmCashCommunication::cmdProcess_Click() {
    const int row = grdListing->currentRow();
    if (row < 0) return;
    const QString orNumber = vb::Trim(cell(row, kListingOrNumber));
    try {
        // The receipt as the database now holds it: one processed since the list was read (by
        // another workstation, or before a reload that failed) is not posted a second time.
        platform::Recordset rs =
            db().call(QStringLiteral("spGlobal_CashCommunication"), {QStringLiteral("LB"), orNumber});
        // The procedure is called with the receipt number as the search text. No row means the
        // receipt is no longer pending.
        if (rs.eof()) {
            platform::msgBox(QStringLiteral("The paid request of official receipt %1 has already been processed: it "
                                            "is not posted again.")
                                 .arg(orNumber),
                             platform::MsgButtons::OK, platform::MsgIcon::Information);
        } else {
            m_orNumber = orNumber;
            frmAssessmentEntry& cash = frmAssessmentEntry::instance();
            // The codes come from the list as it was read, not from the check's recordset.
            cash.setItemID(ItemList(m_orNumber));
            cash.setPaid(true);
            cash.setOrNumber(m_orNumber);
            cash.setPaidLastName(vb::Trim(cell(row, kListingPatientName)));
            platform::showModal(&cash);
        }
    } catch (const std::exception& e) {
        // A failure in the check or the entry window ends here, without reading the list again.
        platform::msgBox(cashlists::Describe(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    // A receipt posted leaves the list: it is read again.
    try {
        LoadListing(txtSearch->text(), false);
    } catch (const std::exception& e) {
        // A failed reload goes to ClearNotRefreshed along with the hint to search again.
        cashlists::ClearNotRefreshed(grdListing, QString(), QStringLiteral("press Enter in the search box to read it again."), e);
    }
}

}  // namespace lab
