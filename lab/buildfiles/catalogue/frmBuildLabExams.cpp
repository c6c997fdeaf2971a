/*
 * Builds the exam master window and moves one exam record between its controls and the database.
 * Entering a code in the search box loads the record through the shared exam loader into the
 * properties frame. Along the way, stored letters are mapped to radio buttons and combo indexes,
 * and SaveArguments maps them back the same way into the save command's argument list. The frame
 * stays disabled until Edit or Add enables it, and m_adding decides which checks and confirmation
 * Save applies. Cancel, and each successful save, clears the code and the form and locks the frame
 * again.
 */
#include "lab/buildfiles/catalogue/frmBuildLabExams.h"

#include "lab/pricing/pricing.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/dialogs.h"
#include "platform/money.h"
#include "platform/vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace lab {

namespace {

// Index order matters: LoadExamProperties picks index 2 for a stored "Y" and 1 for "N", and
// SaveArguments turns the texts "Stat" and "Routine" back into those letters, while the first
// entry saves an empty code.
const QStringList kStat = {QStringLiteral("Stat/Routine"), QStringLiteral("Routine"), QStringLiteral("Stat")};
// Only the first character of each entry is saved and matched, so the leading characters must stay
// 1, 2, 3, 4 and N to agree with cboMedType_Validate and the loader's first-letter search.
const QStringList kMedType = {QStringLiteral("1 = Room and Board"), QStringLiteral("2 = Pharmacy"),
                              QStringLiteral("3 = Others"), QStringLiteral("4 = Operating Room"),
                              QStringLiteral("N = Non-medicare")};
// Offered choices only; the combo is editable, and whatever text it holds is saved trimmed.
const QStringList kLabGroup = {QStringLiteral("LRA"), QStringLiteral("BBK")};

// The save command takes some flags as Y/N and others as 1/0, so each checkbox must go through the
// helper its argument expects.
QString yn(const QCheckBox* c) { return c->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"); }
QString oneZero(const QCheckBox* c) { return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

// A whole number of the small range, halves to even; an empty box counts as 0.
qint16 smallWhole(const QString& text) {
    // Blank text is caught before conversion, so a blank mark-up or maximum quantity is sent as
    // "0".
    if (text.trimmed().isEmpty()) return 0;
    const qint64 v = vb::CLng(text);
    // A value outside the signed 16-bit range, e.g. "40000", throws; SaveExamProperties catches it
    // and shows "ERROR" with the exception text, and nothing is saved.
    if (v < -32768 || v > 32767) throw std::overflow_error("Overflow");
    return qint16(v);
}

}  // namespace

// Lays out the search row, the properties frame and the command buttons, then wires keys and
// clicks; Form_Load sets the starting enabled states.
frmBuildLabExams::frmBuildLabExams(QWidget* parent) : BuildFileWindow(parent) {
    setObjectName(QStringLiteral("frmBuildLabExams"));
    setWindowTitle(QStringLiteral("Build File of Laboratory Exams"));
    setApostropheFilter(true);
    auto* root = new QVBoxLayout(this);
    addHeaderBand(root, QStringLiteral("Laboratory Exams"), true);

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search"), this));
    txtExamID = buildfile::TextBox(this, QStringLiteral("txtExamID"));
    txtExam = buildfile::TextBox(this, QStringLiteral("txtExam"));
    search->addWidget(txtExamID, 1);
    search->addWidget(txtExam, 4);
    root->addLayout(search);

    fraProperties = new QGroupBox(QStringLiteral("Properties"), this);
    fraProperties->setObjectName(QStringLiteral("fraProperties"));
    auto* g = new QGridLayout(fraProperties);
    g->setVerticalSpacing(3);  // the properties' rows fit a 900-pixel screen with the buttons below
    int r = 0;
    // Puts the label in column 0; with a second widget the first takes column 1 and the second
    // spans columns 2 and 3, otherwise the first spans columns 1 to 3.
    auto row = [&](const QString& label, QWidget* a, QWidget* b = nullptr) {
        g->addWidget(new QLabel(label, fraProperties), r, 0);
        g->addWidget(a, r, 1, 1, b ? 1 : 3);
        if (b) g->addWidget(b, r, 2, 1, 2);
        ++r;
    };
    txtExamName = buildfile::TextBox(fraProperties, QStringLiteral("txtExamName"), 65);
    txtShortName = buildfile::TextBox(fraProperties, QStringLiteral("txtShortName"), 17);
    txtSectionId = buildfile::TextBox(fraProperties, QStringLiteral("txtSectionId"));
    txtSectionName = buildfile::TextBox(fraProperties, QStringLiteral("txtSectionName"));
    txtResultName = buildfile::TextBox(fraProperties, QStringLiteral("txtResultName"), 65);
    txtISO = buildfile::TextBox(fraProperties, QStringLiteral("txtISO"));
    row(QStringLiteral("Exam Name"), txtExamName);
    row(QStringLiteral("Short Name"), txtShortName);
    row(QStringLiteral("Section"), txtSectionId, txtSectionName);
    row(QStringLiteral("Result Name"), txtResultName);
    row(QStringLiteral("ISO Form Code"), txtISO);

    auto* rates = new QGroupBox(QStringLiteral("Exam Rates"), fraProperties);
    auto* fees = new QGroupBox(QStringLiteral("Professional Fee"), fraProperties);
    auto* rl = new QGridLayout(rates);
    auto* fl = new QGridLayout(fees);
    // Five parallel boxes lettered A to E, so txtRate[0] is txtRateA; LoadExamProperties and
    // SaveArguments rely on index i meaning the same letter in both arrays.
    for (int i = 0; i < 5; ++i) {
        const QString letter = QString(QChar('A' + i));
        txtRate[i] = buildfile::TextBox(rates, QStringLiteral("txtRate") + letter);
        txtProfFee[i] = buildfile::TextBox(fees, QStringLiteral("txtProfFee") + letter);
        rl->addWidget(new QLabel(letter, rates), 0, i);
        rl->addWidget(txtRate[i], 1, i);
        fl->addWidget(new QLabel(letter, fees), 0, i);
        fl->addWidget(txtProfFee[i], 1, i);
    }
    g->addWidget(rates, r, 0, 1, 2);
    g->addWidget(fees, r++, 2, 1, 2);

    auto* markup = new QGroupBox(QStringLiteral("Stat Fee Markup Percentage"), fraProperties);
    auto* ml = new QHBoxLayout(markup);
    txtMarkupPercentage = buildfile::TextBox(markup, QStringLiteral("txtMarkupPercentage"));
    ml->addWidget(txtMarkupPercentage);
    ml->addWidget(new QLabel(QStringLiteral("%"), markup));
    fraMaxQty = new QGroupBox(QStringLiteral("Maximum Qty"), fraProperties);
    fraMaxQty->setObjectName(QStringLiteral("fraMaxQty"));
    auto* ql = new QHBoxLayout(fraMaxQty);
    chkIsProcedure = buildfile::CheckBox(fraMaxQty, QStringLiteral("chkIsProcedure"), QStringLiteral("Procedure"));
    txtMaxQty = buildfile::TextBox(fraMaxQty, QStringLiteral("txtMaxQty"));
    ql->addWidget(chkIsProcedure);
    ql->addWidget(new QLabel(QStringLiteral("(For Result Entry) "), fraMaxQty));
    ql->addWidget(txtMaxQty);
    g->addWidget(markup, r, 0, 1, 2);
    g->addWidget(fraMaxQty, r++, 2, 1, 2);

    auto* cls = new QGroupBox(QStringLiteral("Classification"), fraProperties);
    auto* cl = new QVBoxLayout(cls);
    cl->setSpacing(2);
    const QStringList classCaptions = {QStringLiteral("Charging"), QStringLiteral("Result Entry"),
                                       QStringLiteral("Lab Charging Only")};
    for (int i = 0; i < 3; ++i) {
        optClass[i] = new QRadioButton(classCaptions[i], cls);
        optClass[i]->setObjectName(QStringLiteral("optClass(%1)").arg(i));
        // Auto-exclusive radio buttons cannot all be unchecked, which ResetExamForm needs; the
        // handler below keeps one choice per group instead.
        optClass[i]->setAutoExclusive(false);
        cl->addWidget(optClass[i]);
    }
    auto* form = new QGroupBox(QStringLiteral("EXAM TYPE"), fraProperties);
    auto* fol = new QVBoxLayout(form);
    fol->setSpacing(2);
    const QStringList formCaptions = {QStringLiteral("Result Entry Profile"), QStringLiteral("Executive Package"),
                                      QStringLiteral("Charging Profile"), QStringLiteral("Single Exam")};
    for (int i = 0; i < 4; ++i) {
        optForm[i] = new QRadioButton(formCaptions[i], form);
        optForm[i]->setObjectName(QStringLiteral("optForm(%1)").arg(i));
        optForm[i]->setAutoExclusive(false);
        fol->addWidget(optForm[i]);
    }
    // One choice per group; clearing all (the reset) stays possible.
    auto exclusive = [](QRadioButton* const* group, int n) {
        // group points at a member array of the window, so the pointer captured by each handler
        // stays valid as long as the buttons exist.
        for (int i = 0; i < n; ++i)
            QObject::connect(group[i], &QRadioButton::toggled, group[i], platform::inSession([group, n, i](bool on) {
                // Unchecking, including the setChecked(false) calls made just below, returns here,
                // so clearing the other buttons does not recurse.
                if (!on) return;
                for (int j = 0; j < n; ++j)
                    if (j != i) group[j]->setChecked(false);
            }));
    };
    exclusive(optClass, 3);
    exclusive(optForm, 4);
    g->addWidget(cls, r, 0, 1, 2);
    g->addWidget(form, r++, 2, 1, 2);

    auto* reader = new QGroupBox(QStringLiteral("Reader"), fraProperties);
    auto* rdl = new QHBoxLayout(reader);
    txtReaderId = buildfile::TextBox(reader, QStringLiteral("txtReaderId"));
    cmdSearchReader = new QPushButton(QStringLiteral("..."), reader);
    cmdSearchReader->setObjectName(QStringLiteral("cmdSearchReader"));
    txtReader = buildfile::TextBox(reader, QStringLiteral("txtReader"));
    rdl->addWidget(txtReaderId, 1);
    rdl->addWidget(cmdSearchReader);
    rdl->addWidget(txtReader, 3);
    auto* group = new QGroupBox(QStringLiteral("Laboratory Group"), fraProperties);
    auto* gl = new QHBoxLayout(group);
    cboLabGroup = new QComboBox(group);
    cboLabGroup->setObjectName(QStringLiteral("cboLabGroup"));
    cboLabGroup->setEditable(true);
    gl->addWidget(cboLabGroup);
    g->addWidget(reader, r, 0, 1, 2);
    g->addWidget(group, r++, 2, 1, 2);

    txtSupplementalID = buildfile::TextBox(fraProperties, QStringLiteral("txtSupplementalID"));
    txtSupplemental = buildfile::TextBox(fraProperties, QStringLiteral("txtSupplemental"));
    row(QStringLiteral("Supplemental Report"), txtSupplementalID, txtSupplemental);
    cboMedType = new QComboBox(fraProperties);
    cboMedType->setObjectName(QStringLiteral("cboMedType"));
    cboMedType->setEditable(true);
    cboStat = new QComboBox(fraProperties);
    cboStat->setObjectName(QStringLiteral("cboStat"));
    cboStat->setEditable(true);
    row(QStringLiteral("Medicare Type"), cboMedType, nullptr);
    row(QStringLiteral("Procedure Type"), cboStat, nullptr);

    auto* flags = new QGridLayout;
    chkFixRate = buildfile::CheckBox(fraProperties, QStringLiteral("chkFixRate"), QStringLiteral("Fixed Rate"));
    chkActive = buildfile::CheckBox(fraProperties, QStringLiteral("chkActive"), QStringLiteral("Active"));
    chkCommon = buildfile::CheckBox(fraProperties, QStringLiteral("chkCommon"), QStringLiteral("Common"));
    chkConfidential = buildfile::CheckBox(fraProperties, QStringLiteral("chkConfidential"), QStringLiteral("Confidential Result"));
    chkOpenQty = buildfile::CheckBox(fraProperties, QStringLiteral("chkOpenQty"), QStringLiteral("Open Quantity"));
    chkOpenPF = buildfile::CheckBox(fraProperties, QStringLiteral("chkOpenPF"), QStringLiteral("Open Professional Fee"));
    chkAutoMarkUp = buildfile::CheckBox(fraProperties, QStringLiteral("chkAutoMarkUp"), QStringLiteral("Automatic Price Mark Up"));
    chkHolidayMarkup = buildfile::CheckBox(fraProperties, QStringLiteral("chkHolidayMarkup"), QStringLiteral("Holiday Markup"));
    chkWithPF = buildfile::CheckBox(fraProperties, QStringLiteral("chkWithPF"), QStringLiteral("With Professional Fee"));
    chkWithReagent = buildfile::CheckBox(fraProperties, QStringLiteral("chkWithReagent"), QStringLiteral("With Reagent Other Normal Values"));
    chkDetail = buildfile::CheckBox(fraProperties, QStringLiteral("chkDetail"), QStringLiteral("Breakdown In Detailed Summary Report"));
    chkEditRequest = buildfile::CheckBox(fraProperties, QStringLiteral("chkEditRequest"), QStringLiteral("Can Edit Nurse Request"));
    chkPFPatho = buildfile::CheckBox(fraProperties, QStringLiteral("chkPFPatho"), QStringLiteral("Professiona Fee (Pathologist)"));
    chkResultWholePage = buildfile::CheckBox(fraProperties, QStringLiteral("chkResultWholePage"), QStringLiteral("Result Whole Page"));
    chkSendOut = buildfile::CheckBox(fraProperties, QStringLiteral("chkSendOut"), QStringLiteral("Send Out"));
    const QVector<QCheckBox*> all = {chkFixRate, chkActive, chkCommon, chkConfidential, chkOpenQty,
                                     chkOpenPF, chkAutoMarkUp, chkHolidayMarkup, chkWithPF, chkWithReagent,
                                     chkDetail, chkEditRequest, chkPFPatho, chkResultWholePage, chkSendOut};
    // The fifteen boxes fill five rows of three, in the order of the list.
    for (int i = 0; i < all.size(); ++i) flags->addWidget(all[i], i / 3, i % 3);
    g->addLayout(flags, r++, 0, 1, 4);
    lblDivision = new QLabel(fraProperties);
    lblDivision->setObjectName(QStringLiteral("lblDivision"));
    g->addWidget(lblDivision, r++, 0, 1, 4);
    root->addWidget(fraProperties, 1);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& name, const QString& caption) {
        auto* b = buildfile::Button(this, name, caption);
        buttons->addWidget(b);
        return b;
    };
    cmdEdit = button(QStringLiteral("cmdEdit"), QStringLiteral("&Edit Properties"));
    cmdSave = button(QStringLiteral("cmdSave"), QStringLiteral("&Save Changes"));
    cmdAdd = button(QStringLiteral("cmdAdd"), QStringLiteral("&Add New Exam"));
    cmdCancel = button(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    cmdExit = button(QStringLiteral("cmdExit"), QStringLiteral("E&xit Window"));
    root->addLayout(buttons);
    setCancelButton(cmdExit);

    // These show names filled by lookups from the codes beside them, so they are not typed into.
    for (QLineEdit* e : {txtExam, txtSectionName, txtSupplemental, txtReader}) e->setReadOnly(true);
    modGlobal::InstallSelectAllOnFocus(txtExamID);
    modGlobal::InstallSelectAllOnFocus(txtSupplementalID);
    // Any edit of the code box empties the properties, so values of the previous exam do not stay
    // beside a new code.
    buildfile::ConnectCodeBox(txtExamID, [this] { ResetExamForm(); });
    // Enter loads the exam whose code was typed; the code from the found record then replaces the
    // typed text.
    buildfile::OnEnter(txtExamID, [this] { LoadExamProperties(txtExamID->text()); });
    buildfile::OnEnter(txtReaderId, [this] { LookUpReaderDoctor(txtReaderId->text()); });
    buildfile::OnEnter(txtSectionId, [this] { LookUpSection(); });
    buildfile::OnEnter(txtSupplementalID, [this] { LookUpSupplementalExam(txtSupplementalID->text()); });
    for (int i = 0; i < 5; ++i) {
        buildfile::EnterAsTab(txtRate[i]);
        buildfile::EnterAsTab(txtProfFee[i]);
    }
    // Digits only, so a negative or fractional percentage cannot be typed; smallWhole still checks
    // the range on save.
    buildfile::AllowOnly(txtMarkupPercentage, QStringLiteral("0123456789"));
    // The maximum quantity frame follows Open Quantity both when an exam loads and when the user
    // ticks it.
    connect(chkOpenQty, &QCheckBox::toggled, this, platform::inSession([this](bool on) { fraMaxQty->setEnabled(on); }));
    buildfile::ValidateOnLeave(cboMedType, {cmdCancel, cmdExit}, [this] { return cboMedType_Validate(); });
    connect(cmdSearchReader, &QPushButton::clicked, this,
            platform::inSession([this] { LookUpReaderDoctor(txtReaderId->text()); }));
    connect(cmdAdd, &QPushButton::clicked, this, platform::inSession([this] { cmdAdd_Click(); }));
    connect(cmdEdit, &QPushButton::clicked, this, platform::inSession([this] { cmdEdit_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
}

// Starts with no exam: the frame locked, Add and Cancel usable, and the quantity frame off until
// Open Quantity is ticked.
void frmBuildLabExams::Form_Load() {
    m_currentExamCode.clear();
    txtExamID->clear();
    ResetExamForm();
    txtExam->setReadOnly(true);
    fraProperties->setEnabled(false);
    SetButtonStates(false, false, true);
    cmdCancel->setEnabled(true);
    fraMaxQty->setEnabled(false);
}

void frmBuildLabExams::SetButtonStates(bool save, bool edit, bool add) {
    buildfile::SetEnabled({{cmdSave, save}, {cmdEdit, edit}, {cmdAdd, add}});
}

void frmBuildLabExams::fillCombos() {
    // Each combo is refilled and left with no selection and empty text, so a reset shows blanks
    // rather than the first entry, and a blank medicare type fails its check.
    for (auto [combo, items] : {std::pair{cboStat, &kStat}, {cboLabGroup, &kLabGroup}, {cboMedType, &kMedType}}) {
        combo->clear();
        combo->addItems(*items);
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
}

// Clears the texts, rates, fees, options and most flags; Holiday Markup, Pathologist fee, Result
// Whole Page, Edit Request and Send Out keep their state here.
void frmBuildLabExams::ResetExamForm() {
    for (QLineEdit* e : {txtExam, txtExamName, txtISO, txtReader, txtReaderId, txtSectionId, txtSectionName,
                         txtShortName, txtSupplemental, txtSupplementalID, txtResultName, txtMarkupPercentage})
        e->clear();
    for (int i = 0; i < 5; ++i) {
        txtRate[i]->clear();
        txtProfFee[i]->clear();
    }
    for (QRadioButton* o : optClass) o->setChecked(false);
    for (QRadioButton* o : optForm) o->setChecked(false);
    for (QCheckBox* c : {chkCommon, chkWithPF, chkActive, chkAutoMarkUp, chkFixRate, chkIsProcedure, chkOpenPF,
                         chkOpenQty, chkWithReagent, chkDetail, chkConfidential})
        c->setChecked(false);
    fillCombos();
    txtMaxQty->clear();
}

void frmBuildLabExams::GetNextExamCode() {
    // Takes the largest numeric exam ID plus one, or 1 on an empty table; e.g. IDs up to 41 give
    // 42.
    txtExamID->setText(buildfile::NextCode(
        QStringLiteral("Select Convert(int,IsNull(max(cast(LabExamId as int)),0))+1 as ExamCode From BUILD_FILE..tbCoLabExam"),
        QStringLiteral("ExamCode")));
    // Guarded so a call while the window is hidden does not focus an unseen box; the description
    // is opened for typing either way.
    if (txtExam->isVisible()) txtExam->setFocus();
    txtExam->setReadOnly(false);
}

void frmBuildLabExams::LoadExamProperties(const QString& code) {
    // When the lookup finds nothing the form is left untouched.
    const auto found = buildfile::LookUpExam(code);
    if (!found) return;
    m_currentExamCode = found->text(QStringLiteral("LabExamID"));
    txtExamID->setText(m_currentExamCode);
    txtExam->setText(found->text(QStringLiteral("LabExam")));
    // The shared loader is filled once for this code and then read field by field below.
    lab::clsLoadExam& x = lab::gobjLoadExam();
    x.LoadExam(m_currentExamCode);
    txtExamName->setText(x.Exam());
    txtShortName->setText(x.ShortName());
    txtSectionId->setText(x.SectionID());
    txtSectionName->setText(x.Section());
    const platform::Money rates[5] = {x.RateA(), x.RateB(), x.RateC(), x.RateD(), x.RateE()};
    const QString fees[5] = {x.ProfFeeA(), x.ProfFeeB(), x.ProfFeeC(), x.ProfFeeD(), x.ProfFeeE()};
    for (int i = 0; i < 5; ++i) {
        // Rates are shown with two decimals, e.g. 150 as "150.00"; fees are shown as the text the
        // loader returns.
        txtRate[i]->setText(vb::Format(rates[i], QStringLiteral("0.00")));
        txtProfFee[i]->setText(fees[i]);
    }
    chkFixRate->setChecked(x.FixRate());
    // Anything but "I" counts as active, matching the "A" or "I" written on save.
    chkActive->setChecked(x.Status() != QLatin1String("I"));
    chkCommon->setChecked(x.Common());
    const QString cls = x.Classification();
    // A stored "R" selects Result Entry, "L" Lab Charging Only, and any other value Charging; the
    // captions' first letters give the same codes back on save.
    optClass[cls == QLatin1String("R") ? 1 : cls == QLatin1String("L") ? 2 : 0]->setChecked(true);
    chkConfidential->setChecked(x.Confidential());
    txtISO->setText(x.ISOFormCode());
    const QString stat = x.ProcedureType();
    // "Y" selects Stat (index 2), "N" Routine (index 1), anything else the first entry.
    cboStat->setCurrentIndex(stat == QLatin1String("Y") ? 2 : stat == QLatin1String("N") ? 1 : 0);
    chkOpenQty->setChecked(x.OpenQuantity());
    chkOpenPF->setChecked(x.OpenProfFee());
    chkIsProcedure->setChecked(x.IsProcedure());
    chkAutoMarkUp->setChecked(x.AutoMarkUp());
    const QString form = x.Form();
    // P, K and C select the first three exam types; any other value, blank included, selects
    // Single Exam, which saves an empty code.
    optForm[form == QLatin1String("P") ? 0 : form == QLatin1String("K") ? 1 : form == QLatin1String("C") ? 2 : 3]->setChecked(true);
    txtReaderId->setText(x.ProfID1());
    cboLabGroup->setEditText(x.LabGroup());
    chkHolidayMarkup->setChecked(x.HolidayMarkUp());
    chkWithPF->setChecked(x.WithPF());
    txtSupplementalID->setText(x.SupExamID());
    txtSupplemental->setText(x.SupExam());
    txtResultName->setText(x.ResultName());
    chkWithReagent->setChecked(x.WithReagent());
    chkDetail->setChecked(x.Detail());
    txtMarkupPercentage->setText(vb::Format(x.MarkupPercentage(), QString()));
    txtMaxQty->setText(x.MaxQty());
    chkEditRequest->setChecked(x.EditNurseRequest() == QLatin1String("Y"));
    chkPFPatho->setChecked(x.PathoSelection() == QLatin1String("Y"));
    // Trimmed before comparing, so a padded "Y " still ticks the box.
    chkResultWholePage->setChecked(x.ResultWholePage().trimmed() == QLatin1String("Y"));
    lblDivision->setText(x.DivisionCode() + QLatin1Char('-') + x.Division());
    // Matched on each entry's first character, case-insensitively: a stored "n" selects "N =
    // Non-medicare"; with no match the combo keeps what it showed.
    const QString med = x.MedicareType().toUpper();
    for (int i = 0; i < cboMedType->count(); ++i)
        if (cboMedType->itemText(i).left(1).toUpper() == med) {
            cboMedType->setCurrentIndex(i);
            break;
        }
    // Fills the reader's name from the code just loaded.
    if (!txtReaderId->text().isEmpty()) LookUpReaderDoctor(txtReaderId->text());
    // Edit becomes usable once an exam has loaded.
    cmdEdit->setEnabled(true);
}

void frmBuildLabExams::LookUpReaderDoctor(const QString& code) {
    buildfile::ApplyDoctorPick(buildfile::LookUpDoctor(code), txtReaderId, txtReader, this);
}

void frmBuildLabExams::LookUpSupplementalExam(const QString& code) {
    if (const auto found = buildfile::LookUpExam(code)) {
        txtSupplementalID->setText(found->text(QStringLiteral("LabExamID")));
        txtSupplemental->setText(found->text(QStringLiteral("LabExam")));
    }
}

void frmBuildLabExams::LookUpSection() {
    auto& search = lab::G().gobjCodeSearch;
    if (!search) return;
    search->setSearchMode(true);
    // The listing opens with no preset text; the boxes change only when it returns true.
    if (search->SearchListing(QString(), platform::CodeSearch::LabSection)) {
        txtSectionId->setText(search->LABSectionRecord().text(QStringLiteral("ResultCode")));
        txtSectionName->setText(search->LABSectionRecord().text(QStringLiteral("LabSection")));
    }
}

bool frmBuildLabExams::cboMedType_Validate() {
    // contains() is true for an empty string, so the non-empty test is what rejects a blank combo;
    // "2 = Pharmacy" passes on "2", while "5" or "x" fails.
    if (QStringLiteral("1234N").contains(cboMedType->currentText().left(1).toUpper()) &&
        !cboMedType->currentText().isEmpty())
        return true;
    platform::msgBox(QStringLiteral("Medicare type is not valid."), platform::MsgButtons::OK, platform::MsgIcon::None,
                     QStringLiteral("Notification"));
    return false;
}

QVariantList frmBuildLabExams::SaveArguments() const {
    // Each option's caption letter is its code, C, R or L; with none checked the code is empty.
    QString cls;
    for (QRadioButton* o : optClass)
        if (o->isChecked()) cls = o->text().left(1).toUpper();
    const QString stat = cboStat->currentText().trimmed();
    const QString statCode = stat == QLatin1String("Stat")      ? QStringLiteral("Y")
                             : stat == QLatin1String("Routine") ? QStringLiteral("N")
                                                                : QString();
    QString form;
    // Single Exam saves an empty form code, matching the loader's fallback.
    const char* formCodes[4] = {"P", "K", "C", ""};
    for (int i = 0; i < 4; ++i)
        if (optForm[i]->isChecked()) form = QString::fromLatin1(formCodes[i]);
    // Both conversions run before the list is built, so an out-of-range value stops the whole
    // save.
    const qint16 markup = smallWhole(txtMarkupPercentage->text());
    const qint16 maxQty = smallWhole(txtMaxQty->text());
    // The order is fixed by the save command: code, name, short name, section, rates A to E, fees
    // A to E, then the flags and the employee code; inserting a value shifts every later argument.
    QVariantList a{txtExamID->text(), txtExamName->text(), txtShortName->text(), txtSectionId->text()};
    for (QLineEdit* e : txtRate) a << e->text();
    for (QLineEdit* e : txtProfFee) a << e->text();
    // Medicare type goes as its first letter only, e.g. "N"; status goes as "A" or "I".
    a << yn(chkFixRate) << (chkActive->isChecked() ? QStringLiteral("A") : QStringLiteral("I"))
      << cboMedType->currentText().left(1).toUpper() << yn(chkCommon) << cls << yn(chkConfidential) << txtISO->text()
      << statCode << oneZero(chkOpenQty) << oneZero(chkOpenPF) << oneZero(chkIsProcedure) << yn(chkAutoMarkUp) << form
      << txtReaderId->text().trimmed() << cboLabGroup->currentText().trimmed() << oneZero(chkHolidayMarkup)
      << oneZero(chkWithPF) << txtSupplementalID->text().trimmed() << txtResultName->text() << oneZero(chkWithReagent)
      << oneZero(chkDetail) << QString::number(markup) << QString::number(maxQty) << yn(chkEditRequest)
      << yn(chkPFPatho) << yn(chkResultWholePage) << buildfile::EmployeeCode();
    return a;
}

// An exception while gathering arguments is shown and reported as false before anything reaches
// the database.
bool frmBuildLabExams::SaveExamProperties() {
    QVariantList args;
    try {
        args = SaveArguments();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("ERROR") + QString::fromLocal8Bit(e.what()));
        return false;
    }
    // The first lambda gives the audit description with the exam code, the second shows a failure;
    // the returned flag tells cmdSave_Click whether to report success.
    return buildfile::GuardedSave(this,
        {{QStringLiteral("Lab_BF_Save_ExamProperties"), args}},
        [this] { return QStringLiteral("UPDATE LAB EXAMS ") + txtExamID->text(); },
        [](const QString& description) { platform::msgBox(QStringLiteral("ERROR") + description); });
}

void frmBuildLabExams::cmdEdit_Click() {
    // Editing enables Save only; Edit and Add stay off until Cancel or a save.
    fraProperties->setEnabled(true);
    SetButtonStates(true, false, false);
}

void frmBuildLabExams::cmdAdd_Click() {
    auto& rights = lab::G().gobjRights;
    bool valid = false;
    if (rights) {
        // The right is checked for the laboratory, whatever department the prompt was last used for.
        rights->setPasswordDeptCode(QStringLiteral("3"));
        rights->setPasswordRightCode(QStringLiteral("8"));
        rights->setPasswordtitle(QStringLiteral("Administrator Access"));
        rights->ShowMain();
        // Without a rights object the user is treated as denied.
        valid = rights->Valid();
    }
    if (!valid) {
        platform::msgBox(QStringLiteral("Access denied!"), platform::MsgButtons::OK, platform::MsgIcon::Information,
                         QStringLiteral("Unauthorized user"));
        return;
    }
    SetButtonStates(true, false, false);
    GetNextExamCode();  // empties the form through the code box
    // A new exam starts from nothing: the boxes that the reset keeps are cleared too.
    for (QCheckBox* c : {chkHolidayMarkup, chkPFPatho, chkResultWholePage, chkEditRequest, chkSendOut})
        c->setChecked(false);
    // New exams start active.
    chkActive->setChecked(true);
    fraProperties->setEnabled(true);
    // Makes the next Save an insert, with the name, section and medicare checks.
    m_adding = true;
    txtExamName->setFocus();
}

void frmBuildLabExams::cmdSave_Click() {
    if (m_adding) {
        // The medicare check runs again here because the focus may never have left the combo.
        if (txtExamName->text().trimmed().isEmpty() || txtSectionId->text().trimmed().isEmpty()) {
            platform::msgBox(QStringLiteral("Please fill-up the exam name and its section first."), platform::MsgButtons::OK,
                             platform::MsgIcon::Information, QStringLiteral("Incomplete Entry"));
            return;
        }
        if (!cboMedType_Validate()) return;
        if (platform::msgBox(QStringLiteral("Are you sure you want to add new exam?"), platform::MsgButtons::YesNo,
                             platform::MsgIcon::Question, QStringLiteral("Save Changes")) != platform::MsgResult::Yes)
            return;
        // On failure the form stays filled and in add mode, so the entry can be corrected and
        // saved again.
        if (!SaveExamProperties()) return;
        platform::msgBox(QStringLiteral("New exam successfully added!"), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QStringLiteral("Saving Successful"));
        // Cancel clears m_adding, empties the form and locks it.
        cmdCancel_Click();
        return;
    }
    // Edits of an existing exam skip the name, section and medicare checks.
    if (platform::msgBox(QStringLiteral("Are you sure you want to save?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, QStringLiteral("Save Changes")) != platform::MsgResult::Yes)
        return;
    if (!SaveExamProperties()) return;
    platform::msgBox(QStringLiteral("Changes successfully saved!"), platform::MsgButtons::OK, platform::MsgIcon::Information,
                     QStringLiteral("Saving Successful"));
    cmdCancel_Click();
}

void frmBuildLabExams::cmdCancel_Click() {
    // Adding is reset first, so a later Save treats the form as an edit.
    m_adding = false;
    txtExamID->clear();
    ResetExamForm();
    fraProperties->setEnabled(false);
    SetButtonStates(false, true, true);
    if (txtExamID->isVisible()) txtExamID->setFocus();
}

}  // namespace lab
