/*
 * Builds the report date dialog as three frames stacked on one rectangle: a date range, a
 * date-and-time range, and a year with a division or a semester. The constructor leaves only the
 * date range visible. A launcher calls setMode to swap or trim frames, and Form_Load puts every
 * picker at the server's current date. cmdDate_Click then reads whichever frame is visible and
 * writes the shared globals before closing, so the answer travels in the globals, not in the
 * dialog.
 */
#include "lab/shared/frmDateEntry.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "platform/vb.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace lab {

using modGlobal::PlaceTwips;
using modGlobal::TwipsToPixels;

namespace {

// Every frame gets this same rectangle, so the frames overlap exactly and which one the user sees
// depends only on which are hidden.
QFrame* dateFrame(QWidget* parent, const QString& name) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    PlaceTwips(f, 60, 480, 3780, 1350);
    return f;
}

// Both division lists are filled from this one list, so they offer the same codes in the same
// order.
const QStringList& dateEntryDivisions() {
    static const QStringList d{QStringLiteral("ACP"), QStringLiteral("HTM"), QStringLiteral("IMM")};
    return d;
}

}  // namespace

frmDateEntry& frmDateEntry::instance() {
    return loadedInstance<frmDateEntry>([] { return new frmDateEntry(); });
}

void frmDateEntry::moveTwips(QWidget* control, int leftTwips, int topTwips) {
    control->move(TwipsToPixels(leftTwips), TwipsToPixels(topTwips));
}

frmDateEntry::frmDateEntry() {
    setObjectName(QStringLiteral("frmDateEntry"));
    setWindowTitle(QStringLiteral("Date Entry"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixels(3930), TwipsToPixels(2520));

    lblTitle = addTitleStrip(3930, true);

    fraNoTime = dateFrame(this, QStringLiteral("fraNoTime"));
    lblEntry[0] = addCaption(fraNoTime, QStringLiteral("Start Date"), 150, 1300, QStringLiteral("lblEntry(0)"));
    lblEntry[1] = addCaption(fraNoTime, QStringLiteral("End Date"), 540, 1300, QStringLiteral("lblEntry(1)"));
    dtStart = addDatePicker(fraNoTime, QStringLiteral("dtStart"), 1470, 120);
    dtEnd = addDatePicker(fraNoTime, QStringLiteral("dtEnd"), 1470, 510);
    lblDiv = addCaption(fraNoTime, QStringLiteral("Division Code"), 930, 1300, QStringLiteral("lblDiv"));
    cboDiv = new QComboBox(fraNoTime);
    cboDiv->setObjectName(QStringLiteral("cboDiv"));
    cboDiv->addItems(dateEntryDivisions());
    PlaceTwips(cboDiv, 1470, 900, 1200, 315);
    // The range frame's division row is built from the start but stays hidden unless setMode asks
    // for it.
    lblDiv->hide();
    cboDiv->hide();

    fraWithTime = dateFrame(this, QStringLiteral("fraWithTime"));
    lblEntry[2] = addCaption(fraWithTime, QStringLiteral("Start Date"), 150, 1300, QStringLiteral("lblEntry(2)"));
    lblEntry[3] = addCaption(fraWithTime, QStringLiteral("End Date"), 540, 1300, QStringLiteral("lblEntry(3)"));
    dtStartWithTime = new DateBox(fraWithTime, DateBox::Kind::DateTime);
    dtStartWithTime->setObjectName(QStringLiteral("dtStartWithTime"));
    dtEndWithTime = new DateBox(fraWithTime, DateBox::Kind::DateTime);
    dtEndWithTime->setObjectName(QStringLiteral("dtEndWithTime"));
    PlaceTwips(dtStartWithTime, 1470, 120, 2200, 315);
    PlaceTwips(dtEndWithTime, 1470, 510, 2200, 315);
    fraWithTime->hide();

    fraYear = dateFrame(this, QStringLiteral("fraYear"));
    lblEntry[4] = addCaption(fraYear, QStringLiteral("Report Year"), 150, 1300, QStringLiteral("lblEntry(4)"));
    lblEntry[5] = addCaption(fraYear, QStringLiteral("Division Code"), 540, 1300, QStringLiteral("lblEntry(5)"));
    dtYear = new DateBox(fraYear, DateBox::Kind::Year);
    dtYear->setObjectName(QStringLiteral("dtYear"));
    PlaceTwips(dtYear, 1470, 120, 1200, 315);
    cboDivision = new QComboBox(fraYear);
    cboDivision->setObjectName(QStringLiteral("cboDivision"));
    cboDivision->addItems(dateEntryDivisions());
    PlaceTwips(cboDivision, 1470, 510, 1200, 315);
    cboSemester = new QComboBox(fraYear);
    cboSemester->setObjectName(QStringLiteral("cboSemester"));
    cboSemester->addItems({QStringLiteral("1st Semester"), QStringLiteral("2nd Semester")});
    // Index -1 leaves no semester chosen, so an OK without a pick stores "0" (-1 + 1).
    cboSemester->setCurrentIndex(-1);
    PlaceTwips(cboSemester, 1470, 900, 1600, 315);
    cboSemester->hide();
    fraYear->hide();

    cmdDate = addOkCancel(1500, 1950, [this](int i) { cmdDate_Click(i); });
}

void frmDateEntry::Form_Load() {
    // One server read serves every picker, so start and end open on the same moment.
    const QDateTime now = modGlobal::GetServerDate();
    dtStart->setDate(now.date());
    dtEnd->setDate(now.date());
    dtStartWithTime->setDateTime(now);
    dtEndWithTime->setDateTime(now);
    dtYear->setDate(now.date());
    cboDivision->setCurrentIndex(0);
}

// Each case only adds changes to the layout the constructor built and never undoes another case's,
// so it relies on a freshly built dialog. DateRange changes nothing and keeps that layout.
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
        // With the division row hidden, the year picker and its caption drop from 120 twips to
        // 540, the row the division caption held.
        moveTwips(dtYear, 1470, 540);
        moveTwips(lblEntry[4], 120, 540);
        break;
    case Mode::YearAndSemester:
        fraYear->show();
        fraNoTime->hide();
        // The year frame's second caption is reused for the semester, and the semester list moves
        // up from 900 to 690 twips.
        lblEntry[5]->setText(QStringLiteral("Semester"));
        cboDivision->hide();
        moveTwips(cboSemester, 1470, 690);
        cboSemester->show();
        break;
    }
}

