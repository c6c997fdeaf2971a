#include "lab/shared/frmDateEntry.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportwidgets.h"
#include "platform/vb.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace lab {

using modGlobal::PlaceTwips;
using modGlobal::ReportFont;
using modGlobal::TwipsToPixels;

namespace {

frmDateEntry*& dateEntryInstance() {
    static frmDateEntry* p = nullptr;
    return p;
}

QLabel* dateEntryLabel(QWidget* frame, const QString& text, int index, int top) {
    auto* l = new QLabel(text, frame);
    l->setObjectName(QStringLiteral("lblEntry(%1)").arg(index));
    l->setFont(ReportFont(QStringLiteral("Tahoma"), 8.25, true));
    PlaceTwips(l, 120, top, 1300, 285);
    return l;
}

QFrame* dateFrame(QWidget* parent, const QString& name) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    PlaceTwips(f, 60, 480, 3780, 1350);
    return f;
}

const QStringList& dateEntryDivisions() {
    static const QStringList d{QStringLiteral("ACP"), QStringLiteral("HTM"), QStringLiteral("IMM")};
    return d;
}

}  // namespace

frmDateEntry& frmDateEntry::instance() {
    frmDateEntry*& p = dateEntryInstance();
    if (p && p->m_unloaded) {
        delete p;
        p = nullptr;
    }
    if (!p) {
        static const bool registered = [] {
            onGlobalsReset([] {
                delete dateEntryInstance();
                dateEntryInstance() = nullptr;
            });
            return true;
        }();
        (void)registered;
        auto* form = new frmDateEntry();
        try {
            form->Form_Load();
        } catch (...) {
            delete form;
            throw;
        }
        p = form;
    }
    return *p;
}

void frmDateEntry::moveTwips(QWidget* control, int leftTwips, int topTwips) {
    control->move(TwipsToPixels(leftTwips), TwipsToPixels(topTwips));
}

frmDateEntry::frmDateEntry() : QDialog(nullptr) {
    setObjectName(QStringLiteral("frmDateEntry"));
    setWindowTitle(QStringLiteral("Date Entry"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixels(3930), TwipsToPixels(2520));

    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("shpTitle"));
    modGlobal::FillBackground(strip, QColor(0xC6, 0xE2, 0xFF));
    PlaceTwips(strip, 0, 0, 3930, 450);
    auto* icon = new QLabel(strip);
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(20, 20));
    PlaceTwips(icon, 90, 60, 330, 330);
    lblTitle = new QLabel(QStringLiteral("Report Date"), strip);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(ReportFont(QStringLiteral("Arial"), 9.75, true));
    PlaceTwips(lblTitle, 500, 90, 3350, 285);

    fraNoTime = dateFrame(this, QStringLiteral("fraNoTime"));
    lblEntry[0] = dateEntryLabel(fraNoTime, QStringLiteral("Start Date"), 0, 150);
    lblEntry[1] = dateEntryLabel(fraNoTime, QStringLiteral("End Date"), 1, 540);
    dtStart = new QDateEdit(fraNoTime);
    dtStart->setObjectName(QStringLiteral("dtStart"));
    dtEnd = new QDateEdit(fraNoTime);
    dtEnd->setObjectName(QStringLiteral("dtEnd"));
    for (QDateEdit* d : {dtStart, dtEnd}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }
    PlaceTwips(dtStart, 1470, 120, 2100, 315);
    PlaceTwips(dtEnd, 1470, 510, 2100, 315);
    lblDiv = new QLabel(QStringLiteral("Division Code"), fraNoTime);
    lblDiv->setObjectName(QStringLiteral("lblDiv"));
    lblDiv->setFont(ReportFont(QStringLiteral("Tahoma"), 8.25, true));
    PlaceTwips(lblDiv, 120, 930, 1300, 285);
    cboDiv = new QComboBox(fraNoTime);
    cboDiv->setObjectName(QStringLiteral("cboDiv"));
    cboDiv->addItems(dateEntryDivisions());
    PlaceTwips(cboDiv, 1470, 900, 1200, 315);
    lblDiv->hide();
    cboDiv->hide();

    fraWithTime = dateFrame(this, QStringLiteral("fraWithTime"));
    lblEntry[2] = dateEntryLabel(fraWithTime, QStringLiteral("Start Date"), 2, 150);
    lblEntry[3] = dateEntryLabel(fraWithTime, QStringLiteral("End Date"), 3, 540);
    dtStartWithTime = new QDateTimeEdit(fraWithTime);
    dtStartWithTime->setObjectName(QStringLiteral("dtStartWithTime"));
    dtEndWithTime = new QDateTimeEdit(fraWithTime);
    dtEndWithTime->setObjectName(QStringLiteral("dtEndWithTime"));
    for (QDateTimeEdit* d : {dtStartWithTime, dtEndWithTime}) d->setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm AP"));
    PlaceTwips(dtStartWithTime, 1470, 120, 2200, 315);
    PlaceTwips(dtEndWithTime, 1470, 510, 2200, 315);
    fraWithTime->hide();

    fraYear = dateFrame(this, QStringLiteral("fraYear"));
    lblEntry[4] = dateEntryLabel(fraYear, QStringLiteral("Report Year"), 4, 150);
    lblEntry[5] = dateEntryLabel(fraYear, QStringLiteral("Division Code"), 5, 540);
    dtYear = new QDateEdit(fraYear);
    dtYear->setObjectName(QStringLiteral("dtYear"));
    dtYear->setDisplayFormat(QStringLiteral("yyyy"));
    PlaceTwips(dtYear, 1470, 120, 1200, 315);
    cboDivision = new QComboBox(fraYear);
    cboDivision->setObjectName(QStringLiteral("cboDivision"));
    cboDivision->addItems(dateEntryDivisions());
    PlaceTwips(cboDivision, 1470, 510, 1200, 315);
    cboSemester = new QComboBox(fraYear);
    cboSemester->setObjectName(QStringLiteral("cboSemester"));
    cboSemester->addItems({QStringLiteral("1st Semester"), QStringLiteral("2nd Semester")});
    cboSemester->setCurrentIndex(-1);
    PlaceTwips(cboSemester, 1470, 900, 1600, 315);
    cboSemester->hide();
    fraYear->hide();

    const QStringList captions{QStringLiteral("&Ok"), QStringLiteral("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(captions[i], this);
        b->setObjectName(QStringLiteral("cmdDate(%1)").arg(i));
        b->setFlat(true);
        b->setAutoDefault(false);
        PlaceTwips(b, 1500 + i * 1200, 1950, 1100, 375);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdDate_Click(i); });
        cmdDate[i] = b;
    }
}

