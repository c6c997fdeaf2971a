/*
 * Looks up a patient's charge slips and re-prints one as a duplicate. Choosing a patient type
 * opens the number box; Enter there, or the browse button, runs LoadPatientCharges. It validates
 * the number through the admission or out-patient search and fills the header labels and the sex,
 * age and civil status fields. listSlips then fills the grid from the server. cmdRePrint_Click
 * reads the selected slip's lines by its reference, stages them for the current user and opens the
 * staged charge-slip report with the header values; the window also serves as the displayer host
 * for visits picked elsewhere.
 */
#include "lab/cash/frmRePrinting.h"

#include "lab/cash/listgrid.h"
#include "lab/charging/StagedChargeSlip.h"
#include "lab/patients/clsOutpatientSearch.h"
#include "lab/patients/patients.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/money.h"
#include "platform/vb.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {
namespace {

// Slip grid column widths in twips, by column position; a zero would hide its column, and any
// column past the sixth keeps the grid's default width.
const QVector<int> kSlipWidths = {2000, 1500, 800, 3100, 1000, 1200};

}  // namespace

frmRePrinting& frmRePrinting::instance() {
    return runWindow<frmRePrinting>([] { return new frmRePrinting(); });
}

QString frmRePrinting::CivilStatusOfCode(const QString& code) {
    static const QStringList words = {QStringLiteral("Child"), QStringLiteral("Single"), QStringLiteral("Married"),
                                      QStringLiteral("Widow"), QStringLiteral("Separated"), QStringLiteral("Divorced")};
    const QString c = vb::Trim(code);
    // Trims first, then accepts exactly one digit from 0 to 5 as an index into the words: " 2 "
    // gives "Married", while "7", "12" or an empty code give an empty string.
    if (c.size() != 1 || c[0] < u'0' || c[0] > u'5') return {};
    return words[c[0].unicode() - u'0'];
}

