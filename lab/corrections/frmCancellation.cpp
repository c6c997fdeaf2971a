/*
 * Builds one cancellation window that serves two forms, ordinary request cancellation and
 * late-charge cancellation, which differ only by their CancellationVariant: rules, window class,
 * approval titles and the lateCharge flag. The window hosts a ChargeSlipPanel that loads the slip
 * and tracks tagged rows, and it adds a reason box and three buttons. Cancel runs CheckAndCancel
 * (closed-account right and approval), then CancelTaggedRequests (package and tag checks), then
 * SaveCancellation (billing check, rows with results skipped, one transaction ending in an audit
 * line), and then the panel reloads. The flags mblnCanCancelBilled and mblnCashPatient are set per
 * loaded slip and read by the save.
 */
#include "lab/corrections/frmCancellation.h"

#include "lab/charging/StagedChargeSlip.h"
#include "lab/corrections/StagedReprint.h"
#include "lab/patients/clsGetPatientInfo.h"
#include "lab/patients/patients.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/money.h"
#include "platform/vb.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab::corrections {
namespace {


// This is the text shown for any failure, before or inside the transaction; RolledBackText joins
// it with the error.
const QString kNothingCancelled = QStringLiteral("Nothing was cancelled: every tagged request stays as it was.");

// Only these two exact patient-type labels make the cash form. The cash form sends "Y" to the
// cancel procedure, and on the ordinary form it also adds "C" to the reason call.
bool IsCashForm(const QString& patientType) {
    return patientType == QLatin1String("Cash Patient") || patientType == QLatin1String("In Patient - Cash");
}

// A billing date that marks the visit billed: neither null nor zero.
bool IsBilled(const platform::Recordset& rs) {
    // No row or a null date counts as not billed. Otherwise the value is trimmed, so "" and "0"
    // also count as not billed, and any other text, such as a date, counts as billed.
    if (rs.eof() || rs.isNull(QStringLiteral("BillingDate"))) return false;
    const QVariant v = rs.value(QStringLiteral("BillingDate"));
    const QString text = v.toString().trimmed();
    return !text.isEmpty() && text != QLatin1String("0");
}

}  // namespace

// The ordinary form has two titles: one for the approval every cancellation asks for, and one for
// the extra approval a billed account needs.
CancellationVariant CancellationWindowVariant() {
    CancellationVariant v;
    v.rules = CancellationRules();
    v.windowClass = QStringLiteral("frmCancellation");
    v.approvalTitle = QStringLiteral("Request Cancellation");
    v.billedApprovalTitle = QStringLiteral("Cancel Billed Charges");
    return v;
}

// The late-charge form uses one title for both approvals. Its lateCharge flag switches the
// procedures to their unqualified names, relaxes the reason rule on the button, and hides the
// reason box after a save.
CancellationVariant LateChargeWindowVariant() {
    CancellationVariant v;
    v.rules = LateChargeRules();
    v.windowClass = QStringLiteral("frmResultsReports");
    v.approvalTitle = QStringLiteral("Cancel Late Charges");
    v.billedApprovalTitle = QStringLiteral("Cancel Late Charges");
    v.lateCharge = true;
    return v;
}

