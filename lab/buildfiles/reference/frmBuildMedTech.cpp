/*
 * Keeps the laboratory's medical technologists. The constructor lays out a search box, the list
 * grid, an Add/Edit frame of six boxes with a signature viewport, and the buttons, and wires each
 * handler through platform::inSession. Form_Load resets the window and loads the list from
 * Lab_GetMedTech2. A row click fills the boxes and shows that row's signature, read as bytes from
 * tbCoMedTech. Add, Edit and CancelAction set m_mode, and cmdSave_Click turns it into the save
 * mode. m_pictureChosen and m_chosenFile carry the file picked in cmdGetSignature_Click to the
 * save, which stores the row and the signature in one transaction.
 */
#include "lab/buildfiles/reference/frmBuildMedTech.h"

#include "lab/buildfiles/reference/ReferenceRows.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/leaverule.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/vb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {

namespace {

// The values of m_mode. cmdSave_Click saves only in ADD or EDIT; CancelAction sets CANCEL, which
// leaves the save mode empty, so Save stops with the duplicate message.
const QString kMedTechAdd = QStringLiteral("ADD");
const QString kMedTechEdit = QStringLiteral("EDIT");
const QString kMedTechCancel = QStringLiteral("CANCEL");

// Reads the signature by code; the technologist's Active flag is not tested, so a deactivated
// technologist's signature still shows.
const QString kSignatureSql = QStringLiteral("select Signature FROM BUILD_FILE..tbCoMedTech  where medtechid = ?");
// A scanned signature is a small picture; a larger file is refused rather than read whole into
// memory and stored in the technologist's row.
constexpr qint64 kLargestSignature = 1024 * 1024;
// The size is shown in whole KB, rounded up: 1,048,577 bytes gives (1,048,577 + 1023) / 1024 =
// 1025 KB. A file just over the limit therefore never reads as 1,024 KB.
QString signatureTooLarge(const QString& file, qint64 size) {
    return QStringLiteral("The signature picture %1 is %2 KB: a signature may be at most 1 MB (1,024 KB). Scan it "
                          "smaller, or save it with more compression, and choose it again.")
        .arg(QDir::toNativeSeparators(file))
        .arg((size + 1023) / 1024);
}
// Run by storeWithSignature after Lab_SaveMedTech in the same transaction, and only when there are
// bytes to store, so an edit without a new picture keeps the stored signature.
const QString kStoreSignatureSql = QStringLiteral("UPDATE BUILD_FILE..tbCoMedTech SET Signature = ? WHERE MedTechID = ?");
const QString kDeactivateSql = QStringLiteral("UPDATE BUILD_FILE..tbCoMedTech SET Active = 0 WHERE MedTechId = ?");

// Bold 9-point Arial on a buildfile::TextBox. It is used for the search box and all six entry
// boxes.
QLineEdit* BoldBox(QWidget* parent, const QString& name) {
    QLineEdit* box = buildfile::TextBox(parent, name);
    QFont f(QStringLiteral("Arial"), 9);
    f.setBold(true);
    box->setFont(f);
    return box;
}

}  // namespace

