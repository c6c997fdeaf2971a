// The launch sequence every report launcher follows: dialog, cancel test, parameters, open,
// sub-reports, preview; read as a user would see the previewed report.
#include "lab/shared/frmDateEntry.h"
#include "lab/shared/frmDoctorDate.h"
#include "lab/shared/frmReportViewer.h"
#include "reportout_fixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace reportout_test {
namespace {

using Kind = platform::RenderedRow::Kind;
using modGlobal::LaunchReport;
using modGlobal::ReportDialog;
using modGlobal::ReportLaunch;

// Each test registers its modal handlers before calling LaunchReport, because the date dialog and
// the viewer are shown modally inside that call and the handlers run there, not afterwards.
class ReportLaunchTest : public ReportOutTest {
protected:
    void SetUp() override {
        ReportOutTest::SetUp();
        // Four exams fall inside 12/01 to 12/07: CHEM 380 + 420.5 = 800.50, HEMA 350 + 385 =
        // 735.00, and 800.50 + 735.00 = 1,535.50 is the grand total the range test expects.
        chargeExam(QStringLiteral("CHEM"), QStringLiteral("C2002L"), QStringLiteral("2004"), 380, QStringLiteral("2026-12-03 07:30:00"));
        chargeExam(QStringLiteral("CHEM"), QStringLiteral("C2002L"), QStringLiteral("2005"), 420.5, QStringLiteral("2026-12-03 07:30:00"));
        chargeExam(QStringLiteral("HEMA"), QStringLiteral("C2001L"), QStringLiteral("1001"), 350, QStringLiteral("2026-12-01 16:00:00"));
        // Charged at 09:00 on 12/07, the range's end day, yet the range test counts it, so the end
        // date includes its whole day.
        chargeExam(QStringLiteral("HEMA"), QStringLiteral("C1002L"), QStringLiteral("1001"), 385, QStringLiteral("2026-12-07 09:00:00"));
        // outside the range
        chargeExam(QStringLiteral("HEMA"), QStringLiteral("C0999L"), QStringLiteral("1001"), 999, QStringLiteral("2026-11-30 23:59:00"));
    }

    // The parameters are a lambda, so the start date, end date and address are read from lab::G()
    // when the launcher calls it, after the date dialog has set them. logbook() is built before
    // the launch and does not set a dialog, so this is the frmDateEntry launch the cancel test
    // answers.
    ReportLaunch logbook() const {
        ReportLaunch l;
        l.dialogTitle = QStringLiteral("Section Logbook");
        l.fileName = QStringLiteral("SectionLogbook.RPT");
        l.database = QStringLiteral("Laboratory");
        l.parameters = [] {
            const auto& g = lab::G();
            return QVariantList{g.gstrStartDate, g.gstrEndDate, g.gstrAddress};
        };
        l.caption = QStringLiteral("Section Logbook");
        return l;
    }

    // Answers the date dialog with a range and OK.
    void answerDates(const QDate& start, const QDate& end) {
        // The dates are captured by value because the handler runs later, inside LaunchReport,
        // after answerDates has returned; references to its parameters would dangle by then.
        // cmdDate[0] is OK and cmdDate[1] is Cancel, as the cancel tests use them.
        dialogs().onModal(QStringLiteral("lab::frmDateEntry"), [=](QWidget* w) {
            auto& d = static_cast<lab::frmDateEntry&>(*w);
            d.dtStart->setDate(start);
            d.dtEnd->setDate(end);
            d.cmdDate[0]->click();
        });
    }

    // Keeps what the viewer showed: every page's rows and the page count.
    void readViewer() {
        // Caption, page count and rows are copied while the viewer is still shown, since every
        // test here finds gobjReport empty after the preview. Pages are numbered from 1 to
        // pageCount.
        dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [this](QWidget* w) {
            auto& viewer = static_cast<lab::frmReportViewer&>(*w);
            caption = viewer.windowTitle();
            auto report = viewer.crViewer1->report();
            pages = report->pageCount();
            rows.clear();
            for (int p = 1; p <= pages; ++p) rows += report->renderedPage(p).rows;
        });
    }

    // Each row of the kind becomes one string: its text if any, then its cells joined by " | ",
    // the two parts joined by " | ". For example, text "Total for CHEM (2 exams)" with cells "",
    // "", "800.50" gives "Total for CHEM (2 exams) |  |  | 800.50". Empty cells still add
    // separators; empty text adds none.
    QStringList texts(Kind kind) const {
        QStringList out;
        for (const auto& r : rows)
            if (r.kind == kind) {
                QStringList parts;
                if (!r.text.isEmpty()) parts << r.text;
                if (!r.cells.isEmpty()) parts << r.cells.join(QStringLiteral(" | "));
                out << parts.join(QStringLiteral(" | "));
            }
        return out;
    }

    // Filled only by readViewer's handler; pages stays 0 and rows empty when no viewer was shown.
    QString caption;
    int pages = 0;
    QVector<platform::RenderedRow> rows;
};

