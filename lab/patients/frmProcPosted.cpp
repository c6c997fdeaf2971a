/*
 * Ledger window: the user picks a patient type, which locks and enables the admission box. Find
 * fills the identity labels, and View previews the patient's ledger or statement of account. An
 * in-patient is looked up through m_search, which Form_Load creates on each showing and hideEvent
 * drops. An out-patient is found through the shared patient record, falling back to the receivable
 * pick list and looking up again with the chosen ID. cmdView is switched off at the start of every
 * Find and on only when a look-up ends on a patient. gblnDisplayForLedger is set while the window
 * is shown and cleared when it hides.
 */
#include "lab/patients/frmProcPosted.h"

#include "lab/patients/clsAssessInfo.h"
#include "lab/patients/frmReceivablePatientList.h"
#include "lab/patients/patients.h"
#include "lab/patients/statement.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lab {

frmProcPosted& frmProcPosted::instance() {
    return runWindow<frmProcPosted>([] { return new frmProcPosted(); });
}

frmProcPosted::frmProcPosted() {
    setObjectName(QStringLiteral("frmProcPosted"));
    setWindowTitle(QStringLiteral("Patient's Laboratory Ledger"));
    // Fixed-size tool window with a title bar and a close button only.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    const QString titles[2] = {QStringLiteral("Patient's Laboratory Ledger "), QStringLiteral(" Patient's Laboratory Ledger  ")};
    for (int i = 0; i < 2; ++i) {
        lblRequestTitle[i] = new QLabel(titles[i], this);
        lblRequestTitle[i]->setObjectName(QStringLiteral("lblRequestTitle(%1)").arg(i));
    }
    lblRequestTitle[0]->setStyleSheet(QStringLiteral("QLabel { background: #000080; color: yellow; font-weight: bold; font-size: 14pt; padding: 6px; }"));
    lblRequestTitle[1]->hide();  // the shadow of the heading: one band on this platform
    root->addWidget(lblRequestTitle[0]);

    auto* form = new QFormLayout;
    cboPatientType = new QComboBox(this);
    cboPatientType->setObjectName(QStringLiteral("cboPatientType"));
    cboPatientType->addItems({QStringLiteral("Inpatient"), QStringLiteral("Outpatient")});
    // The filter turns Enter in the combo into locking the type.
    cboPatientType->installEventFilter(this);
    form->addRow(QStringLiteral("Patient Type"), cboPatientType);
    txtRequestEntry = new QLineEdit(this);
    txtRequestEntry->setObjectName(QStringLiteral("txtRequestEntry"));
    // The box stays disabled until a type is locked, whether at load or by Enter or choosing in
    // the combo.
    txtRequestEntry->setEnabled(false);
    modGlobal::InstallUpperCaseTyping(txtRequestEntry);
    txtRequestEntry->installEventFilter(this);
    cmdFind = new QPushButton(this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdFind->setAutoDefault(false);
    auto* idLine = new QHBoxLayout;
    idLine->addWidget(txtRequestEntry, 1);
    idLine->addWidget(cmdFind);
    form->addRow(QStringLiteral("Admission #"), idLine);
    const char* captions[5] = {"Hospital #", "Station", "Name", "Room", "Doctor"};
    for (int i = 0; i < 5; ++i) {
        lblRequestEntry[i] = new QLabel(this);
        lblRequestEntry[i]->setObjectName(QStringLiteral("lblRequestEntry(%1)").arg(i));
        lblRequestEntry[i]->setFrameShape(QFrame::StyledPanel);
        lblRequestEntry[i]->setMinimumWidth(modGlobal::TwipsToPixels(4000));
        form->addRow(QString::fromLatin1(captions[i]), lblRequestEntry[i]);
    }
    root->addLayout(form);
    chkPayment = new QCheckBox(QStringLiteral("View &Payments"), this);
    chkPayment->setObjectName(QStringLiteral("chkPayment"));
    chkView = new QCheckBox(QStringLiteral("View P&revious Admission/Consultation"), this);
    chkView->setObjectName(QStringLiteral("chkView"));
    cmdView = new QPushButton(QStringLiteral("&View"), this);
    cmdView->setObjectName(QStringLiteral("cmdView"));
    cmdView->setEnabled(false);
    auto* bottom = new QHBoxLayout;
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(chkPayment);
    boxes->addWidget(chkView);
    bottom->addLayout(boxes);
    bottom->addStretch(1);
    bottom->addWidget(cmdView);
    root->addLayout(bottom);
    // Exit and Ignore are reached by their keys (Alt+X, Alt+I); they lie out of sight.
    const QString buttonCaptions[2] = {QStringLiteral("E&xit"), QStringLiteral("&Ignore")};
    auto* hidden = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        // Index 0 is Exit and index 1 is Ignore; the connects below and the object names rely on
        // that order.
        cmdRequestEntry[i] = new QPushButton(buttonCaptions[i], this);
        cmdRequestEntry[i]->setObjectName(QStringLiteral("cmdRequestEntry(%1)").arg(i));
        cmdRequestEntry[i]->setAutoDefault(false);
        cmdRequestEntry[i]->setFixedSize(1, 1);
        // Nothing of them shows: a sliver of their captions looked like a stray mark under the boxes.
        cmdRequestEntry[i]->setStyleSheet(
            QStringLiteral("QPushButton { border: none; background: transparent; color: transparent; }"));
        hidden->addWidget(cmdRequestEntry[i]);
    }
    root->addLayout(hidden);
    cmdView->setAutoDefault(false);

    // activated fires only on a user's choice, not on setCurrentIndex, so Form_Load locks the type
    // itself.
    connect(cboPatientType, qOverload<int>(&QComboBox::activated), this,
            platform::inSession([this] { LockPatientType(); }));
    connect(cmdFind, &QPushButton::clicked, this, platform::inSession([this] { cmdFind_Click(); }));
    connect(cmdView, &QPushButton::clicked, this, platform::inSession([this] { cmdView_Click(); }));
    connect(cmdRequestEntry[0], &QPushButton::clicked, this, platform::inSession([this] { cmdExit_Click(); }));
    connect(cmdRequestEntry[1], &QPushButton::clicked, this, platform::inSession([this] { cmdIgnore_Click(); }));
}

