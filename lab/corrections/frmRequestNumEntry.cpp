/*
 * Looks up one laboratory request by the number typed in the blue band and can then delete its
 * result. The constructor builds the band, five captioned boxes (only Remarks editable) and three
 * buttons. Enter runs LoadRequestNumber, which fills the boxes and keeps the request's keys in
 * members. Delete checks that the box still holds the looked-up number, asks for confirmation and
 * the rights, then runs DeleteResult inside one transaction: the deletion, its remarks, the
 * laboratory audit, the reagent stock-card entries under a freshly taken credit-memo number, and
 * the audit line. View Reports only launches a report.
 */
#include "lab/corrections/frmRequestNumEntry.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/vb.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lab {
namespace {

// Title of every message box this window raises about the look-up or the deletion.
const QString kDeletionTitle = QStringLiteral("RequestNum Update");
// Twips sizes: the fixed width, the height before any look-up, and the taller height the window
// grows to on Enter.
constexpr int kDeletionWidthTwips = 3690, kDeletionHeightTwips = 2880, kDeletionOpenHeightTwips = 3360;

// Database errors give their own description; any other exception gives its what() text decoded as
// UTF-8.
QString deletionFailure(const std::exception& e) {
    auto* d = dynamic_cast<const platform::DatabaseError*>(&e);
    return d ? d->description() : QString::fromUtf8(e.what());
}

}  // namespace

frmRequestNumEntry& frmRequestNumEntry::instance() {
    return runWindow<frmRequestNumEntry>([] { return new frmRequestNumEntry(); });
}

