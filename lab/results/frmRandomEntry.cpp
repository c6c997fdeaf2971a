/*
 * Builds and runs the section worklist: a search box, a grid of entries, and the Refresh, Cancel
 * and Select buttons. A search whose text starts with a digit goes to the ID-number procedure, and
 * any other text goes to the name procedure, each with the section id and the cancel-request flag.
 * The returned rows fill the grid, which is then laid out and put on its first row. Select reads
 * the current row's Lab # and exam id and hands them to the result entry window, shown modally.
 * Afterwards Form_Activate runs Refresh, which repeats m_lastSearch. Enter in the search box
 * either searches or selects, as m_searchEnter decides from what the grid lists.
 */
#include "lab/results/frmRandomEntry.h"

#include "lab/results/ResultComponents.h"
#include "lab/results/frmResultEntry.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {

// The constructor is private, so a window is only made through this factory handed to runWindow.
frmRandomEntry& frmRandomEntry::instance() {
    return runWindow<frmRandomEntry>([] { return new frmRandomEntry(); });
}

void frmRandomEntry::RepaintIfOpen() {
    // The check comes first so that a worklist that is not open is not built just to be repainted.
    if (!windowExists<frmRandomEntry>()) return;
    frmRandomEntry& w = instance();
    // Counts the requests, which RepaintCount reports.
    ++w.m_repaints;
    w.update();
}

frmRandomEntry::frmRandomEntry() {
    setObjectName(QStringLiteral("frmRandomEntry"));
    setWindowTitle(QStringLiteral("Current Result Entries"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);

    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("picHeader"));
    modGlobal::FillBackground(band, QColor(0x00, 0x00, 0x80));
    auto* bl = new QHBoxLayout(band);
    // Makes a header label white, bold 12-point Arial, to stand out on the dark blue band.
    auto white = [](QLabel* l) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
        l->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 12, true));
    };
    lblHeader0 = new QLabel(QStringLiteral("Current Result Entries  "), band);
    lblHeader0->setObjectName(QStringLiteral("lblHeader(0)"));
    lblSection = new QLabel(QStringLiteral("<Section>"), band);
    lblSection->setObjectName(QStringLiteral("lblSection"));
    for (int i = 0; i < 2; ++i) {
        lblResultEntries[i] = new QLabel(band);
        lblResultEntries[i]->setObjectName(QStringLiteral("lblResultEntries(%1)").arg(i));
        white(lblResultEntries[i]);
    }
    // Only the second entries label is added to the band; the first is built, styled and hidden,
    // and no layout holds it.
    lblResultEntries[0]->hide();
    white(lblHeader0);
    white(lblSection);
    bl->addWidget(lblHeader0);
    bl->addWidget(lblSection);
    bl->addStretch(1);
    bl->addWidget(lblResultEntries[1]);
    root->addWidget(band);

    auto* search = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Last Name / ID No."), this);
    txtLastName = new QLineEdit(this);
    txtLastName->setObjectName(QStringLiteral("txtLastName"));
    // The box turns apostrophes into backticks, types upper case and selects all on focus. Its
    // filter sends Enter and Down arrow to eventFilter below.
    modGlobal::InstallApostropheToBacktick(txtLastName);
    modGlobal::InstallUpperCaseTyping(txtLastName);
    modGlobal::InstallSelectAllOnFocus(txtLastName);
    txtLastName->installEventFilter(this);
    cmdSearch = new QPushButton(QStringLiteral("..."), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    // Search starts as the default button. Turning off auto-default on every button leaves the
    // default to eventFilter, which gives it to Search or Select depending on which has focus.
    cmdSearch->setDefault(true);
    search->addWidget(caption);
    search->addWidget(txtLastName, 1);
    search->addWidget(cmdSearch);
    root->addLayout(search);

    grdEntries = new QTableWidget(this);
    grdEntries->setObjectName(QStringLiteral("grdEntries"));
    grdEntries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEntries->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdEntries->setSelectionMode(QAbstractItemView::SingleSelection);
    grdEntries->verticalHeader()->hide();
    // Lets eventFilter make Select the default on focus and turn Enter in the grid into Select.
    grdEntries->installEventFilter(this);
    root->addWidget(grdEntries, 1);
    root->addWidget(new QLabel(QStringLiteral("Choose Patient then click Select button or Double click the Patient."), this));

    auto* buttons = new QHBoxLayout;
    cmdRefresh = new QPushButton(QStringLiteral("Refresh"), this);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    // Stays disabled until the first search has run, since Refresh repeats that search.
    cmdRefresh->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    for (QPushButton* b : {cmdRefresh, cmdCancel, cmdSelect}) b->setAutoDefault(false);
    cmdSearch->setAutoDefault(false);
    buttons->addWidget(cmdRefresh);
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdSelect);
    root->addLayout(buttons);

    connect(cmdSearch, &QPushButton::clicked, this, platform::inSession([this] { cmdSearch_Click(); }));
    connect(cmdRefresh, &QPushButton::clicked, this, platform::inSession([this] { cmdRefresh_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { close(); }));
    connect(cmdSelect, &QPushButton::clicked, this, platform::inSession([this] { cmdSelect_Click(); }));
    // A double-click on any cell acts like Select on that row.
    connect(grdEntries, &QTableWidget::cellDoubleClicked, this, platform::inSession([this] { cmdSelect_Click(); }));
    modGlobal::DrawHeaderShadow(this);
    resize(modGlobal::TwipsToPixels(11500), modGlobal::TwipsToPixels(6500));
}

