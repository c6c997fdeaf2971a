/*
 * A dialog that edits one employee's laboratory rights. Showing it reloads the list of every
 * right, unchecked. Enter in the code box looks up the employee, checks the rights he holds and
 * enables editing. Any edit of the code disables editing again, so a save never pairs one
 * employee's checks with another's code. Saving replaces all of his right rows in one transaction,
 * then clears the form for the next employee.
 */
#include "lab/shell/admin/frmAddLabUser.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shared/modGlobal.h"
#include "lab/shell/modShell.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lab {

frmAddLabUser& frmAddLabUser::instance() {
    return runWindow<frmAddLabUser>([] { return new frmAddLabUser(); });
}

frmAddLabUser::frmAddLabUser() {
    setObjectName(QStringLiteral("frmAddLabUser"));
    setWindowTitle(QStringLiteral("   "));
    // The customize hint turns off the default title-bar buttons, leaving only the title, so the
    // window is left through Exit.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* root = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("User Rights"), this);
    heading->setObjectName(QStringLiteral("lblHeader(0)"));
    heading->setStyleSheet(QStringLiteral("QLabel { background: #000080; color: white; font-weight: bold; font-size: 14pt; padding: 6px; }"));
    root->addWidget(heading);

    auto* band = new QHBoxLayout;
    band->addWidget(new QLabel(QStringLiteral("Employee ID: "), this));
    txtEmployeeCode = new QLineEdit(this);
    txtEmployeeCode->setObjectName(QStringLiteral("txtEmployeeCode"));
    modGlobal::InstallUpperCaseTyping(txtEmployeeCode);
    // The filter turns Return and Enter in this box into the employee lookup (eventFilter).
    txtEmployeeCode->installEventFilter(this);
    txtEmployeeName = new QLineEdit(this);
    txtEmployeeName->setObjectName(QStringLiteral("txtEmployeeName"));
    txtEmployeeName->setReadOnly(true);
    band->addWidget(txtEmployeeCode);
    band->addWidget(txtEmployeeName, 2);
    root->addLayout(band);

    lvRights = new QTreeWidget(this);
    lvRights->setObjectName(QStringLiteral("lvRights"));
    lvRights->setRootIsDecorated(false);
    lvRights->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description")});
    lvRights->setMinimumSize(420, 280);
    root->addWidget(lvRights, 1);

    gridSearch = new QTableWidget(0, 2, this);
    gridSearch->setObjectName(QStringLiteral("gridSearch"));
    gridSearch->hide();

    auto* buttons = new QHBoxLayout;
    chkCheckAll = new QCheckBox(QStringLiteral("&Check All"), this);
    chkCheckAll->setObjectName(QStringLiteral("chkCheckAll"));
    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdExit = new QPushButton(QStringLiteral("&Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Without auto-default, no focused button becomes the dialog's default for Return to press.
    for (QPushButton* b : {cmdSave, cmdExit}) b->setAutoDefault(false);
    buttons->addWidget(chkCheckAll);
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    root->addLayout(buttons);
    // Check All and Save stay disabled until a lookup finds an employee.
    chkCheckAll->setEnabled(false);
    cmdSave->setEnabled(false);

    // m_loading lets cmdSave_Click clear the box without a second reset.
    connect(txtEmployeeCode, &QLineEdit::textChanged, this, platform::inSession([this] {
        if (!m_loading) ResetEditing();
    }));
    connect(chkCheckAll, &QCheckBox::clicked, this, platform::inSession([this] { chkCheckAll_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { close(); }));
}

// True when the text holds no digit, so empty text also counts as a last name.
bool frmAddLabUser::IsLastName(const QString& text) {
    for (QChar ch : text)
        if (ch.isDigit()) return false;
    return true;
}

void frmAddLabUser::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Form_Load runs at every show, so each showing starts from a fresh, unchecked list.
    platform::runInSession([this] { Form_Load(); });
}

bool frmAddLabUser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtEmployeeCode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only these keys are consumed; every other key goes on to the box.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            platform::runInSession([this] { txtEmployeeCode_Enter(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAddLabUser::Form_Load() {
    gridSearch->setColumnWidth(0, modGlobal::TwipsToPixels(800));
    gridSearch->setColumnWidth(1, modGlobal::TwipsToPixels(3000));
    lvRights->clear();
    // Mode "3" with an empty value lists every right; each row carries its code in column 0.
    platform::Recordset rs = db().call(QStringLiteral("Laboratory..Lab_GetLabUsers"), {QStringLiteral("3"), QString()});
    for (; !rs.eof(); rs.moveNext()) {
        auto* item = new QTreeWidgetItem(lvRights, {rs.text(QStringLiteral("Code")), rs.text(QStringLiteral("Rights"))});
        item->setCheckState(0, Qt::Unchecked);
    }
}

void frmAddLabUser::ResetEditing() {
    for (int i = 0; i < lvRights->topLevelItemCount(); ++i) lvRights->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    txtEmployeeName->clear();
    chkCheckAll->setChecked(false);
    chkCheckAll->setEnabled(false);
    cmdSave->setEnabled(false);
    lvRights->setEnabled(false);
    txtEmployeeCode->setFocus();
}

void frmAddLabUser::txtEmployeeCode_Enter() {
    gridSearch->hide();
    platform::Recordset emp = db().call(QStringLiteral("Laboratory..Lab_GetLabUsers"), {QStringLiteral("2"), txtEmployeeCode->text()});
    // An unknown code changes nothing: the form stays as the last text change left it.
    if (emp.eof()) return;
    const QString id = emp.text(QStringLiteral("EmployeeID"));
    // Setting the text fires textChanged, which resets the checks and clears the name, so it must
    // come before the name and the checks below.
    if (id != txtEmployeeCode->text()) txtEmployeeCode->setText(id);
    txtEmployeeName->setText(emp.text(QStringLiteral("EmployeeName")));
    platform::Recordset grants = db().call(QStringLiteral("Laboratory..Lab_GetLabUsers"), {QStringLiteral("0"), id});
    for (; !grants.eof(); grants.moveNext()) {
        // Inactive grant rows leave their right unchecked.
        if (!grants.value(QStringLiteral("Active")).toBool()) continue;
        const QString code = grants.text(QStringLiteral("RightCode"));
        // A right code missing from the list is ignored; only the first row with that code is
        // checked.
        for (int i = 0; i < lvRights->topLevelItemCount(); ++i) {
            if (lvRights->topLevelItem(i)->text(0) == code) {
                lvRights->topLevelItem(i)->setCheckState(0, Qt::Checked);
                break;
            }
        }
    }
    cmdSave->setEnabled(true);
    lvRights->setEnabled(true);
    chkCheckAll->setEnabled(true);
}

void frmAddLabUser::chkCheckAll_Click() {
    // Check All sets every row to its own state, checking or unchecking them all.
    const Qt::CheckState state = chkCheckAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < lvRights->topLevelItemCount(); ++i) lvRights->topLevelItem(i)->setCheckState(0, state);
}

bool frmAddLabUser::cmdSave_Click() {
    // The right is checked when the save runs, for whoever is signed in now.
    if (!lab::RightHoldsForSave(this)) return false;
    platform::Connection& c = db();
    const QString employee = txtEmployeeCode->text();
    bool saved = false;
    try {
        platform::Transaction tx(c);
        // All of the employee's rows are deleted and the checked ones written again, so an
        // unchecked right is removed.
        c.execute(QStringLiteral("DELETE FROM Laboratory..tbLabPasswordMain WHERE EmployeeID = ?"), {employee});
        QString codes;
        for (int i = 0; i < lvRights->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = lvRights->topLevelItem(i);
            if (row->checkState(0) != Qt::Checked) continue;
            // The code in column 0 is sent as a number; a right that is not checked gets no row.
            c.call(QStringLiteral("Laboratory..Lab_LabUserSave"),
                   {employee, row->text(0).toInt(), true, QString(), QString()});
            // The audit list keeps a trailing comma: rights 1 and 4 checked give "(1,4,)".
            codes += row->text(0) + QLatin1Char(',');
        }
        modGlobal::LogUserAction(currentUser().Employeecode(),
                                 QStringLiteral("USER RIGHTS ") + employee + QStringLiteral(" (") + codes + QLatin1Char(')'));
        // The commit comes only after every row and the audit line succeed; an exception skips it
        // and shows its text.
        tx.commit();
        saved = true;
        platform::msgBox(QStringLiteral("Rights have been successfully saved."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information);
    } catch (const std::exception& e) {
        platform::msgBox(QString::fromUtf8(e.what()), platform::MsgButtons::OK, platform::MsgIcon::None);
    }
    // The form is reset whether or not the save succeeded.
    ResetEditing();
    m_loading = true;
    txtEmployeeCode->clear();
    m_loading = false;
    return saved;
}

}  // namespace lab
