/*
 * Asks for a laboratory document number and shows its cost-center slip. View runs ViewSlip, which
 * queries the server for the document's cost-center number under a wait cursor. An empty answer or
 * a database error is reported and nothing is printed; otherwise the cost-center report opens with
 * the number and the hospital title and address. Cancel, Escape and the close box all end in
 * closeEvent, which asks for confirmation.
 */
#include "lab/cash/frmVerification.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/reportout.h"
#include "platform/database.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace lab {

frmVerification& frmVerification::instance() {
    return runWindow<frmVerification>([] { return new frmVerification(); });
}

frmVerification::frmVerification() {
    setObjectName(QStringLiteral("frmVerification"));
    setWindowTitle(QStringLiteral("Cost Center Number Verification"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout(this);
    auto* imgDoc = new QLabel(this);
    imgDoc->setObjectName(QStringLiteral("imgDoc"));
    imgDoc->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(40, 40));
    grid->addWidget(imgDoc, 0, 0, 2, 1);
    auto* label = new QLabel(QStringLiteral("Enter Document No."), this);
    label->setObjectName(QStringLiteral("lblDocNumber"));
    txtDocNumber = new QLineEdit(this);
    txtDocNumber->setObjectName(QStringLiteral("txtDocNumber"));
    txtDocNumber->setFont(modGlobal::ReportFont(QStringLiteral("Tahoma"), 12, true));
    modGlobal::InstallUpperCaseTyping(txtDocNumber);
    label->setBuddy(txtDocNumber);
    grid->addWidget(label, 0, 1);
    grid->addWidget(txtDocNumber, 1, 1);
    auto* buttons = new QHBoxLayout;
    const char* captions[] = {"&View", "&Cancel"};
    // Both buttons share cmdView_Click, told apart by their index.
    for (int i = 0; i < 2; ++i) {
        cmdView[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdView[i]->setObjectName(QStringLiteral("cmdView(%1)").arg(i));
        cmdView[i]->setAutoDefault(false);
        connect(cmdView[i], &QPushButton::clicked, this, platform::inSession([this, i] { cmdView_Click(i); }));
        buttons->addWidget(cmdView[i]);
    }
    // Enter in the number box views the slip, as a user types a number and presses Enter.
    cmdView[0]->setDefault(true);
    buttons->insertStretch(0);
    grid->addLayout(buttons, 2, 0, 1, 2);
    // Fixed at the larger of the design size in twips and what the layout needs, so a larger font
    // does not cut the contents.
    setFixedSize(std::max(modGlobal::TwipsToPixels(4680), sizeHint().width()),
                 std::max(modGlobal::TwipsToPixels(2205), sizeHint().height()));
}

void frmVerification::cmdView_Click(int index) {
    // Index 1 closes through the confirmation in closeEvent; any other index views the slip.
    if (index == 1) {
        close();
        return;
    }
    ViewSlip();
}

void frmVerification::ViewSlip() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every way out, including exceptions this function does not catch.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // The number goes as typed: blanks around it are part of what the server is asked.
    const QString document = txtDocNumber->text();
    try {
        platform::Recordset rs = db().call(QStringLiteral("laboratory..LAB_GET_COSTCENTERNUMBER"), {document});
        // eof and bof together mean no rows: the number names no document.
        if (rs.eof() && rs.bof()) {
            platform::msgBox(QStringLiteral("Invalid LAB Document!"), platform::MsgButtons::OK, platform::MsgIcon::Critical,
                             QStringLiteral("Cost Center Slip"));
            return;
        }
    } catch (const platform::DatabaseError& e) {
        platform::msgBox(e.description(), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    const Globals& g = G();
    // The typed text, not a value from the server, is what the report receives.
    if (modGlobal::OpenCrystalReport(QStringLiteral("CostCenterNumber.RPT"), QStringLiteral("Laboratory"),
                                     {document, g.gstrTitle, g.gstrAddress}))
        modGlobal::ShowCrystalReport(false, QStringLiteral("Cost Center Nuber"), false);
}

void frmVerification::closeEvent(QCloseEvent* event) {
    // Only a Yes answer lets the window close.
    modGlobal::CloseWhenConfirmed(this, event, [] {
        return platform::msgBox(QStringLiteral("Are you sure you want to exit?"), platform::MsgButtons::YesNo,
                                platform::MsgIcon::Question, QStringLiteral("Message"), 2) == platform::MsgResult::Yes;
    });
}

}  // namespace lab
