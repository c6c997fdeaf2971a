// Opening a report, preparing its sub-reports, and printing or previewing it.
#include "lab/shared/frmReportViewer.h"
#include "reportout_fixture.h"

#include <QPrinterInfo>

namespace reportout_test {
namespace {

using modGlobal::OpenCrystalReport;
using modGlobal::OpenCrystalSubreport;
using modGlobal::ShowCrystalReport;
using Kind = platform::RenderedRow::Kind;

// Returns the text of the header rows on page 1 only; cells are ignored.
QStringList headerLines(platform::Report& report) {
    QStringList out;
    for (const auto& row : report.renderedPage(1).rows)
        if (row.kind == Kind::HeaderLine) out << row.text;
    return out;
}

using ReportOpenTest = ReportOutTest;

// A Windows folder, a Unix folder and no folder all open the same file from the program's Reports
// folder. The lower-case "fourfields.rpt" opens it too, so the name matches without regard to
// case. Each open replaces the report in the slot.
TEST_F(ReportOpenTest, OpensTheFileOfThatNameFromTheReportsFolderWhateverFolderThePathNames) {
    for (const QString& path : {QStringLiteral("C:\\Program Files\\Lab\\FourFields.RPT"), QStringLiteral("/elsewhere/fourfields.rpt"),
                                QStringLiteral("FourFields.rpt")}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(OpenCrystalReport(path, QStringLiteral("Laboratory"), {QStringLiteral("a")}));
        const auto report = lab::G().gobjReport;
        ASSERT_TRUE(report);
        EXPECT_EQ(report->title(), QStringLiteral("Four Fields"));
        EXPECT_EQ(report->documentText(), QStringLiteral("St. Example General Hospital"));
        EXPECT_EQ(headerLines(*report).value(0), QStringLiteral("St. Example General Hospital"));
    }
    EXPECT_TRUE(dialogs().messages().empty());
    // The audit names the file only, never the folder.
    EXPECT_EQ(auditRemarks(), (QStringList{QStringLiteral("OPENED REPORT FourFields.RPT"), QStringLiteral("OPENED REPORT fourfields.rpt"),
                                           QStringLiteral("OPENED REPORT FourFields.rpt")}));
}

// FourFields' second header line shows its four parameter fields. An empty list leaves all four
// blank; three values fill fields 1 to 3; five values fill 1 to 4 and the fifth is dropped. The
// integer 2 shows as "2".
TEST_F(ReportOpenTest, ParameterFieldsTakeTheListInOrderAndNothingBeyondEitherEnd) {
    struct Case {
        QVariantList values;
        QString shown;
    };
    const QVector<Case> cases = {
        {{}, QStringLiteral("1=[] 2=[] 3=[] 4=[]")},
        {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, QStringLiteral("1=[A] 2=[B] 3=[C] 4=[]")},
        {{QStringLiteral("A"), 2, QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")},
         QStringLiteral("1=[A] 2=[2] 3=[C] 4=[D]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\FourFields.RPT"), QStringLiteral("Laboratory"), c.values));
        EXPECT_EQ(headerLines(*lab::G().gobjReport).value(1), c.shown);
    }
    EXPECT_TRUE(dialogs().messages().empty());
}

// A good report is opened first, then the command log is cleared, so the failing open starts with
// a report in the slot.
TEST_F(ReportOpenTest, AMissingFileNamesItsFullPathWritesNoAuditAndLeavesNoReportBehind) {
    ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\FourFields.RPT"), QStringLiteral("Laboratory"), {}));
    conn->clearCommandLog();

    EXPECT_FALSE(OpenCrystalReport(QStringLiteral("C:\\Lab\\DailyReport.RPT"), QStringLiteral("Laboratory"), {}));

    const auto message = dialogs().lastMessage();
    const QString fullPath = QDir::toNativeSeparators(QDir(program.path()).filePath(QStringLiteral("Reports/DailyReport.RPT")));
    // The message names the full native path under the program's Reports folder, not the C:\Lab
    // folder the caller gave.
    EXPECT_EQ(message.prompt, QStringLiteral("\"") + fullPath + QStringLiteral("\" is missing or has been deleted."));
    EXPECT_EQ(message.icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(message.title, QStringLiteral("Laboratory"));
    EXPECT_TRUE(auditRemarks().isEmpty());
    // The earlier report can no longer reach the launcher's print or preview.
    EXPECT_FALSE(lab::G().gobjReport);
    // The failed open also released the earlier report, so preview returns false without a viewer
    // or a second message.
    EXPECT_FALSE(ShowCrystalReport(false, QStringLiteral("Daily Report"), false));
    EXPECT_EQ(dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 0);
    EXPECT_EQ(dialogs().messages().size(), 1u);
}

// "Pharmacy" gets past the file check but fails afterwards. The message names that database, the
// half-opened report is released, and no audit line is written.
TEST_F(ReportOpenTest, AFailureAfterTheFileCheckIsShownAndTheHalfPreparedReportReleased) {
    EXPECT_FALSE(OpenCrystalReport(QStringLiteral("x\\FourFields.RPT"), QStringLiteral("Pharmacy"), {QStringLiteral("A")}));
    EXPECT_TRUE(dialogs().lastMessage().prompt.contains(QStringLiteral("Pharmacy")));
    EXPECT_EQ(dialogs().lastMessage().icon, platform::MsgIcon::Exclamation);
    EXPECT_FALSE(lab::G().gobjReport);
    EXPECT_TRUE(auditRemarks().isEmpty());
}

// "BILLING" in capitals still reads Billing.tbBillDailyBill. The same report opened against
// "Laboratory" fails later in this file.
TEST_F(ReportOpenTest, TheDatabaseNameDecidesWhichDatabaseTheTablesAreReadFrom) {
    support::insertRow(conn, QStringLiteral("Billing.tbBillDailyBill"),
                       {{QStringLiteral("HospNum"), QStringLiteral("0010001")}, {QStringLiteral("IDNum"), QStringLiteral("2612015")},
                        {QStringLiteral("TransDate"), QStringLiteral("2026-12-07 08:00:00")}, {QStringLiteral("RevenueID"), QStringLiteral("LB")},
                        {QStringLiteral("ItemID"), QStringLiteral("1001")}, {QStringLiteral("Quantity"), 1},
                        {QStringLiteral("RefNum"), QStringLiteral("C2001L")}, {QStringLiteral("Amount"), 350.0}});
    ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\BillCharges.RPT"), QStringLiteral("BILLING"), {QStringLiteral("C2001L")}));
    const QString page = lab::G().gobjReport->renderedText(1);
    EXPECT_TRUE(page.contains(QStringLiteral("C2001L | 1001 | 350.00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("TOTAL |  |  | 350.00"))) << page.toStdString();
}

// The sub-report is found under the lower-case "readerfees", and it keeps the database name
// exactly as given ("LABORATORY"). It also takes the same hospital name as the main report.
TEST_F(ReportOpenTest, ASubreportTakesTheHospitalNameDatabaseAndItsOwnParameters) {
    chargeExam(QStringLiteral("HIST"), QStringLiteral("C1001L"), QStringLiteral("6001"), 1980, QStringLiteral("2026-12-01 08:00:00"),
               QStringLiteral("0010005"), 600);
    ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\SlipWithFees.RPT"), QStringLiteral("Laboratory"), {QStringLiteral("C1001L")}));
    OpenCrystalSubreport(QStringLiteral("readerfees"), QStringLiteral("LABORATORY"), {QStringLiteral("C1001L")});
    auto& sub = lab::G().gobjReport->openSubreport(QStringLiteral("ReaderFees"));
    EXPECT_EQ(sub.documentText(), QStringLiteral("St. Example General Hospital"));
    EXPECT_EQ(sub.database(), QStringLiteral("LABORATORY"));
    const QString page = lab::G().gobjReport->renderedText(1);
    EXPECT_TRUE(page.contains(QStringLiteral("8102 | 600.00"))) << page.toStdString();

    // An unknown sub-report goes to the caller; so does a sub-report without an open report.
    EXPECT_THROW(OpenCrystalSubreport(QStringLiteral("Nothing"), QStringLiteral("Laboratory"), {}), platform::ReportError);
    lab::G().gobjReport.reset();
    EXPECT_THROW(OpenCrystalSubreport(QStringLiteral("ReaderFees"), QStringLiteral("Laboratory"), {}), platform::ReportError);
}

using ReportShowTest = ReportOutTest;

// Inside the handler, the viewer holds the very report in the slot, at zoom 1, with its group tree
// shown, on page 1. Closing it through mnuExit_Click lets ShowCrystalReport return true and
// empties the slot.
TEST_F(ReportShowTest, PreviewShowsTheReportInAViewerWithTheCaptionAndReleasesItOnClose) {
    ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\FourFields.RPT"), QStringLiteral("Laboratory"), {QStringLiteral("A")}));
    bool seen = false;
    dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* w) {
        auto* viewer = static_cast<lab::frmReportViewer*>(w);
        seen = true;
        EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Four Fields Report"));
        EXPECT_EQ(viewer->crViewer1->report(), lab::G().gobjReport);
        EXPECT_EQ(viewer->crViewer1->zoom(), 1);
        EXPECT_TRUE(viewer->crViewer1->groupTreeVisible());
        EXPECT_EQ(viewer->crViewer1->currentPage(), 1);
        viewer->mnuExit_Click();
    });
    EXPECT_TRUE(ShowCrystalReport(true, QStringLiteral("Four Fields Report"), false));
    EXPECT_TRUE(seen);
    EXPECT_FALSE(lab::G().gobjReport);
    EXPECT_TRUE(dialogs().messages().empty());
}

// With an empty slot, preview (false) and direct print (true) both return false and show nothing.
TEST_F(ReportShowTest, WithNoCurrentReportTheViewerIsNeverShownAndNothingIsSaid) {
    EXPECT_FALSE(ShowCrystalReport(false, QStringLiteral("Anything"), false));
    EXPECT_FALSE(ShowCrystalReport(false, QStringLiteral("Anything"), true));
    EXPECT_EQ(dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 0);
    EXPECT_TRUE(dialogs().messages().empty());
}

// The viewer shows while it reads the first page; a data command that fails there is said, and the
// window closes with nothing shown.
TEST_F(ReportShowTest, AFailingDataCommandIsShownAndTheReportReleased) {
    // The charges table lives in Billing: pointed at the laboratory's database the command fails.
    ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\BillCharges.RPT"), QStringLiteral("Laboratory"), {QStringLiteral("C2001L")}));
    // The handler finds the viewer already hidden. The failing command ran while the viewer was
    // being shown, and the window closed before it could be used.
    bool openAfterTheMessage = true;
    dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* w) { openAfterTheMessage = w->isVisible(); });
    EXPECT_FALSE(ShowCrystalReport(false, QStringLiteral("Charges"), false));
    EXPECT_FALSE(openAfterTheMessage);
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().lastMessage().prompt.contains(QStringLiteral("tbBillDailyBill"), Qt::CaseInsensitive))
        << dialogs().lastMessage().prompt.toStdString();
    EXPECT_FALSE(lab::G().gobjReport);

