/*
 * Manages laboratory profiles, meaning exams that group other exams. Tab 0 marks an exam as a
 * profile with a classification and specimen ("LAB_AddProfile") and lists the existing profiles.
 * Tab 1 shows the same profiles in a tree; clicking one loads its member exams into an entry grid,
 * where codes come from the exam search dialog and specimens from "Lab_Get_Specimen". When several
 * specimens match, a side list (fraSpecimen) opens, and Enter there writes the choice back to the
 * grid row that opened it. m_profileCodes maps tree children to codes, m_profileCode holds the
 * profile being edited, and m_picked, m_cancelled and m_specimenRow link the dialogs to the grid.
 */
#include "lab/buildfiles/catalogue/frmLaboratoryProfile.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/leaverule.h"
#include "platform/dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lab {

frmLaboratoryProfile::frmLaboratoryProfile(QWidget* parent) : BuildFileWindow(parent) {
    setObjectName(QStringLiteral("frmLaboratoryProfile"));
    setWindowTitle(QStringLiteral("Laboratory Profiling Entry"));
    auto* root = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Laboratory Profiling Entry"), this);
    title->setObjectName(QStringLiteral("lblLABTitle"));
    title->setAlignment(Qt::AlignRight);
    title->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 14, true));
    root->addWidget(title);
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    body->addWidget(SSTab1, 3);

    // Tab 0: the profile and its classification.
    auto* tab0 = new QWidget(SSTab1);
    auto* t0 = new QGridLayout(tab0);
    auto* options = new QGroupBox(QStringLiteral("&Options"), tab0);
    auto* ol = new QVBoxLayout(options);
    cmdAdd = buildfile::Button(options, QStringLiteral("cmdAdd"), QStringLiteral("Add &New Profile"));
    cmdEdit = buildfile::Button(options, QStringLiteral("cmdEdit"), QStringLiteral("&Edit Profile"));
    cmdSave = buildfile::Button(options, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdClose = buildfile::Button(options, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    for (QPushButton* b : {cmdAdd, cmdEdit, cmdSave, cmdClose}) ol->addWidget(b);
    t0->addWidget(options, 0, 0, 2, 1);
    auto* examFrame = new QGroupBox(tab0);
    auto* el = new QHBoxLayout(examFrame);
    txtExamCode = buildfile::TextBox(examFrame, QStringLiteral("txtExamCode"));
    cmdSearch = buildfile::Button(examFrame, QStringLiteral("cmdSearch"), QStringLiteral("..."));
    txtExamName = buildfile::TextBox(examFrame, QStringLiteral("txtExamName"));
    el->addWidget(new QLabel(QStringLiteral("Exam Name :"), examFrame));
    el->addWidget(txtExamCode, 1);
    el->addWidget(cmdSearch);
    el->addWidget(txtExamName, 3);
    t0->addWidget(examFrame, 0, 1);
    fraListOfProfileExams = new QGroupBox(QStringLiteral("&List of Profile Exams"), tab0);
    fraListOfProfileExams->setObjectName(QStringLiteral("fraListOfProfileExams"));
    auto* ll = new QVBoxLayout(fraListOfProfileExams);
    grdProfileList = buildfile::MakeListGrid(fraListOfProfileExams, QStringLiteral("grdProfileList"));
    ll->addWidget(grdProfileList);
    t0->addWidget(fraListOfProfileExams, 1, 1);
    fraClassification = new QGroupBox(QStringLiteral("Classification"), tab0);
    fraClassification->setObjectName(QStringLiteral("fraClassification"));
    auto* cl = new QGridLayout(fraClassification);
    const QString captions[3] = {QStringLiteral("Charging"), QStringLiteral("Result Entry"), QStringLiteral("Package")};
    // The three classification options are not auto-exclusive. With auto-exclusion off,
    // setChecked(false) takes effect, so grdProfileList_Click can set each option directly, and
    // all three can end up unchecked.
    for (int i = 0; i < 3; ++i) {
        optForm[i] = new QRadioButton(captions[i], fraClassification);
        optForm[i]->setObjectName(QStringLiteral("optForm(%1)").arg(i));
        optForm[i]->setAutoExclusive(false);
        cl->addWidget(optForm[i], 0, i);
    }
    for (int i = 0; i < 3; ++i)
        connect(optForm[i], &QRadioButton::toggled, this, platform::inSession([this, i](bool on) {
            if (!on) return;
            for (int j = 0; j < 3; ++j)
                if (j != i) optForm[j]->setChecked(false);
        }));
    txtSpecimenID = buildfile::TextBox(fraClassification, QStringLiteral("txtSpecimenID"));
    cmdBrowse = buildfile::Button(fraClassification, QStringLiteral("cmdBrowse"), QStringLiteral("..."));
    txtSpecimen = buildfile::TextBox(fraClassification, QStringLiteral("txtSpecimen"));
    txtSpecimen->setReadOnly(true);
    cl->addWidget(new QLabel(QStringLiteral("Specimen"), fraClassification), 1, 0);
    cl->addWidget(txtSpecimenID, 1, 1);
    cl->addWidget(cmdBrowse, 1, 2);
    cl->addWidget(txtSpecimen, 2, 0, 1, 3);
    t0->addWidget(fraClassification, 2, 1);
    SSTab1->addTab(tab0, QStringLiteral("Add &New Profile"));

    // Tab 1: the members of the profile chosen in the tree.
    auto* tab1 = new QWidget(SSTab1);
    auto* t1 = new QGridLayout(tab1);
    tvwProfEntry = new QTreeWidget(tab1);
    tvwProfEntry->setObjectName(QStringLiteral("tvwProfEntry"));
    tvwProfEntry->setHeaderHidden(true);
    t1->addWidget(tvwProfEntry, 0, 0, 3, 1);
    t1->addWidget(new QLabel(QStringLiteral("Profile :"), tab1), 0, 1);
    lblCode = new QLabel(tab1);
    lblCode->setObjectName(QStringLiteral("lblCode"));
    lblCode->setFrameShape(QFrame::Box);
    t1->addWidget(lblCode, 0, 2);
    fraExams = new QGroupBox(QStringLiteral("Ex&ams"), tab1);
    fraExams->setObjectName(QStringLiteral("fraExams"));
    auto* xl = new QVBoxLayout(fraExams);
    // The entry grid has six columns: row number, exam code, description, specimen ID, specimen,
    // and a narrow last column. Columns 2, 3 and 5 are locked in InitExamGrid.
    m_grid = platform::createEntryGrid(fraExams);
    lab::KeepTypedCells(m_grid->widget());
    m_grid->widget()->setObjectName(QStringLiteral("grdExams"));
    xl->addWidget(m_grid->widget());
    t1->addWidget(fraExams, 1, 1, 1, 2);
    auto* bl = new QHBoxLayout;
    const QString buttons[3] = {QStringLiteral("&Save"), QStringLiteral("&Cancel"), QStringLiteral("E&xit")};
    for (int i = 0; i < 3; ++i) {
        cmdLABProfile[i] = buildfile::Button(tab1, QStringLiteral("cmdLABProfile(%1)").arg(i), buttons[i]);
        bl->addWidget(cmdLABProfile[i]);
    }
    t1->addLayout(bl, 2, 1, 1, 2);
    SSTab1->addTab(tab1, QStringLiteral("Add &Exams to Profile"));

    fraSpecimen = new QGroupBox(QStringLiteral("List of Specimen"), this);
    fraSpecimen->setObjectName(QStringLiteral("fraSpecimen"));
    auto* sl = new QVBoxLayout(fraSpecimen);
    lvwSpecimen = new QTreeWidget(fraSpecimen);
    lvwSpecimen->setObjectName(QStringLiteral("lvwSpecimen"));
    lvwSpecimen->setRootIsDecorated(false);
    sl->addWidget(lvwSpecimen);
    body->addWidget(fraSpecimen, 1);
    setCancelButton(cmdLABProfile[2]);
    resize(modGlobal::TwipsToPixels(13000), modGlobal::TwipsToPixels(7500));

    // Registers this window as the receiver for search mode "0". SearchExam switches the dialog to
    // that mode, so the pick comes back through setExamPick and setCancelled.
    frmSearchExam::setReceiver(QStringLiteral("0"), this);
    platform::EntryGrid::Events events;
    // The locked description and specimen-ID cells cannot be edited, so entering column 2 or 3
    // sends the cursor back to the code column.
    events.CellEntered = [this] {
        if (m_grid->Col() == 2 || m_grid->Col() == 3) m_grid->setCol(1);
    };
    // Each event is a user action of the grid's: an error is said there and goes no further.
    events.LookupRequested = [this] { SearchExam(QString()); };
    // Enter (13) in the code column searches with the typed code. In the specimen column it looks
    // up specimens for the row's exam code, filtered by the typed specimen text. Other keys and
    // columns are ignored.
    events.CellKeyPress = [this](int& key) {
        if (key != 13) return;
        const int row = m_grid->Row();
        if (m_grid->Col() == 1) SearchExam(m_grid->Text());
        else if (m_grid->Col() == 4) LoadSpecimens(m_grid->Get_CellText(row, 1), m_grid->Get_CellText(row, 4));
    };
    m_grid->setEvents(std::move(events));
    // While the classification frame is enabled, focus cannot leave an empty specimen ID box,
    // except to Close. When the frame is disabled, leaving is always allowed.
    buildfile::ValidateOnLeave(txtSpecimenID, {cmdClose}, [this] {
        if (!fraClassification->isEnabled() || !txtSpecimenID->text().trimmed().isEmpty()) return true;
        platform::msgBox(QStringLiteral("Please fill-in specimenid first."), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, QStringLiteral("Incomplete Entry"));
        return false;
    });
    buildfile::OnKey(lvwSpecimen, [this](QKeyEvent* e) {
        // Enter maps to 13 and any key that produces text maps to 1; both close the list. Keys
        // without text, such as arrows, map to 0 and pass through so the list can be navigated.
        const int key = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) ? 13 : (e->text().isEmpty() ? 0 : 1);
        if (key == 0) return false;  // moving in the list
        lvwSpecimen_KeyPress(key);
        return true;
    });
    connect(cmdAdd, &QPushButton::clicked, this, platform::inSession([this] { cmdAdd_Click(); }));
    connect(cmdSearch, &QPushButton::clicked, this, platform::inSession([this] { PickProfileExam(); }));
    connect(cmdEdit, &QPushButton::clicked, this, platform::inSession([this] { cmdEdit_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(grdProfileList, &QTableWidget::cellClicked, this, platform::inSession([this] { grdProfileList_Click(); }));
    // Runs before the grid handles the key. Returning false lets the key continue to the grid.
    buildfile::OnKey(grdProfileList, [this](QKeyEvent*) {
        grdProfileList_Click();
        return false;
    });
    connect(tvwProfEntry, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { platform::runInSession([this, node] { tvwProfEntry_NodeClick(node); }); });
    connect(cmdLABProfile[0], &QPushButton::clicked, this, platform::inSession([this] { SaveProfileExams(); }));
    connect(cmdLABProfile[2], &QPushButton::clicked, this, &QWidget::close);
}

// Clears the mode "0" receiver so the search dialog keeps no pointer to this window once it is
// destroyed.
frmLaboratoryProfile::~frmLaboratoryProfile() { frmSearchExam::setReceiver(QStringLiteral("0"), nullptr); }

// Called by the search dialog when an exam is chosen. m_picked tells SearchExam to write the code
// and description into the grid.
void frmLaboratoryProfile::setExamPick(const QString& description, const QString& code) {
    m_getExam = description;
    m_getExamCode = code;
    m_picked = true;
}

void frmLaboratoryProfile::setCancelled(bool cancelled) { m_cancelled = cancelled; }

void frmLaboratoryProfile::Form_Load() {
    SSTab1->setCurrentIndex(0);
    for (QLineEdit* e : {txtExamCode, txtExamName, txtSpecimenID, txtSpecimen}) e->clear();
    optForm[0]->setChecked(true);
    // Initial state: the profile list and buttons are usable, and the classification frame stays
    // locked until Add or Edit.
    buildfile::SetEnabled({{cmdAdd, true}, {cmdEdit, true}, {cmdSave, false}, {fraListOfProfileExams, true},
                           {fraClassification, false}, {fraExams, true}});
    fraSpecimen->setVisible(false);
    lblCode->clear();
    m_profileCode.clear();
    m_profileName.clear();
    LoadProfiles();
    InitExamGrid();
}

bool frmLaboratoryProfile::Form_QueryUnload() {
    return platform::msgBox(QStringLiteral("Are you sure you want to exit without saving?"), platform::MsgButtons::YesNo,
                            platform::MsgIcon::Question, QStringLiteral("Message"), 2) == platform::MsgResult::Yes;
}

void frmLaboratoryProfile::InitExamGrid() {
    m_grid->setCols(6);
    // The grid always keeps row 0 for headings plus at least one entry row.
    if (m_grid->Rows() < 2) m_grid->setRows(2);
    m_grid->setColWidths({350, 800, 3500, 500, 1500, 8});
    m_grid->setCellEditor(1, 1, platform::EntryGrid::Editor::Lookup);
    const QStringList headings = {QString(), QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("SpecimenID"),
                                  QStringLiteral("Specimen"), QString()};
    for (int c = 0; c < 6; ++c) m_grid->setCellText(0, c, headings[c]);
    // Clears only the number, code and description of row 1. Specimen cells left from an earlier
    // profile stay until the rows are rebuilt.
    for (int c : {0, 1, 2}) m_grid->setCellText(1, c, QString());
    for (int c : {2, 3, 5}) m_grid->LockColumn(c);
    grdProfileList->setColumnHidden(0, false);
}

void frmLaboratoryProfile::LoadProfiles() {
    tvwProfEntry->clear();
    // The root node carries "r". Each profile node carries "A" plus its position n, which is also
    // its index in m_profileCodes.
    auto* rootNode = new QTreeWidgetItem(tvwProfEntry, {QStringLiteral("Laboratory Exams")});
    rootNode->setData(0, Qt::UserRole, QStringLiteral("r"));
    m_profileCodes.clear();
    const platform::Recordset rows = lab::db().call(QStringLiteral("laboratory..LAB_Get_TreeViewLabExam"));
    // Profile codes are appended in the same order the child nodes are created, so child index n
    // and m_profileCodes[n] refer to the same row.
    for (int n = 0; n < rows.recordCount(); ++n) {
        const auto& row = rows.row(n);
        m_profileCodes << row.value(rows.fieldIndex(QStringLiteral("LabExamID"))).toString();
        auto* node = new QTreeWidgetItem(rootNode, {row.value(rows.fieldIndex(QStringLiteral("LabExam"))).toString()});
        node->setData(0, Qt::UserRole, QStringLiteral("A%1").arg(n));
    }
    rootNode->setExpanded(true);
    // The list grid on tab 0 is refilled from the same recordset only when it has rows. An empty
    // result leaves the earlier contents in place.
    if (!rows.isEmpty()) {
        modGlobal::FillGridFromRecordset(grdProfileList, rows);
        grdProfileList->setColumnWidth(0, modGlobal::TwipsToPixels(5000));
        grdProfileList->setColumnWidth(1, modGlobal::TwipsToPixels(1000));
    }
}

void frmLaboratoryProfile::PickProfileExam() {
    const auto exam = buildfile::LookUpExam(QString());
    if (!exam) return;
    txtExamCode->setText(exam->text(QStringLiteral("LabExamID")));
    txtExamName->setText(exam->text(QStringLiteral("LabExam")));
    // A non-empty result from "LAB_CheckProfile" means the exam already is a profile, so the pick
    // is undone. Otherwise Save becomes available and Add is disabled until the save completes.
    if (!lab::db().call(QStringLiteral("LAB_CheckProfile"), {txtExamCode->text().trimmed()}).isEmpty()) {
        txtExamCode->clear();
        txtExamName->clear();
        platform::msgBox(QStringLiteral("Exam is already a profile!"), platform::MsgButtons::OK, platform::MsgIcon::Information,
                         QStringLiteral("Message"));
    } else {
        cmdAdd->setEnabled(false);
        cmdSave->setEnabled(true);
        if (cmdSave->isVisible()) cmdSave->setFocus();
    }
    // In every case the classification returns to Charging and the specimen is cleared.
    optForm[0]->setChecked(true);
    txtSpecimenID->clear();
    txtSpecimen->clear();
}

void frmLaboratoryProfile::cmdAdd_Click() {
    PickProfileExam();
    // Unlocks the classification even when the pick was refused or cancelled.
    fraClassification->setEnabled(true);
}

void frmLaboratoryProfile::cmdEdit_Click() {
    buildfile::SetEnabled({{cmdAdd, false}, {cmdEdit, false}, {cmdSave, true}, {fraListOfProfileExams, false},
                           {fraClassification, true}});
}

void frmLaboratoryProfile::cmdSave_Click() {
    // Charging is sent as "C", Result Entry as "P" and Package as "K". With no option checked, the
    // letter is an empty string.
    const QString letter = optForm[0]->isChecked()   ? QStringLiteral("C")
                           : optForm[1]->isChecked() ? QStringLiteral("P")
                           : optForm[2]->isChecked() ? QStringLiteral("K")
                                                     : QString();
    if (platform::msgBox(QStringLiteral("Are you sure you want to save this exam as Profile?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, QStringLiteral("Add Exam to Profile")) == platform::MsgResult::Yes)
        lab::db().call(QStringLiteral("LAB_AddProfile"), {txtExamCode->text().trimmed(), txtSpecimenID->text().trimmed(), letter});
    // The buttons are reset and the profiles reloaded whether the user answered Yes or No.
    buildfile::SetEnabled({{cmdAdd, true}, {cmdEdit, true}, {cmdSave, false}, {fraListOfProfileExams, true},
                           {fraClassification, false}});
    LoadProfiles();
}

void frmLaboratoryProfile::grdProfileList_Click() {
    if (grdProfileList->rowCount() == 0) return;
    // The list grid's column layout is: 0 name, 1 code, 2 classification letter, 3 specimen ID, 4
    // specimen.
    txtExamName->setText(buildfile::CurrentCell(grdProfileList, 0));
    txtExamCode->setText(buildfile::CurrentCell(grdProfileList, 1));
    txtSpecimenID->setText(buildfile::CurrentCell(grdProfileList, 3));
    txtSpecimen->setText(buildfile::CurrentCell(grdProfileList, 4));
    const QString kind = buildfile::CurrentCell(grdProfileList, 2);
    // Each option is set independently: an empty letter means Charging, "P" means Result Entry,
    // "K" means Package. Any other letter, "C" included, leaves all three unchecked.
    optForm[0]->setChecked(kind.isEmpty());
    optForm[1]->setChecked(kind == QLatin1String("P"));
    optForm[2]->setChecked(kind == QLatin1String("K"));
}

void frmLaboratoryProfile::tvwProfEntry_NodeClick(QTreeWidgetItem* node) {
    // Only child nodes have a parent, so clicking the root does nothing.
    if (!node || !node->parent()) return;  // the root loads nothing
    const int index = node->parent()->indexOfChild(node);
    // The child's position selects its code. An index past the list gives an empty code through
    // QStringList::value.
    const QString code = m_profileCodes.value(index).trimmed();
    const platform::Recordset rs = lab::db().call(QStringLiteral("sp_LabLoadExamEntry"), {code});
    // When no row comes back, the message is shown and the previously shown profile and grid stay
    // as they were.
    if (rs.eof()) {
        platform::msgBox(QStringLiteral("Laboratory Item has already Expired!"), platform::MsgButtons::OK,
                         platform::MsgIcon::Critical, QStringLiteral("Profile Entry"));
        return;
    }
    lblCode->setText(rs.text(QStringLiteral("ExamID")) + QStringLiteral(" - ") + rs.text(QStringLiteral("Exam")));
    m_profileCode = rs.text(QStringLiteral("ExamID"));
    m_profileName = rs.text(QStringLiteral("Exam"));
    LoadProfileExams(m_profileCode);
}

void frmLaboratoryProfile::LoadProfileExams(const QString& profileCode) {
    if (lab::G().gobjCodeSearch) lab::G().gobjCodeSearch->setSearchMode(false);
    const platform::Recordset members =
        lab::db().call(QStringLiteral("laboratory..LAB_Get_ExamProfiles"), {profileCode.trimmed()});
    m_grid->setRows(0);
    // A profile without members gets an empty grid with headings and one blank row.
    if (members.isEmpty()) {
        m_grid->setRows(2);
        InitExamGrid();
        return;
    }
    InitExamGrid();
    // One grid row per member plus the heading row. For example, 3 members give rows 1 to 3,
    // numbered "1" to "3" in column 0.
    m_grid->setRows(members.recordCount() + 1);
    for (int i = 1; i <= members.recordCount(); ++i) {
        const QString code = members.row(i - 1).value(0).toString().trimmed();
        m_grid->setCellText(i, 0, QString::number(i));
        m_grid->setCellText(i, 1, code);
        // Two queries run per member: one for the exam description and one for the specimen
        // recorded for this profile and member. A missing result leaves that cell empty.
        const platform::Recordset exam =
            lab::db().call(QStringLiteral("Laboratory..Lab_SearchLabExamNew"), {code, QString(), QStringLiteral("0")});
        if (!exam.eof()) m_grid->setCellText(i, 2, exam.text(QStringLiteral("Exam")));
        const platform::Recordset specimen =
            lab::db().call(QStringLiteral("Lab_SearchProfileSpecimen"), {profileCode.trimmed(), code});
        if (!specimen.eof()) {
            m_grid->setCellText(i, 3, specimen.text(QStringLiteral("SpecimenID")));
            m_grid->setCellText(i, 4, specimen.text(QStringLiteral("Specimen")));
        }
    }
}

void frmLaboratoryProfile::SearchExam(const QString& text) {
    // The row is captured before the dialog opens, so the pick goes to the row that asked for it.
    const int row = m_grid->Row();
    frmSearchExam& search = frmSearchExam::instance();
    search.setExamCode(text);
    search.setMode(QStringLiteral("0"));
    // Only a choice or a cancel reaches this window; a search closed with Escape leaves the row as it
    // was rather than writing the exam picked in an earlier search.
    m_picked = false;
    m_cancelled = false;
    search.Show();
    // A cancel takes precedence over a pick and shows "Invalid Exam Code!". When neither flag is
    // set, the row is left unchanged.
    if (m_cancelled) {
        platform::msgBox(QStringLiteral("Invalid Exam Code!"), platform::MsgButtons::OK, platform::MsgIcon::Information,
                         QStringLiteral("Message"));
    } else if (m_picked) {
        m_grid->setCellText(row, 1, m_getExamCode);
        m_grid->setCellText(row, 2, m_getExam);
    }
    m_grid->setCol(3);
}

void frmLaboratoryProfile::LoadSpecimens(const QString& examCode, const QString& specimenText) {
    // Saved so that lvwSpecimen_KeyPress can write back to this row later, after the side list has
    // been used.
    m_specimenRow = m_grid->Row();
    platform::Recordset rows = lab::db().call(QStringLiteral("Lab_Get_Specimen"), {examCode, specimenText});
    // Example: exactly one match is written directly. Several matches open the side list. No match
    // with the typed text triggers a second query with an empty filter, which either opens the
    // list or, if it is also empty, writes "0"/"None".
    if (rows.recordCount() == 1) {
        m_grid->setCellText(m_specimenRow, 4, rows.text(QStringLiteral("Specimen")));
        m_grid->setCellText(m_specimenRow, 3, rows.text(QStringLiteral("Code")));
        m_grid->setCol(4);
        return;
    }
    if (rows.recordCount() > 1) {
        showSpecimenList(rows);
        m_grid->setCol(4);
        return;
    }
    rows = lab::db().call(QStringLiteral("Lab_Get_Specimen"), {examCode, QString()});
    if (rows.isEmpty()) {
        m_grid->setCellText(m_specimenRow, 3, QStringLiteral("0"));
        m_grid->setCellText(m_specimenRow, 4, QStringLiteral("None"));
        m_grid->setCol(4);
        return;
    }
    showSpecimenList(rows);
}

void frmLaboratoryProfile::showSpecimenList(const platform::Recordset& rows) {
    // The grid is disabled while the list is open, so the only way out is a key press in the list.
    fraExams->setEnabled(false);
    lvwSpecimen->clear();
    lvwSpecimen->setColumnCount(2);
    lvwSpecimen->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description")});
    lvwSpecimen->setColumnWidth(0, modGlobal::TwipsToPixels(1000));
    lvwSpecimen->setColumnWidth(1, modGlobal::TwipsToPixels(4000));
    fraSpecimen->setVisible(true);
    lvwSpecimen->setEnabled(true);
    for (int i = 0; i < rows.recordCount(); ++i) {
        const auto& row = rows.row(i);
        new QTreeWidgetItem(lvwSpecimen, {row.value(rows.fieldIndex(QStringLiteral("Code"))).toString(),
                                          row.value(rows.fieldIndex(QStringLiteral("Specimen"))).toString()});
    }
    // The first entry is preselected, so pressing Enter immediately picks it.
    if (lvwSpecimen->topLevelItemCount() > 0) lvwSpecimen->setCurrentItem(lvwSpecimen->topLevelItem(0));
    lvwSpecimen->setFocus();
}

void frmLaboratoryProfile::lvwSpecimen_KeyPress(int keyAscii) {
    // Only Enter writes the choice. Any other key that produces text closes the list without
    // changing the row.
    if (keyAscii == 13) {
        if (QTreeWidgetItem* chosen = lvwSpecimen->currentItem()) {
            // The row whose look-up opened the list, wherever the grid moved after the Enter.
            m_grid->setCellText(m_specimenRow, 4, chosen->text(1));
            m_grid->setCellText(m_specimenRow, 3, chosen->text(0));
        }
    }
    fraSpecimen->setVisible(false);
    fraExams->setEnabled(true);
    // Focus returns to the grid only when it is visible.
    if (m_grid->widget()->isVisible()) m_grid->SetFocus();
}

void frmLaboratoryProfile::SaveProfileExams() {
    QVector<buildfile::Command> commands;
    // Rows without a code are skipped. The sequence number sent is the grid row itself, so filled
    // rows 1 and 3 are saved as "1" and "3".
    for (int r = 1; r < m_grid->Rows(); ++r) {
        const QString code = m_grid->Get_CellText(r, 1).trimmed();
        if (!code.isEmpty())
            commands.push_back({QStringLiteral("LAB_AddProfileEntry"),
                                {m_profileCode, code, QString::number(r), m_grid->Get_CellText(r, 3).trimmed()}});
    }
    // No rights prompt opens this window: its save has no grant to check.
    const bool saved = buildfile::GuardedSave(nullptr, commands, nullptr, [](const QString& description) {
        // On failure, GuardedSave's description is shown together with the note that the exams
        // were not saved. The success message appears only when GuardedSave reports success.
        platform::msgBox(description + QStringLiteral("\nThe profile's exams were not saved."), platform::MsgButtons::OK,
                         platform::MsgIcon::Critical, QStringLiteral("Profile Entry"));
    });
    if (saved)
        platform::msgBox(QStringLiteral("Profile Successfully Saved!"), platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                         QStringLiteral("Profile Entry"));
}

}  // namespace lab
