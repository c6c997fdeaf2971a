/*
 * Builds and runs the "Nurse Pending Requests" pick list. showEvent resets the caption and
 * buttons, then ShowPending hands the listing's cursor to a GridFeed, which fills and colours rows
 * as they arrive. A search swaps in a feed from a stored-procedure call, but only when that call
 * returns rows. Clicking a credit-memo row (column 9 is "00") hides Select and shows Recognize
 * Credit Memo. Select opens a communication window by name, passing it values from the row's
 * cells. It drops the feed while that window is modal, then requeries the listing and either
 * closes or shows the list again.
 */
#include "lab/communications/frmPendingList.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/gridfeed.h"
#include "lab/shell/modShell.h"
#include "platform/components.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace lab {
namespace {

// Widths of the columns 0 to 13 in twips; 0 hides a column. The columns after them keep the grid's
// default width.
const int kWidths[14] = {2500, 0, 3000, 500, 0, 1500, 1350, 3500, 0, 0, 0, 1000, 0, 3000};

// Row colours (&H00BBGGRR in the laboratory's terms).
const QColor kStat(0xFF, 0xE0, 0xC0);     // &HC0E0FF
// Dark green. A row in this colour also gets white text (see ShowPending) so that it stays
// readable.
const QColor kMemo(0x00, 0x40, 0x00);     // &H4000
const QColor kPrinted(0xFF, 0xC0, 0xFF);  // &HFFC0FF

// Shown when the listing, requeried after a communication window closes, has no rows left; the
// list then closes.
const QString kNoPending = QStringLiteral("No Pending Request!");
const QString kNoPendingTitle = QStringLiteral("Nursing Communication");

// A null cell reads as an empty string, so the trimming and comparisons below see "" rather than a
// conversion of the null.
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The colour of a row by its cells, the later rule over the earlier: STAT, credit memo, printed.
QColor rowColour(const QVector<QVariant>& values) {
    // A default QColor is invalid, which ShowPending reads as "no background". The checks read
    // cells 3, 9 and 19. For example, a row with "Y" in cell 3 and "P" in cell 19 ends up with the
    // printed colour.
    QColor colour;
    if (vb::Trim(text(values.value(3))) == QLatin1String("Y")) colour = kStat;
    if (vb::Trim(text(values.value(9))) == QLatin1String("00")) colour = kMemo;
    if (vb::Trim(text(values.value(19))) == QLatin1String("P")) colour = kPrinted;
    return colour;
}

// Hourglass while an action runs.
struct WaitCursor {
    // Restored in the destructor, so the cursor comes back on every early return inside the
    // lambdas that use it.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// The constructor is private, so this factory lambda is the only way the dialog gets built.
frmPendingList& frmPendingList::instance() {
    return runWindow<frmPendingList>([] { return new frmPendingList(); });
}

frmPendingList::~frmPendingList() = default;

frmPendingList::frmPendingList() {
    setObjectName(QStringLiteral("frmPendingList"));
    setWindowTitle(QStringLiteral("Nurse Pending Requests"));
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);

    auto* band = new QHBoxLayout;
    lblHeader = new QLabel(QStringLiteral("Nurse Pending Requests"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader(0)"));
    lblHeader->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 18, true));
    lblHeader->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
    band->addWidget(lblHeader, 1);
    // Only a starting text: each showEvent replaces it with the opener's kind of list or with this
    // same design caption.
    lblCommType = new QLabel(QString::fromLatin1(kDesignCaption), this);
    lblCommType->setObjectName(QStringLiteral("lblCommType"));
    lblCommType->setAlignment(Qt::AlignCenter);
    lblCommType->setStyleSheet(QStringLiteral("color: white; background: rgb(0, 0, 128); font-weight: bold; padding: 4px;"));
    lblCommType->setMinimumWidth(modGlobal::TwipsToPixels(4000));
    band->addWidget(lblCommType);
    root->addLayout(band);