platform::Recordset frmRandomEntry::OpenEntries(const QString& text) {
    // Only the first character decides. "12345" goes to the ID-number procedure, while "DELA CRUZ"
    // and any text starting with a letter or space go to the name procedure.
    const bool byNumber = !text.isEmpty() && text.at(0) >= u'0' && text.at(0) <= u'9';
    // The global cancel-request setting goes as the second argument, "1" when set and "0"
    // otherwise.
    const QString flag = G().gblnCancelRequest ? QStringLiteral("1") : QStringLiteral("0");
    return db().call(byNumber ? QStringLiteral("laboratory..lab_get_byidnumresultentries")
                              : QStringLiteral("laboratory..lab_get_bynameresultentries"),
                     {m_sectionId, flag, text});
}

void frmRandomEntry::ClearGrid() {
    // clear() also drops the header items, so SwapTypeAndLabColumns must set "Type" and "Lab #"
    // again on the next binding.
    grdEntries->clear();
    grdEntries->setRowCount(0);
    grdEntries->setColumnCount(0);
    m_rowCount = 0;
    // Forgets the listed search, so Enter in the box runs a search instead of choosing a row from
    // a list that is no longer shown.
    m_searchEnter.forget();
}

void frmRandomEntry::setSQLRecordset(const platform::Recordset& rows) {
    modGlobal::FillGridFromRecordset(grdEntries, rows);
    // Widths are in twips; -1 keeps a column's current width, so columns 3 and 5 stay as the
    // binding left them.
    Set_ColWidths({1500, 1500, 1500, -1, 3000, -1, 1800, 1500});
    m_rowCount = rows.recordCount();
    // The swap and first-row selection run only when rows came back; m_rowCount of 0 also makes
    // cmdSelect_Click hand nothing over.
    if (m_rowCount != 0) {
        SwapTypeAndLabColumns();
        // A freshly bound list stands on its first entry, so "&Select" right after a search hands
        // that entry over instead of doing nothing.
        grdEntries->setCurrentCell(0, 0);
    }
}

void frmRandomEntry::Set_ColWidths(const QVector<int>& widthsTwips) {
    // Stops at whichever runs out first. With 8 widths and 20 columns, columns 8 to 19 keep their
    // widths. A negative width leaves that column unchanged.
    for (int i = 0; i < widthsTwips.size() && i < grdEntries->columnCount(); ++i)
        if (widthsTwips[i] >= 0) grdEntries->setColumnWidth(i, modGlobal::TwipsToPixels(widthsTwips[i]));
}

// The request number comes in column 5 and the patient type in column 19; the grid shows them the
// other way round.
void frmRandomEntry::SwapTypeAndLabColumns() {
    // With fewer than 20 columns there is no column 19, so the grid is left as bound.
    if (grdEntries->columnCount() < 20) return;
    grdEntries->setHorizontalHeaderItem(5, new QTableWidgetItem(QStringLiteral("Type")));
    grdEntries->setHorizontalHeaderItem(19, new QTableWidgetItem(QStringLiteral("Lab #")));
    for (int r = 0; r < grdEntries->rowCount(); ++r) {
        // Taking both items out before setting them moves the two cells without copying them, and
        // no item is owned by two cells at once.
        QTableWidgetItem* five = grdEntries->takeItem(r, 5);
        QTableWidgetItem* nineteen = grdEntries->takeItem(r, 19);
        grdEntries->setItem(r, 5, nineteen);
        grdEntries->setItem(r, 19, five);
    }
}

