/*
 * Builds the patient result inquiry window: a left pane of patient-type options and five search
 * boxes, and a right pane with a quick search strip above the patient list, split by a draggable
 * bar. The search type decides what a chosen row does. Empty opens the patient's results in the
 * outside viewer, or the Result Editing dialog in exam mode. "A" prints the LRA logbook and offers
 * the request form on a right click, and "B" adds a RequestNum column and prints the crossmatch
 * logbook. A chosen row's admission and hospital numbers are kept in members, and its visit
 * details are read into a name-indexed list before anything is handed on.
 */
#include "lab/results/frmPatientResultInquiry.h"

#include "lab/requests/frmRequestForm.h"
#include "lab/results/ResultComponents.h"
#include "lab/results/frmEditResult.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/frmDateEntry.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace lab {

namespace {

// The small icons of the patient list and its headers.
QIcon inquiryIcon(const QString& name) {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    // Blank yields a fully transparent icon of the same size, so unsorted header sections and
    // sorted ones hold icons alike.
    if (name == QLatin1String("Blank")) return QIcon(pixmap);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (name == QLatin1String("ArrowUp") || name == QLatin1String("ArrowDown")) {
        const bool up = name == QLatin1String("ArrowUp");
        // Up puts the base at y 11 and the tip at y 3; down swaps the two heights.
        const QPointF pts[3] = {{2, up ? 11.0 : 3.0}, {12, up ? 11.0 : 3.0}, {7, up ? 3.0 : 11.0}};
        p.setBrush(Qt::darkGray);
        p.setPen(Qt::NoPen);
        p.drawPolygon(pts, 3);
        return QIcon(pixmap);
    }
    // Any other name, Out included, gets the blue box; the name's first letter is drawn on it, so
    // In, Out and Cash show I, O and C.
    const QColor colour = name == QLatin1String("In") ? QColor(0x00, 0x80, 0x00)
                          : name == QLatin1String("Cash") ? QColor(0xC0, 0x80, 0x00)
                                                           : QColor(0x00, 0x00, 0xC0);
    p.setBrush(colour);
    p.setPen(colour.darker());
    p.drawRoundedRect(1, 1, 12, 12, 3, 3);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(1, 1, 12, 12), Qt::AlignCenter, name.left(1));
    return QIcon(pixmap);
}

// Holds each row's and each header section's icon name as text, so rowIconOf and headerIconOf can
// report which icon is shown.
const int kIconRole = Qt::UserRole + 1;
const char* const kViewerMissing = "Please install 'Mirrovane.dll'.";

}  // namespace

frmPatientResultInquiry& frmPatientResultInquiry::instance() {
    return runWindow<frmPatientResultInquiry>([] { return new frmPatientResultInquiry(); });
}

