/*
 * Shows one discharge notice loaded by Lab_LoadDischargeNoticePatient and clears it through
 * Lab_ClearPatientForDischarge. load fills the read-only boxes and sets m_loaded and the Save
 * state, which cmdSave_Click checks first; clear resets all of them. A notice is loaded either by
 * Load_DischargeInfo before the modal show or by showEvent from an ID set through the IdNum
 * property; both empty m_idNum, so each ID loads once. The charge and statement buttons print from
 * the admission and hospital numbers on the window.
 */
#include "lab/patients/frmClearPatient.h"

#include "lab/patients/patients.h"
#include "lab/patients/statement.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lab {
namespace {

// Gives empty text when the field holds no valid date, and vb's general date form otherwise.
QString generalDateOf(const platform::Recordset& rs, const QString& field) {
    const QDateTime d = patients::DateOf(rs.value(field));
    return d.isValid() ? vb::GeneralDate(d) : QString();
}

}  // namespace

frmClearPatient& frmClearPatient::instance() {
    return runWindow<frmClearPatient>([] { return new frmClearPatient(); });
}

frmClearPatient::frmClearPatient() {
    setObjectName(QStringLiteral("frmClearPatient"));
    setWindowTitle(QStringLiteral("Clear Patient"));
    auto* root = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Clear Patient For Discharge"), this);
    heading->setObjectName(QStringLiteral("lblHeader(0)"));
    heading->setStyleSheet(QStringLiteral("QLabel { background: #000080; color: white; font-weight: bold; font-size: 14pt; padding: 6px; }"));
    root->addWidget(heading);

    // Every box is read-only; only the clearing remarks are opened for typing below.
    auto box = [this](const char* name) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setReadOnly(true);
        return t;
    };
    auto frame = [this](const QString& caption, std::initializer_list<std::pair<const char*, QLineEdit*>> rows) {
        auto* f = new QGroupBox(caption, this);
        auto* form = new QFormLayout(f);
        for (const auto& [label, edit] : rows) form->addRow(QString::fromLatin1(label), edit);
        return f;
    };
    txtSname = box("txtSname");
    txtFname = box("txtFname");
    txtMname = box("txtMname");
    txtHospNo = box("txtHospNo");
    txtAdmNo = box("txtAdmNo");
    txtAdmDate = box("txtAdmDate");
    txtRoomNo = box("txtRoomNo");
    txtDoctor = box("txtDoctor");
    txtNoticeDate = box("txtNoticeDate");
    txtOrderDate = box("txtOrderDate");
    txtDischargeNurse = box("txtDischargeNurse");
    txtRemarks = box("txtRemarks");
    txtClearedBy = box("txtClearedBy");
    txtClearDate = box("txtClearDate");
    txtClearRemarks = box("txtClearRemarks");
    txtClearRemarks->setReadOnly(false);

    auto* grid = new QGridLayout;
    grid->addWidget(frame(QStringLiteral("Patient's Name"),
                          {{"Last Name ", txtSname}, {"First Name  ", txtFname}, {"Middle Name ", txtMname}}),
                    0, 0);
    grid->addWidget(frame(QStringLiteral("Hospital Information"), {{"Hospital No.", txtHospNo},
                                                                   {"Admission No.", txtAdmNo},
                                                                   {"Admission Date", txtAdmDate},
                                                                   {"Room No.", txtRoomNo},
                                                                   {"Attending Doctor", txtDoctor}}),
                    0, 1);
    grid->addWidget(frame(QStringLiteral("Notice Information"), {{"Notice Date/Time ", txtNoticeDate},
                                                                 {"Order Date/Time ", txtOrderDate},
                                                                 {"Discharge Nurse", txtDischargeNurse},
                                                                 {"Remarks", txtRemarks}}),
                    1, 0);
    grid->addWidget(frame(QStringLiteral("Clearing Information"), {{"Cleared Date:", txtClearDate},
                                                                   {"Cleared by:", txtClearedBy},
                                                                   {"Remarks", txtClearRemarks}}),
                    1, 1);
    root->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    cmdView = new QPushButton(QStringLiteral("&View Charges"), this);
    cmdView->setObjectName(QStringLiteral("cmdView"));
    cmdSOA = new QPushButton(QStringLiteral("View S&OA"), this);
    cmdSOA->setObjectName(QStringLiteral("cmdSOA"));
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdIgnore = new QPushButton(QStringLiteral("&Ignore"), this);
    cmdIgnore->setObjectName(QStringLiteral("cmdIgnore"));
    buttons->addWidget(cmdView);
    buttons->addWidget(cmdSOA);
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdIgnore);
    for (QPushButton* b : {cmdView, cmdSOA, cmdSave, cmdIgnore}) b->setAutoDefault(false);
    root->addLayout(buttons);
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdIgnore, &QPushButton::clicked, this, platform::inSession([this] { cmdIgnore_Click(); }));
    connect(cmdView, &QPushButton::clicked, this, platform::inSession([this] { cmdView_Click(); }));
    connect(cmdSOA, &QPushButton::clicked, this, platform::inSession([this] { cmdSOA_Click(); }));
    // Starts with no notice, so Save is off until load finds one.
    clear();
}