CancellationWindow::CancellationWindow(CancellationVariant variant) : m_variant(std::move(variant)) {
    setObjectName(m_variant.windowClass);
    setWindowTitle(QStringLiteral("Laboratory Requests Cancellation"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* root = new QVBoxLayout(this);
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("fraHeader"));
    band->setMinimumHeight(modGlobal::TwipsToPixels(700));
    modGlobal::FillBackground(band, QColor(0xE8, 0xEE, 0xF8));
    auto* bandLayout = new QHBoxLayout(band);
    lblHeader = new QLabel(QStringLiteral("Laboratory Requests Cancellation"), band);
    lblHeader->setObjectName(QStringLiteral("lblHeader(0)"));
    lblHeader->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 18, true));
    lblHeader->setStyleSheet(QStringLiteral("color: #000080;"));
    bandLayout->addWidget(lblHeader);
    bandLayout->addStretch();
    root->addWidget(band);

    panel = new ChargeSlipPanel(m_variant.rules, this);
    // The panel's patient-type label is moved into the header band, so it shows right-aligned
    // beside the title rather than inside the panel.
    panel->lblPatientType->setParent(band);
    panel->lblPatientType->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 12, true));
    panel->lblPatientType->setMinimumWidth(modGlobal::TwipsToPixels(3500));
    panel->lblPatientType->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panel->lblPatientType->show();
    bandLayout->addWidget(panel->lblPatientType);
    root->addWidget(panel, 1);

    lblReason = new QLabel(QStringLiteral("Reason for cancellation"), this);
    txtReason = new QLineEdit(this);
    txtReason->setObjectName(QStringLiteral("txtReason"));
    modGlobal::InstallUpperCaseTyping(txtReason);
    // Both forms type the reason in upper case; only the ordinary form also turns apostrophes into
    // backticks.
    if (!m_variant.lateCharge) modGlobal::InstallApostropheToBacktick(txtReason);
    // The filter lets Enter in the reason box start the cancellation; see eventFilter.
    txtReason->installEventFilter(this);
    auto* reason = new QHBoxLayout;
    reason->addWidget(lblReason);
    reason->addWidget(txtReason, 1);
    // The second form keeps the reason box on the window itself, without its label.
    if (m_variant.lateCharge) {
        lblReason->hide();
        root->addLayout(reason);
    } else {
        // The ordinary form puts the reason row inside the panel's request frame, under the list.
        // The static_cast requires that frame's layout to be a QVBoxLayout.
        static_cast<QVBoxLayout*>(panel->fraRequests->layout())->addLayout(reason);
    }

    auto* buttons = new QHBoxLayout;
    cmdCancel = new QPushButton(QStringLiteral("&Cancel Request"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // The button stays disabled until EnableCancelButton finds tagged rows and, on the ordinary
    // form, a long enough reason.
    cmdCancel->setEnabled(false);
    cmdPrint = new QPushButton(QStringLiteral("&Print Chargeslip"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = new QPushButton(QStringLiteral("C&lose"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addStretch();
    for (QPushButton* b : {cmdCancel, cmdPrint, cmdClose}) {
        // Auto-default is turned off on every button, so none becomes the dialog's default for
        // Enter; Enter in the reason box is left to the filter.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    modGlobal::DrawHeaderShadow(this);

    connect(panel, &ChargeSlipPanel::tagsChanged, this, platform::inSession([this] { EnableCancelButton(); }));
    // The approvals' flags belong to the patient on screen: a new slip starts without them.
    connect(panel, &ChargeSlipPanel::slipLoaded, this, platform::inSession([this] {
        mblnCanCancelBilled = false;
        // Any patient-type label containing "CASH" in any case sets the cash flag; for example,
        // "In Patient - Cash" does.
        mblnCashPatient = panel->lblPatientType->text().toUpper().contains(QLatin1String("CASH"));
    }));
    connect(panel, &ChargeSlipPanel::slipCleared, this, platform::inSession([this] {
        // Clearing the slip drops both flags, so the next slip never inherits an earlier patient's
        // right or cash status.
        mblnCanCancelBilled = false;
        mblnCashPatient = false;
    }));
    connect(txtReason, &QLineEdit::textChanged, this, platform::inSession([this] { EnableCancelButton(); }));
    connect(cmdCancel, &QPushButton::clicked, this,
            platform::inSession([this] { cmdCancel_Click(); }));
    connect(cmdPrint, &QPushButton::clicked, this,
            platform::inSession([this] { cmdPrint_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, platform::inSession([this] { close(); }));
}

// The ordinary form needs a trimmed reason of more than four characters: "WRONG" (5) passes and
// "DUPL" (4) does not. The late-charge form needs only tagged rows, and its click asks for a
// reason if none was given.
void CancellationWindow::EnableCancelButton() {
    if (m_variant.lateCharge)
        cmdCancel->setEnabled(panel->HasTaggedRows());
    else
        cmdCancel->setEnabled(vb::Trim(txtReason->text()).size() > 4 && panel->HasTaggedRows());
}

bool CancellationWindow::CanCancelBilled(const QString& idNum) {
    // ISNULL turns a null result into "", so only a trimmed "Y" grants the right; an empty
    // recordset also means no right.
    const platform::Recordset rs =
        db().query(QStringLiteral("SELECT ISNULL(LABORATORY.DBO.fn_LabCanCancelBilled(?),'') AS CancelBilled"), {idNum});
    return !rs.eof() && vb::Trim(rs.text(QStringLiteral("CancelBilled"))) == QLatin1String("Y");
}

bool CancellationWindow::Approve(const QString& title) {
    auto& g = G();
    if (!g.gobjRights) {
        // Nothing the database said: the prompt itself could not be started at this workstation's log-in.
        platform::msgBox(QStringLiteral("Nothing was cancelled: the approval cannot be asked, because the rights prompt "
                                        "could not be started on this workstation. Close the program and start it "
                                        "again; if this message comes again, call the system administrator."),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, title);
        return false;
    }
    // The prompt is set to fixed department and right codes and given the caller's title. Valid()
    // is read after ShowMain returns, so the answer is the user's response to this prompt.
    g.gobjRights->setPasswordDeptCode(QStringLiteral("3"));
    g.gobjRights->setPasswordRightCode(QStringLiteral("11"));
    g.gobjRights->setPasswordtitle(title);
    g.gobjRights->ShowMain();
    return g.gobjRights->Valid();
}

void CancellationWindow::ShowClosedBill() {
    platform::msgBox(QStringLiteral("Cannot cancel charges because the patient's account has already been closed. ") +
                         QStringLiteral("\n") + QStringLiteral("You need to have special rights to cancel billed accounts.") +
                         QStringLiteral("\n") + QStringLiteral("Or contact BILLING DEPARTMENT for further instructions."),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Closed Bill"));
}

void CancellationWindow::cmdCancel_Click() {
    // A check that cannot be read (the account, the approval's right, the patient) ends the
    // cancellation before it begins, and the user reads that nothing was taken back.
    try {
        CheckAndCancel();
    } catch (const std::exception& e) {
        platform::msgBox(modGlobal::RolledBackText(kNothingCancelled, e), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
    }
}

void CancellationWindow::CheckAndCancel() {
    const QString id = vb::Trim(panel->txtAdmNum->text());
    if (!m_variant.lateCharge) {
        // A granted right is recorded but never revoked here; only a new or cleared slip resets
        // the flag.
        if (CanCancelBilled(id)) mblnCanCancelBilled = true;
        // On the ordinary form, a cleared patient without the right is stopped before any
        // approval. Every other path asks for approval before cancelling.
        if (modGlobal::IsPatientCleared(panel->txtAdmNum->text()) && !mblnCanCancelBilled) {
            ShowClosedBill();
            return;
        }
        if (!Approve(m_variant.approvalTitle)) return;
        CancelTaggedRequests();
        return;
    }
    // The late-charge form: a reason is wanted on every road, the closed account's included.
    txtReason->show();
    // The box was just shown, so the focus can land in it even after an earlier save hid it on
    // this form.
    if (vb::Trim(txtReason->text()).isEmpty()) {
        platform::msgBox(QStringLiteral("Input a valid reason before cancellation"));
        if (txtReason->isVisible()) txtReason->setFocus();
        return;
    }
    if (CanCancelBilled(id)) mblnCanCancelBilled = true;
    // On a closed account, the cancellation goes ahead only when the right is held and the
    // approval is given. A refused approval gets the same closed-bill message as a missing right.
    if (modGlobal::IsPatientCleared(panel->txtAdmNum->text())) {
        if (mblnCanCancelBilled && Approve(m_variant.approvalTitle))
            CancelTaggedRequests();
        else
            ShowClosedBill();
        return;
    }
    // An open account still needs approval, and a refusal also shows the closed-bill message. Only
    // after approval is the user asked to confirm.
    if (!Approve(m_variant.approvalTitle)) {
        ShowClosedBill();
        return;
    }
    // Only a Yes goes on; any other answer is reported as the user's cancellation and nothing is
    // saved.
    if (platform::msgBox(QStringLiteral("Are you sure you want to cancel the request?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, QStringLiteral("Confirmation"), 2) != platform::MsgResult::Yes) {
        platform::msgBox(QStringLiteral("User cancelled the transaction!"));
        return;
    }
    CancelTaggedRequests();
}

void CancellationWindow::CancelTaggedRequests() {
    clsGetPatientInfo& info = gobjPatientInfo();
    // The patient's details are read again for this admission number, so the package check uses
    // current data.
    info.GetPatientInfo(panel->txtAdmNum->text());
    // A capital I marks a package's slip (the case of the letter is the rule).
    if (panel->txtCSNum->text().contains(QLatin1Char('I'), Qt::CaseSensitive) && !info.PackageID().isEmpty()) {
        platform::msgBox(QStringLiteral("Sorry, but you cannot cancel requests under pre-paid package."), platform::MsgButtons::OK,
                         platform::MsgIcon::Critical, QStringLiteral("Pre-paid Package Request"));
        return;
    }
    // ActionRows decides which rows count as tagged and open to action; an empty set stops here
    // before any save.
    if (panel->ActionRows().isEmpty()) {
        platform::msgBox(QStringLiteral("You have to tag some requests first."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QStringLiteral("No tagged requests"));
        return;
    }
    // The flag is reset before the save, because the save sets it only when it finds the slip
    // changed since it was loaded.
    mblnSlipChanged = false;
    const bool cancelled = SaveCancellation();
    // Nothing was taken back and the slip stands as the grid shows it (a refusal, or a cancellation
    // rolled back whole): the tags stay as the user left them, as its message says, for him to try again.
    if (!cancelled && !mblnSlipChanged) return;
    // The reload follows every save, so the grid shows what the database now holds; a cancellation
    // whose reload fails is said with it, the grid emptied.
    const QString revoked = m_variant.lateCharge ? QStringLiteral("Request/s successfully revoked.")
                                                 : QStringLiteral("Request(s) successfully revoked.");
    // The success text is passed only when something was cancelled. An empty text means the reload
    // follows a changed-slip refusal.
    const bool reloaded = panel->ReloadAfterSave(cancelled ? revoked : QString());
    cmdCancel->setEnabled(false);
    if (!cancelled || !reloaded) return;
    // The two forms differ here only in the wording of the message and in the box title.
    if (m_variant.lateCharge)
        platform::msgBox(revoked, platform::MsgButtons::OK, platform::MsgIcon::Information,
                         QStringLiteral("Requests cancelled"));
    else
        platform::msgBox(revoked, platform::MsgButtons::OK, platform::MsgIcon::Information);
}

bool CancellationWindow::SaveCancellation() {
    const QString id = vb::Trim(panel->txtAdmNum->text());
    const QString cs = vb::Trim(panel->txtCSNum->text());
    const QString emp = currentUser().Employeecode();
    const QString reason = vb::Trim(txtReason->text());
    // On the ordinary form, cash patients skip the billing check. The late-charge form checks
    // every patient.
    if (m_variant.lateCharge || !mblnCashPatient) {
        const platform::Recordset rs =
            db().call(m_variant.lateCharge ? QStringLiteral("Lab_CheckBillingDate") : QStringLiteral("Laboratory..Lab_CheckBillingDate"), {id});
        if (IsBilled(rs)) {
            if (!mblnCanCancelBilled) {
                platform::msgBox(QStringLiteral("Patient's Account has been closed. Please coordinate with BILLING!"), platform::MsgButtons::OK,
                                 platform::MsgIcon::Information, QStringLiteral("Patient already Billed"));
                return false;
            }
            // A billed account needs the billed approval even when the right is held. On the
            // ordinary form a refusal ends silently; the late-charge form repeats the
            // closed-account message.
            if (!Approve(m_variant.billedApprovalTitle)) {
                if (m_variant.lateCharge)
                    platform::msgBox(QStringLiteral("Patient's Account has been closed. Please coordinate with BILLING!"),
                                     platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("Patient already Billed"));
                return false;
            }
        }
    }
    // Everything the user is told, and every line to take back, is settled before the transaction.
    struct Line {
        QString key, value;
    };
    QVector<Line> lines;
    QVector<int> rows;
    for (int row : panel->ActionRows()) {
        // A row with status "W" gets one message per row and is left out. The kept rows hold their
        // grid row numbers, in ActionRows order, for the change check inside the transaction.
        if (vb::Trim(panel->Cell(row, kColStatus)) == QLatin1String("W")) {
            platform::msgBox(QStringLiteral("Cannot cancel requests with result."), platform::MsgButtons::OK,
                             platform::MsgIcon::Information, QStringLiteral("With Result"));
            continue;
        }
        lines.append({vb::Trim(panel->Cell(row, kColKey)), vb::Trim(panel->Cell(row, kColValue))});
        rows.append(row);
    }
    // When every tagged row had a result, nothing is saved, and the caller leaves the tags in
    // place.
    if (lines.isEmpty()) return false;
    const bool cashForm = IsCashForm(panel->lblPatientType->text());
    const QString cancelProc = m_variant.lateCharge ? QStringLiteral("Lab_Cancel_Requests") : QStringLiteral("Laboratory..Lab_Cancel_Requests");
    const QString reasonProc =
        m_variant.lateCharge ? QStringLiteral("Lab_Cancel_Requests_reason") : QStringLiteral("Laboratory..Lab_Cancel_Requests_reason");
    // The audit line names the lines taken back (the first ones and how many more, past the log's
    // column). It is the cancellation's last command, inside its transaction: a cancellation said
    // done has its line, and one whose line fails is undone and said so.
    QStringList keys;
    for (const Line& l : lines) keys << l.key;
    // The separator after the slip number differs by form: ordinary slip CS1 gives "CANCEL
    // REQUESTS CS1-", and the late-charge form gives "CANCEL REQUESTS CS1/".
    const QString audit = modGlobal::AuditRemarkListing(
        QStringLiteral("CANCEL REQUESTS ") + panel->txtCSNum->text() + (m_variant.lateCharge ? QStringLiteral("/") : QStringLiteral("-")),
        keys);
    try {
        platform::Transaction t(db());
        // Only lines as the grid shows them: one cancelled or given a result since (by another
        // workstation, or before a reload that failed) is not taken again.
        if (const QStringList changed = panel->ChangedSinceLoad(rows); !changed.isEmpty()) {
            // The rollback happens before the message box, so the transaction is not held open
            // while the user reads it.
            t.rollback();
            // This flag makes CancelTaggedRequests reload the slip even though nothing was
            // cancelled.
            mblnSlipChanged = true;
            platform::msgBox(QStringLiteral("Nothing was cancelled: request %1 of charge slip %2 no longer stands as the "
                                            "list showed it (another workstation has changed it). The slip is read "
                                            "again: look at its lines, then tag the ones to cancel again.")
                                 .arg(changed.join(QStringLiteral(", ")), cs),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
            return false;
        }
        for (const Line& l : lines) {
            // Each line calls the cancel procedure and then the reason procedure. A throw from any
            // call skips the commit and reaches the catch below, which reports that nothing was
            // cancelled.
            db().call(cancelProc, {cashForm ? QStringLiteral("Y") : QStringLiteral("N"), l.key, cs, emp, l.value});
            // Only the ordinary form's cash patients get the fourth reason argument.
            if (cashForm && !m_variant.lateCharge)
                db().call(reasonProc, {l.key, emp, reason, QStringLiteral("C")});
            else
                db().call(reasonProc, {l.key, emp, reason});
        }
        // The audit line is written last, after every line's calls, so a failure in it leaves the
        // whole cancellation uncommitted.
        modGlobal::WriteAuditLine(db(), emp, audit);
        t.commit();
    } catch (const std::exception& e) {
        platform::msgBox(modGlobal::RolledBackText(kNothingCancelled, e), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
        return false;
    }
    // These resets run only after a commit. A refusal or failure keeps the reason and the
    // select-all box as the user left them.
    txtReason->clear();
    if (m_variant.lateCharge) txtReason->hide();
    else panel->chkSelectAll->setChecked(false);
    return true;
}

void CancellationWindow::cmdPrint_Click() {
    // The late-charge print writes no audit line and never uses the staged duplicate.
    if (m_variant.lateCharge) {
        PrintFormattedChargeSlip();
        return;
    }
    // Written once the print is over, however it ended; but not when another user's unlock ended
    // it (its viewer left open): the print was not his, and nothing of it is written under his name.
    struct Audit {
        QString text;
        quint64 session = platform::sessionNumber();
        ~Audit() {
            if (platform::sessionNumber() == session) modGlobal::LogUserAction(currentUser().Employeecode(), text);
        }
    } audit{QStringLiteral("PRINT CHARGESLIP ") + panel->txtCSNum->text()};
    // One client name picks the staged duplicate; every other client gets the new-format slip.
    if (G().gstrClientName != QLatin1String("BXGH"))
        PrintChargeSlip();
    else
        PrintStagedChargeSlip();
}

void CancellationWindow::PrintChargeSlip() {
    const QString cs = vb::Trim(panel->txtCSNum->text());
    const platform::Recordset rs = db().call(QStringLiteral("laboratory..Lab_Cancel_GetCharges"), {cs});
    // The recordset is only tested for emptiness, which means nothing on the slip is still
    // charged. The report reads its own data from the admission and slip numbers.
    if (rs.eof()) {
        platform::msgBox(QStringLiteral("Sorry, but you cannot print cancelled requests."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QStringLiteral("Cancelled Request"));
        return;
    }
    // The values are positional: address, copy label, trimmed admission number, slip number.
    const QVariantList params = {G().gstrAddress, QStringLiteral("Duplicate Copy"), vb::Trim(panel->txtAdmNum->text()), cs};
    if (modGlobal::OpenCrystalReport(platform::environment().programFolder() + QStringLiteral("\\LabChargeslip_NewFormat.rpt"),
                                     QStringLiteral("Laboratory"), params))
        modGlobal::ShowCrystalReport(false, QStringLiteral("List of Laboratory Exams"), false);
}

// This delegates to the shared staged reprint with this window's panel.
void CancellationWindow::PrintStagedChargeSlip() { corrections::PrintStagedChargeSlip(*panel); }

void CancellationWindow::PrintFormattedChargeSlip() {
    const QString cs = vb::Trim(panel->txtCSNum->text());
    const platform::Recordset rs = db().call(QStringLiteral("laboratory..Lab_Cancel_GetCharges"), {cs});
    if (rs.eof()) {
        platform::msgBox(QStringLiteral("Sorry, but you cannot print cancelled requests."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QStringLiteral("Cancelled Request"));
        return;
    }
    const QString id = vb::Trim(panel->txtAdmNum->text());
    // The patient counts as an in-patient when the hospital number is numeric and the admission
    // number has a numeric suffix. That choice selects the formatted report; otherwise the plain
    // one is used.
    const bool inPatient = vb::IsNumeric(panel->txtHospNum->text()) && modGlobal::HasNumericSuffix(panel->txtAdmNum->text());
    const QString file = inPatient ? QStringLiteral("ChargeSlip_Formatted.RPT") : QStringLiteral("Chargeslip.RPT");
    // The title and the slip number are joined with no space between them.
    if (modGlobal::OpenCrystalReport(file, QStringLiteral("LABORATORY"),
                                     {QStringLiteral("LABORATORY CHARGE SLIP") + cs, id, cs}))
        modGlobal::ShowCrystalReport(false, QStringLiteral("List of Laboratory Exams"), false);
}

void CancellationWindow::closeEvent(QCloseEvent* event) {
    modGlobal::CloseWhenConfirmed(
        this, event,
        [&] {
            // Confirmation is asked only while Cancel is enabled, that is, while tagged rows (and,
            // on the ordinary form, a valid reason) remain. Answering No keeps the window open.
            return !cmdCancel->isEnabled() ||
                   platform::msgBox(QStringLiteral("Tagged Items Found.") + QStringLiteral("\n") +
                                        QStringLiteral("Are you sure want to close Request Cancellation?"),
                                    platform::MsgButtons::YesNo, platform::MsgIcon::Question, QStringLiteral("Message"),
                                    2) == platform::MsgResult::Yes;
        },
        // Once the window is gone, and the keyboard with it: no box's leave rule runs as the boxes
        // empty. The request-status window's hand-over (LoadCancelRequest) loads its slip before the
        // window shows, and finds it as at its first opening.
        {.afterwards = [this] { StartAfresh(); }});
}

void CancellationWindow::StartAfresh() {
    // The two approval flags are saved and restored around the panel's reset, so they survive it.
    // Only the changed-slip flag is cleared.
    const bool canCancelBilled = mblnCanCancelBilled, cashPatient = mblnCashPatient;
    txtReason->clear();
    txtReason->show();  // the late-charge form hides it after a cancellation
    panel->StartAfresh();
    cmdCancel->setEnabled(false);
    mblnCanCancelBilled = canCancelBilled;
    mblnCashPatient = cashPatient;
    mblnSlipChanged = false;
}

void CancellationWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape goes through close(), so the tagged-items confirmation in closeEvent still
        // applies.
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CancellationWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtReason && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // On the late-charge form, Enter always runs the click, which asks for a missing
            // reason. On the ordinary form, Enter runs it only when Cancel is enabled. The key is
            // consumed either way.
            if (m_variant.lateCharge || cmdCancel->isEnabled()) platform::runInSession([this] { cmdCancel_Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

frmCancellation& frmCancellation::instance() {
    // runWindow receives the factory that builds this form's window.
    return runWindow<frmCancellation>([] { return new frmCancellation(); });
}

frmCancellation::frmCancellation() : CancellationWindow(CancellationWindowVariant()) {}

void frmCancellation::LoadCancelRequest(const QString& strRefNum) {
    // The slip number is set before SearchAndLoad, which loads the slip from it. A load error is
    // reported, and the window still opens modally.
    panel->txtCSNum->setText(strRefNum);
    // A slip that cannot be read says why and the window opens all the same; another user's unlock
    // under that message opens nothing.
    try {
        panel->SearchAndLoad();
    } catch (const std::exception& e) {
        platform::showError(platform::failureDescription(e));
    }
    platform::showModal(this);
}

frmResultsReports& frmResultsReports::instance() {
    return runWindow<frmResultsReports>([] { return new frmResultsReports(); });
}

// The late-charge variant runs under the frmResultsReports class name.
frmResultsReports::frmResultsReports() : CancellationWindow(LateChargeWindowVariant()) {}

}  // namespace lab::corrections
