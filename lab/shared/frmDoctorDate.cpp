#include "lab/shared/frmDoctorDate.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportfailure.h"
#include "lab/shared/reportwidgets.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lab {

using modGlobal::PlaceTwips;
using modGlobal::TwipsToPixels;

namespace {

frmDoctorDate*& doctorDateInstance() {
    static frmDoctorDate* p = nullptr;
    return p;
}

QString& chosenDoctor() {
    static QString id;
    return id;
}

QLabel* doctorCaption(QWidget* parent, const QString& text, int top) {
    auto* l = new QLabel(text, parent);
    l->setFont(modGlobal::ReportFont(QStringLiteral("Tahoma"), 8.25, true));
    PlaceTwips(l, 120, top, 1200, 285);
    return l;
}

}  // namespace

frmDoctorDate& frmDoctorDate::instance() {
    frmDoctorDate*& p = doctorDateInstance();
    if (p && p->m_unloaded) {
        delete p;
        p = nullptr;
    }
    if (!p) {
        static const bool registered = [] {
            onGlobalsReset([] {
                delete doctorDateInstance();
                doctorDateInstance() = nullptr;
                chosenDoctor().clear();
            });
            return true;
        }();
        (void)registered;
        auto* form = new frmDoctorDate();
        try {
            form->Form_Load();
        } catch (...) {
            delete form;
            throw;
        }
        p = form;
    }
    return *p;
}

QString frmDoctorDate::DoctorID() { return chosenDoctor(); }

frmDoctorDate::frmDoctorDate() : QDialog(nullptr) {
    setObjectName(QStringLiteral("frmDoctorDate"));
    setWindowTitle(QStringLiteral("Doctor Report"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixels(4500), TwipsToPixels(3030));
    modGlobal::FillBackground(this, Qt::white);

    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("shpTitle"));
    modGlobal::FillBackground(strip, QColor(0xC6, 0xE2, 0xFF));
    PlaceTwips(strip, 0, 0, 4500, 450);
    lblTitle = new QLabel(QStringLiteral("Report Date"), strip);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 9.75, true));
    PlaceTwips(lblTitle, 200, 90, 4200, 285);

    fraNoTime = new QFrame(this);
    fraNoTime->setObjectName(QStringLiteral("fraNoTime"));
    fraNoTime->setFrameShape(QFrame::StyledPanel);
    PlaceTwips(fraNoTime, 60, 480, 4380, 1920);
    doctorCaption(fraNoTime, QStringLiteral("Doctor Code "), 150);
    txtDoctorID = new QLineEdit(fraNoTime);
    txtDoctorID->setObjectName(QStringLiteral("txtDoctorID"));
    PlaceTwips(txtDoctorID, 1380, 120, 1400, 315);
    cmdDoctor = new QPushButton(QStringLiteral("..."), fraNoTime);
    cmdDoctor->setObjectName(QStringLiteral("cmdDoctor"));
    cmdDoctor->setAutoDefault(false);
    PlaceTwips(cmdDoctor, 2820, 120, 400, 315);
    doctorCaption(fraNoTime, QStringLiteral("Doctor Name"), 540);
    txtDoctorName = new QLineEdit(fraNoTime);
    txtDoctorName->setObjectName(QStringLiteral("txtDoctorName"));
    txtDoctorName->setReadOnly(true);
    PlaceTwips(txtDoctorName, 1380, 510, 2900, 315);
    doctorCaption(fraNoTime, QStringLiteral("Start Date"), 930);
    doctorCaption(fraNoTime, QStringLiteral("End Date"), 1320);
    dtStart = new QDateEdit(fraNoTime);
    dtStart->setObjectName(QStringLiteral("dtStart"));
    dtEnd = new QDateEdit(fraNoTime);
    dtEnd->setObjectName(QStringLiteral("dtEnd"));
    for (QDateEdit* d : {dtStart, dtEnd}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }
    PlaceTwips(dtStart, 1380, 900, 2100, 315);
    PlaceTwips(dtEnd, 1380, 1290, 2100, 315);

    const QStringList captions{QStringLiteral("&Ok"), QStringLiteral("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(captions[i], this);
        b->setObjectName(QStringLiteral("cmdDate(%1)").arg(i));
        b->setFlat(true);
        b->setAutoDefault(false);
        PlaceTwips(b, 2000 + i * 1200, 2480, 1100, 375);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdDate_Click(i); });
        cmdDate[i] = b;
    }

    // The look-up is the user's action: its failure is shown, never thrown into the event loop.
    auto lookUp = [this] {
        try {
            LookUpDoctor();
        } catch (...) {
            platform::msgBox(modGlobal::ReportFailureText(std::current_exception()), platform::MsgButtons::OK,
                             platform::MsgIcon::Exclamation);
        }
    };
    connect(txtDoctorID, &QLineEdit::returnPressed, this, lookUp);
    connect(cmdDoctor, &QPushButton::clicked, this, lookUp);
}

void frmDoctorDate::Form_Load() {
    chosenDoctor().clear();
    const QDate today = modGlobal::GetServerDate().date();
    dtStart->setDate(today);
    dtEnd->setDate(today);
}

void frmDoctorDate::LookUpDoctor() {
    if (txtDoctorID->text() == QLatin1String("0")) {
        chosenDoctor() = QStringLiteral("0");  // all doctors
        return;
    }
    const QString code = txtDoctorID->text().trimmed();
    const auto& search = G().gobjCodeSearch;
    if (!search) throw std::runtime_error("The code search is not available.");
    search->setSearchMode(true);
    if (search->SearchListing(code, platform::CodeSearch::Doctor)) {
        const platform::Record& doctor = search->DoctorRecord();
        chosenDoctor() = doctor.text(QStringLiteral("ResultCode"));
        txtDoctorID->setText(chosenDoctor());
        txtDoctorName->setText(doctor.text(QStringLiteral("LastName")) + QLatin1Char(',') +
                               doctor.text(QStringLiteral("FirstName")));
    } else if (search->Cancelled()) {
        platform::msgBox(QStringLiteral("Invalid Doctor!"), platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                         QStringLiteral("Invalid Code"));
    }
}

void frmDoctorDate::cmdDate_Click(int index) {
    Globals& g = G();
    if (index == 0) {
        g.gstrStartDate = vb::ShortDate(dtStart->date());
        g.gstrEndDate = vb::ShortDate(dtEnd->date());
        unload(QDialog::Accepted);
    } else {
        g.gstrStartDate = QStringLiteral("CANCEL");
        unload(QDialog::Rejected);
    }
}

void frmDoctorDate::unload(int result) {
    m_unloaded = true;
    done(result);
}

void frmDoctorDate::reject() {
    if (!m_unloaded) cmdDate_Click(1);
}

void frmDoctorDate::closeEvent(QCloseEvent* event) {
    if (!m_unloaded) cmdDate_Click(1);
    event->accept();
}

}  // namespace lab
