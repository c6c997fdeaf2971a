/*
 * Keeps interpretation texts that belong to exams. The listing tab shows rows filtered by search
 * text and, once an exam is found, by that exam. The entry tab edits one interpretation's
 * description, text and exam and, for microbiology exams, the report field it belongs to. Reads
 * and writes go through the view-interpretation procedure, whose second argument picks the action:
 * 1 or 2 to list (by search alone, or with the exam code), 3 to fetch one by code, 4 to insert, 5
 * to update, 6 to delete. LoadListing reads and resets m_listByExam, so each listing is set up by
 * SetListingModeFromExam or by ExamLookUp. Keys typed into the interpretation step a
 * twelve-picture pen animation.
 */
#include "lab/buildfiles/reference/frmInterpretBuild.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace lab {

namespace {

const QString kViewInterpretation = QStringLiteral("LABORATORY..Lab_ViewInterpretation");
// "NEW" serves as the entry mode and also as the text shown in the code box while an insert is
// being typed.
const QString kEntryNew = QStringLiteral("NEW");
const QString kEntryEdit = QStringLiteral("EDIT");

// The twelve pictures of the typing animation: a pen tip going round.
QVector<QPixmap> TypingPictures() {
    QVector<QPixmap> pictures;
    for (int i = 0; i < 12; ++i) {
        QPixmap p(40, 40);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::darkGray, 2));
        painter.drawEllipse(QPointF(20, 20), 14, 14);
        // The dot moves π/6 (30°) per picture, so twelve pictures make a full turn. Picture 0 puts
        // it at (20, 6), straight above the centre, and later pictures move it clockwise.
        const double angle = i * 3.14159265358979 / 6;
        painter.setBrush(Qt::darkBlue);
        painter.drawEllipse(QPointF(20 + 14 * std::sin(angle), 20 - 14 * std::cos(angle)), 4, 4);
        pictures << p;
    }
    return pictures;
}

}  // namespace

