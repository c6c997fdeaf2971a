/*
 * Builds and runs the laboratory code lists window. The constructor lays out a title band, a tree,
 * a splitter handle and three tabs; `buildTab` creates each tab and records its widgets in
 * `m_tabs` under list type 1 to 3. Tree clicks and tab changes keep each other in step through the
 * node index, which is always the tab index plus two. The splitter is dragged through
 * `eventFilter`: press shows a grey bar, move slides it within limits, and release lays the panes
 * out at the bar. Save sends a tab's fields to a stored procedure, Cancel empties the tab, and
 * "..." opens the browser for that list.
 */
#include "lab/buildfiles/reference/frmLABCodes.h"

#include "lab/buildfiles/reference/LabCodeLists.h"
#include "lab/buildfiles/reference/frmBrowseLabCodes.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace lab {

namespace {

using modGlobal::TwipsToPixels;

// Pixels of the screen back to twips.
int PixelsToTwips(int pixels) { return int(std::lround(pixels * 1440.0 / TwipsToPixels(1440))); }

// The images of the tree's image list: 1 an open folder, 2 a closed folder, 3 a list.
QIcon TreeImage(int index) {
    QStyle* style = QApplication::style();
    switch (index) {
    case 1: return style->standardIcon(QStyle::SP_DirOpenIcon);
    case 2: return style->standardIcon(QStyle::SP_DirClosedIcon);
    // Any index other than 1 and 2, including 3, falls here and gets the detailed-view icon.
    default: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    }
}

// The root node holds index 1 and each list node holds 2 to 4, so a node's index minus two is its
// tab index. The key is stored as "r" or the list name but is not read in this file.
constexpr int kNodeIndex = Qt::UserRole;
constexpr int kNodeKey = Qt::UserRole + 1;

// Both the main Return key and the keypad Enter key count.
bool IsEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// The margins and the panes' start, in twips.
constexpr int kMargin = 120;
constexpr int kPanesTop = 780;
constexpr int kPanesHeight = 3060;
constexpr int kTreeWidth = 2400;
constexpr int kSplitterWidth = 90;
constexpr int kWindowWidth = 8175;
constexpr int kWindowHeight = 4620;

// Object names of one list's widgets. `box` and `option` are base names that `Indexed` numbers per
// widget.
struct TabNames {
    const char *box, *option, *save, *cancel, *descriptionCaption;
};
// Row n-1 belongs to list type n, since `buildTab` indexes this table with `listType - 1`.
const TabNames kTabNames[3] = {
    {"txtOva", "optOvaRecStat", "cmdSaveOva", "cmdCancelOva", "Description"},
    {"txtAntibiotic", "optAntibioticRecStat", "cmdSaveAntibiotics", "cmdCancelAntibiotics", "Antibiotic"},
    {"txtAmoeba", "optRecordStatus", "cmdSaveAmoeba", "cmdCancelAmoeba", "Description"},
};

// For example, ("txtOva", 0) gives "txtOva(0)".
QString Indexed(const char* name, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index); }

}  // namespace

frmLABCodes& frmLABCodes::instance() {
    // Hands `runWindow` a factory rather than a window, so a window is only built when the factory
    // is called.
    return runWindow<frmLABCodes>([] { return new frmLABCodes(); });
}