frmBuildMedTech::frmBuildMedTech(QWidget* parent) : BuildFileWindow(parent) {
    setObjectName(QStringLiteral("frmBuildMedTech"));
    setWindowTitle(QStringLiteral("Laboratory BuildFiles"));
    auto* root = new QVBoxLayout(this);
    QFrame* band = addHeaderBand(root, QStringLiteral("MedTech Listing"), false);
    // The header title is restyled only when the band holds a label of that name; otherwise it
    // keeps its default font.
    if (auto* title = band->findChild<QLabel*>(QStringLiteral("lblHeader(0)"))) {
        QFont f(QStringLiteral("Palatino Linotype"), 14);
        f.setBold(true);
        f.setItalic(true);
        title->setFont(f);
    }

    auto* search = new QHBoxLayout;
    txtSearch = BoldBox(this, QStringLiteral("txtSearch"));
    search->addWidget(new QLabel(QStringLiteral("Search"), this));
    search->addWidget(txtSearch, 1);
    root->addLayout(search);

    fraProfileList = buildfile::ListFrame(this, QStringLiteral("fraProfileList"), QString(), QStringLiteral("grdMedtech"), grdMedtech);
    fraProfileList->setStyleSheet(QStringLiteral("QGroupBox#fraProfileList { background-color: #FF8000; }"));
    root->addWidget(fraProfileList, 1);

    fraFormat = new QGroupBox(QStringLiteral("Add/Edit Medtech"), this);
    fraFormat->setObjectName(QStringLiteral("fraFormat"));
    auto* g = new QGridLayout(fraFormat);
    txtMedID = BoldBox(fraFormat, QStringLiteral("txtMedID"));
    txtLastName = BoldBox(fraFormat, QStringLiteral("txtLastName"));
    txtFirstName = BoldBox(fraFormat, QStringLiteral("txtFirstName"));
    txtMiddleName = BoldBox(fraFormat, QStringLiteral("txtMiddleName"));
    txtLicenseNum = BoldBox(fraFormat, QStringLiteral("txtLicenseNum"));
    txtInitial = BoldBox(fraFormat, QStringLiteral("txtInitial"));
    // Label and box in pairs, so grid row i holds label i and box i. The signature button and
    // viewport then take the next row, fields.size() (6).
    const QVector<QPair<QString, QLineEdit*>> fields = {
        {QStringLiteral("Code"), txtMedID},           {QStringLiteral("LastName "), txtLastName},
        {QStringLiteral("FirstName"), txtFirstName},  {QStringLiteral("MiddleName"), txtMiddleName},
        {QStringLiteral("License No."), txtLicenseNum}, {QStringLiteral("LIS Initials"), txtInitial}};
    for (int i = 0; i < fields.size(); ++i) {
        g->addWidget(new QLabel(fields[i].first, fraFormat), i, 0);
        g->addWidget(fields[i].second, i, 1);
    }
    cmdGetSignature = buildfile::Button(fraFormat, QStringLiteral("cmdGetSignature"), QStringLiteral("Browse File"));
    Lumivard1 = new QFrame(fraFormat);
    Lumivard1->setObjectName(QStringLiteral("Lumivard1"));
    Lumivard1->setFrameShape(QFrame::StyledPanel);
    // The frame is slightly larger than the picture label inside it, leaving room for the 2-pixel
    // margins. The label is aligned top left, so a signature is drawn from that corner.
    Lumivard1->setFixedSize(modGlobal::TwipsToPixels(3405), modGlobal::TwipsToPixels(825));
    auto* viewport = new QVBoxLayout(Lumivard1);
    viewport->setContentsMargins(2, 2, 2, 2);
    imgPhoto = new QLabel(Lumivard1);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    imgPhoto->setFixedSize(modGlobal::TwipsToPixels(3270), modGlobal::TwipsToPixels(690));
    imgPhoto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    viewport->addWidget(imgPhoto);
    g->addWidget(cmdGetSignature, int(fields.size()), 0);
    g->addWidget(Lumivard1, int(fields.size()), 1);
    root->addWidget(fraFormat);

    auto* buttons = new QHBoxLayout;
    cmdAdd = buildfile::Button(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add "));
    cmdEdit = buildfile::Button(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
    cmdDelete = buildfile::Button(this, QStringLiteral("cmdDelete"), QStringLiteral("&Deactivate"));
    cmdSave = buildfile::Button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdCancel = buildfile::Button(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    cmdExit = buildfile::Button(this, QStringLiteral("cmdExit"), QStringLiteral("&Exit Form"));
    for (QPushButton* b : {cmdAdd, cmdEdit, cmdDelete, cmdSave, cmdCancel, cmdExit}) buttons->addWidget(b);
    root->addLayout(buttons);
    setCancelButton(cmdExit);
    // A fixed border, sized so that the list shows several technologists and the signature shows whole.
    setFixedSize(modGlobal::TwipsToPixels(9600), modGlobal::TwipsToPixels(10200));

    // Single and double clicks both copy the current row into the boxes and show its signature.
    connect(grdMedtech, &QTableWidget::cellClicked, this, platform::inSession([this] { grdMedtech_Click(); }));
    connect(grdMedtech, &QTableWidget::cellDoubleClicked, this, platform::inSession([this] { grdMedtech_Click(); }));
    // textEdited fires only on typing, not on clear() or setText, so Form_Load's clearing of the
    // search box does not start a search.
    connect(txtSearch, &QLineEdit::textEdited, this, platform::inSession([this] { txtSearch_Change(); }));
    buildfile::OnEnter(txtMedID, [this] { txtMedID_Enter(); });
    // The initials are checked whenever the focus leaves their box, and before a button acts while
    // they have it, except for Cancel and Exit Form; the focus always moves on (initials already
    // taken disable Save).
    lab::OnLeave(
        txtInitial,
        [this] {
            txtInitial_Validate();
            return true;
        },
        {cmdCancel, cmdExit});
    // Cancel runs CancelAction directly, while Exit Form just closes the window. Leaving the
    // initials box for either of them skips the initials check (see the OnLeave call above).
    connect(cmdAdd, &QPushButton::clicked, this, platform::inSession([this] { cmdAdd_Click(); }));
    connect(cmdEdit, &QPushButton::clicked, this, platform::inSession([this] { cmdEdit_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdDelete, &QPushButton::clicked, this, platform::inSession([this] { cmdDelete_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { CancelAction(); }));
    connect(cmdGetSignature, &QPushButton::clicked, this, platform::inSession([this] { cmdGetSignature_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { close(); }));
}

// Same order as the constructor's fields, so loops over the boxes match the grid rows.
QVector<QLineEdit*> frmBuildMedTech::boxes() const {
    return {txtMedID, txtLastName, txtFirstName, txtMiddleName, txtLicenseNum, txtInitial};
}

void frmBuildMedTech::emptyBoxes() {
    for (QLineEdit* b : boxes()) b->clear();
}

void frmBuildMedTech::clearPicture() { imgPhoto->clear(); }

bool frmBuildMedTech::hasPicture() const { return !imgPhoto->pixmap().isNull(); }

void frmBuildMedTech::Form_Load() {
    m_mode.clear();
    m_pictureChosen = false;
    m_chosenFile.clear();
    m_picturePath.clear();
    txtSearch->clear();
    emptyBoxes();
    clearPicture();
    // The entry frame and all boxes start disabled and the code read-only; only Add is usable
    // until a row is clicked.
    fraFormat->setEnabled(false);
    for (QLineEdit* b : boxes()) b->setEnabled(false);
    txtMedID->setReadOnly(true);
    buildfile::SetEnabled({{cmdAdd, true}, {cmdEdit, false}, {cmdDelete, false}, {cmdSave, false}});
    grdMedtech->setRowCount(0);
    // The grid is emptied first, so the reload's current row is -1 and no earlier row is restored.
    platform::runInSession([this] { LoadMedTechList(); });
}

void frmBuildMedTech::LoadMedTechList() {
    // grdMedtech_Click reads this procedure's columns 0 to 5 as code, last, first and middle name,
    // license and initials; FindMedTech reads columns 1 and 2.
    const platform::Recordset rows = lab::db().call(QStringLiteral("LABORATORY..Lab_GetMedTech2"));
    // Taken before rebinding, so the row found by a search can be made current again afterwards.
    const int current = grdMedtech->currentRow();
    if (rows.isEmpty()) {
        // The last technologist was deactivated: the list shows nobody rather than his row.
        grdMedtech->setRowCount(0);
    } else {
        buildfile::BindGrid(grdMedtech, rows);
        // Twips widths for the first four columns only; the loop also stops at columnCount if
        // fewer columns came back.
        const int widths[] = {1100, 2000, 2000, 1500};
        for (int c = 0; c < 4 && c < grdMedtech->columnCount(); ++c)
            grdMedtech->setColumnWidth(c, modGlobal::TwipsToPixels(widths[c]));
        // A reload keeps the row that was current (the one a search found) in view.
        if (current >= 0 && current < grdMedtech->rowCount()) {
            grdMedtech->setCurrentCell(current, 0);
            grdMedtech->scrollToItem(grdMedtech->item(current, 0), QAbstractItemView::PositionAtTop);
        }
    }
    // Focus goes back to the search box only while it is shown, so typing can continue after each
    // reload.
    if (txtSearch->isVisible()) txtSearch->setFocus();
}

// eof means no active row has this code. cmdSave_Click needs true for ADD and false for EDIT.
bool frmBuildMedTech::IsNewMedTechID(const QString& code) {
    // A deactivated technologist counts as new: adding him again brings him back.
    return lab::db()
        .query(QStringLiteral("SELECT MedTechID FROM BUILD_FILE..tbCoMedTech WHERE MedTechID = ? AND Active = 1"), {code})
        .eof();
}

// Called on Cancel, first thing in Add, after each search keystroke, after a deactivation and when
// an employee code is unknown. It clears only the boxes' text; their enabled state, the picture
// and the chosen file stay as they are.
void frmBuildMedTech::CancelAction() {
    m_mode = kMedTechCancel;
    LoadMedTechList();
    fraFormat->setEnabled(true);
    emptyBoxes();
    // With the boxes empty nobody is selected: there is nobody to deactivate.
    buildfile::SetEnabled({{cmdEdit, true}, {cmdAdd, true}, {cmdSave, false}, {cmdDelete, false}});
}

void frmBuildMedTech::grdMedtech_Click() {
    if (grdMedtech->currentRow() < 0) return;  // an empty list has no row to show
    // Only the code is trimmed; it is the key used later by the save, the signature read and the
    // deactivation.
    txtMedID->setText(buildfile::CurrentCell(grdMedtech, 0).trimmed());
    txtLastName->setText(buildfile::CurrentCell(grdMedtech, 1));
    txtFirstName->setText(buildfile::CurrentCell(grdMedtech, 2));
    txtMiddleName->setText(buildfile::CurrentCell(grdMedtech, 3));
    txtLicenseNum->setText(buildfile::CurrentCell(grdMedtech, 4));
    txtInitial->setText(buildfile::CurrentCell(grdMedtech, 5));
    buildfile::SetEnabled({{cmdEdit, true}, {cmdDelete, true}});
    // The picture shown is now the row's stored signature: a file chosen before is not saved onto it.
    m_pictureChosen = false;
    m_chosenFile.clear();
    ShowSignatureImage();
}

// CancelAction sets CANCEL, so ADD must be assigned after it; done in the other order, Save would
// find no mode.
void frmBuildMedTech::cmdAdd_Click() {
    CancelAction();
    m_mode = kMedTechAdd;
    // A new technologist starts without a signature: neither the one shown nor a file chosen before.
    m_pictureChosen = false;
    m_chosenFile.clear();
    clearPicture();
    // The code box is editable only in Add; Edit disables it so that the saved code stays the
    // selected one.
    txtMedID->setEnabled(true);
    txtMedID->setReadOnly(false);
    for (QLineEdit* b : {txtLastName, txtFirstName, txtMiddleName, txtLicenseNum, txtInitial}) b->setEnabled(true);
    buildfile::SetEnabled({{cmdAdd, false}, {cmdEdit, false}, {fraFormat, true}, {cmdSave, true}});
    if (txtMedID->isVisible()) txtMedID->setFocus();
}

void frmBuildMedTech::cmdEdit_Click() {
    m_mode = kMedTechEdit;
    txtMedID->setEnabled(false);
    for (QLineEdit* b : {txtLastName, txtFirstName, txtMiddleName, txtLicenseNum, txtInitial}) b->setEnabled(true);
    buildfile::SetEnabled({{cmdEdit, false}, {cmdAdd, false}, {fraFormat, true}, {cmdSave, true}});
    if (txtLastName->isVisible()) txtLastName->setFocus();
}

void frmBuildMedTech::txtMedID_Enter() {
    // The trimmed code is looked up in the employee master. A match supplies the three names; the
    // license and initials stay for the user to type.
    const platform::Recordset rs = lab::db().query(
        QStringLiteral("SELECT FirstName, LastName, MiddleName FROM PASSWORD..tbPAsswordMaster WHERE EMPLOYEEID = ?"),
        {txtMedID->text().trimmed()});
    // An unknown code ends the add: CancelAction empties the boxes, sets CANCEL and turns Save
    // off.
    if (rs.eof()) {
        platform::msgBox(QStringLiteral("There is no employee record that matched the Code inputted.\nPlease Check. "),
                         platform::MsgButtons::OK, platform::MsgIcon::Information);
        CancelAction();
        return;
    }
    txtFirstName->setText(rs.text(QStringLiteral("FirstName")));
    txtLastName->setText(rs.text(QStringLiteral("LastName")));
    txtMiddleName->setText(rs.text(QStringLiteral("MiddleName")));
}

void frmBuildMedTech::txtInitial_Validate() {
    // No Active filter is used, so initials held by a deactivated technologist count as taken too.
    const platform::Recordset rs = lab::db().query(
        QStringLiteral("SELECT MedTechID, LastName, FirstName, MiddleName FROM BUILD_FILE..TBCOMEDTECH WHERE  Initial = ?"),
        {txtInitial->text().trimmed()});
    // Free initials, or the technologist's own (by his code, so that a change of his name keeps them).
    if (rs.eof() || rs.text(QStringLiteral("MedTechID")).compare(txtMedID->text().trimmed(), Qt::CaseInsensitive) == 0) {
        cmdSave->setEnabled(true);
        return;
    }
    platform::msgBox(QStringLiteral("LIS Initial already exist.\nInitial of %1 %2 %3")
                         .arg(rs.text(QStringLiteral("FirstName")), rs.text(QStringLiteral("MiddleName")),
                              rs.text(QStringLiteral("LastName"))),
                     platform::MsgButtons::OK, platform::MsgIcon::Information);
    // Save stays off until the initials are changed to free ones and the check runs again on
    // leaving the box.
    cmdSave->setEnabled(false);
}

void frmBuildMedTech::storeWithSignature(const QString& mode, const QString& code, const QByteArray& signature) {
    platform::Connection& c = lab::db();
    // Lab_SaveMedTech and the signature update run on one connection inside one transaction. A
    // DatabaseError from either leaves before commit() and reaches cmdSave_Click's catch.
    platform::Transaction transaction(c);
    // Mode "1" adds and "2" edits. The names, license and initials are sent as typed; only the
    // code is trimmed.
    c.call(QStringLiteral("LABORATORY..Lab_SaveMedTech"),
           {mode, code, txtLastName->text(), txtFirstName->text(), txtMiddleName->text(), txtLicenseNum->text(),
            txtInitial->text()});
    if (!signature.isEmpty()) c.execute(kStoreSignatureSql, {signature, code});
    transaction.commit();
}

void frmBuildMedTech::cmdSave_Click() {
    // Checked before anything is read or written, so a refused save changes nothing on screen.
    if (!buildfile::SaveAllowed(this)) return;
    const QString code = txtMedID->text().trimmed();
    // A code of blanks names nobody either.
    if (code.isEmpty()) {
        platform::msgBox(QStringLiteral("Enter a valid Medical Technologist!"));
        return;
    }
    QString saveMode;
    // For example, Add with a code that already has an active row finds IsNewMedTechID false. Edit
    // of a code deactivated meanwhile finds it true. Either way saveMode stays empty and the same
    // duplicate message is shown.
    if (m_mode == kMedTechAdd && IsNewMedTechID(code)) saveMode = QStringLiteral("1");
    else if (m_mode == kMedTechEdit && !IsNewMedTechID(code)) saveMode = QStringLiteral("2");
    if (saveMode.isEmpty()) {
        platform::msgBox(QStringLiteral("MedTech ID already exist.\nDoes not allow to insert duplicate records."),
                         platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("MESSAGE"));
        return;
    }
    QByteArray signature;
    // m_pictureChosen is set by the Browse button even when its dialog was cancelled, so an empty
    // file name is reported here.
    if (m_pictureChosen) {
        // A picture that cannot be read is reported; the technologist is saved without it.
        QFile file(m_chosenFile);
        if (m_chosenFile.isEmpty()) {
            platform::msgBox(QStringLiteral("No signature picture was chosen."), platform::MsgButtons::OK,
                             platform::MsgIcon::Exclamation);
        } else if (!file.open(QIODevice::ReadOnly)) {
            platform::msgBox(file.errorString() + QStringLiteral(": ") + m_chosenFile, platform::MsgButtons::OK,
                             platform::MsgIcon::Exclamation);
        } else {
            // Read no further than the limit, whatever the file grew to since it was chosen.
            signature = file.read(kLargestSignature + 1);
            if (signature.size() > kLargestSignature) {
                signature.clear();
                platform::msgBox(signatureTooLarge(m_chosenFile, file.size()), platform::MsgButtons::OK,
                                 platform::MsgIcon::Exclamation);
                // A file that is too large stops the whole save, so a smaller one can be chosen;
                // an unreadable file only drops the signature.
                return;
            }
        }
    }
    // The technologist and his signature are stored together or not at all.
    try {
        storeWithSignature(saveMode, code, signature);
    } catch (const platform::DatabaseError& e) {
        // On failure the boxes, the mode and the chosen file stay, so Save can be pressed again.
        platform::msgBox(QStringLiteral("ERROR") + e.description());
        return;
    }
    // The list reloads before the boxes are emptied, keeping the current row in view; Deactivate
    // is not re-enabled until a row is clicked.
    LoadMedTechList();
    fraFormat->setEnabled(false);
    emptyBoxes();
    m_pictureChosen = false;
    m_chosenFile.clear();
    clearPicture();
    platform::msgBox(QStringLiteral("Successfully saved."), platform::MsgButtons::OK, platform::MsgIcon::Information);
    buildfile::SetEnabled({{cmdSave, false}, {cmdEdit, true}, {cmdAdd, true}});
}

void frmBuildMedTech::cmdDelete_Click() {
    if (!buildfile::SaveAllowed(this)) return;
    if (platform::msgBox(QStringLiteral("Deactivate selected user?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Exclamation) == platform::MsgResult::Yes) {
        // The row and the signature stay: results he signed still name him.
        if (lab::db().execute(kDeactivateSql, {txtMedID->text()}) > 0)
            platform::msgBox(QStringLiteral("User has been successfully deactivated!"), platform::MsgButtons::OK,
                             platform::MsgIcon::Information);
    }
    // The list is reloaded and the entry reset whether the answer was Yes or No.
    LoadMedTechList();
    CancelAction();
}

void frmBuildMedTech::cmdGetSignature_Click() {
    // Set before the dialog opens, so a cancelled dialog still leads cmdSave_Click to look at
    // m_chosenFile.
    m_pictureChosen = true;
    const QString file =
        platform::usableFile(platform::openFileName(this, QString(), QString(), QStringLiteral("JPEG Files (*.jpg)")));
    QString error;
    bool shown = true;
    // The size is checked on disk before anything is shown. A refused file does not replace
    // m_chosenFile.
    if (!file.isEmpty() && QFileInfo(file).size() > kLargestSignature) {
        platform::msgBox(signatureTooLarge(file, QFileInfo(file).size()), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
        return;
    }
    if (!file.isEmpty()) {
        m_chosenFile = file;
        // The remembered path: Pictures beside the program's folder, named by the code.
        QDir parent(platform::environment().programFolder());
        parent.cdUp();
        m_picturePath = parent.filePath(QStringLiteral("Pictures/") + txtMedID->text() + QStringLiteral(".jpg"));
        shown = buildfile::ShowPictureFile(imgPhoto, file, &error);
    } else if (m_picturePath.isEmpty()) {
        clearPicture();
    } else {
        shown = buildfile::ShowPictureFile(imgPhoto, m_picturePath, &error);
    }
    if (!shown) platform::msgBox(QStringLiteral("ERROR: ") + error, platform::MsgButtons::OK, platform::MsgIcon::None,
                                 QStringLiteral("Talvor Program"));
}

// Static, so it needs no window. A missing row and a NULL column both give empty bytes, and so
// does an empty stored value; ShowSignatureImage treats all three as no signature.
QByteArray frmBuildMedTech::ViewFromDB(const QString& code) {
    const platform::Recordset rs = lab::db().query(kSignatureSql, {code});
    if (rs.eof() || rs.isNull(QStringLiteral("Signature"))) return {};
    return rs.value(QStringLiteral("Signature")).toByteArray();
}

void frmBuildMedTech::ShowSignatureImage() {
    // Shown straight from the stored bytes: no file is written anywhere.
    const QByteArray bytes = ViewFromDB(txtMedID->text());
    if (bytes.isEmpty()) {
        clearPicture();
        return;
    }
    QPixmap picture;
    // QPixmap detects the format from the bytes. Bytes it cannot decode clear the picture and are
    // reported instead of being shown.
    if (!picture.loadFromData(bytes)) {
        clearPicture();
        platform::msgBox(QStringLiteral("The stored signature is not a picture that can be shown."), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
        return;
    }
    imgPhoto->setPixmap(picture);
}

void frmBuildMedTech::FindMedTech(const QString& text) {
    // The upper-cased text plus '*' is matched against each row's upper-cased "Last, First", in
    // grid order. Typing "smi" gives "SMI*", which matches "SMITH, ANNA".
    const QString pattern = text.toUpper() + QLatin1Char('*');
    const int rows = grdMedtech->rowCount();
    for (int r = 0; r < rows; ++r) {
        // Each row becomes current as it is tested, so a search with no match leaves the last row
        // current.
        grdMedtech->setCurrentCell(r, 0);
        const QString name =
            buildfile::ListCell(grdMedtech, r, 1) + QStringLiteral(", ") + buildfile::ListCell(grdMedtech, r, 2);
        if (vb::Like(name.toUpper(), pattern)) {
            // The first match is put at the top and selected; later rows are not tested.
            grdMedtech->scrollToItem(grdMedtech->item(r, 0), QAbstractItemView::PositionAtTop);
            grdMedtech->selectRow(r);
            return;
        }
    }
}

void frmBuildMedTech::txtSearch_Change() {
    FindMedTech(txtSearch->text());
    // CancelAction reloads the list, and LoadMedTechList keeps the found row current and in view.
    // It also empties the boxes, so no old technologist stays shown.
    CancelAction();
}

}  // namespace lab