// OK (index 0) writes only after possibleDates accepts the visible frame's pickers; when it
// refuses, the dialog stays open with nothing written. Any other index writes "CANCEL" to
// gstrStartDate and leaves the other globals as they were.
void frmDateEntry::cmdDate_Click(int index) {
    Globals& g = G();
    if (index == 0) {
        // The first visible frame decides what OK stores.
        if (!fraWithTime->isHidden()) {
            if (!possibleDates({dtStartWithTime, dtEndWithTime})) return;
            // This frame stores full date-and-time strings, while the range frame below stores
            // short dates only.
            g.gstrStartDate = vb::GeneralDate(dtStartWithTime->dateTime());
            g.gstrEndDate = vb::GeneralDate(dtEndWithTime->dateTime());
            if (!cboDivision->isHidden()) g.gstrDivision = cboDivision->currentText();
        } else if (!fraNoTime->isHidden()) {
            if (!possibleDates({dtStart, dtEnd})) return;
            g.gstrStartDate = vb::ShortDate(dtStart->date());
            g.gstrEndDate = vb::ShortDate(dtEnd->date());
        } else if (!fraYear->isHidden()) {
            if (!possibleDates({dtYear})) return;
            // Only the picker's year is kept, as a plain number string; month and day are dropped.
            g.gstrReportYear = QString::number(dtYear->date().year());
            g.gstrDivision = cboDivision->currentText();
            // Semester codes are one-based: "1st Semester" at index 0 stores "1".
            if (!cboSemester->isHidden()) g.gstrSemester = QString::number(cboSemester->currentIndex() + 1);
            // Year mode writes no start date, so a "CANCEL" left by an earlier cancelled showing
            // is cleared here; otherwise the launcher would read this OK as a cancel.
            if (g.gstrStartDate == QLatin1String("CANCEL")) g.gstrStartDate.clear();
        }
        done(QDialog::Accepted);
    } else {
        g.gstrStartDate = QStringLiteral("CANCEL");
        done(QDialog::Rejected);
    }
}

}  // namespace lab
