/*
 * Two pick list windows come from one class: the receivable list and frmPatientListNew differ only
 * in the Variant they are built with. Show resets the window with Form_Load and runs it modally.
 * Callers read isCancel, HospNumber and Idnumber afterwards. PatientList fills the grid from
 * clsAssessInfo::PatientRows through a GridFeed, which adds rows in batches as the user scrolls.
 * m_searchEnter remembers the option and text of the last listing, so Enter in the search box can
 * take the lit patient instead of listing again. m_upCounter counts Up presses on the first row
 * before the focus goes back to the search box.
 */
#include "lab/patients/frmReceivablePatientList.h"

#include "lab/patients/clsAssessInfo.h"
#include "lab/patients/patients.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/gridfeed.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {

frmReceivablePatientList& frmReceivablePatientList::instance() {
    return runWindow<frmReceivablePatientList>([] {
        return new frmReceivablePatientList({QStringLiteral("frmReceivablePatientList"), QStringLiteral("Patient Listing"),
                                             true, false});
    });
}

frmPatientListNew& frmPatientListNew::instance() {
    return runWindow<frmPatientListNew>([] { return new frmPatientListNew(); });
}

frmPatientListNew::frmPatientListNew()
    : frmReceivablePatientList({QStringLiteral("frmPatientListNew"), QStringLiteral("Form2"), false, true}) {}

frmReceivablePatientList::~frmReceivablePatientList() = default;

