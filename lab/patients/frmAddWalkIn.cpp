/*
 * Builds the walk-in entry window and saves one patient per Save. Typing in a text box toggles
 * Save and the unsaved mark. The town and birth-date boxes run their lookups as the focus leaves
 * them, and Return or Enter moves through the controls by way of the event filter. Save checks the
 * birth date, then in one transaction takes a number from GetNextWalkInNumber and stores the
 * patient through the procedure. Only after the commit does it record the number, call the
 * after-save hook and close.
 */
#include "lab/patients/frmAddWalkIn.h"

#include "lab/patients/patients.h"
#include "lab/shared/datebox.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/leaverule.h"
#include "lab/shared/modGlobal.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lab {
namespace {

// A function-local static, so one hook serves every frmAddWalkIn and starts empty; cmdSave_Click
// calls it only when it has been set.
std::function<void(const QString&)>& afterSaveHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

}  // namespace

// Replaces any earlier hook; passing an empty function turns off the call after a save.
void frmAddWalkIn::setAfterSave(std::function<void(const QString&)> afterSave) { afterSaveHook() = std::move(afterSave); }

frmAddWalkIn& frmAddWalkIn::instance() {
    return runWindow<frmAddWalkIn>([] { return new frmAddWalkIn(); });
}

frmAddWalkIn::frmAddWalkIn() {
    setObjectName(QStringLiteral("frmAddWalkIn"));
    setWindowTitle(QStringLiteral("Walk-In Patients"));
    auto* root = new QVBoxLayout(this);
    lblHeader0 = new QLabel(QStringLiteral("Add Walkin Patients"), this);
    lblHeader0->setObjectName(QStringLiteral("lblHeader(0)"));
    lblHeader0->setStyleSheet(QStringLiteral("QLabel { background: #000080; color: white; font-weight: bold; font-size: 14pt; padding: 6px; }"));
    root->addWidget(lblHeader0);

    // Name and address boxes get upper-case typing, while age and zip code do not. Every box is
    // filtered so that Return and Enter reach eventFilter.
    auto box = [this](const char* name, bool upper) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QString::fromLatin1(name));
        if (upper) modGlobal::InstallUpperCaseTyping(t);
        t->installEventFilter(this);
        return t;
    };
    auto* name = new QGroupBox(QStringLiteral("Patient's Name"), this);
    auto* nameForm = new QFormLayout(name);
    txtLastName = box("txtLastName", true);
    txtFirstName = box("txtFirstName", true);
    txtMiddleName = box("txtMiddleName", true);
    nameForm->addRow(QStringLiteral("Last Name"), txtLastName);
    nameForm->addRow(QStringLiteral("First Name"), txtFirstName);
    nameForm->addRow(QStringLiteral("Middle Name"), txtMiddleName);
    root->addWidget(name);

    auto* middle = new QHBoxLayout;
    auto* sex = new QGroupBox(QStringLiteral("Sex"), this);
    auto* sexLayout = new QVBoxLayout(sex);
    // The order matters: the save sends "M" when option 0 is checked and "F" otherwise.
    const char* sexes[2] = {"Male", "Female"};
    for (int i = 0; i < 2; ++i) {
        optSex[i] = new QRadioButton(QString::fromLatin1(sexes[i]), sex);
        optSex[i]->setObjectName(QStringLiteral("optSex(%1)").arg(i));
        optSex[i]->installEventFilter(this);
        sexLayout->addWidget(optSex[i]);
    }
    middle->addWidget(sex);
    auto* personal = new QFormLayout;
    mskBdate = patients::OptionalDatePicker(this, QStringLiteral("mskBdate"));
    mskBdate->installEventFilter(this);
    personal->addRow(QStringLiteral("Birth Date"), mskBdate);
    txtAge = box("txtAge", false);
    personal->addRow(QStringLiteral("Age"), txtAge);
    middle->addLayout(personal);
    auto* civil = new QGroupBox(QStringLiteral("Civil Status"), this);
    auto* civilLayout = new QVBoxLayout(civil);
    // Each option's index is the civil-status number the save sends; for example, Married sends 2.
    const char* civils[6] = {"Child", "Single", "Married", "Widow/er", "Separated", "Divorced"};
    for (int i = 0; i < 6; ++i) {
        optCivil[i] = new QRadioButton(QString::fromLatin1(civils[i]), civil);
        optCivil[i]->setObjectName(QStringLiteral("optCivil(%1)").arg(i));
        optCivil[i]->installEventFilter(this);
        civilLayout->addWidget(optCivil[i]);
    }
    middle->addWidget(civil);
    root->addLayout(middle);

    auto* address = new QGroupBox(QStringLiteral("Address"), this);
    auto* addressForm = new QFormLayout(address);
    txtHouse = box("txtHouse", true);
    txtBarangay = box("txtBarangay", true);
    // Return in the zip box runs the address search on its text (txtZipCode_Enter) instead of only
    // moving on.
    txtZipCode = box("txtZipCode", false);
    txtTown = box("txtTown", true);
    cmdTown = new QPushButton(QStringLiteral("..."), address);
    cmdTown->setObjectName(QStringLiteral("cmdTown"));
    // Not auto-default, so it never becomes the dialog's default button while a box has the focus.
    cmdTown->setAutoDefault(false);
    auto* town = new QHBoxLayout;
    town->addWidget(txtZipCode);
    town->addWidget(cmdTown);
    town->addWidget(txtTown, 1);
    addressForm->addRow(QStringLiteral("St./House No."), txtHouse);
    addressForm->addRow(QStringLiteral("Barangay"), txtBarangay);
    addressForm->addRow(QStringLiteral("Town/Province"), town);
    root->addWidget(address);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdSave = new QPushButton(QStringLiteral("&Save Entry"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdIgnore = new QPushButton(QStringLiteral("&Clear Entry"), this);
    cmdIgnore->setObjectName(QStringLiteral("cmdIgnore"));
    cmdExit = new QPushButton(QStringLiteral("&Exit w/o Saving"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // None of the buttons is auto-default, so Return in a box cannot press Save through the
    // dialog's default button; eventFilter handles Return instead.
    for (QPushButton* b : {cmdSave, cmdIgnore, cmdExit}) {
        b->setFlat(true);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdIgnore, &QPushButton::clicked, this, platform::inSession([this] { cmdIgnore_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { cmdExit_Click(); }));
    connect(cmdTown, &QPushButton::clicked, this, platform::inSession([this] { cmdTown_Click(); }));
    // A box that now holds text enables Save and marks the entry unsaved; one that became empty
    // disables it and clears the mark.
    for (QLineEdit* t : {txtLastName, txtFirstName, txtMiddleName, txtAge, txtHouse, txtBarangay, txtTown})
        connect(t, &QLineEdit::textChanged, this, platform::inSession([this](const QString& text) {
            cmdSave->setEnabled(!text.isEmpty());
            m_unsaved = !text.isEmpty();
        }));
    // Leaving the town box for another control of the window looks the address up; leaving for
    // "...", Clear or Exit does not. Leaving the birth date sets the age; leaving for Exit or Clear
    // asks nothing. Each runs as well before Save acts, however it is pressed.
    OnLeave(
        txtTown,
        [this] {
            txtTown_LostFocus();
            return true;
        },
        {cmdTown, cmdExit, cmdIgnore});
    OnLeave(mskBdate, [this] { return mskBdate_LostFocus(); }, {cmdExit, cmdIgnore});
    // Starts with the default options and Save disabled, as after Clear Entry.
    clearEntry();
}

// clearEntry keeps the zip code, so Show empties it here. m_newEntry starts false, so a window
// closed without saving reports no new entry.
int frmAddWalkIn::Show() {
    clearEntry();
    txtZipCode->clear();
    m_newEntry = false;
    txtLastName->setFocus();
    return platform::showModal(this);
}

QDate frmAddWalkIn::BirthDate() const { return mskBdate->date(); }
void frmAddWalkIn::setBirthDate(const QDate& date) { mskBdate->setDate(date); }

// Emptying the boxes fires textChanged with empty text, which already disables Save; the explicit
// reset still holds when every box was empty. The defaults are Single and Male. The zip code is
// left as it was.
void frmAddWalkIn::clearEntry() {
    for (QLineEdit* t : {txtLastName, txtFirstName, txtMiddleName, txtAge, txtHouse, txtBarangay, txtTown}) t->clear();
    setBirthDate(QDate());
    optCivil[1]->setChecked(true);
    optSex[0]->setChecked(true);
    cmdSave->setEnabled(false);
    m_unsaved = false;
}

// Reads the counter, keeps its first character as the prefix and adds one to the rest: "A123"
// gives "A124", with 124 stored as transnum. When tbCashPatient already holds the new number, the
// loop repeats from the counter it just moved, so that number is skipped.
QString frmAddWalkIn::GetNextWalkInNumber() {
    platform::Connection& conn = db();
    for (;;) {
        const platform::Recordset counter = conn.query(QStringLiteral("SELECT * FROM Patient_Data..tbLastWalkInNum"));
        const QString last = counter.eof() ? QString() : counter.text(QStringLiteral("lastopd"));
        if (last.trimmed().isEmpty()) throw platform::DatabaseError(QStringLiteral("The walk-in counter holds no number."));
        const QString prefix = last.left(1).trimmed();
        // The text after the first character, read as a number, plus one; QString::number writes
        // it without padding.
        const QString number = QString::number(qint64(vb::Val(last.mid(1))) + 1);
        const QString next = prefix + number;
        // The counter moves only from the value read: a counter someone else moved meanwhile fails the save.
        if (conn.execute(QStringLiteral("UPDATE Patient_Data..tbLastWalkInNum SET lastopd = ?, transnum = ? WHERE lastopd = ?"),
                         {next, number, last}) != 1)
            throw platform::DatabaseError(QStringLiteral("The walk-in counter was changed by another workstation."));
        // This count runs after the counter has moved, so a taken number is passed over for good.
        const platform::Recordset taken = conn.query(
            QStringLiteral("select Count(*) [RecCount] from Patient_Data..tbCashPatient where Hospnum = ?"), {next});
        if (taken.value(QStringLiteral("recCount")).toInt() == 0) return next;
    }
}

void frmAddWalkIn::cmdSave_Click() {
    // The birth date stored is the one the box shows: a text that is no date, or a day that has not
    // come, is named and nothing is saved.
    if (!BirthDateAccepted(mskBdate, QStringLiteral("Warning"))) return;
    // The wait cursor is restored on both paths: in the catch before the message, and after the
    // hook on success.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    platform::Connection& conn = db();
    try {
        // Commit is reached only after the number and the procedure call both succeed; any
        // exception jumps to the catch without it.
        platform::Transaction t(conn);
        const QString hospNum = GetNextWalkInNumber();
        const QString sex = optSex[0]->isChecked() ? QStringLiteral("M") : QStringLiteral("F");
        // Stays 0 when no option is checked; if several are checked, the last one wins.
        int civil = 0;
        for (int i = 0; i < 6; ++i)
            if (optCivil[i]->isChecked()) civil = i;
        const QDate born = BirthDate();
        // The procedure's first argument is "1" when a row already has this number, "0" otherwise.
        const platform::Recordset existing =
            conn.query(QStringLiteral("SELECT * FROM Patient_Data..tbCashPatient WHERE hospnum = ?"), {hospNum});
        // Names are trimmed but address parts are not; a null birth date is sent as an empty
        // string, otherwise as "yyyy-MM-dd 00:00:00".
        conn.call(QStringLiteral("sp_LabAddcashpatient"),
                  {existing.eof() ? QStringLiteral("0") : QStringLiteral("1"), hospNum, txtLastName->text().trimmed(),
                   txtFirstName->text().trimmed(), txtMiddleName->text().trimmed(), txtHouse->text(), txtBarangay->text(),
                   txtZipCode->text(), sex, born.isValid() ? born.toString(QStringLiteral("yyyy-MM-dd 00:00:00")) : QString(),
                   QString::number(civil), txtAge->text()});
        t.commit();
        // Cleared so that close() below asks no question.
        m_unsaved = false;
        m_lastHospNum = hospNum;
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        // A save refused until the program is started again is said in the database's words.
        const QString restart = platform::restartNeededText(e);
        platform::msgBox(restart.isEmpty() ? QStringLiteral("Data Not Successfully Saved!") : restart,
                         platform::MsgButtons::OK, platform::MsgIcon::None, QStringLiteral("Warning"));
        return;
    }
    // The hook receives the OR number set through setPatOrNum, not the new hospital number, which
    // is kept in m_lastHospNum.
    if (afterSaveHook()) afterSaveHook()(m_patOrNum);
    m_newEntry = true;
    QApplication::restoreOverrideCursor();
    close();
}

void frmAddWalkIn::cmdIgnore_Click() { clearEntry(); }

// The close still asks first when the entry holds unsaved text.
void frmAddWalkIn::cmdExit_Click() {
    m_newEntry = false;
    close();
}

// Fills town as "Town, Province" and the zip code from ResultCode of the record the code search
// holds.
void frmAddWalkIn::showAddress() {
    const platform::Record& a = G().gobjCodeSearch->AddressRecord();
    txtTown->setText(a.text(QStringLiteral("Town")) + QStringLiteral(", ") + a.text(QStringLiteral("Province")));
    txtZipCode->setText(a.text(QStringLiteral("ResultCode")));
}

void frmAddWalkIn::cmdTown_Click() {
    platform::CodeSearch* search = G().gobjCodeSearch.get();
    // Opens the address search with no filter text and fills the boxes only when the search
    // returns true.
    if (search && search->SearchListing(QString(), platform::CodeSearch::Address)) showAddress();
}

void frmAddWalkIn::txtTown_LostFocus() {
    if (m_townSearching) return;  // the search's own window takes the focus while it is open
    m_townSearching = true;
    // Resets the flag on every exit from this method, an exception from the search included.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_townSearching};
    platform::CodeSearch* search = G().gobjCodeSearch.get();
    if (search && search->SearchListing(QString(), platform::CodeSearch::Address)) showAddress();
}

// Without a code search, the focus stays. A match fills the address and moves on. No match moves
// on too, unless the search was cancelled, which keeps the focus in the zip box.
void frmAddWalkIn::txtZipCode_Enter() {
    platform::CodeSearch* search = G().gobjCodeSearch.get();
    if (!search) return;
    if (search->SearchListing(txtZipCode->text(), platform::CodeSearch::Address)) {
        showAddress();
        focusNextChild();
    } else if (!search->Cancelled()) {
        focusNextChild();
    }
}

// The return value tells OnLeave whether the focus may go; it is false only for a date the box
// holds that is not valid, after the focus has been put back.
bool frmAddWalkIn::mskBdate_LostFocus() {
    // A text that is no date, or a birth date that has not come, leaves the age as it was; the save
    // names it.
    if (!mskBdate->holdsAnswer()) return true;
    const QDate born = BirthDate();
    if (!born.isValid()) {
        platform::msgBox(QStringLiteral("Enter Birth Date."), platform::MsgButtons::OK, platform::MsgIcon::None,
                         QStringLiteral("Warning"));
        mskBdate->setFocus();
        return false;
    }
    // A future date lets the focus go and leaves the age untouched.
    if (AfterToday(born)) return true;
    try {
        // ComputeAge receives the date as MM/dd/yyyy text; its failure is shown, and the focus may
        // still leave.
        txtAge->setText(modGlobal::ComputeAge(born.toString(QStringLiteral("MM/dd/yyyy"))));
    } catch (const std::exception& e) {
        platform::showError(QString::fromStdString(e.what()));
    }
    return true;
}

// Asks only while m_unsaved is set; the close goes ahead on any answer but No.
void frmAddWalkIn::closeEvent(QCloseEvent* event) {
    modGlobal::CloseWhenConfirmed(this, event, [&] {
        return !m_unsaved ||
               platform::msgBox(QStringLiteral("Are you sure you want to exit without saving?"),
                                platform::MsgButtons::YesNo, platform::MsgIcon::Question, QStringLiteral("Message"),
                                2) != platform::MsgResult::No;
    });
}

// Return and Enter are consumed on every filtered control, so the dialog's own Return handling
// never sees them.
bool frmAddWalkIn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            platform::runInSession([&] {
                if (watched == txtZipCode) txtZipCode_Enter();
                // Enter leaves the birth date as Tab does: the age follows it, and an empty one stays.
                else if (watched != mskBdate || RunLeaveRule(mskBdate)) focusNextChild();
            });
            return true;
        }
        // A key typed on a sex or civil-status option moves on to the next control.
        const bool option = std::find(std::begin(optSex), std::end(optSex), watched) != std::end(optSex) ||
                            std::find(std::begin(optCivil), std::end(optCivil), watched) != std::end(optCivil);
        // Only printable text counts; Tab and the arrow keys carry none and pass through normally.
        if (option && !key->text().isEmpty() && key->text().at(0).isPrint()) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
