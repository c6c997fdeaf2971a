/*
 * Refunds the tagged paid lines of one charge slip and prints the refund form for them. The
 * constructor lays out a header band, a charge-slip panel built with the refund rules, a notice,
 * and the refund, reprint and exit buttons. The refund button is enabled only while the panel has
 * tagged rows. A refund goes through SaveRefund, which keeps the advice number the save returns.
 * The success message, the refund form and a fresh reading of the slip then follow. Closing asks
 * for confirmation only while rows are tagged, and afterwards resets the panel and the advice
 * number for the next opening.
 */
#include "lab/corrections/frmCashCancellationRequest.h"

#include "lab/corrections/RefundSave.h"
#include "lab/corrections/StagedReprint.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/components.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lab {

using corrections::ChargeSlipPanel;

// The constructor is private, so the window can only be obtained here, through runWindow and the
// factory it is given.
frmCashCancellationRequest& frmCashCancellationRequest::instance() {
    return runWindow<frmCashCancellationRequest>([] { return new frmCashCancellationRequest(); });
}

frmCashCancellationRequest::frmCashCancellationRequest() {
    setObjectName(QStringLiteral("frmCashCancellationRequest"));
    setWindowTitle(QStringLiteral("Request For Refund"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* root = new QVBoxLayout(this);
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("fraHeader"));
    band->setMinimumHeight(modGlobal::TwipsToPixels(700));
    modGlobal::FillBackground(band, QColor(0xE8, 0xEE, 0xF8));
    auto* bandLayout = new QHBoxLayout(band);
    lblHeader = new QLabel(QStringLiteral("Laboratory Cash Basis Refund"), band);
    lblHeader->setObjectName(QStringLiteral("lblHeader(0)"));
    lblHeader->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 18, true));
    lblHeader->setStyleSheet(QStringLiteral("color: #000080;"));
    bandLayout->addWidget(lblHeader);
    bandLayout->addStretch();
    root->addWidget(band);

    // The patient-type label belongs to the panel but is moved into the header band after the
    // stretch, so it sits at the band's right end beside the title.
    panel = new ChargeSlipPanel(corrections::RefundRules(), this);
    panel->lblPatientType->setParent(band);
    panel->lblPatientType->setObjectName(QStringLiteral("lblLabel(8)"));
    panel->lblPatientType->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 12, true));
    panel->lblPatientType->show();
    bandLayout->addWidget(panel->lblPatientType);
    root->addWidget(panel, 1);

    Label1 = new QLabel(QStringLiteral("This form is applicable only for CASH BASIS transactions with Official Receipt for the "
                                       "purpose of refund or cancellation of requests."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("color: #800000;"));
    root->addWidget(Label1);

    auto* buttons = new QHBoxLayout;
    cmdCancel = new QPushButton(QStringLiteral("&Cancel Laboratory Request and Print Form For Refund"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // The button starts disabled; only the panel's tagsChanged and slipLoaded handlers switch it
    // on, and then only while a row is tagged.
    cmdCancel->setEnabled(false);
    cmdPrint = new QPushButton(QStringLiteral("&Print Chargeslip"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = new QPushButton(QStringLiteral("E&xit Window"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addStretch();
    for (QPushButton* b : {cmdCancel, cmdPrint, cmdClose}) {
        // With autoDefault off, no button becomes the dialog's default, so pressing Enter in a box
        // presses none of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    modGlobal::DrawHeaderShadow(this);

    // The button follows the tags; a load starts without tags, so it also leaves the button off.
    connect(panel, &ChargeSlipPanel::tagsChanged, this,
            platform::inSession([this] { cmdCancel->setEnabled(panel->HasTaggedRows()); }));
    connect(panel, &ChargeSlipPanel::slipLoaded, this,
            platform::inSession([this] { cmdCancel->setEnabled(panel->HasTaggedRows()); }));
    connect(cmdCancel, &QPushButton::clicked, this,
            platform::inSession([this] { cmdCancel_Click(); }));
    connect(cmdPrint, &QPushButton::clicked, this,
            platform::inSession([this] { cmdPrint_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, platform::inSession([this] { close(); }));
}

void frmCashCancellationRequest::cmdCancel_Click() {
    // The method is public and can be called while the button is disabled, so an empty set of rows
    // is refused here too.
    if (panel->ActionRows().isEmpty()) {
        platform::msgBox(QStringLiteral("You have to tag some requests first."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QStringLiteral("No tagged requests"));
        return;
    }
    // SaveRefund reports its own failure. In that case nothing is printed and the slip is not read
    // again, since nothing changed.
    if (!SaveRefund()) return;
    const QString revoked = QStringLiteral("Request/s successfully revoked.");
    {
        // The refund stands; its form, which nothing else prints, is owed until it has been shown.
        OwedPrintOut owed(
            QStringLiteral("the refund form of %1 (refund advice %2)").arg(vb::Trim(panel->txtCSNum->text()), m_adviceNumber),
            ReprintPlace());
        platform::msgBox(revoked, platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("Requests cancelled"));
        // Printing is marked as started only after the user has dismissed the success message,
        // just before the form is opened.
        owed.printing();
        // The refund stands whatever follows: its form's failure is said, and the slip is read again
        // all the same, so that the grid never offers the refunded lines as they were.
        try {
            // Anything the report call throws is caught here, so the reading of the slip below
            // still runs after a failed print.
            PrintRefundForm();
        } catch (const std::exception& e) {
            owed.notPrinted();  // it failed before it was shown
            platform::showError(platform::failureDescription(e));
        }
    }
    // The user was told of the refund already: a reading that fails says only that.
    panel->ReloadAfterSave(QString());
    // The button is switched off here as well, so it is off after a refund whether or not the
    // reading succeeded.
    cmdCancel->setEnabled(false);
}

bool frmCashCancellationRequest::SaveRefund() {
    // Each tagged row becomes one request line of key, item code, amount and quantity, all read
    // from the grid before anything is written.
    QVector<refund::RequestLine> lines;
    for (int r : panel->ActionRows())
        lines.push_back({panel->Cell(r, corrections::kColKey), panel->Cell(r, corrections::kColCode),
                         panel->Cell(r, corrections::kColAmount), panel->Cell(r, corrections::kColQty)});
    try {
        // The advice number changes only on success. After a failure m_adviceNumber keeps the
        // number from the previous refund, or stays empty.
        m_adviceNumber = refund::SaveRefund(db(), currentUser().Employeecode(),
                                            {panel->txtORNum->text(), panel->txtPatientName->text()}, lines);
        return true;
    } catch (const std::exception& e) {
        platform::msgBox(modGlobal::RolledBackText(
            QStringLiteral("Nothing was cancelled and no refund advice was made: every tagged request stays as it was."), e));
        return false;
    }
}

void frmCashCancellationRequest::PrintRefundForm() {
    const platform::CurrentUser& user = currentUser();
    // The parameters go in this order: patient name, user's name, account number, user's code and
    // advice number. The report is shown only if it opens.
    const QVariantList params = refund::RefundFormParameters(panel->txtPatientName->text(), user.EmployeeName(),
                                                             panel->txtAccountNum->text(), user.Employeecode(), m_adviceNumber);
    if (modGlobal::OpenCrystalReport(refund::kRefundFormReport, QStringLiteral("LABORATORY"), params))
        modGlobal::ShowCrystalReport(false, QStringLiteral("Refund Form"), false);
}

// The reprint does not change the slip, so it needs neither tags nor a confirmation.
void frmCashCancellationRequest::cmdPrint_Click() { corrections::PrintStagedChargeSlip(*panel); }

void frmCashCancellationRequest::closeEvent(QCloseEvent* event) {
    modGlobal::CloseWhenConfirmed(
        this, event,
        [&] {
            // The question is asked only while the refund button is on, that is, while rows are
            // tagged. An untagged window closes without asking.
            return !cmdCancel->isEnabled() ||
                   platform::msgBox(QStringLiteral("Tagged Items Found.\nAre you sure want to close Request Cancellation?"),
                                    platform::MsgButtons::YesNo, platform::MsgIcon::Question, QStringLiteral("Message"),
                                    2) == platform::MsgResult::Yes;
        },
        // The next opening starts as the first one did, once this one is gone (with the keyboard, so
        // that no box's leave rule runs as the boxes empty): no slip, no tag, the refund button off,
        // the keyboard in the charge-slip box. The advice number was the window's until it closed.
        {.afterwards = [this] {
            panel->StartAfresh();
            cmdCancel->setEnabled(false);
            m_adviceNumber.clear();
        }});
}

void frmCashCancellationRequest::keyPressEvent(QKeyEvent* event) {
    // Escape goes through close(), as reject() does, so the tagged-rows confirmation in closeEvent
    // is never bypassed.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace lab
