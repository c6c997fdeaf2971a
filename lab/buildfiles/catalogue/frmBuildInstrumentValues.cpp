/*
 * Window that sets the order of a profile's exams for an instrument. Picking a row of the profile
 * list loads that profile's exams into the shared member grid. Setting the instrument name,
 * through Add or the Manual check, reloads the grid with the order stored for that profile and
 * instrument. Edit unlocks the detail frame, Delete Exam removes the current line, and Save writes
 * each coded line with its position through GuardedSave. Form_Load resets all of this at each
 * opening.
 */
#include "lab/buildfiles/catalogue/frmBuildInstrumentValues.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {

frmBuildInstrumentValues::frmBuildInstrumentValues(QWidget* parent) : BuildFileWindow(parent) {
    setObjectName(QStringLiteral("frmBuildInstrumentValues"));
    setWindowTitle(QStringLiteral("LABORATORY: BuildFile"));
    auto* root = new QVBoxLayout(this);
    addHeaderBand(root, QStringLiteral("Build Profile Instrument Values"), false);
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);
    fraProfileList = buildfile::ListFrame(this, QStringLiteral("fraProfileList"), QStringLiteral("Profile List"),
                                          QStringLiteral("grdFormats"), grdFormats);
    body->addWidget(fraProfileList, 2);

    fraDetail = new QGroupBox(this);
    fraDetail->setObjectName(QStringLiteral("fraDetail"));
    auto* dg = new QGridLayout(fraDetail);
    txtProfileName = buildfile::TextBox(fraDetail, QStringLiteral("txtProfileName"));
    txtProfileName->setReadOnly(true);
    cboInstrument = new QComboBox(fraDetail);
    cboInstrument->setObjectName(QStringLiteral("cboInstrument"));
    cmdAddInstrument = buildfile::Button(fraDetail, QStringLiteral("cmdAddInstrument"), QStringLiteral("&Add"));
    chkManual = buildfile::CheckBox(fraDetail, QStringLiteral("chkManual"), QStringLiteral("Manual"));
    txtInstrumentName = buildfile::TextBox(fraDetail, QStringLiteral("txtInstrumentName"));
    txtInstrumentName->setReadOnly(true);
    // The instrument name is set only by Add and the Manual check, never typed.
    txtInstrumentName->setEnabled(false);
    dg->addWidget(txtProfileName, 0, 0, 1, 4);
    dg->addWidget(new QLabel(QStringLiteral("Search Instrument"), fraDetail), 1, 0);
    dg->addWidget(cboInstrument, 1, 1);
    dg->addWidget(cmdAddInstrument, 1, 2);
    dg->addWidget(chkManual, 1, 3);
    dg->addWidget(txtInstrumentName, 2, 0, 1, 4);
    dg->addWidget(new QLabel(QStringLiteral("Profile Details"), fraDetail), 3, 0);
    // 35 lines means the heading line and 34 member lines, or more when a profile has more
    // members.
    m_members = std::make_unique<buildfile::ProfileMembers>(fraDetail, 35);
    dg->addWidget(m_members->widget(), 4, 0, 1, 4);
    body->addWidget(fraDetail, 3);

    auto* buttons = new QHBoxLayout;
    cmdEdit2 = buildfile::Button(this, QStringLiteral("cmdEdit2"), QStringLiteral("Edi&t/Add Detail"));
    cmdSave2 = buildfile::Button(this, QStringLiteral("cmdSave2"), QStringLiteral("Save Details"));
    cmdDeleteExam = buildfile::Button(this, QStringLiteral("cmdDeleteExam"), QStringLiteral("Delete Exam"));
    cmdCancel2 = buildfile::Button(this, QStringLiteral("cmdCancel2"), QStringLiteral("&Cancel"));
    cmdExit = buildfile::Button(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit Form"));
    for (QPushButton* b : {cmdEdit2, cmdSave2, cmdDeleteExam, cmdCancel2}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdExit);
    root->addLayout(buttons);
    // Esc presses Delete Exam while it is enabled, which is from Edit until Cancel or the next
    // opening. At any other time Esc closes the window.
    setCancelButton(cmdDeleteExam);
    resize(modGlobal::TwipsToPixels(14000), modGlobal::TwipsToPixels(10500));

    connect(grdFormats, &QTableWidget::cellClicked, this, platform::inSession([this] { grdFormats_Click(); }));
    // The key reaches this function before the grid acts on it, so the members loaded belong to
    // the row that was current before an arrow key moves it. Returning false lets the grid still
    // handle the key.
    buildfile::OnKey(grdFormats, [this](QKeyEvent*) {
        platform::runInSession([this] { grdFormats_Click(); });
        return false;
    });
    // Any change of the instrument name, a change to empty text included, reloads the members from
    // the stored instrument order.
    connect(txtInstrumentName, &QLineEdit::textChanged, this,
            platform::inSession([this] { LoadInstrumentOrder(CurrentProfileCode()); }));
    connect(cmdAddInstrument, &QPushButton::clicked, this, platform::inSession([this] { cmdAddInstrument_Click(); }));
    connect(chkManual, &QCheckBox::toggled, this, platform::inSession([this](bool on) {
        // Unchecking leaves the name as it is, so the grid is not reloaded.
        if (on) txtInstrumentName->setText(QStringLiteral("MANUAL"));
    }));
    connect(cmdEdit2, &QPushButton::clicked, this, platform::inSession([this] { cmdEdit2_Click(); }));
    connect(cmdCancel2, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel2_Click(); }));
    connect(cmdDeleteExam, &QPushButton::clicked, this, platform::inSession([this] { m_members->DeleteExam(); }));
    connect(cmdSave2, &QPushButton::clicked, this, platform::inSession([this] { cmdSave2_Click(); }));
    // Closing goes through closeEvent, so Form_QueryUnload still decides.
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
}

