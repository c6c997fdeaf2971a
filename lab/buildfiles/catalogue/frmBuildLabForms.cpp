/*
 * Maintains the list of laboratory form formats and hosts the tab that assigns formats to exams.
 * The formats grid is filled from "Lab_SearchFormFormats", and clicking or keying in it copies the
 * selected row into the side panel. Add or Edit unlock that panel until Save or Cancel. Saving
 * writes the panel through "Lab_SaveFormFormat", reloads the full list and copies the selected row
 * back. The window opens on the assign tab with the formats tab disabled, and F10 toggles it.
 */
#include "lab/buildfiles/catalogue/frmBuildLabForms.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/dialogs.h"
#include "platform/gridentry.h"
#include "platform/vb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {

frmBuildLabForms::frmBuildLabForms(QWidget* parent) : BuildFileWindow(parent) {
    setObjectName(QStringLiteral("frmBuildLabForms"));
    setWindowTitle(QStringLiteral("Laboratory Form Formats"));
    setApostropheFilter(true);
    auto* root = new QVBoxLayout(this);
    addHeaderBand(root, QStringLiteral("Build Laboratory Forms"), true);
    tabForms = new QTabWidget(this);
    tabForms->setObjectName(QStringLiteral("tabForms"));
    root->addWidget(tabForms, 1);

    auto* tab0 = new QWidget(tabForms);
    auto* t0 = new QHBoxLayout(tab0);
    grdFormats = buildfile::MakeListGrid(tab0, QStringLiteral("grdFormats"));
    t0->addWidget(grdFormats, 3);
    auto* side = new QVBoxLayout;
    fraFormat = new QGroupBox(QStringLiteral("Add Exam Format"), tab0);
    fraFormat->setObjectName(QStringLiteral("fraFormat"));
    auto* g = new QGridLayout(fraFormat);
    txtFormatID = buildfile::TextBox(fraFormat, QStringLiteral("txtFormatID"));
    txtFormatID->setReadOnly(true);
    txtFormat = buildfile::TextBox(fraFormat, QStringLiteral("txtFormat"));
    chkActive = buildfile::CheckBox(fraFormat, QStringLiteral("chkActive"), QStringLiteral("Active"));
    g->addWidget(new QLabel(QStringLiteral("Code:"), fraFormat), 0, 0);
    g->addWidget(txtFormatID, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Description"), fraFormat), 1, 0);
    g->addWidget(txtFormat, 1, 1);
    const QString labels[2] = {QStringLiteral("Form Type"), QStringLiteral("Value Type")};
    for (int i = 0; i < 2; ++i) {
        cboForm[i] = new QComboBox(fraFormat);
        cboForm[i]->setObjectName(QStringLiteral("cboForm(%1)").arg(i));
        g->addWidget(new QLabel(labels[i], fraFormat), 2 + i, 0);
        g->addWidget(cboForm[i], 2 + i, 1);
    }
    g->addWidget(chkActive, 4, 1);
    side->addWidget(fraFormat);
    cmdAddFormat = buildfile::Button(tab0, QStringLiteral("cmdAddFormat"), QStringLiteral("&Add Exam Format"));
    cmdEditFormat = buildfile::Button(tab0, QStringLiteral("cmdEditFormat"), QStringLiteral("&Edit Exam Format"));
    cmdSaveFormat = buildfile::Button(tab0, QStringLiteral("cmdSaveFormat"), QStringLiteral("&Save Exam Format"));
    cmdCancelFormat = buildfile::Button(tab0, QStringLiteral("cmdCancelFormat"), QStringLiteral("&Cancel"));
    for (QPushButton* b : {cmdAddFormat, cmdEditFormat, cmdSaveFormat, cmdCancelFormat}) side->addWidget(b);
    side->addStretch(1);
    t0->addLayout(side, 2);
    tabForms->addTab(tab0, QStringLiteral("&Build Laboratory Form Formats"));
    tabAssign = new QWidget(tabForms);
    tabAssign->setObjectName(QStringLiteral("tabAssign"));
    tabForms->addTab(tabAssign, QStringLiteral("Assign &Form Format For Each Laboratory Exams"));
    BuildAssignTab();

    cmdExit = buildfile::Button(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit Window"));
    root->addWidget(cmdExit, 0, Qt::AlignRight);
    setCancelButton(cmdExit);
    resize(modGlobal::TwipsToPixels(11000), modGlobal::TwipsToPixels(8000));

    // Runs before Form_Load copies a row, since the combos need their entries for findText.
    InitFormatLists();
    modGlobal::InstallSelectAllOnFocus(txtFormat);
    // Typing a description searches the list with the text as it stood before the key.
    buildfile::OnKey(txtFormat, [this](QKeyEvent* e) {
        // Keys with no text, such as arrows or Shift, start no search.
        if (!e->text().isEmpty()) platform::runInSession([this] { LoadFormatList(true, txtFormat->text()); });
        return false;
    });
    buildfile::ValidateOnLeave(txtFormat, {cmdCancelFormat, cmdExit}, [this] {
        // Only an unlocked panel with an empty description is refused; a locked panel never holds
        // the focus.
        if (!fraFormat->isEnabled() || !txtFormat->text().isEmpty()) return true;
        platform::msgBox(QStringLiteral("Incomple entry!"), platform::MsgButtons::OK, platform::MsgIcon::Information,
                         QStringLiteral("Incomplete data"));
        return false;
    });
    // A click copies the clicked row into the panel, replacing whatever it showed.
    connect(grdFormats, &QTableWidget::cellClicked, this, platform::inSession([this] { CopySelectedFormat(); }));
    // Returning false lets the grid still handle the key itself.
    buildfile::OnKey(grdFormats, [this](QKeyEvent*) {
        CopySelectedFormat();
        return false;
    });
    connect(cmdAddFormat, &QPushButton::clicked, this, platform::inSession([this] { cmdAddFormat_Click(); }));
    connect(cmdEditFormat, &QPushButton::clicked, this, platform::inSession([this] {
        // Order matters: edit mode clears the panel, and the copy then refills it from the
        // selected row, code included, so the save writes that format's code.
        SetFormatEditMode(true);
        CopySelectedFormat();
    }));
    connect(cmdSaveFormat, &QPushButton::clicked, this, platform::inSession([this] { cmdSaveFormat_Click(); }));
    // Cancel drops any typing by copying the selected row back.
    connect(cmdCancelFormat, &QPushButton::clicked, this, platform::inSession([this] { SetFormatEditMode(false); }));
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
}

void frmBuildLabForms::InitFormatLists() {
    // A blank entry, then 0 to 9, then A to Z: 37 entries, with index 0 meaning no type.
    QStringList entries{QString()};
    for (char c = '0'; c <= '9'; ++c) entries << QString(QChar(c));
    for (char c = 'A'; c <= 'Z'; ++c) entries << QString(QChar(c));
    for (QComboBox* combo : cboForm) {
        combo->clear();
        combo->addItems(entries);
    }
    // Five columns, read by CopySelectedFormat as code, description, form type, value type and
    // active.
    grdFormats->setColumnCount(5);
    grdFormats->setColumnWidth(0, modGlobal::TwipsToPixels(500));
    grdFormats->setColumnWidth(1, modGlobal::TwipsToPixels(4000));
}

void frmBuildLabForms::Form_Load() {
    fraFormat->setEnabled(false);
    cmdAddFormat->setVisible(true);
    cmdEditFormat->setEnabled(true);
    // The full list is loaded and its current row copied, so the panel does not start blank.
    LoadFormatList(false, QString());
    CopySelectedFormat();
    grdEntry->widget()->setVisible(false);
    for (QWidget* panel : {static_cast<QWidget*>(fraSpecificFormat), static_cast<QWidget*>(fraWithCutOff),
                           static_cast<QWidget*>(fmeThreshold), static_cast<QWidget*>(fmeMyCode)})
        panel->setVisible(false);
    tabForms->setCurrentIndex(1);
    tabForms->setTabEnabled(0, false);
    txtExamID->setFocus();
}

bool frmBuildLabForms::Form_KeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_F10) return false;
    // Returns true only for F10, so other keys keep their normal handling.
    tabForms->setTabEnabled(0, !tabForms->isTabEnabled(0));
    return true;
}