// Cancel leaves the "CANCEL" marker in gstrStartDate. The launch stops before opening anything: no
// viewer, no audit line, no report in the slot.
TEST_F(ReportLaunchTest, ACancelledDialogOpensNothingAndLogsNothing) {
    dialogs().onModal(QStringLiteral("lab::frmDateEntry"), [](QWidget* w) { static_cast<lab::frmDateEntry*>(w)->cmdDate[1]->click(); });
    EXPECT_FALSE(LaunchReport(logbook()));
    EXPECT_EQ(lab::G().gstrStartDate, QStringLiteral("CANCEL"));
    EXPECT_EQ(dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 0);
    EXPECT_TRUE(auditRemarks().isEmpty());
    EXPECT_FALSE(lab::G().gobjReport);
}

// The HEMA details list C1002L before C2001L, although C2001L was charged earlier (12/01 against
// 12/07).
TEST_F(ReportLaunchTest, TheReaderSeesTheRangeTheGroupsTheirTotalsAndTheGrandTotal) {
    answerDates(QDate(2026, 12, 1), QDate(2026, 12, 7));
    readViewer();
    ASSERT_TRUE(LaunchReport(logbook()));

    EXPECT_EQ(caption, QStringLiteral("Section Logbook"));
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(texts(Kind::HeaderLine),
              (QStringList{QStringLiteral("St. Example General Hospital"), QStringLiteral("12 Main Street, Example City"),
                           QStringLiteral("Section Logbook"), QStringLiteral("From 12/01/2026 to 12/07/2026")}));
    EXPECT_EQ(texts(Kind::GroupHeader), (QStringList{QStringLiteral("Section: CHEM"), QStringLiteral("Section: HEMA")}));
    EXPECT_EQ(texts(Kind::Detail),
              (QStringList{QStringLiteral("C2002L | 2004 | 380.00"), QStringLiteral("C2002L | 2005 | 420.50"),
                           QStringLiteral("C1002L | 1001 | 385.00"), QStringLiteral("C2001L | 1001 | 350.00")}));
    EXPECT_EQ(texts(Kind::GroupFooter), (QStringList{QStringLiteral("Total for CHEM (2 exams) |  |  | 800.50"),
                                                     QStringLiteral("Total for HEMA (2 exams) |  |  | 735.00")}));
    EXPECT_EQ(texts(Kind::GrandTotal), (QStringList{QStringLiteral("GRAND TOTAL (4 exams) |  |  | 1,535.50")}));
    // Exactly one audit line, naming the file without a folder.
    EXPECT_EQ(auditRemarks(), QStringList{QStringLiteral("OPENED REPORT SectionLogbook.RPT")});
    // Closing the preview leaves no report in the global slot.
    EXPECT_FALSE(lab::G().gobjReport);
    EXPECT_TRUE(dialogs().messages().empty());
}

// 150 CMIC rows at 10.0 each make 1,500.00, and 1,535.50 + 1,500.00 = 3,035.50 over 4 + 150 = 154
// detail rows. Their reference numbers run C3000L to C3149L, padded to three digits.
TEST_F(ReportLaunchTest, ALongLogbookRunsOverPagesWithItsTotalsOnTheLast) {
    QVector<QVariantList> more;
    for (int i = 0; i < 150; ++i)
        more << QVariantList{QStringLiteral("0010001"), QStringLiteral("2612015"), QStringLiteral("3001"), 10.0,
                             QStringLiteral("C3%1L").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("2026-12-05 10:00:00"),
                             QStringLiteral("CMIC")};
    support::insertRows(conn, QStringLiteral("Laboratory.tbLabMaster"),
                        {QStringLiteral("HospNum"), QStringLiteral("IDNum"), QStringLiteral("ItemID"), QStringLiteral("Amount"),
                         QStringLiteral("RefNum"), QStringLiteral("RequestDate"), QStringLiteral("SectionID")},
                        more);
    answerDates(QDate(2026, 12, 1), QDate(2026, 12, 7));
    readViewer();
    ASSERT_TRUE(LaunchReport(logbook()));
    EXPECT_GT(pages, 1);
    EXPECT_EQ(texts(Kind::Detail).size(), 154);
    EXPECT_TRUE(texts(Kind::GroupFooter).contains(QStringLiteral("Total for CMIC (150 exams) |  |  | 1,500.00")));
    EXPECT_EQ(texts(Kind::GrandTotal), (QStringList{QStringLiteral("GRAND TOTAL (154 exams) |  |  | 3,035.50")}));
    // One page footer on each page, the last one numbered with the page count.
    EXPECT_EQ(texts(Kind::PageFooter).size(), pages);
    EXPECT_EQ(texts(Kind::PageFooter).last(), QStringLiteral("Page %1").arg(pages));
}

// A report is opened first so the slot holds one. The failed launch must clear it rather than let
// the earlier report reach the preview.
TEST_F(ReportLaunchTest, AMissingReportStopsTheLauncherAndNoEarlierReportIsShown) {
    ASSERT_TRUE(modGlobal::OpenCrystalReport(QStringLiteral("x\\FourFields.RPT"), QStringLiteral("Laboratory"), {}));
    answerDates(QDate(2026, 12, 1), QDate(2026, 12, 7));
    ReportLaunch l = logbook();
    l.fileName = QStringLiteral("LRA_Logbook_In.RPT");
    EXPECT_FALSE(LaunchReport(l));
    EXPECT_TRUE(dialogs().lastMessage().prompt.endsWith(QStringLiteral("LRA_Logbook_In.RPT\" is missing or has been deleted.")));
    EXPECT_EQ(dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 0);
    EXPECT_FALSE(lab::G().gobjReport);
}

