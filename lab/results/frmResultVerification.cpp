/*
 * Lists the exams of the current section whose results wait for verification between the global
 * start and end dates, and hands the chosen one to the result-entry component in verify mode. The
 * single window creates that component once, on its first show requested by the program
 * (Form_Load), and every such show rebuilds and refills the grid (Form_Activate, then
 * LoadExamsToVerify). Choosing a row by double-click or Enter swaps the list for the request's
 * header (ShowRequestHeader), opens the component for that request number, then restores the list
 * and reads it again. Closing releases the component and clears the loaded flag, so the next show
 * creates it anew, and an empty list closes the window by itself.
 */
#include "lab/results/frmResultVerification.h"

#include "lab/results/ResultComponents.h"
#include "lab/results/clsGetPXRequestInfo.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lab {

namespace {
const QColor kVerifyDarkBlue(0x00, 0x00, 0x80);
const QColor kVerifyLightRed(0xFF, 0xC0, 0xC0);
// Shown when creating the component fails, and again each time a row is chosen while the component
// is absent.
const char* const kVerifyMissing = "Please install 'Vantrelle.dll'.";
}  // namespace

// The constructor is private, so this is the only way to reach the window.
frmResultVerification& frmResultVerification::instance() {
    return runWindow<frmResultVerification>([] { return new frmResultVerification(); });
}

frmResultVerification::frmResultVerification() {
    setObjectName(QStringLiteral("frmResultVerification"));
    setWindowTitle(QStringLiteral("Verification"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // From top to bottom: the header band, the demographics frame (hidden until a request is
    // chosen), then the list group, which takes any extra height.
    auto* root = new QVBoxLayout(this);
    shpHeader = new QFrame(this);
    shpHeader->setObjectName(QStringLiteral("shpHeader"));
    auto* band = new QHBoxLayout(shpHeader);
    lblHeader0 = new QLabel(QStringLiteral("Laboratory Result Verification"), shpHeader);
    lblHeader0->setObjectName(QStringLiteral("lblHeader(0)"));
    lblHeader0->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 14, true));
    lblStat = new QLabel(shpHeader);
    lblStat->setObjectName(QStringLiteral("lblStat"));
    lblStat->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 14, true));
    lblStat->hide();
    band->addWidget(lblHeader0, 1);
    band->addWidget(lblStat);
    root->addWidget(shpHeader);
    // Starts dark blue; ShowRequestHeader recolours the band for each request it shows.
    setHeaderColour(kVerifyDarkBlue);

    fraPatientDemo = new QFrame(this);
    fraPatientDemo->setObjectName(QStringLiteral("fraPatientDemo"));
    auto* grid = new QGridLayout(fraPatientDemo);
    // Counts the fields placed so far. Each field goes into row n/2, its caption and value in
    // columns 0 and 1 when n is even and in 2 and 3 when n is odd. For example Exam, the fourth
    // field (n=3), lands in row 1 with its caption in column 2 and its value in column 3.
    int n = 0;
    auto field = [&](QLabel*& value, const char* name, const char* caption) {
        auto* label = new QLabel(QString::fromLatin1(caption), fraPatientDemo);
        label->setStyleSheet(QStringLiteral("font-weight: bold"));
        value = new QLabel(fraPatientDemo);
        value->setObjectName(QString::fromLatin1(name));
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        grid->addWidget(label, n / 2, (n % 2) * 2);
        grid->addWidget(value, n / 2, (n % 2) * 2 + 1);
        ++n;
    };
    field(lblRequestNum, "lblRequestNum", "Lab #");
    field(lblIdNum, "lblIdNum", "Adm.#");
    field(lblDoctor, "lblDoctor", "Doctor");
    field(lblExam, "lblExam", "Exam");
    field(lblHospNum, "lblHospNum", "Hosp. #");
    field(lblAge, "lblAge", "Age");
    field(lblName, "lblName", "Name");
    field(lblSex, "lblSex", "Sex");
    field(lblRequestDate, "lblRequestDate", "Request Date");
    field(lblCSNum, "lblCSNum", "C.S. #");
    field(lblRoom, "lblRoom", "Room #");
    field(lblStation, "lblStation", "Station");
    field(lblTransplant, "lblTransplant", "Transplant");
    field(lblDialysis, "lblDialysis", "Dialysis");
    fraPatientDemo->hide();
    root->addWidget(fraPatientDemo);

    fraList = new QGroupBox(QStringLiteral("List of Exams to be verified"), this);
    fraList->setObjectName(QStringLiteral("fraList"));
    auto* listLayout = new QVBoxLayout(fraList);
    grdResults = new QTreeWidget(fraList);
    grdResults->setObjectName(QStringLiteral("grdResults"));
    grdResults->setRootIsDecorated(false);
    grdResults->setUniformRowHeights(true);
    // Lets Enter on the grid start the same verification as a double-click (see eventFilter).
    grdResults->installEventFilter(this);
    listLayout->addWidget(grdResults);
    cmdExit = new QPushButton(QStringLiteral("E&xit Window"), fraList);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Keeps the button from becoming the dialog's default when it has focus, so it does not catch
    // Enter.
    cmdExit->setAutoDefault(false);
    listLayout->addWidget(cmdExit, 0, Qt::AlignRight);
    root->addWidget(fraList, 1);
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { close(); }));
    connect(grdResults, &QTreeWidget::itemDoubleClicked, this, platform::inSession([this] { grdResults_DblClick(); }));
    modGlobal::DrawHeaderShadow(this);
    resize(modGlobal::TwipsToPixels(14500), modGlobal::TwipsToPixels(7000));
}