void frmRandomEntry::cmdSearch_Click() {
    try {
        const QString text = txtLastName->text();
        // Empty text runs no query, but Refresh is still enabled and m_lastSearch becomes empty.
        // This makes the next Refresh do nothing.
        if (!text.isEmpty()) {
            platform::Recordset rows = OpenEntries(text);
            if (rows.eof()) {
                ClearGrid();
                platform::msgBox(QStringLiteral("No patient found!"), platform::MsgButtons::OK, platform::MsgIcon::Critical,
                                 QStringLiteral("Message"));
                grdEntries->setEnabled(false);
                cmdSelect->setEnabled(false);
                // Selects the active box's text so the next name typed replaces the one that found
                // nothing.
                modGlobal::SelectActiveTextBoxText();
            } else {
                setSQLRecordset(rows);
                cmdSelect->setEnabled(true);
                grdEntries->setEnabled(true);
                // Records that the grid now lists this text, so the next Enter in the box can pick
                // the lit row instead of searching again.
                m_searchEnter.listed(text);
            }
        }
        cmdRefresh->setEnabled(true);
        m_lastSearch = text;
        // Search stops being the default once it has run; focus returning to the box makes it the
        // default again.
        cmdSearch->setDefault(false);
    } catch (const std::exception& e) {
        platform::msgBox(results::ErrorText(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
}

void frmRandomEntry::cmdRefresh_Click() {
    // The wait cursor is restored on both paths, before the message box on the error path.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The last search runs again, whatever the box holds now.
        if (!txtLastName->text().isEmpty() && !m_lastSearch.isEmpty()) {
            platform::Recordset rows = OpenEntries(m_lastSearch);
            // Unlike a search, an empty result here clears the grid silently.
            if (rows.eof()) {
                ClearGrid();
                grdEntries->setEnabled(false);
                cmdSelect->setEnabled(false);
            } else {
                setSQLRecordset(rows);
                cmdSelect->setEnabled(true);
                grdEntries->setEnabled(true);
                m_searchEnter.listed(m_lastSearch);
            }
        }
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        platform::msgBox(results::ErrorText(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    QApplication::restoreOverrideCursor();
}

void frmRandomEntry::Form_Activate() {
    // Select starts disabled on each activation and is enabled again only if the refresh below
    // lists rows.
    cmdSelect->setEnabled(false);
    lblSection->setText(m_sectionHeading);
    // When the opener set UnloadForm, the window closes at once and no refresh runs.
    if (m_unloadForm) {
        close();
        return;
    }
    if (txtLastName->isVisible()) txtLastName->setFocus();
    // Repeats the last search, so a request stored through the hand-off drops out of the list.
    cmdRefresh_Click();
}

void frmRandomEntry::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows the program makes run Form_Activate; spontaneous shows from the window system,
    // such as restoring a minimised window, do not.
    if (!event->spontaneous()) platform::runInSession([this] { Form_Activate(); });
}

void frmRandomEntry::cmdSelect_Click() {
    try {
        // An empty list, or no row chosen, hands nothing over.
        const int row = grdEntries->currentRow();
        // This return leaves the whole method, so the Form_Activate at the end is skipped. The
        // column test guards the read of column 19, which holds the Lab # after the swap.
        if (m_rowCount == 0 || row < 0 || row >= grdEntries->rowCount() || grdEntries->columnCount() < 20) return;
        auto cell = [&](int col) {
            const QTableWidgetItem* item = grdEntries->item(row, col);
            return item ? item->text() : QString();
        };
        frmResultEntry& handOff = frmResultEntry::instance();
        // The request number has to be set before the exam id, because setExamId loads the
        // hand-off window and that load reads the request number.
        handOff.setRequestNum(cell(19));
        handOff.setEditMode(false);
        handOff.setEntryMode(m_mode);
        handOff.setExamId(cell(9));
        // Blocks until the hand-off window closes.
        platform::showModal(&handOff);
    } catch (const std::exception& e) {
        platform::msgBox(results::ErrorText(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
    // Back from the hand-off: the window is active again and shows the list as it is now.
    if (isVisible()) Form_Activate();
}

bool frmRandomEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtLastName) {
        // Focus in the box makes Search the default button.
        if (event->type() == QEvent::FocusIn) cmdSearch->setDefault(true);
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                // The list shows this search already, its entry lit: Enter hands that entry over, as
                // Enter in the list and Select do.
                const bool lit = cmdSelect->isEnabled() && m_rowCount > 0 && grdEntries->currentRow() >= 0;
                // Enter picks the lit row only when m_searchEnter agrees the list still shows the
                // box's text; otherwise a non-empty box searches and an empty one does nothing.
                platform::runInSession([&] {
                    if (m_searchEnter.picksLitRow(txtLastName->text(), lit)) cmdSelect_Click();
                    else if (!txtLastName->text().isEmpty()) cmdSearch_Click();
                });
                // The key is consumed so the default button does not handle the same Enter a
                // second time.
                return true;
            }
            // Down arrow moves into the grid only while the grid is enabled, which is only after a
            // search that found rows.
            if (key->key() == Qt::Key_Down && grdEntries->isEnabled()) {
                grdEntries->setFocus();
                return true;
            }
        }
    } else if (watched == grdEntries) {
        // Focus in the grid makes Select the default; Enter there selects and is consumed the same
        // way.
        if (event->type() == QEvent::FocusIn) cmdSelect->setDefault(true);
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                platform::runInSession([this] { cmdSelect_Click(); });
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
