/*
 * Builds the assessment list window and fills its grid from lab_get_assessment when shown, or from
 * lab_get_assessmentbyname with the typed name. Both go through bindList, which leaves the grid
 * untouched when the command returns no rows. A double click on a column heading sorts by that
 * column. Re-print and revoke read the current row: column 0 is the name, 3 the number, 1 is sent
 * with the number on a cancel, and 5 is the status.
 */
#include "lab/cash/frmListAssessment.h"

#include "lab/cash/listgrid.h"
#include "lab/charging/StagedChargeSlip.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/money.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {
namespace {

// Column widths in grid order, handed to cashlists::SetColumnWidths after every fill.
const QVector<int> kAssessmentWidths = {3500, 1000, 2500, 1500, 1200, 2000};

}  // namespace

frmListAssessment& frmListAssessment::instance() {
    return runWindow<frmListAssessment>([] { return new frmListAssessment(); });
}

frmListAssessment::frmListAssessment() {
    setObjectName(QStringLiteral("frmListAssessment"));
    setWindowTitle(QStringLiteral("List of Assessment Entries"));
    // A tool window with only a title and a close button.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    auto* search = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("PATIENT NAME :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtAssesNo = new QLineEdit(this);
    txtAssesNo->setObjectName(QStringLiteral("txtAssesNo"));
    modGlobal::InstallUpperCaseTyping(txtAssesNo);
    // The filter turns Enter in the name box into a search (see eventFilter).
    txtAssesNo->installEventFilter(this);
    cmdSearch = new QPushButton(QStringLiteral("..."), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setAutoDefault(false);
    search->addWidget(Label1);
    search->addWidget(txtAssesNo, 1);
    search->addWidget(cmdSearch);
    root->addLayout(search);
    mfgrdPatient = new QTableWidget(this);
    mfgrdPatient->setObjectName(QStringLiteral("mfgrdPatient"));
    mfgrdPatient->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mfgrdPatient->setSelectionBehavior(QAbstractItemView::SelectRows);
    mfgrdPatient->setSelectionMode(QAbstractItemView::SingleSelection);
    mfgrdPatient->verticalHeader()->hide();
    mfgrdPatient->setMinimumSize(modGlobal::TwipsToPixels(11900), modGlobal::TwipsToPixels(4500));
    root->addWidget(mfgrdPatient, 1);
    Label2 = new QLabel(QStringLiteral("Double click on the column you want to be sorted."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    root->addWidget(Label2);
    auto* buttons = new QHBoxLayout;
    cmdPrint = new QPushButton(QStringLiteral("Re-&Print Assessment"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdRevoke = new QPushButton(QStringLiteral("&Cancel Request(s)"), this);
    cmdRevoke->setObjectName(QStringLiteral("cmdRevoke"));
    cmdCancel = new QPushButton(QStringLiteral("E&xit"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    for (QPushButton* b : {cmdPrint, cmdRevoke, cmdCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // Neither operation is offered in the list: the buttons stay hidden.
    cmdPrint->hide();
    cmdRevoke->hide();
    root->addLayout(buttons);

    connect(cmdSearch, &QPushButton::clicked, this, platform::inSession([this] { cmdSearch_Click(); }));
    connect(cmdPrint, &QPushButton::clicked, this, platform::inSession([this] { cmdPrint_Click(); }));
    connect(cmdRevoke, &QPushButton::clicked, this, platform::inSession([this] { cmdRevoke_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
    // A heading double click passes row 0. A cell double click passes row + 1, so the first data
    // row arrives as 1 and mfgrdPatient_DblClick ignores every data row.
    connect(mfgrdPatient->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            platform::inSession([this](int column) { mfgrdPatient_DblClick(0, column); }));
    connect(mfgrdPatient, &QTableWidget::cellDoubleClicked, this,
            platform::inSession([this](int row, int column) { mfgrdPatient_DblClick(row + 1, column); }));
}

// Each time it is shown, the window is centred across the primary screen with its top at 900
// twips, and the list is read again.
void frmListAssessment::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center().x() - width() / 2, modGlobal::TwipsToPixels(900));
    platform::runInSession([this] { Form_Load(); });
}

void frmListAssessment::Form_Load() { bindList(QStringLiteral("Laboratory..lab_get_assessment"), {}); }

// An empty result returns false before the grid is touched, so the rows shown before stay. After a
// fill, the widths are set and the first cell is selected.
bool frmListAssessment::bindList(const QString& procedure, const QVariantList& params) {
    platform::Recordset rs = db().call(procedure, params);
    if (rs.eof()) return false;
    modGlobal::FillGridFromRecordset(mfgrdPatient, rs);
    cashlists::SetColumnWidths(mfgrdPatient, kAssessmentWidths);
    if (mfgrdPatient->rowCount() > 0) mfgrdPatient->setCurrentCell(0, 0);
    return true;
}

void frmListAssessment::cmdSearch_Click() {
    // The name goes as typed, not trimmed; a name that finds nothing leaves the list as it was.
    bindList(QStringLiteral("laboratory..lab_get_assessmentbyname"), {txtAssesNo->text()});
}

// Row 0 is the heading (see the connections in the constructor); rows 1 and up are data and do
// nothing.
void frmListAssessment::mfgrdPatient_DblClick(int row, int column) {
    if (row >= 1) return;
    DoColumnSort(column);
}

// The current cell moves to the first row of the sorted column, or to no row when the grid is
// empty, before cashlists::SortGeneric runs.
void frmListAssessment::DoColumnSort(int column) {
    mfgrdPatient->setCurrentCell(mfgrdPatient->rowCount() > 0 ? 0 : -1, column);
    cashlists::SortGeneric(mfgrdPatient, column);
}

// Returns empty text when there is no current row or the cell has no item.
QString frmListAssessment::cell(int column) const {
    const int row = mfgrdPatient->currentRow();
    const QTableWidgetItem* item = row >= 0 ? mfgrdPatient->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

// Needs a current row. The slip is built from Lab_GetAssessment_Reprint's lines for the number in
// column 3 and staged under the user's employee code before the report opens.
void frmListAssessment::cmdPrint_Click() {
    if (mfgrdPatient->currentRow() < 0) return;
    const QDateTime server = modGlobal::GetServerDate();
    const QString name = cell(0), number = cell(3);
    const QString user = currentUser().Employeecode();
    // The slip shows the assessment's exam lines as they were saved; its package is that of the
    // last line read.
    QVector<staging::StagedLine> lines;
    QString package;
    for (platform::Recordset rs = db().call(QStringLiteral("Lab_GetAssessment_Reprint"), {number}); !rs.eof(); rs.moveNext()) {
        lines.append({rs.text(QStringLiteral("Code")), rs.text(QStringLiteral("Exam")), rs.value(QStringLiteral("Quantity")),
                      platform::Money::fromVariant(rs.value(QStringLiteral("Amount"))), QString()});
        package = rs.text(QStringLiteral("Package"));
    }
    staging::StageChargeSlip(user, lines);
    const Globals& g = G();
    const QString empty;
    // AssessSlip.RPT takes its values by position: the name first, the number fourth, four empty
    // places between, then the server date and time, "Duplicate Copy" and the package. Moving an
    // entry shifts every field after it.
    const QVariantList params = {name,  empty, empty, number, empty, empty, empty, empty,
                                 modGlobal::GetMedTechName(), server.date(), g.gstrTitle, g.gstrAddress,
                                 QStringLiteral("Duplicate Copy"), server.time(), package, user, g.gstrTinNo};
    // The report is shown only when it opened.
    if (modGlobal::OpenCrystalReport(QStringLiteral("AssessSlip.RPT"), QStringLiteral("Laboratory"), params))
        modGlobal::ShowCrystalReport(false, QStringLiteral("Reprinting AssessmentSlip"), false);
}

// Asks for confirmation first. A status beginning "OR" is taken as paid and "REVOKED" as already
// revoked; either refuses. Otherwise Lab_CancelAssessment gets columns 3 and 1, and the window
// closes.
void frmListAssessment::cmdRevoke_Click() {
    if (platform::msgBox(QStringLiteral("Are you sure you want to CANCEL request/s?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, QStringLiteral("REQUEST CANCELLATION"), 2) != platform::MsgResult::Yes)
        return;
    const QString status = cell(5);
    if (status.left(2) == QLatin1String("OR")) {
        platform::msgBox(QStringLiteral("Entry is already Paid."), platform::MsgButtons::OK, platform::MsgIcon::None,
                         QStringLiteral("Message"));
        return;
    }
    if (status == QLatin1String("REVOKED")) {
        platform::msgBox(QStringLiteral("Entry is already Revoked."), platform::MsgButtons::OK, platform::MsgIcon::None,
                         QStringLiteral("Message"));
        return;
    }
    db().call(QStringLiteral("laboratory..Lab_CancelAssessment"), {cell(3), cell(1)});
    platform::msgBox(QStringLiteral("Data is Successfully Revoked."), platform::MsgButtons::OK, platform::MsgIcon::None,
                     QStringLiteral("Message"));
    close();
}

// Enter in the name box searches and is consumed so the dialog does not also act on it. Every
// other key passes on.
bool frmListAssessment::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtAssesNo && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            platform::runInSession([this] { cmdSearch_Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
