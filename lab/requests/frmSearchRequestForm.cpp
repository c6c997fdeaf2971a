/*
 * Builds the search window and turns a search into an opened request form. cmdSearch_Click reads
 * the patient row through the stored procedure, copies its fields into the shared frmRequestForm
 * instance, shows that form modally and then asks it whether its request rows could be read.
 * Return or Enter in the slip box first goes through the reference-number lookup in
 * txtCSNum_Enter, which may run the search itself or put a chosen value in the box. A mouse click
 * into either box empties the other one, so a click starts a search by one category.
 */
#include "lab/requests/frmSearchRequestForm.h"

#include "lab/requests/frmRequestForm.h"
#include "lab/shared/ClassRefNum.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QStyle>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace lab {

frmSearchRequestForm& frmSearchRequestForm::instance() {
    return runWindow<frmSearchRequestForm>([] { return new frmSearchRequestForm(); });
}

frmSearchRequestForm::frmSearchRequestForm() {
    setObjectName(QStringLiteral("frmSearchRequestForm"));
    setWindowTitle(QStringLiteral("REQUEST FORM PRINT-OUT"));
    // Only a title and a close button; the window offers no minimize or maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    // The header band: the icon and the title with its shadow.
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("fraHeader"));
    modGlobal::FillBackground(band, QColor(0x65, 0xA5, 0xFC));
    auto* bl = new QHBoxLayout(band);
    auto* icon = new QLabel(band);
    icon->setObjectName(QStringLiteral("imgHeader"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    auto* header = new QLabel(QStringLiteral("Request Form Generation"), band);
    header->setObjectName(QStringLiteral("lblHeader(0)"));
    header->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 15.75, true));
    QPalette navy = header->palette();
    navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    header->setPalette(navy);
    bl->addWidget(icon);
    bl->addWidget(header, 1);
    root->addWidget(band);
    auto* grid = new QGridLayout;
    // Each box gets a caption, the typing helpers, and this window as its event filter, so Enter
    // and mouse presses in it reach eventFilter.
    auto box = [&](QLineEdit*& edit, const char* name, const char* caption, int row) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setStyleSheet(QStringLiteral("background: #1C5CB5; color: white; font-weight: bold"));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setStyleSheet(QStringLiteral("background: #C0C0FF; font: 15.75pt 'Tahoma'"));
        modGlobal::InstallApostropheToBacktick(edit);
        modGlobal::InstallUpperCaseTyping(edit);
        modGlobal::InstallSelectAllOnFocus(edit);
        edit->installEventFilter(this);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
    };
    box(txtCSNum, "txtCSNum", "Charge Slip Number/ Patient's Last Name: ", 0);
    box(txtORNum, "txtORNum", "OR  Number: ", 1);
    root->addLayout(grid);
    cmdSearch = new QPushButton(QStringLiteral("&Search"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    // Not auto-default, so a focused Search never becomes the dialog's default button; Enter in
    // the boxes is handled by eventFilter instead.
    cmdSearch->setAutoDefault(false);
    root->addWidget(cmdSearch, 0, Qt::AlignRight);
    connect(cmdSearch, &QPushButton::clicked, this, platform::inSession([this] { cmdSearch_Click(); }));
    modGlobal::DrawHeaderShadow(this);
    // The designed 4755 by 2145 twips, widened where the workstation's font needs it.
    resize(std::max(modGlobal::TwipsToPixels(4755), sizeHint().width()), std::max(modGlobal::TwipsToPixels(2145), sizeHint().height()));
}

void frmSearchRequestForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring the window, and
    // must not wipe what the user is typing.
    if (event->spontaneous()) return;
    // A slip searched before (by the user or by a window that drove this one unseen) would
    // otherwise stand in the box, and Search would show that slip's form again.
    txtCSNum->clear();
    txtORNum->clear();
    txtCSNum->setFocus();
}

void frmSearchRequestForm::focusFirstBox() {
    // A window driven without being shown has hidden boxes, which must not take focus; the text
    // selection still runs.
    if (txtCSNum->isVisible()) txtCSNum->setFocus();
    modGlobal::SelectActiveTextBoxText();
}

