/*
 * Lets the user find a walk-in patient and edit that patient's record, on two tab pages. The
 * search page lists the results of spGlobal_ListWalkIn. Edit — by the button, a double-click or
 * Enter — loads the chosen hospital number through spGlobal_LoadWalkIn onto the edit page and sets
 * m_loaded. Save refuses to run until m_loaded is set; it then sends the page to
 * spGlobal_UpdateWalkIn, clears it, returns to the search page and repeats the search. Each show
 * that the program makes runs Form_Load, which resets both pages. eventFilter maps Down and Enter
 * to these same actions.
 */
#include "lab/patients/frmWalkInUpdate.h"

#include "lab/patients/patients.h"
#include "lab/shared/datebox.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/leaverule.h"
#include "lab/shared/modGlobal.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/vb.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {
namespace {

// Completed years from the birth date to the day (a birthday later in the year not yet counted).
int completedYears(const QDate& born, const QDate& at) {
    // Example: born on the 20th of May, measured on the 19th of May 24 years later, gives 24 − 1 =
    // 23; measured a day later it gives 24.
    int years = at.year() - born.year();
    if (at.month() < born.month() || (at.month() == born.month() && at.day() < born.day())) --years;
    // A birth date after the given day would give a negative count; it is clamped to 0.
    return std::max(0, years);
}

}  // namespace

frmWalkInUpdate& frmWalkInUpdate::instance() {
    return runWindow<frmWalkInUpdate>([] { return new frmWalkInUpdate(); });
}

