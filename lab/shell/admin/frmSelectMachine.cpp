/*
 * Lists the instruments the database returns for the section in wSectionID and saves the chosen
 * one's ID and name as registry settings. Every showing reloads the grid through Form_Load. OK or
 * a double-click runs cmdOK_Click, which writes both values, puts them on the main window's label
 * and sets OK to true before closing; Cancel leaves OK false. Callers set wSectionID before
 * showing the window and read OK afterwards.
 */
#include "lab/shell/admin/frmSelectMachine.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shell/frmLABMain.h"
#include "lab/shell/modShell.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {

namespace {
const QString kMachineSection = QStringLiteral("Laboratory");
const QString kMachineKey = QStringLiteral("LabMachineInterface");
}  // namespace

frmSelectMachine& frmSelectMachine::instance() {
    return runWindow<frmSelectMachine>([] { return new frmSelectMachine(); });
}

frmSelectMachine::frmSelectMachine() {
    setObjectName(QStringLiteral("frmSelectMachine"));
    setWindowTitle(QStringLiteral("Select Machine"));
    // Sizes are given in twips and converted to pixels, as are the column widths below.
    resize(modGlobal::TwipsToPixels(5160), modGlobal::TwipsToPixels(3300));
    auto* root = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Select Machine"), this);
    heading->setObjectName(QStringLiteral("lblHeader(0)"));
    heading->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 11.25, true));
    heading->setStyleSheet(QStringLiteral("QLabel { background: #000080; color: white; padding: 6px; }"));
    root->addWidget(heading);
    msfgSearch = new QTableWidget(this);
    msfgSearch->setObjectName(QStringLiteral("msfgSearch"));
    msfgSearch->setSelectionBehavior(QAbstractItemView::SelectRows);
    msfgSearch->setSelectionMode(QAbstractItemView::SingleSelection);
    msfgSearch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msfgSearch->verticalHeader()->hide();
    root->addWidget(msfgSearch, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    root->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, platform::inSession([this] { cmdOK_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
    // A double-click on any cell does what OK does, on the row the click made current.
    connect(msfgSearch, &QTableWidget::cellDoubleClicked, this, platform::inSession([this] { cmdOK_Click(); }));
}

void frmSelectMachine::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Loading on every show, rather than once in the constructor, refreshes the list each time the
    // window is shown.
    platform::runInSession([this] { Form_Load(); });
}

void frmSelectMachine::FormatMachineGrid() {
    // clear() drops the items and header labels but not the counts, so the row count is zeroed as
    // well and a reload never adds to the old rows.
    msfgSearch->clear();
    msfgSearch->setRowCount(0);
    msfgSearch->setColumnCount(3);
    const int widths[] = {1500, 2100, 1000};
    for (int c = 0; c < 3; ++c) msfgSearch->setColumnWidth(c, modGlobal::TwipsToPixels(widths[c]));
}

void frmSelectMachine::Form_Load() {
    FormatMachineGrid();
    // OK starts false, so a window closed without a pick reports no choice.
    OK = false;
    // The first argument is passed empty; the section comes from wSectionID, which the caller sets
    // beforehand.
    platform::Recordset rs = db().call(QStringLiteral("sp_InstrumentGetMID"), {QString(), wSectionID});
    // With no instrument the grid stays empty with three unnamed columns and OK stays false.
    if (rs.eof()) {
        platform::msgBox(QStringLiteral("No Instrument Found"), platform::MsgButtons::OK, platform::MsgIcon::None);
        return;
    }
    QStringList headings;
    // The grid takes its headings from the first three columns of the result, whatever their
    // names.
    for (int c = 0; c < 3; ++c) headings << rs.fieldName(c);
    msfgSearch->setHorizontalHeaderLabels(headings);
    for (; !rs.eof(); rs.moveNext()) {
        const int row = msfgSearch->rowCount();
        msfgSearch->insertRow(row);
        for (int c = 0; c < 3; ++c) msfgSearch->setItem(row, c, new QTableWidgetItem(rs.text(c)));
    }
    // Selecting the first row lets OK work at once without a click.
    msfgSearch->selectRow(0);
}

void frmSelectMachine::cmdOK_Click() {
    // currentRow is -1 when no row is current; cell then yields empty text, and that empty text is
    // what gets saved.
    const int row = msfgSearch->currentRow();
    auto cell = [&](int c) {
        const QTableWidgetItem* item = row >= 0 ? msfgSearch->item(row, c) : nullptr;
        return item ? item->text() : QString();
    };
    platform::Registry& reg = platform::registry();
    // Both values share section and key and are told apart by their first argument.
    reg.saveSetting(QStringLiteral("TalvorInstrumentID"), kMachineSection, kMachineKey, cell(0));
    reg.saveSetting(QStringLiteral("TalvorInstrumentName"), kMachineSection, kMachineKey, cell(1));
    // The label is built from what the registry returns, not from the grid; for ID 7 and name
    // Chem1 it reads "Instrument Name: 7 - Chem1".
    frmLABMain::instance().Label1->setText(QStringLiteral("Instrument Name: ") +
                                           reg.getSetting(QStringLiteral("TalvorInstrumentID"), kMachineSection, kMachineKey) +
                                           QStringLiteral(" - ") +
                                           reg.getSetting(QStringLiteral("TalvorInstrumentName"), kMachineSection, kMachineKey));
    // OK is set before close(), so a caller reading it once the window shuts sees the pick.
    OK = true;
    close();
}

void frmSelectMachine::cmdCancel_Click() {
    OK = false;
    close();
}

}  // namespace lab
