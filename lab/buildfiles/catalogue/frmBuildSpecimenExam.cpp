#include "lab/buildfiles/catalogue/frmBuildSpecimenExam.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/dialogs.h"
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

namespace {

const QStringList kClasses = {QStringLiteral("A - Human Specimen"), QStringLiteral("B - Machineries"),
                              QStringLiteral("C - Food")};

void emptyGrid(QTableWidget* grid, int columns) {
    grid->clear();
    grid->setRowCount(1);
    grid->setColumnCount(columns);
}

void setWidths(QTableWidget* grid, std::initializer_list<int> twips) {
    int c = 0;
    for (int w : twips)
        if (c < grid->columnCount()) grid->setColumnWidth(c++, modGlobal::TwipsToPixels(w));
}

}  // namespace

frmBuildSpecimenExam::frmBuildSpecimenExam(QWidget* parent) : BuildFileWindow(parent) {
    setObjectName(QStringLiteral("frmBuildSpecimenExam"));
    setWindowTitle(QStringLiteral("Laboratory Build File"));
    setApostropheFilter(true);
    auto* root = new QVBoxLayout(this);
    addHeaderBand(root, QStringLiteral("Build Laboratory Specimen"), true);
    tabMain = new QTabWidget(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    root->addWidget(tabMain, 1);

    // Tab 0: the specimens of one class.
    auto* tab0 = new QWidget(tabMain);
    auto* t0 = new QVBoxLayout(tab0);
    auto* classRow = new QHBoxLayout;
    classRow->addWidget(new QLabel(QStringLiteral("Class"), tab0));
    cboClass = new QComboBox(tab0);
    cboClass->setObjectName(QStringLiteral("cboClass"));
    cboClass->addItems(kClasses);
    classRow->addWidget(cboClass, 1);
    t0->addLayout(classRow);
    grdSpecimen = buildfile::MakeListGrid(tab0, QStringLiteral("grdSpecimen"));
    t0->addWidget(grdSpecimen, 1);
    fraSpecimen = new QGroupBox(QStringLiteral("Add Specimen"), tab0);
    fraSpecimen->setObjectName(QStringLiteral("fraSpecimen"));
    auto* fs = new QGridLayout(fraSpecimen);
    txtSpecimenID = buildfile::TextBox(fraSpecimen, QStringLiteral("txtSpecimenID"));
    txtSpecimenID->setReadOnly(true);
    chkActive = buildfile::CheckBox(fraSpecimen, QStringLiteral("chkActive"), QStringLiteral("Active"));
    txtReportGroup = buildfile::TextBox(fraSpecimen, QStringLiteral("txtReportGroup"));
    txtSpecimen = buildfile::TextBox(fraSpecimen, QStringLiteral("txtSpecimen"));
    fs->addWidget(new QLabel(QStringLiteral("Code"), fraSpecimen), 0, 0);
    fs->addWidget(txtSpecimenID, 0, 1);
    fs->addWidget(chkActive, 0, 2);
    fs->addWidget(new QLabel(QStringLiteral("Report Group"), fraSpecimen), 0, 3);
    fs->addWidget(txtReportGroup, 0, 4);
    fs->addWidget(new QLabel(QStringLiteral("Description"), fraSpecimen), 1, 0);
    fs->addWidget(txtSpecimen, 1, 1, 1, 4);
    t0->addWidget(fraSpecimen);
    lblStatus = new QLabel(tab0);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    t0->addWidget(lblStatus);
    tabMain->addTab(tab0, QStringLiteral("List of Laboratory Specimens"));

    // Tab 1: the specimens of one exam.
    auto* tab1 = new QWidget(tabMain);
    auto* t1 = new QVBoxLayout(tab1);
    fraLabExam = new QGroupBox(QStringLiteral("Laboratory Exam"), tab1);
    fraLabExam->setObjectName(QStringLiteral("fraLabExam"));
    auto* fe = new QHBoxLayout(fraLabExam);
    txtLabExamID = buildfile::TextBox(fraLabExam, QStringLiteral("txtLabExamID"));
    cmdSearch = buildfile::Button(fraLabExam, QStringLiteral("cmdSearch"), QStringLiteral("..."));
    txtLabExam = buildfile::TextBox(fraLabExam, QStringLiteral("txtLabExam"));
    txtLabExam->setReadOnly(true);
    fe->addWidget(txtLabExamID, 1);
    fe->addWidget(cmdSearch);
    fe->addWidget(txtLabExam, 4);
    t1->addWidget(fraLabExam);
    auto* fraGrid = new QGroupBox(QStringLiteral("Specimen"), tab1);
    auto* fg = new QVBoxLayout(fraGrid);
    grdExam = buildfile::MakeListGrid(fraGrid, QStringLiteral("grdExam"));
    fg->addWidget(grdExam);
    t1->addWidget(fraGrid, 1);
    fraAddSpecimen = new QGroupBox(QStringLiteral("A&dd Specimen"), tab1);
    fraAddSpecimen->setObjectName(QStringLiteral("fraAddSpecimen(3)"));
    auto* fa = new QHBoxLayout(fraAddSpecimen);
    txtExamSpecimenID = buildfile::TextBox(fraAddSpecimen, QStringLiteral("txtExamSpecimenID"));
    cmdBrowse = buildfile::Button(fraAddSpecimen, QStringLiteral("cmdBrowse"), QStringLiteral("..."));
    txtExamSpecimen = buildfile::TextBox(fraAddSpecimen, QStringLiteral("txtExamSpecimen"));
    txtExamSpecimen->setReadOnly(true);
    fa->addWidget(new QLabel(QStringLiteral("Specimen"), fraAddSpecimen));
    fa->addWidget(txtExamSpecimenID, 1);
    fa->addWidget(cmdBrowse);
    fa->addWidget(txtExamSpecimen, 4);
    t1->addWidget(fraAddSpecimen);
    cmdDelete = buildfile::Button(tab1, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    t1->addWidget(cmdDelete, 0, Qt::AlignRight);
    tabMain->addTab(tab1, QStringLiteral("List of Laboratory Exams with Specimens"));

    auto* buttons = new QHBoxLayout;
    cmdEdit = buildfile::Button(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
    cmdAdd = buildfile::Button(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
    cmdSave = buildfile::Button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdCancel = buildfile::Button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    cmdClose = buildfile::Button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    for (QPushButton* b : {cmdEdit, cmdAdd, cmdSave, cmdCancel, cmdClose}) buttons->addWidget(b);
    root->addLayout(buttons);
    resize(modGlobal::TwipsToPixels(9600), modGlobal::TwipsToPixels(8400));

    frmSearchExam::setReceiver(QStringLiteral("4"), this);
    modGlobal::InstallUpperCaseTyping(txtSpecimen);
    modGlobal::InstallUpperCaseTyping(txtLabExamID);
    buildfile::OnKey(txtSpecimen, [this](QKeyEvent*) {
        m_typed = true;
        return false;
    });
    buildfile::EnterAsTab(txtSpecimen);
    buildfile::OnEnter(txtLabExamID, [this] {
        LoadExamSpecimens(txtLabExamID->text());
        if (cmdAdd->isEnabled()) cmdAdd->setFocus();
    });
    buildfile::OnEnter(txtExamSpecimenID, [this] { LookUpSpecimen(); });
    connect(cmdSearch, &QPushButton::clicked, this, platform::inSession([this] { LoadExamSpecimens(txtLabExamID->text()); }));
    connect(txtLabExamID, &QLineEdit::textChanged, this, platform::inSession([this] { txtLabExam->clear(); }));
    connect(txtLabExam, &QLineEdit::textChanged, this,
            platform::inSession([this](const QString& t) { SetButtons(false, !t.trimmed().isEmpty(), false, false); }));
    connect(txtExamSpecimenID, &QLineEdit::textChanged, this,
            platform::inSession([this] { txtExamSpecimen->clear(); }));
    connect(txtExamSpecimen, &QLineEdit::textChanged, this,
            platform::inSession([this](const QString& t) { SetButtons(false, false, !t.trimmed().isEmpty(), true); }));
    connect(txtSpecimen, &QLineEdit::textChanged, this, [this](const QString& t) {
        platform::runInSession([this, t] {
            if (!t.trimmed().isEmpty() && m_typed) ListSpecimens(t);
            SetButtons(false, false, !t.trimmed().isEmpty(), true);
            CheckForChanges();
        });
    });
    connect(txtReportGroup, &QLineEdit::textChanged, this, platform::inSession([this] { CheckForChanges(); }));
    connect(txtSpecimenID, &QLineEdit::textChanged, this, platform::inSession([this] { CheckForChanges(); }));
    connect(chkActive, &QCheckBox::clicked, this, platform::inSession([this] { CheckForChanges(); }));
    buildfile::ValidateOnLeave(txtSpecimen, {cmdClose, cmdCancel}, [this] {
        if (!txtSpecimen->isEnabled() || !fraSpecimen->isEnabled() || !txtSpecimen->text().trimmed().isEmpty()) return true;
        platform::msgBox(QStringLiteral("Please fill-up Specimen Name First."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QStringLiteral("Incomplete Entry"));
        return false;
    });
    buildfile::ValidateOnLeave(txtExamSpecimenID, {cmdClose, cmdCancel}, [this] {
        if (!fraAddSpecimen->isEnabled() || !txtExamSpecimenID->text().trimmed().isEmpty()) return true;
        platform::msgBox(QStringLiteral("You have to choose for a specimen to add first."), platform::MsgButtons::OK,
                         platform::MsgIcon::Critical, QStringLiteral("Incomplete Entry"));
        return false;
    });
    connect(cboClass, &QComboBox::activated, this, platform::inSession([this] {
        ListSpecimens(QString());
        grdSpecimen_Click();
    }));
    connect(grdSpecimen, &QTableWidget::cellClicked, this, platform::inSession([this] { grdSpecimen_Click(); }));
    connect(grdSpecimen, &QTableWidget::currentCellChanged, this, platform::inSession([this] {
        // A key that moves the selection in the list acts as a click; a refill does not.
        if (grdSpecimen->isEnabled() && grdSpecimen->hasFocus()) grdSpecimen_Click();
    }));
    connect(tabMain, &QTabWidget::currentChanged, this, platform::inSession([this](int) {
        const int previous = m_tab;
        m_tab = tabMain->currentIndex();
        platform::runInSession([this, previous] { tabMain_Click(previous); });
    }));
    connect(cmdAdd, &QPushButton::clicked, this, platform::inSession([this] { cmdAdd_Click(); }));
    connect(cmdEdit, &QPushButton::clicked, this, platform::inSession([this] { cmdEdit_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
    connect(cmdDelete, &QPushButton::clicked, this, platform::inSession([this] { cmdDelete_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

frmBuildSpecimenExam::~frmBuildSpecimenExam() { frmSearchExam::setReceiver(QStringLiteral("4"), nullptr); }

void frmBuildSpecimenExam::setExamPick(const QString& description, const QString& code) {
    m_getSpecimen = description;
    m_getSpecimenID = code;
}

QString frmBuildSpecimenExam::GetClassCode() const {
    const int i = cboClass->currentIndex();
    return i < 0 ? QStringLiteral("A") : cboClass->itemText(i).left(1);
}

void frmBuildSpecimenExam::SetButtons(bool edit, bool add, bool save, bool cancel) {
    buildfile::SetEnabled({{cmdEdit, edit}, {cmdAdd, add}, {cmdSave, save}, {cmdCancel, cancel}, {cboClass, add}});
    setCancelButton(cancel ? cmdCancel : cmdClose);
}

void frmBuildSpecimenExam::Form_Load() {
    tabMain->setTabEnabled(0, true);
    tabMain->setTabEnabled(1, true);
    {
        const QSignalBlocker block(tabMain);
        tabMain->setCurrentIndex(1);
        m_tab = 1;
    }
    fraSpecimen->setEnabled(false);
    fraAddSpecimen->setEnabled(false);
    fraLabExam->setEnabled(true);
    txtSpecimen->setEnabled(false);
    cmdDelete->setEnabled(true);
    SetButtons(true, true, false, false);
    cboClass->setCurrentIndex(0);
    ListSpecimens(QString());
    grdSpecimen_Click();
    ShowStatus(QString());
    grdSpecimen_Click();
    m_editing = false;
}

void frmBuildSpecimenExam::ShowStatus(const QString& text) {
    lblStatus->setText(text);
    lblStatus->setVisible(!text.trimmed().isEmpty());
}

void frmBuildSpecimenExam::SetGridColumns() {
    if (tabMain->currentIndex() == 0) setWidths(grdSpecimen, {2000, 4000, 500, 500});
    else setWidths(grdExam, {2000, 4000});
}

void frmBuildSpecimenExam::ListSpecimens(const QString& filter) {
    platform::Recordset rows;
    const bool tab0 = tabMain->currentIndex() == 0;
    if (tab0) {
        rows = lab::db().call(QStringLiteral("Lab_SearchSpecimen"), {filter, QString(), QStringLiteral("0"), GetClassCode()});
        SetButtons(true, true, false, false);
    } else {
        rows = lab::db().call(QStringLiteral("Lab_SearchSpecimen"),
                              {QString(), txtLabExamID->text().trimmed(), QStringLiteral("1"), QString()});
        SetButtons(false, true, false, false);
        LoadExamSpecimens(txtLabExamID->text());
    }
    if (rows.isEmpty()) {
        emptyGrid(grdSpecimen, 4);
    } else if (tab0) {
        grdSpecimen->setEnabled(true);
        buildfile::BindGrid(grdSpecimen, rows);
        SetButtons(false, false, true, true);
    } else {
        buildfile::BindGrid(grdExam, rows);
    }
    SetGridColumns();
}

void frmBuildSpecimenExam::LoadExamSpecimens(const QString& text) {
    const auto found = buildfile::LookUpExam(text);
    if (!found) return;
    txtLabExamID->setText(found->text(QStringLiteral("LabExamID")));
    txtLabExam->setText(found->text(QStringLiteral("LabExam")));
    const platform::Recordset rows = lab::db().call(QStringLiteral("Laboratory..Lab_SearchLabExamNew"),
                                                   {found->text(QStringLiteral("LabExamID")), QString(), QStringLiteral("1")});
    grdExam->clear();
    grdExam->setRowCount(0);
    cmdDelete->setEnabled(buildfile::BindGrid(grdExam, rows));
    SetGridColumns();
}

void frmBuildSpecimenExam::grdSpecimen_Click() {
    m_typed = false;
    const QString code = buildfile::CurrentCell(grdSpecimen, 0);
    if (!code.trimmed().isEmpty()) {
        txtSpecimenID->setText(code);
        txtSpecimen->setText(buildfile::CurrentCell(grdSpecimen, 1));
        txtReportGroup->setText(buildfile::CurrentCell(grdSpecimen, 2));
        bool active = false;
        try {
            active = vb::CBool(buildfile::CurrentCell(grdSpecimen, 3));
        } catch (const std::exception&) {
            active = false;  // a flag that reads as neither shows unticked
        }
        chkActive->setChecked(active);
        SetButtons(true, true, false, false);
    } else {
        fraSpecimen->setEnabled(false);
        SetButtons(false, true, false, false);
    }
}

void frmBuildSpecimenExam::tabMain_Click(int previousTab) {
    if (previousTab == 1 && tabMain->currentIndex() == 0) {
        ListSpecimens(QString());
        SetButtons(true, true, false, false);
    } else if (tabMain->currentIndex() == 1) {
        if (txtLabExamID->isVisible()) txtLabExamID->setFocus();
        SetButtons(false, !txtLabExam->text().trimmed().isEmpty(), false, false);
    }
}

void frmBuildSpecimenExam::cmdAdd_Click() {
    if (tabMain->currentIndex() == 1) {
        m_saveMode = QStringLiteral("0");
        SetButtons(false, false, false, true);
        fraAddSpecimen->setEnabled(true);
        fraLabExam->setEnabled(false);
        if (txtExamSpecimenID->isVisible()) txtExamSpecimenID->setFocus();
        tabMain->setTabEnabled(0, false);
        return;
    }
    SetButtons(false, false, true, true);
    fraSpecimen->setEnabled(true);
    grdSpecimen->setEnabled(false);
    txtSpecimen->clear();
    txtSpecimenID->clear();
    txtSpecimen->setEnabled(true);
    txtSpecimenID->setText(buildfile::NextCode(
        QStringLiteral("Select IsNull(max(cast(SpecimenID as int)),'0') +  1 as Code From Build_File..tbCoLabSpecimen"),
        QStringLiteral("Code")));
    if (txtSpecimen->isEnabled()) txtSpecimen->setFocus();
    m_saveMode = QStringLiteral("1");
    ShowStatus(QStringLiteral("Adding New Specimen..."));
    tabMain->setTabEnabled(1, false);
}

QString frmBuildSpecimenExam::GetFieldSnapshot() const {
    return txtSpecimenID->text() + txtSpecimen->text() + (chkActive->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) +
           txtReportGroup->text();
}

void frmBuildSpecimenExam::CheckForChanges() {
    if (!m_editing) return;
    SetButtons(false, false, GetFieldSnapshot() != m_snapshot, true);
}

void frmBuildSpecimenExam::cmdEdit_Click() {
    if (tabMain->currentIndex() != 0) return;
    SetButtons(false, false, true, true);
    fraSpecimen->setEnabled(true);
    grdSpecimen->setEnabled(false);
    m_typed = false;
    txtSpecimenID->setText(buildfile::CurrentCell(grdSpecimen, 0));
    txtSpecimen->setText(buildfile::CurrentCell(grdSpecimen, 1));
    txtSpecimen->setEnabled(true);
    m_saveMode = QStringLiteral("2");
    ShowStatus(QStringLiteral("Editing Specimen: ") + txtSpecimen->text());
    m_snapshot = GetFieldSnapshot();
    m_editing = true;
    CheckForChanges();
    tabMain->setTabEnabled(1, false);
}

void frmBuildSpecimenExam::LookUpSpecimen() {
    if (const auto found = buildfile::LookUpSpecimen(txtExamSpecimenID->text())) {
        txtExamSpecimenID->setText(found->text(QStringLiteral("SpecimenID")));
        txtExamSpecimen->setText(found->text(QStringLiteral("Specimen")));
    } else {
        platform::msgBox(QStringLiteral("Invalid Specimen Code!"), platform::MsgButtons::OK, platform::MsgIcon::Critical,
                         QStringLiteral("Invalid Code"));
    }
    if (cmdSave->isEnabled()) cmdSave->setFocus();
}

void frmBuildSpecimenExam::SaveSpecimenOrExamLink() {
    const bool tab0 = tabMain->currentIndex() == 0;
    const QString active = chkActive->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    const QVariantList args =
        tab0 ? QVariantList{m_saveMode, QString(), txtSpecimenID->text(), txtSpecimen->text(), active, GetClassCode(),
                            txtReportGroup->text()}
             : QVariantList{QStringLiteral("0"), txtLabExamID->text(), txtExamSpecimenID->text(), QString(), active,
                            GetClassCode(), txtReportGroup->text()};
    const QString remarks = tab0 ? QStringLiteral("BUILD SPECIMEN ") + txtSpecimenID->text()
                                 : QStringLiteral("BUILD EXAM SPECIMEN ") + txtLabExamID->text();
    const bool saved = buildfile::GuardedSave(this, {{QStringLiteral("Lab_SaveSpecimen"), args}}, [remarks] { return remarks; },
                                              [](const QString&) {
                                                  platform::msgBox(QStringLiteral("Error encountered while saving data!"),
                                                                   platform::MsgButtons::OK, platform::MsgIcon::Critical,
                                                                   QStringLiteral("Save Error"));
                                              });
    if (tab0) {
        tabMain->setTabEnabled(1, true);
    } else {
        fraLabExam->setEnabled(true);
        fraAddSpecimen->setEnabled(false);
        tabMain->setTabEnabled(0, true);
    }
    if (saved || !tab0) {
        txtExamSpecimenID->clear();
        txtExamSpecimen->clear();
    }
}

void frmBuildSpecimenExam::cmdSave_Click() {
    if (platform::msgBox(QStringLiteral("Are you sure you want to add this specimen to the list?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, QStringLiteral("Message"), 2) != platform::MsgResult::Yes)
        return;
    const bool tab0 = tabMain->currentIndex() == 0;
    // Each tab saves only with the code it sends, and a link only to an exam that was looked up.
    if ((tab0 ? txtSpecimenID : txtExamSpecimenID)->text().trimmed().isEmpty()) return;
    if (!tab0 && txtLabExam->text().trimmed().isEmpty()) return;
    grdSpecimen->setEnabled(true);
    ShowStatus(QStringLiteral("Saving ") + txtSpecimen->text() + QStringLiteral("..."));
    SaveSpecimenOrExamLink();
    ListSpecimens(QString());
    fraSpecimen->setEnabled(false);
    ShowStatus(QString());
    m_editing = false;
    cmdCancel_Click();
}

void frmBuildSpecimenExam::cmdCancel_Click() {
    if (tabMain->currentIndex() == 1) {
        fraAddSpecimen->setEnabled(false);
        fraLabExam->setEnabled(true);
        ListSpecimens(QString());
        txtExamSpecimenID->clear();
        SetButtons(false, true, false, false);
        tabMain->setTabEnabled(0, true);
        return;
    }
    m_editing = false;
    fraSpecimen->setEnabled(false);
    grdSpecimen->setEnabled(true);
    ListSpecimens(QString());
    grdSpecimen_Click();
    ShowStatus(QString());
    SetButtons(true, true, false, false);
    tabMain->setTabEnabled(1, true);
}

void frmBuildSpecimenExam::cmdDelete_Click() {
    if (!buildfile::SaveAllowed(this)) return;
    if (platform::msgBox(QStringLiteral("Are you sure you want to delete this item?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, QStringLiteral("Delete")) != platform::MsgResult::Yes)
        return;
    const QString specimen = buildfile::CurrentCell(grdExam, 0);
    lab::db().call(QStringLiteral("Lab_DeleteSpecimenExam"), {txtLabExamID->text(), specimen});
    LoadExamSpecimens(txtLabExamID->text());
}

}  // namespace lab