void frmResultVerification::setHeaderColour(const QColor& colour) {
    m_headerColour = colour;
    shpHeader->setStyleSheet(QStringLiteral("QFrame#shpHeader { background: %1; } QLabel { color: white; }").arg(colour.name()));
}

void frmResultVerification::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shows that come from the window system, such as a restore from minimised, do nothing more.
    // Only a show requested by the program loads the window and refills the list.
    if (event->spontaneous()) return;
    platform::runInSession([this] {
        Form_Load();
        Form_Activate();
    });
}

void frmResultVerification::Form_Load() {
    // Ensures the component is created only once per opening; done() clears the flag.
    if (m_loaded) return;
    m_loaded = true;
    try {
        m_entry = results::CreateResultEntry();
    } catch (const std::exception&) {
        // On failure the window still opens with no component, and grdResults_DblClick repeats
        // this message each time a row is chosen.
        platform::msgBox(QString::fromLatin1(kVerifyMissing), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
    move(0, 0);
}

void frmResultVerification::Form_Activate() {
    // Headers and widths are rebuilt on every show. The grid stays disabled until
    // LoadExamsToVerify finds rows, so a double-click or Enter on an empty or failed list does
    // nothing.
    grdResults->clear();
    grdResults->setHeaderLabels({QStringLiteral("Hosp.#"), QStringLiteral("Patient Name"), QStringLiteral("Adm.#"),
                                 QStringLiteral("Code"), QStringLiteral("LabExam"), QStringLiteral("RequestNum"),
                                 QStringLiteral("ResultDate"), QStringLiteral("FormType"), QStringLiteral("Acc.#")});
    // Widths are given in twips and converted to pixels, one for each of the nine columns that
    // LoadExamsToVerify fills.
    const int widths[] = {1300, 3000, 1300, 800, 3000, 1800, 1800, 1000, 1000};
    for (int i = 0; i < 9; ++i) grdResults->setColumnWidth(i, modGlobal::TwipsToPixels(widths[i]));
    grdResults->setEnabled(false);
    try {
        LoadExamsToVerify();
    } catch (const std::exception& e) {
        platform::msgBox(results::ErrorText(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
}

void frmResultVerification::LoadExamsToVerify() {
    const auto& g = G();
    // The procedure takes the start date, end date and section id from the globals.
    platform::Recordset rows = db().call(QStringLiteral("Lab_ResultEntryDLL_Verification"),
                                         {g.gstrStartDate, g.gstrEndDate, g.gstrSectionID});
    // This also runs after each verification, so when the last exam is verified the message
    // appears and the window closes; closing also releases the component.
    if (rows.eof()) {
        grdResults->clear();
        platform::msgBox(QStringLiteral("There are no exams to be verified!"), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QStringLiteral("Verification"));
        close();
        return;
    }
    grdResults->setEnabled(true);
    grdResults->clear();
    // These are database column names, which differ from the grid captions. Index c fills grid
    // column c, so column 5 holds the RequestNum that grdResults_DblClick reads.
    static const char* const columns[] = {"Hosp.#", "patient name", "Adm.#", "Code", "LabExam",
                                          "RequestNum", "Result Date", "FormType", "Accession #"};
    for (; !rows.eof(); rows.moveNext()) {
        auto* item = new QTreeWidgetItem(grdResults);
        // Each cell on its own: a missing or null column leaves only its cell empty.
        for (int c = 0; c < 9; ++c) {
            try {
                item->setText(c, rows.text(QString::fromLatin1(columns[c])));
            } catch (const platform::DatabaseError&) {
            }
        }
    }
    // The first row is selected so that Enter or a double-click works at once.
    grdResults->setCurrentItem(grdResults->topLevelItem(0));
    grdResults->setFocus();
}

// When the look-up misses, no label changes. When it finds the request, all the labels are filled,
// the band is coloured, and the list is swapped for the header frame.
bool frmResultVerification::ShowRequestHeader(const QString& requestNumber) {
    clsGetPXRequestInfo& info = gobjPXRequestInfo();
    if (!info.GetPatientRequestInfo(requestNumber)) return false;
    lblIdNum->setText(info.IdNum());
    lblAge->setText(info.Age());
    lblCSNum->setText(info.CSNum());
    lblDialysis->setText(info.Dialysis());
    lblDoctor->setText(info.Physician());
    lblExam->setText(info.ExamName());
    lblHospNum->setText(info.HospNum());
    lblName->setText(info.PatientName());
    lblRequestNum->setText(requestNumber);
    lblRoom->setText(info.RoomID());
    lblSex->setText(info.Sex());
    lblStat->setText(info.Stat());
    lblStation->setText(info.StationID());
    lblRequestDate->setText(vb::GeneralDate(info.RequestDate()));
    lblTransplant->setText(info.Transplant());
    // The check ignores case: "stat" or "Stat" gives light red, and anything else, including empty
    // text, gives dark blue.
    setHeaderColour(info.Stat().toUpper() == QLatin1String("STAT") ? kVerifyLightRed : kVerifyDarkBlue);
    lblStat->show();
    fraPatientDemo->show();
    fraList->hide();
    return true;
}

void frmResultVerification::ShowList() {
    lblStat->hide();
    fraPatientDemo->hide();
    fraList->show();
}

void frmResultVerification::grdResults_DblClick() {
    QTreeWidgetItem* item = grdResults->currentItem();
    // Nothing happens with no current row or while the grid is disabled, that is, when the list
    // was empty or its read failed.
    if (!item || !grdResults->isEnabled()) return;
    const QString number = item->text(5);
    try {
        if (!m_entry) {
            platform::msgBox(QString::fromLatin1(kVerifyMissing), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
            return;
        }
        if (!ShowRequestHeader(number)) {
            // Gone since the list was read (cancelled, or verified elsewhere): say so and read the list again.
            platform::msgBox(results::RequestNotFoundText(number), platform::MsgButtons::OK, platform::MsgIcon::Information,
                             QStringLiteral("Verification"));
            LoadExamsToVerify();
            return;
        }
        // The component is set up before each hand-off: the current user's code and med-tech name,
        // edit and verify mode, and the clerk flag from the globals.
        m_entry->setEmployeecode(currentUser().Employeecode());
        m_entry->setEmployeeName(modGlobal::GetMedTechName());
        m_entry->setEditMode(true);
        m_entry->setClerk(G().gblnClerk);
        m_entry->setVerifyMode(true);
        m_entry->Show_ResultEntry(number, 0);
        // After the call returns, the header is swapped back for the list and the list is read
        // again, which may close the window when nothing is left.
        ShowList();
        LoadExamsToVerify();
    } catch (const std::exception& e) {
        // Restoring the list first keeps the window from staying on the header after an error.
        ShowList();
        platform::msgBox(results::ErrorText(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
}

bool frmResultVerification::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdResults && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            platform::runInSession([this] { grdResults_DblClick(); });
            // Returning true consumes the key, so the dialog does not also act on the Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmResultVerification::done(int result) {
    // Releasing the component and clearing the flag makes the next show create it again. ShowList
    // makes a window closed while showing a header reopen on the list.
    m_entry.reset();
    m_loaded = false;
    platform::runInSession([this] { ShowList(); });
    QDialog::done(result);
}

}  // namespace lab