    // A parameter the data command needs but the launcher did not give is reported the same way.
    dialogs().clearMessages();
    // Billing is the right database here, but an empty parameter list leaves RefNum unset. The
    // message names RefNum and the report is released.
    ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\BillCharges.RPT"), QStringLiteral("Billing"), {}));
    EXPECT_FALSE(ShowCrystalReport(false, QStringLiteral("Charges"), false));
    EXPECT_TRUE(dialogs().shown(QStringLiteral("RefNum")));
    EXPECT_FALSE(lab::G().gobjReport);
}

// Without a printer a direct print-out is not lost: the user is told, and it is shown in the viewer,
// from where it can be printed later or exported.
TEST_F(ReportShowTest, ADirectPrintWithoutAPrinterIsShownInTheViewerInstead) {
    // Runs only on a workstation with no default printer.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this workstation has a default printer";
    ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\FourFields.RPT"), QStringLiteral("Laboratory"), {}));
    EXPECT_TRUE(ShowCrystalReport(false, QStringLiteral("Four Fields"), true));
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().lastMessage().prompt.startsWith(QStringLiteral("No default printer is set up on this workstation.")));
    EXPECT_TRUE(dialogs().lastMessage().prompt.contains(QStringLiteral("shown on screen instead")));
    // The only modal window is the viewer shown in place of the print-out.
    EXPECT_EQ(dialogs().modalWindows().size(), 1);
}