frmPatientResultInquiry::frmPatientResultInquiry() {
    setObjectName(QStringLiteral("frmPatientResultInquiry"));
    setWindowTitle(QStringLiteral("Patient's Result Inquiry"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    // Each name is both the column LoadPatientDetails reads and the key detail() looks up;
    // m_details keeps the value at the same index.
    m_detailNames = {QStringLiteral("PatientName"), QStringLiteral("Sex"),      QStringLiteral("Age"),
                     QStringLiteral("CivilStatus"), QStringLiteral("RoomID"),   QStringLiteral("RoomClass"),
                     QStringLiteral("HouseStreet"), QStringLiteral("Barangay"), QStringLiteral("ZipCode"),
                     QStringLiteral("Province"),    QStringLiteral("Physician"), QStringLiteral("RefNum"),
                     QStringLiteral("ORNum")};
    // One empty string per name, so detail() gives empty text before any load.
    m_details = QStringList(m_detailNames.size(), QString());

    // ---- left pane
    picLeft = new QWidget(this);
    picLeft->setObjectName(QStringLiteral("picLeft"));
    auto* left = new QVBoxLayout(picLeft);
    lblHeader0 = new QLabel(QStringLiteral("Patient Searching"), picLeft);
    lblHeader0->setObjectName(QStringLiteral("lblHeader(0)"));
    lblHeader0->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 14, true));
    left->addWidget(lblHeader0);

    fraPatientType = new QGroupBox(QStringLiteral("Patient Type"), picLeft);
    fraPatientType->setObjectName(QStringLiteral("fraPatientType"));
    auto* types = new QVBoxLayout(fraPatientType);
    // The option's index is also the patient type code PatientTypeCode sends: 0 in-patient, 1
    // regular, 2 cash.
    const char* const typeCaptions[] = {"&In Patient", "&Regular Patient", "&Cash Patient"};
    for (int i = 0; i < 3; ++i) {
        optPatientType[i] = new QRadioButton(QString::fromLatin1(typeCaptions[i]), fraPatientType);
        optPatientType[i]->setObjectName(QStringLiteral("optPatientType(%1)").arg(i));
        types->addWidget(optPatientType[i]);
    }
    optPatientType[0]->setChecked(true);
    for (int i = 0; i < 3; ++i)
        connect(optPatientType[i], &QRadioButton::toggled, this, platform::inSession([this, i](bool on) {
            if (on) optPatientType_Click(i);
        }));
    left->addWidget(fraPatientType);

    auto* category = new QGroupBox(QStringLiteral("Search Category"), picLeft);
    auto* grid = new QGridLayout(category);
    const struct {
        int index;
        const char* caption;
    } boxes[] = {{ChargeSlip, "Charge Slip &Number:"},
                 {ORNumber, "&OR Number"},
                 {LastName, " &Lastname :"},
                 {HospitalNumber, "&Hospital Number :"},
                 {AdmissionNumberBox, "&Admission Number :"}};
    int row = 0;
    // Each box is stored at its enum index, so later code names boxes by ChargeSlip, LastName and
    // the like, not by grid row.
    for (const auto& b : boxes) {
        auto* edit = new QLineEdit(category);
        edit->setObjectName(QStringLiteral("txtSearchCategory(%1)").arg(b.index));
        auto* label = new QLabel(QString::fromLatin1(b.caption), category);
        label->setBuddy(edit);
        modGlobal::InstallUpperCaseTyping(edit);
        // The filter makes Enter search and empties all boxes when one of them gains focus.
        edit->installEventFilter(this);
        txtSearchCategory[b.index] = edit;
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }
    left->addWidget(category);
    cmdSearch = new QPushButton(QStringLiteral("&Search"), picLeft);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setAutoDefault(false);
    left->addWidget(cmdSearch);
    prgLoad = new QProgressBar(picLeft);
    prgLoad->setObjectName(QStringLiteral("prgLoad"));
    prgLoad->hide();
    left->addWidget(prgLoad);

    auto* legend = new QGroupBox(QStringLiteral("LEGEND :"), picLeft);
    auto* ll = new QGridLayout(legend);
    const char* const legendRows[][2] = {{"In", "In-Patient"}, {"Out", "Out-Patient"}, {"Cash", "Cash Patient"}};
    for (int i = 0; i < 3; ++i) {
        auto* icon = new QLabel(legend);
        icon->setPixmap(inquiryIcon(QString::fromLatin1(legendRows[i][0])).pixmap(14, 14));
        ll->addWidget(icon, i, 0);
        ll->addWidget(new QLabel(QString::fromLatin1(legendRows[i][1]), legend), i, 1);
    }
    ll->setColumnStretch(1, 1);
    left->addWidget(legend);
    left->addStretch(1);

    // ---- right pane: the search strip and the patient list
    picRight = new QWidget(this);
    picRight->setObjectName(QStringLiteral("picRight"));
    auto* right = new QVBoxLayout(picRight);
    auto* strip = new QHBoxLayout;
    strip->addWidget(new QLabel(QStringLiteral("Search By:"), picRight));
    txtSearchBy = new QLineEdit(picRight);
    txtSearchBy->setObjectName(QStringLiteral("txtSearchBy"));
    modGlobal::InstallUpperCaseTyping(txtSearchBy);
    modGlobal::InstallSelectAllOnFocus(txtSearchBy);
    txtSearchBy->installEventFilter(this);
    cboSearchBy = new QComboBox(picRight);
    cboSearchBy->setObjectName(QStringLiteral("cboSearchBy"));
    cboSearchBy->addItems({QStringLiteral("Last Name"), QStringLiteral("Hospital #")});
    cmdSearchBy = new QPushButton(QStringLiteral("Search"), picRight);
    cmdSearchBy->setObjectName(QStringLiteral("cmdSearchBy"));
    cmdSearchBy->setFlat(true);
    // Stays disabled until the user types in txtSearchBy; textEdited ignores text set by the
    // program.
    cmdSearchBy->setEnabled(false);
    cmdSearchBy->setAutoDefault(false);
    strip->addWidget(txtSearchBy, 1);
    strip->addWidget(cboSearchBy);
    strip->addWidget(cmdSearchBy);
    right->addLayout(strip);
    lvwLookUp = new QTreeWidget(picRight);
    lvwLookUp->setObjectName(QStringLiteral("lvwLookUp"));
    lvwLookUp->setRootIsDecorated(false);
    lvwLookUp->setUniformRowHeights(true);
    lvwLookUp->header()->setSectionsClickable(true);
    lvwLookUp->installEventFilter(this);
    // Mouse releases over the rows arrive at the viewport, not the tree, so the right-click menu
    // needs this filter.
    lvwLookUp->viewport()->installEventFilter(this);
    right->addWidget(lvwLookUp, 1);

    picSplitter = new QFrame(this);
    picSplitter->setObjectName(QStringLiteral("picSplitter"));
    picSplitter->setFrameShape(QFrame::VLine);
    picSplitter->setCursor(Qt::SplitHCursor);
    picSplitter->installEventFilter(this);
    // A separate grey bar shown only while the splitter is dragged; the panes are resized once, on
    // release.
    m_splitBar = new QFrame(this);
    m_splitBar->setStyleSheet(QStringLiteral("background: #808080"));
    m_splitBar->hide();
    sbStatus = new QStatusBar(this);
    sbStatus->setObjectName(QStringLiteral("sbStatus"));
    sbStatus->setSizeGripEnabled(false);

    mnuPrint = new QMenu(QStringLiteral("&Print"), this);
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuRequestForm = mnuPrint->addAction(QStringLiteral("&Request Form"));
    mnuRequestForm->setObjectName(QStringLiteral("mnuRequestForm"));
    connect(mnuRequestForm, &QAction::triggered, this, platform::inSession([this] { ShowRequestForm(); }));

    connect(cmdSearch, &QPushButton::clicked, this, platform::inSession([this] { SearchPatients(); }));
    connect(cmdSearchBy, &QPushButton::clicked, this, platform::inSession([this] { SearchPatients(); }));
    connect(txtSearchBy, &QLineEdit::textEdited, this, platform::inSession([this] { cmdSearchBy->setEnabled(true); }));
    connect(lvwLookUp, &QTreeWidget::itemDoubleClicked, this, platform::inSession([this] { lvwLookUp_DblClick(); }));
    connect(lvwLookUp->header(), &QHeaderView::sectionClicked, this,
            platform::inSession([this](int c) { lvwLookUp_ColumnClick(c); }));

    // Sets up the columns for the starting empty search type before the first layout.
    BuildColumns();
    modGlobal::DrawHeaderShadow(this);
    resize(modGlobal::TwipsToPixels(16500), modGlobal::TwipsToPixels(9000));
    // Lays out the panes at the stored split after the first resize.
    SizeControls(m_splitTwips);
}

