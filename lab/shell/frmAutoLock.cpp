/*
 * Shows and edits this workstation's idle-lock switch and idle time, both kept as registry
 * settings under one application name and section. Each showing runs Form_Load, which reads both
 * values back into the boxes, so edits that were not saved at an earlier opening are gone. Update
 * writes the tick as "1" or "0" and the time as its text. The time box is checked whenever it is
 * left, except for Exit.
 */
#include "lab/shell/frmAutoLock.h"

#include "lab/shared/leaverule.h"
#include "lab/shell/modShell.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace lab {

namespace {
// Form_Load and cmdUpdate_Click both use this name and section pair; if either used another, the
// saved values would never be read back.
const QString kApp = QStringLiteral("Talvor Laboratory");
const QString kSection = QStringLiteral("SetIdleTime");

}  // namespace

frmAutoLock& frmAutoLock::instance() {
    return runWindow<frmAutoLock>([] { return new frmAutoLock(); });
}

frmAutoLock::frmAutoLock() : QDialog(nullptr) {
    setObjectName(QStringLiteral("frmAutoLock"));
    setWindowTitle(QStringLiteral("Auto lock Settings"));
    auto* layout = new QVBoxLayout(this);
    chkAutoLock = new QCheckBox(QStringLiteral("&Enable Auto Lock"), this);
    chkAutoLock->setObjectName(QStringLiteral("chkAutoLock"));
    layout->addWidget(chkAutoLock);
    auto* row = new QHBoxLayout();
    Label1 = new QLabel(QStringLiteral("Program will lock if idled time is > (specify minute/ss)"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtIdleTime = new QLineEdit(QStringLiteral("0"), this);
    txtIdleTime->setObjectName(QStringLiteral("txtIdleTime"));
    txtIdleTime->setMaximumWidth(60);
    row->addWidget(Label1);
    row->addWidget(txtIdleTime);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    cmdUpdate = new QPushButton(QStringLiteral("&Update"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdCancel = new QPushButton(QStringLiteral("E&xit"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdUpdate, &QPushButton::clicked, this, platform::inSession([this] { cmdUpdate_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
    // Leaving the box, or pressing Update from it (its access key, Enter, a click), checks it first;
    // leaving for Exit closes without the check.
    OnLeave(txtIdleTime, [this] { return txtIdleTime_Validate(); }, {cmdCancel});
}

void frmAutoLock::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::runInSession([this] { Form_Load(); });
}

void frmAutoLock::Form_Load() {
    platform::Registry& reg = platform::registry();
    // Only the exact text "1" ticks the box. Any other text clears it, which agrees with the "1"
    // or "0" that Update writes.
    chkAutoLock->setChecked(reg.getSetting(kApp, kSection, QStringLiteral("SetIdle")) == QLatin1String("1"));
    // The stored time goes into the box unchecked, so a non-numeric value from the registry stays
    // there until the box is left.
    txtIdleTime->setText(reg.getSetting(kApp, kSection, QStringLiteral("SetTime")));
}

void frmAutoLock::cmdUpdate_Click() {
    platform::runInSession([this] {
        platform::Registry& reg = platform::registry();
        reg.saveSetting(kApp, kSection, QStringLiteral("SetIdle"), chkAutoLock->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        // The idle time is stored as the box's raw text, with no trimming or conversion to a
        // number.
        reg.saveSetting(kApp, kSection, QStringLiteral("SetTime"), txtIdleTime->text());
    });
}

void frmAutoLock::cmdCancel_Click() { close(); }

bool frmAutoLock::txtIdleTime_Validate() {
    // vb::IsNumeric alone decides the check; for example, "abc" fails and the box is reset.
    if (vb::IsNumeric(txtIdleTime->text())) return true;
    platform::msgBox(QStringLiteral("Cannot Accept Non-Numeric Values"), platform::MsgButtons::OK,
                     platform::MsgIcon::Critical, QStringLiteral("ALERT!"));
    // Putting "0" back leaves a numeric text in the box, so leaving it again passes the check.
    txtIdleTime->setText(QStringLiteral("0"));
    txtIdleTime->setFocus();
    return false;
}

}  // namespace lab