// The "OPENED REPORT" line of a report that could not be written is said once, naming the report as
// the user sees it named next: by the caption of the window that shows it; by the report's own title
// when it goes another way first (a sub-report that cannot be opened, another report opened before
// it was shown). Never by its file name.
TEST_F(ReportShowTest, ALostOpenedLineNamesTheReportAsItsWindowDoes) {
    // The error the failed audit command gives. lost(name) builds the single message expected for
    // a report shown under that name.
    const QString busy = QStringLiteral("database is locked. Another workstation is saving to the database and has held it "
                                        "for longer than the command may wait: wait a moment, then try again.");
    const auto lost = [&](const QString& name) {
        return QStringLiteral("The report \"%1\" is opened. Its line in the audit trail could not be written.\n\nThe "
                              "database said: %2\n\nIf it happens again, call the system administrator.")
            .arg(name, busy);
    };
    // Where the opening's line stands among its commands.
    conn->clearCommandLog();
    ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\FourFields.RPT"), QStringLiteral("Laboratory"), {}));
    // Finds the 1-based position of the spBuild_LogUserUpdate call among the opening's commands;
    // the last match wins. failCommand then fails that same command in each case below.
    int line = 0;
    for (int i = 0; i < conn->commandLog().size(); ++i)
        if (conn->commandLog()[i].text.contains(QStringLiteral("spBuild_LogUserUpdate"), Qt::CaseInsensitive)) line = i + 1;
    ASSERT_GT(line, 0);
    lab::G().gobjReport.reset();

    struct Case {
        const char* road;
        std::function<void()> after;  // what follows the opening
        QString named;
    };
    // Stays -1 when the viewer is never shown. Otherwise it holds how many messages had already
    // been said when the viewer appeared, and the handler closes the viewer at once.
    int shownWithSaid = -1;  // the messages said when the viewer showed
    dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* w) {
        shownWithSaid = int(dialogs().messages().size());
        w->close();
    });
    const QVector<Case> cases = {
        {"shown in the viewer", [] { ShowCrystalReport(false, QStringLiteral("Exam Price Preview"), false); },
         QStringLiteral("Exam Price Preview")},
        {"a sub-report that cannot be opened",
         [] { EXPECT_THROW(OpenCrystalSubreport(QStringLiteral("NoSuchPart"), QStringLiteral("Laboratory"), {}), platform::ReportError); },
         QStringLiteral("Four Fields")},
        {"another report opened before it was shown",
         [] { ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\FourFields.RPT"), QStringLiteral("Laboratory"), {})); },
         QStringLiteral("Four Fields")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        dialogs().clearMessages();
        shownWithSaid = -1;
        conn->clearCommandLog();
        conn->failCommand(line, busy);
        // The opening still succeeds although its audit command fails. What follows decides which
        // name the message uses.
        ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\FourFields.RPT"), QStringLiteral("Laboratory"), {}));
        c.after();
        EXPECT_EQ(dialogs().prompts(), QStringList{lost(c.named)});
        // Only the viewer case shows a window. A count of 1 there means the message came before
        // the viewer.
        if (shownWithSaid >= 0) {
            EXPECT_EQ(shownWithSaid, 1);  // said before the window shows
        }
        // The slot is emptied before the next opening, so nothing remains of this case's report
        // when it runs.
        lab::G().gobjReport.reset();
        // Said once: nothing of it is said again.
        ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\FourFields.RPT"), QStringLiteral("Laboratory"), {}));
        // The next opening adds no prompt, so the lost line's message was said once.
        EXPECT_EQ(dialogs().prompts().size(), 1);
        lab::G().gobjReport.reset();
    }
}

}  // namespace
}  // namespace reportout_test
