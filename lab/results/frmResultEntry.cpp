/*
 * Builds and runs the result entry hand-off window: a header band with the section and stat
 * labels, a two-column grid of request details, and the Enter Result and Exit buttons. The first
 * setExamId or show in a session loads the request: it reads it through the shared request info,
 * fills the labels, looks up the logbook exam id, turns the header light red for STAT, and creates
 * the two result entry components. Enter Result may ask for supervisor clearance, then passes the
 * request to the instrument entry or the plain entry, repaints the worklist and closes. Closing
 * runs Form_Unload, which resets everything so the next request loads afresh.
 */
#include "lab/results/frmResultEntry.h"

#include "lab/results/ResultComponents.h"
#include "lab/results/clsGetPXRequestInfo.h"
#include "lab/results/frmRandomEntry.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <stdexcept>

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lab {

namespace {
// The normal header colour; kLightRed replaces it for STAT requests.
const QColor kDarkBlue(0x00, 0x00, 0x80);   // &H00800000
const QColor kLightRed(0xFF, 0xC0, 0xC0);   // &H00C0C0FF
}  // namespace

frmResultEntry& frmResultEntry::instance() {
    return runWindow<frmResultEntry>([] { return new frmResultEntry(); });
}

frmResultEntry::frmResultEntry() {
    setObjectName(QStringLiteral("frmResultEntry"));
    setWindowTitle(QStringLiteral("Result Entry"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);

    shpHeader = new QFrame(this);
    shpHeader->setObjectName(QStringLiteral("shpHeader"));
    shpHeader->setMinimumHeight(modGlobal::TwipsToPixels(600));
    auto* band = new QHBoxLayout(shpHeader);
    lblHeader0 = new QLabel(QStringLiteral("Section Heading"), shpHeader);
    lblHeader0->setObjectName(QStringLiteral("lblHeader(0)"));
    lblHeader0->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 14, true));
    lblStat = new QLabel(shpHeader);
    lblStat->setObjectName(QStringLiteral("lblStat"));
    lblStat->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 14, true));
    lblStat->setStyleSheet(QStringLiteral("color: #C00000"));
    band->addWidget(lblHeader0, 1);
    band->addWidget(lblStat);
    root->addWidget(shpHeader);
    // Sets the stylesheet so the band is dark blue from the start, before any request is loaded.
    setHeaderColour(kDarkBlue);

    auto* grid = new QGridLayout;
    int row = 0, col = 0;
    // Places caption and value pairs two per grid row. Lab # goes at (0,0), Adm.# at (0,2), Doctor
    // at (1,0), Exam at (1,2), Hosp. # at (2,0), and Age/Sex, through the block below, at (2,2).
    auto field = [&](QLabel*& value, const char* name, const char* caption) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setStyleSheet(QStringLiteral("font-weight: bold"));
        value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(name));
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        value->setMinimumWidth(modGlobal::TwipsToPixels(1800));
        grid->addWidget(label, row, col);
        grid->addWidget(value, row, col + 1);
        if (col == 0) {
            col = 2;
        } else {
            col = 0;
            ++row;
        }
    };
    field(lblRequestNum, "lblRequestNum", "Lab #");
    field(lblIdNum, "lblIdNum", "Adm.#");
    field(lblDoctor, "lblDoctor", "Doctor");
    field(lblExam, "lblExam", "Exam");
    field(lblHospNum, "lblHospNum", "Hosp. #");
    // Age and sex in two labels under one caption.
    {
        auto* label = new QLabel(QStringLiteral("Age/Sex"), this);
        label->setStyleSheet(QStringLiteral("font-weight: bold"));
        auto* pair = new QHBoxLayout;
        for (QLabel** l : {&lblAge, &lblSex}) {
            *l = new QLabel(this);
            (*l)->setFrameShape(QFrame::Panel);
            (*l)->setFrameShadow(QFrame::Sunken);
            pair->addWidget(*l);
        }
        lblAge->setObjectName(QStringLiteral("lblAge"));
        lblSex->setObjectName(QStringLiteral("lblSex"));
        grid->addWidget(label, row, col);
        grid->addLayout(pair, row, col + 1);
        // Moves to the next slot the same way field() does, so Name falls at (3,0).
        col = col == 0 ? 2 : 0;
        if (col == 0) ++row;
    }
    field(lblName, "lblName", "Name");
    field(lblBirthDate, "lblBirthDate", "DOB");
    field(lblRequestDate, "lblRequestDate", "Request Date");
    field(lblCSNum, "lblCSNum", "C.S. #");
    field(lblRoom, "lblRoom", "Room #");
    field(lblStation, "lblStation", "Station");
    field(lblDialysis, "lblDialysis", "Dialysis");
    field(lblTransplant, "lblTransplant", "Transplant");
    root->addLayout(grid);
    // Holds the exam id in a hidden label that no layout holds.
    lblExamID = new QLabel(this);
    lblExamID->setObjectName(QStringLiteral("lblExamID"));
    lblExamID->hide();

    auto* buttons = new QHBoxLayout;
    cmdEnterExam = new QPushButton(QStringLiteral("&Enter Result"), this);
    cmdEnterExam->setObjectName(QStringLiteral("cmdEnterExam"));
    cmdExit = new QPushButton(QStringLiteral("E&xit Window"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    buttons->addStretch(1);
    buttons->addWidget(cmdEnterExam);
    buttons->addWidget(cmdExit);
    root->addLayout(buttons);
    connect(cmdEnterExam, &QPushButton::clicked, this, platform::inSession([this] { cmdEnterExam_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { cmdExit_Click(); }));
    modGlobal::DrawHeaderShadow(this);
}

void frmResultEntry::setHeaderColour(const QColor& colour) {
    m_headerColour = colour;
    // The band's rule makes every label inside it white, lblStat included.
    shpHeader->setStyleSheet(QStringLiteral("QFrame#shpHeader { background: %1; } QLabel { color: white; }").arg(colour.name()));
    // lblStat's own stylesheet is set again after the band's, which keeps the stat text dark red
    // over the band's white.
    lblStat->setStyleSheet(QStringLiteral("color: #C00000"));
}

QColor frmResultEntry::headerColour() const { return m_headerColour; }

void frmResultEntry::setExamId(const QString& examId) {
    // A window loaded for an earlier request and never shown loads again for this one.
    if (m_loaded && !isVisible()) Form_Unload();
    // Form_Load does nothing if the window is already loaded.
    Form_Load();
    // Set after the load, so the caller's exam id replaces the logbook's LabExamID written during
    // LoadRequestHeader.
    lblExamID->setText(examId);
}

void frmResultEntry::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // If setExamId has already loaded the window, this load returns at once.
    if (!event->spontaneous()) platform::runInSession([this] { Form_Load(); });
}

void frmResultEntry::Form_Load() {
    if (m_loaded) return;
    // Marked loaded before reading, so a failed read still counts as loaded until Form_Unload.
    m_loaded = true;
    setHeaderColour(kDarkBlue);
    try {
        LoadRequestHeader();
    } catch (const std::exception& e) {
        // A header that cannot be read is a request that cannot be handed over.
        m_found = false;
        platform::msgBox(results::ErrorText(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
    // Enter Result works only for a request that was found.
    cmdEnterExam->setEnabled(m_found);
    // The components are created even when the request was not found.
    CreateComponents();
}

void frmResultEntry::LoadRequestHeader() {
    // Both flags start false, so an exception part-way through leaves the request unfound and
    // unverified.
    m_found = false;
    m_verified = false;
    clsGetPXRequestInfo& info = gobjPXRequestInfo();
    const bool found = info.GetPatientRequestInfo(m_requestNum);
    // A request the look-up did not find shows no one's header (the record may still hold the
    // previous request's) and is not handed over.
    auto show = [found](QLabel* label, const QString& text) { label->setText(found ? text : QString()); };
    show(lblIdNum, info.IdNum());
    show(lblAge, info.Age());
    show(lblCSNum, info.CSNum());
    show(lblDialysis, info.Dialysis());
    show(lblDoctor, info.Physician());
    show(lblExam, info.ExamName());
    show(lblHospNum, info.HospNum());
    show(lblName, info.PatientName());
    // The Lab # always shows the requested number, found or not.
    lblRequestNum->setText(m_requestNum);
    show(lblRoom, info.RoomID());
    show(lblHeader0, info.LabSection());
    show(lblSex, info.Sex());
    show(lblStat, info.Stat());
    show(lblStation, info.StationID());
    show(lblRequestDate, vb::GeneralDate(info.RequestDate()));
    show(lblTransplant, info.Transplant());
    show(lblBirthDate, info.BirthDate());
    lblExamID->clear();
    if (!found) {
        platform::msgBox(results::RequestNotFoundText(m_requestNum), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QStringLiteral("Result Entry"));
        return;
    }
    m_found = true;
    // A verified request makes Enter Result ask for supervisor clearance.
    m_verified = info.Verified();
    platform::Recordset logbook =
        db().query(QStringLiteral("SELECT * FROM tbLabLogBook WHERE RequestNum = ?"), {vb::Trim(lblRequestNum->text())});
    // Only the first logbook row for the trimmed number is read.
    if (!logbook.eof()) lblExamID->setText(logbook.text(QStringLiteral("LabExamID")));
    // Compared in upper case, so "stat" or "Stat" also turns the header light red.
    if (lblStat->text().toUpper() == QLatin1String("STAT")) setHeaderColour(kLightRed);
}

void frmResultEntry::CreateComponents() {
    // If the first creation throws, neither component is set. cmdEnterExam_Click later raises an
    // error for whichever one it needs.
    try {
        m_entry = results::CreateResultEntry();
        m_instrumentEntry = results::CreateLISResultEntry();
    } catch (const std::exception&) {
        platform::msgBox(QStringLiteral("Please install 'Vantrelle.dll' and 'Ostravelle.dll'."), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
    }
}

void frmResultEntry::cmdEnterExam_Click() {
    try {
        if (!m_found) {
            platform::msgBox(results::RequestNotFoundText(m_requestNum), platform::MsgButtons::OK,
                             platform::MsgIcon::Information, QStringLiteral("Result Entry"));
            close();
            return;
        }
        // The supervisor who clears this hand-off; nobody when no clearance was asked.
        QString supervisor;
        // When no rights object exists, valid stays false and the hand-off is refused like a wrong
        // password.
        if (m_verified) {
            platform::RightsPrompt* rights = G().gobjRights.get();
            bool valid = false;
            if (rights) {
                rights->setPasswordDeptCode(QStringLiteral("3"));
                rights->setPasswordRightCode(QStringLiteral("1"));
                rights->setPasswordtitle(QStringLiteral("Supervisor's Clearance"));
                rights->ShowMain();
                valid = rights->Valid();
            }
            if (!valid) {
                platform::msgBox(QStringLiteral("Access denied!"), platform::MsgButtons::OK, platform::MsgIcon::Information,
                                 QStringLiteral("Unauthorized user"));
                // Even a refused hand-off repaints the worklist before this window closes.
                frmRandomEntry::RepaintIfOpen();
                close();
                return;
            }
            // Only the instrument entry below receives this supervisor code; the plain entry is
            // given none.
            supervisor = rights->Employeecode();
        }
        const QString number = vb::Trim(lblRequestNum->text());
        platform::Recordset instrument = db().call(QStringLiteral("LABORATORY..Lab_CheckInstrumentExam"), {number});
        const QString employee = currentUser().Employeecode();
        // Any row from the instrument check sends the request to the instrument entry.
        if (instrument.recordCount() > 0) {
            // A component that failed to load becomes an exception, which the handler below
            // reports before closing the window.
            if (!m_instrumentEntry) throw std::runtime_error("Object variable or With block variable not set");
            m_instrumentEntry->setSupervisorId(supervisor);
            m_instrumentEntry->setEmployeecode(employee);
            m_instrumentEntry->setEmployeeName(modGlobal::GetMedTechName());
            m_instrumentEntry->setEditMode(m_editMode);
            m_instrumentEntry->setEntryMode(m_entryMode);
            m_instrumentEntry->setClerk(G().gblnClerk);
            m_instrumentEntry->Show_ResultEntry(lblRequestNum->text());
        } else {
            if (!m_entry) throw std::runtime_error("Object variable or With block variable not set");
            m_entry->setEmployeecode(employee);
            m_entry->setEmployeeName(modGlobal::GetMedTechName());
            m_entry->setEditMode(m_editMode);
            m_entry->setEntryMode(m_entryMode);
            m_entry->setClerk(G().gblnClerk);
            // Only the plain entry gets the can-verify setting.
            m_entry->setCanVerify(G().gblnCanVerify);
            m_entry->Show_ResultEntry(lblRequestNum->text());
        }
        frmRandomEntry::RepaintIfOpen();
        // Reached only after the entry component's Show_ResultEntry returns, so the worklist
        // repaints before this window closes.
        close();
    } catch (const std::exception& e) {
        platform::msgBox(results::ErrorText(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        close();
    }
}

void frmResultEntry::cmdExit_Click() { close(); }

void frmResultEntry::Form_Unload() {
    // Drops both components and the shared request info; clearing m_loaded lets the next setExamId
    // or show load again.
    m_entry.reset();
    m_instrumentEntry.reset();
    releasePXRequestInfo();
    m_loaded = false;
    m_found = false;
    m_verified = false;
}

void frmResultEntry::done(int result) {
    // Unloads before the dialog finishes closing. close() from the buttons and handlers reaches
    // here through the dialog's reject.
    platform::runInSession([this] { Form_Unload(); });
    QDialog::done(result);
}

}  // namespace lab