frmLABCodes::frmLABCodes(QWidget* parent) : BuildFileWindow(parent) {
    setObjectName(QStringLiteral("frmLABCodes"));
    setWindowTitle(QStringLiteral("Laboratory Code Build Files"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixels(kWindowWidth), TwipsToPixels(kWindowHeight));

    // Title band: the title over its grey shadow, beside the window's picture.
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("fraTitle"));
    band->setFrameShape(QFrame::StyledPanel);
    modGlobal::PlaceTwips(band, 0, 0, kWindowWidth, 700);
    modGlobal::FillBackground(band, QColor(0xE8, 0xEE, 0xF8));
    imgLABCodesTitle = new QLabel(band);
    imgLABCodesTitle->setObjectName(QStringLiteral("imgLABCodesTitle"));
    imgLABCodesTitle->setPixmap(TreeImage(3).pixmap(TwipsToPixels(480), TwipsToPixels(480)));
    modGlobal::PlaceTwips(imgLABCodesTitle, kMargin, 110, 480, 480);
    const QFont titleFont = modGlobal::ReportFont(QStringLiteral("Arial"), 16, true);
    // The title is drawn twice. The grey copy sits 20 twips right and below the navy one, and the
    // navy label is created later, so it stacks above as the face with the grey as its shadow.
    lblLabTitle2 = new QLabel(QStringLiteral("LAB Codes Build Files"), band);
    lblLabTitle2->setObjectName(QStringLiteral("lblLabTitle2"));
    lblLabTitle2->setFont(titleFont);
    lblLabTitle2->setStyleSheet(QStringLiteral("color: #a0a0a0;"));
    modGlobal::PlaceTwips(lblLabTitle2, 820, 170, 5000, 450);
    lblLabCodeTitle = new QLabel(QStringLiteral("LAB Codes Build Files"), band);
    lblLabCodeTitle->setObjectName(QStringLiteral("lblLabCodeTitle"));
    lblLabCodeTitle->setFont(titleFont);
    lblLabCodeTitle->setStyleSheet(QStringLiteral("color: #000080;"));
    modGlobal::PlaceTwips(lblLabCodeTitle, 800, 150, 5000, 450);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    modGlobal::PlaceTwips(TreeView1, kMargin, kPanesTop, kTreeWidth, kPanesHeight);

    // The handle is 90 twips wide between the tree and the tabs. Its mouse events go to
    // `eventFilter`, which drives the drag.
    imgSplitter = new QFrame(this);
    imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
    imgSplitter->setCursor(Qt::SplitHCursor);
    modGlobal::PlaceTwips(imgSplitter, kMargin + kTreeWidth, kPanesTop, kSplitterWidth, kPanesHeight);
    imgSplitter->installEventFilter(this);
    // A grey bar that previews the drag. It stays hidden except between a left press on the handle
    // and the release.
    picSplitter = new QFrame(this);
    picSplitter->setObjectName(QStringLiteral("picSplitter"));
    modGlobal::FillBackground(picSplitter, QColor(0x80, 0x80, 0x80));
    picSplitter->hide();

    tabLABCodes = new QTabWidget(this);
    tabLABCodes->setObjectName(QStringLiteral("tabLABCodes"));
    // Worked example: the tabs start at 120 + 2400 + 90 = 2610 twips and are 8175 - 2610 - 120 =
    // 5445 twips wide.
    const int tabLeft = kMargin + kTreeWidth + kSplitterWidth;
    modGlobal::PlaceTwips(tabLABCodes, tabLeft, kPanesTop, kWindowWidth - tabLeft - kMargin, kPanesHeight);
    // `buildTab` fills these through its reference parameters. The saves also land in `m_tabs`,
    // while the cancels are only kept here for the connections below.
    QPushButton* cancels[3] = {};
    QPushButton* saves[3] = {};
    // Only the ova tab gets three boxes (code, description, hidden classification). Tabs are added
    // in list-type order, so tab index = list type - 1.
    tabLABCodes->addTab(buildTab(labcodes::Ova, txtOva, 3, optOvaRecStat, saves[0], cancels[0]),
                        QStringLiteral("Ova && Parasites"));
    tabLABCodes->addTab(buildTab(labcodes::Antibiotics, txtAntibiotic, 2, optAntibioticRecStat, saves[1], cancels[1]),
                        QStringLiteral("Antibiotics"));
    tabLABCodes->addTab(buildTab(labcodes::Amoeba, txtAmoeba, 2, optRecordStatus, saves[2], cancels[2]),
                        QStringLiteral("Amoeba"));
    cmdSaveOva = saves[0];
    cmdSaveAntibiotics = saves[1];
    cmdSaveAmoeba = saves[2];
    cmdCancelOva = cancels[0];
    cmdCancelAntibiotics = cancels[1];
    cmdCancelAmoeba = cancels[2];

    cmdLABCodes[0] = buildfile::Button(this, QStringLiteral("cmdLABCodes(0)"), QStringLiteral("E&xit"));
    // Right-aligned under the panes: 8175 - 120 - 1215 = 6840 twips from the left, 90 twips below
    // them.
    modGlobal::PlaceTwips(cmdLABCodes[0], kWindowWidth - kMargin - 1215, kPanesTop + kPanesHeight + 90, 1215, 375);
    setCancelButton(cmdLABCodes[0]);

    // The antibiotics tab takes no Enter; in its description Enter goes on to "Active".
    buildfile::OnKey(txtAntibiotic[0], [](QKeyEvent* e) { return IsEnter(e); });
    // In the description box, Enter is consumed and moves focus to the "Active" option instead of
    // being passed on.
    buildfile::OnKey(txtAntibiotic[1], [this](QKeyEvent* e) {
        if (!IsEnter(e)) return false;
        optAntibioticRecStat[0]->setFocus();
        return true;
    });

    // A click on a list node switches to that list's tab.
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            platform::inSession([this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); }));
    // The folder icon follows the expanded or collapsed state.
    connect(TreeView1, &QTreeWidget::itemExpanded, this,
            platform::inSession([](QTreeWidgetItem* node) { node->setIcon(0, TreeImage(1)); }));
    connect(TreeView1, &QTreeWidget::itemCollapsed, this,
            platform::inSession([](QTreeWidgetItem* node) { node->setIcon(0, TreeImage(2)); }));
    // A tab change selects the matching tree node in turn.
    connect(tabLABCodes, &QTabWidget::currentChanged, this,
            platform::inSession([this](int index) { tabLABCodes_Click(index); }));
    // `i` is the tab index 0 to 2. `type` is the list type 1 to 3 that Save and Cancel expect,
    // while Browse takes the index.
    for (int i = 0; i < 3; ++i) {
        const long type = i + 1;
        connect(cmdBrowse[i], &QPushButton::clicked, this, platform::inSession([this, i] { cmdBrowse_Click(i); }));
        // `m_tabs[i].save` is the same button as `saves[i]`; `buildTab` stored both.
        connect(m_tabs[i].save, &QPushButton::clicked, this,
                platform::inSession([this, type] { cmdSave_Click(type); }));
        connect(cancels[i], &QPushButton::clicked, this, platform::inSession([this, type] { cmdCancel_Click(type); }));
        // Save is there exactly while the code box holds a code.
        connect(m_tabs[i].code, &QLineEdit::textChanged, this,
                platform::inSession(
                    [save = m_tabs[i].save](const QString& text) { save->setEnabled(!text.isEmpty()); }));
    }
    connect(cmdLABCodes[0], &QPushButton::clicked, this, platform::inSession([this] { close(); }));
}