void frmBuildInstrumentValues::Form_Load() {
    {
        // Blocked so that clearing the name does not reload the members for an empty instrument.
        const QSignalBlocker block(txtInstrumentName);
        txtInstrumentName->clear();
    }
    chkManual->setChecked(false);
    txtProfileName->setText(QStringLiteral("Profile Name"));
    LoadInstruments();
    m_members->Clear();
    grdFormats->clear();
    grdFormats->setRowCount(1);
    grdFormats->setColumnCount(6);
    LoadProfileList();
    // Opens read-only: only Edit is enabled, and Save and Delete Exam wait for it.
    buildfile::SetEnabled({{fraDetail, false}, {cmdSave2, false}, {cmdEdit2, true}, {cmdDeleteExam, false}});
}

void frmBuildInstrumentValues::LoadInstruments() {
    cboInstrument->clear();
    const platform::Recordset rows = lab::db().query(QStringLiteral("select InstrumentID from dbo.tbLabInstrumentname"));
    // A null instrument id is added as an empty entry, so there is one item per row.
    for (const auto& row : rows.rows()) cboInstrument->addItem(row.value(0).isNull() ? QString() : row.value(0).toString());
    cboInstrument->setEnabled(true);
}

void frmBuildInstrumentValues::LoadProfileList() {
    // Widths apply only when profiles came back, and width 0 hides columns 2 and 3.
    if (buildfile::BindGrid(grdFormats, lab::db().call(QStringLiteral("Lab_BF_SearchProfiles"))))
        buildfile::SetColumnWidths(grdFormats, {800, 3500, 0, 0, 800, 800});
    // Runs even without profiles. With no current row the code is empty, the name box goes blank
    // and the members are looked up for an empty code.
    grdFormats_Click();
}

QString frmBuildInstrumentValues::CurrentProfileCode() const { return buildfile::CurrentCell(grdFormats, 0); }

void frmBuildInstrumentValues::grdFormats_Click() {
    // Picking a profile shows its exam list, not an instrument order, even while an instrument
    // name stays in its box.
    txtProfileName->setText(buildfile::CurrentCell(grdFormats, 1));
    LoadProfileMembers(CurrentProfileCode());
}

void frmBuildInstrumentValues::LoadProfileMembers(const QString& profileCode) {
    m_members->Load(lab::db().call(QStringLiteral("Lab_BF_SearchProfileExams"), {profileCode}));
}

void frmBuildInstrumentValues::LoadInstrumentOrder(const QString& profileCode) {
    // The name is passed as it stands in the box, "MANUAL" after the Manual check.
    m_members->Load(lab::db().call(QStringLiteral("Lab_BF_SearchInstrumentValues"), {profileCode, txtInstrumentName->text()}));
}

// Trimmed, so an entry of blanks gives an empty name. The reload follows through textChanged.
void frmBuildInstrumentValues::cmdAddInstrument_Click() { txtInstrumentName->setText(cboInstrument->currentText().trimmed()); }

void frmBuildInstrumentValues::cmdEdit2_Click() {
    buildfile::SetEnabled({{fraDetail, true}, {cmdSave2, true}, {cmdDeleteExam, true}});
}

// Only locks editing again; nothing is reloaded, so the lines keep what was typed.
void frmBuildInstrumentValues::cmdCancel2_Click() { buildfile::SetEnabled({{fraDetail, false}, {cmdDeleteExam, false}}); }

void frmBuildInstrumentValues::cmdSave2_Click() {
    // Editing is locked before the save runs and stays locked whether or not the save commits.
    buildfile::SetEnabled({{fraDetail, false}, {cmdSave2, false}, {cmdEdit2, true}});
    const QString profile = CurrentProfileCode();
    QVector<buildfile::Command> commands;
    int n = 0;
    for (const buildfile::ProfileMembers::Line& line : m_members->Lines())
        commands.push_back({QStringLiteral("Lab_AddInstrumentValues"),
                            {profile, line.code, QString::number(++n), txtInstrumentName->text()}});
    const bool saved = buildfile::GuardedSave(this, commands, nullptr, [](const QString& description) {
        platform::msgBox(description + QStringLiteral("\nThe instrument order was not saved; the stored order is unchanged."),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical, QStringLiteral("Profile Entry"));
    });
    // No success message appears when SaveAllowed refused the save or it was rolled back.
    if (saved)
        platform::msgBox(QStringLiteral("Profile Successfully Saved!"), platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                         QStringLiteral("Profile Entry"));
}

}  // namespace lab
