/*
 * Runs the charge slip number search window on its own database connection. Form_Load opens the
 * connection and runs the first search. A value holding a digit only asks the procedure whether it
 * exists, while other text fills the grid through a GridFeed. Every way out (Select, Cancel, Esc,
 * the close box or an empty search) goes through answer, which writes gstrRefNumResult, and then
 * through unload, which releases the feed and the connection once. eventFilter routes keys in the
 * name box and the grid to a new search, a row move or a selection.
 */
#include "lab/shared/frmRefNumSearch.h"

#include "lab/shared/ClassRefNum.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/gridfeed.h"
#include "lab/shared/reportfailure.h"
#include "platform/dialogs.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace lab {

using modGlobal::TwipsToPixels;

namespace {

// The same procedure serves both the existence check and the listing; only the first argument
// differs between them.
constexpr const char* kRefNumProcedure = "sp_Lab_Get_RefNum";

QWidget* searchBand(QWidget* parent, const QColor& colour) {
    auto* w = new QWidget(parent);
    modGlobal::FillBackground(w, colour);
    return w;
}

}  // namespace

frmRefNumSearch::frmRefNumSearch(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRefNumSearch"));
    setWindowTitle(QStringLiteral(" "));
    // Fixed border, no control box. The window is 10785 twips wide; its height follows the list,
    // which a search makes fifteen rows high, so that the list never runs under the buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* header = searchBand(this, QColor(0xD6, 0xEB, 0xFF));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(6, 2, 6, 2);
    auto* icon = new QLabel(header);
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(24, 24));
    lblHeader = new QLabel(QStringLiteral("Charge Slip Number Search"), header);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 11.25, true));
    headerRow->addWidget(icon);
    headerRow->addWidget(lblHeader, 1);

    auto* nameBand = searchBand(this, QColor(0x00, 0x00, 0x80));
    auto* nameRow = new QHBoxLayout(nameBand);
    nameRow->setContentsMargins(6, 4, 6, 4);
    lblName = new QLabel(QStringLiteral("Patient Name:"), nameBand);
    lblName->setObjectName(QStringLiteral("lblName"));
    QPalette whiteText = lblName->palette();
    whiteText.setColor(QPalette::WindowText, Qt::white);
    lblName->setPalette(whiteText);
    txtName = new QLineEdit(nameBand);
    txtName->setObjectName(QStringLiteral("txtName"));
    nameRow->addWidget(lblName);
    nameRow->addWidget(txtName, 1);

    grdRefNum = new QTableWidget(this);
    grdRefNum->setObjectName(QStringLiteral("grdRefNum"));
    grdRefNum->verticalHeader()->hide();
    grdRefNum->verticalHeader()->setDefaultSectionSize(TwipsToPixels(240));
    grdRefNum->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRefNum->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRefNum->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRefNum->setFixedSize(TwipsToPixels(10515), TwipsToPixels(3555));

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 9.75, true));
    QPalette olive = lblStatus->palette();
    olive.setColor(QPalette::WindowText, QColor(0x55, 0x6B, 0x2F));
    lblStatus->setPalette(olive);
    cmdSelect = new QPushButton(QStringLiteral("Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdSelect, cmdCancel}) b->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblStatus, 1);
    bottom->addWidget(cmdSelect);
    bottom->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(TwipsToPixels(135), 0, TwipsToPixels(135), TwipsToPixels(90));
    // SetFixedSize makes the window take the layout's size, so when SizeReferenceColumns changes
    // the grid's height the window follows.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(header);
    layout->addWidget(nameBand);
    layout->addWidget(grdRefNum);
    layout->addLayout(bottom);

    modGlobal::InstallSelectAllOnFocus(txtName);
    modGlobal::InstallUpperCaseTyping(txtName);
    txtName->installEventFilter(this);
    grdRefNum->installEventFilter(this);
    connect(cmdSelect, &QPushButton::clicked, this, platform::inSession([this] { cmdSelect_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
    connect(grdRefNum, &QTableWidget::cellDoubleClicked, this, platform::inSession([this] { cmdSelect_Click(); }));
    // A click in the list, and entering another row by the keyboard, show that row's patient.
    connect(grdRefNum, &QTableWidget::cellClicked, this, platform::inSession([this] { ShowReferenceRow(); }));
    connect(grdRefNum, &QTableWidget::currentCellChanged, this,
            platform::inSession([this](int row, int, int previousRow) {
        // The row test skips moves within one row, so changing column alone does not rewrite the
        // name box.
        if (row >= 0 && row != previousRow) ShowReferenceRow();
    }));
}

frmRefNumSearch::~frmRefNumSearch() = default;

void frmRefNumSearch::Form_Load() {
    // A connection of the window's own, to the same server and databases as the program's; the
    // search procedure lives in the default database, LABORATORY.
    m_connection = db().openAnother();
    // The kind, value and section must be set before loading; this search may answer and unload
    // before the window is ever shown.
    SearchReferenceNumbers(mTrans, mSearchVal, mSectionid);
}

// Kinds "5" to "8" have an extra column before the name, so their name sits in column 2 and their
// widths come from the memo list.
bool frmRefNumSearch::isMemoKind() const {
    return mTrans == QLatin1String("5") || mTrans == QLatin1String("6") || mTrans == QLatin1String("7") ||
           mTrans == QLatin1String("8");
}

void frmRefNumSearch::SearchReferenceNumbers(const QString& kind, const QString& value, const QString& section) {
    if (!m_connection) throw platform::DatabaseError(QStringLiteral("The search has no connection."));
    // Example: kind "6" with a value holding a digit calls the procedure with "8". Any row found
    // answers "1", none answers "0", and the window unloads without listing.
    if (ClassRefNum::HasNumeric(value)) {
        const QString check = kind == QLatin1String("5") ? QStringLiteral("7")
                            : kind == QLatin1String("6") ? QStringLiteral("8")
                                                         : QStringLiteral("4");
        const platform::Recordset found = m_connection->call(QString::fromLatin1(kRefNumProcedure), {check, value, section});
        answer(found.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
        return;
    }
    // The search is read whole (no read stays open while the list is up) and shown a batch now, more
    // as the user scrolls or moves down.
    auto rows = m_connection->openCallCursor(QString::fromLatin1(kRefNumProcedure), {kind, value, section});
    // The old feed is dropped before the table is cleared, since it was built on this table.
    m_feed.reset();
    grdRefNum->clear();
    grdRefNum->setRowCount(0);
    grdRefNum->setColumnCount(rows->fieldCount());
    grdRefNum->setHorizontalHeaderLabels(rows->fieldNames());
    m_feed = std::make_unique<modGlobal::GridFeed>(grdRefNum, std::move(rows), modGlobal::GridFeed::tableRows(grdRefNum));
    m_feed->setAfterFetch([this] { showCount(); });
    // With no rows, the window answers with the value searched for and unloads, so the caller gets
    // its own text back.
    if (m_feed->fetch() == 0) {
        const bool failed = m_feed->failed();  // the feed said why: no "No Record Found!" on top of it
        m_feed.reset();
        lblStatus->clear();
        if (!failed)
            platform::msgBox(QStringLiteral("No Record Found!"), platform::MsgButtons::OK, platform::MsgIcon::Information,
                             QStringLiteral("CS # Search"));
        answer(value);
        return;
    }
    SizeReferenceColumns();
    // ShowReferenceRow below replaces this with the first row's name whenever that row has a name
    // item.
    txtName->setText(value.toUpper());
    grdRefNum->setCurrentCell(0, 0);
    grdRefNum->selectRow(0);
    showCount();
    ShowReferenceRow();
}

// The rows found; while the list has not read them all, the count of those read so far, marked "+".
void frmRefNumSearch::showCount() {
    if (!m_feed) return;
    // With 40 rows read and more to come, this shows "40+ Records Found"; once all rows are read
    // the "+" drops.
    lblStatus->setText(QString::number(m_feed->rowCount()) + (m_feed->canFetchMore() ? QStringLiteral("+") : QString()) +
                       QStringLiteral(" Records Found"));
}

void frmRefNumSearch::SizeReferenceColumns() {
    // Widths are in twips, one per column; columns past a list's length take the header's default
    // width as their floor.
    static const QVector<int> kindThree{1000, 3000, 4000, 800, 800, 1200};
    static const QVector<int> memo{1000, 800, 4000, 800, 1200};
    static const QVector<int> other{1000, 4000, 800, 800, 1200};
    const QVector<int>& widths = mTrans == QLatin1String("3") ? kindThree : isMemoKind() ? memo : other;
    // The laboratory's widths, each widened to what its heading and the rows read need, so that no
    // heading or value is cut; the last column takes what is left of the list's width.
    QHeaderView* header = grdRefNum->horizontalHeader();
    for (int c = 0; c < grdRefNum->columnCount(); ++c) {
        const int laboratory = c < widths.size() ? TwipsToPixels(widths[c]) : header->defaultSectionSize();
        grdRefNum->resizeColumnToContents(c);  // the heading's and the rows' width
        grdRefNum->setColumnWidth(c, std::max(laboratory, grdRefNum->columnWidth(c)));
    }
    header->setStretchLastSection(true);
    const int rowHeight = grdRefNum->rowCount() > 0 ? grdRefNum->rowHeight(0) : TwipsToPixels(240);
    // The height is fifteen rows plus 50 twips; an empty grid uses the 240-twip default row
    // height.
    grdRefNum->setFixedHeight(15 * rowHeight + TwipsToPixels(50));
}

// Returns zero once the feed is gone, as after unload or an empty search.
qint64 frmRefNumSearch::rowsRead() const { return m_feed ? m_feed->rowsRead() : 0; }

int frmRefNumSearch::currentRow() const {
    const int row = grdRefNum->currentRow();
    // The row is one-based for callers: 0 means no current row, and row index 0 reports 1.
    return row < 0 ? 0 : row + 1;
}

void frmRefNumSearch::ShowReferenceRow() {
    const int row = grdRefNum->currentRow();
    if (row < 0) return;
    const QTableWidgetItem* name = grdRefNum->item(row, isMemoKind() ? 2 : 1);
    txtName->setText(name ? name->text() : QString());
    grdRefNum->selectRow(row);
}

void frmRefNumSearch::moveCurrentRow(int by) {
    const int row = grdRefNum->currentRow();
    const int target = row + by;
    // Moves stop at the first and last rows the table holds; with no current row, nothing moves.
    if (row < 0 || target < 0 || target >= grdRefNum->rowCount()) return;
    grdRefNum->setCurrentCell(target, std::max(0, grdRefNum->currentColumn()));
    ShowReferenceRow();
    grdRefNum->scrollToItem(grdRefNum->item(target, 0));
    // Focus returns to the name box so the next arrow key comes through the filter again.
    txtName->setFocus();
}

void frmRefNumSearch::cmdSelect_Click() {
    const int row = grdRefNum->currentRow();
    if (row < 0) return;
    const QTableWidgetItem* number = grdRefNum->item(row, 0);
    // Column 0 holds the number; a missing item answers an empty string.
    answer(number ? number->text() : QString());
}

// Cancel answers with the value the window was opened with, not the name box's current text.
void frmRefNumSearch::cmdCancel_Click() { answer(mSearchVal); }

// Esc arrives here. Once unload has run, a late reject does nothing, so it cannot overwrite the
// answer already stored.
void frmRefNumSearch::reject() {
    if (!m_unloaded) cmdCancel_Click();
}

void frmRefNumSearch::txtName_Enter() {
    try {
        // Searches again by the typed text. A failure is shown as a message and the window stays
        // open.
        SearchReferenceNumbers(mTrans, txtName->text(), mSectionid);
    } catch (...) {
        platform::msgBox(modGlobal::ReportFailureText(std::current_exception()), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, QStringLiteral("CS # Search"));
    }
}

void frmRefNumSearch::txtName_KeyDown(int key) {
    if (key == Qt::Key_Down) moveCurrentRow(1);
    else if (key == Qt::Key_Up) moveCurrentRow(-1);
}

bool frmRefNumSearch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == txtName) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                platform::runInSession([this] { txtName_Enter(); });
                return true;
            }
            if (key == Qt::Key_Down || key == Qt::Key_Up) {
                txtName_KeyDown(key);
                return true;
            }
        } else if (watched == grdRefNum && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            cmdSelect_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmRefNumSearch::answer(const QString& result) {
    // The result is stored before unload, so it is in place by the time the modal showing returns.
    G().gstrRefNumResult = result;
    unload();
}

void frmRefNumSearch::unload() {
    if (m_unloaded) return;
    // The flag is set first, so reject and closeEvent, which both test it, do nothing once the
    // window is unloaded.
    m_unloaded = true;
    // The feed goes before the connection it reads from is closed.
    m_feed.reset();
    if (m_connection) m_connection->close();
    // done is skipped when the window was never shown, as when the first search answers during
    // Form_Load.
    if (isVisible()) done(QDialog::Accepted);
}

void frmRefNumSearch::closeEvent(QCloseEvent* event) {
    // A window closed any other way answers as Cancel does.
    if (!m_unloaded) answer(mSearchVal);
    event->accept();
}

}  // namespace lab