// With ReportDialog::None no dialog is shown, so no handler is needed for the first launch. A
// sub-report the file lacks ("Readers") makes the launch fail with a message naming it, no viewer
// and an empty slot. The same launch then succeeds with "ReaderFees".
TEST_F(ReportLaunchTest, AFailingSubreportIsSaidAndNothingIsShown) {
    ReportLaunch l;
    l.dialog = ReportDialog::None;
    l.fileName = QStringLiteral("SlipWithFees.RPT");
    l.database = QStringLiteral("Laboratory");
    l.parameters = [] { return QVariantList{QStringLiteral("C2002L")}; };
    l.subreports = {{QStringLiteral("Readers"), [] { return QVariantList{QStringLiteral("C2002L")}; }}};
    EXPECT_FALSE(LaunchReport(l));
    EXPECT_TRUE(dialogs().lastMessage().prompt.contains(QStringLiteral("Readers")));
    EXPECT_EQ(dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 0);
    EXPECT_FALSE(lab::G().gobjReport);

    l.subreports = {{QStringLiteral("ReaderFees"), [] { return QVariantList{QStringLiteral("C2002L")}; }}};
    readViewer();
    EXPECT_TRUE(LaunchReport(l));
    EXPECT_EQ(texts(Kind::SubreportTitle), QStringList{QStringLiteral("Readers' Fees")});
}

// The second launch must not be stopped by the "CANCEL" that the first one left in gstrStartDate.
// After it, gstrStartDate is empty.
TEST_F(ReportLaunchTest, AYearReportAfterACancelledOneOpens) {
    dialogs().onModal(QStringLiteral("lab::frmDateEntry"), [](QWidget* w) { static_cast<lab::frmDateEntry*>(w)->cmdDate[1]->click(); });
    EXPECT_FALSE(LaunchReport(logbook()));

    ReportLaunch year;
    year.dialog = ReportDialog::YearAndDivision;
    year.dialogTitle = QStringLiteral("Annual Statistics");
    year.fileName = QStringLiteral("FourFields.RPT");
    year.database = QStringLiteral("Laboratory");
    year.parameters = [] { return QVariantList{lab::G().gstrReportYear, lab::G().gstrDivision}; };
    QString title;
    dialogs().onModal(QStringLiteral("lab::frmDateEntry"), [&](QWidget* w) {
        auto& d = static_cast<lab::frmDateEntry&>(*w);
        title = d.lblTitle->text();
        // Division index 1 gives "HTM" in the header. The year is not set by the handler, so 2026
        // is the dialog's own starting value.
        d.cboDivision->setCurrentIndex(1);
        d.cmdDate[0]->click();
    });
    readViewer();
    EXPECT_TRUE(LaunchReport(year));
    EXPECT_EQ(title, QStringLiteral("Annual Statistics"));
    EXPECT_TRUE(texts(Kind::HeaderLine).contains(QStringLiteral("1=[2026] 2=[HTM] 3=[] 4=[]")));
    EXPECT_TRUE(lab::G().gstrStartDate.isEmpty());
}

// The doctor lookup finds 8201 in codeSearch's list. Only the start date is set, so the 12/07/2026
// end date is the dialog's own starting value. DoctorID() is read when the launcher calls the
// parameters, after the dialog has closed.
TEST_F(ReportLaunchTest, TheDoctorDialogHandsItsDoctorToTheParameters) {
    codeSearch->doctors = {{QStringLiteral("8201"), QStringLiteral("REYES"), QStringLiteral("JOSE")}};
    ReportLaunch l;
    l.dialog = ReportDialog::DoctorDate;
    l.dialogTitle = QStringLiteral("Doctor's Requests");
    l.fileName = QStringLiteral("FourFields.RPT");
    l.database = QStringLiteral("Laboratory");
    l.parameters = [] { return QVariantList{lab::frmDoctorDate::DoctorID(), lab::G().gstrStartDate, lab::G().gstrEndDate}; };
    dialogs().onModal(QStringLiteral("lab::frmDoctorDate"), [](QWidget* w) {
        auto& d = static_cast<lab::frmDoctorDate&>(*w);
        d.txtDoctorID->setText(QStringLiteral("8201"));
        d.cmdDoctor->click();
        d.dtStart->setDate(QDate(2026, 12, 1));
        d.cmdDate[0]->click();
    });
    readViewer();
    EXPECT_TRUE(LaunchReport(l));
    // On failure, prints every header line so the mismatch can be seen.
    EXPECT_TRUE(texts(Kind::HeaderLine).contains(QStringLiteral("1=[8201] 2=[12/01/2026] 3=[12/07/2026] 4=[]")))
        << texts(Kind::HeaderLine).join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace reportout_test
