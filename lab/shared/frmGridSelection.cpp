#include "lab/shared/frmGridSelection.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {

using modGlobal::TwipsToPixels;

namespace {

frmGridSelection*& gridSelectionInstance() {
    static frmGridSelection* p = nullptr;
    return p;
}

}  // namespace

frmGridSelection& frmGridSelection::instance() {
    frmGridSelection*& p = gridSelectionInstance();
    if (p && p->m_unloaded) {
        delete p;
        p = nullptr;
    }
    if (!p) {
        static const bool registered = [] {
            onGlobalsReset([] {
                delete gridSelectionInstance();
                gridSelectionInstance() = nullptr;
            });
            return true;
        }();
        (void)registered;
        auto* form = new frmGridSelection();
        try {
            form->Form_Load();
        } catch (...) {
            delete form;
            throw;
        }
        p = form;
    }
    return *p;
}

frmGridSelection::frmGridSelection() : QDialog(nullptr) {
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
    connect(grdEntries, &QTableWidget::cellDoubleClicked, this, [this] { grdEntries_DblClick(); });
}

void frmGridSelection::Form_Load() {
    const platform::Recordset sections =
        db().query(QStringLiteral("select labsectionid as [Section ID], labsection as Section from BUILD_FILE..tbCoLabSection"));
    grdEntries->clear();
    grdEntries->setColumnCount(sections.fieldCount());
    grdEntries->setHorizontalHeaderLabels(sections.fieldNames());
    grdEntries->setRowCount(sections.recordCount());
    for (int r = 0; r < sections.recordCount(); ++r)
        for (int c = 0; c < sections.fieldCount(); ++c) {
            const QVariant v = sections.row(r).value(c);
            grdEntries->setItem(r, c, new QTableWidgetItem(v.isNull() ? QString() : v.toString()));
        }
    grdEntries->setEnabled(true);
    if (grdEntries->columnCount() > 1) {
        grdEntries->setColumnHidden(0, true);  // width 0: the id stays out of sight
        grdEntries->setColumnWidth(1, TwipsToPixels(3000));
    }
    if (grdEntries->rowCount() > 0) grdEntries->setCurrentCell(0, 1);
}

void frmGridSelection::grdEntries_DblClick() {
    const int row = grdEntries->currentRow();
    if (row < 0) return;
    const QTableWidgetItem* id = grdEntries->item(row, 0);
    G().gstrGridSection = id ? id->text() : QString();
    close();
}

void frmGridSelection::closeEvent(QCloseEvent* event) {
    m_unloaded = true;
    QDialog::closeEvent(event);
}

void frmGridSelection::done(int result) {
    m_unloaded = true;
    QDialog::done(result);
}

}  // namespace lab