    // The frame's caption carries no access key: Alt+S belongs to Select (a second S made the key
    // only move between the two, picking nothing); Alt+L still reaches the search box.
    auto* fraSearch = new QGroupBox(QStringLiteral("Search Patient"), this);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    auto* sl = new QHBoxLayout(fraSearch);
    auto* lastName = new QLabel(QStringLiteral("&Last Name :"), fraSearch);
    txtSearch = new QLineEdit(fraSearch);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    modGlobal::InstallUpperCaseTyping(txtSearch);
    lastName->setBuddy(txtSearch);
    cmdSearch = new QPushButton(QStringLiteral("..."), fraSearch);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    // Enter in the search box runs the search through returnPressed instead of pressing a dialog
    // button.
    cmdSearch->setAutoDefault(false);
    sl->addWidget(lastName);
    sl->addWidget(txtSearch, 1);
    sl->addWidget(cmdSearch);
    root->addWidget(fraSearch);

    grdPendingList = new QTableWidget(this);
    grdPendingList->setObjectName(QStringLiteral("grdPendingList"));
    grdPendingList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPendingList->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPendingList->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPendingList->verticalHeader()->hide();
    grdPendingList->setMinimumSize(modGlobal::TwipsToPixels(13500), modGlobal::TwipsToPixels(4500));
    // The filter lets Enter on a grid row act as Select (see eventFilter).
    grdPendingList->installEventFilter(this);
    root->addWidget(grdPendingList, 1);

    auto* legend = new QHBoxLayout;
    legend->addWidget(new QLabel(QStringLiteral("* Legend : "), this));
    const std::pair<QColor, const char*> swatches[] = {
        {kStat, "- STAT REQUEST"}, {kMemo, "- CM REQUEST"}, {kPrinted, " - PRINTED FORMS"}};
    for (const auto& [colour, caption] : swatches) {
        auto* swatch = new QLabel(this);
        swatch->setFixedSize(24, 14);
        swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid gray;").arg(colour.name()));
        legend->addWidget(swatch);
        legend->addWidget(new QLabel(QString::fromLatin1(caption), this));
    }
    legend->addStretch(1);
    root->addLayout(legend);