void frmPatientResultInquiry::setSearchType(const QString& v) {
    // An unchanged type keeps the current list; any change rebuilds the columns, which also clears
    // the rows.
    if (v == m_searchType) return;
    m_searchType = v;
    BuildColumns();
}

// SearchPatients tests the untrimmed text, so a box holding only spaces passes that test and is
// then sent as empty.
QString frmPatientResultInquiry::box(int index) const { return txtSearchCategory[index]->text().trimmed(); }

void frmPatientResultInquiry::BuildColumns() {
    lvwLookUp->clear();
    QStringList headings{QStringLiteral("Adm. #"), QStringLiteral("Hosp. #"), QStringLiteral("Last Name"),
                         QStringLiteral("First Name"), QStringLiteral("Middle Name")};
    QList<int> widths{1500, 1500, 3000, 3000, 3000};
    // Only B adds a sixth column; ChooseRow reads the request number from column 5.
    if (m_searchType == QLatin1String("B")) {
        headings << QStringLiteral("RequestNum");
        widths << 1800;
    }
    lvwLookUp->setColumnCount(int(headings.size()));
    lvwLookUp->setHeaderLabels(headings);
    for (int i = 0; i < widths.size(); ++i) {
        lvwLookUp->setColumnWidth(i, modGlobal::TwipsToPixels(widths[i]));
        lvwLookUp->headerItem()->setIcon(i, inquiryIcon(QStringLiteral("Blank")));
        lvwLookUp->headerItem()->setData(i, kIconRole, QStringLiteral("Blank"));
    }
    // -1 means no column is sorted, so the first click on any column sorts ascending.
    m_sortColumn = -1;
    // Disabled until a search returns rows; lvwLookUp_DblClick treats a disabled list as nothing
    // found.
    lvwLookUp->setEnabled(false);
}

