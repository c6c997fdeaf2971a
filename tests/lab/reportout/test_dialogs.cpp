// The report parameter dialogs: what each one stores for the launchers.
#include "lab/shared/frmDateEntry.h"
#include "lab/shared/frmDoctorDate.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/frmGridSelection.h"
#include "reportout_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace reportout_test {
namespace {

using lab::frmDateEntry;
using Mode = frmDateEntry::Mode;

// Adds a helper that shows the single date-entry dialog in a chosen mode under a scripted handler.
class DateEntryDialogTest : public ReportOutTest {
protected:
    // Shows the dialog in `mode`; `fill` sets its controls and presses a button.
    void show(Mode mode, const std::function<void(frmDateEntry&)>& fill) {
        frmDateEntry& d = frmDateEntry::instance();
        d.setMode(mode);
        // The handler runs when the modal of this class name is shown. It captures fill by
        // reference, which holds because showModal returns before show does.
        dialogs().onModal(QStringLiteral("lab::frmDateEntry"), [&](QWidget* w) { fill(static_cast<frmDateEntry&>(*w)); });
        platform::showModal(&d);
    }
};

// Checks the just-loaded dialog: each date sits at the fixed server time, the year is 2026, and
// the division list is on its first entry. Only the no-time frame is showing.
TEST_F(DateEntryDialogTest, LoadsAtTheServerDateWithTheFirstDivision) {
    frmDateEntry& d = frmDateEntry::instance();
    EXPECT_EQ(d.dtStart->date(), support::fixedNow().date());
    EXPECT_EQ(d.dtEnd->date(), support::fixedNow().date());
    EXPECT_EQ(d.dtYear->date().year(), 2026);
    EXPECT_EQ(d.dtStartWithTime->dateTime(), support::fixedNow());
    EXPECT_EQ(d.cboDivision->currentText(), QStringLiteral("ACP"));
    EXPECT_FALSE(d.fraNoTime->isHidden());
    EXPECT_TRUE(d.fraYear->isHidden());
    EXPECT_TRUE(d.fraWithTime->isHidden());
    EXPECT_TRUE(d.cboDiv->isHidden());
    EXPECT_EQ(d.lblTitle->text(), QStringLiteral("Report Date"));
}

TEST_F(DateEntryDialogTest, OkStoresWhatTheModeShows) {
    struct Case {
        const char* name;
        Mode mode;
        std::function<void(frmDateEntry&)> fill;
        QString start, end, year, division, semester;
    };
    // In a date range, the dates are stored as MM/dd/yyyy: 15 Dec 2026 becomes "12/15/2026". With
    // a division, only the list changes, so both dates keep the load date "12/07/2026" and no
    // division is stored. Year modes store the division list's text even when it is hidden. The
    // semester stores "0" when none is chosen and "2" for index 1.
    const QVector<Case> cases = {
        {"date range", Mode::DateRange,
         [](frmDateEntry& d) {
             d.dtStart->setDate(QDate(2026, 12, 1));
             d.dtEnd->setDate(QDate(2026, 12, 15));
         },
         QStringLiteral("12/01/2026"), QStringLiteral("12/15/2026"), QString(), QString(), QString()},
        {"date range with division: the division is not stored", Mode::DateRangeWithDivision,
         [](frmDateEntry& d) { d.cboDiv->setCurrentIndex(2); }, QStringLiteral("12/07/2026"), QStringLiteral("12/07/2026"),
         QString(), QString(), QString()},
        {"year and division", Mode::YearAndDivision,
         [](frmDateEntry& d) {
             d.dtYear->setDate(QDate(2025, 1, 1));
             d.cboDivision->setCurrentIndex(1);
         },
         QString(), QString(), QStringLiteral("2025"), QStringLiteral("HTM"), QString()},
        {"year only: the hidden list's text", Mode::YearOnly, [](frmDateEntry&) {}, QString(), QString(), QStringLiteral("2026"),
         QStringLiteral("ACP"), QString()},
        {"year and semester, none chosen", Mode::YearAndSemester, [](frmDateEntry&) {}, QString(), QString(),
         QStringLiteral("2026"), QStringLiteral("ACP"), QStringLiteral("0")},
        {"year and semester, the second", Mode::YearAndSemester, [](frmDateEntry& d) { d.cboSemester->setCurrentIndex(1); },
         QString(), QString(), QStringLiteral("2026"), QStringLiteral("ACP"), QStringLiteral("2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting per case makes a field the mode leaves alone read empty rather than the
        // previous case's value. The main connection is put back afterwards.
        lab::resetGlobals();
        lab::G().gcnnMain = conn;
        show(c.mode, [&](frmDateEntry& d) {
            c.fill(d);
            // cmdDate[0] is the OK button in every case.
            d.cmdDate[0]->click();
        });
        const auto& g = lab::G();
        EXPECT_EQ(g.gstrStartDate, c.start);
        EXPECT_EQ(g.gstrEndDate, c.end);
        EXPECT_EQ(g.gstrReportYear, c.year);
        EXPECT_EQ(g.gstrDivision, c.division);
        EXPECT_EQ(g.gstrSemester, c.semester);
    }
}

// YearAndSemester shows the year frame, relabels entry 5 as Semester and puts the semester list
// where the division list stood, at 1470 by 690 twips converted to pixels.
TEST_F(DateEntryDialogTest, ModesArrangeTheYearFrameAsTheLaunchersExpect) {
    frmDateEntry& d = frmDateEntry::instance();
    d.setMode(Mode::YearAndSemester);
    EXPECT_TRUE(d.fraNoTime->isHidden());
    EXPECT_FALSE(d.fraYear->isHidden());
    EXPECT_EQ(d.lblEntry[5]->text(), QStringLiteral("Semester"));
    EXPECT_TRUE(d.cboDivision->isHidden());
    EXPECT_FALSE(d.cboSemester->isHidden());
    EXPECT_EQ(d.cboSemester->pos(), QPoint(modGlobal::TwipsToPixels(1470), modGlobal::TwipsToPixels(690)));
}

// The Cancel button, the close box and Esc are each tried on a year-only showing.
TEST_F(DateEntryDialogTest, CancelCloseBoxAndEscAllCancelAndTheNextShowingStartsFromTheDesign) {
    const QVector<std::function<void(frmDateEntry&)>> cancels = {
        [](frmDateEntry& d) { d.cmdDate[1]->click(); },
        [](frmDateEntry& d) { d.close(); },
        [](frmDateEntry& d) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&d, &esc);
        },
    };
    for (int i = 0; i < cancels.size(); ++i) {
        SCOPED_TRACE(i);
        // Presetting a real date proves that cancelling overwrites it with "CANCEL".
        lab::G().gstrStartDate = QStringLiteral("12/1/2026");
        show(Mode::YearOnly, cancels[i]);
        EXPECT_EQ(lab::G().gstrStartDate, QStringLiteral("CANCEL"));
        // The year-only arrangement lasted one showing.
        frmDateEntry& next = frmDateEntry::instance();
        EXPECT_FALSE(next.fraNoTime->isHidden());
        EXPECT_TRUE(next.fraYear->isHidden());
        EXPECT_FALSE(next.lblEntry[5]->isHidden());
    }
}

using DoctorDateDialogTest = ReportOutTest;

// An exact "0" is taken as all doctors with no search. " 0 " differs from "0", so it is searched
// trimmed and finds the ZERO row. "  8201" is trimmed, searched and found. "D999" is searched and
// misses: the ID stays empty but the typed text stays shown.
TEST_F(DoctorDateDialogTest, LooksUpTheDoctorOrTakesZeroForAll) {
    codeSearch->doctors = {{QStringLiteral("8201"), QStringLiteral("REYES"), QStringLiteral("JOSE")},
                           {QStringLiteral("0"), QStringLiteral("ZERO"), QStringLiteral("CODE")}};
    struct Case {
        QString typed;
        QString doctorID, shownID, shownName;
        QStringList searches;
    };
    const QVector<Case> cases = {
        {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QString(), {}},
        {QStringLiteral(" 0 "), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("ZERO,CODE"), {QStringLiteral("0")}},
        {QStringLiteral("  8201"), QStringLiteral("8201"), QStringLiteral("8201"), QStringLiteral("REYES,JOSE"), {QStringLiteral("8201")}},
        {QStringLiteral("D999"), QString(), QStringLiteral("D999"), QString(), {QStringLiteral("D999")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        codeSearch->searches.clear();
        lab::frmDoctorDate& d = lab::frmDoctorDate::instance();
        d.txtDoctorID->setText(c.typed);
        d.LookUpDoctor();
        EXPECT_EQ(lab::frmDoctorDate::DoctorID(), c.doctorID);
        EXPECT_EQ(d.txtDoctorID->text().trimmed(), c.shownID);
        EXPECT_EQ(d.txtDoctorName->text(), c.shownName);
        EXPECT_EQ(codeSearch->searches, c.searches);
        // cmdDate[1] is Cancel, which unloads the dialog.
        d.cmdDate[1]->click();  // unloads: the next case starts afresh
    }
    // No message box appears across the four cases, even for the miss, because cancelled stays
    // false.
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(DoctorDateDialogTest, AnUnknownCodeTheUserCancelledIsAnInvalidDoctor) {
    // With cancelled set, looking up an unknown code through the button ends in the exclamation
    // message and an empty doctor ID.
    codeSearch->cancelled = true;
    lab::frmDoctorDate& d = lab::frmDoctorDate::instance();
    d.txtDoctorID->setText(QStringLiteral("D999"));
    d.cmdDoctor->click();
    const auto m = dialogs().lastMessage();
    EXPECT_EQ(m.prompt, QStringLiteral("Invalid Doctor!"));
    EXPECT_EQ(m.title, QStringLiteral("Invalid Code"));
    EXPECT_EQ(m.icon, platform::MsgIcon::Exclamation);
    EXPECT_TRUE(lab::frmDoctorDate::DoctorID().isEmpty());
}

// DoctorID() is static, so this checks that a second showing does not return the first showing's
// doctor.
TEST_F(DoctorDateDialogTest, TheDoctorOfAnEarlierShowingDoesNotCarryOver) {
    codeSearch->doctors = {{QStringLiteral("8201"), QStringLiteral("REYES"), QStringLiteral("JOSE")}};
    dialogs().onModal(QStringLiteral("lab::frmDoctorDate"), [](QWidget* w) {
        auto& d = static_cast<lab::frmDoctorDate&>(*w);
        d.txtDoctorID->setText(QStringLiteral("8201"));
        d.LookUpDoctor();
        d.cmdDate[0]->click();
    });
    platform::showModal(&lab::frmDoctorDate::instance());
    EXPECT_EQ(lab::frmDoctorDate::DoctorID(), QStringLiteral("8201"));
    // OK without touching the dates stores the load date for both ends.
    EXPECT_EQ(lab::G().gstrStartDate, QStringLiteral("12/07/2026"));
    EXPECT_EQ(lab::G().gstrEndDate, QStringLiteral("12/07/2026"));

    // The next report's user presses OK without a look-up: no doctor, not 8201.
    dialogs().onModal(QStringLiteral("lab::frmDoctorDate"), [](QWidget* w) { static_cast<lab::frmDoctorDate*>(w)->cmdDate[0]->click(); });
    platform::showModal(&lab::frmDoctorDate::instance());
    EXPECT_TRUE(lab::frmDoctorDate::DoctorID().isEmpty());

    // Closing the box stores "CANCEL" as the start date, as Cancel does.
    dialogs().onModal(QStringLiteral("lab::frmDoctorDate"), [](QWidget* w) { w->close(); });
    platform::showModal(&lab::frmDoctorDate::instance());
    EXPECT_EQ(lab::G().gstrStartDate, QStringLiteral("CANCEL"));
}

class GridSelectionDialogTest : public ReportOutTest {
protected:
    // Seeds three sections in the order CHEM, HEMA, CMIC; the grid lists them in that order.
    void SetUp() override {
        ReportOutTest::SetUp();
        support::insertRows(conn, QStringLiteral("Build_File.tbCoLabSection"), {QStringLiteral("LabSectionID"), QStringLiteral("LabSection")},
                            {{QStringLiteral("CHEM"), QStringLiteral("CLINICAL CHEMISTRY")},
                             {QStringLiteral("HEMA"), QStringLiteral("HEMATOLOGY")},
                             {QStringLiteral("CMIC"), QStringLiteral("CLINICAL MICROSCOPY")}});
    }
};

// The preset "OLD" shows that moving the selection stores nothing. Down-arrow moves the selection
// from row 0 to row 1, and the dialog stays open with the global untouched. The double-click then
// picks row 1's hidden ID, HEMA.
TEST_F(GridSelectionDialogTest, ListsTheSectionsWithTheIdOutOfSightAndADoubleClickPicksTheId) {
    lab::G().gstrGridSection = QStringLiteral("OLD");
    dialogs().onModal(QStringLiteral("lab::frmGridSelection"), [](QWidget* w) {
        auto& g = static_cast<lab::frmGridSelection&>(*w);
        QTableWidget* grid = g.grdEntries;
        EXPECT_EQ(grid->rowCount(), 3);
        EXPECT_TRUE(grid->isColumnHidden(0));
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Section ID"));
        EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Section"));
        // 3000 twips, converted to pixels as the dialog sizes it.
        EXPECT_EQ(grid->columnWidth(1), modGlobal::TwipsToPixels(3000));
        // Down-arrow moves the selection and picks nothing.
        grid->setFocus();
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(grid, &down);
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_TRUE(g.isVisible());
        EXPECT_EQ(lab::G().gstrGridSection, QStringLiteral("OLD"));
        // Picks the current row's ID from the hidden first column and ends the showing.
        g.grdEntries_DblClick();
    });
    platform::showModal(&lab::frmGridSelection::instance());
    EXPECT_EQ(lab::G().gstrGridSection, QStringLiteral("HEMA"));
}

TEST_F(GridSelectionDialogTest, ClosingWithoutAPickStoresNothing) {
    // A preset value shows that closing leaves the global as it was rather than clearing it.
    lab::G().gstrGridSection = QStringLiteral("CHEM");
    dialogs().onModal(QStringLiteral("lab::frmGridSelection"), [](QWidget* w) { w->close(); });
    platform::showModal(&lab::frmGridSelection::instance());
    EXPECT_EQ(lab::G().gstrGridSection, QStringLiteral("CHEM"));
}

}  // namespace
}  // namespace reportout_test
