/*
 * Maintains lab profiles. The left grid lists them from Lab_BF_SearchProfiles, and clicking or
 * keying in it copies the current row's code, description, active flag and classification into the
 * edit frame and loads that profile's member exams. The upper buttons add or edit a profile header
 * and save it with LAB_AddProfile after a confirmation. The lower buttons unlock the member list,
 * delete exams from it, and save the whole list back by deleting the stored rows and re-adding
 * each line in order. SetProfileEditMode and the SetEnabled groups switch the widgets between
 * viewing and editing.
 */
#include "lab/buildfiles/catalogue/frmBuildLabProfile.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lab {

namespace {
// Indexed like optForm: "C" is Charging, "P" is Result Entry and "K" is Package. Grid column 5 is
// matched against these letters, and the letter of the checked option is sent on save.
const char* const kKinds[3] = {"C", "P", "K"};
}

frmBuildLabProfile::frmBuildLabProfile(QWidget* parent) : BuildFileWindow(parent) {
    setObjectName(QStringLiteral("frmBuildLabProfile"));
    setWindowTitle(QStringLiteral("Profile Exams"));
    auto* root = new QVBoxLayout(this);
    addHeaderBand(root, QStringLiteral("Build Laboratory Profile"), true);
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);

    fraProfileList = buildfile::ListFrame(this, QStringLiteral("fraProfileList"), QStringLiteral("Profile List"),
                                          QStringLiteral("grdFormats"), grdFormats);
    body->addWidget(fraProfileList, 2);

    auto* right = new QVBoxLayout;
    body->addLayout(right, 3);
    fraFormat = new QGroupBox(QStringLiteral("Add Exam Format"), this);
    fraFormat->setObjectName(QStringLiteral("fraFormat"));
    auto* fg = new QGridLayout(fraFormat);
    txtFormatID = buildfile::TextBox(fraFormat, QStringLiteral("txtFormatID"));
    txtFormatID->setReadOnly(true);
    cmdSearchExam = buildfile::Button(fraFormat, QStringLiteral("cmdSearchExam"), QStringLiteral("..."));
    txtFormat = buildfile::TextBox(fraFormat, QStringLiteral("txtFormat"));
    txtFormat->setEnabled(false);
    fg->addWidget(new QLabel(QStringLiteral("Code:"), fraFormat), 0, 0);
    fg->addWidget(txtFormatID, 0, 1);
    fg->addWidget(cmdSearchExam, 0, 2);
    fg->addWidget(new QLabel(QStringLiteral("Description"), fraFormat), 1, 0);
    fg->addWidget(txtFormat, 1, 1, 1, 2);
    auto* kinds = new QGroupBox(QStringLiteral("Classification"), fraFormat);
    auto* kl = new QHBoxLayout(kinds);
    const QString captions[3] = {QStringLiteral("Charging"), QStringLiteral("Result Entry"), QStringLiteral("Package")};
    for (int i = 0; i < 3; ++i) {
        optForm[i] = new QRadioButton(captions[i], kinds);
        optForm[i]->setObjectName(QStringLiteral("optForm(%1)").arg(i));
        kl->addWidget(optForm[i]);
    }
    fg->addWidget(kinds, 2, 0, 1, 3);
    chkActive = buildfile::CheckBox(fraFormat, QStringLiteral("chkActive"), QStringLiteral("Active"));
    fg->addWidget(chkActive, 3, 1);
    right->addWidget(fraFormat);
    auto* headerButtons = new QHBoxLayout;
    cmdAdd = buildfile::Button(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add Profile"));
    cmdSave = buildfile::Button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save Profile"));
    cmdEditProfile = buildfile::Button(this, QStringLiteral("cmdEditProfile"), QStringLiteral("&Edit Profile"));
    cmdCancel = buildfile::Button(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    for (QPushButton* b : {cmdAdd, cmdSave, cmdEditProfile, cmdCancel}) headerButtons->addWidget(b);
    right->addLayout(headerButtons);

    fraDetail = new QGroupBox(QStringLiteral("Profile Details"), this);
    fraDetail->setObjectName(QStringLiteral("fraDetail"));
    auto* dl = new QVBoxLayout(fraDetail);
    // The member list calls SelectionHandling back when its selection changes, so chkFixed follows
    // the current member.
    m_members = std::make_unique<buildfile::ProfileMembers>(fraDetail, 50, [this] { SelectionHandling(); });
    dl->addWidget(m_members->widget(), 1);
    chkFixed = buildfile::CheckBox(fraDetail, QStringLiteral("chkFixed"), QStringLiteral("Fixed Specimen"));
    chkFixed->setAttribute(Qt::WA_TransparentForMouseEvents);  // shown, never set by the user
    dl->addWidget(chkFixed);
    right->addWidget(fraDetail, 1);

    auto* memberButtons = new QHBoxLayout;
    cmdEdit2 = buildfile::Button(this, QStringLiteral("cmdEdit2"), QStringLiteral("Edi&t/Add Detail"));
    cmdSave2 = buildfile::Button(this, QStringLiteral("cmdSave2"), QStringLiteral("Save Details"));
    cmdDeleteExam = buildfile::Button(this, QStringLiteral("cmdDeleteExam"), QStringLiteral("Delete Exam"));
    cmdCancel2 = buildfile::Button(this, QStringLiteral("cmdCancel2"), QStringLiteral("Ca&ncel"));
    cmdExtend = new QToolButton(this);
    cmdExtend->setObjectName(QStringLiteral("cmdExtend"));
    cmdExtend->setArrowType(Qt::DownArrow);
    cmdExtend->setAutoRaise(true);
    cmdExtend->setToolTip(QStringLiteral("Click for Other Options"));
    cmdExit = buildfile::Button(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit Form"));
    // The casts give the initializer list one element type, because cmdExtend is a QToolButton and
    // the rest are QPushButtons.
    for (QWidget* b : {static_cast<QWidget*>(cmdEdit2), static_cast<QWidget*>(cmdSave2), static_cast<QWidget*>(cmdDeleteExam),
                       static_cast<QWidget*>(cmdCancel2), static_cast<QWidget*>(cmdExtend)})
        memberButtons->addWidget(b);
    memberButtons->addStretch(1);
    memberButtons->addWidget(cmdExit);
    right->addLayout(memberButtons);
    auto* strip = new QHBoxLayout;
    cmdDelete = buildfile::Button(this, QStringLiteral("cmdDelete"), QStringLiteral("De&lete Profile"));
    cmdDelete2 = buildfile::Button(this, QStringLiteral("cmdDelete2"), QStringLiteral("Delete Exam"));
    strip->addWidget(cmdDelete2);
    strip->addStretch(1);
    right->addLayout(strip);
    cmdDelete->setVisible(false);  // no action of its own: the strip does not offer it
    cmdDelete2->setVisible(false);
    setCancelButton(cmdDeleteExam);
    resize(modGlobal::TwipsToPixels(14000), modGlobal::TwipsToPixels(10500));

    // The grids are reset before any signal is connected, so the list holds one empty six-column
    // row until LoadProfileList binds real data.
    SetUpGrids();
    connect(grdFormats, &QTableWidget::cellClicked, this, platform::inSession([this] { grdFormats_Click(); }));
    // Every key event in the profile grid re-reads the current row, so moving with the arrow keys
    // updates the panel as a click does.
    buildfile::OnKey(grdFormats, [this](QKeyEvent*) {
        platform::runInSession([this] { grdFormats_Click(); });
        return false;
    });
    connect(cmdAdd, &QPushButton::clicked, this, platform::inSession([this] { cmdAdd_Click(); }));
    connect(cmdEditProfile, &QPushButton::clicked, this, platform::inSession([this] { cmdEditProfile_Click(); }));
    connect(cmdSearchExam, &QPushButton::clicked, this, platform::inSession([this] { cmdSearchExam_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdEdit2, &QPushButton::clicked, this, platform::inSession([this] { cmdEdit2_Click(); }));
    connect(cmdCancel2, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel2_Click(); }));
    connect(cmdDeleteExam, &QPushButton::clicked, this, platform::inSession([this] { cmdDeleteExam_Click(); }));
    connect(cmdDelete2, &QPushButton::clicked, this, platform::inSession([this] { cmdDeleteExam_Click(); }));
    connect(cmdSave2, &QPushButton::clicked, this, platform::inSession([this] { cmdSave2_Click(); }));
    connect(cmdExtend, &QToolButton::clicked, this, platform::inSession([this] { cmdExtend_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
}

void frmBuildLabProfile::SetUpGrids() {
    m_members->Clear();
    grdFormats->clear();
    grdFormats->setRowCount(1);
    grdFormats->setColumnCount(6);
}

void frmBuildLabProfile::Form_Load() {
    SetUpGrids();
    optForm[0]->setChecked(true);
    SetProfileEditMode(false);
    // The member list starts locked. Edit/Add Detail unlocks it and Save Details or Cancel locks
    // it again.
    buildfile::SetEnabled({{fraDetail, false}, {cmdSave2, false}, {cmdEdit2, true}, {cmdDeleteExam, false}});
    cmdDelete2->setVisible(false);
    cmdExtend->setArrowType(Qt::DownArrow);
    LoadProfileList();
}

// The column widths are applied only when the grid binds; columns 2 and 3 get width 0. The detail
// panel and chkFixed are then refreshed from whichever row is current.
void frmBuildLabProfile::LoadProfileList() {
    if (buildfile::BindGrid(grdFormats, lab::db().call(QStringLiteral("Lab_BF_SearchProfiles"))))
        buildfile::SetColumnWidths(grdFormats, {800, 3500, 0, 0, 800, 800});
    grdFormats_Click();
    SelectionHandling();
}

QString frmBuildLabProfile::CurrentProfileCode() const { return buildfile::CurrentCell(grdFormats, 0); }

// Fills the edit frame only when the current row has a code. Column 0 is the code, 1 the
// description, 4 the active flag, compared with "True", and 5 the classification letter. The
// member list is loaded even for an empty code.
void frmBuildLabProfile::grdFormats_Click() {
    const QString code = CurrentProfileCode();
    if (!code.isEmpty()) {
        const QString kind = buildfile::CurrentCell(grdFormats, 5);
        for (int i = 0; i < 3; ++i)
            if (kind == QLatin1String(kKinds[i])) optForm[i]->setChecked(true);
        txtFormatID->setText(code);
        txtFormat->setText(buildfile::CurrentCell(grdFormats, 1));
        chkActive->setChecked(buildfile::CurrentCell(grdFormats, 4) == QLatin1String("True"));
    }
    LoadProfileMembers(code);
}

void frmBuildLabProfile::LoadProfileMembers(const QString& profileCode) {
    m_members->Load(lab::db().call(QStringLiteral("Lab_BF_SearchProfileExams"), {profileCode}));
}

// An empty first member cell means there are no members, and chkFixed keeps its state. Otherwise
// it is checked when column 5 of the current member row is neither empty nor "0".
void frmBuildLabProfile::SelectionHandling() {
    platform::EntryGrid& g = m_members->grid();
    if (g.Get_CellText(1, 1).isEmpty()) return;
    chkFixed->setChecked(!g.Get_CellText(g.Row(), 5).isEmpty() && g.Get_CellText(g.Row(), 5) != QLatin1String("0"));
}

// The edit frame and the profile list are never enabled together, so the selected row cannot
// change during an edit. Save replaces Add while editing.
void frmBuildLabProfile::SetProfileEditMode(bool editing) {
    fraFormat->setEnabled(editing);
    cmdEditProfile->setEnabled(!editing);
    cmdAdd->setVisible(!editing);
    fraProfileList->setEnabled(!editing);
    cmdSave->setVisible(editing);
}

void frmBuildLabProfile::cmdAdd_Click() {
    SetProfileEditMode(true);
    txtFormatID->clear();
    txtFormat->clear();
    optForm[0]->setChecked(true);
    chkActive->setChecked(true);
}

void frmBuildLabProfile::cmdEditProfile_Click() { SetProfileEditMode(true); }

// With no match the code and description stay as typed and an error is shown. The active box is
// checked in either case.
void frmBuildLabProfile::cmdSearchExam_Click() {
    if (const auto exam = buildfile::LookUpExam(txtFormatID->text())) {
        txtFormatID->setText(exam->text(QStringLiteral("LabExamID")));
        txtFormat->setText(exam->text(QStringLiteral("LabExam")));
    } else {
        platform::msgBox(QStringLiteral("Invalid Exam Code!"), platform::MsgButtons::OK, platform::MsgIcon::Critical,
                         QStringLiteral("Invalid Code"));
    }
    chkActive->setChecked(true);
}

void frmBuildLabProfile::cmdCancel_Click() { SetProfileEditMode(false); }

// Edit mode ends before the confirmation, so answering No also leaves it. The list is reloaded
// whatever the answer.
void frmBuildLabProfile::cmdSave_Click() {
    if (!buildfile::SaveAllowed(this)) return;
    SetProfileEditMode(false);
    QString kind;
    // The options share one group box and are exclusive, so at most one sets the letter. If none
    // is checked, the letter stays empty.
    for (int i = 2; i >= 0; --i)
        if (optForm[i]->isChecked()) kind = QString::fromLatin1(kKinds[i]);
    if (platform::msgBox(QStringLiteral("Are you sure you want to save this exam as Profile?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, QStringLiteral("Add Exam to Profile")) == platform::MsgResult::Yes)
        lab::db().call(QStringLiteral("LAB_AddProfile"), {txtFormatID->text().trimmed(), QString(), kind,
                                                          chkActive->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
    LoadProfileList();
}

void frmBuildLabProfile::cmdEdit2_Click() {
    buildfile::SetEnabled({{fraDetail, true}, {cmdSave2, true}, {cmdEdit2, false}, {cmdDeleteExam, true}});
}

void frmBuildLabProfile::cmdCancel2_Click() {
    buildfile::SetEnabled({{fraDetail, false}, {cmdSave2, false}, {cmdEdit2, true}, {cmdDeleteExam, false}});
}

void frmBuildLabProfile::cmdDeleteExam_Click() { m_members->DeleteExam(); }

// Saves the member list of the profile selected in the left grid. The stored rows are deleted
// first, then one LAB_AddProfileEntry runs per line.
void frmBuildLabProfile::cmdSave2_Click() {
    buildfile::SetEnabled({{fraDetail, false}, {cmdSave2, false}, {cmdEdit2, true}});
    const QString profile = CurrentProfileCode();
    QVector<buildfile::Command> commands{{QStringLiteral("Lab_BF_DeleteProfileDetails"), {profile}}};
    // Lines are numbered from 1 in list order, so a list of three saves positions 1, 2 and 3.
    int n = 0;
    for (const buildfile::ProfileMembers::Line& line : m_members->Lines())
        commands.push_back({QStringLiteral("LAB_AddProfileEntry"),
                            {profile, line.code, QString::number(++n), line.specimenId, buildfile::EmployeeCode()}});
    // The list is replaced whole or not at all.
    const bool saved = buildfile::GuardedSave(this, commands, nullptr, [](const QString& description) {
        platform::msgBox(description + QStringLiteral("\nThe profile's exams were not saved; the stored list is unchanged."),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical, QStringLiteral("Profile Entry"));
    });
    if (saved)
        platform::msgBox(QStringLiteral("Profile Successfully Saved!"), platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                         QStringLiteral("Profile Entry"));
}

// Toggles the hidden Delete Exam strip. The arrow points up while the strip is open and down while
// it is closed.
void frmBuildLabProfile::cmdExtend_Click() {
    const bool open = !cmdDelete2->isVisible();
    cmdDelete2->setVisible(open);
    cmdExtend->setArrowType(open ? Qt::UpArrow : Qt::DownArrow);
}

}  // namespace lab