int frmPatientResultInquiry::PatientTypeCode() const {
    // A typed charge slip number overrides the options and sends 3; otherwise the checked option's
    // index is sent, e.g. Cash Patient gives 2.
    if (!box(ChargeSlip).isEmpty()) return 3;
    for (int i = 0; i < 3; ++i)
        if (optPatientType[i]->isChecked()) return i;
    // Reached only when no option is checked.
    return 0;
}

QString frmPatientResultInquiry::RowIcon(const QString& admissionNumber, const QString& hospitalNumber) {
    // An admission number for which HasNumericSuffix holds marks an in-patient. Otherwise a T or t
    // anywhere in the trimmed hospital number marks a cash patient, and any other row is Out.
    if (modGlobal::HasNumericSuffix(admissionNumber)) return QStringLiteral("In");
    if (hospitalNumber.trimmed().contains(u'T', Qt::CaseInsensitive)) return QStringLiteral("Cash");
    return QStringLiteral("Out");
}

QString frmPatientResultInquiry::rowIconOf(const QTreeWidgetItem* item) const {
    return item ? item->data(0, kIconRole).toString() : QString();
}

QString frmPatientResultInquiry::headerIconOf(int column) const {
    return lvwLookUp->headerItem()->data(column, kIconRole).toString();
}

QString frmPatientResultInquiry::detail(const QString& name) const {
    // An unknown name gives empty text, as does any name before the first successful load.
    const int i = int(m_detailNames.indexOf(name));
    return i < 0 ? QString() : m_details.value(i);
}

void frmPatientResultInquiry::SearchPatients() {
    bool allEmpty = txtSearchBy->text().isEmpty();
    // The strip and all five search boxes are checked; one non-empty text is enough to search.
    for (QLineEdit* e : txtSearchCategory) allEmpty = allEmpty && e->text().isEmpty();
    if (allEmpty) {
        platform::msgBox(QStringLiteral("Please fill in one of the Search Categories first!"), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, QStringLiteral("Message"));
        (m_searchType == QLatin1String("A") ? txtSearchCategory[ChargeSlip] : txtSearchCategory[LastName])->setFocus();
        return;
    }
    // A new search forgets the patient chosen before.
    m_hospNum.clear();
    m_admissionNumber.clear();
    LoadPatients();
}