// Builds the page for list type 1 to 3, which indexes `kTabNames`, `cmdBrowse` and `m_tabs`.
// `boxCount` must be at least 2, since boxes 0 and 1 are always placed. The caller's `boxes` and
// `options` arrays receive the new widgets, and `save` and `cancel` are returned through the
// references.
QWidget* frmLABCodes::buildTab(long listType, QLineEdit** boxes, int boxCount, QRadioButton** options,
                               QPushButton*& save, QPushButton*& cancel) {
    const TabNames& names = kTabNames[listType - 1];
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    g->setContentsMargins(TwipsToPixels(120), TwipsToPixels(90), TwipsToPixels(120), TwipsToPixels(60));
    g->setVerticalSpacing(TwipsToPixels(60));
    for (int i = 0; i < boxCount; ++i) boxes[i] = buildfile::TextBox(page, Indexed(names.box, i));
    // Only the code box is kept narrow, at 1200 twips.
    boxes[0]->setMaximumWidth(TwipsToPixels(1200));
    g->addWidget(new QLabel(QStringLiteral("Assigned Code"), page), 0, 0);
    g->addWidget(boxes[0], 0, 1, 1, 2);
    g->addWidget(new QLabel(QString::fromLatin1(names.descriptionCaption), page), 1, 0);
    g->addWidget(boxes[1], 1, 1, 1, 3);
    QLineEdit* classification = nullptr;
    // Only the ova tab, built with three boxes, has a classification row.
    if (boxCount > 2) {
        // The class is kept with the code but never shown.
        classification = boxes[2];
        // `lblClassification` is a single member, so it holds the label of the last three-box tab
        // built, which is only ova here.
        lblClassification = new QLabel(QStringLiteral("Classification"), page);
        lblClassification->setObjectName(QStringLiteral("lblClassification"));
        g->addWidget(lblClassification, 2, 0);
        g->addWidget(classification, 2, 1, 1, 3);
        lblClassification->hide();
        classification->hide();
    }

    auto* frame = new QGroupBox(QStringLiteral("Record Status"), page);
    auto* fl = new QHBoxLayout(frame);
    fl->setContentsMargins(TwipsToPixels(120), TwipsToPixels(30), TwipsToPixels(120), TwipsToPixels(30));
    auto* group = new QButtonGroup(frame);
    const char* captions[2] = {"Active", "Inactive"};
    for (int i = 0; i < 2; ++i) {
        options[i] = new QRadioButton(QString::fromLatin1(captions[i]), frame);
        options[i]->setObjectName(Indexed(names.option, i));
        // Button ids 0 = Active and 1 = Inactive. The group is exclusive by default, which
        // `ClearTab` has to work around.
        group->addButton(options[i], i);
        fl->addWidget(options[i]);
    }
    g->addWidget(frame, 3, 1, 1, 2);

    // The browse button's index is the list type minus one, matching the constructor's loop index
    // `i`.
    cmdBrowse[listType - 1] = buildfile::Button(page, Indexed("cmdBrowse", int(listType - 1)), QStringLiteral("..."));
    cmdBrowse[listType - 1]->setFixedWidth(TwipsToPixels(450));
    auto* browseRow = new QHBoxLayout;
    browseRow->addWidget(cmdBrowse[listType - 1]);
    browseRow->addWidget(new QLabel(QStringLiteral("Click Here to Add,  <<-- Edit, Delete"), page), 1);
    g->addLayout(browseRow, 4, 0, 1, 4);

    save = buildfile::Button(page, QString::fromLatin1(names.save), QStringLiteral("&Save"));
    cancel = buildfile::Button(page, QString::fromLatin1(names.cancel), QStringLiteral("&Cancel"));
    // Starts disabled; the code box's `textChanged` connection turns it on once a code is present.
    save->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    g->addLayout(buttons, 5, 0, 1, 4);
    // The empty stretch row keeps the rows at the top, and column 3 takes the spare width.
    g->setRowStretch(6, 1);
    g->setColumnStretch(3, 1);

    // `classification` stays null on two-box tabs, and `ClearTab` and `cmdSave_Click` both test
    // for that.
    m_tabs[listType - 1] = {boxes[0], boxes[1], classification, options[0], options[1], group, save};
    return page;
}