frmReceivablePatientList::frmReceivablePatientList(const Variant& variant) : m_variant(variant) {
    setObjectName(variant.objectName);
    setWindowTitle(variant.caption);
    auto* root = new QVBoxLayout(this);
    auto* search = new QGroupBox(QStringLiteral("&1. Type first few letters of first name."), this);
    search->setObjectName(QStringLiteral("fraSearch(0)"));
    auto* searchLine = new QHBoxLayout(search);
    txtSearch = new QLineEdit(search);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    // The search box takes at most 20 characters.
    txtSearch->setMaxLength(20);
    modGlobal::InstallUpperCaseTyping(txtSearch);
    modGlobal::InstallSelectAllOnFocus(txtSearch);
    txtSearch->installEventFilter(this);
    searchLine->addWidget(txtSearch, 1);
    cmdSearch = new QPushButton(search);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdSearch->setToolTip(QStringLiteral("Find Name"));
    cmdSearch->setAutoDefault(false);
    searchLine->addWidget(cmdSearch);
    root->addWidget(search);

    auto* list = new QGroupBox(QStringLiteral("&2. Select patient then click OK button."), this);
    list->setObjectName(QStringLiteral("fraSearch(1)"));
    auto* listLayout = new QVBoxLayout(list);
    flexMSHList = new QTableWidget(list);
    flexMSHList->setObjectName(QStringLiteral("flexMSHList"));
    flexMSHList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flexMSHList->setSelectionBehavior(QAbstractItemView::SelectRows);
    flexMSHList->setSelectionMode(QAbstractItemView::SingleSelection);
    flexMSHList->verticalHeader()->hide();
    flexMSHList->setMinimumSize(modGlobal::TwipsToPixels(9000), modGlobal::TwipsToPixels(3500));
    flexMSHList->installEventFilter(this);
    listLayout->addWidget(flexMSHList);
    root->addWidget(list);

    auto* buttons = new QHBoxLayout;
    chkAuto = new QCheckBox(QStringLiteral("&Auto search"), this);
    chkAuto->setObjectName(QStringLiteral("chkAuto"));
    if (variant.addWalkIn) {
        cmdAddWalkIn = new QPushButton(QStringLiteral("Add Walkin"), this);
        cmdAddWalkIn->setObjectName(QStringLiteral("cmdAddWalkIn"));
    }
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Ok"));
    cmdCancel = new QPushButton(QStringLiteral("E&xit"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Close Window"));
    buttons->addWidget(chkAuto);
    if (cmdAddWalkIn) buttons->addWidget(cmdAddWalkIn);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    for (QPushButton* b : {cmdAddWalkIn, cmdOK, cmdCancel})
        if (b) b->setAutoDefault(false);
    root->addLayout(buttons);

    connect(cmdSearch, &QPushButton::clicked, this,
            platform::inSession([this] { PatientList(txtSearch->text(), ListOption); }));
    connect(cmdOK, &QPushButton::clicked, this, platform::inSession([this] { cmdOK_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
    if (cmdAddWalkIn)
        connect(cmdAddWalkIn, &QPushButton::clicked, this, platform::inSession([this] { cmdAddWalkIn_Click(); }));
    // The Search button is enabled only while Auto search is off.
    connect(chkAuto, &QCheckBox::toggled, this, platform::inSession([this] { chkAuto_Click(); }));
    connect(flexMSHList, &QTableWidget::cellDoubleClicked, this, platform::inSession([this] { cmdOK_Click(); }));
    // The way back to the search box: a click on the first row, or the grid getting the focus there,
    // arms it at once; reaching the first row from below takes one press of Up to arm.
    connect(flexMSHList, &QTableWidget::cellClicked, this, platform::inSession([this](int row) {
        // Example: the cursor moves from row 2 to row 0 with Up, leaving the counter at 0. The
        // next Up arms it to 1, and one more Up reaches the search box.
        if (row == 0) m_upCounter = 1;
    }));
    connect(flexMSHList, &QTableWidget::currentCellChanged, this, platform::inSession([this](int row) {
        if (row != 0) m_upCounter = 0;
    }));
    connect(txtSearch, &QLineEdit::textChanged, this, platform::inSession([this] {
        // With Auto search on, each edit lists again, but only while the window is visible.
        if (chkAuto->isChecked() && isVisible()) PatientList(txtSearch->text(), ListOption);
    }));
}

int frmReceivablePatientList::Show() {
    Form_Load();
    // The window is centred on the active window, and only when that is another window.
    if (m_variant.centreOnOwner) {
        if (QWidget* owner = QApplication::activeWindow(); owner && owner != this) {
            adjustSize();
            move(owner->frameGeometry().center() - rect().center());
        }
    }
    // Returns the modal result. Callers rely on isCancel, which OK, Exit and Add Walkin set.
    return platform::showModal(this);
}

void frmReceivablePatientList::Form_Load() {
    chkAuto->setChecked(true);
    // setChecked emits toggled only on a change, so the explicit call covers a box that was
    // already ticked.
    chkAuto_Click();
    m_drugID.clear();
    m_upCounter = 0;
    {
        // The blocker keeps the auto search from firing on this setText; the next line lists
        // exactly once.
        const QSignalBlocker quiet(txtSearch);
        txtSearch->setText(SearchString);
    }
    PatientList(txtSearch->text(), ListOption);
    // Add Walkin can be used only with option 1.
    if (cmdAddWalkIn) cmdAddWalkIn->setEnabled(ListOption == 1);
}

void frmReceivablePatientList::PatientList(const QString& strSearch, short intOption) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // However the listing ends (its failure said, or its message closed by another user's unlock),
    // the list paints again.
    flexMSHList->setUpdatesEnabled(false);
    // The guard re-enables painting on every exit. The catch does so earlier, so the grid paints
    // under the error message.
    const auto paint = qScopeGuard([this] { flexMSHList->setUpdatesEnabled(true); });
    try {
        // Rows are fetched before the old list is cleared. A failing query leaves the previous
        // grid and feed in place.
        auto rows = clsAssessInfo::PatientRows(intOption, 1, strSearch);
        m_feed.reset();
        // The old listing is forgotten while the grid is rebuilt, so Enter cannot pick from a list
        // being replaced.
        m_searchEnter.forget();
        flexMSHList->clear();
        flexMSHList->setRowCount(0);
        // At least seven columns are kept, so all seven widths below apply.
        const int columns = std::max(7, rows->fieldCount());
        flexMSHList->setColumnCount(columns);
        // The first five headings are the list's own; the columns after them are the procedure's,
        // headed by what they hold, never by a bare column number.
        const QStringList fields = rows->fieldNames();
        QStringList headings{QStringLiteral("Admission No. "), QStringLiteral("Hospital No. "), QStringLiteral("Last Name"),
                             QStringLiteral("First Name "), QStringLiteral("Middle Name")};
        for (int c = 5; c < columns; ++c) headings << patients::ListHeading(fields.value(c));
        flexMSHList->setHorizontalHeaderLabels(headings);
        // Integer division: 100 / 15 is 6 and 1000 / 15 is 66. The name columns are w + 6 pixels
        // wide and the last is w + 66.
        const int w = modGlobal::TwipsToPixels(9000) / 6;
        const int widths[7] = {w, w, w + 100 / 15, w + 100 / 15, w + 100 / 15, w, w + 1000 / 15};
        for (int c = 0; c < 7; ++c) flexMSHList->setColumnWidth(c, widths[c]);
        // A date shows as every date of the program does (mm/dd/yyyy), never as it is stored; the
        // civil status as its word, never as its code ("Single" for a patient without one).
        QVector<bool> isDate, isCivilStatus;
        for (const QString& f : fields) {
            // A field counts as a date when its name ends in "Date" in any case, such as
            // "AdmDate".
            isDate << f.endsWith(QLatin1String("Date"), Qt::CaseInsensitive);
            isCivilStatus << (f.compare(QLatin1String("CivilStatusId"), Qt::CaseInsensitive) == 0);
        }
        // The patients are shown a batch now, more as the user scrolls.
        m_feed = std::make_unique<modGlobal::GridFeed>(
            flexMSHList, std::move(rows), [this, isDate, isCivilStatus](int r, const QVector<QVariant>& values) {
                // The feed calls back with the row index, and the grid grows one row at a time.
                flexMSHList->setRowCount(r + 1);
                for (int c = 0; c < values.size() && c < flexMSHList->columnCount(); ++c) {
                    const QVariant& v = values[c];
                    const QString date = isDate.value(c) ? patients::DateText(v) : QString();
                    // Null shows as empty; otherwise the date text is used when it is not empty,
                    // or else the raw value.
                    QString text = v.isNull() ? QString() : date.isEmpty() ? v.toString() : date;
                    if (isCivilStatus.value(c)) text = patients::CivilStatusWord(text);
                    flexMSHList->setItem(r, c, new QTableWidgetItem(text));
                }
            });
        m_feed->fetch();
        // The first patient is lit, so OK or Enter can take it at once.
        if (flexMSHList->rowCount() > 0) flexMSHList->setCurrentCell(0, 0);
        // The key is the option and the text joined by a newline; eventFilter builds the same key
        // to compare.
        m_searchEnter.listed(QString::number(intOption) + QLatin1Char('\n') + strSearch);
    } catch (const std::exception& e) {
        flexMSHList->setUpdatesEnabled(true);
        platform::showError(QString::fromStdString(e.what()));
    }
}

// Counts the rows the feed has read so far, or 0 before any listing.
qint64 frmReceivablePatientList::rowsRead() const { return m_feed ? m_feed->rowsRead() : 0; }

void frmReceivablePatientList::cmdOK_Click() {
    const int row = flexMSHList->currentRow();
    // With no patient listed there is nothing to hand back: the window stays open.
    if (row < 0 || row >= flexMSHList->rowCount()) return;
    auto cell = [&](int c) { return flexMSHList->item(row, c) ? flexMSHList->item(row, c)->text() : QString(); };
    isCancel = false;
    HospNumber = cell(1);
    // A "CASH" admission hands back the hospital number as the ID.
    Idnumber = cell(0) == QLatin1String("CASH") ? cell(1) : cell(0);
    accept();
}

void frmReceivablePatientList::cmdCancel_Click() {
    isCancel = true;
    // Exit also clears m_drugID; Add Walkin does not.
    m_drugID.clear();
    QDialog::reject();
}

void frmReceivablePatientList::cmdAddWalkIn_Click() {
    // Add Walkin closes the window as a cancel, so callers see isCancel set and take no patient.
    isCancel = true;
    QDialog::reject();
}

void frmReceivablePatientList::chkAuto_Click() { cmdSearch->setEnabled(!chkAuto->isChecked()); }

bool frmReceivablePatientList::eventFilter(QObject* watched, QEvent* event) {
    // Focus arriving on the first row arms the Up return at once.
    if (event->type() == QEvent::FocusIn && watched == flexMSHList && flexMSHList->currentRow() == 0) m_upCounter = 1;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == txtSearch && enter) {
            // The list shows this search already (as typed, with Auto search), its patient lit:
            // Enter takes that patient, as Enter in the list and OK do.
            const bool lit = flexMSHList->currentRow() >= 0 && flexMSHList->currentRow() < flexMSHList->rowCount();
            platform::runInSession([&] {
                // When the text and option match the last listing and a row is lit, Enter takes
                // that patient; otherwise it lists again.
                if (m_searchEnter.picksLitRow(QString::number(ListOption) + QLatin1Char('\n') + txtSearch->text(), lit))
                    cmdOK_Click();
                else PatientList(txtSearch->text(), ListOption);
            });
            return true;
        }
        if (watched == txtSearch && key->key() == Qt::Key_Down) {
            // Down moves from the search box into the grid.
            if (flexMSHList->isEnabled()) flexMSHList->setFocus();
            return true;
        }
        if (watched == flexMSHList && enter) {
            platform::runInSession([this] { cmdOK_Click(); });
            return true;
        }
        // Up or PageUp on the first row, or with no current row, is consumed. The first press arms
        // and the second returns the focus to the search box.
        if (watched == flexMSHList && (key->key() == Qt::Key_Up || key->key() == Qt::Key_PageUp) &&
            flexMSHList->currentRow() <= 0) {
            if (m_upCounter >= 1) {
                m_upCounter = 0;
                txtSearch->setFocus();
            } else {
                ++m_upCounter;
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
