/*
 * Builds the Cash Assessment Printing window, a list of outpatient request lines read through the
 * Lab_SearchOPDRequest procedure, and prints request forms from it. Each show, and each Enter in
 * the search box, refills grdList through LoadRequestList, which rebuilds the columns from
 * kPrintListFormat and paints rows whose Printed flag is Y. Printing a request form goes through
 * frmSearchRequestForm with the row's reference number. For a non-cash row whose slip has a row in
 * tbLabRequestFormPrinted, the master rows are marked printed and the list's flags are updated in
 * place. cmdPrint_Click prints a charge slip and marks the master rows.
 */
#include "lab/cash/frmPrintOPDRequest.h"

#include "lab/cash/listgrid.h"
#include "lab/requests/frmSearchRequestForm.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/reportout.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace lab {
namespace {

// Split on the bar and trimmed, this gives 13 captions: an empty one from the leading bar, then
// TransDate to Printed ("|Amount" trims like the rest). The order must match the procedure's
// fields, which LoadRequestList places by position.
const QString kPrintListFormat = QStringLiteral(
    "| TransDate | HospNum | PatientName | ItemID | ExamName | Quantity |Amount | RefNum | ChargeSlip | OrNumber | Initial | Printed ");
// One width per caption, 13 in all; the first is for the empty column.
const QVector<int> kPrintListWidths = {100, 2200, 1000, 3000, 800, 3500, 500, 1000, 1000, 1000, 1000, 1000, 50};
// The list's columns that the actions read.
constexpr int kPrintListHospNum = 2, kPrintListRefNum = 8, kPrintListPrinted = 12;

}  // namespace

// Light orange: red FF, green C0, blue 80 (written &H80C0FF, blue first).
QColor frmPrintOPDRequest::PrintedColour() { return QColor(0xFF, 0xC0, 0x80); }

frmPrintOPDRequest& frmPrintOPDRequest::instance() {
    return runWindow<frmPrintOPDRequest>([] { return new frmPrintOPDRequest(); });
}