frmLABCodes::CodeTab* frmLABCodes::tab(long listType) {
    // For example, `tab(2)` is the antibiotics tab, while `tab(0)` and `tab(4)` give nullptr.
    return listType >= 1 && listType <= 3 ? &m_tabs[listType - 1] : nullptr;
}

void frmLABCodes::ClearTab(CodeTab& tab) {
    tab.code->clear();
    tab.description->clear();
    if (tab.classification) tab.classification->clear();
    // An exclusive group refuses to uncheck its checked button. Exclusivity is lifted so both
    // options can be cleared, then restored.
    tab.status->setExclusive(false);
    tab.active->setChecked(false);
    tab.inactive->setChecked(false);
    tab.status->setExclusive(true);
}

void frmLABCodes::Form_Load() {
    // Rebuilds the tree from scratch, dropping any nodes from an earlier load.
    LoadTree();
    // A window that opens holds no code: every tab empty, no status chosen, no Save.
    for (CodeTab& t : m_tabs) {
        ClearTab(t);
        // Disabled explicitly because clearing an already empty code box emits no `textChanged`,
        // so the connection would not run.
        t.save->setEnabled(false);
    }
    // Disables the code boxes as well, so nothing can be typed before a code is proposed or
    // loaded.
    Form_Activate();
}