frmRePrinting::frmRePrinting() {
    setObjectName(QStringLiteral("frmRePrinting"));
    setWindowTitle(QStringLiteral("Re-Printing of ChargeSlip"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    auto* header = new QGridLayout;
    auto caption = [this](const char* text) { return new QLabel(QString::fromLatin1(text), this); };
    cboPatientType = new QComboBox(this);
    cboPatientType->setObjectName(QStringLiteral("cboPatientType"));
    cboPatientType->addItems({QStringLiteral("Inpatient"), QStringLiteral("Charge Patients"), QStringLiteral("Cash Patients")});
    cboPatientType->setCurrentIndex(-1);
    cboPatientType->installEventFilter(this);
    header->addWidget(caption("Patient Type"), 0, 0);
    header->addWidget(cboPatientType, 0, 1);
    txtRequestEntry[0] = new QLineEdit(this);
    txtRequestEntry[0]->setObjectName(QStringLiteral("txtRequestEntry(0)"));
    txtRequestEntry[0]->setEnabled(false);
    txtRequestEntry[0]->installEventFilter(this);
    modGlobal::InstallUpperCaseTyping(txtRequestEntry[0]);
    cmdBrowse = new QPushButton(QStringLiteral("..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setAutoDefault(false);
    header->addWidget(caption("Admission No."), 1, 0);
    header->addWidget(txtRequestEntry[0], 1, 1);
    header->addWidget(cmdBrowse, 1, 2);
    // Index and caption pairs, laid out in this order from grid row 2 down, so the patient name
    // shows first although it is entry 5; entries 1 to 3 stay null.
    const std::pair<int, const char*> labels[] = {{5, "Patient Name :"}, {0, "Hospital No. :"}, {4, "Room"}, {6, "Account No. :"}};
    int row = 2;
    for (const auto& [index, text] : labels) {
        lblRequestEntry[index] = new QLabel(this);
        lblRequestEntry[index]->setObjectName(QStringLiteral("lblRequestEntry(%1)").arg(index));
        lblRequestEntry[index]->setFrameShape(QFrame::Panel);
        lblRequestEntry[index]->setFrameShadow(QFrame::Sunken);
        lblRequestEntry[index]->setMinimumWidth(modGlobal::TwipsToPixels(3500));
        header->addWidget(caption(text), row, 0);
        header->addWidget(lblRequestEntry[index], row, 1, 1, 2);
        ++row;
    }
    root->addLayout(header);
    grdInput = new QTableWidget(this);
    grdInput->setObjectName(QStringLiteral("grdInput"));
    grdInput->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdInput->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdInput->setSelectionMode(QAbstractItemView::SingleSelection);
    grdInput->verticalHeader()->hide();
    grdInput->setMinimumSize(modGlobal::TwipsToPixels(9800), modGlobal::TwipsToPixels(3000));
    root->addWidget(grdInput, 1);
    auto* buttons = new QHBoxLayout;
    cmdRePrint = new QPushButton(QStringLiteral("&Re-Print"), this);
    cmdRePrint->setObjectName(QStringLiteral("cmdRePrint"));
    cmdRePrint->setEnabled(false);  // nothing enables it
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    for (QPushButton* b : {cmdRePrint, cmdCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    // Each handler runs inside platform::inSession; choosing a type only opens the number box, and
    // the search waits for Enter or the browse button.
    connect(cboPatientType, &QComboBox::activated, this, platform::inSession([this] { OpenNumberEntry(); }));
    connect(cmdBrowse, &QPushButton::clicked, this, platform::inSession([this] { LoadPatientCharges(txtRequestEntry[0]->text()); }));
    connect(cmdRePrint, &QPushButton::clicked, this, platform::inSession([this] { cmdRePrint_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));

    // Visits picked in the displayer reach this window through its DisplayerHost overrides; once
    // the window is gone the lookup returns null instead of calling instance().
    setDisplayerHost(DisplayerTarget::RePrinting, []() -> DisplayerHost* {
        return windowExists<frmRePrinting>() ? &instance() : nullptr;
    });
}

void frmRePrinting::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    modGlobal::PlaceOnScreen(this, QPoint(2000, 900));
    // mblnLoading keeps OpenNumberEntry from moving focus while the window is still being shown;
    // the combo starts on Inpatient.
    mblnLoading = true;
    cboPatientType->setEnabled(true);
    cboPatientType->setCurrentIndex(0);
    OpenNumberEntry();
    cboPatientType->setEnabled(true);
    mblnLoading = false;
}

void frmRePrinting::OpenNumberEntry() {
    // Locks the type choice and opens the number box; focus moves there only for a user's choice,
    // not during showEvent.
    cboPatientType->setEnabled(false);
    txtRequestEntry[0]->setEnabled(true);
    if (!mblnLoading) txtRequestEntry[0]->setFocus();
}

void frmRePrinting::clearHeader() {
    // Only these four labels exist; clearing any other index would dereference null.
    for (int i : {0, 4, 5, 6}) lblRequestEntry[i]->clear();
}

void frmRePrinting::LoadPatientCharges(const QString& text) {
    // The combo's text picks the search; "Cash Patients" or no choice at all reaches the final
    // branch and lists nothing.
    const QString type = cboPatientType->currentText();
    QString idNumber;
    if (type == QLatin1String("Inpatient")) {
        // The in-patient path needs the global admission search; without it this throws out of the
        // handler.
        if (!G().gobjPatientSearch) throw std::runtime_error("The admission search is not available.");
        platform::AdmissionSearch& search = *G().gobjPatientSearch;
        // An invalid admission stops here; when openadmission fails instead, the header keeps its
        // old text but the slips of a.Idnumber are still listed.
        if (!search.ValidateAdmission(text)) return;
        platform::AdmissionRecord& a = search.Admission();
        idNumber = a.Idnumber;
        if (a.openadmission(a.Idnumber)) {
            lblRequestEntry[0]->setText(a.HospitalNumber);
            txtRequestEntry[0]->setText(a.Idnumber);
            lblRequestEntry[4]->setText(a.Room.Name);
            lblRequestEntry[5]->setText(a.Patient.LastName + QStringLiteral(", ") + a.Patient.FirstName);
            lblRequestEntry[6]->setText(a.Account.Name);
            mstrSex = a.Patient.Sex;
            // With a birth date the age is computed from it as MM/dd/yyyy text; otherwise the
            // stored age is used.
            mstrAge = a.Patient.BirthDate.isNull()
                          ? a.Patient.Age
                          : modGlobal::ComputeAge(a.Patient.BirthDate.toString(QStringLiteral("MM/dd/yyyy")));
            mstrCivilStatus = a.Patient.CivilStatus.Description;
        }
    } else if (type == QLatin1String("Charge Patients")) {
        clsOutpatientSearch& visit = gobjOutpatientSearch();
        if (!visit.ValidatePatient(vb::Trim(txtRequestEntry[0]->text()))) {
            platform::msgBox(QStringLiteral("No Patient Found."), platform::MsgButtons::OK, platform::MsgIcon::None,
                             QStringLiteral("Message"));
            return;
        }
        // The server date's first ten characters are read as MM/dd/yyyy and written back in that
        // format, so it compares as text with the billing date: a bill dated today counts as
        // closed.
        const QString today = QDate::fromString(modGlobal::GetServerDateText().left(10), QStringLiteral("MM/dd/yyyy"))
                                  .toString(QStringLiteral("MM/dd/yyyy"));
        // A closed bill only warns: the header is left as it was, yet the slips of the typed
        // number are still listed below.
        if (!visit.BillingDate().isEmpty() && visit.BillingDate() == today) {
            platform::msgBox(QStringLiteral("Cannot post charges because the patient's account has already been closed. ") +
                                 QStringLiteral("\n") +
                                 QStringLiteral("Please contact BILLING DEPARTMENT for further instructions."),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Closed Bill"));
        } else {
            txtRequestEntry[0]->setText(visit.Idnumber());
            lblRequestEntry[6]->setText(visit.AccountNum());
            lblRequestEntry[4]->setText(QStringLiteral("OPD"));
            mstrSex = visit.Sex();
            mstrAge = visit.Age();
            lblRequestEntry[5]->setText(visit.LastName() + QStringLiteral(", ") + visit.FirstName() + u' ' + visit.MiddleName());
            lblRequestEntry[0]->setText(visit.HospitalNumber());
            // A code the records do not know prints no civil status rather than the last patient's.
            mstrCivilStatus = CivilStatusOfCode(visit.CivilStatus());
        }
        // Charge patients are listed by the trimmed box text, which the else branch has just
        // replaced with the visit's id number.
        idNumber = vb::Trim(txtRequestEntry[0]->text());
    } else {
        return;
    }
    listSlips(idNumber);
}

void frmRePrinting::listSlips(const QString& idNumber) {
    // One call returns every charge slip of the id number; an empty result clears the box, the
    // header and the grid so no earlier patient's slips stay on screen.
    platform::Recordset rs = db().call(QStringLiteral("laboratory..lab_getchargeslip"), {idNumber});
    if (rs.eof()) {
        platform::msgBox(QStringLiteral("No Charges."), platform::MsgButtons::OK, platform::MsgIcon::None,
                         QStringLiteral("Message"));
        txtRequestEntry[0]->clear();
        // Focus is moved only to a visible box.
        if (txtRequestEntry[0]->isVisible()) txtRequestEntry[0]->setFocus();
        clearHeader();
        grdInput->setRowCount(0);
        return;
    }
    modGlobal::FillGridFromRecordset(grdInput, rs);
    cashlists::SetColumnWidths(grdInput, kSlipWidths);
    // Selecting the first row gives cmdRePrint_Click a current row to read.
    grdInput->setCurrentCell(0, 0);
}

void frmRePrinting::cmdRePrint_Click() {
    const int row = grdInput->currentRow();
    // With no selected row nothing is read or printed.
    if (row < 0) return;
    const QString user = currentUser().Employeecode();
    // Column 1 holds the slip's reference; a missing item sends an empty reference, which returns
    // no lines and stages an empty slip.
    const QTableWidgetItem* item = grdInput->item(row, 1);
    const QString reference = item ? item->text() : QString();
    platform::Recordset rs = db().call(QStringLiteral("laboratory..lab_getchargeslipbyrefnum2"), {reference});
    QVector<staging::StagedLine> lines;
    QDateTime transDate;
    QString slip, room, hospitalNumber, idNumber, doctor;
    // The header values are those of the last line staged.
    for (; !rs.eof(); rs.moveNext()) {
        transDate = vb::CDate(rs.value(QStringLiteral("trans. date")));
        slip = rs.text(QStringLiteral("charge slip no."));
        room = rs.text(QStringLiteral("Room"));
        hospitalNumber = rs.text(QStringLiteral("HospNum"));
        idNumber = rs.text(QStringLiteral("IdNum"));
        doctor = rs.text(QStringLiteral("Doctor"));
        // Each row becomes one staged line: code, examination, quantity as read, amount converted
        // to money, and remarks.
        lines.append({rs.text(QStringLiteral("Code")), rs.text(QStringLiteral("Examination")), rs.value(QStringLiteral("Quantity")),
                      platform::Money::fromVariant(rs.value(QStringLiteral("Amount"))), rs.text(QStringLiteral("Remarks"))});
    }
    // The user's earlier lines go in any case; a slip without lines prints nothing.
    staging::StageChargeSlip(user, lines);
    if (lines.isEmpty()) return;
    const Globals& g = G();
    // The report takes these values by position, so their order must match it; "Duplicate Copy"
    // marks the print as a re-print, and the time is printed in 12-hour form.
    const QVariantList params = {lblRequestEntry[5]->text(),
                                 lblRequestEntry[6]->text(),
                                 hospitalNumber,
                                 slip,
                                 room,
                                 doctor,
                                 mstrAge,
                                 idNumber,
                                 modGlobal::GetMedTechName(),
                                 transDate.toString(QStringLiteral("MM/dd/yyyy")),
                                 g.gstrTitle,
                                 g.gstrAddress,
                                 QStringLiteral("Duplicate Copy"),
                                 mstrSex,
                                 mstrCivilStatus,
                                 vb::Format(transDate, QStringLiteral("hh:mm:ss AM/PM")),
                                 QString(),
                                 QString(),
                                 user,
                                 g.gstrTinNo,
                                 QString()};
    // The report is shown only when it opened with these values.
    if (modGlobal::OpenCrystalReport(staging::kStagedSlipReport, QStringLiteral("Laboratory"), params))
        modGlobal::ShowCrystalReport(false, QStringLiteral("Re-Printing of ChargeSlip"), false);
}

bool frmRePrinting::Search_RegisteredOPD() {
    // Asks the server for registered out-patients matching the typed text; with no match it
    // returns false and opens nothing.
    platform::Recordset rs = db().call(QStringLiteral("laboratory..sp_Search_SubRegisteredOPD"), {txtRequestEntry[0]->text()});
    if (rs.eof()) return false;
    frmDisplayOutPatient& d = frmDisplayOutPatient::instance();
    // Sets the shared displayer's headings, widths and caption, turns on print mode and the global
    // ledger flag, and fills its search box with the same text before showing it.
    modGlobal::SetUpDisplayerWindow(d, 4, 2, 0, 1, QStringLiteral("  FullName       |  BillingDate  |  AdmDate |  Admission#  "),
                                    QStringLiteral("Up,Down,PgUp & PgDown Keys to Scroll"), QStringLiteral("3500,1000,1000,1000"),
                                    QStringLiteral("600,,,"), QStringLiteral("Registered OPD List"));
    d.setMode(4);
    G().gblnDisplayForLedger = true;
    d.setPrintMode(true);
    d.txtSearchStr->setText(txtRequestEntry[0]->text());
    d.Show();
    return true;
}

void frmRePrinting::closeEvent(QCloseEvent* event) {
    // Closing goes ahead only when patients::ConfirmExit agrees, and only then is the out-patient
    // search released.
    modGlobal::CloseWhenConfirmed(this, event, [] { return patients::ConfirmExit(); },
                                  {.work = [] { releaseOutpatientSearch(); }});
}

bool frmRePrinting::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the number box runs the search inside a session and is consumed so the dialog
        // does not see it; Enter on the combo opens the number box.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && watched == txtRequestEntry[0]) {
            platform::runInSession([this] { LoadPatientCharges(txtRequestEntry[0]->text()); });
            return true;
        }
        if (enter && watched == cboPatientType) {
            OpenNumberEntry();
            return true;
        }
    }
    // Other keys and widgets take the normal path.
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
