/*
 * Looks up one in-patient admission from the text typed in the search box and shows its fields in
 * read-only boxes. It can also print a short slip of those fields through a report. The admission
 * search object is created lazily from the global components: on each show and again before each
 * search, and only once while it is held. Confirming the close releases the search object, so the
 * next showing creates and connects a fresh one. Enter in the search box and the "..." button both
 * run `cmdSearch_Click`.
 */
#include "lab/patients/frmPatientInfo.h"

#include "lab/patients/patients.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace lab {

frmPatientInfo& frmPatientInfo::instance() {
    return runWindow<frmPatientInfo>([] { return new frmPatientInfo(); });
}

frmPatientInfo::frmPatientInfo() {
    setObjectName(QStringLiteral("frmPatientInfo"));
    setWindowTitle(QStringLiteral("Patient's Information"));
    auto* root = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("IN - PATIENT INFORMATION INQUIRY"), this);
    heading->setObjectName(QStringLiteral("lblHeader(0)"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("QLabel { background: #000080; color: white; font-weight: bold; font-size: 14pt; padding: 6px; }"));
    root->addWidget(heading);

    auto* search = new QGroupBox(QStringLiteral("Search Patient"), this);
    auto* searchLine = new QHBoxLayout(search);
    searchLine->addWidget(new QLabel(QStringLiteral("LAST NAME"), search));
    txtSearchCriteria = new QLineEdit(search);
    txtSearchCriteria->setObjectName(QStringLiteral("txtSearchCriteria"));
    modGlobal::InstallUpperCaseTyping(txtSearchCriteria);
    txtSearchCriteria->installEventFilter(this);
    searchLine->addWidget(txtSearchCriteria, 1);
    cmdSearch = new QPushButton(QStringLiteral("..."), search);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setAutoDefault(false);
    searchLine->addWidget(cmdSearch);
    root->addWidget(search);

    lblPatientName = new QLabel(QStringLiteral("PATIENT NAME"), this);
    lblPatientName->setObjectName(QStringLiteral("lblPatientName"));
    lblPatientName->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; font-size: 12pt; }"));
    root->addWidget(lblPatientName);

    // Index i of these captions labels `txtInfo[i]`. The two frames below pick hospital fields
    // {3,4,9,10,12} and personal fields from the rest.
    static const char* const captions[13] = {"Last Name :",   "First Name :",  "Middle Name :",     "Hospital # :",
                                             "Admission # :", "Age :",         "Sex :",             "Civil Status :",
                                             "BLOOD TYPE :",  "Admission Date :", "Discharge Date :", "Room :",
                                             "Attending Doctor :"};
    for (int i = 0; i < 13; ++i) {
        txtInfo[i] = new QLineEdit(this);
        txtInfo[i]->setObjectName(QStringLiteral("txtInfo(%1)").arg(i));
        txtInfo[i]->setReadOnly(true);
        txtInfo[i]->setMinimumWidth(modGlobal::TwipsToPixels(2800));
    }
    auto frame = [&](const QString& caption, std::initializer_list<int> boxes) {
        auto* box = new QGroupBox(caption, this);
        auto* form = new QFormLayout(box);
        for (int i : boxes) form->addRow(QString::fromLatin1(captions[i]), txtInfo[i]);
        return box;
    };
    auto* frames = new QHBoxLayout;
    frames->addWidget(frame(QStringLiteral("Patient's Hospital Information"), {3, 4, 9, 10, 12}));
    frames->addWidget(frame(QStringLiteral("Patient's Personal Information"), {0, 1, 2, 5, 6, 7, 8, 11}));
    root->addLayout(frames);

    rtfInfos = new QTextEdit(this);
    rtfInfos->setObjectName(QStringLiteral("rtfInfos"));
    rtfInfos->setReadOnly(true);
    rtfInfos->setMaximumHeight(modGlobal::TwipsToPixels(900));
    root->addWidget(rtfInfos);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdPrint = new QPushButton(QStringLiteral("&Print Patient's Info"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = new QPushButton(QStringLiteral("&Close Window"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {cmdPrint, cmdClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    connect(cmdSearch, &QPushButton::clicked, this, platform::inSession([this] { cmdSearch_Click(); }));
    connect(cmdPrint, &QPushButton::clicked, this, platform::inSession([this] { cmdPrint_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, platform::inSession([this] { cmdClose_Click(); }));
}

void frmPatientInfo::Form_Load() {
    // Does nothing while a search object is held. Without the global components `m_search` stays
    // null, and the next search reports that.
    if (m_search) return;
    auto& g = G();
    if (!g.components) return;
    m_search = g.components->createAdmissionSearch();
    // Connects with the main connection and the server name held in the globals.
    if (m_search) m_search->InitConnection(g.gcnnMain, g.gstrMtsServerName);
}

void frmPatientInfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs on each showing; this is the first point the search object can exist, after a close has
    // released it.
    platform::runInSession([this] { Form_Load(); });
    txtSearchCriteria->setFocus();
}

void frmPatientInfo::cmdSearch_Click() {
    try {
        Form_Load();
        // Thrown so the catch below shows the message in the usual error box.
        if (!m_search) throw std::runtime_error("The admission search is not available on this workstation.");
        // A failed validation returns with the boxes still showing the previous patient.
        if (!m_search->ValidateAdmission(txtSearchCriteria->text())) return;
        const platform::AdmissionRecord& a = m_search->Admission();
        // A closed account is only warned about; the boxes are still filled.
        if (!a.OkeyLab)
            platform::msgBox(QStringLiteral("Patient`s account has been closed! Please coordinate with BILLING."),
                             platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("CLOSED ACCOUNT"));
        const platform::PersonValues& p = a.Patient;
        txtInfo[3]->setText(a.HospitalNumber);
        txtInfo[4]->setText(a.Idnumber);
        txtInfo[6]->setText(p.Sex);
        // The age is computed from a valid birth date; otherwise the record's own Age text is
        // shown.
        txtInfo[5]->setText(p.BirthDate.isValid() ? modGlobal::ComputeAge(p.BirthDate.toString(QStringLiteral("MM/dd/yyyy")))
                                                  : p.Age);
        txtInfo[7]->setText(p.CivilStatus.Description);
        txtInfo[11]->setText(a.Room.Name);
        lblPatientName->setText(p.LastName + QStringLiteral(", ") + p.FirstName);
        txtInfo[12]->setText(a.AttendingDoctor1.CompleteName);
        txtInfo[9]->setText(vb::GeneralDate(a.AdmissionDate));
        // An admission without a valid discharge date leaves that box empty.
        txtInfo[10]->setText(a.DischargeDate.isValid() ? vb::GeneralDate(a.DischargeDate) : QString());
        txtInfo[0]->setText(p.LastName);
        txtInfo[1]->setText(p.FirstName);
        txtInfo[2]->setText(p.MiddleName);
        txtInfo[8]->setText(p.BloodType);
    } catch (const std::exception& e) {
        platform::showError(QString::fromStdString(e.what()));
    }
}

QString frmPatientInfo::SlipText() const { return rtfInfos->toPlainText(); }

void frmPatientInfo::cmdPrint_Click() {
    // The padding gives the slip its column layout in the text box; the report gets the same lines
    // without it.
    const QString sp5(5, QLatin1Char(' ')), sp10(10, QLatin1Char(' ')), sp15(15, QLatin1Char(' '));
    const QStringList lines = {
        sp5 + QStringLiteral("NAME: ") + lblPatientName->text() + sp10 + QStringLiteral("BLOOD TYPE : ") + txtInfo[8]->text(),
        sp5 + QStringLiteral("HOSP. # : ") + txtInfo[3]->text() + sp15 + QStringLiteral("ROOM : ") + txtInfo[11]->text() +
            sp15 + QStringLiteral("ADM. # : ") + txtInfo[4]->text(),
        sp5 + QStringLiteral("SEX : ") + txtInfo[6]->text() + sp15 + QStringLiteral("AGE : ") + txtInfo[5]->text() + sp15 +
            QStringLiteral("STATUS : ") + txtInfo[7]->text(),
        sp5 + QStringLiteral("DOCTOR : ") + txtInfo[12]->text()};
    // One slip per print: the box holds only the patient now shown.
    rtfInfos->clear();
    // A blank line follows the first and the third line, and each line ends with CR LF.
    rtfInfos->setPlainText(lines[0] + QStringLiteral("\r\n\r\n") + lines[1] + QStringLiteral("\r\n") + lines[2] +
                           QStringLiteral("\r\n\r\n") + lines[3] + QStringLiteral("\r\n"));
    QVariantList params;
    // Trimming drops the padding at both ends. For example, "     DOCTOR : " with no doctor
    // becomes "DOCTOR :".
    for (const QString& l : lines) params << l.trimmed();
    // A report that cannot be opened still leaves the slip text in the box.
    if (!modGlobal::OpenCrystalReport(QStringLiteral("PatientInfoSlip.rpt"), QStringLiteral("Patient_Data"), params)) return;
    modGlobal::ShowCrystalReport(false, QStringLiteral("Patient's Information"), false);
}

void frmPatientInfo::cmdClose_Click() { close(); }

void frmPatientInfo::closeEvent(QCloseEvent* event) {
    // The search object is released only as part of a confirmed close, so a cancelled close keeps
    // it.
    modGlobal::CloseWhenConfirmed(this, event, [] { return patients::ConfirmExit(); }, {.work = [&] { m_search.reset(); }});
}

bool frmPatientInfo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSearchCriteria && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter is consumed so it starts the search instead of reaching the dialog's
        // default-button handling.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            platform::runInSession([this] { cmdSearch_Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