void frmLABCodes::Form_Activate() {
    for (CodeTab& t : m_tabs) t.code->setEnabled(false);
}

void frmLABCodes::LoadTree() {
    TreeView1->clear();
    // The root gets index 1 and key "r", and its children get 2 to 4. The icons are set by hand
    // here.
    auto* root = new QTreeWidgetItem(TreeView1, {QStringLiteral("LAB Code Listings")});
    root->setData(0, kNodeIndex, 1);
    root->setData(0, kNodeKey, QStringLiteral("r"));
    root->setIcon(0, TreeImage(2));
    const QString keys[3] = {QStringLiteral("Ova"), QStringLiteral("Antibiotics"), QStringLiteral("Amoeba")};
    const QString texts[3] = {QStringLiteral("Ova & Parasites"), QStringLiteral("Antibiotics"), QStringLiteral("Amoeba")};
    for (int i = 0; i < 3; ++i) {
        auto* node = new QTreeWidgetItem(root, {texts[i]});
        node->setData(0, kNodeIndex, i + 2);
        node->setData(0, kNodeKey, keys[i]);
        node->setIcon(0, TreeImage(3));
    }
    root->setExpanded(true);
    root->setIcon(0, TreeImage(1));
}

void frmLABCodes::TreeView1_NodeClick(QTreeWidgetItem* node) {
    // Worked example: the antibiotics node holds 3, so 3 - 2 selects tab 1.
    if (!node || !node->parent()) return;  // the root does nothing
    tabLABCodes->setCurrentIndex(node->data(0, kNodeIndex).toInt() - 2);
}

// The reverse mapping: tab 1 selects the node holding 3. Focus then moves to the tree on every tab
// change.
void frmLABCodes::tabLABCodes_Click(int index) {
    QTreeWidgetItem* root = TreeView1->topLevelItem(0);
    if (!root) return;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->data(0, kNodeIndex).toInt() == index + 2) TreeView1->setCurrentItem(root->child(i));
    TreeView1->setFocus();
}

// `position` is the splitter's left edge in twips from the window's left. The tree spans from its
// own x to the splitter, and `max(0, …)` keeps both widths from going negative.
void frmLABCodes::ResizePanes(int position) {
    const int left = TwipsToPixels(position);
    imgSplitter->move(left, imgSplitter->y());
    TreeView1->resize(std::max(0, left - TreeView1->x()), TreeView1->height());
    const int tabLeft = left + imgSplitter->width();
    // The tabs fill the rest of the width, keeping the tree's margin on the right.
    tabLABCodes->setGeometry(tabLeft, tabLABCodes->y(), std::max(0, width() - tabLeft - TreeView1->x()),
                             tabLABCodes->height());
}

// The bar is half the handle's width (at least one pixel), 10 twips shorter at top and bottom, and
// raised above the panes it crosses.
void frmLABCodes::imgSplitter_MouseDown() {
    picSplitter->setGeometry(imgSplitter->x(), imgSplitter->y() + TwipsToPixels(10), std::max(1, imgSplitter->width() / 2),
                             imgSplitter->height() - TwipsToPixels(20));
    picSplitter->show();
    picSplitter->raise();
    m_moving = true;
}