void frmBuildLabForms::LoadFormatList(bool search, const QString& text) {
    // Mode "0" searches by the given text; mode "1" with an empty text returns all formats.
    const platform::Recordset rows =
        search ? lab::db().call(QStringLiteral("Lab_SearchFormFormats"), {QStringLiteral("0"), text})
               : lab::db().call(QStringLiteral("Lab_SearchFormFormats"), {QStringLiteral("1"), QString()});
    // Widths are applied again after each bind that succeeds.
    if (buildfile::BindGrid(grdFormats, rows)) {
        grdFormats->setColumnWidth(0, modGlobal::TwipsToPixels(500));
        grdFormats->setColumnWidth(1, modGlobal::TwipsToPixels(4000));
    }
}

void frmBuildLabForms::CopySelectedFormat() {
    // An empty grid leaves the panel untouched.
    if (grdFormats->rowCount() == 0) return;
    txtFormat->setText(buildfile::CurrentCell(grdFormats, 1));
    txtFormatID->setText(buildfile::CurrentCell(grdFormats, 0));
    const QString active = buildfile::CurrentCell(grdFormats, 4);
    // A blank Active cell counts as active; text that does not convert to a boolean counts as
    // inactive.
    bool ticked = true;
    if (!active.isEmpty()) {
        try {
            ticked = vb::CBool(active);
        } catch (const std::exception&) {
            ticked = false;
        }
    }
    chkActive->setChecked(ticked);
    for (int i = 0; i < 2; ++i) {
        const QString t = buildfile::CurrentCell(grdFormats, 2 + i);
        const int at = cboForm[i]->findText(t);
        // A blank or unknown type falls back to index 0, the blank entry.
        cboForm[i]->setCurrentIndex(t.isEmpty() || at < 0 ? 0 : at);
    }
}