void frmPatientResultInquiry::LoadPatients() {
    // The wait cursor is restored on the normal path below and in the catch.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    prgLoad->show();
    // Enabled before the call; an empty result disables it again.
    lvwLookUp->setEnabled(true);
    try {
        const QString type = QString::number(PatientTypeCode());
        platform::Recordset rows;
        // A sends all five boxes with the charge slip first and the type last. B and the default
        // mode share one order, with the charge slip last, and differ only in the procedure.
        if (m_searchType == QLatin1String("A")) {
            rows = db().call(QStringLiteral("Laboratory..sp_LabLoadPatients_Logbook"),
                             {box(ChargeSlip), box(ORNumber), box(LastName), box(HospitalNumber), box(AdmissionNumberBox), type});
        } else {
            rows = db().call(m_searchType == QLatin1String("B") ? QStringLiteral("Laboratory..sp_LabLoadPatients_WithCrossmatch")
                                                                : QStringLiteral("Laboratory..sp_LabLoadPatients_WithExam2"),
                             {box(LastName), box(HospitalNumber), box(AdmissionNumberBox), type, box(ChargeSlip)});
        }
        // max(1, …) keeps the bar's range valid when the count is zero or negative.
        prgLoad->setMaximum(std::max(1, rows.recordCount()));
        prgLoad->setValue(0);
        lvwLookUp->clear();
        if (rows.eof()) {
            lvwLookUp->setEnabled(false);
        } else {
            const bool crossmatch = m_searchType == QLatin1String("B");
            for (; !rows.eof(); rows.moveNext()) {
                prgLoad->setValue(prgLoad->value() + 1);
                auto* item = new QTreeWidgetItem(lvwLookUp);
                // A row keeps the In icon if reading its columns fails before RowIcon runs.
                QString icon = QStringLiteral("In");
                try {
                    const QString adm = rows.text(QStringLiteral("Adm. #"));
                    item->setText(0, adm);
                    icon = RowIcon(adm, rows.text(QStringLiteral("Hosp. #")));
                    item->setText(1, rows.text(QStringLiteral("Hosp. #")));
                    item->setText(2, rows.text(QStringLiteral("Last Name")));
                    item->setText(3, rows.text(QStringLiteral("First Name")));
                    item->setText(4, rows.text(QStringLiteral("Middle Name")));
                    // Only in mode B is the request number filled; without it, column 5 does not
                    // exist.
                    if (crossmatch) item->setText(5, rows.text(QStringLiteral("RequestNum")));
                } catch (const platform::DatabaseError&) {
                    // The row keeps what was set; the fill goes on.
                }
                item->setIcon(0, inquiryIcon(icon));
                item->setData(0, kIconRole, icon);
            }
            // Selects the first row, so Enter or a double click works without a click first.
            lvwLookUp->setCurrentItem(lvwLookUp->topLevelItem(0));
        }
        lvwLookUp->setFocus();
        QApplication::restoreOverrideCursor();
        prgLoad->setValue(0);
        prgLoad->hide();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        platform::msgBox(results::ErrorText(e));
    }
}

