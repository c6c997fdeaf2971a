/*
 * Builds and runs the walk-in registration window, which is reused from one opening to the next.
 * The constructor lays out seven text boxes, a birth-date box and two choice boxes, and wires Save
 * Entry, Exit and the town button. Show resets everything through Form_Load and then opens the
 * window modally. SaveWalkIn checks the birth date, calls the registration procedure and closes
 * the window. Every close passes through closeEvent, which asks before leaving an unsaved entry
 * and refreshes the cash pick list when that list is visible. The shared flag gblnDisplaySelected
 * is cleared at load, set when a save starts, and stays set only when the save raised no error.
 */
#include "lab/patients/frmRegisterOPD.h"

#include "lab/patients/frmPatientList.h"
#include "lab/patients/patients.h"
#include "lab/shared/datebox.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/leaverule.h"
#include "lab/shared/modGlobal.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace lab {

frmRegisterOPD& frmRegisterOPD::instance() {
    return runWindow<frmRegisterOPD>([] { return new frmRegisterOPD(); });
}

frmRegisterOPD::frmRegisterOPD() {
    setObjectName(QStringLiteral("frmRegisterOPD"));
    setWindowTitle(QStringLiteral("Register Walk-in"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    auto* banner = new QLabel(QStringLiteral("Add Walk-In Patient"), this);
    banner->setObjectName(QStringLiteral("lblBanner"));
    banner->setStyleSheet(QStringLiteral("QLabel { background: #000080; color: white; font-weight: bold; padding: 6px; }"));
    root->addWidget(banner);

    // The box order is fixed: 0–2 hold the name, 3–4 the street and purok, 5 the town, 6 the age.
    // SaveWalkIn and eventFilter address the boxes by these indexes, so reordering them changes
    // what is sent and what Enter does.
    for (int i = 0; i < 7; ++i) {
        txtOPD[i] = new QLineEdit(this);
        txtOPD[i]->setObjectName(QStringLiteral("txtOPD(%1)").arg(i));
        // The filter sends each box's Enter key to eventFilter, which decides whether Enter moves
        // on, searches the town or sets the age.
        txtOPD[i]->installEventFilter(this);
        modGlobal::InstallUpperCaseTyping(txtOPD[i]);
    }
    auto* name = new QGroupBox(QStringLiteral("Patient Name"), this);
    auto* nameForm = new QFormLayout(name);
    nameForm->addRow(QStringLiteral("Last : "), txtOPD[0]);
    nameForm->addRow(QStringLiteral("First :"), txtOPD[1]);
    nameForm->addRow(QStringLiteral("Middle :"), txtOPD[2]);
    root->addWidget(name);

    auto* address = new QGroupBox(QStringLiteral("Address"), this);
    auto* addressForm = new QFormLayout(address);
    addressForm->addRow(QStringLiteral("St. House No."), txtOPD[3]);
    addressForm->addRow(QStringLiteral("Purok"), txtOPD[4]);
    cmdTown = new QPushButton(QStringLiteral("..."), address);
    cmdTown->setObjectName(QStringLiteral("cmdTown"));
    // Auto-default is off, so this button never becomes the default that an Enter in the dialog
    // would press.
    cmdTown->setAutoDefault(false);
    auto* town = new QHBoxLayout;
    town->addWidget(txtOPD[5], 1);
    town->addWidget(cmdTown);
    addressForm->addRow(QStringLiteral("Town/Province"), town);
    root->addWidget(address);

    auto* personal = new QFormLayout;
    txtBirth = patients::OptionalDatePicker(this, QStringLiteral("txtBirth"));
    txtBirth->installEventFilter(this);
    personal->addRow(QStringLiteral("Date of Birth"), txtBirth);
    personal->addRow(QString(), new QLabel(QStringLiteral("Example of Date Format: 01/01/2003"), this));
    auto* age = new QHBoxLayout;
    age->addWidget(txtOPD[6]);
    age->addWidget(new QLabel(QStringLiteral("Age Format:               1M = 1 Month        2D  = 2 Days      maximum of 3 "
                                             "characters only"),
                              this),
                   1);
    personal->addRow(QStringLiteral("Age:"), age);
    cboSex = new QComboBox(this);
    cboSex->setObjectName(QStringLiteral("cboSex"));
    cboSex->installEventFilter(this);
    personal->addRow(QStringLiteral("Sex"), cboSex);
    cboCivilStatus = new QComboBox(this);
    cboCivilStatus->setObjectName(QStringLiteral("cboCivilStatus"));
    cboCivilStatus->installEventFilter(this);
    personal->addRow(QStringLiteral("Civil Status"), cboCivilStatus);
    root->addLayout(personal);
    root->addWidget(new QLabel(QStringLiteral("You can just leave the birthdate and age blank if it is not given."), this));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const QString captions[2] = {QStringLiteral("&Save Entry"), QStringLiteral("&Exit")};
    for (int i = 0; i < 2; ++i) {
        cmdOPD[i] = new QPushButton(captions[i], this);
        cmdOPD[i]->setObjectName(QStringLiteral("cmdOPD(%1)").arg(i));
        cmdOPD[i]->setAutoDefault(false);
        cmdOPD[i]->setFlat(true);
        buttons->addWidget(cmdOPD[i]);
    }
    root->addLayout(buttons);
    connect(cmdOPD[0], &QPushButton::clicked, this, platform::inSession([this] { SaveWalkIn(); }));
    connect(cmdOPD[1], &QPushButton::clicked, this, platform::inSession([this] { cmdExit_Click(); }));
    connect(cmdTown, &QPushButton::clicked, this, platform::inSession([this] { cmdTown_Click(); }));
    // The age follows the birth date as the box is left (Enter, Tab or a click), and before Save
    // Entry acts however it is pressed; leaving for Exit sets nothing.
    OnLeave(
        txtBirth,
        [this] {
            // Returning true lets focus leave even when the text is no date; SaveWalkIn names such
            // a text later.
            txtBirth_LostFocus();
            return true;
        },
        {cmdOPD[1]});
}

void frmRegisterOPD::Form_Load() {
    // The window is reused, so every field is emptied here; otherwise a reopened window would
    // still show the previous patient.
    for (QLineEdit* t : txtOPD) t->clear();
    txtBirth->clear();
    cboSex->clear();
    // Index 0 is Male. SaveWalkIn sends only the first letter of the chosen entry, "M" or "F".
    cboSex->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
    cboCivilStatus->clear();
    // SaveWalkIn sends the position in this list, not its word, so the list order fixes the civil
    // status code that is stored.
    cboCivilStatus->addItems(patients::CivilStatusWords());
    m_zipCode.clear();
    // Starting unsaved makes a close before any save ask the user first.
    m_unsaved = true;
    m_saved = false;
    // Nothing is registered until a save has run: an earlier opening's outcome is not this one's.
    G().gblnDisplaySelected = false;
}

int frmRegisterOPD::Show() {
    Form_Load();
    // Typing starts at the last name.
    txtOPD[0]->setFocus();
    return platform::showModal(this);
}

void frmRegisterOPD::SaveWalkIn() {
    // The birth date registered is the one the box shows: a text that is no date, or a day that has
    // not come, is named and nothing is registered.
    if (!BirthDateAccepted(txtBirth, QString())) return;
    auto& g = G();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The flag is raised before the call, and the failure path lowers it again. m_unsaved is
    // cleared first so that the close() calls below do not ask the exit question.
    g.gblnDisplaySelected = true;
    m_unsaved = false;
    try {
        // Arguments in the procedure's order: last, first and middle name, street, purok, the zip
        // code chosen here, the birth date (empty when not given), the age text, the sex letter
        // and the civil status index.
        db().call(QStringLiteral("laboratory..LAB_AddNewCashPatient"),
                  {txtOPD[0]->text(), txtOPD[1]->text(), txtOPD[2]->text(), txtOPD[3]->text(), txtOPD[4]->text(),
                   m_zipCode, txtBirth->isEmpty() ? QString() : vb::ShortDate(txtBirth->date()), txtOPD[6]->text(), cboSex->currentText().left(1),
                   QString::number(cboCivilStatus->currentIndex())});
    } catch (const std::exception& e) {
        // The wait cursor is restored before the message box so the box does not show a busy
        // cursor.
        QApplication::restoreOverrideCursor();
        platform::msgBox(QStringLiteral("An Error Occurred while Saving Data! Err:") + QString::fromStdString(e.what()),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical);
        // A failed save registers nothing. The window still closes, and because m_unsaved is
        // already false it closes without asking.
        g.gblnDisplaySelected = false;
        close();
        return;
    }
    // m_saved must be set before close(), because closeEvent lowers gblnDisplaySelected whenever
    // it is false.
    m_saved = true;
    QApplication::restoreOverrideCursor();
    close();
}

void frmRegisterOPD::showTown() {
    const platform::Record& a = G().gobjCodeSearch->AddressRecord();
    // The code is kept apart from the display text, and only the code is sent at save. A code
    // "1000" with town "Alpha" and province "Beta" shows as "1000 Alpha, Beta".
    m_zipCode = a.text(QStringLiteral("ResultCode"));
    txtOPD[5]->setText(m_zipCode + QLatin1Char(' ') + a.text(QStringLiteral("Town")) + QStringLiteral(", ") +
                       a.text(QStringLiteral("Province")));
}

void frmRegisterOPD::cmdTown_Click() {
    platform::CodeSearch* search = G().gobjCodeSearch.get();
    // Without a code search object the button does nothing.
    if (!search) return;
    search->setSearchMode(true);
    if (search->SearchListing(QString(), platform::CodeSearch::Address)) showTown();
}

void frmRegisterOPD::txtTown_Enter() {
    platform::CodeSearch* search = G().gobjCodeSearch.get();
    if (!search) return;
    search->setSearchMode(true);
    // The typed text is the search key. On a match the town box is filled and focus moves to the
    // birth date. Otherwise the message is shown and m_zipCode keeps its earlier value.
    if (search->SearchListing(txtOPD[5]->text(), platform::CodeSearch::Address)) {
        showTown();
        txtBirth->setFocus();
    } else {
        platform::msgBox(QStringLiteral("Invalid Zip Code!"));
    }
}

void frmRegisterOPD::txtBirth_Enter() {
    // Enter runs the same leave rule that leaving the box runs, so the age is set, and then focus
    // moves on.
    RunLeaveRule(txtBirth);
    focusNextChild();
}

void frmRegisterOPD::txtBirth_LostFocus() {
    try {
        // A text that is no date, or a birth date that has not come, leaves the age as it is; the
        // save names it.
        const QDate born = txtBirth->date();
        // ComputeAge takes the date as short-date text, not as a QDate.
        if (born.isValid() && !AfterToday(born)) txtOPD[6]->setText(modGlobal::ComputeAge(vb::ShortDate(born)));
    } catch (const std::exception& e) {
        platform::msgBox(QString::fromStdString(e.what()));
    }
}

void frmRegisterOPD::cmdExit_Click() {
    // Exit always reports that nothing was registered.
    G().gblnDisplaySelected = false;
    close();
}

// Escape goes through the same path as the Exit button.
void frmRegisterOPD::reject() { cmdExit_Click(); }

void frmRegisterOPD::closeEvent(QCloseEvent* event) {
    // The close box and Escape end the window as "&Exit" does: only a save that raised no error
    // registers a walk-in.
    if (!m_saved) G().gblnDisplaySelected = false;
    // The list behind shows what was registered once the window is gone: a listing that fails is
    // said then, and keeps no window open.
    modGlobal::CloseWhenConfirmed(
        this, event,
        [&] {
            // std::exchange clears the flag while reading it. A close after a save, or a second
            // close attempt, therefore closes without asking. Any answer other than No closes the
            // window.
            if (!std::exchange(m_unsaved, false)) return true;
            if (platform::msgBox(QStringLiteral("Are you sure you want to exit without saving?"),
                                 platform::MsgButtons::YesNo, platform::MsgIcon::Question, QStringLiteral("Message"),
                                 2) != platform::MsgResult::No)
                return true;
            // On No the window stays open, but the pick list is still refreshed with the current
            // last name.
            refreshPickList();
            return false;
        },
        {.afterwards = [&] { refreshPickList(); }, .result = QDialog::Accepted});
}

void frmRegisterOPD::refreshPickList() {
    // The cash pick list shows the new patient; an opener without an open list has nothing to refresh.
    frmPatientList& list = frmPatientList::instance();
    // Nothing is refreshed when the cash list is not on screen.
    if (!list.isVisible()) return;
    // The search box takes the last name just entered, so the list's text matches the rows it
    // shows.
    list.txtSearch->setText(txtOPD[0]->text());
    list.ShowList(txtOPD[0]->text());
}

bool frmRegisterOPD::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys other than Enter keep their normal behaviour.
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return QDialog::eventFilter(watched, event);
        // In the town box Enter runs the zip search, and in the birth box it sets the age. In the
        // age box Enter is swallowed and focus stays. Any other box passes focus on.
        if (watched == txtOPD[5]) platform::runInSession([this] { txtTown_Enter(); });
        else if (watched == txtBirth) platform::runInSession([this] { txtBirth_Enter(); });
        else if (watched != txtOPD[6]) focusNextChild();
        return true;  // Enter never reaches a box as a character
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