    auto* buttons = new QHBoxLayout;
    lblHint = new QLabel(QStringLiteral("Choose Patient then click Select button or Double click the Patient."), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    buttons->addWidget(lblHint, 1);
    CmdAccept = new QPushButton(QStringLiteral("Recognize Credit Memo"), this);
    CmdAccept->setObjectName(QStringLiteral("CmdAccept"));
    CmdAccept->setStyleSheet(QStringLiteral("background: rgb(255, 255, 192);"));
    // Hidden until grdPendingList_Click finds a credit-memo row.
    CmdAccept->hide();
    cmdPending = new QPushButton(QStringLiteral("&Select"), this);
    cmdPending->setObjectName(QStringLiteral("cmdPending"));
    cmdClose = new QPushButton(QStringLiteral("E&xit"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {CmdAccept, cmdPending, cmdClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    connect(cmdSearch, &QPushButton::clicked, this, platform::inSession([this] { cmdSearch_Click(); }));
    connect(txtSearch, &QLineEdit::returnPressed, this, platform::inSession([this] { cmdSearch_Click(); }));
    connect(cmdPending, &QPushButton::clicked, this, platform::inSession([this] { cmdPending_Click(); }));
    connect(CmdAccept, &QPushButton::clicked, this, platform::inSession([this] { CmdAccept_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, platform::inSession([this] { cmdClose_Click(); }));
    connect(grdPendingList, &QTableWidget::cellClicked, this,
            platform::inSession([this](int row, int) { grdPendingList_Click(row); }));
    connect(grdPendingList, &QTableWidget::cellDoubleClicked, this,
            platform::inSession([this](int row, int) { grdPendingList_DblClick(row); }));
    modGlobal::DrawHeaderShadow(this);
}

QString frmPendingList::CommType() const { return lblCommType->text(); }

void frmPendingList::showEvent(QShowEvent* event) {
    // Each showing starts from the design caption unless the opener named the kind of list.
    lblCommType->setText(m_commType.isEmpty() ? QString::fromLatin1(kDesignCaption) : m_commType);
    // Cleared after use, so a caption named for one showing does not carry over to the next one.
    m_commType.clear();
    CmdAccept->hide();
    cmdPending->setEnabled(true);
    // The grid is filled before the base class finishes showing the dialog.
    platform::runInSession([this] { ShowPending(); });
    QDialog::showEvent(event);
}

bool frmPendingList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdPendingList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter with no current row falls through to the default handling.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && grdPendingList->currentRow() >= 0) {
            platform::runInSession([this] { cmdPending_Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmPendingList::ShowPending() {
    // The old feed goes first, so only one feed is ever writing into the grid.
    m_feed.reset();
    grdPendingList->clear();
    grdPendingList->setRowCount(0);
    // The new feed owns the listing's cursor from here on; only requery (in cmdPending_Click)
    // gives m_pending rows to show again.
    std::unique_ptr<platform::Cursor> rows = m_pending.take();
    const QStringList fields = rows->fieldNames();
    grdPendingList->setColumnCount(int(fields.size()));
    grdPendingList->setHorizontalHeaderLabels(fields);
    const int standard = grdPendingList->horizontalHeader()->defaultSectionSize();
    for (int c = 0; c < grdPendingList->columnCount(); ++c) {
        // -1 marks the columns after 13. They stay visible at the header's default width. For
        // example, column 1 (0) is hidden, and column 0 (2500) is converted to pixels.
        const int twips = c < 14 ? kWidths[c] : -1;
        grdPendingList->setColumnHidden(c, twips == 0);
        grdPendingList->setColumnWidth(c, twips > 0 ? modGlobal::TwipsToPixels(twips) : standard);
    }
    m_feed = std::make_unique<modGlobal::GridFeed>(grdPendingList, std::move(rows),
                                                   [this](int r, const QVector<QVariant>& values) {
        // The row count grows one row per arrival, so the grid only ever holds the rows read so
        // far.
        grdPendingList->setRowCount(r + 1);
        const QColor colour = rowColour(values);
        // Values beyond the header's columns are dropped.
        for (int c = 0; c < values.size() && c < grdPendingList->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(text(values[c]));
            if (colour.isValid()) item->setBackground(colour);
            if (colour == kMemo) item->setForeground(Qt::white);
            grdPendingList->setItem(r, c, item);
        }
    });
    // Starts reading; the rows reach the grid through the lambda above.
    m_feed->fetch();
}

QString frmPendingList::searchCode() const {
    // Out-patient with blood bank gives "3", out-patient alone "4", blood bank alone "2", neither
    // "1".
    if (RetrieveOPD) return BBKPending ? QStringLiteral("3") : QStringLiteral("4");
    return BBKPending ? QStringLiteral("2") : QStringLiteral("1");
}

void frmPendingList::cmdSearch_Click() {
    platform::runInSession([&] {
        WaitCursor wait;
        auto next = std::make_unique<modGlobal::GridFeed>(
            grdPendingList,
            db().openCallCursor(QStringLiteral("laboratory..LAB_Get_NursingRequests"), {searchCode(), vb::Trim(txtSearch->text())}),
            modGlobal::GridFeed::tableRows(grdPendingList));
        // A search that finds nothing leaves the grid as it was, without a word.
        if (!modGlobal::GridFeed::replaceIfAny(m_feed, std::move(next))) return;
        // Search results keep the grid's default widths and no colours.
        const int standard = grdPendingList->horizontalHeader()->defaultSectionSize();
        // A found result is shown uncoloured, with every column visible at default width and the
        // headings from column 1 on in bold.
        for (int c = 0; c < grdPendingList->columnCount(); ++c) {
            grdPendingList->setColumnHidden(c, false);
            grdPendingList->setColumnWidth(c, standard);
            if (QTableWidgetItem* h = grdPendingList->horizontalHeaderItem(c)) {
                QFont f = h->font();
                f.setBold(c >= 1);
                h->setFont(f);
            }
        }
        // Selects the first result, so Select and Enter have a row to act on.
        grdPendingList->setCurrentCell(0, 0);
    });
}

QString frmPendingList::cell(int row, int column) const {
    const QTableWidgetItem* item = grdPendingList->item(row, column);
    // A cell that holds no item reads as an empty string.
    return item ? item->text() : QString();
}

void frmPendingList::grdPendingList_Click(int row) {
    if (row < 0 || row >= grdPendingList->rowCount()) return;
    // Column 9 "00" marks a credit memo, which can only be recognised. Select is disabled so that
    // neither Select nor Enter opens it.
    if (vb::Trim(cell(row, 9)) == QLatin1String("00")) {
        CmdAccept->show();
        cmdPending->setEnabled(false);
        // Columns 1, 9 and 11 are kept for CmdAccept_Click, which sends them whatever row is
        // current when the button is pressed.
        m_memoIdNum = vb::Trim(cell(row, 1));
        m_memoItemID = vb::Trim(cell(row, 9));
        m_memoRequestNum = vb::Trim(cell(row, 11));
    } else {
        CmdAccept->hide();
        cmdPending->setEnabled(true);
    }
}

void frmPendingList::grdPendingList_DblClick(int row) {
    if (row < 0 || row >= grdPendingList->rowCount()) return;
    // Double-clicking a credit memo does nothing; it is never opened.
    if (vb::Trim(cell(row, 9)) == QLatin1String("00")) return;
    cmdPending_Click();
}

void frmPendingList::cmdPending_Click() {
    platform::runInSession([&] {
        const int row = grdPendingList->currentRow();
        // Nothing chosen, or a credit memo (recognised, never opened): nothing to open.
        if (row < 0 || row >= grdPendingList->rowCount() || !cmdPending->isEnabled()) return;
        if (vb::Trim(cell(row, 9)) == QLatin1String("00")) return;
        WaitCursor wait;
        // The window is found by name; the blood-bank flag chooses which window.
        const QString name = BBKPending ? QStringLiteral("frmCommBBK") : QStringLiteral("frmCommunication");
        QWidget* window = shell::windowInstance(name);
        if (!window) {
            shell::ShowNotAvailable(name);
            return;
        }
        // The values go in by column position: 1, 8, 15 and 13, and then either 16 and 17 or 14.
        shell::setWindowProperty(window, "IdNum", cell(row, 1));
        shell::setWindowProperty(window, "DoctorID", cell(row, 8));
        shell::setWindowProperty(window, "PatientType", cell(row, 15));
        shell::setWindowProperty(window, "RequestingNurse", cell(row, 13));
        if (BBKPending) {
            // A cell that holds no number is the first item of its list.
            shell::setWindowProperty(window, "Dialysis", int(vb::Val(cell(row, 16))));
            shell::setWindowProperty(window, "Transplant", int(vb::Val(cell(row, 17))));
        } else {
            shell::setWindowProperty(window, "RequestDepartmentID", cell(row, 14));
        }
        // The list lets go of its rows while the window works on them, and reads them afresh after.
        m_feed.reset();
        platform::showModal(window);
        // If requery finds nothing pending, the user is told and the list closes instead of
        // showing an empty grid.
        if (!m_pending.requery()) {
            platform::msgBox(kNoPending, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, kNoPendingTitle);
            close();
            return;
        }
        // Binds the freshly queried listing and resets the widths and colours.
        ShowPending();
    });
}

void frmPendingList::CmdAccept_Click() {
    platform::runInSession([&] {
        // The recognition is stamped with the database server's clock, not the workstation's.
        platform::Recordset rs = db().query(QStringLiteral("select getdate() as reqdate"));
        const QString serverDate = vb::GeneralDate(vb::CDate(rs.value(QStringLiteral("reqdate"))));
        // The second argument is sent empty. The employee code of the signed-in user is sent with
        // the stored memo fields.
        db().call(QStringLiteral("laboratory..lab_updatenurse"),
                  {m_memoIdNum, QString(), m_memoItemID, serverDate, currentUser().Employeecode(), m_memoRequestNum});
        platform::msgBox(QStringLiteral(" Request for cancellation has been recognized !"), platform::MsgButtons::OK,
                         platform::MsgIcon::None);
        // Reruns the search with the box's current text. When that search finds nothing, the grid
        // keeps what it showed.
        cmdSearch_Click();
    });
}

// 0 while there is no feed, for example while a communication window opened by Select is modal.
qint64 frmPendingList::rowsRead() const { return m_feed ? m_feed->rowsRead() : 0; }

}  // namespace lab