// Only turning the mode on changes the titles. Turning it off leaves whatever title is showing.
void frmProcPosted::setChargeSlipMode(bool blnMode) {
    m_chargeSlipMode = blnMode;
    if (!blnMode) return;
    lblRequestTitle[0]->setText(QStringLiteral("Charge Slip(Duplicate)   "));
    lblRequestTitle[1]->setText(QStringLiteral("Charge Slip(Duplicate)   "));
}

void frmProcPosted::Form_Load() {
    auto& g = G();
    // The search is made once per showing and only when components exist. If creation yields
    // nothing, m_search stays empty and findInpatient tries Form_Load again before giving up.
    if (!m_search && g.components) {
        m_search = g.components->createAdmissionSearch();
        if (m_search) m_search->InitConnection(g.gcnnMain, g.gstrMtsServerName);
    }
    // Each opening starts empty: no patient of an earlier opening is shown.
    txtRequestEntry->clear();
    for (QLabel* l : lblRequestEntry) l->clear();
    chkPayment->setChecked(false);
    chkView->setChecked(false);
    // m_loading stops LockPatientType from taking the focus during load; showEvent places it
    // afterwards.
    m_loading = true;
    cboPatientType->setCurrentIndex(0);
    // Locking enables the box, and the combo is then re-enabled. After loading, both the type and
    // the box can be used.
    LockPatientType();
    cboPatientType->setEnabled(true);
    m_loading = false;
    cmdView->setEnabled(false);
    // Set on every load and cleared in hideEvent, so it holds exactly while the window is shown.
    g.gblnDisplayForLedger = true;
}

void frmProcPosted::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Form_Load runs on every show, so each opening resets the fields and makes a fresh search.
    platform::runInSession([this] { Form_Load(); });
    // Typed right after opening, a number goes to the admission box and is searched as an in-patient.
    txtRequestEntry->setFocus();
}

void frmProcPosted::hideEvent(QHideEvent* event) {
    G().gblnDisplayForLedger = false;
    // The search and its connection are released on hiding; the next show creates them anew.
    m_search.reset();
    QDialog::hideEvent(event);
}

void frmProcPosted::LockPatientType() {
    cboPatientType->setEnabled(false);
    txtRequestEntry->setEnabled(true);
    // Focus moves only on a user's lock, never during Form_Load.
    if (!m_loading) txtRequestEntry->setFocus();
}

