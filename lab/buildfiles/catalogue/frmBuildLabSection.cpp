#include "lab/buildfiles/catalogue/frmBuildLabSection.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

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

frmBuildLabSection::frmBuildLabSection(QWidget* parent) : BuildFileWindow(parent) {
    setObjectName(QStringLiteral("frmBuildLabSection"));
    setWindowTitle(QStringLiteral("Laboratory Sections"));
    auto* root = new QVBoxLayout(this);
    addHeaderBand(root, QStringLiteral("Build Laboratory Sections"), true);
    auto* listFrame = buildfile::ListFrame(this, {}, {}, QStringLiteral("grdFormats"), grdFormats);
    root->addWidget(listFrame, 1);

    fraFormat = new QGroupBox(QStringLiteral("Section Information"), this);
    fraFormat->setObjectName(QStringLiteral("fraFormat"));
    auto* g = new QGridLayout(fraFormat);
    cboSectionCode = new QComboBox(fraFormat);
    cboSectionCode->setObjectName(QStringLiteral("cboSectionCode"));
    cboSectionCode->setEditable(true);
    chkActive = new QCheckBox(QStringLiteral("Active"), fraFormat);
    chkActive->setObjectName(QStringLiteral("chkActive"));
    chkVerifier = new QCheckBox(QStringLiteral("Include Verifier Signature"), fraFormat);
    chkVerifier->setObjectName(QStringLiteral("chkVerifier"));
    auto edit = [this](const QString& name) {
        auto* e = new QLineEdit(fraFormat);
        e->setObjectName(name);
        return e;
    };
    txtSectionName = edit(QStringLiteral("txtSectionName"));
    txtSectionHead = edit(QStringLiteral("txtSectionHead"));
    txtPathologistId = edit(QStringLiteral("txtPathologistId"));
    txtPathologist = edit(QStringLiteral("txtPathologist"));
    txtPathologist->setEnabled(false);
    cmdPathologist = new QPushButton(QStringLiteral("..."), fraFormat);
    cmdPathologist->setObjectName(QStringLiteral("cmdPathologist"));
    g->addWidget(new QLabel(QStringLiteral("Section Code"), fraFormat), 0, 0);
    g->addWidget(cboSectionCode, 0, 1);
    g->addWidget(chkActive, 0, 2);
    g->addWidget(chkVerifier, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Section Name"), fraFormat), 1, 0);
    g->addWidget(txtSectionName, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Section Head"), fraFormat), 2, 0);
    g->addWidget(txtSectionHead, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Pathologist"), fraFormat), 3, 0);
    auto* path = new QHBoxLayout;
    path->addWidget(txtPathologistId, 1);
    path->addWidget(cmdPathologist);
    path->addWidget(txtPathologist, 3);
    g->addLayout(path, 3, 1, 1, 3);
    root->addWidget(fraFormat);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& name, const QString& caption) {
        auto* b = buildfile::Button(this, name, caption);
        buttons->addWidget(b);
        return b;
    };
    cmdAddFormat = button(QStringLiteral("cmdAddFormat"), QStringLiteral("&Add Section"));
    cmdEditFormat = button(QStringLiteral("cmdEditFormat"), QStringLiteral("&Edit Section"));
    cmdSaveFormat = button(QStringLiteral("cmdSaveFormat"), QStringLiteral("&Save Section"));
    cmdCancelFormat = button(QStringLiteral("cmdCancelFormat"), QStringLiteral("&Cancel"));
    root->addLayout(buttons);
    setCancelButton(cmdCancelFormat);
    resize(modGlobal::TwipsToPixels(9600), modGlobal::TwipsToPixels(6990));

    InitSectionControls();
    connect(grdFormats, &QTableWidget::currentCellChanged, this, platform::inSession([this] { grdFormats_Click(); }));
    connect(grdFormats, &QTableWidget::cellClicked, this, platform::inSession([this] { grdFormats_Click(); }));
    buildfile::OnEnter(txtPathologistId, [this] { LookUpPathologist(); });
    connect(cmdPathologist, &QPushButton::clicked, this, platform::inSession([this] { LookUpPathologist(); }));
    connect(cmdAddFormat, &QPushButton::clicked, this, platform::inSession([this] { cmdAddFormat_Click(); }));
    connect(cmdEditFormat, &QPushButton::clicked, this, platform::inSession([this] { cmdEditFormat_Click(); }));
    connect(cmdSaveFormat, &QPushButton::clicked, this, platform::inSession([this] { cmdSaveFormat_Click(); }));
    connect(cmdCancelFormat, &QPushButton::clicked, this, platform::inSession([this] { cmdCancelFormat_Click(); }));
}

void frmBuildLabSection::InitSectionControls() {
    cboSectionCode->clear();
    cboSectionCode->addItem(QString());
    for (char c = '0'; c <= '9'; ++c) cboSectionCode->addItem(QString(QChar(c)));
    for (char c = 'A'; c <= 'Z'; ++c) cboSectionCode->addItem(QString(QChar(c)));
    grdFormats->setColumnCount(5);
}

void frmBuildLabSection::Form_Load() {
    m_adding = false;
    fraFormat->setEnabled(false);
    cboSectionCode->setEnabled(false);
    buildfile::SetEnabled({{cmdAddFormat, true}, {cmdEditFormat, true}, {cmdSaveFormat, false}});
    // The list is read when the window opens (not at every activation: coming back from the
    // pathologist look-up must not overwrite what the user is typing).
    LoadSections();
    grdFormats_Click();
}

void frmBuildLabSection::LoadSections() {
    if (buildfile::BindGrid(grdFormats, lab::db().call(QStringLiteral("Lab_BF_SearchLabSection")))) {
        // The codes of the list are up to four characters long; the name and head take the room.
        const int widths[3] = {900, 4000, 4000};
        for (int c = 0; c < 3; ++c) grdFormats->setColumnWidth(c, modGlobal::TwipsToPixels(widths[c]));
    }
}

void frmBuildLabSection::grdFormats_Click() {
    if (grdFormats->rowCount() == 0) return;
    txtSectionName->setText(buildfile::CurrentCell(grdFormats, 1));
    txtSectionHead->setText(buildfile::CurrentCell(grdFormats, 2));
    const QString active = buildfile::CurrentCell(grdFormats, 3);
    chkActive->setChecked(active.isEmpty() || vb::CBool(active));
    const QString code = buildfile::CurrentCell(grdFormats, 0);
    if (code.isEmpty()) cboSectionCode->setCurrentIndex(0);
    else cboSectionCode->setEditText(code);
    const QString verifier = buildfile::CurrentCell(grdFormats, 4);
    chkVerifier->setChecked(!verifier.isEmpty() && vb::Val(verifier) != 0);
    txtPathologist->setText(buildfile::CurrentCell(grdFormats, 5));
    txtPathologistId->setText(buildfile::CurrentCell(grdFormats, 6));
}

void frmBuildLabSection::SetSectionEditMode(bool on) {
    fraFormat->setEnabled(on);
    if (on) {
        txtSectionName->clear();
        cboSectionCode->setCurrentIndex(0);
        cboSectionCode->setEnabled(true);
        chkActive->setChecked(true);
    } else {
        grdFormats_Click();
    }
    buildfile::SetEnabled({{cmdAddFormat, !on}, {cmdEditFormat, !on}, {cmdSaveFormat, on}});
}

void frmBuildLabSection::ClearSectionFields() {
    cboSectionCode->setCurrentIndex(0);
    chkActive->setChecked(true);
    for (QLineEdit* e : {txtSectionName, txtSectionHead, txtPathologist, txtPathologistId}) e->clear();
}

void frmBuildLabSection::cmdAddFormat_Click() {
    m_adding = true;
    SetSectionEditMode(true);
    ClearSectionFields();
}

void frmBuildLabSection::cmdEditFormat_Click() {
    m_adding = false;
    SetSectionEditMode(true);
    grdFormats_Click();
    // The code is the section's key: an edit keeps it (a new code is a new section).
    cboSectionCode->setEnabled(false);
}

void frmBuildLabSection::LookUpPathologist() {
    buildfile::ApplyDoctorPick(buildfile::LookUpDoctor(txtPathologistId->text()), txtPathologistId, txtPathologist, this);
}

void frmBuildLabSection::cmdSaveFormat_Click() {
    cmdSaveFormat->setEnabled(false);
    const QString code = cboSectionCode->currentText();
    if (m_adding) {
        if (code.isEmpty()) return;
        for (int r = 0; r < grdFormats->rowCount(); ++r) {
            const QTableWidgetItem* item = grdFormats->item(r, 0);
            // The database keeps codes without regard to case: "a" would overwrite section "A".
            if (item && item->text().compare(code, Qt::CaseInsensitive) == 0) {
                platform::msgBox(QStringLiteral("Section Code already exists! \nPlease select for a new code from list."),
                                 platform::MsgButtons::OK, platform::MsgIcon::Critical, QStringLiteral("Duplicate Code"));
                return;
            }
        }
    }
    const QVariantList args{code,
                            txtSectionName->text(),
                            txtSectionHead->text(),
                            chkActive->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                            buildfile::EmployeeCode(),
                            chkVerifier->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                            txtPathologistId->text(),
                            txtPathologist->text()};
    const QString remarks = (m_adding ? QStringLiteral("ADDED SECTION ") : QStringLiteral("UPDATED SECTION ")) +
                            txtSectionName->text();
    const bool saved = buildfile::GuardedSave(this, {{QStringLiteral("Lab_BF_SaveLabSection"), args}}, [remarks] { return remarks; },
                                              [](const QString& description) {
                                                  platform::msgBox(description + QStringLiteral("\nThe section was not saved."),
                                                                   platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
                                              });
    if (!saved) return;
    platform::msgBox(QStringLiteral("Successfully saved!"), platform::MsgButtons::OK, platform::MsgIcon::Information);
    platform::runInSession([this] {
        LoadSections();
        SetSectionEditMode(false);
    });
}

void frmBuildLabSection::cmdCancelFormat_Click() {
    LoadSections();
    SetSectionEditMode(false);
}

}  // namespace lab