// `x` is the mouse offset inside the handle, in twips. Worked example: a handle at 2520 and x =
// 300 ask for 2820. The result is clamped to 1000 twips from each edge (7175 at most in an
// 8175-wide window), and the `max` keeps the upper bound at 1000 or more in a narrow window. Only
// the bar moves here.
void frmLABCodes::imgSplitter_MouseMove(int x) {
    if (!m_moving) return;
    const int wanted = PixelsToTwips(imgSplitter->x()) + x;
    const int left = std::clamp(wanted, 1000, std::max(1000, PixelsToTwips(width()) - 1000));
    picSplitter->move(TwipsToPixels(left), picSplitter->y());
}

// The panes are laid out only on release, at the bar's last position.
void frmLABCodes::imgSplitter_MouseUp() {
    if (!m_moving) return;
    ResizePanes(PixelsToTwips(picSplitter->x()));
    picSplitter->hide();
    m_moving = false;
}

// Every press, move and release on the handle is consumed, even one from another button. Moves and
// releases do nothing unless a left press started a drag.
bool frmLABCodes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imgSplitter) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) imgSplitter_MouseDown();
            return true;
        case QEvent::MouseMove:
            // The mouse position is relative to the handle, converted to twips for
            // `imgSplitter_MouseMove`.
            imgSplitter_MouseMove(PixelsToTwips(int(static_cast<QMouseEvent*>(event)->position().x())));
            return true;
        case QEvent::MouseButtonRelease:
            imgSplitter_MouseUp();
            return true;
        default: break;
        }
    }
    return BuildFileWindow::eventFilter(watched, event);
}

// Procedure arguments in order: code, description, classification, "A" or "I", save type.
// `DatabaseError` is caught first so its own description is shown. Either failure shows a critical
// box and returns false, and success shows a confirmation and returns true.
bool frmLABCodes::SaveLabCode(const QString& code, const QString& description, const QString& classification, bool active,
                              const QString& saveType) {
    try {
        lab::db().call(QStringLiteral("laboratory..LAB_AddLABCodes"),
                       {code, description, classification, active ? QStringLiteral("A") : QStringLiteral("I"), saveType});
    } catch (const platform::DatabaseError& e) {
        platform::msgBox(QStringLiteral("Data Not Saved! Error=[") + e.description() + QStringLiteral("]"),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical);
        return false;
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Data Not Saved! Error=[") + QString::fromLocal8Bit(e.what()) + QStringLiteral("]"),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical);
        return false;
    }
    platform::msgBox(QStringLiteral("Item Successfully Saved!"), platform::MsgButtons::OK);
    return true;
}

void frmLABCodes::cmdBrowse_Click(int index) {
    // The list type is set before the browser is shown, so the browser reads which list to open.
    // The code boxes are then disabled again.
    labcodes::glngLabCodeType() = index + 1;
    frmBrowseLabCodes::instance().Show();
    Form_Activate();
}

// Does nothing for a type outside 1 to 3 or one without a code list. Tabs without a classification
// send "NONE". With neither option checked, `isChecked` is false and "I" is sent.
void frmLABCodes::cmdSave_Click(long listType) {
    CodeTab* t = tab(listType);
    const labcodes::CodeList* list = labcodes::codeList(listType);
    if (!t || !list) return;
    SaveLabCode(t->code->text(), t->description->text(),
                t->classification ? t->classification->text() : QStringLiteral("NONE"), t->active->isChecked(),
                list->saveType);
}

// Clearing a non-empty code box disables Save through its `textChanged` connection.
void frmLABCodes::cmdCancel_Click(long listType) {
    CodeTab* t = tab(listType);
    if (!t) return;
    ClearTab(*t);
}

}  // namespace lab