void frmProcPosted::cmdFind_Click() {
    // A Find that does not end on a patient (a miss, a refusal, an error) leaves "&View" off: what
    // the box and the labels show then is no longer one patient's.
    cmdView->setEnabled(false);
    try {
        // Any type other than "Inpatient" takes the out-patient path.
        if (cboPatientType->currentText() == QLatin1String("Inpatient")) findInpatient();
        else findOutpatient();
    } catch (const std::exception& e) {
        platform::showError(QString::fromStdString(e.what()));
    }
}

void frmProcPosted::findInpatient() {
    // Form_Load also clears the box, the labels and both check boxes, as at opening.
    if (!m_search) Form_Load();
    if (!m_search) throw std::runtime_error("The admission search is not available on this workstation.");
    // A refused admission returns with the typed text still in the box.
    if (!m_search->ValidateAdmission(txtRequestEntry->text())) return;
    // From here on, a miss leaves the box empty and the labels as they were.
    txtRequestEntry->clear();
    platform::AdmissionRecord& a = m_search->Admission();
    const QString idNumber = a.Idnumber;
    if (!a.openadmission(idNumber)) return;
    // The labels come from the statement header, not from the admission record. The station and
    // doctor labels are not set on this path.
    const patients::StatementHeader h = patients::ReadStatementHeader(a.HospitalNumber, a.Idnumber);
    if (!h.found) return;
    txtRequestEntry->setText(a.Idnumber);
    lblRequestEntry[2]->setText(h.PatientName);
    lblRequestEntry[0]->setText(h.HospNum);
    lblRequestEntry[3]->setText(h.RoomID);
    cmdView->setEnabled(true);
}

void frmProcPosted::findOutpatient() {
    // The "View Previous Admission/Consultation" box picks option 5 over 4. The same option goes
    // to the pick list below.
    const short option = chkView->isChecked() ? 5 : 4;
    clsAssessInfo& record = gobjAssessInfo();
    if (record.PatientInformationFound(option, 2, txtRequestEntry->text().trimmed())) {
        lblRequestEntry[2]->setText(record.LastName + QStringLiteral(", ") + record.FirstName);
        lblRequestEntry[0]->setText(record.HospNumber);
        // A "CASH" ID puts the hospital number in the box instead.
        txtRequestEntry->setText(record.Idnumber == QLatin1String("CASH") ? record.HospNumber : record.Idnumber);
        cmdView->setEnabled(true);
        return;
    }
    // The record found nobody, so the pick list opens with the typed text and the same option.
    frmReceivablePatientList& list = frmReceivablePatientList::instance();
    list.ListOption = option;
    list.SearchString = txtRequestEntry->text();
    list.setWindowTitle(QStringLiteral("Out Patient"));
    list.Show();
    // The pick list sets isCancel on Exit and on Add Walkin.
    if (list.isCancel) {
        // Nothing was chosen: the labels keep what they showed; the box holds the text typed.
        SearchNow = false;
        return;
    }
    lblRequestEntry[0]->setText(list.HospNumber);
    txtRequestEntry->setText(list.Idnumber);
    // The chosen ID is looked up again through the record. If that still finds nobody, the pick
    // list opens once more.
    findOutpatient();
}

// The recordset only tests whether any visit matches; the displayer window runs the listing
// itself. The numbers passed to SetUpDisplayerWindow and setMode are taken as they stand.
bool frmProcPosted::Search_RegisteredOPD() {
    const platform::Recordset check =
        db().call(QStringLiteral("laboratory..sp_Search_SubRegisteredOPD"), {txtRequestEntry->text()});
    if (check.eof()) return false;
    modGlobal::SetUpDisplayerWindow(0, 0, 4, 2, 0, 1, QStringLiteral("  FullName       |  BillingDate  |  AdmDate |  Admission#  "),
                                    QStringLiteral("Up,Down,PgUp & PgDown Keys to Scroll"), QStringLiteral("3500,1000,1000,1000"),
                                    QStringLiteral("600,,,"), QStringLiteral("Registered OPD List"));
    frmDisplayOutPatient& displayer = frmDisplayOutPatient::instance();
    displayer.setMode(4);
    displayer.setPrintMode(false);
    displayer.txtSearchStr->setText(txtRequestEntry->text());
    displayer.Show();
    return true;
}

