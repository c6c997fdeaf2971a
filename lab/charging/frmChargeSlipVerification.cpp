/*
 * Frameless dialog for changing an employee's charge-slip series. Each show fills in the next
 * number and the current user's code and name, and Enter in the employee box looks up another
 * employee's name. Saving goes through SaveSeries, whether it comes from the button or from a
 * non-typing key in the number box. SaveSeries checks the number and the user's rights, passes
 * over used numbers and stores the number just before the first free one. The event filter turns
 * Qt keys into the character codes txtChargeSlip_KeyPress expects.
 */
#include "lab/charging/frmChargeSlipVerification.h"

#include "lab/charging/ChargeSlipNumbers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lab {
namespace {

const QString kInvalid = QStringLiteral("Invalid Chargeslip Number!");

}  // namespace

frmChargeSlipVerification& frmChargeSlipVerification::instance() {
    return runWindow<frmChargeSlipVerification>([] { return new frmChargeSlipVerification(); });
}

frmChargeSlipVerification::frmChargeSlipVerification(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmChargeSlipVerification"));
    setWindowTitle(QStringLiteral("Change Charge Slip"));
    // With no title bar, Exit, Save and a key in the number box are the ways the window gets
    // closed.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFont(QFont(QStringLiteral("Arial"), 10));
    auto* grid = new QGridLayout(this);
    lblHeader = new QLabel(QStringLiteral("Charge Slip Sequence Number"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader(0)"));
    QFont big = font();
    big.setBold(true);
    big.setPointSize(12);
    lblHeader->setFont(big);
    txtChargeSlip = new QLineEdit(this);
    txtChargeSlip->setObjectName(QStringLiteral("txtChargeSlip"));
    txtChargeSlip->setMaxLength(8);
    txtEmployeeID = new QLineEdit(this);
    txtEmployeeID->setObjectName(QStringLiteral("txtEmployeeID"));
    lblEmployeeName1 = new QLabel(this);
    lblEmployeeName1->setObjectName(QStringLiteral("lblEmployeeName(1)"));
    lblEmployeeName1->setFrameShape(QFrame::Box);
    lblEmployeeName1->setAutoFillBackground(true);
    QPalette white = lblEmployeeName1->palette();
    white.setColor(QPalette::Window, Qt::white);
    lblEmployeeName1->setPalette(white);
    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setObjectName(QStringLiteral("lblExit(1)"));
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setObjectName(QStringLiteral("lblExit(0)"));
    grid->addWidget(lblHeader, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Charge Slip #"), this), 1, 0);
    grid->addWidget(txtChargeSlip, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Current User"), this), 2, 0);
    grid->addWidget(txtEmployeeID, 2, 1);
    grid->addWidget(lblEmployeeName1, 2, 2);
    grid->addWidget(cmdSave, 3, 1);
    grid->addWidget(cmdExit, 3, 2);
    setFixedSize(415, 145);

    // Key presses in both boxes go through eventFilter before the boxes see them.
    txtChargeSlip->installEventFilter(this);
    txtEmployeeID->installEventFilter(this);
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { cmdExit_Click(); }));
}

void frmChargeSlipVerification::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Form_Activate runs on every show event, spontaneous ones too, so restoring the window resets
    // the number, the code and the name.
    platform::runInSession([this] { Form_Activate(); });
}

void frmChargeSlipVerification::Form_Activate() {
    platform::CurrentUser& user = currentUser();
    qint64 last = 0;
    // The series holds the last number used, so a stored 1041 shows 1042. When no series can be
    // read, the box keeps its text.
    if (chargeslip::ReadUserSeries(user.Employeecode(), &last)) txtChargeSlip->setText(QString::number(last + 1));
    txtEmployeeID->setText(user.Employeecode());
    lblEmployeeName1->setText(user.EmployeeName());
}

void frmChargeSlipVerification::txtEmployeeID_Enter() {
    // The lookup uses the signed-in user's own connection.
    auto conn = currentUser().SQLConnection();
    platform::Recordset rs = conn->query(QStringLiteral("SELECT * FROM PASSWORD..tbPAsswordMaster WHERE EMPLOYEEID = ?"),
                                         {vb::Trim(txtEmployeeID->text())});
    // On no match, the name shown stays as it was.
    if (rs.eof()) {
        platform::msgBox(QStringLiteral("There is no employee number record that matched the code entered.\r\n"
                                        "Please check your code and try again. "),
                         platform::MsgButtons::OK, platform::MsgIcon::Information);
        return;
    }
    QString name = rs.text(QStringLiteral("FirstName"));
    for (const char* part : {"MiddleName", "LastName"})
        if (!rs.text(QString::fromLatin1(part)).isEmpty()) name += u' ' + rs.text(QString::fromLatin1(part));
    lblEmployeeName1->setText(name);
}

bool frmChargeSlipVerification::SaveSeries() {
    // The employee code is sent to the update as typed; it is trimmed only for the rights test and
    // the log line.
    const QString employee = txtEmployeeID->text();
    const QString typed = vb::Trim(txtChargeSlip->text());
    bool ok = false;
    qint64 n = typed.toLongLong(&ok);
    // toLongLong accepts only an integer, so a number typed with the '.' or '/' that the key
    // handler lets through is refused here.
    if (!ok || n < 1) {
        platform::msgBox(QStringLiteral("The charge slip number must be a whole number above 0."), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
        return false;
    }
    // Changing another employee's series needs the right to do so.
    platform::CurrentUser& user = currentUser();
    // The rights check applies only when the box holds another employee's code, and either right A
    // or right J is enough.
    if (vb::Trim(employee) != user.Employeecode() && !user.Have_Rights(QStringLiteral("A")) &&
        !user.Have_Rights(QStringLiteral("J"))) {
        platform::msgBox(QStringLiteral("You may change only your own charge slip series."), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
        return false;
    }
    // The first test takes the number as typed (leading zeros too); then the next free number.
    QString candidate = QStringLiteral("C") + typed + QStringLiteral("L");
    // The box follows each step, so the closing message shows the number finally found.
    while (modGlobal::IsChargeSlipUsed(candidate)) {
        ++n;
        txtChargeSlip->setText(QString::number(n));
        candidate = chargeslip::SlipText(n);
    }
    // n - 1 is stored so that Form_Activate's last + 1 shows n again: a free 1043 is stored as
    // 1042.
    user.SQLConnection()->call(QStringLiteral("laboratory..Update_Chargeslip"), {employee, QString::number(n - 1)});
    modGlobal::LogUserAction(user.Employeecode(),
                             QStringLiteral("CHANGED CHARGE SLIP SERIES OF %1 TO %2").arg(vb::Trim(employee)).arg(n));
    platform::msgBox(QStringLiteral("Available Charge Slip Number : ") + vb::Trim(txtChargeSlip->text()),
                     platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("Message"));
    return true;
}

int frmChargeSlipVerification::txtChargeSlip_KeyPress(int keyAscii) {
    // Codes follow the filter's mapping: 27 is Escape, 8 is Backspace and 13 is Enter. Returning 0
    // drops the key.
    if (keyAscii == 27) {
        close();
        return 0;
    }
    if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == '.' || keyAscii == '/' || keyAscii == 8) return keyAscii;
    // Enter and every other key not let through above land here. An empty box is refused; anything
    // else is saved.
    if (vb::Trim(txtChargeSlip->text()).isEmpty()) {
        platform::msgBox(kInvalid);
        txtChargeSlip->setFocus();
    } else {
        SaveSeries();
    }
    return 0;
}

void frmChargeSlipVerification::cmdSave_Click() {
    if (vb::Trim(txtChargeSlip->text()).isEmpty()) {
        platform::msgBox(kInvalid);
        txtChargeSlip->setFocus();
    } else {
        SaveSeries();
    }
    // The window closes after a save, a refused save and an empty box alike.
    close();
}

void frmChargeSlipVerification::cmdExit_Click() { close(); }

bool frmChargeSlipVerification::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter in the employee box runs the name lookup and is not typed.
    if (watched == txtEmployeeID && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        platform::runInSession([this] { txtEmployeeID_Enter(); });
        return true;
    }
    if (watched == txtChargeSlip) {
        // Keys are turned into the character codes the handler expects; a key with no text and no
        // mapping gives -1.
        const int code = key->key() == Qt::Key_Escape ? 27
                         : key->key() == Qt::Key_Backspace ? 8
                         : (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) ? 13
                         : key->text().isEmpty() ? -1 : key->text()[0].unicode();
        if (code < 0) return false;  // arrows and the like move the cursor
        // A key whose handling did not run to its end is taken.
        bool taken = true;
        platform::runInSession([&] { taken = txtChargeSlip_KeyPress(code) == 0; });
        // A 0 from the handler drops the key. Any other code lets the line edit type the key as
        // pressed, since the filter can only pass or drop a key, not change it.
        return taken;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
