/*
 * Enters and prints histopath request forms of three kinds, cytology, surgical pathology and renal
 * biopsy, for one patient at a time. The patient type list decides how Enter in the ID box looks
 * the patient up, which fills the read-only patient band. The form type list shows one of three
 * stacked panels, and the visible panel decides what Save and Print stores. A save takes a new
 * control number in the form's own transaction, unless Control No. holds a form chosen through the
 * picker (Enter there, edit mode only); m_chosen keeps that number per type. resetControls gives
 * every load its starting state, and closing drops the loaded records.
 */
#include "lab/results/histopath/frmCytology.h"

#include "lab/patients/clsGetPatientInfo.h"
#include "lab/patients/clsOutpatientSearch.h"
#include "lab/patients/clsPatientSearch.h"
#include "lab/patients/patients.h"
#include "lab/results/histopath/clsSearchRequests.h"
#include "lab/results/histopath/frmSearchRequests.h"
#include "lab/shared/datebox.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/vb.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <stdexcept>

namespace lab {
namespace {

// A stored date at or before the server's lowest date stands for none: the box shows it empty.
const QDateTime kNoDate(QDate(1753, 1, 1), QTime(0, 0));

// Every picker allows an empty value, so a form stored with no date can show a blank box; withTime
// is set only for the surgical operation date.
DateBox* datePicker(QWidget* parent, const char* name, bool withTime) {
    auto* picker = new DateBox(parent, withTime ? DateBox::Kind::DateTime : DateBox::Kind::Date);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setEmptyAllowed(true);
    return picker;
}

// DateArgument reads an invalid value from here as no date and sends an empty text.
QDateTime pickedValue(const DateBox* picker) { return picker->dateTime(); }

void setPicked(DateBox* picker, const QDateTime& value) {
    // Anything invalid, or at or before kNoDate, shows empty. The record's zero date, 12/30/1899
    // midnight, and the null date of a missing stored value both come out blank. So does 1/1/1753
    // 00:00 itself, since the test asks for a strictly later value.
    picker->setDateTime(value.isValid() && value > kNoDate ? value : QDateTime());
}

// The boxes never accept rich text, so this is the text as typed, line breaks included.
QString plain(const QTextEdit* box) { return box->toPlainText(); }

// The save could not take a control number: nothing was stored.
class NoControlNumber : public std::runtime_error {
public:
    // Thrown by TakeControlNumber inside a save's transaction; the save's catch shows this text
    // through what() and puts Control No. back.
    NoControlNumber()
        : std::runtime_error("No control number was given for this request form, so it was not saved. "
                             "Please try again; if it happens again, ask the system administrator to set up the "
                             "histopathology control numbers.") {}
};

// Their order is the list's index, which is also the type code sent to the search ("0" to "2") and
// the slot in m_chosen.
const char* const kFormTypes[] = {"Cytology Examination Request", "Surgical Pathology Consultation Request",
                                  "Request For Renal Biopsy Consultation"};

}  // namespace

frmCytology& frmCytology::instance() {
    return runWindow<frmCytology>([] { return new frmCytology(); });
}

QTextEdit* frmCytology::textBox(QWidget* parent, const char* name) {
    auto* box = new QTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAcceptRichText(false);
    // Tab leaves the box instead of being typed into it, so the keyboard can move on through the
    // many multi-line boxes.
    box->setTabChangesFocus(true);
    box->setMinimumHeight(40);
    modGlobal::InstallApostropheToBacktick(box);
    return box;
}

frmCytology::frmCytology() {
    setObjectName(QStringLiteral("frmCytology"));
    setWindowTitle(QStringLiteral(" "));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);

