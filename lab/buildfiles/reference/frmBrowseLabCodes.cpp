/*
 * Browses one laboratory code list, chosen by labcodes::glngLabCodeType. The list's procedures,
 * SQL, headings and widths come from labcodes::codeList. Form_Load disables the code lists window
 * and Form_Unload enables it again, so its tab is not edited while browsing. Add and Edit fill
 * that window's tab for the list, either cleared with the next number or copied from the current
 * row, then close the browser and leave the typing to the tab. Delete asks first, runs the list's
 * delete SQL and relists. Records fill the grid from column 1, which is why the code and the
 * description are read from columns 1 and 2.
 */
#include "lab/buildfiles/reference/frmBrowseLabCodes.h"

#include "lab/buildfiles/reference/LabCodeLists.h"
#include "lab/buildfiles/reference/ReferenceRows.h"
#include "lab/buildfiles/reference/frmLABCodes.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {

frmBrowseLabCodes& frmBrowseLabCodes::instance() {
    return runWindow<frmBrowseLabCodes>([] { return new frmBrowseLabCodes(); });
}

frmBrowseLabCodes::frmBrowseLabCodes(QWidget* parent) : BuildFileWindow(parent) {
    setObjectName(QStringLiteral("frmBrowseLabCodes"));
    setWindowTitle(QStringLiteral("Browse Codes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(modGlobal::TwipsToPixels(4545), modGlobal::TwipsToPixels(5400));

    auto* root = new QVBoxLayout(this);
    gridLab = buildfile::MakeListGrid(this, QStringLiteral("gridLab"));
    root->addWidget(gridLab, 1);
    auto* buttons = new QHBoxLayout;
    cmdADD = buildfile::Button(this, QStringLiteral("cmdADD"), QStringLiteral("&ADD"));
    cmdEdit = buildfile::Button(this, QStringLiteral("cmdEdit"), QStringLiteral("&EDIT"));
    cmdDelete = buildfile::Button(this, QStringLiteral("cmdDelete"), QStringLiteral("&DELETE"));
    cmdCancel = buildfile::Button(this, QStringLiteral("cmdCancel"), QStringLiteral("&CANCEL"));
    for (QPushButton* b : {cmdADD, cmdEdit, cmdDelete, cmdCancel}) buttons->addWidget(b);
    root->addLayout(buttons);
    setCancelButton(cmdCancel);

    connect(cmdADD, &QPushButton::clicked, this, platform::inSession([this] { cmdADD_Click(); }));
    connect(cmdEdit, &QPushButton::clicked, this, platform::inSession([this] { cmdEdit_Click(); }));
    connect(cmdDelete, &QPushButton::clicked, this, platform::inSession([this] { cmdDelete_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
    connect(gridLab, &QTableWidget::cellDoubleClicked, this, platform::inSession([this] {
        if (cmdEdit->isEnabled()) cmdEdit_Click();
    }));
}

int frmBrowseLabCodes::Show() { return platform::showModal(this); }

void frmBrowseLabCodes::Form_Load() {
    frmLABCodes::instance().setEnabled(false);
    platform::runInSession([this] { Show_Details(labcodes::glngLabCodeType()); });
}

void frmBrowseLabCodes::Form_Unload() { frmLABCodes::instance().setEnabled(true); }

void frmBrowseLabCodes::Show_Details(long listType) {
    const labcodes::CodeList* list = labcodes::codeList(listType);
    if (!list) return;
    const platform::Recordset rows = lab::db().call(list->listProcedure, {QString(), 1});
    // Edit is disabled here, and Delete has its own check for an empty grid.
    if (rows.isEmpty()) {
        // Nothing of another list, nor a code just deleted, stays on view to be edited or deleted.
        gridLab->setRowCount(0);
        platform::msgBox(list->emptyMessage, platform::MsgButtons::OK, platform::MsgIcon::None,
                         QStringLiteral("Notification"));
        cmdEdit->setEnabled(false);
        return;
    }
    // clear() drops the headings too, so SetGridHeaders defines the columns again for this list.
    gridLab->clear();
    gridLab->setRowCount(0);
    modGlobal::SetGridHeaders(gridLab, list->columns, list->headers);
    gridLab->setRowCount(rows.recordCount());
    for (int r = 0; r < rows.recordCount(); ++r)
        for (int c = 0; c < rows.fieldCount() && c + 1 < gridLab->columnCount(); ++c) {
            const QVariant v = rows.row(r).value(c);
            // Null values show as empty cells.
            gridLab->setItem(r, c + 1, new QTableWidgetItem(v.isNull() ? QString() : v.toString()));
        }
    buildfile::SetColumnWidths(gridLab, list->widths);
    modGlobal::ApplyColumnAlignments(gridLab, QStringLiteral("<|<|<|>|>|>|>"));
    cmdEdit->setEnabled(true);
    // The first row is made current on column 1, where the data starts, so Edit and Delete have a
    // row at once.
    gridLab->setCurrentCell(0, 1);
    gridLab->selectRow(0);
    gridLab->scrollToTop();
}

void frmBrowseLabCodes::FillLabCodeFields(long listType, int mode) {
    frmLABCodes::CodeTab* tab = frmLABCodes::instance().tab(listType);
    const labcodes::CodeList* list = labcodes::codeList(listType);
    if (!tab || !list) return;
    // Mode 1 clears the tab; any other mode copies the current row.
    if (mode == 1) {
        frmLABCodes::ClearTab(*tab);
        return;
    }
    const int row = gridLab->currentRow();
    if (row < 0) return;
    tab->code->setText(buildfile::ListCell(gridLab, row, 1).toUpper());
    tab->description->setText(buildfile::ListCell(gridLab, row, 2).toUpper());
    // Only tabs that have a classification box receive column 3.
    if (tab->classification) tab->classification->setText(buildfile::ListCell(gridLab, row, 3).toUpper());
    // The status column differs per list. "A" in any case selects the active radio button, and
    // anything else selects the inactive one.
    const bool active = buildfile::ListCell(gridLab, row, list->statusColumn).toUpper() == QLatin1String("A");
    (active ? tab->active : tab->inactive)->setChecked(true);
}

void frmBrowseLabCodes::cmdADD_Click() {
    const long listType = labcodes::glngLabCodeType();
    const labcodes::CodeList* list = labcodes::codeList(listType);
    frmLABCodes::CodeTab* tab = frmLABCodes::instance().tab(listType);
    if (!list || !tab) return;
    FillLabCodeFields(listType, 1);
    close();
    // An empty list starts at 1.
    const platform::Recordset last = lab::db().query(list->nextCodeSql);
    // No row, or a null lastnumber, gives 0. A highest number of 41 gives 42.
    const qlonglong highest = last.eof() || last.isNull(QStringLiteral("lastnumber"))
                                  ? 0
                                  : last.value(QStringLiteral("lastnumber")).toLongLong();
    tab->code->setText(QString::number(highest + 1));
    // The code box is enabled for a new code here. Edit disables it, so an existing code keeps its
    // value.
    tab->code->setEnabled(true);
    tab->description->setFocus();
}

void frmBrowseLabCodes::cmdEdit_Click() {
    const long listType = labcodes::glngLabCodeType();
    frmLABCodes::CodeTab* tab = frmLABCodes::instance().tab(listType);
    if (!tab || gridLab->currentRow() < 0) return;
    FillLabCodeFields(listType, 2);
    close();
    tab->code->setEnabled(false);
    tab->description->setFocus();
}

void frmBrowseLabCodes::cmdDelete_Click() {
    const long listType = labcodes::glngLabCodeType();
    const labcodes::CodeList* list = labcodes::codeList(listType);
    const int row = gridLab->currentRow();
    if (!list || row < 0 || gridLab->rowCount() == 0) return;
    const QString code = buildfile::ListCell(gridLab, row, 1);
    const QString prompt = QStringLiteral("Delete code %1 (%2)?").arg(code, buildfile::ListCell(gridLab, row, 2));
    if (platform::msgBox(prompt, platform::MsgButtons::YesNo, platform::MsgIcon::Question, QStringLiteral("Delete"), 2) !=
        platform::MsgResult::Yes)
        return;
    // When runInSession returns false, the list is not reread. Otherwise it is listed again, and
    // an emptied list clears the grid.
    if (!platform::runInSession([&] { lab::db().execute(list->deleteSql, {code}); })) return;
    platform::runInSession([&] { Show_Details(listType); });
}

void frmBrowseLabCodes::cmdCancel_Click() { close(); }

}  // namespace lab