bool frmSearchRequestForm::cmdSearch_Click(QString* failure) {
    const QString search = vb::Trim(txtCSNum->text()), orNumber = vb::Trim(txtORNum->text());
    // Both boxes blank: the user is told, and true is returned because an unattempted search is no
    // failure.
    if (search.isEmpty() && orNumber.isEmpty()) {
        platform::msgBox(QStringLiteral("You should fill-in one of the search categories first."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QStringLiteral("Message"));
        focusFirstBox();
        return true;
    }
    try {
        platform::Recordset rs = db().call(QStringLiteral("Lab_Get_PatientInfo_RequestForm"), {search, orNumber});
        // No patient row: also not a failure, so true is returned after the message.
        if (rs.eof()) {
            platform::msgBox(QStringLiteral("Request Form not found!"), platform::MsgButtons::OK,
                             platform::MsgIcon::Information, QStringLiteral("No Request Form"));
            focusFirstBox();
            return true;
        }
        auto field = [&rs](const char* name) { return rs.text(QString::fromLatin1(name)); };
        // An unknown birth or admission date prints blank; it does not keep the form from opening.
        auto date = [&](const char* name) { return QDate::fromString(field(name), QStringLiteral("MM/dd/yyyy")); };
        frmRequestForm& form = frmRequestForm::instance();
        form.setIdnumber(field("IdNum"));
        // setCSNumber also resets the form's read flags, so RequestRowsUnread below reflects only
        // this showing.
        form.setCSNumber(field("RefNum"));
        form.txtRefNum->setText(field("ORNum"));
        form.txtHospNum->setText(field("HospNum"));
        form.txtPatientName->setText(field("PatientName"));
        form.txtAge->setText(field("Age"));
        form.txtSex->setText(field("Sex"));
        form.txtRoomNum->setText(field("RoomID"));
        form.txtRoomClass->setText(field("RoomClass"));
        form.txtAdmNum->setText(field("IdNum"));
        form.txtHouse->setText(field("HouseStreet"));
        form.txtBarangay->setText(field("Barangay"));
        form.txtZipCode->setText(field("ZipCode"));
        form.txtTown->setText(field("Province"));
        form.txtPhysician->setText(field("Physician"));
        form.setBirthDate(date("BirthDate"));
        form.setAdmDate(date("AdmDate"));
        form.txtCivilStatus->setText(field("CivilStatus"));
        // With a `failure` out-parameter the form shows no box of its own for a failed read. The
        // guard clears the flag on every exit from this block, including an exception, so the next
        // caller's showing reports its own failures.
        form.setCallerSaysUnread(failure != nullptr);
        const auto told = qScopeGuard([&form] { form.setCallerSaysUnread(false); });
        platform::showModal(&form);
        // False only when the rows were asked for and every reading failed; then the form's reason
        // is handed to the caller, if it passed `failure`.
        if (!form.RequestRowsUnread()) return true;
        if (failure) *failure = form.RequestRowsUnreadReason();
        return false;
    } catch (const platform::DatabaseError& e) {
        // A database error while reading the patient row is either handed back or shown, never
        // both. Other exception types are not caught here.
        if (failure) *failure = e.description();
        else platform::msgBox(e.description(), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return false;
    }
}

void frmSearchRequestForm::txtCSNum_Enter() {
    // The lookup answers "1" to run the search with the box as it stands, "0" when nothing
    // matched, or a chosen value. Any other answer that equals the box text changes nothing.
    const QString answer = gobjRefNum().ShowForm(QStringLiteral("0"), txtCSNum->text(), QString());
    if (answer == QLatin1String("1")) {
        cmdSearch_Click();
    } else if (answer == QLatin1String("0")) {
        platform::msgBox(QStringLiteral("No Record Found!"), platform::MsgButtons::OK, platform::MsgIcon::None);
        txtCSNum->setFocus();
    } else if (answer != txtCSNum->text()) {
        txtCSNum->setText(answer);
        // Focus moves to Search so the user can confirm the chosen slip.
        cmdSearch->setFocus();
    }
}

bool frmSearchRequestForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Returning true keeps Enter from both the box and the dialog. In the OR box Enter only
        // moves focus to Search and does not search.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == txtCSNum) platform::runInSession([this] { txtCSNum_Enter(); });
            else if (watched == txtORNum && cmdSearch->isVisible()) cmdSearch->setFocus();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        // The press is still passed on afterwards, so the clicked box gets focus as usual.
        if (watched == txtCSNum) txtORNum->clear();
        else if (watched == txtORNum) txtCSNum->clear();
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