void frmBuildLabForms::SetFormatEditMode(bool on) {
    fraFormat->setEnabled(on);
    if (on) {
        // The code box is left alone, so Add keeps the code just fetched.
        txtFormat->clear();
        for (QComboBox* combo : cboForm) {
            combo->setCurrentIndex(0);
            combo->setEnabled(true);
        }
        chkActive->setChecked(true);
        cmdAddFormat->setVisible(false);
        cmdEditFormat->setEnabled(false);
    } else {
        CopySelectedFormat();
        cmdAddFormat->setVisible(true);
        cmdEditFormat->setEnabled(true);
    }
}

void frmBuildLabForms::GetNewFormatCode() {
    // Largest FormCode plus one, starting at 1 on an empty table.
    txtFormatID->setText(buildfile::NextCode(
        QStringLiteral("Select IsNull(max(FormCode),'0')+1 as FormatID From tbLab_BuildFormFormats"), QStringLiteral("FormatID")));
    if (txtFormat->isEnabled() && txtFormat->isVisible()) txtFormat->setFocus();
}

void frmBuildLabForms::cmdAddFormat_Click() {
    // The code is fetched first; edit mode then clears the description but not the code.
    GetNewFormatCode();
    SetFormatEditMode(true);
}

void frmBuildLabForms::cmdSaveFormat_Click() {
    // Nothing is written unless the save is allowed.
    if (!buildfile::SaveAllowed(this)) return;
    const qint64 code = vb::CLng(txtFormatID->text());
    // Codes beyond the 16-bit range throw before anything is written.
    if (code < -32768 || code > 32767) throw std::overflow_error("Overflow");
    lab::db().call(QStringLiteral("Lab_SaveFormFormat"),
                   {QString::number(code), txtFormat->text(), chkActive->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                    cboForm[0]->currentText(), cboForm[1]->currentText()});
    // Reloads the unfiltered list; leaving edit mode then copies the grid's current row into the
    // panel.
    LoadFormatList(false, QString());
    SetFormatEditMode(false);
}

}  // namespace lab
