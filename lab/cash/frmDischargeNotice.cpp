/*
 * Builds the discharge notice list and fills it from Lab_LoadDischargeNotice for the current
 * Windows user, one row per notice with a drawn mark for whether its ClearDate is set. The list is
 * read again each time the window is shown. Select hands the current row's admission number to the
 * clearance window, then asks Lab_LoadDischargeNoticeCount how many notices are left. It closes
 * the list when that count is zero and reads the list again otherwise. Close and Escape both empty
 * IdNum and set Valid false before closing.
 */
#include "lab/cash/frmDischargeNotice.h"

#include "lab/cash/listgrid.h"
#include "lab/patients/frmClearPatient.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace lab {
namespace {

// Column positions of the list. LoadNotices and cmdSelect_Click address cells by these, so their
// order must match the header labels set in LoadNotices.
enum NoticeColumn { kNoticePatient, kNoticeRoom, kNoticeAdmission, kNoticeNurse, kNoticeTime };

// A null value gives an empty cell. A value that vb::CDate reads as a date is shown in
// vb::GeneralDate form; anything else is shown as its raw text, so an unreadable notice time still
// appears.
QString noticeGeneralDate(const QVariant& value) {
    if (value.isNull()) return {};
    const QDateTime d = vb::CDate(value.toString());
    return d.isValid() ? vb::GeneralDate(d) : value.toString();
}

}  // namespace

frmDischargeNotice& frmDischargeNotice::instance() {
    return runWindow<frmDischargeNotice>([] { return new frmDischargeNotice(); });
}

// Draws on a transparent 16x16 pixmap, so only the mark shows. "clear" gives a green tick; every
// other key, "open" included, gives a red filled circle.
QIcon frmDischargeNotice::Picture(const QString& key) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (key == QLatin1String("clear")) {
        p.setPen(QPen(QColor(0, 128, 0), 2.5));
        p.drawLine(QPointF(3, 8.5), QPointF(6.5, 12));
        p.drawLine(QPointF(6.5, 12), QPointF(13, 4));
    } else {
        p.setPen(QPen(QColor(192, 0, 0), 1));
        p.setBrush(QColor(255, 64, 64));
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    }
    return QIcon(pixmap);
}