// Empties every line edit child, the editable remarks included. It reopens the remarks that a
// cleared notice locked, restores the Ignore caption and disables Save.
void frmClearPatient::clear() {
    for (QLineEdit* t : findChildren<QLineEdit*>()) t->clear();
    txtClearRemarks->setReadOnly(false);
    cmdSave->setEnabled(false);
    cmdIgnore->setText(QStringLiteral("&Ignore"));
    m_loaded = false;
}

void frmClearPatient::load(const QString& idNumber) {
    // Cleared first, so an ID with no notice leaves the window empty with m_loaded false and Save
    // off.
    clear();
    const platform::Recordset rs = patients::userConnection().call(
        QStringLiteral("Lab_LoadDischargeNoticePatient"), {idNumber, G().gstrWindowsUser});
    if (rs.eof()) return;
    platform::CurrentUser& user = currentUser();
    txtSname->setText(rs.text(QStringLiteral("LastName")));
    txtFname->setText(rs.text(QStringLiteral("FirstName")));
    txtMname->setText(rs.text(QStringLiteral("MiddleName")));
    txtHospNo->setText(rs.text(QStringLiteral("HospNum")));
    txtAdmNo->setText(rs.text(QStringLiteral("IdNum")));
    txtAdmDate->setText(generalDateOf(rs, QStringLiteral("AdmDate")));
    txtRoomNo->setText(rs.text(QStringLiteral("RoomID")));
    txtDoctor->setText(rs.text(QStringLiteral("Doctor")));
    txtNoticeDate->setText(generalDateOf(rs, QStringLiteral("NoticeDate")));
    txtOrderDate->setText(generalDateOf(rs, QStringLiteral("OrderedDate")));
    txtDischargeNurse->setText(rs.text(QStringLiteral("DischargeNurse")));
    txtRemarks->setText(rs.text(QStringLiteral("Remarks")));
    // With no UserId on the notice, shows the current user as "(code) name", for example "(1001)
    // name".
    txtClearedBy->setText(rs.isNull(QStringLiteral("UserId"))
                              ? QStringLiteral("(") + user.Employeecode() + QStringLiteral(") ") + user.EmployeeName()
                              : rs.text(QStringLiteral("UserId")));
    // A ClearDate on the notice marks it as already cleared: its remarks are shown locked, Ignore
    // reads Close, and Save stays off.
    const bool cleared = !rs.isNull(QStringLiteral("ClearDate"));
    txtClearDate->setText(cleared ? generalDateOf(rs, QStringLiteral("ClearDate")) : QStringLiteral("For clearing"));
    if (cleared) {
        txtClearRemarks->setText(rs.text(QStringLiteral("ClearRemarks")));
        txtClearRemarks->setReadOnly(true);
        cmdIgnore->setText(QStringLiteral("&Close"));
    }
    cmdSave->setEnabled(!cleared);
    m_loaded = true;
}

// A load failure is shown and the window still opens; Save stays off unless load got through to
// its end.
void frmClearPatient::Load_DischargeInfo(const QString& strIdNum) {
    try {
        m_idNum = strIdNum;
        load(strIdNum);
    } catch (const std::exception& e) {
        platform::showError(QString::fromStdString(e.what()));
    }
    m_idNum.clear();  // loaded: the showing below loads nothing more
    platform::showModal(this);
}

