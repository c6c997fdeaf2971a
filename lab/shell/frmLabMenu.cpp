/*
 * Shows a frameless tool window that lists the sections granted to the user's station and passes
 * the picked one on to the main window. ShowForStation stores the station, fills the grid through
 * Form_Load from the Lab_GetUserRights call, and brings the picker to the front. A double-click,
 * or Enter caught by the grid's event filter, runs grdLabSections_Pick: the first column of the
 * current row becomes gstrUserSectionID and the main window opens or is brought forward. Esc, on
 * the form or the grid, runs Form_Escape, which ends the program when no main window is showing.
 */
#include "lab/shell/frmLabMenu.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shell/frmLABMain.h"
#include "lab/shell/modShell.h"
#include "platform/dialogs.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QGuiApplication>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {

frmLabMenu& frmLabMenu::instance() {
    return runWindow<frmLabMenu>([] { return new frmLabMenu(); });
}

frmLabMenu::frmLabMenu() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool) {
    setObjectName(QStringLiteral("frmLabMenu"));
    setWindowTitle(platform::programTitle());
    setAutoFillBackground(true);
    // The selector matches only the widget whose objectName was set just above, so the grid inside
    // keeps its own colours.
    setStyleSheet(QStringLiteral("QWidget#frmLabMenu { background-color: #1f4e79; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    grdLabSections = new QTableWidget(this);
    grdLabSections->setObjectName(QStringLiteral("grdLabSections"));
    grdLabSections->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLabSections->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLabSections->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLabSections->verticalHeader()->hide();
    // The filter sees Enter and Esc on the grid before the grid's own key handling does.
    grdLabSections->installEventFilter(this);
    layout->addWidget(grdLabSections);
    connect(grdLabSections, &QTableWidget::cellDoubleClicked, this,
            platform::inSession([this] { grdLabSections_Pick(); }));
    resize(360, 300);
    // Runs after resize, so rect() already has the final size and the window is centred on the
    // primary screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

void frmLabMenu::ShowForStation(const QString& station) {
    // Written before Form_Load, which reads the station from this global.
    lab::G().gstrUserStation = station;
    frmLabMenu& picker = instance();
    picker.Form_Load();
    picker.show();
    picker.raise();
    picker.activateWindow();
}

void frmLabMenu::Form_Load() {
    platform::runInSession([this] {
        // Clearing the cells and setting the row count to 0 means a refill after an unlock starts
        // from an empty grid.
        grdLabSections->clear();
        grdLabSections->setRowCount(0);
        grdLabSections->setColumnCount(2);
        platform::Recordset rs = lab::db().call(QStringLiteral("Lab_GetUserRights"), {lab::G().gstrUserStation});
        // An empty result leaves no rows and no current cell; a pick then finds row -1 and sets an
        // empty section ID.
        if (!rs.isEmpty()) {
            modGlobal::FillGridFromRecordset(grdLabSections, rs);
            grdLabSections->setCurrentCell(0, 0);
        }
        grdLabSections->setColumnWidth(0, modGlobal::TwipsToPixels(1000));
        grdLabSections->setColumnWidth(1, modGlobal::TwipsToPixels(3000));
    });
}

void frmLabMenu::grdLabSections_Pick() {
    const int row = grdLabSections->currentRow();
    // currentRow() is -1 when nothing is selected, and item() can be null for an empty cell;
    // either case gives an empty QString below.
    QTableWidgetItem* item = row >= 0 ? grdLabSections->item(row, 0) : nullptr;
    lab::G().gstrUserSectionID = item ? item->text().trimmed() : QString();
    frmLABMain& main = frmLABMain::instance();
    // Read before show(), because show() would make it true in both cases.
    const bool wasVisible = main.isVisible();
    if (wasVisible) main.show();
    else {
        modGlobal::OpenMaximized(&main);
        main.show();
    }
    main.raise();
    main.activateWindow();
    // The picker closes only after the main window has been raised, so focus passes straight to
    // the main window.
    close();
    // After an unlock the main window is already open: its activation refreshes the new user's
    // values even where the window system does not activate it again.
    if (wasVisible) main.ActivateIfDue();
}

void frmLabMenu::Form_Escape() {
    close();
    // At start-up the main window does not exist yet: nothing is left open and the program ends.
    if (!windowExists<frmLABMain>() || !frmLABMain::instance().isVisible()) {
        shell::EndProgram();
        return;
    }
    // After an unlock the section stays as it was, but the window is the new user's: its
    // activation shows his name and reads his values.
    frmLABMain& main = frmLABMain::instance();
    main.raise();
    main.activateWindow();
    main.ActivateIfDue();
}

void frmLabMenu::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Form_Escape();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frmLabMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdLabSections && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            grdLabSections_Pick();
            // Returning true consumes the key, so the grid never handles it itself.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Form_Escape();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace lab
