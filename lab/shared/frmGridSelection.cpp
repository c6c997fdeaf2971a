/*
 * Loads the laboratory sections into a single-pick grid and returns the double-clicked section's
 * id through gstrGridSection. Form_Load reads the sections through a GridFeed that fills the table
 * in batches. The double-click handler reads the hidden id column of the current row before
 * closing.
 */
#include "lab/shared/frmGridSelection.h"
#include "platform/dialogs.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/gridfeed.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {

using modGlobal::TwipsToPixels;

frmGridSelection& frmGridSelection::instance() {
    return loadedInstance<frmGridSelection>([] { return new frmGridSelection(); });
}

frmGridSelection::~frmGridSelection() = default;

frmGridSelection::frmGridSelection() {
    setObjectName(QStringLiteral("frmGridSelection"));
    setWindowTitle(QStringLiteral("Select Laboratory Section"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(TwipsToPixels(3090), TwipsToPixels(4200));

    grdEntries = new QTableWidget(this);
    grdEntries->setObjectName(QStringLiteral("grdEntries"));
    grdEntries->verticalHeader()->hide();
    grdEntries->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdEntries->setSelectionMode(QAbstractItemView::SingleSelection);
    grdEntries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grdEntries);
    // Down-arrow only moves the selection, as in any list; a pick is a double-click.
    connect(grdEntries, &QTableWidget::cellDoubleClicked, this, platform::inSession([this] { grdEntries_DblClick(); }));
}

void frmGridSelection::Form_Load() {
    // The sections are shown a batch at a time.
    m_feed.reset();
    // The clearing follows the old feed's release, since that feed was built on this same table.
    grdEntries->clear();
    grdEntries->setRowCount(0);
    auto rows =
        db().openCursor(QStringLiteral("select labsectionid as [Section ID], labsection as Section from BUILD_FILE..tbCoLabSection"));
    grdEntries->setColumnCount(rows->fieldCount());
    grdEntries->setHorizontalHeaderLabels(rows->fieldNames());
    m_feed = std::make_unique<modGlobal::GridFeed>(grdEntries, std::move(rows), modGlobal::GridFeed::tableRows(grdEntries));
    m_feed->fetch();
    grdEntries->setEnabled(true);
    // The guard keeps a one-column result from hiding its only column; column 1 is the section
    // name, sized to 3000 twips.
    if (grdEntries->columnCount() > 1) {
        grdEntries->setColumnHidden(0, true);  // width 0: the id stays out of sight
        grdEntries->setColumnWidth(1, TwipsToPixels(3000));
    }
    // The current cell goes in column 1 because column 0 is hidden.
    if (grdEntries->rowCount() > 0) grdEntries->setCurrentCell(0, 1);
}

void frmGridSelection::grdEntries_DblClick() {
    const int row = grdEntries->currentRow();
    if (row < 0) return;
    const QTableWidgetItem* id = grdEntries->item(row, 0);
    // A row without an id item stores an empty string rather than leaving the previous pick in
    // place.
    G().gstrGridSection = id ? id->text() : QString();
    close();
}

}  // namespace lab
