/*
 * Builds the doctor-and-date dialog and runs its doctor look-up. The chosen doctor's code lives in
 * a function-local static outside the dialog. Form_Load and a globals reset clear it, and only
 * LookUpDoctor sets it; the dates go to the shared globals on OK. Both ways to start a look-up,
 * Enter in the code box and the "..." button, go through lookUpShowingFailure, so a failed search
 * becomes a message box instead of an exception in the event loop.
 */
#include "lab/shared/frmDoctorDate.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportfailure.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lab {

using modGlobal::PlaceTwips;
using modGlobal::TwipsToPixels;

namespace {

// The doctor outlives the dialog's window: the launcher reads it after the dialog has unloaded.
QString& chosenDoctor() {
    static QString id;
    // The lambda runs once, on the first call, so the reset hook is registered a single time
    // however often the doctor is read.
    static const bool registered = [] {
        onGlobalsReset([] { id.clear(); });
        return true;
    }();
    (void)registered;
    return id;
}

}  // namespace

frmDoctorDate& frmDoctorDate::instance() {
    return loadedInstance<frmDoctorDate>([] { return new frmDoctorDate(); });
}

QString frmDoctorDate::DoctorID() { return chosenDoctor(); }

frmDoctorDate::frmDoctorDate() {
    setObjectName(QStringLiteral("frmDoctorDate"));
    setWindowTitle(QStringLiteral("Doctor Report"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixels(4500), TwipsToPixels(3030));
    modGlobal::FillBackground(this, Qt::white);

    lblTitle = addTitleStrip(4500, false);

    fraNoTime = new QFrame(this);
    fraNoTime->setObjectName(QStringLiteral("fraNoTime"));
    fraNoTime->setFrameShape(QFrame::StyledPanel);
    PlaceTwips(fraNoTime, 60, 480, 4380, 1920);
    addCaption(fraNoTime, QStringLiteral("Doctor Code "), 150, 1200);
    txtDoctorID = new QLineEdit(fraNoTime);
    txtDoctorID->setObjectName(QStringLiteral("txtDoctorID"));
    PlaceTwips(txtDoctorID, 1380, 120, 1400, 315);
    cmdDoctor = new QPushButton(QStringLiteral("..."), fraNoTime);
    cmdDoctor->setObjectName(QStringLiteral("cmdDoctor"));
    // Kept from becoming the default button when it has focus, so Enter in the dialog is not
    // routed to the look-up button.
    cmdDoctor->setAutoDefault(false);
    PlaceTwips(cmdDoctor, 2820, 120, 400, 315);
    addCaption(fraNoTime, QStringLiteral("Doctor Name"), 540, 1200);
    txtDoctorName = new QLineEdit(fraNoTime);
    txtDoctorName->setObjectName(QStringLiteral("txtDoctorName"));
    txtDoctorName->setReadOnly(true);
    PlaceTwips(txtDoctorName, 1380, 510, 2900, 315);
    addCaption(fraNoTime, QStringLiteral("Start Date"), 930, 1200);
    addCaption(fraNoTime, QStringLiteral("End Date"), 1320, 1200);
    dtStart = addDatePicker(fraNoTime, QStringLiteral("dtStart"), 1380, 900);
    dtEnd = addDatePicker(fraNoTime, QStringLiteral("dtEnd"), 1380, 1290);

    cmdDate = addOkCancel(2000, 2480, [this](int i) { cmdDate_Click(i); });

    txtDoctorID->installEventFilter(this);
    connect(cmdDoctor, &QPushButton::clicked, this, platform::inSession([this] { lookUpShowingFailure(); }));
}

void frmDoctorDate::lookUpShowingFailure() {
    try {
        LookUpDoctor();
    } catch (...) {
        platform::msgBox(modGlobal::ReportFailureText(std::current_exception()), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
    }
}

bool frmDoctorDate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtDoctorID && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            platform::runInSession([this] { lookUpShowingFailure(); });
            // Returning true consumes the key, so the dialog never sees this Enter.
            return true;
        }
    }
    return ReportParameterDialog::eventFilter(watched, event);
}

void frmDoctorDate::Form_Load() {
    chosenDoctor().clear();
    const QDate today = modGlobal::GetServerDate().date();
    dtStart->setDate(today);
    dtEnd->setDate(today);
}

void frmDoctorDate::LookUpDoctor() {
    // Exactly "0" picks all doctors without asking the search component; the name box keeps
    // whatever it showed.
    if (txtDoctorID->text() == QLatin1String("0")) {
        chosenDoctor() = QStringLiteral("0");  // all doctors
        return;
    }
    const QString code = txtDoctorID->text().trimmed();
    const auto& search = G().gobjCodeSearch;
    // A missing search component throws here; lookUpShowingFailure turns that into a message box.
    if (!search) throw std::runtime_error("The code search is not available.");
    search->setSearchMode(true);
    if (search->SearchListing(code, platform::CodeSearch::Doctor)) {
        const platform::Record& doctor = search->DoctorRecord();
        // The code stored and written back to the box is the record's ResultCode, so the box shows
        // the code as the search found it, not as typed.
        chosenDoctor() = doctor.text(QStringLiteral("ResultCode"));
        txtDoctorID->setText(chosenDoctor());
        // The name is shown as last name, comma, first name with no space, e.g. "LAST,FIRST".
        txtDoctorName->setText(doctor.text(QStringLiteral("LastName")) + QLatin1Char(',') +
                               doctor.text(QStringLiteral("FirstName")));
    } else if (search->Cancelled()) {
        platform::msgBox(QStringLiteral("Invalid Doctor!"), platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                         QStringLiteral("Invalid Code"));
    }
}

// OK checks and stores only the dates; the doctor stays where DoctorID reads it. Cancel marks
// gstrStartDate "CANCEL" and closes rejected.
void frmDoctorDate::cmdDate_Click(int index) {
    Globals& g = G();
    if (index == 0) {
        if (!possibleDates({dtStart, dtEnd})) return;
        g.gstrStartDate = vb::ShortDate(dtStart->date());
        g.gstrEndDate = vb::ShortDate(dtEnd->date());
        done(QDialog::Accepted);
    } else {
        g.gstrStartDate = QStringLiteral("CANCEL");
        done(QDialog::Rejected);
    }
}

}  // namespace lab