void frmPatientResultInquiry::lvwLookUp_ColumnClick(int column) {
    if (column < 0 || column >= lvwLookUp->columnCount()) return;
    // Clicking the sorted column again flips the order; another column starts ascending. E.g. Last
    // Name, Last Name, Hosp. # gives ascending, descending, ascending.
    m_sortDescending = column == m_sortColumn ? !m_sortDescending : false;
    m_sortColumn = column;
    lvwLookUp->sortItems(column, m_sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    for (int i = 0; i < lvwLookUp->columnCount(); ++i) {
        // Only the sorted column shows an arrow; every other header section gets the blank icon
        // and tag.
        const QString icon = i != column ? QStringLiteral("Blank") : m_sortDescending ? QStringLiteral("ArrowDown")
                                                                                       : QStringLiteral("ArrowUp");
        lvwLookUp->headerItem()->setIcon(i, inquiryIcon(icon));
        lvwLookUp->headerItem()->setData(i, kIconRole, icon);
    }
}

void frmPatientResultInquiry::lvwLookUp_DblClick() {
    // A disabled list means the last search found nothing, or none has run.
    if (!lvwLookUp->isEnabled()) {
        platform::msgBox(QStringLiteral("No records found!\nSorry you can't proceed!"), platform::MsgButtons::OK,
                         platform::MsgIcon::Information);
        return;
    }
    ChooseRow();
}

void frmPatientResultInquiry::lvwLookUp_KeyEnter() {
    // Enter on a disabled list does nothing, where a double click explains instead.
    if (lvwLookUp->isEnabled()) ChooseRow();
}

void frmPatientResultInquiry::ChooseRow() {
    QTreeWidgetItem* item = lvwLookUp->currentItem();
    // Empty mode shows results whether or not a row is current; A prints for the hospital number
    // in column 1; B prints for the request number in column 5.
    if (m_searchType.isEmpty()) {
        ShowPatientResults();
    } else if (m_searchType == QLatin1String("A")) {
        if (item) PrintLRALogbook(item->text(1));
    } else if (m_searchType == QLatin1String("B")) {
        if (item) PrintCrossmatchLogbook(item->text(5));
    }
}

void frmPatientResultInquiry::lvwLookUp_MouseUp(Qt::MouseButton button) {
    // The request form menu is offered only in logbook mode and only for the right button.
    if (m_searchType != QLatin1String("A") || button != Qt::RightButton) return;
    mnuPrint->popup(QCursor::pos());
}

void frmPatientResultInquiry::ClearDetails() { m_details = QStringList(m_detailNames.size(), QString()); }

bool frmPatientResultInquiry::LoadPatientDetails() {
    platform::Recordset rs = db().call(QStringLiteral("Lab_Get_PatientInfo"), {m_admissionNumber});
    // A visit that is not found hands nothing on: no earlier visit's details stay behind.
    ClearDetails();
    if (rs.eof()) return false;
    // Adding a name to m_detailNames is enough to read and keep one more column.
    for (int i = 0; i < m_detailNames.size(); ++i) m_details[i] = rs.text(m_detailNames[i]);
    return true;
}

void frmPatientResultInquiry::ShowPatientResults() {
    // Only the plain inquiry mode shows results.
    if (!m_searchType.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor once. Calling it early keeps the wait cursor off the message or modal
    // window that follows, and the destructor covers every other exit.
    struct Restore {
        bool on = true;
        void operator()() {
            if (on) QApplication::restoreOverrideCursor();
            on = false;
        }
        ~Restore() { (*this)(); }
    } restore;
    std::unique_ptr<platform::ResultViewer> viewer;
    try {
        // The viewer is created first, so it must be available even when exam mode opens the
        // Result Editing dialog instead.
        viewer = results::CreateResultViewer();
        QTreeWidgetItem* item = lvwLookUp->currentItem();
        if (!item) throw std::runtime_error("No patient is chosen.");
        m_hospNum = item->text(1);
        m_admissionNumber = item->text(0);
        // Built as "Last, First Middle" from columns 2, 3 and 4 of the chosen row.
        const QString name = item->text(2) + QStringLiteral(", ") + item->text(3) + QLatin1Char(' ') + item->text(4);
        if (!LoadPatientDetails()) {
            restore();
            platform::msgBox(QStringLiteral("The visit %1 was not found. Search again and choose the patient anew.")
                                 .arg(m_admissionNumber),
                             platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("Message"));
            return;
        }
        // Set only after the visit's details were found.
        m_valid = true;
        if (m_examMode) {
            frmEditResult& edit = frmEditResult::instance();
            // Fills the dialog before showing it, because its Form_Activate loads exams by
            // txtHospNum and the charge slip number set here.
            edit.txtHospNum->setText(m_hospNum);
            edit.txtPatientName->setText(name);
            // Cleared so an earlier patient's account number does not remain.
            edit.txtAccountNum->setText(QString());
            edit.txtAge->setText(detail(QStringLiteral("Age")));
            edit.txtSex->setText(detail(QStringLiteral("Sex")));
            edit.setStatus(detail(QStringLiteral("CivilStatus")));
            edit.setIdnumber(m_admissionNumber);
            edit.setCSNumber(txtSearchCategory[ChargeSlip]->text());
            restore();
            platform::showModal(&edit);
        } else {
            viewer->setIdnumber(m_admissionNumber);
            viewer->setUserId(currentUser().Employeecode());
            viewer->setHospitalNumber(m_hospNum);
            viewer->setCSNumber(txtSearchCategory[ChargeSlip]->text());
            // Department code BBK gets view mode 2, any other department 0.
            viewer->setViewMode(G().gstrDeptCode == QLatin1String("BBK") ? QStringLiteral("2") : QStringLiteral("0"));
            restore();
            viewer->Show_Results();
        }
    } catch (const std::exception&) {
        restore();
        platform::msgBox(QString::fromLatin1(kViewerMissing), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
    // The viewer is released only after Show_Results has returned.
    viewer.reset();
}

void frmPatientResultInquiry::PrintLRALogbook(const QString& hospitalNumber) {
    try {
        auto& g = G();
        frmDateEntry& dates = frmDateEntry::instance();
        dates.lblTitle->setText(QStringLiteral("LRA Logbook"));
        platform::showModal(&dates);
        // A start date of CANCEL after the modal date window means no report is printed.
        if (g.gstrStartDate == QLatin1String("CANCEL")) return;
        // Both dates go through vb::CDate and are formatted mm/dd/yyyy before they reach the
        // report.
        const QString start = vb::Format(vb::CDate(g.gstrStartDate), QStringLiteral("mm/dd/yyyy"));
        const QString end = vb::Format(vb::CDate(g.gstrEndDate), QStringLiteral("mm/dd/yyyy"));
        // Parameters: address, hospital number, start, end; a false return leaves nothing to show.
        if (!modGlobal::OpenCrystalReport(QStringLiteral("LRA_Logbook_PerPatient.RPT"), QStringLiteral("LABORATORY"),
                                          {g.gstrAddress, hospitalNumber, start, end}))
            return;
        modGlobal::ShowCrystalReport(false, QStringLiteral("LRA Logbook"), false);
    } catch (const std::exception& e) {
        platform::msgBox(results::ErrorText(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
}

void frmPatientResultInquiry::PrintCrossmatchLogbook(const QString& requestNumber) {
    // Parameters here are the request number, then the address.
    if (!modGlobal::OpenCrystalReport(QStringLiteral("Lab_LogbookCrossmatch.RPT"), QStringLiteral("LABORATORY"),
                                      {requestNumber, G().gstrAddress}))
        return;
    // The crossmatch logbook's preview is captioned as the LRA logbook's.
    modGlobal::ShowCrystalReport(false, QStringLiteral("LRA Logbook"), false);
}

void frmPatientResultInquiry::ShowRequestForm() {
    try {
        QTreeWidgetItem* item = lvwLookUp->currentItem();
        // Nothing happens without a current row or with a disabled list.
        if (!item || !lvwLookUp->isEnabled()) return;
        m_hospNum = item->text(1);
        m_admissionNumber = item->text(0);
        if (!LoadPatientDetails()) {
            platform::msgBox(QStringLiteral("The visit %1 was not found. Search again and choose the patient anew.")
                                 .arg(m_admissionNumber),
                             platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("Message"));
            return;
        }
        frmRequestForm& form = frmRequestForm::instance();
        form.setIdnumber(m_admissionNumber);
        const QString typed = txtSearchCategory[ChargeSlip]->text();
        // A typed charge slip number wins; otherwise the visit's RefNum from the detail load is
        // used.
        form.setCSNumber(!typed.isEmpty() ? typed : detail(QStringLiteral("RefNum")));
        // The form's reference number box takes the visit's ORNum, not its RefNum.
        form.txtRefNum->setText(detail(QStringLiteral("ORNum")));
        form.txtHospNum->setText(m_hospNum);
        form.txtPatientName->setText(detail(QStringLiteral("PatientName")));
        form.txtAge->setText(detail(QStringLiteral("Age")));
        form.txtSex->setText(detail(QStringLiteral("Sex")));
        form.txtRoomNum->setText(detail(QStringLiteral("RoomID")));
        form.txtRoomClass->setText(detail(QStringLiteral("RoomClass")));
        form.txtAdmNum->setText(m_admissionNumber);
        form.txtHouse->setText(detail(QStringLiteral("HouseStreet")));
        form.txtBarangay->setText(detail(QStringLiteral("Barangay")));
        form.txtZipCode->setText(detail(QStringLiteral("ZipCode")));
        form.txtTown->setText(detail(QStringLiteral("Province")));
        form.txtPhysician->setText(detail(QStringLiteral("Physician")));
        platform::showModal(&form);
    } catch (const std::exception& e) {
        platform::msgBox(results::ErrorText(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
}

// Runs whenever a search box gains focus other than by window activation or a popup, so moving
// between boxes empties all five, the one entered included.
void frmPatientResultInquiry::txtSearchCategory_GotFocus(int) {
    // One criterion at a time.
    for (QLineEdit* e : txtSearchCategory) e->clear();
}

void frmPatientResultInquiry::optPatientType_Click(int) {
    // Changing the patient type forgets the chosen patient and the typed criteria, and empties the
    // list.
    m_admissionNumber.clear();
    m_hospNum.clear();
    for (QLineEdit* e : txtSearchCategory) e->clear();
    lvwLookUp->clear();
    txtSearchCategory[LastName]->setFocus();
    // In logbook mode the charge slip box takes focus after the last name box; the later setFocus
    // wins.
    if (m_searchType == QLatin1String("A")) txtSearchCategory[ChargeSlip]->setFocus();
}

void frmPatientResultInquiry::SizeControls(int xTwips) {
    // Pixels per inch, from 1440 twips to the inch; max(1, …) avoids a division by zero.
    const int perInch = modGlobal::TwipsToPixels(1440);
    const int widthTwips = width() * 1440 / std::max(1, perInch);
    // The split stays at least 750 twips from each edge; e.g. in a 10000-twip-wide window a
    // request of 9800 becomes 9250.
    xTwips = std::max(750, std::min(xTwips, widthTwips - 750));
    m_splitTwips = xTwips;
    const int x = modGlobal::TwipsToPixels(xTwips);
    const int gap = modGlobal::TwipsToPixels(80);
    const int status = sbStatus->sizeHint().height();
    // The status bar takes its hint height at the bottom; the panes share the rest.
    const int h = std::max(0, height() - status);
    picLeft->setGeometry(0, 0, x, h);
    picSplitter->setGeometry(x, 0, gap, h);
    picRight->setGeometry(x + gap, 0, std::max(0, width() - x - gap), h);
    sbStatus->setGeometry(0, h, width(), status);
}

void frmPatientResultInquiry::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    SizeControls(m_splitTwips);
}

// Escape goes through close(), so the same exit question is asked.
void frmPatientResultInquiry::reject() { close(); }

void frmPatientResultInquiry::closeEvent(QCloseEvent* event) {
    // After a Yes, the work empties the search type and rebuilds the columns, so the next opening
    // starts in plain inquiry mode with an empty list.
    modGlobal::CloseWhenConfirmed(
        this, event,
        [] {
            return platform::msgBox(QStringLiteral("Are you sure you want to exit?"), platform::MsgButtons::YesNo,
                                    platform::MsgIcon::Question, QStringLiteral("Message"), 2) == platform::MsgResult::Yes;
        },
        {.work = [this] {
            m_searchType.clear();
            BuildColumns();
        }});
}

bool frmPatientResultInquiry::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A typed apostrophe is dropped anywhere in the window.
        if (key->text() == QLatin1String("'")) return true;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter in the strip with blank text is swallowed without a search.
        if (enter && edit == txtSearchBy) {
            if (!txtSearchBy->text().trimmed().isEmpty()) platform::runInSession([this] { SearchPatients(); });
            return true;
        }
        // Enter in any of the five search boxes searches, whatever the box holds.
        if (enter && edit) {
            platform::runInSession([this] { SearchPatients(); });
            return true;
        }
        if (enter && watched == lvwLookUp) {
            platform::runInSession([this] { lvwLookUp_KeyEnter(); });
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && edit) {
        // Coming back to the window (from another program or a message box) is no move to another
        // box: what the user typed stays.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return QDialog::eventFilter(watched, event);
        // Finds which of the five boxes gained focus; txtSearchBy also gets here but matches none.
        for (int i = 0; i < 5; ++i)
            if (edit == txtSearchCategory[i]) platform::runInSession([this, i] { txtSearchCategory_GotFocus(i); });
    } else if (event->type() == QEvent::MouseButtonRelease && watched == lvwLookUp->viewport()) {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        // The button is passed on; lvwLookUp_MouseUp opens the menu only for the right button in
        // logbook mode.
        platform::runInSession([this, button] { lvwLookUp_MouseUp(button); });
    } else if (watched == picSplitter && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
                                          event->type() == QEvent::MouseButtonRelease)) {
        // Dragging the splitter shows a bar that follows the mouse; the panes follow on release.
        auto* mouse = static_cast<QMouseEvent*>(event);
        // While dragging, the bar stays 500 twips from either edge; SizeControls clamps the result
        // again to 750.
        const int margin = modGlobal::TwipsToPixels(500);
        auto barX = [&] {
            const int x = mapFromGlobal(mouse->globalPosition().toPoint()).x();
            return std::max(margin, std::min(x, width() - margin));
        };
        if (event->type() == QEvent::MouseButtonPress) {
            // Two pixels wider than the splitter, so it covers it while dragged.
            m_splitBar->setGeometry(barX(), 0, picSplitter->width() + 2, picSplitter->height());
            m_splitBar->show();
            m_splitBar->raise();
        } else if (event->type() == QEvent::MouseMove && m_splitBar->isVisible()) {
            m_splitBar->move(barX(), 0);
        } else if (event->type() == QEvent::MouseButtonRelease && m_splitBar->isVisible()) {
            m_splitBar->hide();
            const int perInch = modGlobal::TwipsToPixels(1440);
            // The release position goes back to twips: at 96 pixels per inch, x 480 gives 480 ×
            // 1440 / 96 = 7200 twips.
            SizeControls(barX() * 1440 / std::max(1, perInch));
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