void frmClearPatient::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shown by its ID number alone (the main window after the notice list): load that notice.
    if (m_idNum.isEmpty()) return;
    // Copied and emptied before loading, so a later show does not load the same notice again.
    const QString id = m_idNum;
    m_idNum.clear();
    platform::runInSession([&] { load(id); });
}

void frmClearPatient::cmdSave_Click() {
    // Refuses when no notice was loaded or the notice is already cleared.
    if (!m_loaded || !cmdSave->isEnabled()) {
        platform::msgBox(QStringLiteral("There is no discharge notice to clear."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor whenever the method returns: after the pending-request refusal, after
    // the error message, and on success.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    try {
        // Checked before the transaction starts, so a refused clear writes nothing.
        if (modGlobal::HasPendingRequests(txtAdmNo->text())) {
            platform::msgBox(QStringLiteral("Sorry, but you cannot clear patient with pending requests.\r\nPlease process "
                                            "the request/s first."),
                             platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("With Pending"));
            return;
        }
        platform::Connection& conn = patients::userConnection();
        const QString admissionNumber = txtAdmNo->text();
        QString remarks = txtClearRemarks->text();
        // An apostrophe in the remarks is stored as a backquote, so "pt's" becomes "pt`s".
        remarks.replace(QLatin1Char('\''), QLatin1Char('`'));
        // The clearing call and the user-action log share the transaction and are committed only
        // after both succeed; an error shows its text and leaves the window open.
        platform::Transaction t(conn);
        conn.call(QStringLiteral("Lab_ClearPatientForDischarge"),
                  {admissionNumber, currentUser().Employeecode(), remarks, G().gstrWindowsUser});
        modGlobal::LogUserAction(currentUser().Employeecode(), QStringLiteral("CLEARED PATIENT ") + admissionNumber);
        t.commit();
    } catch (const std::exception& e) {
        platform::showError(QString::fromStdString(e.what()));
        return;
    }
    platform::msgBox(QStringLiteral("Patient has been cleared for discharge."), platform::MsgButtons::OK,
                     platform::MsgIcon::Information);
    // Emptied before accept, so the window holds no notice when it is next shown.
    clear();
    accept();
}

// Empties the window and closes it as rejected; Escape from the window itself comes here too.
void frmClearPatient::cmdIgnore_Click() {
    clear();
    reject();
}

void frmClearPatient::cmdView_Click() {
    try {
        auto& g = G();
        // The report receives the admission number, company and address; when it fails to open,
        // nothing is shown.
        if (!modGlobal::OpenCrystalReport(QStringLiteral("CommRequestPerPatient.rpt"), QStringLiteral("Laboratory"),
                                          {txtAdmNo->text(), g.gstrCompany, g.gstrAddress}))
            return;
        modGlobal::ShowCrystalReport(false, QStringLiteral("PATIENT CHARGES"), false);
    } catch (const std::exception& e) {
        platform::showError(QString::fromStdString(e.what()));
    }
}

void frmClearPatient::cmdSOA_Click() {
    try {
        const QString hospitalNumber = txtHospNo->text().trimmed();
        const QString admissionNumber = txtAdmNo->text().trimmed();
        // Reads the statement header by hospital and admission number, then prints the statement
        // with it.
        patients::PrintStatementOfAccount(admissionNumber, hospitalNumber,
                                          patients::ReadStatementHeader(hospitalNumber, admissionNumber));
    } catch (const std::exception& e) {
        platform::showError(QString::fromStdString(e.what()));
    }
}

void frmClearPatient::keyPressEvent(QKeyEvent* event) {
    // Escape closes only from the window itself, not from one of its boxes or buttons.
    if (event->key() == Qt::Key_Escape && focusWidget() && focusWidget() != this) {
        event->accept();
        return;
    }
    // Escape with no focused control, or with the window itself focused, goes through Ignore,
    // which clears and rejects.
    if (event->key() == Qt::Key_Escape) {
        cmdIgnore_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace lab