// Always uses option 5, shows the middle name too, and fills station and room with "OPD". View
// turns on only when the record finds the patient.
void frmProcPosted::SearchOutpatient() {
    clsAssessInfo& record = gobjAssessInfo();
    if (record.PatientInformationFound(5, 2, txtRequestEntry->text().trimmed())) {
        lblRequestEntry[2]->setText(record.LastName + QStringLiteral(", ") + record.FirstName + QLatin1Char(' ') +
                                    record.MiddleName);
        lblRequestEntry[0]->setText(record.HospNumber);
        lblRequestEntry[1]->setText(QStringLiteral("OPD"));
        lblRequestEntry[3]->setText(QStringLiteral("OPD"));
        txtRequestEntry->setText(record.Idnumber == QLatin1String("CASH") ? record.HospNumber : record.Idnumber);
        cmdView->setEnabled(true);
        return;
    }
    frmPatientListNew& list = frmPatientListNew::instance();
    list.ListOption = 5;
    list.SearchString = txtRequestEntry->text();
    list.setWindowTitle(QStringLiteral("Out Patient"));
    list.Show();
    if (list.isCancel) {
        // Nothing was chosen: the ledger keeps what it showed, unless a search was asked for anew.
        if (SearchNow) {
            SearchNow = false;
            SearchOutpatient();
        }
        return;
    }
    lblRequestEntry[0]->setText(list.HospNumber);
    txtRequestEntry->setText(list.Idnumber);
    SearchOutpatient();
}

void frmProcPosted::cmdView_Click() {
    // The method is public, so it can be called while View is off. It then does nothing.
    if (!cmdView->isEnabled()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    try {
        // "View Payments" selects the statement of account; otherwise the ledger preview opens.
        if (chkPayment->isChecked()) PrintStatementOfAccount();
        else PrintPatientLedger();
    } catch (const std::exception& e) {
        platform::showError(QString::fromStdString(e.what()));
    }
}

void frmProcPosted::PrintPatientLedger() {
    auto& g = G();
    const patients::StatementHeader h =
        patients::ReadStatementHeader(lblRequestEntry[0]->text().trimmed(), txtRequestEntry->text());
    const QString id = txtRequestEntry->text();
    // The type is empty when no header is found. Otherwise it is "I" or "O", depending on whether
    // HasNumericSuffix accepts the ID.
    const QString type = !h.found ? QString() : modGlobal::HasNumericSuffix(id) ? QStringLiteral("I") : QStringLiteral("O");
    // The report takes its values by position, so the order of this list must match the report. If
    // the report fails to open, nothing is previewed.
    if (!modGlobal::OpenCrystalReport(QStringLiteral("PatientLedger.RPT"), QStringLiteral("Laboratory"),
                                      {type, id, g.gstrCompany, g.gstrAddress, QStringLiteral("TIN 369-258-147-714-V"),
                                       lblRequestEntry[2]->text(), QString(), QString(), h.AccountNum, h.Company,
                                       lblRequestEntry[0]->text(), h.AdmDate, h.DcrDate, h.RoomID, QStringLiteral("/")}))
        return;
    modGlobal::ShowCrystalReport(false, QStringLiteral("Patient Ledger"), false);
}

void frmProcPosted::PrintStatementOfAccount() {
    const patients::StatementHeader h =
        patients::ReadStatementHeader(lblRequestEntry[0]->text().trimmed(), txtRequestEntry->text());
    // Uses the trimmed box and the header's hospital number, not the label's.
    patients::PrintStatementOfAccount(txtRequestEntry->text().trimmed(), h.HospNum, h);
}

// Goes back to choosing the type: the box is emptied and disabled, and View turns off. The two
// check boxes keep their state.
void frmProcPosted::cmdIgnore_Click() {
    txtRequestEntry->clear();
    txtRequestEntry->setEnabled(false);
    for (QLabel* l : lblRequestEntry) l->clear();
    cmdView->setEnabled(false);
    cboPatientType->setEnabled(true);
    cboPatientType->setFocus();
}

// Closing hides the window, so hideEvent clears the ledger flag and drops the search.
void frmProcPosted::cmdExit_Click() { close(); }

// Both Enter cases are consumed, so the key goes no further than the action it starts.
bool frmProcPosted::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == cboPatientType && enter) {
            platform::runInSession([this] { LockPatientType(); });
            return true;
        }
        if (watched == txtRequestEntry && enter) {
            platform::runInSession([this] { cmdFind_Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
