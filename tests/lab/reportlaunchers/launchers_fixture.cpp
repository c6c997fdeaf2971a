/*
 * Builds the report-launcher fixture on top of the shell fixture: demo data, a signed-in user
 * holding the financial right, the company globals, a report engine over the program's report
 * folder, the main window and the registered launchers. Every viewer opened during a test is read
 * into `shown` by a modal handler installed at set-up, while the date-dialog and lock helpers
 * install handlers of their own that script a dialog when it opens. The date period runs from 400
 * days before the machine's date up to that date.
 */
#include "launchers_fixture.h"

#include "lab/shared/frmDateEntry.h"
#include "lab/shell/frmStandBy.h"
#include "platform/vb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace launcherstest {

void LaunchersTest::SetUp() {
    // The shell fixture runs first because it creates the conn and platform used below.
    ShellTest::SetUp();
    conn->loadDemoData();
    platform.environment().setProgramFolder(QStringLiteral(LAB_SOURCE_DIR));
    user = signIn({"A", "B", "E", "G", "J", "S"});
    grantFinancialRight(user->code);
    auto& g = lab::G();
    g.gstrCompany = QStringLiteral("St. Example General Hospital");
    g.gstrAddress = QStringLiteral("12 Main Street, Example City");
    g.gstrTitle = QStringLiteral("ST. EXAMPLE GENERAL HOSPITAL, INC.");
    g.reportEngine = std::make_shared<reporting::DefinitionEngine>(conn, modGlobal::ReportsFolder());
    main = &loadMain(false);
    lab::reportlaunchers::registerLaunchers();
    // The demo rows are the year before today (the machine's day).
    end = QDate::currentDate();
    start = end.addDays(-400);
    readViewer();
}

QAction* LaunchersTest::item(const char* name) {
    // EXPECT rather than ASSERT, since gtest's ASSERT macros need a void function; a missing item
    // is reported and nullptr is returned.
    QAction* a = main->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
}

void LaunchersTest::answerDates() {
    platform.dialogs().onModal(QStringLiteral("lab::frmDateEntry"), [this](QWidget* w) {
        auto& d = static_cast<lab::frmDateEntry&>(*w);
        dialogTitle = d.lblTitle->text();
        d.dtStart->setDate(start);
        d.dtEnd->setDate(end);
        // The year frame's semester list, where it is shown: the first semester.
        if (!d.cboSemester->isHidden()) d.cboSemester->setCurrentIndex(0);
        // cmdDate[0] is the OK that closes the dialog with these dates; cancelDates presses
        // cmdDate[1] instead.
        d.cmdDate[0]->click();
    });
}

void LaunchersTest::cancelDates() {
    platform.dialogs().onModal(QStringLiteral("lab::frmDateEntry"), [this](QWidget* w) {
        auto& d = static_cast<lab::frmDateEntry&>(*w);
        dialogTitle = d.lblTitle->text();
        d.cmdDate[1]->click();
    });
}

std::shared_ptr<shelltest::FakeUser> LaunchersTest::adminThenMT01() {
    // The signed-in user is renamed in place, so the grant is repeated for the new code; the
    // returned MT01 shares the same connection but is not signed in until lockAndUnlock offers it.
    user->code = QStringLiteral("ADMIN");
    grantFinancialRight(user->code);
    auto other = std::make_shared<shelltest::FakeUser>();
    other->code = QStringLiteral("MT01");
    other->letters = {QStringLiteral("A")};
    other->connection = conn;
    return other;
}

void LaunchersTest::lockAndUnlock(const std::shared_ptr<shelltest::FakeUser>& unlocking,
                                  const std::function<void(QWidget*)>& whileLocked) {
    // Only the unlocking user is available to the stand-by sign-in; whileLocked runs while the
    // stand-by window is up, before its OK.
    factory->users = {unlocking};
    platform.dialogs().onModal(QStringLiteral("lab::frmStandBy"), [whileLocked](QWidget* standBy) {
        if (whileLocked) whileLocked(standBy);
        static_cast<lab::frmStandBy*>(standBy)->cmdOK_Click();
    });
    main->mnuLock_Click();
}

void LaunchersTest::readViewer() {
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [this](QWidget* w) {
        auto& viewer = static_cast<lab::frmReportViewer&>(*w);
        Shown s;
        s.caption = viewer.windowTitle();
        s.groupTree = viewer.crViewer1->groupTreeVisible();
        auto report = viewer.crViewer1->report();
        s.file = report->fileName();
        s.database = report->database();
        for (int i = 0; i < report->parameterCount(); ++i) s.parameters << report->parameter(i);
        for (const QString& name : report->subreportNames()) {
            platform::Report& sub = report->openSubreport(name);
            QVariantList values;
            for (int i = 0; i < sub.parameterCount(); ++i) values << sub.parameter(i);
            s.subreportParameters.insert(name, values);
        }
        // Pages count from 1; detail rows and subreport titles come from every page, header lines
        // only from the first.
        const int pages = report->pageCount();
        for (int p = 1; p <= pages; ++p)
            for (const auto& row : report->renderedPage(p).rows) {
                s.rows << row;
                using Kind = platform::RenderedRow::Kind;
                if (row.kind == Kind::Detail) ++s.details;
                if (row.kind == Kind::SubreportTitle) s.subreportTitles << row.text;
                if (row.kind == Kind::HeaderLine && p == 1) s.headerLines << row.text;
            }
        shown << s;
    });
}

QStringList LaunchersTest::auditOpened() const {
    return auditRemarks().filter(QStringLiteral("OPENED REPORT "));
}

}  // namespace launcherstest