    // The header band: the title with its shadow and a picture.
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("fraHeader"));
    modGlobal::FillBackground(band, QColor(4, 134, 183));
    auto* bl = new QHBoxLayout(band);
    auto* header = new QLabel(QStringLiteral("Histopath Request Form Entry"), band);
    header->setObjectName(QStringLiteral("lblHeader(0)"));
    header->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 18, true));
    QPalette navy = header->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    header->setPalette(navy);
    auto* picture = new QLabel(band);
    picture->setObjectName(QStringLiteral("imgHeader"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    bl->addWidget(header, 1);
    bl->addWidget(picture);
    root->addWidget(band);

    // Form type, patient type and the ID box.
    auto* choice = new QGridLayout;
    cboFormType = new QComboBox(this);
    cboFormType->setObjectName(QStringLiteral("cboFormType"));
    cboPatientType = new QComboBox(this);
    cboPatientType->setObjectName(QStringLiteral("cboPatientType"));
    txtIdNum = new QLineEdit(this);
    txtIdNum->setObjectName(QStringLiteral("txtIdNum"));
    choice->addWidget(new QLabel(QStringLiteral("Form Type"), this), 0, 0);
    choice->addWidget(cboFormType, 0, 1, 1, 3);
    choice->addWidget(new QLabel(QStringLiteral("Patient Type"), this), 1, 0);
    choice->addWidget(cboPatientType, 1, 1);
    choice->addWidget(new QLabel(QStringLiteral("Adm. No. / Last Name"), this), 1, 2);
    choice->addWidget(txtIdNum, 1, 3);
    choice->setColumnStretch(1, 1);
    choice->setColumnStretch(3, 1);
    root->addLayout(choice);

    // The band and the panels must exist before the key and signal wiring below, which reaches
    // their boxes (txtdrID, txtControlNum, PreCytology, txtSpecimen, sstbRenal).
    root->addWidget(buildPatientBand());

    // The three panels share one place; one of them shows.
    auto* panels = new QGridLayout;
    // All three panels sit in the same cell. ShowFormPanel shows one of them, and the save and
    // ControlNumberIsChosen tell the form type by which panel is not hidden.
    panels->addWidget(buildCytologyPanel(), 0, 0);
    panels->addWidget(buildSurgicalPanel(), 0, 0);
    panels->addWidget(buildRenalPanel(), 0, 0);
    root->addLayout(panels, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdSave = new QPushButton(QStringLiteral("Save and Print"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // With auto-default off, Enter in a line box that the filter does not take cannot press Save
    // and Print.
    for (QPushButton* b : {cmdSave, cmdClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    // Keys: Enter moves on from the lists, the check box and the specimen; Enter in the ID, physician
    // and control number boxes runs their look-ups. Typed apostrophes become backticks everywhere.
    for (QObject* o : std::initializer_list<QObject*>{cboFormType, cboPatientType, PreCytology, txtSpecimen, txtIdNum,
                                                      txtdrID, txtControlNum})
        o->installEventFilter(this);
    // The filter installed just above sends Enter from those boxes to eventFilter. This loop gives
    // the line boxes the apostrophe-to-backtick typing that the text boxes already get from
    // textBox.
    for (QLineEdit* e : {txtIdNum, txtHospNum, txtRoom, txtControlNum, txtName, txtWard, txtdrID, txtDRName, txtCompany,
                         txtAge, txtSex})
        modGlobal::InstallApostropheToBacktick(e);
    // Both boxes take typed numbers for look-ups. Letters go upper case, and gaining focus selects
    // the whole text, so a new number replaces the old one.
    for (QLineEdit* e : {txtIdNum, txtControlNum}) {
        modGlobal::InstallUpperCaseTyping(e);
        modGlobal::InstallSelectAllOnFocus(e);
    }

    connect(cboFormType, &QComboBox::currentIndexChanged, this, platform::inSession([this] { cboFormType_Click(); }));
    connect(cboPatientType, &QComboBox::currentIndexChanged, this,
            platform::inSession([this] { cboPatientType_Click(); }));
    connect(txtIdNum, &QLineEdit::textChanged, this, platform::inSession([this] { txtIdNum_Change(); }));
    connect(txtHospNum, &QLineEdit::textChanged, this, platform::inSession([this] { txtHospNum_Change(); }));
    connect(txtdrID, &QLineEdit::textChanged, this, platform::inSession([this] { txtdrID_Change(); }));
    connect(PreCytology, &QCheckBox::toggled, this, platform::inSession([this] { PreCytology_Click(); }));
    connect(sstbRenal, &QTabWidget::currentChanged, this,
            platform::inSession([this](int index) { sstbRenal_Click(index); }));
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, platform::inSession([this] { cmdClose_Click(); }));

    modGlobal::DrawHeaderShadow(this);
    // resetControls clears with the list signals blocked, so no handler runs before Form_Load
    // fills the lists on the first showing.
    resetControls();
    // The window is at least 11000 by 9000 twips, converted to pixels, or the layout's own size
    // hint where that is larger.
    resize(std::max(modGlobal::TwipsToPixels(11000), sizeHint().width()), std::max(modGlobal::TwipsToPixels(9000), sizeHint().height()));
}

QWidget* frmCytology::buildPatientBand() {
    auto* band = new QGroupBox(this);
    band->setObjectName(QStringLiteral("fraPatient"));
    auto* grid = new QGridLayout(band);
    // Puts the caption in column col and the box in col + 1, spanning span columns; a null caption
    // adds no label.
    auto box = [&](QLineEdit*& edit, const char* name, const char* caption, int row, int col, int span = 1) {
        edit = new QLineEdit(band);
        edit->setObjectName(QString::fromLatin1(name));
        if (caption) grid->addWidget(new QLabel(QString::fromLatin1(caption), band), row, col);
        grid->addWidget(edit, row, col + 1, 1, span);
    };
    box(txtHospNum, "txtHospNum", "Hosp. No.", 0, 0);
    box(txtRoom, "txtRoom", "Room", 0, 2);
    box(txtControlNum, "txtControlNum", "Control No.", 0, 4);
    box(txtName, "txtName", "Patient", 1, 0, 3);
    box(txtWard, "txtWard", "Ward", 1, 4);
    box(txtdrID, "txtdrID", "Physician", 2, 0);
    // The physician's name has no caption of its own and sits beside the physician code, across
    // two columns.
    txtDRName = new QLineEdit(band);
    txtDRName->setObjectName(QStringLiteral("txtDRName"));
    grid->addWidget(txtDRName, 2, 2, 1, 2);
    box(txtCompany, "txtCompany", "Company", 3, 0, 3);
    box(txtAge, "txtAge", "Age", 2, 4);
    box(txtSex, "txtSex", "Sex", 3, 4);
    // The band only shows what a look-up found, so these boxes are read-only and disabled.
    // txtdrID_Change opens txtDRName again when the code is "0".
    for (QLineEdit* e : {txtHospNum, txtRoom, txtName, txtWard, txtdrID, txtDRName, txtCompany, txtAge, txtSex}) {
        e->setReadOnly(true);
        e->setEnabled(false);
    }
    // Control No. stays editable but disabled; Form_Load enables it only in edit mode.
    txtControlNum->setEnabled(false);
    return band;
}

QGroupBox* frmCytology::buildCytologyPanel() {
    fraCytology = new QGroupBox(this);
    fraCytology->setObjectName(QStringLiteral("fraCytology"));
    auto* grid = new QGridLayout(fraCytology);
    int row = 0;
    // row is shared by every call, so each box takes the next row, and the pre-cytology check and
    // date then take the row after Remarks.
    auto add = [&](QTextEdit*& box, const char* name, const char* caption) {
        box = textBox(fraCytology, name);
        grid->addWidget(new QLabel(QString::fromLatin1(caption), fraCytology), row, 0, Qt::AlignTop);
        grid->addWidget(box, row++, 1, 1, 3);
    };
    add(txtSpecimen, "txtSpecimen", "Specimen:");
    add(txtHistory, "txtHistory", "Brief Clinical History:");
    add(txtXRFindings, "txtXRFindings", "X-Ray Findings:");
    add(txtImpression, "txtImpression", "Clinical Impression:");
    add(txtRemarks, "txtRemarks", "Remarks :");
    PreCytology = new QCheckBox(QStringLiteral("Previous Cytology"), fraCytology);
    PreCytology->setObjectName(QStringLiteral("PreCytology"));
    // Date only, and disabled until the check is ticked (PreCytology_Click, resetControls).
    dtpPreCytology = datePicker(fraCytology, "dtpPreCytology", false);
    grid->addWidget(PreCytology, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Date:"), fraCytology), row, 2, Qt::AlignRight);
    grid->addWidget(dtpPreCytology, row, 3);
    grid->setColumnStretch(1, 1);
    return fraCytology;
}

QGroupBox* frmCytology::buildSurgicalPanel() {
    fraSurgical = new QGroupBox(this);
    fraSurgical->setObjectName(QStringLiteral("fraSurgical"));
    auto* outer = new QVBoxLayout(fraSurgical);
    SSTab1 = new QTabWidget(fraSurgical);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(SSTab1);
    auto page = [&](const QString& caption) {
        auto* w = new QWidget(SSTab1);
        SSTab1->addTab(w, caption);
        return new QGridLayout(w);
    };
    auto add = [&](QGridLayout* grid, QTextEdit*& box, const char* name, const QString& caption, int row) {
        box = textBox(grid->parentWidget(), name);
        if (!caption.isEmpty()) grid->addWidget(new QLabel(caption, grid->parentWidget()), row, 0, Qt::AlignTop);
        grid->addWidget(box, row, 1);
        grid->setColumnStretch(1, 1);
    };
    QGridLayout* p1 = page(QStringLiteral("Page &1"));
    add(p1, txtTissue, "txtTissue", QStringLiteral("Source of Tissue"), 0);
    add(p1, txtOperationType, "txtOperationType", QStringLiteral("Type of Operation"), 1);
    add(p1, txtOperationFindings, "txtOperationFindings", QStringLiteral("Findings of Operation"), 2);
    add(p1, txtPreOperation, "txtPreOperation", QStringLiteral("Previous Operation/s"), 3);
    // The only picker with a time; Form_Load fills it with the server's date, so a new surgical
    // form starts dated.
    dtpDateOfOperation = datePicker(p1->parentWidget(), "dtpDateOfOperation", true);
    p1->addWidget(new QLabel(QStringLiteral("Date"), p1->parentWidget()), 4, 0);
    p1->addWidget(dtpDateOfOperation, 4, 1, Qt::AlignLeft);
    QGridLayout* p2 = page(QStringLiteral("Page &2"));
    add(p2, txtPastDiseases, "txtPastDiseases",
        QStringLiteral("Pertinet Clinical Data(Past dieseases, Present\n illness, and duration):"), 0);
    add(p2, txtPrexDate, "txtPrexDate", QStringLiteral("Previous Radiation therapy and dates:"), 1);
    add(p2, txtMenstrualHistory, "txtMenstrualHistory", QStringLiteral("Menstrual History:"), 2);
    add(p2, txtClinicalDiag, "txtClinicalDiag", QStringLiteral("Clinical Diagnosis:"), 3);
    QGridLayout* p3 = page(QStringLiteral("Any questions desired to be answered by pathological examination:"));
    add(p3, txtQuestions, "txtQuestions", QString(), 0);
    return fraSurgical;
}

QGroupBox* frmCytology::buildRenalPanel() {
    fraRenalBiopsy = new QGroupBox(this);
    fraRenalBiopsy->setObjectName(QStringLiteral("fraRenalBiopsy"));
    auto* outer = new QVBoxLayout(fraRenalBiopsy);
    sstbRenal = new QTabWidget(fraRenalBiopsy);
    sstbRenal->setObjectName(QStringLiteral("sstbRenal"));
    outer->addWidget(sstbRenal);
    // holder hands back the page widget, so pages 6 and 7 can put a group box into the page's grid
    // and lay their boxes inside it.
    auto page = [&](const QString& caption, QWidget** holder = nullptr) {
        auto* w = new QWidget(sstbRenal);
        sstbRenal->addTab(w, caption);
        if (holder) *holder = w;
        auto* grid = new QGridLayout(w);
        grid->setColumnStretch(1, 1);
        return grid;
    };
    // row is shared by add and date and set back to 0 for each page, so every page's boxes start
    // at the top of its grid.
    int row = 0;
    auto add = [&](QGridLayout* grid, QTextEdit*& box, const char* name, const QString& caption) {
        box = textBox(grid->parentWidget(), name);
        if (!caption.isEmpty()) grid->addWidget(new QLabel(caption, grid->parentWidget()), row, 0, Qt::AlignTop);
        grid->addWidget(box, row++, 1);
    };
    auto date = [&](QGridLayout* grid, DateBox*& picker, const char* name, const QString& caption) {
        picker = datePicker(grid->parentWidget(), name, false);
        grid->addWidget(new QLabel(caption, grid->parentWidget()), row, 0);
        grid->addWidget(picker, row++, 1, Qt::AlignLeft);
    };
    QGridLayout* g = page(QStringLiteral("Page &1"));
    row = 0;
    add(g, txtRenalTissue, "txtRenalTissue", QStringLiteral("Source of Tissue"));
    add(g, txtRenalOperationFindings, "txtRenalOperationFindings", QStringLiteral("Findings of Operation"));
    add(g, txtRenalOperationType, "txtRenalOperationType", QStringLiteral("Type of Operation"));
    add(g, txtRenalPreOperation, "txtRenalPreOperation", QStringLiteral("Previous Operation/s"));
    date(g, dtpRenalDateOfOperation, "dtpRenalDateOfOperation", QStringLiteral("Date of Operation"));
    g = page(QStringLiteral("2. Clinical History/Abstract"));
    row = 0;
    add(g, txtClinicalHistory, "txtClinicalHistory", QString());
    g = page(QStringLiteral("Page &3"));
    row = 0;
    add(g, txtClinicalImpression, "txtClinicalImpression", QStringLiteral("Clinical Impression"));
    add(g, txtDiabetic, "txtDiabetic", QStringLiteral("Is the patient diabetic?"));
    add(g, txtDiabeticDuration, "txtDiabeticDuration", QStringLiteral("Duration:"));
    add(g, txtHypertensive, "txtHypertensive", QStringLiteral("Is the patient hypertensive?"));
    add(g, txtHypertensiveDuration, "txtHypertensiveDuration", QStringLiteral("Duration:"));
    add(g, txtOtherPastIllnesses, "txtOtherPastIllnesses", QStringLiteral("Other Past Illnesses"));
    g = page(QStringLiteral("Page &4"));
    row = 0;
    add(g, txtUrinalysisResult, "txtUrinalysisResult", QStringLiteral("Latest Urinaysis Result"));
    add(g, txtSerumCrea, "txtSerumCrea", QStringLiteral("Latest Serum Creatinine"));
    add(g, txt24HrUrineProtein, "txt24HrUrineProtein", QStringLiteral("24 Hour Urine Protein"));
    add(g, txtAsoTiter, "txtAsoTiter", QStringLiteral("ASO Titer"));
    add(g, txtANA, "txtANA", QStringLiteral("ANA"));
    add(g, txtHepBsAg, "txtHepBsAg", QStringLiteral("HepBsAg"));
    add(g, txtHCV, "txtHCV", QStringLiteral("HCV"));
    g = page(QStringLiteral("Page &5"));
    row = 0;
    add(g, txtOtherLabs, "txtOtherLabs", QStringLiteral("Other Labs"));
    add(g, txtPresentMedications, "txtPresentMedications", QStringLiteral("Present Medications"));
    add(g, txtPreviousBiopsies, "txtPreviousBiopsies", QStringLiteral("Previous biopsies with dates, results and where done"));
    QWidget* transplant = nullptr;
    page(QStringLiteral("&6. Additional Information for Transplant Patients"), &transplant);
    auto* donor = new QGroupBox(QStringLiteral("Donor"), transplant);
    // The cast holds because page() gave the widget a QGridLayout.
    static_cast<QGridLayout*>(transplant->layout())->addWidget(donor, 0, 0, 1, 2);
    g = new QGridLayout(donor);
    g->setColumnStretch(1, 1);
    row = 0;
    add(g, txtDonorName, "txtDonorName", QStringLiteral("Name :"));
    add(g, txtDonorAge, "txtDonorAge", QStringLiteral("Age:"));
    add(g, txtDonorRelationship, "txtDonorRelationship", QStringLiteral("Relationship:"));
    add(g, txtCYALevel, "txtCYALevel", QStringLiteral("CYA Level:"));
    add(g, txtReasonForBiopsy, "txtReasonForBiopsy", QStringLiteral("Reason for Biopsy"));
    date(g, dtpTransplantDate, "dtpTransplantDate", QStringLiteral("Date of Transplant"));
    QWidget* questions = nullptr;
    page(QStringLiteral("&7. Questions"), &questions);
    auto* frame = new QGroupBox(QStringLiteral("Any questions desired to be answered by pathological examination:"), questions);
    static_cast<QGridLayout*>(questions->layout())->addWidget(frame, 0, 0, 1, 2);
    g = new QGridLayout(frame);
    g->setColumnStretch(1, 1);
    row = 0;
    add(g, txtRenalQuestions, "txtRenalQuestions", QString());
    return fraRenalBiopsy;
}

// What a new load of the window starts from: every box empty, the panels hidden, nothing saved.
void frmCytology::resetControls() {
    // Signals are blocked while clearing, so emptying the lists or the ID, hospital and physician
    // boxes runs none of their handlers; txtHospNum_Change, for one, would set the pre-cytology
    // date to today. PreCytology is not blocked, but unticking it only disables the date box, as
    // the line below does anyway.
    const QSignalBlocker formBlock(cboFormType), patientBlock(cboPatientType), idBlock(txtIdNum), hospBlock(txtHospNum),
        drBlock(txtdrID);
    cboFormType->clear();
    cboPatientType->clear();
    for (QLineEdit* e : {txtIdNum, txtHospNum, txtRoom, txtControlNum, txtName, txtWard, txtdrID, txtDRName, txtCompany,
                         txtAge, txtSex})
        e->clear();
    // findChildren reaches every text box on all three panels and their tabs, and every date
    // picker, without listing them.
    for (QTextEdit* t : findChildren<QTextEdit*>()) t->clear();
    // An empty value shows each picker blank.
    for (DateBox* d : findChildren<DateBox*>()) setPicked(d, {});
    PreCytology->setChecked(false);
    dtpPreCytology->setEnabled(false);
    txtDRName->setEnabled(false);
    txtDRName->setReadOnly(true);
    txtControlNum->setEnabled(false);
    fraCytology->hide();
    fraSurgical->hide();
    fraRenalBiopsy->hide();
    // The surgical panel stays disabled until a hospital number appears (txtHospNum_Change).
    fraSurgical->setEnabled(false);
    cmdSave->setEnabled(false);
    SSTab1->setCurrentIndex(0);
    sstbRenal->setCurrentIndex(0);
    m_saved = false;
    // A retrieve or a renal save makes the records again when needed.
    m_request.reset();
    m_renal.reset();
    // With no chosen form, ControlNumberIsChosen accepts only an empty Control No., that is, a new
    // form.
    for (QString& number : m_chosen) number.clear();
}

void frmCytology::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Loads once per showing. closeEvent clears m_loaded, so a window shown again after closing
    // starts afresh.
    if (!m_loaded) platform::runInSession([this] { Form_Load(); });
}

void frmCytology::Form_Load() {
    m_loaded = true;
    resetControls();
    // A failed read is said and the window opens all the same; after another user's unlock under
    // that message nothing more is done.
    const quint64 session = platform::sessionNumber();
    platform::runInSession([&] {
        LoadPatientTypes();
        LoadFormTypes();
        // A new surgical form starts with the server's date as its operation date; the picker
        // shows it because it is later than kNoDate.
        setPicked(dtpDateOfOperation, modGlobal::GetServerDate());
    });
    if (platform::sessionNumber() != session) return;
    // Control No. opens for typing only in edit mode; otherwise it stays disabled and every save
    // takes a new number.
    if (m_editMode) txtControlNum->setEnabled(true);
}

void frmCytology::LoadPatientTypes() {
    cboPatientType->clear();
    cboPatientType->addItems({QStringLiteral("Walk In Patients"), QStringLiteral("OPD Patients"),
                              QStringLiteral("Confined Patients"), QStringLiteral("Regular Patients")});
    // Passing through -1 makes sure the change to index 0 runs its handler, whatever the index was
    // before. cboPatientType_Click then shows the form's panel and empties the ID.
    cboPatientType->setCurrentIndex(-1);
    cboPatientType->setCurrentIndex(0);
}

void frmCytology::LoadFormTypes() {
    cboFormType->clear();
    for (const char* t : kFormTypes) cboFormType->addItem(QString::fromLatin1(t));
    cboFormType->setCurrentIndex(-1);
    // The same step for the form type: the change to index 0 shows the cytology panel and, in edit
    // mode, puts the cytology form's chosen number, if any, in Control No. At -1 the handler
    // changes nothing.
    cboFormType->setCurrentIndex(0);
}

void frmCytology::ShowFormPanel(int index) {
    // Index -1, seen while a list is cleared or reset, leaves the panels as they are.
    if (index < 0 || index > 2) return;
    fraCytology->setVisible(index == 0);
    fraSurgical->setVisible(index == 1);
    fraRenalBiopsy->setVisible(index == 2);
}

void frmCytology::cboFormType_Click() {
    const int index = cboFormType->currentIndex();
    // For example, with surgical form 12 chosen and no cytology form chosen, switching to cytology
    // empties Control No., and switching back shows 12 again.
    ShowFormPanel(index);
    // The box shows the number a save would store this type's form under: the form chosen for it,
    // or none (a new form). A form of another type is never stored under it.
    if (m_editMode && index >= 0 && index < 3) txtControlNum->setText(m_chosen[index]);
}

void frmCytology::cboPatientType_Click() {
    ShowFormPanel(cboFormType->currentIndex());
    // Emptying the ID fires txtIdNum_Change, which clears the patient band and every form and
    // forgets the chosen numbers.
    txtIdNum->clear();
}

void frmCytology::txtIdNum_Change() {
    // Runs on every change of the ID, a look-up's own setText included. So a look-up must write
    // the ID before the band's other boxes, and a retrieve must write it before recording its
    // chosen number. Clearing the hospital number here also fires txtHospNum_Change, which
    // disables Save and Print.
    ClearSurgicalForm();
    ClearPatientFields();
    ClearCytologyForm();
    ForgetChosenForms();
}

// With all three numbers forgotten, no stored form of the previous patient can be saved over. In
// edit mode the box is also emptied, so the next save stores a new form.
void frmCytology::ForgetChosenForms() {
    for (QString& number : m_chosen) number.clear();
    if (m_editMode) txtControlNum->clear();
}

bool frmCytology::ControlNumberIsChosen() {
    // isHidden reads each panel's own hide flag, so the type is known even while the window itself
    // is not shown. With the first two panels hidden, the renal form is meant.
    const int type = !fraCytology->isHidden() ? 0 : !fraSurgical->isHidden() ? 1 : 2;
    const QString number = vb::Trim(txtControlNum->text());
    // A box holding only blanks is emptied, so that TakeControlNumber, which tests the untrimmed
    // text, takes a new number: "   " saves as a new form.
    if (number.isEmpty()) {
        txtControlNum->clear();
        return true;
    }
    // Only the exact number chosen through the picker for this type passes. With cytology form 7
    // chosen, typing 8 is refused, and so is 7 while the surgical panel shows, since its slot is
    // empty.
    if (number == m_chosen[type]) return true;
    platform::msgBox(number + QStringLiteral(" was typed in Control No., not chosen from the patient's stored forms, so "
                                             "the form was not saved.\r\nTo change a stored form, press Enter in Control "
                                             "No. and choose it from the list; to save a new form, empty Control No."),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    if (txtControlNum->isVisible()) txtControlNum->setFocus();
    return false;
}

void frmCytology::txtIdNum_Enter() {
    // The focus moves on after a failed look-up too, but not after another user's unlock.
    const quint64 session = platform::sessionNumber();
    platform::runInSession([this] { LookUpPatient(); });
    if (platform::sessionNumber() != session) return;
    // Entry mode moves on to the next control; edit mode goes to Control No. so that a stored form
    // can be retrieved.
    if (!m_editMode) {
        focusNextChild();
    } else if (txtControlNum->isVisible()) {
        txtControlNum->setFocus();
    }
}

void frmCytology::LookUpPatient() {
    auto& g = G();
    // The cases follow the list's order from LoadPatientTypes: walk-in, OPD, confined, regular.
    switch (cboPatientType->currentIndex()) {
    case 0: {
        // A walk-in patient gets room OPD and no ward, physician or company. The ID is written
        // first because its change clears the band.
        clsCashPatientSearch search;
        if (!search.ValidatePatient(vb::Trim(txtIdNum->text()), true)) return;
        txtIdNum->setText(search.Idnumber());
        txtHospNum->setText(search.HospitalNumber());
        txtAge->setText(search.Age());
        txtSex->setText(search.Sex());
        txtName->setText(search.LastName() + QStringLiteral(", ") + search.FirstName() + QStringLiteral(" ") + search.MiddleName());
        txtRoom->setText(QStringLiteral("OPD"));
        txtWard->clear();
        txtDRName->clear();
        txtdrID->clear();
        txtCompany->clear();
        cmdSave->setEnabled(true);
        return;
    }
    case 1: {
        clsOutpatientSearch& search = gobjOutpatientSearch();
        if (!search.ValidatePatient(txtIdNum->text())) return;
        // A visit billed today is closed; one billed on another day is still taken, as the
        // laboratory always did.
        if (!search.BillingDate().isEmpty() && search.BillingDate() == modGlobal::GetServerDateText()) {
            platform::msgBox(QStringLiteral("Cannot post charges because the patient's account has already been closed. "
                                            "\r\nPlease contact BILLING DEPARTMENT for further instructions."),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Closed Bill"));
            return;
        }
        txtIdNum->setText(search.Idnumber());
        LoadPatientInfo();
        return;
    }
    case 2: {
        // The program's shared admission search is used when there is one. Otherwise the window
        // makes its own once, on the main connection, and keeps it until closing.
        std::shared_ptr<platform::AdmissionSearch> search = g.gobjPatientSearch;
        if (!search) {
            if (!m_ownAdmissionSearch && g.components) {
                m_ownAdmissionSearch = g.components->createAdmissionSearch();
                if (m_ownAdmissionSearch) m_ownAdmissionSearch->InitConnection(g.gcnnMain, g.gstrMtsServerName);
            }
            search = m_ownAdmissionSearch;
        }
        if (!search || !search->ValidateAdmission(vb::Trim(txtIdNum->text()))) return;
        const platform::AdmissionRecord& admission = search->Admission();
        // An admission with a billing date, or whose OkeyLab flag is off, ends the look-up without
        // a message; the band stays as the ID change cleared it.
        if (!admission.BillingDate.isNull() || !admission.OkeyLab) return;
        txtIdNum->setText(admission.Idnumber);
        LoadPatientInfo();
        return;
    }
    case 3: {
        clsRegularPatientSearch search;
        // A regular patient fills only some of the boxes. Save and Print opens through
        // txtHospNum_Change once a non-empty hospital number is written.
        if (!search.ValidatePatient(QStringLiteral("1"), vb::Trim(txtIdNum->text()), true)) return;
        txtIdNum->setText(search.Idnumber());
        txtHospNum->setText(search.HospitalNumber());
        txtAge->setText(search.Age());
        txtSex->setText(search.Sex());
        txtName->setText(search.LastName() + QStringLiteral(", ") + search.FirstName() + QStringLiteral(" ") + search.MiddleName());
        return;
    }
    default: return;
    }
}

void frmCytology::LoadPatientInfo() {
    // "Save and Print" opens even when the visit's details are not found.
    try {
        ShowPatientInfo();
    } catch (...) {
        // The button is enabled before the failure is passed on, so the caller's session still
        // reports it.
        cmdSave->setEnabled(true);
        throw;
    }
    cmdSave->setEnabled(true);
}

void frmCytology::ShowPatientInfo() {
    clsGetPatientInfo& info = gobjPatientInfo();
    // When the visit is not found the band stays empty. Save and Print is still enabled, and
    // cmdSave_Click then refuses for want of a hospital number.
    if (!info.GetPatientInfo(txtIdNum->text())) return;
    txtHospNum->setText(info.HospitalNumber());
    txtAge->setText(info.Age());
    txtRoom->setText(info.RoomID());
    txtWard->setText(info.StationID());
    txtDRName->setText(info.Physician());
    // The code is written after the name: a code of "0" makes txtdrID_Change empty the name and
    // open it for typing.
    txtdrID->setText(info.PhysicianID());
    txtSex->setText(info.Sex());
    txtName->setText(info.PatientName());
    txtCompany->setText(info.Company());
}

void frmCytology::txtHospNum_Change() {
    // A blank hospital number (a look-up that found nobody, or a cleared band) closes saving and
    // clears everything. Clearing the already empty hospital box fires no second change, so this
    // does not recurse.
    if (vb::Trim(txtHospNum->text()).isEmpty()) {
        cmdSave->setEnabled(false);
        fraSurgical->setEnabled(false);
        ClearCytologyForm();
        ClearSurgicalForm();
        ClearPatientFields();
    } else {
        cmdSave->setEnabled(true);
        fraSurgical->setEnabled(true);
    }
}

void frmCytology::txtdrID_Change() {
    // Only the exact code "0" opens the name box; any other code leaves the name as the look-up
    // wrote it.
    if (txtdrID->text() != QLatin1String("0")) return;
    // A physician without a code: the name is typed in.
    txtDRName->clear();
    txtDRName->setReadOnly(false);
    txtDRName->setEnabled(true);
    if (txtDRName->isVisible()) txtDRName->setFocus();
}

void frmCytology::txtdrID_Enter() {
    platform::runInSession([&] {
        auto& g = G();
        // Without a code search object, Enter does nothing.
        if (!g.gobjCodeSearch) return;
        g.gobjCodeSearch->setSearchMode(true);
        // A search that finds or picks nothing leaves the code, the name and the focus as they
        // were.
        if (!g.gobjCodeSearch->SearchListing(txtdrID->text(), platform::CodeSearch::Doctor)) return;
        const platform::Record& doctor = g.gobjCodeSearch->DoctorRecord();
        txtDRName->setText(QStringLiteral("DR. ") + doctor.text(QStringLiteral("FirstName")) + QStringLiteral(" ") +
                           doctor.text(QStringLiteral("LastName")));
        // The doctor's own code replaces what was typed. This fires txtdrID_Change, so a code of
        // "0" would empty the name just written.
        txtdrID->setText(doctor.text(QStringLiteral("ResultCode")));
        focusNextChild();
    });
}

// The date box can be used only while the check is ticked, and cmdSave_Click checks that date only
// then.
void frmCytology::PreCytology_Click() { dtpPreCytology->setEnabled(PreCytology->isChecked()); }

void frmCytology::sstbRenal_Click(int index) {
    // The first box of each of the seven renal pages, in tab order, so that changing tab puts the
    // cursor into that page.
    QTextEdit* const first[] = {txtRenalTissue, txtClinicalHistory, txtClinicalImpression, txtUrinalysisResult,
                                txtOtherLabs,   txtDonorName,       txtRenalQuestions};
    if (index < 0 || index >= 7) return;
    QTextEdit* box = first[index];
    if (box && box->isEnabled() && box->isVisible()) box->setFocus();
}

void frmCytology::txtControlNum_Enter() { platform::runInSession([this] { RetrieveRequest(); }); }

void frmCytology::RetrieveRequest() {
    const int type = cboFormType->currentIndex();
    // With no form type chosen there is nothing to search.
    if (type < 0) return;
    // The list index doubles as the form type code: 0 cytology, 1 surgical, 2 renal.
    const QString typeCode = QString::number(type);
    clsSearchRequests& search = gobjSearchRequests();
    search.setFormType(typeCode);
    {
        platform::Recordset list;
        // A failed search and a search that found no stored form both end here.
        if (!search.Get_Requests(list, txtIdNum->text())) {
            platform::msgBox(QStringLiteral("There are no existing ") + cboFormType->currentText() +
                                 QStringLiteral(" yet. \r\nClick go to Data Entry Menu then Click "
                                                "'*Histopath Request Form Entry*' button to generate new request."),
                             platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("No items found"));
            // close() goes through closeEvent, so an unsaved window asks before it goes.
            close();
            return;
        }
    }
    // Closing the picker without a choice is a cancel: the number of an earlier pick (maybe another
    // patient's form) must never be loaded, moved under this patient or saved over.
    gstrHistopathRequestNum().clear();
    {
        // The picker is destroyed at the end of this block, before its choice is read from
        // gstrHistopathRequestNum.
        frmSearchRequests picker(this);
        picker.setFormType(typeCode);
        picker.setIdNum(txtIdNum->text());
        platform::showModal(&picker);
    }
    const QString number = gstrHistopathRequestNum();
    if (number.isEmpty()) {
        // Whatever was typed is not a chosen form: the box shows the one chosen earlier, if any.
        txtControlNum->setText(m_chosen[type]);
        if (txtControlNum->isVisible()) txtControlNum->setFocus();
        return;
    }
    // Both records are made on first need and kept until the window closes.
    if (!m_request) m_request = std::make_unique<clsHistopathRequest>();
    if (!m_renal) m_renal = std::make_unique<clsRenalBiopsyRequest>();
    bool found = false;
    QString idNumber;
    switch (type) {
    case 0:
        // The cytology and surgical loads ignore blanks around the number; the renal load sends it
        // as it is.
        found = m_request->GetRequest_Cytology(number);
        idNumber = m_request->Idnumber();
        break;
    case 1:
        found = m_request->GetRequest_Surgical(number);
        idNumber = m_request->Idnumber();
        break;
    case 2:
        found = m_renal->Get_Renal(number);
        idNumber = m_renal->IdNum();
        break;
    default:
        if (cmdClose->isVisible()) cmdClose->setFocus();
        return;
    }
    // When the form is not found, Control No. goes back to the number chosen earlier for this
    // type, or to empty, so no unchosen number is left to save over.
    if (!found) {
        const char* const missing[] = {"Cytology Request Form not found!", "Surgical Request Form not found!",
                                       "Renal Biopsy Request Form not found!"};
        platform::msgBox(QString::fromLatin1(missing[type]), platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                         QStringLiteral("File Not Found"));
        txtControlNum->setText(m_chosen[type]);
        modGlobal::SelectActiveTextBoxText();
        if (cmdClose->isVisible()) cmdClose->setFocus();
        return;
    }
    // The form's patient first (another patient forgets the forms chosen for the one before), then
    // the form, which a save may now store again under its number.
    txtIdNum->setText(idNumber);
    // For example, choosing cytology form 7 sets slot 0 and the box to 7, the pair that
    // ControlNumberIsChosen later compares.
    m_chosen[type] = number;
    txtControlNum->setText(number);
    // A failure while reading the patient's details passes out to the caller's session before the
    // form's boxes are filled.
    LoadPatientInfo();
    // The cytology and surgical views read the form again by the box's number; the renal view
    // shows the record just loaded.
    if (type == 0) ShowCytologyRequest();
    else if (type == 1) ShowSurgicalRequest();
    else ShowRenalRequest();
    if (cmdClose->isVisible()) cmdClose->setFocus();
}

void frmCytology::ShowCytologyRequest() {
    if (!m_request) m_request = std::make_unique<clsHistopathRequest>();
    // Reads by the trimmed box number, which RetrieveRequest has just set to the chosen number.
    m_request->GetRequest_Cytology(vb::Trim(txtControlNum->text()));
    txtSpecimen->setPlainText(m_request->Specimen());
    txtHistory->setPlainText(m_request->ClincalHistory());
    txtXRFindings->setPlainText(m_request->XrayFindings());
    txtImpression->setPlainText(m_request->ClinicalImpression());
    txtRemarks->setPlainText(m_request->Remarks());
    // Setting the check fires PreCytology_Click when its state changes, keeping the date box's
    // enabled state in step with it.
    PreCytology->setChecked(m_request->PreCytology());
    setPicked(dtpPreCytology, m_request->PreCytologyDate());
}

void frmCytology::ShowSurgicalRequest() {
    if (!m_request) m_request = std::make_unique<clsHistopathRequest>();
    m_request->GetRequest_Surgical(vb::Trim(txtControlNum->text()));
    txtTissue->setPlainText(m_request->SourceOfTissue());
    txtOperationType->setPlainText(m_request->TypeOfOperation());
    txtOperationFindings->setPlainText(m_request->FindingsOfOperation());
    txtPreOperation->setPlainText(m_request->PreviousOperation());
    setPicked(dtpDateOfOperation, m_request->OperationDate());
    txtPastDiseases->setPlainText(m_request->PertinentClinicalData());
    txtPrexDate->setPlainText(m_request->PreviousRadiation());
    txtMenstrualHistory->setPlainText(m_request->MenstrualHistory());
    txtClinicalDiag->setPlainText(m_request->ClinicalDiagnosis());
    txtQuestions->setPlainText(m_request->Questions());
}

void frmCytology::ShowRenalRequest() {
    // Reached only after Get_Renal found the form, so m_renal exists and holds it.
    const clsRenalBiopsyRequest& r = *m_renal;
    txtRenalTissue->setPlainText(r.RenalTissue());
    txtRenalOperationFindings->setPlainText(r.RenalOperationFindings());
    txtRenalOperationType->setPlainText(r.RenalOperationType());
    txtRenalPreOperation->setPlainText(r.RenalPreOperation());
    // Renal dates are kept as text and are converted here for the picker.
    setPicked(dtpRenalDateOfOperation, vb::CDate(r.DateOfOperation()));
    txtClinicalHistory->setPlainText(r.ClinicalHistory());
    txtClinicalImpression->setPlainText(r.ClinicalImpression());
    txtDiabetic->setPlainText(r.Diabetic());
    txtDiabeticDuration->setPlainText(r.DiabeticDuration());
    txtHypertensive->setPlainText(r.Hypertensive());
    txtHypertensiveDuration->setPlainText(r.HypertensiveDuration());
    txtOtherPastIllnesses->setPlainText(r.OtherPastIllnesses());
    txtUrinalysisResult->setPlainText(r.UrinalysisResult());
    txtSerumCrea->setPlainText(r.SerumCrea());
    txt24HrUrineProtein->setPlainText(r.UrineProtein());
    txtAsoTiter->setPlainText(r.AsoTiter());
    txtANA->setPlainText(r.ANA());
    txtHepBsAg->setPlainText(r.HepBsAg());
    txtHCV->setPlainText(r.HCV());
    txtOtherLabs->setPlainText(r.OtherLabs());
    txtPresentMedications->setPlainText(r.PresentMedications());
    txtPreviousBiopsies->setPlainText(r.PreviousBiopsies());
    txtDonorName->setPlainText(r.DonorName());
    txtDonorAge->setPlainText(r.DonorAge());
    txtDonorRelationship->setPlainText(r.DonorRelationship());
    txtCYALevel->setPlainText(r.CYALevel());
    txtReasonForBiopsy->setPlainText(r.ReasonForBiopsy());
    setPicked(dtpTransplantDate, vb::CDate(r.DateOfTransplant()));
    txtRenalQuestions->setPlainText(r.RenalQuestions());
}

void frmCytology::ClearCytologyForm() {
    for (QTextEdit* t : {txtSpecimen, txtHistory, txtXRFindings, txtImpression, txtRemarks}) t->clear();
    PreCytology->setChecked(false);
    // Clearing unticks the box but sets the date to today at midnight, not blank.
    setPicked(dtpPreCytology, QDateTime(platform::environment().now().date(), QTime(0, 0)));
}

void frmCytology::ClearSurgicalForm() {
    for (QTextEdit* t : {txtTissue, txtOperationType, txtOperationFindings, txtPreOperation, txtPastDiseases, txtPrexDate,
                         txtMenstrualHistory, txtClinicalDiag, txtQuestions})
        t->clear();
}

void frmCytology::ClearPatientFields() {
    for (QLineEdit* e : {txtHospNum, txtName, txtAge, txtSex, txtRoom, txtWard, txtdrID, txtDRName}) e->clear();
    // In edit mode Control No. is left alone; ForgetChosenForms decides its content there.
    if (!m_editMode) txtControlNum->clear();
    txtCompany->clear();
}

// ---- Save and print -----------------------------------------------------------------------------

QString frmCytology::DateArgument(const DateBox* picker) {
    // A blank picker sends an empty text; any date goes as vb::GeneralDate text.
    const QDateTime value = pickedValue(picker);
    return value.isValid() ? vb::GeneralDate(value) : QString();
}

void frmCytology::cmdSave_Click() {
    // A form belongs to a patient: without one (a look-up that found nobody leaves the boxes empty) a
    // save would store the form, or store a stored form again, with no hospital number and no room.
    if (vb::Trim(txtHospNum->text()).isEmpty() || vb::Trim(txtIdNum->text()).isEmpty()) {
        platform::msgBox(QStringLiteral("There is no patient for this form: the hospital number or the ID number is "
                                        "empty. Nothing was saved. Look the patient up again, then save."),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("No Patient"));
        if (txtIdNum->isVisible()) txtIdNum->setFocus();
        return;
    }
    // Refuses a typed number that was not chosen; a blank box passes and means a new form.
    if (!ControlNumberIsChosen()) return;
    // The dates stored are the ones the boxes of the form show: a text that is no date is named, nothing
    // saved. The pre-cytology date counts only while its box is in use.
    bool dated = true;
    if (!fraCytology->isHidden()) dated = !dtpPreCytology->isEnabled() || DatesAccepted({dtpPreCytology}, windowTitle());
    else if (!fraSurgical->isHidden()) dated = DatesAccepted({dtpDateOfOperation}, windowTitle());
    else dated = DatesAccepted({dtpRenalDateOfOperation, dtpTransplantDate}, windowTitle());
    if (!dated) return;
    // formCode picks the print-out: 1 cytology, 2 surgical, 3 renal (the default, kept when
    // neither of the first two panels shows).
    int formCode = 3;
    bool saved = false;
    if (!fraCytology->isHidden()) {
        formCode = 1;
        saved = SaveCytologyRequest();
    } else if (!fraSurgical->isHidden()) {
        formCode = 2;
        saved = SaveSurgicalRequest();
    } else {
        saved = SaveRenalRequest();
    }
    // A failed save keeps the window open with what was typed, so that the user can try again.
    if (!saved) return;
    // The form is stored: a print-out that fails is said and the window closes all the same, but
    // not after another user's unlock under the print-out.
    const quint64 session = platform::sessionNumber();
    // Printing comes only after the form is committed, so a failing print-out never undoes the
    // save.
    PrintHistopathRequest(formCode);
    if (platform::sessionNumber() != session) return;
    // m_saved lets closeEvent close without asking.
    m_saved = true;
    close();
}

void frmCytology::TakeControlNumber(const QString& procedure, const QString& formType) {
    // A non-empty box holds the chosen form, already checked by ControlNumberIsChosen, and the
    // form is saved again under its own number. Only an empty box takes a new one.
    if (!txtControlNum->text().isEmpty()) return;
    // Runs in the caller's transaction, so a failure after this call gives the number back with
    // the rollback.
    const platform::Recordset rs = db().call(procedure, {formType});
    // No row, or an empty CNumber, throws NoControlNumber, and nothing is stored.
    const QString number = rs.eof() ? QString() : rs.text(QStringLiteral("CNumber"));
    if (number.isEmpty()) throw NoControlNumber();
    txtControlNum->setText(number);
}

bool frmCytology::SaveCytologyRequest() {
    // The box's text before the save is put back on failure, so a number that was taken and rolled
    // back does not stay on screen.
    const QString numberBefore = txtControlNum->text();
    try {
        // Leaving the try block without commit destroys the transaction before the catch runs.
        platform::Transaction tx(db());
        TakeControlNumber(QStringLiteral("Lab_RequestForm_GenerateControlNumber"), QStringLiteral("0"));
        // The number is read back from the box, where TakeControlNumber may have just written a
        // new one. The pre-cytology flag goes as "1" or "0", and its date text is sent whether or
        // not the box is ticked.
        db().call(QStringLiteral("Lab_RequestForm_Cytology_SaveRequest"),
                  {txtIdNum->text(), txtHospNum->text(), txtControlNum->text(), txtRoom->text(), plain(txtSpecimen),
                   plain(txtHistory), plain(txtXRFindings), plain(txtImpression), plain(txtRemarks),
                   PreCytology->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), DateArgument(dtpPreCytology)});
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        // The number went back with the rolled-back transaction: the box must not keep it.
        txtControlNum->setText(numberBefore);
        const auto* dbError = dynamic_cast<const platform::DatabaseError*>(&e);
        // A database error shows its description; anything else, NoControlNumber included, shows
        // its what() text.
        platform::msgBox(QStringLiteral("Error: ") + (dbError ? dbError->description() : QString::fromUtf8(e.what())));
        return false;
    }
}

bool frmCytology::SaveSurgicalRequest() {
    const QString numberBefore = txtControlNum->text();
    try {
        platform::Transaction tx(db());
        TakeControlNumber(QStringLiteral("LABORATORY..Lab_RequestForm_GenerateControlNumber"), QStringLiteral("1"));
        // The arguments follow the procedure's order, not the tabs' order: previous radiation
        // comes before the pertinent clinical data, and the operation date comes last.
        db().call(QStringLiteral("Lab_RequestForm_Surgical_SaveRequest"),
                  {txtIdNum->text(), txtHospNum->text(), txtControlNum->text(), txtRoom->text(), plain(txtTissue),
                   plain(txtOperationType), plain(txtOperationFindings), plain(txtPreOperation), plain(txtPrexDate),
                   plain(txtMenstrualHistory), plain(txtPastDiseases), plain(txtClinicalDiag), plain(txtQuestions),
                   DateArgument(dtpDateOfOperation)});
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        txtControlNum->setText(numberBefore);
        const auto* dbError = dynamic_cast<const platform::DatabaseError*>(&e);
        platform::msgBox(QStringLiteral("Error: ") + (dbError ? dbError->description() : QString::fromUtf8(e.what())));
        return false;
    }
}

// Copies all 33 values from the boxes, the control number included, so it must run after
// TakeControlNumber.
void frmCytology::FillRenalRecord() {
    clsRenalBiopsyRequest& r = *m_renal;
    r.setIdNum(txtIdNum->text());
    r.setHospNum(txtHospNum->text());
    r.setDonorAge(plain(txtDonorAge));
    r.setDonorRelationship(plain(txtDonorRelationship));
    r.setCYALevel(plain(txtCYALevel));
    r.setReasonForBiopsy(plain(txtReasonForBiopsy));
    r.setRenalQuestions(plain(txtRenalQuestions));
    // The dates go as the same text DateArgument gives the other saves, empty when the picker is
    // blank.
    r.setDateOfOperation(DateArgument(dtpRenalDateOfOperation));
    r.setDateOfTransplant(DateArgument(dtpTransplantDate));
    r.setRenalNum(txtControlNum->text());
    r.setRoomID(txtRoom->text());
    r.setRenalOperationFindings(plain(txtRenalOperationFindings));
    r.setRenalOperationType(plain(txtRenalOperationType));
    r.setRenalPreOperation(plain(txtRenalPreOperation));
    r.setRenalTissue(plain(txtRenalTissue));
    r.setClinicalHistory(plain(txtClinicalHistory));
    r.setClinicalImpression(plain(txtClinicalImpression));
    r.setHypertensive(plain(txtHypertensive));
    r.setHypertensiveDuration(plain(txtHypertensiveDuration));
    r.setDiabetic(plain(txtDiabetic));
    r.setDiabeticDuration(plain(txtDiabeticDuration));
    r.setOtherPastIllnesses(plain(txtOtherPastIllnesses));
    r.setUrinalysisResult(plain(txtUrinalysisResult));
    r.setSerumCrea(plain(txtSerumCrea));
    r.setUrineProtein(plain(txt24HrUrineProtein));
    r.setAsoTiter(plain(txtAsoTiter));
    r.setANA(plain(txtANA));
    r.setHepBsAg(plain(txtHepBsAg));
    r.setHCV(plain(txtHCV));
    r.setOtherLabs(plain(txtOtherLabs));
    r.setPresentMedications(plain(txtPresentMedications));
    r.setPreviousBiopsies(plain(txtPreviousBiopsies));
    r.setDonorName(plain(txtDonorName));
}

bool frmCytology::SaveRenalRequest() {
    // The number and the form in one transaction, as the other two forms: a form that fails gives
    // its number back.
    const QString numberBefore = txtControlNum->text();
    // Made here when no renal form was retrieved before, as for a new form.
    if (!m_renal) m_renal = std::make_unique<clsRenalBiopsyRequest>();
    try {
        platform::Transaction tx(db());
        TakeControlNumber(QStringLiteral("LABORATORY..Lab_RequestForm_GenerateControlNumber"), QStringLiteral("2"));
        // Filled after the number is taken, so a new form's RenalNum is the fresh number and not
        // an empty box.
        FillRenalRecord();
        m_renal->Save_Renal();
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        // The transaction is rolled back before the failure is said: a message stands as long as the
        // user takes, and the database's write lock must not stand with it.
        txtControlNum->setText(numberBefore);
        const auto* dbError = dynamic_cast<const platform::DatabaseError*>(&e);
        platform::msgBox(QStringLiteral("Error: ") + (dbError ? dbError->description() : QString::fromUtf8(e.what())));
        return false;
    }
}

void frmCytology::PrintHistopathRequest(int formCode) {
    platform::runInSession([&] {
        // For example, formCode 2 gives the surgical report file; any code but 1 or 2 gives the
        // renal one.
        const QString file = formCode == 1   ? QStringLiteral("LabRequestForm_Cytology.rpt")
                             : formCode == 2 ? QStringLiteral("LabRequestForm_Surgical.rpt")
                                             : QStringLiteral("LabRequestForm_Renal.rpt");
        const auto& g = G();
        // The print-out is keyed by Control No., the number just stored. It carries the user's
        // name, the shared address, TIN and company, and the physician's name.
        const QVariantList params = {currentUser().EmployeeName(), g.gstrAddress,     g.gstrTinNo,
                                     g.gstrCompany,                txtDRName->text(), txtControlNum->text()};
        // The report file is looked for in the program folder, and the report is shown only when
        // it opened.
        if (modGlobal::OpenCrystalReport(platform::environment().programFolder() + QStringLiteral("\\") + file,
                                         QStringLiteral("Laboratory"), params))
            modGlobal::ShowCrystalReport(false, QStringLiteral("Cytology Request Form"), false);
    });
}

// ---- Closing and keys ---------------------------------------------------------------------------

void frmCytology::cmdClose_Click() {
    // Clearing m_saved makes closing through this button ask before leaving.
    m_saved = false;
    close();
}

// Escape and any other reject go through close, so they ask the same question.
void frmCytology::reject() { close(); }

void frmCytology::closeEvent(QCloseEvent* event) {
    modGlobal::CloseWhenConfirmed(
        this, event,
        [&] {
            // A saved window closes without a question; otherwise only Yes closes it.
            return m_saved || platform::msgBox(QStringLiteral("Are you sure you want to exit without saving?"),
                                               platform::MsgButtons::YesNo, platform::MsgIcon::Critical,
                                               QStringLiteral("Exit without saving"), 2) == platform::MsgResult::Yes;
        },
        {.work =
             [&] {
                 // The next showing loads the window afresh.
                 m_loaded = false;
                 m_request.reset();
                 m_renal.reset();
                 // The window's own admission search goes with it; the shared one is left as it
                 // is.
                 m_ownAdmissionSearch.reset();
             },
         .result = QDialog::Accepted});
}

bool frmCytology::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both the main Return key and the keypad Enter are taken.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtIdNum) {
                platform::runInSession([this] { txtIdNum_Enter(); });
            } else if (watched == txtdrID) {
                platform::runInSession([this] { txtdrID_Enter(); });
            } else if (watched == txtControlNum) {
                platform::runInSession([this] { txtControlNum_Enter(); });
            } else {
                focusNextChild();  // the lists, the check box and the specimen box move on
            }
            // Enter is consumed: the specimen box gets no new line, and the dialog does not act on
            // it.
            return true;
        }
    }
    // Every other event goes on as usual.
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