frmDischargeNotice::frmDischargeNotice() {
    setObjectName(QStringLiteral("frmDischargeNotice"));
    setWindowTitle(QStringLiteral("Discharge Notice"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    lvwRequest = new QTreeWidget(this);
    lvwRequest->setObjectName(QStringLiteral("lvwRequest"));
    lvwRequest->setRootIsDecorated(false);
    lvwRequest->setUniformRowHeights(true);
    lvwRequest->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwRequest->setAllColumnsShowFocus(true);
    lvwRequest->setMinimumSize(modGlobal::TwipsToPixels(9500), modGlobal::TwipsToPixels(3600));
    root->addWidget(lvwRequest, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Legend:"), this));
    imgClear = new QLabel(this);
    imgClear->setObjectName(QStringLiteral("imgClear"));
    bottom->addWidget(imgClear);
    bottom->addWidget(new QLabel(QStringLiteral("Cleared"), this));
    imgOpen = new QLabel(this);
    imgOpen->setObjectName(QStringLiteral("imgOpen"));
    bottom->addWidget(imgOpen);
    bottom->addWidget(new QLabel(QStringLiteral("Not Cleared"), this));
    bottom->addStretch();
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Auto-default is off so Enter does not fall to a button; keyPressEvent decides what Enter
    // does.
    for (QPushButton* b : {cmdSelect, cmdClose}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    root->addLayout(bottom);

    connect(cmdSelect, &QPushButton::clicked, this, platform::inSession([this] { cmdSelect_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, platform::inSession([this] { cmdClose_Click(); }));
    connect(lvwRequest, &QTreeWidget::itemDoubleClicked, this,
            platform::inSession([this] { cmdSelect_Click(); }));
}

// IdNum and Valid are reset before anything else, so a failed read still leaves them empty and
// false.
void frmDischargeNotice::LoadNotices() {
    m_idNum.clear();
    m_valid = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the wait cursor on every way out, including an exception thrown by the
    // database call.
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    // Clearing also drops the headers, so they and the two preset widths are set again on each
    // read; the widths act as minimums in the sizing loop below.
    lvwRequest->clear();
    lvwRequest->setHeaderLabels({QStringLiteral("Patient"), QStringLiteral("Room"), QStringLiteral("Adm. #"),
                                 QStringLiteral("Discharge Nurse"), QStringLiteral("Notice Time")});
    lvwRequest->setColumnWidth(kNoticePatient, modGlobal::TwipsToPixels(3000));
    lvwRequest->setColumnWidth(kNoticeTime, modGlobal::TwipsToPixels(2100));
    platform::Recordset rs =
        currentUser().SQLConnection()->call(QStringLiteral("Lab_LoadDischargeNotice"), {G().gstrWindowsUser});
    const QIcon clear = Picture(QStringLiteral("clear")), open = Picture(QStringLiteral("open"));
    for (; !rs.eof(); rs.moveNext()) {
        auto* row = new QTreeWidgetItem(lvwRequest);
        row->setText(kNoticePatient, rs.text(QStringLiteral("PatientName")));
        row->setText(kNoticeRoom, rs.text(QStringLiteral("RoomID")));
        row->setText(kNoticeAdmission, rs.text(QStringLiteral("IdNum")));
        row->setText(kNoticeNurse, rs.text(QStringLiteral("DischargeNurse")));
        row->setText(kNoticeTime, noticeGeneralDate(rs.value(QStringLiteral("NoticeDate"))));
        // A notice counts as cleared only when ClearDate is not null. The same choice is stored
        // under Qt::UserRole as the picture key.
        const bool cleared = !rs.isNull(QStringLiteral("ClearDate"));
        row->setIcon(kNoticePatient, cleared ? clear : open);
        row->setData(kNoticePatient, Qt::UserRole, cleared ? QStringLiteral("clear") : QStringLiteral("open"));
    }
    // The legend shows the same pictures the rows use, so the two can never differ.
    imgClear->setPixmap(clear.pixmap(16, 16));
    imgOpen->setPixmap(open.pixmap(16, 16));
    // No name, nurse or time is cut: a column widens to its widest text, and the list to its columns.
    int total = 0;
    for (int c = 0; c < lvwRequest->columnCount(); ++c) {
        const int set = lvwRequest->columnWidth(c);
        lvwRequest->resizeColumnToContents(c);
        if (lvwRequest->columnWidth(c) < set) lvwRequest->setColumnWidth(c, set);
        total += lvwRequest->columnWidth(c);
    }
    lvwRequest->setMinimumWidth(std::max(modGlobal::TwipsToPixels(9500),
                                         total + 2 * lvwRequest->frameWidth() +
                                             lvwRequest->style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
}

// Nothing happens without a selected current row and a non-blank admission number.
void frmDischargeNotice::cmdSelect_Click() {
    const QTreeWidgetItem* row = lvwRequest->currentItem();
    if (!row || !row->isSelected()) return;
    const QString admission = vb::Trim(row->text(kNoticeAdmission));
    if (admission.isEmpty()) return;
    frmClearPatient& clearance = frmClearPatient::instance();
    clearance.setIdNum(admission);
    clearance.Load_DischargeInfo(admission);
    m_valid = true;
    platform::Recordset count =
        currentUser().SQLConnection()->call(QStringLiteral("Lab_LoadDischargeNoticeCount"), {G().gstrWindowsUser});
    // An empty count result is not read as zero, so the list is reloaded rather than closed. Only
    // a recCount whose vb::Val is 0 closes the window.
    if (!count.eof() && vb::Val(count.text(QStringLiteral("recCount"))) == 0) {
        platform::msgBox(QStringLiteral("There are no discharge notice left."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QStringLiteral("No Discharge Notice"));
        close();
        return;
    }
    // The list is active again once the clearance window closes: it shows the notices as they are now.
    LoadNotices();
    m_valid = true;
}

// Closing clears IdNum and Valid, so the reader gets nothing from a list closed without a choice.
void frmDischargeNotice::cmdClose_Click() {
    m_idNum.clear();
    m_valid = false;
    close();
}

void frmDischargeNotice::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::runInSession([this] { LoadNotices(); });
}

// Escape goes through cmdClose_Click, so IdNum and Valid are cleared as for the button. Enter
// selects only while the list has focus; other keys get the dialog's handling.
void frmDischargeNotice::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cmdClose_Click();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && lvwRequest->hasFocus()) {
        platform::runInSession([this] { cmdSelect_Click(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace lab
