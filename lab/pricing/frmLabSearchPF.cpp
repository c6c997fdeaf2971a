/*
 * Builds and drives the doctor search dialog. The constructor creates the result grid, lets
 * searchdialog::build lay out the shared parts around it, and routes Enter in the search box, the
 * buttons, double-click and Enter in the grid to Search or cmdSelect_Click. Show clears the
 * previous pick and list, searches with the opener's text and runs modally. Search calls
 * Lab_SearchDoctor and hands the rows to a GridFeed, which replaces m_feed only when rows come
 * back. cmdSelect_Click copies the current row into ResultCode and ResultText and accepts.
 */
#include "lab/pricing/frmLabSearchPF.h"

#include "lab/pricing/searchdialogs.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/gridfeed.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace lab {

frmLabSearchPF& frmLabSearchPF::instance() {
    return runWindow<frmLabSearchPF>([] { return new frmLabSearchPF(); });
}

frmLabSearchPF::~frmLabSearchPF() = default;

frmLabSearchPF::frmLabSearchPF(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLabSearchPF"));
    setWindowTitle(QStringLiteral("Form2"));

    grdResults = new QTableWidget(this);
    grdResults->setObjectName(QStringLiteral("grdResults"));
    // Read-only, whole-row, single selection makes currentRow the one row a pick reads.
    grdResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdResults->setSelectionMode(QAbstractItemView::SingleSelection);
    grdResults->verticalHeader()->setVisible(false);
    grdResults->setMinimumWidth(modGlobal::TwipsToPixels(9500));

    // The list frame's caption is left empty, so the results frame has no caption.
    const searchdialog::Parts parts = searchdialog::build(
        *this, grdResults,
        {QStringLiteral("Search Doctor"), QStringLiteral("lblHeader"), QStringLiteral("Search Criteria"),
         QStringLiteral("txtSearch"), QString(), QStringLiteral("fraResults"), QStringLiteral("cmdClose")});
    lblHeader = parts.heading;
    fraSearch = parts.searchFrame;
    txtSearch = parts.searchBox;
    fraResults = parts.listFrame;
    cmdSelect = parts.select;
    cmdClose = parts.cancel;

    searchdialog::searchOnEnter(txtSearch, [this](const QString& text) { Search(text); });
    connect(cmdSelect, &QPushButton::clicked, this, platform::inSession([this] { cmdSelect_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, platform::inSession([this] { cmdClose_Click(); }));
    connect(grdResults, &QTableWidget::cellDoubleClicked, this, platform::inSession([this] { cmdSelect_Click(); }));
    // Lets eventFilter turn Enter in the grid into a pick.
    grdResults->installEventFilter(this);
}

void frmLabSearchPF::setIsPathologist(const QString& truthText) { m_isPathologist = vb::CBool(truthText); }

int frmLabSearchPF::Show() {
    // Everything is reset before the search, so a search that throws leaves no pick from an
    // earlier showing.
    m_resultCode.clear();
    m_resultText.clear();
    txtSearch->clear();
    m_feed.reset();
    grdResults->clear();
    grdResults->setRowCount(0);
    grdResults->setColumnCount(0);
    // The search uses the opener's text, not the box, which was just cleared.
    Search(m_searchText);
    return platform::showModal(this);
}

void frmLabSearchPF::Search(const QString& text) {
    // The first parameter chooses pathologists ("2") or all doctors ("1").
    auto rows = db().openCallCursor(QStringLiteral("Lab_SearchDoctor"), {m_isPathologist ? QStringLiteral("2") : QStringLiteral("1"), text});
    // Field count and names are taken before the cursor is moved into the feed.
    const int fields = rows->fieldCount();
    const QStringList headings = rows->fieldNames();
    // The doctors are shown a batch at a time; nobody found leaves the grid
    // as it was.
    auto feed = std::make_unique<modGlobal::GridFeed>(grdResults, std::move(rows),
                                                      [this, fields, headings, add = modGlobal::GridFeed::tableRows(grdResults)](
                                                          int r, const QVector<QVariant>& values) {
        // The grid is rebuilt only when the first row arrives, with the columns the procedure
        // returned.
        if (r == 0) {
            grdResults->clear();
            grdResults->setRowCount(0);
            grdResults->setColumnCount(fields);
            grdResults->setHorizontalHeaderLabels(headings);
        }
        add(r, values);
    });
    // With no rows the old feed and grid stay, and the widths and current cell below are not
    // touched.
    if (!modGlobal::GridFeed::replaceIfAny(m_feed, std::move(feed))) return;
    static const int widths[] = {1000, 2000, 2000, 2000, 2000};
    // Widths are in twips and apply only to columns that exist: with 3 fields, only the first
    // three are set.
    for (int c = 0; c < 5 && c < fields; ++c) grdResults->setColumnWidth(c, modGlobal::TwipsToPixels(widths[c]));
    // Making the first row current lets Enter or Select pick it at once.
    grdResults->setCurrentCell(0, 0);
}

qint64 frmLabSearchPF::rowsRead() const { return m_feed ? m_feed->rowsRead() : 0; }

void frmLabSearchPF::cmdSelect_Click() {
    const int row = grdResults->currentRow();
    if (row < 0 || row >= grdResults->rowCount()) return;  // no result row: nothing to pick
    auto cell = [&](int c) {
        // A missing column or empty cell reads as empty text.
        const QTableWidgetItem* item = c < grdResults->columnCount() ? grdResults->item(row, c) : nullptr;
        return item ? item->text() : QString();
    };
    m_resultCode = cell(0);
    // For cells "A", "B" and "C" in columns 2 to 4 this gives "PF: A, B C".
    m_resultText = QStringLiteral("PF: ") + cell(2) + QStringLiteral(", ") + cell(3) + QStringLiteral(" ") + cell(4);
    accept();
}

void frmLabSearchPF::cmdClose_Click() { reject(); }

bool frmLabSearchPF::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdResults && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdSelect_Click();
            // Consuming the key keeps Enter from going further once the pick is made.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