frmWalkInUpdate::frmWalkInUpdate() {
    setObjectName(QStringLiteral("frmWalkInUpdate"));
    setWindowTitle(QStringLiteral("Update Walk-In File"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    auto* banner = new QLabel(QStringLiteral("Walk In Update     "), this);
    banner->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    banner->setStyleSheet(QStringLiteral("QLabel { background: #1c3f94; color: white; font-weight: bold; font-size: 14pt; padding: 6px; }"));
    root->addWidget(banner);

    ssWalkIn = new QTabWidget(this);
    ssWalkIn->setObjectName(QStringLiteral("ssWalkIn"));
    auto* page0 = new QWidget(ssWalkIn);
    auto* p0 = new QVBoxLayout(page0);
    auto* searchLine = new QHBoxLayout;
    searchLine->addWidget(new QLabel(QStringLiteral("Search by"), page0));
    cmbSearchBy = new QComboBox(page0);
    cmbSearchBy->setObjectName(QStringLiteral("cmbSearchBy"));
    // Its entries are filled at each opening: the box takes their width then, never cutting them.
    cmbSearchBy->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    searchLine->addWidget(cmbSearchBy);
    txtSearch = new QLineEdit(page0);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    modGlobal::InstallUpperCaseTyping(txtSearch);
    txtSearch->installEventFilter(this);
    searchLine->addWidget(txtSearch, 1);
    p0->addLayout(searchLine);
    auto* listFrame = new QGroupBox(QStringLiteral("Search List"), page0);
    auto* listLayout = new QVBoxLayout(listFrame);
    grdTable = new QTableWidget(listFrame);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    // The list is read-only and lights whole rows, one at a time, so the current row names exactly
    // one patient for Edit.
    grdTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTable->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTable->verticalHeader()->hide();
    // The sizes are given in twips and converted to pixels.
    grdTable->setMinimumSize(modGlobal::TwipsToPixels(8600), modGlobal::TwipsToPixels(3000));
    grdTable->installEventFilter(this);
    listLayout->addWidget(grdTable);
    p0->addWidget(listFrame);
    cmdEdit = new QPushButton(QStringLiteral("&Edit"), page0);
    cmdEdit->setObjectName(QStringLiteral("cmdEdit"));
    cmdEdit->setAutoDefault(false);
    auto* editLine = new QHBoxLayout;
    editLine->addStretch(1);
    editLine->addWidget(cmdEdit);
    p0->addLayout(editLine);
    // The tabs carry no access key: Alt+E belongs to Edit on this page and Alt+S to Save on the
    // next (a tab with the same letter took the key, switching pages instead of editing or saving).
    ssWalkIn->addTab(page0, QStringLiteral("Search Entry     "));

    auto* page1 = new QWidget(ssWalkIn);
    auto* p1 = new QVBoxLayout(page1);
    // Every box made here gets the event filter, so each one takes part in the Enter handling. The
    // flag decides whether typing is upper-cased.
    auto edit = [page1, this](const char* name, bool upper) {
        auto* t = new QLineEdit(page1);
        t->setObjectName(QString::fromLatin1(name));
        if (upper) modGlobal::InstallUpperCaseTyping(t);
        t->installEventFilter(this);
        return t;
    };
    txtHospNum = edit("txtHospNum", false);
    // The hospital number is the key sent at save and cannot be edited.
    txtHospNum->setReadOnly(true);
    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("Hospital #"), txtHospNum);
    p1->addLayout(top);
    auto* nameFrame = new QGroupBox(QStringLiteral("Name"), page1);
    auto* nameForm = new QFormLayout(nameFrame);
    txtLastName = edit("txtLastName", true);
    txtFirstName = edit("txtFirstName", true);
    txtMiddleName = edit("txtMiddleName", true);
    nameForm->addRow(QStringLiteral("Last Name"), txtLastName);
    nameForm->addRow(QStringLiteral("First Name"), txtFirstName);
    nameForm->addRow(QStringLiteral("Middle Name"), txtMiddleName);
    p1->addWidget(nameFrame);
    auto* personal = new QGroupBox(QStringLiteral("Personal Information"), page1);
    auto* personalForm = new QFormLayout(personal);
    dtpBirthDate = patients::OptionalDatePicker(personal, QStringLiteral("dtpBirthDate"));
    dtpBirthDate->installEventFilter(this);
    personalForm->addRow(QStringLiteral("Birth Date:"), dtpBirthDate);
    // The age box gets no filter and is not in the Enter chain. It is set by hand or from the
    // birth date.
    txtAge = new QLineEdit(personal);
    txtAge->setObjectName(QStringLiteral("txtAge"));
    personalForm->addRow(QStringLiteral("Age"), txtAge);
    cmbSex = new QComboBox(personal);
    cmbSex->setObjectName(QStringLiteral("cmbSex"));
    cmbSex->installEventFilter(this);
    personalForm->addRow(QStringLiteral("Sex:"), cmbSex);
    cmbCivil = new QComboBox(personal);
    cmbCivil->setObjectName(QStringLiteral("cmbCivil"));
    cmbCivil->installEventFilter(this);
    personalForm->addRow(QStringLiteral("Civil Status"), cmbCivil);
    p1->addWidget(personal);
    auto* address = new QGroupBox(QStringLiteral("Address"), page1);
    auto* addressForm = new QFormLayout(address);
    txtAddress1 = edit("txtAddress1", true);
    txtAddress2 = edit("txtAddress2", true);
    txtZipCode = edit("txtZipCode", true);
    txtAddress3 = edit("txtAddress3", false);
    // The town and province text is read-only. Only a zip-code search fills it, and it is not sent
    // at save.
    txtAddress3->setReadOnly(true);
    cmdZipCode = new QPushButton(address);
    cmdZipCode->setObjectName(QStringLiteral("cmdZipCode"));
    cmdZipCode->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdZipCode->setAutoDefault(false);
    auto* town = new QHBoxLayout;
    town->addWidget(txtZipCode);
    town->addWidget(cmdZipCode);
    town->addWidget(txtAddress3, 1);
    addressForm->addRow(QStringLiteral("House # / Street"), txtAddress1);
    addressForm->addRow(QStringLiteral("Barangay"), txtAddress2);
    addressForm->addRow(QStringLiteral("Town /  Province"), town);
    p1->addWidget(address);
    cmdSave = new QPushButton(QStringLiteral("&Save"), page1);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setAutoDefault(false);
    auto* saveLine = new QHBoxLayout;
    saveLine->addStretch(1);
    saveLine->addWidget(cmdSave);
    p1->addLayout(saveLine);
    ssWalkIn->addTab(page1, QStringLiteral("Edit Entry     "));
    root->addWidget(ssWalkIn);

    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    auto* closeLine = new QHBoxLayout;
    closeLine->addStretch(1);
    closeLine->addWidget(cmdClose);
    root->addLayout(closeLine);

    connect(cmdEdit, &QPushButton::clicked, this, platform::inSession([this] { cmdEdit_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    // The button opens the address search with an empty key.
    connect(cmdZipCode, &QPushButton::clicked, this, platform::inSession([this] { ZipCodeSearch(QString()); }));
    connect(cmdClose, &QPushButton::clicked, this, platform::inSession([this] { close(); }));
    // A double-click edits only when the last search found rows.
    connect(grdTable, &QTableWidget::cellDoubleClicked, this, platform::inSession([this] {
                if (cmdEdit->isEnabled()) cmdEdit_Click();
            }));
    // The age follows the birth date as the box is left, and before Save acts however it is pressed.
    OnLeave(
        dtpBirthDate,
        [this] {
            // Returning true lets focus leave even when the text is no date; Save names such a
            // text later.
            dtpBirthDate_LostFocus();
            return true;
        },
        {cmdClose});
}

void frmWalkInUpdate::Form_Load() {
    cmbSearchBy->clear();
    cmbSearchBy->addItems({QStringLiteral("Last Name"), QStringLiteral("Hospital #")});
    cmbSearchBy->setCurrentIndex(0);
    // The box is fixed at Last Name and disabled, so the search choice sent is always 0.
    cmbSearchBy->setEnabled(false);
    cmbSex->clear();
    cmbSex->addItems({QStringLiteral("MALE"), QStringLiteral("FEMALE")});
    // No sex or civil status is chosen until a record loads.
    cmbSex->setCurrentIndex(-1);
    cmbCivil->clear();
    cmbCivil->addItems({QStringLiteral("CHILD"), QStringLiteral("SINGLE"), QStringLiteral("MARRIED"),
                        QStringLiteral("WIDOW/ER"), QStringLiteral("SEPARATED"), QStringLiteral("DIVORCED")});
    cmbCivil->setCurrentIndex(-1);
    txtSearch->clear();
    grdTable->clear();
    grdTable->setRowCount(0);
    // Forgetting the last listed search makes the first Enter after reopening search instead of
    // picking a row.
    m_searchEnter.forget();
    cmdEdit->setEnabled(true);
    ClearWalkInFields();
    ssWalkIn->setCurrentIndex(0);
}

void frmWalkInUpdate::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows the program makes reset the window. A spontaneous show, such as one from the
    // window system, keeps the user's work.
    if (!event->spontaneous()) platform::runInSession([this] { Form_Load(); });
    txtSearch->setFocus();
}

QDate frmWalkInUpdate::BirthDate() const {
    return dtpBirthDate->date();
}

void frmWalkInUpdate::setBirthDate(const QDate& date) { dtpBirthDate->setDate(date); }

void frmWalkInUpdate::Search() {
    const platform::Recordset rs = db().call(QStringLiteral("Patient_Data..spGlobal_ListWalkIn"),
                                             {QString::number(cmbSearchBy->currentIndex()), txtSearch->text()});
    // When nothing is found, Edit is disabled, and with it the double-click and Enter picks.
    cmdEdit->setEnabled(!rs.eof());
    grdTable->setUpdatesEnabled(false);
    grdTable->clear();
    // The extra leading column is hidden and only shifts the fields right by one.
    grdTable->setColumnCount(rs.fieldCount() + 1);
    grdTable->setRowCount(rs.recordCount());
    // A date shows in the window's date form, not as the server's date and time.
    QVector<bool> isDate(rs.fieldCount());
    // Any field whose name contains "date", in any case, is shown as a date.
    for (int c = 0; c < rs.fieldCount(); ++c) isDate[c] = rs.fieldName(c).contains(QLatin1String("date"), Qt::CaseInsensitive);
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c)
            grdTable->setItem(r, c + 1,
                              new QTableWidgetItem(isDate[c] ? patients::DateText(rs.row(r).value(c)) : patients::CellText(rs, r, c)));
    QStringList headings{QString(), QStringLiteral("Hospital #"), QStringLiteral("Last Name"), QStringLiteral("First Name"),
                         QStringLiteral("Middle Name")};
    // Columns 1–4 have fixed headings for fields 0–3. From field 4 on, the heading is the field's
    // own name.
    for (int c = 4; c < rs.fieldCount(); ++c) headings << rs.fieldName(c);
    grdTable->setHorizontalHeaderLabels(headings);
    grdTable->setColumnHidden(0, true);
    const int widths[] = {0, 1500, 2250, 2250, 2250};
    // Widths are in twips, for columns 1–4, and only for columns that exist.
    for (int c = 1; c < 5 && c < grdTable->columnCount(); ++c) grdTable->setColumnWidth(c, modGlobal::TwipsToPixels(widths[c]));
    // The columns after the name are as wide as their heading and values: none is cut.
    for (int c = 5; c < grdTable->columnCount(); ++c) grdTable->resizeColumnToContents(c);
    // The first row is lit, so Edit or Enter takes it without a click.
    if (rs.recordCount() > 0) grdTable->setCurrentCell(0, 1);
    grdTable->setUpdatesEnabled(true);
    // The search is recorded so that a second Enter on the same search picks the lit row instead
    // of searching again.
    m_searchEnter.listed(searchKey());
    txtSearch->setFocus();
}

QString frmWalkInUpdate::searchKey() const {
    // The key joins the search choice and the text. Changing either makes the next Enter search
    // again.
    return QString::number(cmbSearchBy->currentIndex()) + QLatin1Char('\n') + txtSearch->text();
}

void frmWalkInUpdate::cmdEdit_Click() {
    const int row = grdTable->currentRow();
    const QTableWidgetItem* item = row < 0 ? nullptr : grdTable->item(row, 1);
    if (!item) return;  // nothing listed: nothing to edit
    LoadWalkInRecord(item->text());
    ssWalkIn->setCurrentIndex(1);
}

void frmWalkInUpdate::LoadWalkInRecord(const QString& hospitalNumber) {
    const platform::Recordset rs = db().call(QStringLiteral("Patient_Data..spGlobal_LoadWalkIn"), {hospitalNumber});
    // With no record, the fields and m_loaded keep their values, though cmdEdit_Click still
    // switches to the edit page.
    if (rs.eof()) return;
    txtHospNum->setText(rs.text(QStringLiteral("HospNum")));
    txtLastName->setText(rs.text(QStringLiteral("LastName")));
    txtFirstName->setText(rs.text(QStringLiteral("FirstName")));
    txtMiddleName->setText(rs.text(QStringLiteral("MiddleName")));
    setBirthDate(patients::DateOf(rs.value(QStringLiteral("BirthDate"))).date());
    txtAge->setText(rs.text(QStringLiteral("Age")));
    // Any value other than "M" selects FEMALE.
    cmbSex->setCurrentIndex(rs.text(QStringLiteral("Sex")) == QLatin1String("M") ? 0 : 1);
    const QString civil = rs.text(QStringLiteral("CivilStatusId")).trimmed();
    // An empty status, or one outside 0–5, selects SINGLE (index 1). "3" selects WIDOW/ER, and a
    // non-numeric text reads as 0, which selects CHILD.
    const int position = civil.isEmpty() ? 1 : civil.toInt();
    cmbCivil->setCurrentIndex(position >= 0 && position <= 5 ? position : 1);
    txtAddress1->setText(rs.text(QStringLiteral("address1")));
    txtAddress2->setText(rs.text(QStringLiteral("Address2")));
    txtAddress3->setText(rs.text(QStringLiteral("Address3")));
    txtZipCode->setText(rs.text(QStringLiteral("ZipCode")));
    m_loaded = true;
}

void frmWalkInUpdate::cmdSave_Click() {
    // Without a loaded record there is no hospital number to update.
    if (!m_loaded) {
        platform::msgBox(QStringLiteral("Choose a walk-in patient from the list before saving."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information);
        return;
    }
    // The birth date stored is the one the box shows: a text that is no date, or a day that has not
    // come, is named and nothing is saved.
    if (!BirthDateAccepted(dtpBirthDate, windowTitle())) return;
    // The date is sent as MM/dd/yyyy, or as an empty string when the birth date is not known.
    const QDate born = BirthDate();
    // The hospital's procedure returns nothing to read: a save that raised no error is a save. An
    // error reaches the button's guard, which shows it and keeps the entry on the page.
    db().call(QStringLiteral("Patient_Data..spGlobal_UpdateWalkIn"),
              {txtHospNum->text(), txtLastName->text(), txtFirstName->text(), txtMiddleName->text(),
               born.isValid() ? born.toString(QStringLiteral("MM/dd/yyyy")) : QString(), txtAge->text(),
               cmbSex->currentText().left(1), QString::number(cmbCivil->currentIndex()), txtAddress1->text(),
               txtAddress2->text(), txtZipCode->text()});
    platform::msgBox(QStringLiteral("Patient's information has been updated."), platform::MsgButtons::OK,
                     platform::MsgIcon::Information);
    // The page is cleared and m_loaded reset, so another Save needs a fresh pick.
    ClearWalkInFields();
    ssWalkIn->setCurrentIndex(0);
    // The search runs again so the list shows the saved values.
    Search();
}

void frmWalkInUpdate::ClearWalkInFields() {
    for (QLineEdit* t : {txtHospNum, txtLastName, txtFirstName, txtMiddleName, txtAge, txtAddress1, txtAddress2,
                         txtAddress3, txtZipCode})
        t->clear();
    setBirthDate(QDate());
    // A cleared page counts as not loaded, and Save refuses it.
    m_loaded = false;
}

void frmWalkInUpdate::ZipCodeSearch(const QString& text) {
    platform::CodeSearch* search = G().gobjCodeSearch.get();
    if (!search) return;
    search->setSearchMode(true);
    // A cancelled or failed search leaves the zip code and town as they were.
    if (!search->SearchListing(text, platform::CodeSearch::Address)) return;
    const platform::Record& a = search->AddressRecord();
    txtZipCode->setText(a.text(QStringLiteral("ResultCode")));
    txtAddress3->setText(a.text(QStringLiteral("Town")) + QStringLiteral(", ") + a.text(QStringLiteral("Province")));
    // Focus goes to Save only when the edit page is showing.
    if (cmdSave->isVisible()) cmdSave->setFocus();
}

void frmWalkInUpdate::dtpBirthDate_LostFocus() {
    // A birth date that has not come leaves the age as it is: Save names it.
    const QDate born = BirthDate();
    // With no date, the age is left alone.
    if (!born.isValid() || AfterToday(born)) return;
    const int age = completedYears(born, platform::environment().now().date());
    // The age text is read as a number, so "23" matches a computed 23 and no message appears; "1M"
    // reads as 1.
    if (age == int(vb::Val(txtAge->text()))) return;
    platform::msgBox(QStringLiteral("The patient's age will be updated to ") + QString::number(age) + QStringLiteral("."));
    txtAge->setText(QString::number(age));
}

void frmWalkInUpdate::closeEvent(QCloseEvent* event) {
    // The window closes only when the user confirms.
    modGlobal::CloseWhenConfirmed(this, event, [] { return patients::ConfirmExit(); });
}

bool frmWalkInUpdate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Down in the search box moves focus to the list.
    if (watched == txtSearch && key->key() == Qt::Key_Down) {
        grdTable->setFocus();
        return true;
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return QDialog::eventFilter(watched, event);
    platform::runInSession([&] {
        if (watched == txtSearch) {
            // The list shows this search already, its row lit: Enter takes that row, as in the list.
            if (m_searchEnter.picksLitRow(searchKey(), cmdEdit->isEnabled() && grdTable->currentRow() >= 0)) cmdEdit_Click();
            else Search();
        } else if (watched == grdTable) {
            // Enter in the list edits the lit row, and only when the search found rows.
            if (cmdEdit->isEnabled()) cmdEdit_Click();
        } else if (watched == txtZipCode) ZipCodeSearch(txtZipCode->text());
        else {
            // The Enter chain of the edit page; the age box is skipped.
            const QVector<QPair<QObject*, QWidget*>> next = {
                {txtLastName, txtFirstName}, {txtFirstName, txtMiddleName}, {txtMiddleName, dtpBirthDate},
                {dtpBirthDate, cmbSex},      {cmbSex, cmbCivil},            {cmbCivil, txtAddress1},
                {txtAddress1, txtAddress2},  {txtAddress2, txtZipCode}};
            // Focus moves only to a visible box, so a key on a hidden page moves nothing. Boxes
            // outside the chain keep focus.
            for (const auto& [from, to] : next)
                if (from == watched && to->isVisible()) to->setFocus();
        }
    });
    // Enter is consumed for every filtered widget, so it never reaches a box as a character or
    // presses a default button.
    return true;
}

}  // namespace lab