void frmDateEntry::Form_Load() {
    const QDateTime now = modGlobal::GetServerDate();
    dtStart->setDate(now.date());
    dtEnd->setDate(now.date());
    dtStartWithTime->setDateTime(now);
    dtEndWithTime->setDateTime(now);
    dtYear->setDate(now.date());
    cboDivision->setCurrentIndex(0);
}

void frmDateEntry::setMode(Mode mode) {
    switch (mode) {
    case Mode::DateRange: break;
    case Mode::DateRangeWithDivision:
        lblDiv->show();
        cboDiv->show();
        break;
    case Mode::YearAndDivision:
        fraYear->show();
        fraNoTime->hide();
        break;
    case Mode::YearOnly:
        fraYear->show();
        fraNoTime->hide();
        cboDivision->hide();
        lblEntry[5]->hide();
        moveTwips(dtYear, 1470, 540);
        moveTwips(lblEntry[4], 120, 540);
        break;
    case Mode::YearAndSemester:
        fraYear->show();
        fraNoTime->hide();
        lblEntry[5]->setText(QStringLiteral("Semester"));
        cboDivision->hide();
        moveTwips(cboSemester, 1470, 690);
        cboSemester->show();
        break;
    }
}

void frmDateEntry::cmdDate_Click(int index) {
    Globals& g = G();
    if (index == 0) {
        // The first visible frame decides what OK stores.
        if (!fraWithTime->isHidden()) {
            g.gstrStartDate = vb::GeneralDate(dtStartWithTime->dateTime());
            g.gstrEndDate = vb::GeneralDate(dtEndWithTime->dateTime());
            if (!cboDivision->isHidden()) g.gstrDivision = cboDivision->currentText();
        } else if (!fraNoTime->isHidden()) {
            g.gstrStartDate = vb::ShortDate(dtStart->date());
            g.gstrEndDate = vb::ShortDate(dtEnd->date());
        } else if (!fraYear->isHidden()) {
            g.gstrReportYear = QString::number(dtYear->date().year());
            g.gstrDivision = cboDivision->currentText();
            if (!cboSemester->isHidden()) g.gstrSemester = QString::number(cboSemester->currentIndex() + 1);
            if (g.gstrStartDate == QLatin1String("CANCEL")) g.gstrStartDate.clear();
        }
        unload(QDialog::Accepted);
    } else {
        g.gstrStartDate = QStringLiteral("CANCEL");
        unload(QDialog::Rejected);
    }
}

void frmDateEntry::unload(int result) {
    m_unloaded = true;
    done(result);
}

void frmDateEntry::reject() {
    if (!m_unloaded) cmdDate_Click(1);
}

void frmDateEntry::closeEvent(QCloseEvent* event) {
    if (!m_unloaded) cmdDate_Click(1);
    event->accept();
}

}  // namespace lab