frmRequestNumEntry::frmRequestNumEntry() {
    setObjectName(QStringLiteral("frmRequestNumEntry"));
    setWindowTitle(QStringLiteral("Enter the request number"));
    // Title bar with a close button only, and a size grip suppressed on Windows.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    // Only a bottom margin, so the blue band runs to the window's top and side edges.
    root->setContentsMargins(0, 0, 0, 6);

    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("picTop"));
    band->setAutoFillBackground(true);
    // The selector names the band's object, so only the band is painted blue and the number box
    // inside it keeps its own background.
    band->setStyleSheet(QStringLiteral("#picTop { background: rgb(0, 0, 192); }"));
    auto* bandLayout = new QHBoxLayout(band);
    txtRequestNum = new QLineEdit(band);
    txtRequestNum->setObjectName(QStringLiteral("txtRequestNum"));
    QFont bold = txtRequestNum->font();
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    txtRequestNum->setFont(bold);
    bandLayout->addWidget(txtRequestNum);
    root->addWidget(band);

    auto* form = new QGridLayout;
    form->setContentsMargins(6, 4, 6, 4);
    // Builds one grid row: a right-aligned green caption in column 0 and a blue box in column 1;
    // `box` is a reference to the member pointer, so each call also sets that member.
    auto row = [&](int r, const char* caption, QLineEdit*& box, const char* name, bool editable) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setStyleSheet(QStringLiteral("QLabel { background: rgb(0, 128, 0); color: white; padding: 1px 3px; }"));
        box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setReadOnly(!editable);
        box->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(28, 92, 181); color: white; }"));
        form->addWidget(label, r, 0);
        form->addWidget(box, r, 1);
    };
    row(0, "Transdate :", txtTransdate, "txtTransdate", false);
    row(1, "Ref.Num. :", txtRefnum, "txtRefnum", false);
    row(2, "Name :", txtPatientname, "txtPatientname", false);
    row(3, "Exam :", txtExam, "txtExam", false);
    // Remarks is the one box the user can edit; its text is what DeleteResult records as the
    // reason.
    row(4, "Remarks :", txtRemarks, "txtRemarks", true);
    root->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 0, 6, 0);
    cmdViewReports = new QPushButton(QStringLiteral("View Reports"), this);
    cmdViewReports->setObjectName(QStringLiteral("cmdViewReports"));
    cmdDelete = new QPushButton(QStringLiteral("Delete"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdCancel = new QPushButton(QStringLiteral("Exit"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // With auto-default off on every button, Enter in a box is not taken as a button press, so
    // Enter in the number box reaches returnPressed and starts the look-up.
    for (QPushButton* b : {cmdViewReports, cmdDelete, cmdCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    // The larger of the twips width and the layout's size hint, so the fixed width never cuts the
    // controls.
    setFixedWidth(std::max(modGlobal::TwipsToPixels(kDeletionWidthTwips), sizeHint().width()));
    resize(width(), std::max(modGlobal::TwipsToPixels(kDeletionHeightTwips), sizeHint().height()));

    connect(txtRequestNum, &QLineEdit::returnPressed, this, platform::inSession([this] { txtRequestNum_Enter(); }));
    connect(cmdDelete, &QPushButton::clicked, this, platform::inSession([this] { cmdDelete_Click(); }));
    connect(cmdViewReports, &QPushButton::clicked, this, platform::inSession([this] { cmdViewReports_Click(); }));
    // Exit closes directly; the Escape key does the same through keyPressEvent.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
}

void frmRequestNumEntry::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmRequestNumEntry::txtRequestNum_Enter() {
    // Grows the height to the open size but never shrinks it: the max keeps any taller height the
    // window already has.
    resize(width(), std::max(modGlobal::TwipsToPixels(kDeletionOpenHeightTwips), height()));
    // A failing look-up is reported, and the boxes and members keep what they held before.
    try {
        LoadRequestNumber();
    } catch (const std::exception& e) {
        platform::msgBox(deletionFailure(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation, kDeletionTitle);
    }
}

void frmRequestNumEntry::LoadRequestNumber() {
    // The number is trimmed, and that trimmed form is what m_requestNum keeps and what
    // cmdDelete_Click compares against.
    const QString number = vb::Trim(txtRequestNum->text());
    platform::Recordset rs = db().call(QStringLiteral("LABORATORY..Lab_getRequest"), {number});
    // Nothing found: the boxes and members from any earlier look-up stay as they were, so Delete
    // still refuses unless the box again shows that earlier number.
    if (rs.eof()) return;
    txtTransdate->setText(rs.text(QStringLiteral("ConvertedDate")));
    txtExam->setText(rs.text(QStringLiteral("LabExam")));
    txtPatientname->setText(rs.text(QStringLiteral("PatientName")));
    txtRefnum->setText(rs.text(QStringLiteral("RefNum")));
    m_requestNum = number;
    m_idNum = rs.text(QStringLiteral("IdNum"));
    m_hospNum = rs.text(QStringLiteral("HospNum"));
    m_labExamID = rs.text(QStringLiteral("LabExamID"));
    m_refNum = rs.text(QStringLiteral("RefNum"));
    // Every successful look-up resets Remarks to this default, replacing whatever the user had
    // typed.
    txtRemarks->setText(QStringLiteral("Delete Wrong Result"));
}

bool frmRequestNumEntry::cmdDelete_Click() {
    const QString typed = vb::Trim(txtRequestNum->text());
    // The deletion takes back what the look-up showed, nothing else: a number typed over it, or one
    // the look-up did not find, is looked up (Enter) first.
    if (m_requestNum.isEmpty() || typed.compare(m_requestNum, Qt::CaseInsensitive) != 0) {
        // Names the typed number, or the word "number" when the box is empty, e.g. "look up
        // request number before deleting its result".
        platform::msgBox(QStringLiteral("Press Enter in the request number box to look up request %1 before deleting "
                                        "its result.")
                             .arg(typed.isEmpty() ? QStringLiteral("number") : typed),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, kDeletionTitle);
        return false;
    }
    // Only Yes goes on; any other answer returns false before the rights check and before any
    // write.
    if (platform::msgBox(QStringLiteral("Are you sure you want to update ") + txtRequestNum->text() + QStringLiteral("?"),
                         platform::MsgButtons::YesNo, platform::MsgIcon::Question, kDeletionTitle,
                         2) != platform::MsgResult::Yes)
        return false;
    // The rights prompt comes after the confirmation; a refusal returns false with nothing
    // written.
    if (!RightHoldsForSave(this)) return false;
    // One employee code is read here and passed to every write of the deletion.
    const QString employee = currentUser().Employeecode();
    try {
        platform::Transaction transaction(db());
        // commit is reached only when DeleteResult and every call inside it returned without
        // throwing.
        DeleteResult(employee);
        transaction.commit();
    } catch (const std::exception& e) {
        QString text = QStringLiteral("The result of request %1 was not deleted: %2\nNothing of the deletion was saved.")
                           .arg(m_requestNum, deletionFailure(e));
        // When AuditLineFailureText has something to say about the exception, it is appended to
        // the message.
        if (const QString line = modGlobal::AuditLineFailureText(e); !line.isEmpty()) text += QLatin1Char(' ') + line;
        platform::msgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, kDeletionTitle);
        return false;
    }
    platform::msgBox(QStringLiteral("Request already updated. You can now enter new result."), platform::MsgButtons::OK,
                     platform::MsgIcon::Information, QStringLiteral("Update Successful"));
    // On success the window closes and the caller gets true.
    close();
    return true;
}

// Runs in this order on one connection: the result's deletion, the remarks record, the laboratory
// audit, the reagent reversal, then the audit line.
void frmRequestNumEntry::DeleteResult(const QString& employee) {
    platform::Connection& c = db();
    c.call(QStringLiteral("Lab_DeleteWrongResult"), {m_requestNum});
    // The remarks are stamped with the server's clock, formatted as month/day/year with a 12-hour
    // time and AM/PM.
    const QString when = modGlobal::GetServerDate().toString(QStringLiteral("MM/dd/yyyy hh:mm AP"));
    c.call(QStringLiteral("Lab_SaveDeletedResultRemarks"),
           {m_requestNum, txtRemarks->text(), m_hospNum, employee, m_labExamID, txtTransdate->text(), m_refNum, when});
    c.call(QStringLiteral("Lab_SaveAuditTrail"), {m_requestNum, m_idNum, QStringLiteral("DeleteWrongResult"), employee});
    ReverseReagents(employee);
    // The audit line belongs to the deletion: written in its transaction, its failure undoes it.
    modGlobal::WriteAuditLine(c, employee, QStringLiteral("DELETED RESULT ") + m_refNum + u'-' + m_requestNum);
}

// The counter is raised before it is read, so the number returned is the new value, e.g. 41
// becomes 42 and the result is "CR42".
QString frmRequestNumEntry::TakeCreditMemoNumber() {
    platform::Connection& c = db();
    // Exactly one updated row is required; zero or several rows throw, which fails the caller's
    // transaction before any stock card is written.
    if (c.execute(QStringLiteral("UPDATE inventory..tbinvchargeslip SET creditmemo = creditmemo + 1"), {}) != 1)
        throw platform::DatabaseError(
            QStringLiteral("The inventory's credit-memo counter (inventory..tbinvchargeslip) must hold exactly one row."));
    platform::Recordset rs = c.query(QStringLiteral("select creditmemo from inventory..tbinvchargeslip"), {});
    // The first column of the counter's row, read after the increment.
    return QStringLiteral("CR") + rs.text(0);
}

int frmRequestNumEntry::ReverseReagents(const QString& employee) {
    platform::Recordset rs = db().call(QStringLiteral("Lab_CheckReagents"), {m_refNum, m_idNum});
    // No reagents booked: returns 0 without taking a credit-memo number, so the counter is left
    // alone.
    if (rs.eof()) return 0;
    // One credit memo for the deletion; every reagent of the slip goes back on it.
    const QString creditMemo = TakeCreditMemoNumber();
    // The stock-card date comes from the platform environment's clock, while the remarks used the
    // server date.
    const QDate today = platform::environment().now().date();
    int lines = 0;
    // One stock-card entry per reagent row; `lines` counts them and is the return value.
    for (; !rs.eof(); rs.moveNext(), ++lines) {
        // AddStockCardEntry takes its arguments by position; from the row come HospNum, IdNum,
        // ItemID, RefNum, Quantity, Amount and locationid (in two slots), the employee fills two
        // slots, and the rest are fixed values.
        modGlobal::StockCardArgs a;
        a[0] = rs.text(QStringLiteral("HospNum"));
        a[1] = rs.text(QStringLiteral("IdNum"));
        a[2] = rs.text(QStringLiteral("ItemID"));
        a[3] = today;
        a[4] = rs.text(QStringLiteral("RefNum"));
        a[5] = vb::Val(rs.text(QStringLiteral("Quantity")));
        a[6] = 0;
        a[7] = vb::Val(rs.text(QStringLiteral("Amount")));
        a[8] = employee;
        a[9] = QStringLiteral(" ");
        a[10] = employee;
        a[11] = rs.text(QStringLiteral("locationid"));
        a[12] = rs.text(QStringLiteral("locationid"));
        a[13] = QStringLiteral("OPD");
        a[14] = 1;
        a[15] = QStringLiteral("LX");
        a[16] = QStringLiteral("PC");
        a[17] = QString();
        a[18] = QStringLiteral("C");
        a[19] = QString();
        a[20] = QString();
        a[21] = QStringLiteral("I");
        a[22] = 0;
        a[23] = 2;
        // Every entry of this deletion carries the same credit-memo number taken above.
        a[24] = creditMemo;
        a[25] = 0;
        a[26] = QString();
        a[27] = QString();
        a[28] = QString();
        a[29] = 0;
        a[30] = QString();
        a[31] = QString();
        a[32] = QString();
        modGlobal::AddStockCardEntry(a);
    }
    return lines;
}

void frmRequestNumEntry::cmdViewReports_Click() {
    modGlobal::ReportLaunch launch;
    launch.dialog = modGlobal::ReportDialog::DateRange;
    launch.dialogTitle = QStringLiteral("Remarks for Deleted Results");
    launch.fileName = QStringLiteral("FinishedResults.RPT");
    launch.database = QStringLiteral("Laboratory");
    // The lambda reads the globals only when it is called, not when the launch is built, so it
    // passes the start date, end date, company and address current at that moment.
    launch.parameters = [] {
        auto& g = G();
        return QVariantList{g.gstrStartDate, g.gstrEndDate, g.gstrCompany, g.gstrAddress};
    };
    launch.caption = QStringLiteral("List of Finished Results");
    modGlobal::LaunchReport(launch);
}

}  // namespace lab