frmPrintOPDRequest::frmPrintOPDRequest() {
    setObjectName(QStringLiteral("frmPrintOPDRequest"));
    setWindowTitle(QStringLiteral("Cash Assessment Printing"));
    // A tool window with a title and a close button.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("Out - Patient  Request"), this);
    header->setObjectName(QStringLiteral("lblHeader(0)"));
    header->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 15.75, true));
    root->addWidget(header);
    auto* search = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Search Text :"), this);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    // The filter lets eventFilter catch Return and Enter in the search box.
    txtSearch->installEventFilter(this);
    label->setBuddy(txtSearch);
    search->addWidget(label);
    search->addWidget(txtSearch, 1);
    root->addLayout(search);
    grdList = new QTableWidget(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdList->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdList->setSelectionMode(QAbstractItemView::SingleSelection);
    grdList->verticalHeader()->hide();
    root->addWidget(grdList, 1);
    auto* bottom = new QHBoxLayout;
    Shape2 = new QLabel(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setFixedSize(modGlobal::TwipsToPixels(300), modGlobal::TwipsToPixels(200));
    // The legend swatch uses the same colour as printed rows.
    modGlobal::FillBackground(Shape2, PrintedColour());
    Label2 = new QLabel(QStringLiteral("- Printed Request Form"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    bottom->addWidget(Shape2);
    bottom->addWidget(Label2);
    bottom->addStretch();
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrintRequest = new QPushButton(QStringLiteral("Print RequestForm"), this);
    cmdPrintRequest->setObjectName(QStringLiteral("cmdPrintRequest"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {cmdPrint, cmdPrintRequest, cmdClose}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    cmdPrint->hide();  // nothing shows it
    root->addLayout(bottom);
    connect(cmdPrintRequest, &QPushButton::clicked, this, platform::inSession([this] { cmdPrintRequest_Click(); }));
    // A double-click on any cell prints the request form of the row it makes current.
    connect(grdList, &QTableWidget::cellDoubleClicked, this, platform::inSession([this] { cmdPrintRequest_Click(); }));
    connect(cmdPrint, &QPushButton::clicked, this, platform::inSession([this] { cmdPrint_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, platform::inSession([this] { cmdClose_Click(); }));
    // The window is at least 10440 by 6195 twips, and larger when the size hint asks for more.
    resize(std::max(modGlobal::TwipsToPixels(10440), sizeHint().width()),
           std::max(modGlobal::TwipsToPixels(6195), sizeHint().height()));
    // Headings are in place before the first show loads rows.
    SetUpRequestList();
}

void frmPrintOPDRequest::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Every show reloads with an empty search text, whatever the box holds.
    platform::runInSession([this] { LoadRequestList(QString()); });
}

void frmPrintOPDRequest::SetUpRequestList() {
    grdList->clear();
    grdList->setRowCount(0);
    // The column count comes from the captions, so adding a caption to the format adds a column.
    QStringList captions = kPrintListFormat.split(u'|');
    for (QString& c : captions) c = c.trimmed();
    grdList->setColumnCount(int(captions.size()));
    grdList->setHorizontalHeaderLabels(captions);
    cashlists::SetColumnWidths(grdList, kPrintListWidths);
}

void frmPrintOPDRequest::LoadRequestList(const QString& searchText) {
    // The procedure is called before the list is reset, so a failed call leaves the old rows in
    // place.
    platform::Recordset rs = db().call(QStringLiteral("Lab_SearchOPDRequest"), {vb::Trim(searchText)});
    SetUpRequestList();
    if (rs.eof()) return;
    const int columns = grdList->columnCount();
    grdList->setRowCount(rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r) {
        grdList->setItem(r, 0, new QTableWidgetItem);
        for (int c = 1; c < columns; ++c) {
            // Column c takes field c-1 of the record: field 0 fills TransDate in column 1, and
            // field 11 fills Printed in column 12. A null field shows empty.
            const QVariant v = rs.row(r).value(c - 1);
            grdList->setItem(r, c, new QTableWidgetItem(v.isNull() ? QString() : v.toString()));
        }
    }
    // The first row becomes current, so a print or a double-click has a row without a click.
    grdList->setCurrentCell(0, 1);
    ShadePrintedRows();
}

void frmPrintOPDRequest::ShadePrintedRows() {
    // The "Printed" column carries the flag that printing the request form sets.
    for (int r = 0; r < grdList->rowCount(); ++r) {
        // Rows are rebuilt unpainted on each load, so only rows flagged Y here end up painted.
        const QTableWidgetItem* flag = grdList->item(r, kPrintListPrinted);
        if (!flag || vb::Trim(flag->text()) != QLatin1String("Y")) continue;
        for (int c = 0; c < grdList->columnCount(); ++c)
            if (QTableWidgetItem* item = grdList->item(r, c)) item->setBackground(PrintedColour());
    }
}

void frmPrintOPDRequest::MarkMasterPrinted(const QString& referenceNumber) {
    // Marks every master row of the reference number, whatever their previous status.
    db().execute(QStringLiteral("UPDATE LABORATORY..TBLABMASTER SET PRINTSTATUS = 'Y' WHERE refnum = ?"), {referenceNumber});
}

QString frmPrintOPDRequest::cell(int column) const {
    const int row = grdList->currentRow();
    const QTableWidgetItem* item = row >= 0 ? grdList->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

void frmPrintOPDRequest::cmdPrintRequest_Click() {
    if (grdList->currentRow() < 0) return;
    const QString reference = cell(kPrintListRefNum);
    // Compared after trimming, so " CASH " counts as a cash line.
    const bool cash = vb::Trim(cell(kPrintListHospNum)) == QLatin1String("CASH");
    frmSearchRequestForm& search = frmSearchRequestForm::instance();
    search.txtORNum->clear();
    search.txtCSNum->setText(reference);
    // The search runs whatever it finds; its result is not read here.
    search.cmdSearch_Click();
    // The master rows are marked once the slip's request form has been printed (the request form
    // records each slip it prints); a form that was not found or not printed marks nothing. A cash
    // line's printed mark is the cashier's assessment's, never the master rows'.
    if (cash) return;
    platform::Recordset printed = db().query(
        QStringLiteral("SELECT ChargeSlip FROM Laboratory..tbLabRequestFormPrinted WHERE ChargeSlip = ?"), {vb::Trim(reference)});
    if (printed.eof()) return;
    MarkMasterPrinted(vb::Trim(reference));
    // The list shows the lines as they now stand: every master line of the slip printed (a cash
    // line of the same number keeps the cashier's mark).
    for (int r = 0; r < grdList->rowCount(); ++r) {
        const QTableWidgetItem* slip = grdList->item(r, kPrintListRefNum);
        const QTableWidgetItem* hospital = grdList->item(r, kPrintListHospNum);
        QTableWidgetItem* flag = grdList->item(r, kPrintListPrinted);
        // Only rows with the same trimmed reference and a hospital number other than CASH get Y;
        // the list is not read again.
        if (slip && flag && hospital && vb::Trim(slip->text()) == vb::Trim(reference) &&
            vb::Trim(hospital->text()) != QLatin1String("CASH"))
            flag->setText(QStringLiteral("Y"));
    }
    // Repainting reaches the rows just flagged; rows already painted stay so.
    ShadePrintedRows();
}

void frmPrintOPDRequest::cmdPrint_Click() {
    // With no current row, nothing prints and nothing reloads.
    if (grdList->currentRow() < 0) return;
    const QString hospitalNumber = vb::Trim(cell(kPrintListHospNum));
    const QString reference = vb::Trim(cell(kPrintListRefNum));
    QString saved;
    if (hospitalNumber == QLatin1String("CASH")) {
        platform::msgBox(QStringLiteral("Unable to print. Assessment Slip is not generated from Laboratory Department"));
    } else if (modGlobal::OpenCrystalReport(QStringLiteral("LabChargeslip_REQUESTFormat.rpt"), QStringLiteral("Laboratory"),
                                            {G().gstrAddress, QStringLiteral("Original Copy"), hospitalNumber, reference}) &&
               modGlobal::ShowCrystalReport(false, QStringLiteral("List of Laboratory Exams"), false)) {
        // Reached only when the report both opened and showed.
        MarkMasterPrinted(reference);
        saved = QStringLiteral("The lines of %1 are marked as printed.").arg(reference);
    }
    // The reload runs whether or not anything printed, and uses an empty search text.
    try {
        LoadRequestList(QString());
    } catch (const std::exception& e) {
        // The lines shown as they stood before would show the slip unprinted.
        cashlists::ClearNotRefreshed(grdList, saved, QStringLiteral("press Enter in the search box to read it again."), e);
    }
}

bool frmPrintOPDRequest::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Both the main Return key and the keypad Enter search; the event is consumed so the
        // dialog never sees it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            platform::runInSession([this] { LoadRequestList(txtSearch->text()); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