frmInterpretBuild::frmInterpretBuild(QWidget* parent) : BuildFileWindow(parent) {
    setObjectName(QStringLiteral("frmInterpretBuild"));
    setWindowTitle(QStringLiteral("Interpretation"));
    // The pictures are drawn once per window and indexed by txtInterpretation_KeyPress.
    m_iml = TypingPictures();
    auto* root = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Interpretation Maintenance     "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont big = Label1->font();
    big.setPointSize(14);
    big.setBold(true);
    Label1->setFont(big);
    root->addWidget(Label1);

    auto* body = new QHBoxLayout;
    Frame1 = new QGroupBox(QStringLiteral("Options"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* options = new QVBoxLayout(Frame1);
    cmdNew = buildfile::Button(Frame1, QStringLiteral("cmdNew"), QStringLiteral("&New"));
    cmdEdit = buildfile::Button(Frame1, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
    cmdRefresh = buildfile::Button(Frame1, QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"));
    cmdClose = buildfile::Button(Frame1, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    for (QPushButton* b : {cmdNew, cmdEdit, cmdRefresh, cmdClose}) options->addWidget(b);
    options->addStretch(1);
    body->addWidget(Frame1);

    tabBuild = new QTabWidget(this);
    tabBuild->setObjectName(QStringLiteral("tabBuild"));
    // The listing tab.
    auto* listing = new QWidget(tabBuild);
    auto* lg = new QGridLayout(listing);
    // Index 0 is the listing tab's exam box and index 1 the entry tab's. Both are created on the
    // window and then placed on their tabs by the layouts below.
    for (int i = 0; i < 2; ++i) {
        txtExamName[i] = buildfile::TextBox(this, QStringLiteral("txtExamName(%1)").arg(i));
        cmdSearchExam[i] = buildfile::Button(this, QStringLiteral("cmdSearchExam(%1)").arg(i), QStringLiteral("..."));
        cmdSearchExam[i]->setFixedWidth(32);
    }
    txtExamCode = buildfile::TextBox(listing, QStringLiteral("txtExamCode"));
    // Filled only by an exam lookup or a loaded interpretation; whether it is empty decides
    // whether listings are filtered by exam.
    txtExamCode->setReadOnly(true);
    txtSearch = buildfile::TextBox(listing, QStringLiteral("txtSearch"));
    grdTable = buildfile::MakeListGrid(listing, QStringLiteral("grdTable"));
    lg->addWidget(new QLabel(QStringLiteral("Exam Name"), listing), 0, 0);
    lg->addWidget(txtExamName[0], 0, 1);
    lg->addWidget(cmdSearchExam[0], 0, 2);
    lg->addWidget(txtExamCode, 0, 3);
    lg->addWidget(new QLabel(QStringLiteral("Search"), listing), 1, 0);
    lg->addWidget(txtSearch, 1, 1, 1, 3);
    lg->addWidget(grdTable, 2, 0, 1, 4);
    lg->setColumnStretch(1, 1);
    tabBuild->addTab(listing, QStringLiteral("Listing     "));
    // The entry tab.
    auto* entry = new QWidget(tabBuild);
    auto* eg = new QGridLayout(entry);
    // The code is the interpretation's key: "NEW" for an insert, else the loaded one, never typed.
    // Being never typed it has no length limit, which would cut a loaded code of five digits.
    txtCode = buildfile::TextBox(entry, QStringLiteral("txtCode"));
    txtCode->setReadOnly(true);
    txtCode->setFixedWidth(80);
    cmbMicro = new QComboBox(entry);
    cmbMicro->setMinimumWidth(180);
    cmbMicro->setObjectName(QStringLiteral("cmbMicro"));
    cmbMicro->setEditable(true);
    txtDescription = buildfile::TextBox(entry, QStringLiteral("txtDescription"));
    auto* frame6 = new QGroupBox(QStringLiteral("Interpretation"), entry);
    frame6->setObjectName(QStringLiteral("Frame6"));
    auto* f6 = new QHBoxLayout(frame6);
    txtInterpretation = new QTextEdit(frame6);
    txtInterpretation->setObjectName(QStringLiteral("txtInterpretation"));
    txtInterpretation->setAcceptRichText(false);
    txtInterpretation->setFont(QFont(QStringLiteral("Courier New"), 10));
    txtInterpretation->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    img = new QLabel(frame6);
    img->setObjectName(QStringLiteral("img"));
    img->setFixedSize(40, 40);
    f6->addWidget(txtInterpretation, 1);
    f6->addWidget(img, 0, Qt::AlignTop);
    cmdPrint = buildfile::Button(entry, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    cmdDelete = buildfile::Button(entry, QStringLiteral("cmdDelete"), QStringLiteral("&Delete File"));
    cmdSave = buildfile::Button(entry, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdCancel = buildfile::Button(entry, QStringLiteral("cmdCancel"), QStringLiteral("Ca&ncel"));
    eg->addWidget(new QLabel(QStringLiteral(" Code:"), entry), 0, 0);
    eg->addWidget(txtCode, 0, 1, Qt::AlignLeft);
    eg->addWidget(cmbMicro, 0, 2, 1, 2);
    eg->addWidget(new QLabel(QStringLiteral("Description:"), entry), 1, 0);
    eg->addWidget(txtDescription, 1, 1, 1, 3);
    eg->addWidget(new QLabel(QStringLiteral("Exam Name:"), entry), 2, 0);
    eg->addWidget(txtExamName[1], 2, 1, 1, 2);
    eg->addWidget(cmdSearchExam[1], 2, 3);
    eg->addWidget(frame6, 3, 0, 1, 4);
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addStretch(1);
    for (QPushButton* b : {cmdPrint, cmdDelete, cmdSave, cmdCancel}) entryButtons->addWidget(b);
    eg->addLayout(entryButtons, 4, 0, 1, 4);
    eg->setColumnStretch(1, 1);
    tabBuild->addTab(entry, QStringLiteral("Add / Edit     "));
    body->addWidget(tabBuild, 1);
    root->addLayout(body, 1);
    resize(modGlobal::TwipsToPixels(10800), modGlobal::TwipsToPixels(7200));

    connect(cmdNew, &QPushButton::clicked, this, platform::inSession([this] { cmdNew_Click(); }));
    connect(cmdEdit, &QPushButton::clicked, this, platform::inSession([this] { cmdEdit_Click(); }));
    connect(cmdRefresh, &QPushButton::clicked, this, platform::inSession([this] { cmdRefresh_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, platform::inSession([this] { close(); }));
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdDelete, &QPushButton::clicked, this, platform::inSession([this] { cmdDelete_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
    // Every tab switch relists, filtered by exam whenever an exam code is shown.
    connect(tabBuild, &QTabWidget::currentChanged, this, platform::inSession([this] {
        SetListingModeFromExam();
        LoadListing();
    }));
    for (int i = 0; i < 2; ++i) {
        connect(cmdSearchExam[i], &QPushButton::clicked, this, platform::inSession([this, i] { ExamLookUp(i); }));
        buildfile::OnKey(txtExamName[i], [this, i](QKeyEvent* e) {
            // A key that arrives while the name box is empty drops the exam code, so later
            // listings fall back to the search text alone.
            if (txtExamName[i]->text().isEmpty()) txtExamCode->clear();
            if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
                platform::runInSession([this, i] { ExamLookUp(i); });
                return true;
            }
            return false;
        });
    }
    // The search text is upper case; a typed character relists.
    buildfile::OnKey(txtSearch, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Down) {
            if (grdTable->rowCount() > 0) grdTable->setCurrentCell(0, 0);
            grdTable->setFocus();
            return true;
        }
        const QString typed = e->text();
        if (typed.isEmpty()) return false;
        // Any character, Backspace and pasting included, relists once the text has changed.
        m_searchTyped = true;
        // Control characters such as Backspace keep their normal effect; the flag set above still
        // makes the resulting change relist.
        if (typed.at(0).unicode() < 32) return false;
        // A lower-case character is swallowed and its upper-case form is inserted instead; typing
        // "a" puts "A" in the box.
        if (typed != typed.toUpper()) {
            txtSearch->insert(typed.toUpper());
            return true;
        }
        return false;
    });
    connect(txtSearch, &QLineEdit::textChanged, this, platform::inSession([this] {
        SetListingModeFromExam();
        // Changes made by code, such as Form_Load clearing the box, update the listing mode but
        // don't relist.
        if (!m_searchTyped) return;
        m_searchTyped = false;
        platform::runInSession([this] { LoadListing(); });
    }));
    buildfile::OnKey(grdTable, [this](QKeyEvent* e) {
        // Up from the first row, or with no row current, returns to the search box.
        if (e->key() == Qt::Key_Up && grdTable->currentRow() <= 0) {
            txtSearch->setFocus();
            return true;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            platform::runInSession([this] { cmdEdit_Click(); });
            return true;
        }
        return false;
    });
    connect(grdTable, &QTableWidget::cellDoubleClicked, this, platform::inSession([this] { cmdEdit_Click(); }));
    // Text typed into the combo that matches no field name gives field code 0.
    connect(cmbMicro, &QComboBox::currentTextChanged, this,
            platform::inSession([this](const QString& text) { m_fieldCode = MicroFieldCode(text); }));
    connect(txtInterpretation, &QTextEdit::textChanged, this,
            platform::inSession([this] { cmdSave->setEnabled(!txtInterpretation->toPlainText().isEmpty()); }));
    buildfile::OnKey(txtInterpretation, [this](QKeyEvent* e) {
        // Backspace is passed on as character 8 so the animation steps backwards. Returning false
        // lets the editor still receive every key.
        if (e->key() == Qt::Key_Backspace) txtInterpretation_KeyPress(QChar(8));
        else if (!e->text().isEmpty()) txtInterpretation_KeyPress(e->text().at(0));
        return false;
    });
}

const QVector<QPair<QString, int>>& frmInterpretBuild::MicroFields() {
    // The field codes run from 2 to 7; 0 stands for no field throughout this window.
    static const QVector<QPair<QString, int>> fields = {
        {QStringLiteral("Specimen"), 2},     {QStringLiteral("Preliminary Report"), 3}, {QStringLiteral("Final Report"), 4},
        {QStringLiteral("Site"), 5},         {QStringLiteral("Colony Count"), 6},       {QStringLiteral("Remarks"), 7}};
    return fields;
}

// A code not in the table gives an empty name.
QString frmInterpretBuild::MicroFieldName(int code) {
    for (const auto& [name, c] : MicroFields())
        if (c == code) return name;
    return {};
}

// A name not in the table gives 0; "Site" gives 5.
int frmInterpretBuild::MicroFieldCode(const QString& name) {
    for (const auto& [n, c] : MicroFields())
        if (n == name) return c;
    return 0;
}

void frmInterpretBuild::Form_Load() {
    // Nothing of an earlier opening stays.
    m_entryMode.clear();
    m_listByExam = false;
    m_searchTyped = false;
    m_pictureStep = 0;
    img->clear();
    txtSearch->clear();
    txtExamCode->clear();
    txtExamName[1]->clear();
    ClearEntry(QString());
    grdTable->setRowCount(0);
    grdTable->setColumnCount(3);
    buildfile::SetColumnWidths(grdTable, {1000, 5500});
    // The blocker stops this tab change from relisting through currentChanged; the refresh below
    // does the listing instead.
    const QSignalBlocker quiet(tabBuild);
    tabBuild->setCurrentIndex(0);
    platform::runInSession([this] { cmdRefresh_Click(); });
    FillMicroFields();
    // Save starts enabled even with an empty entry; cmdSave_Click's own checks guard it.
    cmdSave->setEnabled(true);
}

void frmInterpretBuild::FillMicroFields() {
    // With signals blocked, refilling the combo doesn't fire its text handler, so the field code
    // is reset by hand below.
    const QSignalBlocker quiet(cmbMicro);
    cmbMicro->clear();
    for (const auto& [name, code] : MicroFields()) cmbMicro->addItem(name);
    cmbMicro->setEditText(QString());
    m_fieldCode = 0;
}

void frmInterpretBuild::SetListingModeFromExam() { m_listByExam = !txtExamCode->text().isEmpty(); }

void frmInterpretBuild::LoadListing() {
    grdTable->setUpdatesEnabled(false);
    // A listing that fails leaves the list painting as before.
    const auto paint = qScopeGuard([this] { grdTable->setUpdatesEnabled(true); });
    const QString search = txtSearch->text();
    const platform::Recordset rows =
        m_listByExam ? lab::db().call(kViewInterpretation, {search, 2, txtExamCode->text()}) : lab::db().call(kViewInterpretation, {search, 1});
    // The flag is consumed, so the next listing filters by exam only if something sets it again.
    m_listByExam = false;
    // A failed bind leaves the grid empty rather than showing old rows.
    if (!buildfile::BindGrid(grdTable, rows)) grdTable->setRowCount(0);
    buildfile::SetColumnWidths(grdTable, {1000, 5500});
}

void frmInterpretBuild::ClearEntry(const QString& examName) {
    txtCode->clear();
    txtDescription->clear();
    txtInterpretation->clear();
    txtExamName[0]->clear();
    cmbMicro->setEditText(QString());
    m_fieldCode = 0;
    // A non-empty exam name only keeps the entry tab's exam box as it is; the value itself is
    // never written.
    if (examName.isEmpty()) txtExamName[1]->clear();
    cmbMicro->setVisible(false);
}

void frmInterpretBuild::showTab(int index) { tabBuild->setCurrentIndex(index); }

void frmInterpretBuild::cmdRefresh_Click() {
    m_listByExam = false;
    // The listing tab's exam name is passed in, so the entry tab's exam box keeps its text
    // whenever a listing exam is named. ClearEntry still empties the listing box itself.
    ClearEntry(txtExamName[0]->text());
    LoadListing();
}

void frmInterpretBuild::ExamLookUp(int index) {
    // When no exam is found, the name, the code and the listing stay as they were.
    const auto found = buildfile::LookUpExam(txtExamName[index]->text());
    if (!found) return;
    txtExamName[index]->setText(found->text(QStringLiteral("LabExam")));
    txtExamCode->setText(found->text(QStringLiteral("LabExamID")));
    // The microbiology section's interpretations name their report field.
    cmbMicro->setVisible(found->text(QStringLiteral("SectionID")) == QLatin1String("10"));
    m_listByExam = true;
    LoadListing();
}

void frmInterpretBuild::cmdNew_Click() {
    // The listing exam is copied before ClearEntry, which empties the listing box but keeps this
    // one because the name passed is not empty.
    txtExamName[1]->setText(txtExamName[0]->text());
    showTab(1);
    ClearEntry(txtExamName[1]->text());
    m_entryMode = kEntryNew;
    txtCode->setText(kEntryNew);
    // Focus is moved only when the box is visible, that is, once the entry tab is showing.
    if (txtDescription->isVisible()) txtDescription->setFocus();
}

void frmInterpretBuild::cmdEdit_Click() {
    // The mode is set to edit even when no row is selected and nothing loads.
    m_entryMode = kEntryEdit;
    if (grdTable->rowCount() < 1 || grdTable->currentRow() < 0) return;
    LoadInterpretationForEdit(buildfile::CurrentCell(grdTable, 0));
}

void frmInterpretBuild::LoadInterpretationForEdit(const QString& code) {
    QString action;
    // A non-empty search text takes precedence: action "1" is sent even when a code is given.
    if (!txtSearch->text().isEmpty()) action = QStringLiteral("1");
    else if (!code.isEmpty()) action = QStringLiteral("3");
    else {
        platform::msgBox(QStringLiteral("No interpretation detected. Please select an interpretation from the lists provided or "
                                        "specify more information (i.e. Procedure Name) to filter search."));
        return;
    }
    const platform::Recordset rs =
        lab::db().call(QStringLiteral("Lab_ViewInterpretation"), {txtSearch->text(), action, txtExamCode->text(), code});
    if (rs.eof()) {
        platform::msgBox(QStringLiteral("Sorry, the interpretation you selected cannot be found."), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
        SetListingModeFromExam();
        LoadListing();
        return;
    }
    txtCode->setText(rs.text(QStringLiteral("Code")));
    txtDescription->setText(rs.text(QStringLiteral("Description")));
    QString text = rs.text(QStringLiteral("Interpretation"));
    // Each pair of QChar(236) followed by a line feed is removed before display; lone line feeds
    // stay.
    text.remove(QString(QChar(236)) + QChar(10));
    txtInterpretation->setPlainText(text);
    txtExamName[0]->setText(rs.text(QStringLiteral("Exam")));
    txtExamName[1]->setText(rs.text(QStringLiteral("Exam")));
    // The loaded exam code replaces any looked-up one, so later listings filter by this
    // interpretation's exam.
    txtExamCode->setText(rs.text(QStringLiteral("ExamID")));
    showTab(1);
    if (txtCode->isVisible()) {
        txtCode->setFocus();
        txtCode->selectAll();
    }
    const QString criteria = rs.text(QStringLiteral("Criteria1")).trimmed();
    // A blank or "0" criterion means no report field. "5" shows the combo with "Site" and sets the
    // field code to 5; a number not in the table gives an empty name and code 0.
    if (!criteria.isEmpty() && criteria != QLatin1String("0")) {
        cmbMicro->setVisible(true);
        cmbMicro->setEditText(MicroFieldName(criteria.toInt()));
        m_fieldCode = MicroFieldCode(cmbMicro->currentText());
    } else {
        cmbMicro->setVisible(false);
        cmbMicro->setEditText(QString());
        m_fieldCode = 0;
    }
}

// Apostrophes become backticks in every text sent on save: "patient's" is sent as "patient`s".
QString frmInterpretBuild::backticks(QString text) const { return text.replace(QLatin1Char('\''), QLatin1Char('`')); }

void frmInterpretBuild::cmdSave_Click() {
    // An empty code means neither New nor a loaded interpretation is in the entry tab.
    if (txtCode->text().isEmpty()) {
        platform::msgBox(QStringLiteral("Please select an interpretation first."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information);
        return;
    }
    if (txtDescription->text().isEmpty()) {
        platform::msgBox(QStringLiteral("Please provide a description for the interpretation."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information);
        if (txtDescription->isVisible()) txtDescription->setFocus();
        return;
    }
    if (txtExamName[1]->text().isEmpty()) {
        platform::msgBox(QStringLiteral("Please select an exam to which the interpretation belongs to."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information);
        // Runs the lookup on the entry tab's exam box and stops; Save has to be pressed again.
        ExamLookUp(1);
        return;
    }
    // Recomputed from the combo's current text, so a hand-typed field name counts, and text
    // matching no field gives 0.
    m_fieldCode = MicroFieldCode(cmbMicro->currentText());
    const QString field = QString::number(m_fieldCode);
    const QString exam = backticks(txtExamCode->text());
    const QString description = backticks(txtDescription->text());
    const QString interpretation = backticks(txtInterpretation->toPlainText());
    // An insert is numbered by the procedure; an update names the loaded code, which the procedure
    // changes only when it is this exam's (else the save fails and says so).
    if (m_entryMode == kEntryNew)
        lab::db().call(kViewInterpretation, {field, 4, exam, QString(), description, interpretation});
    else
        lab::db().call(kViewInterpretation, {field, 5, exam, txtCode->text(), description, interpretation});
    // Clearing the exam code before SetListingModeFromExam makes the following listing use the
    // search text alone.
    platform::msgBox(QStringLiteral("The entry has been saved."), platform::MsgButtons::OK, platform::MsgIcon::Information);
    txtExamCode->clear();
    ClearEntry(txtExamName[0]->text());
    showTab(0);
    SetListingModeFromExam();
    LoadListing();
}

void frmInterpretBuild::cmdDelete_Click() {
    bool number = false;
    // The code must parse as a whole number, so "NEW" or an empty box never reaches the delete.
    txtCode->text().toLongLong(&number);
    if (!number) {
        platform::msgBox(QStringLiteral("The code provided for the interpretation to be deleted is invalid."));
        return;
    }
    if (platform::msgBox(QStringLiteral("Are you sure to Delete the Coded Result? "), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question) != platform::MsgResult::Yes)
        return;
    lab::db().call(kViewInterpretation, {QString(), 6, txtExamCode->text(), txtCode->text()});
    platform::msgBox(QStringLiteral("Record Successfully Deleted!"), platform::MsgButtons::OK, platform::MsgIcon::Information);
    showTab(0);
    SetListingModeFromExam();
    LoadListing();
    // Cleared after relisting so that no earlier keystroke triggers another listing.
    m_searchTyped = false;
}

void frmInterpretBuild::cmdCancel_Click() {
    // The question is asked only when a code is shown; an empty entry is cleared straight away.
    if (!txtCode->text().isEmpty() &&
        platform::msgBox(QStringLiteral("Current entry will not be saved! Do you want to continue?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question) != platform::MsgResult::Yes)
        return;
    ClearEntry(txtExamName[0]->text());
    showTab(0);
    txtExamCode->clear();
    // The exam code is already cleared, so the refresh lists by search text alone.
    cmdRefresh_Click();
}

void frmInterpretBuild::txtInterpretation_KeyPress(QChar key) {
    // The step runs from 1 to 12. A full stop or Backspace steps back and wraps 1 to 12; any other
    // key steps forward and wraps 12 to 1. From 0, as after Form_Load, a letter gives 1 and a full
    // stop gives 12.
    if (key == QLatin1Char('.') || key == QChar(8)) m_pictureStep = m_pictureStep <= 1 ? 12 : m_pictureStep - 1;
    else m_pictureStep = m_pictureStep >= 12 ? 1 : m_pictureStep + 1;
    // Step n shows picture n−1; value() returns an empty pixmap for an index outside the twelve.
    img->setPixmap(m_iml.value(m_pictureStep - 1));
}

}  // namespace lab
