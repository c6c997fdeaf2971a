/*
 * Supplies the shell tests' doubles and fixture. The factory hands the program forwarding users
 * drawn from a queue, so tests keep hold of the same FakeUser objects. SetUp resets the globals,
 * opens a fresh database, and installs the factory, the instance lock and a counter that replaces
 * program end; TearDown undoes these and empties both registries. signIn and
 * signInOnTheDemoHospital fill the globals the main window reads. registerEverything turns
 * entryOpens into fake windows and actions, so each opening is recorded in `opened`.
 */
#include "shell_fixture.h"

#include "backends/reporting/ReportEngine.h"
#include "lab/shared/reportout.h"


namespace shelltest {

// The program owns the returned object through a unique_ptr, while the FakeUser behind it stays
// shared, so the test can inspect it after the program drops its copy.
std::unique_ptr<platform::CurrentUser> FakeFactory::createCurrentUser() {
    // The queue's users are shared with the test; the program gets a forwarding object.
    struct Forward : platform::CurrentUser {
        std::shared_ptr<FakeUser> u;
        void setPasswordDeptCode(const QString& c) override { u->setPasswordDeptCode(c); }
        QString PasswordDeptCode() const override { return u->PasswordDeptCode(); }
        void setHwndParentForm(QWidget* p) override { u->setHwndParentForm(p); }
        void ShowMain() override { u->ShowMain(); }
        bool Connected() const override { return u->Connected(); }
        std::shared_ptr<platform::Connection> SQLConnection() const override { return u->SQLConnection(); }
        QString Employeecode() const override { return u->Employeecode(); }
        QString EmployeeName() const override { return u->EmployeeName(); }
        QString Initial() const override { return u->Initial(); }
        QString UserId() const override { return u->UserId(); }
        QString station() const override { return u->station(); }
        QString servername() const override { return u->servername(); }
        bool Have_Rights(const QString& l) const override { return u->Have_Rights(l); }
    };
    auto f = std::make_unique<Forward>();
    // With more than one user queued, the front one is taken and removed. The last one is never
    // removed and is handed out again on every later call.
    f->u = users.size() > 1 ? users.front() : users.back();
    if (users.size() > 1) users.pop_front();
    // Zeroing showMainCalls keeps Connected false until the program itself calls ShowMain.
    f->u->showMainCalls = 0;
    // `created` keeps every user handed out, in order and with repeats.
    created.push_back(f->u);
    return f;
}

// Globals are reset first so nothing leaks from an earlier test. Installing the factory makes
// every component the program creates one of the doubles, and program end only counts up.
void ShellTest::SetUp() {
    lab::resetGlobals();
    conn = support::freshDatabase();
    platform.environment().setUserName(QStringLiteral("labuser"));
    lab::G().components = factory;
    shell::setInstanceLock(lock);
    shell::setProgramEnd([this] { ++programEnds; });
}

// Emptying the registries stops windows and actions registered by one test from answering the
// next. Unsetting the lock and program-end hook detaches this fixture's objects from the shell.
void ShellTest::TearDown() {
    shell::clearWindowRegistry();
    shell::clearActionRegistry();
    shell::setInstanceLock(nullptr);
    shell::setProgramEnd(nullptr);
    lab::resetGlobals();
}

// showMainCalls starts at 1 so the user counts as connected without a log-in. The factory's queue
// holds only this user, so every later createCurrentUser returns it.
std::shared_ptr<FakeUser> ShellTest::signIn(const QSet<QString>& letters, const QString& station) {
    auto user = std::make_shared<FakeUser>();
    user->letters = letters;
    user->stationCode = station;
    user->connection = conn;
    user->showMainCalls = 1;
    auto& g = lab::G();
    g.gobjCurrentUser = user;
    g.gcnnMain = conn;
    g.gobjRights = rights;
    g.gobjCodeSearch = codeSearch;
    factory->users = {user};
    return user;
}

// The demo database replaces conn before signIn, so the user's connection, gcnnMain and the report
// engine all use the demo rows.
void ShellTest::signInOnTheDemoHospital() {
    conn = support::demoDatabase();
    signIn({QStringLiteral("A")});
    lab::G().gstrCompany = QStringLiteral("DEMO GENERAL HOSPITAL");
    lab::G().gstrAddress = QStringLiteral("12 Main Street");
    lab::G().reportEngine = std::make_shared<reporting::DefinitionEngine>(conn, modGlobal::ReportsFolder());
}

// The main window is the shared instance; Form_Load runs before the optional Form_Activate.
frmLABMain& ShellTest::loadMain(bool activate) {
    frmLABMain& w = frmLABMain::instance();
    w.Form_Load();
    if (activate) w.Form_Activate();
    return w;
}

// The remark is the third bound value of each audit call; value() yields an empty string when the
// call has fewer values.
QStringList ShellTest::auditRemarks() const {
    QStringList r;
    for (const auto& c : support::loggedCalls(conn, QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate")))
        r << c.params.value(2).toString();
    return r;
}

// The employee is the first bound value of each audit call, in log order.
QStringList ShellTest::auditEmployees() const {
    QStringList r;
    for (const auto& c : support::loggedCalls(conn, QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate")))
        r << c.params.value(0).toString();
    return r;
}

// Deleting any existing right-12 row first means repeated grants leave one row, whose Active is 1
// or 0.
void ShellTest::grantFinancialRight(const QString& employee, bool active) {
    conn->execNative(QStringLiteral("DELETE FROM Laboratory.tbLabPasswordMain WHERE EmployeeID = ? AND RightCode = 12"),
                     {employee});
    support::insertRow(conn, QStringLiteral("Laboratory.tbLabPasswordMain"),
                       {{QStringLiteral("EmployeeID"), employee},
                        {QStringLiteral("RightCode"), 12},
                        {QStringLiteral("Active"), active ? 1 : 0}});
}

// The map is built once per run. Some entries share a target, such as two opening frmRandomEntry
// and two the same monthly report.
const QMap<QString, QString>& entryOpens() {
    static const QMap<QString, QString> opens = {
        {"0.0", "frmInpatientRequestEntry"},
        {"0.1", "frmOutpatientRequestEntry"},
        {"0.2", "frmAssessmentEntry"},
        {"0.3", "frmPrintCashComm"},
        {"0.4", "frmSearchRequestForm"},
        {"0.5", "frmRandomEntry"},
        {"0.6", "frmRandomEntry"},
        {"1.0", "frmPatientResultInquiry"},
        {"1.1", ""},
        {"1.2", "frmVerification"},
        {"1.3", "frmItemsExams"},
        {"1.4", "frmProcPosted"},
        {"1.5", "frmCancellation"},
        {"1.6", "frmInPatientCensus"},
        {"1.7", "frmChangeSpecimen"},
        {"1.8", "frmWalkInUpdate"},
        {"1.9", "frmCashCancellationRequest"},
        {"1.10", "frmRefund"},
        {"2.0", "frmPatientResultInquiry"},
        {"2.1", "frmResultVerification"},
        {"2.2", "ShowNursingPendingIPD"},
        {"2.3", ""},
        {"3.0", "report:DailyReport.RPT"},
        {"3.1", "report:Monthly_Report.RPT"},
        {"3.2", "report:DailyStatistical.RPT"},
        {"3.3", "report:DoctorsContribution_NoHeading.rpt"},
        {"3.4", "report:Laboratory_Audit.rpt"},
        {"3.5", "report:Lab_PhilHealthLogbook.rpt|3"},
        {"3.6", "report-file:ListExamsLab.rpt"},
        {"3.7", "report:AssessReport.rpt"},
        {"3.8", "report:Monthly_Report.RPT"},
        {"3.9", "report:LabProfileExams.rpt"},
        {"3.10", "frmListAssessment"},
        {"3.11", "report:LabReport_InpatientProcessedRequests.rpt"},
        {"3.12", "report:DOH_Monthly_Report.RPT"},
        {"4.0", "frmBuildLabForms"},
        {"4.1", "frmBuildLabProfile"},
        {"4.2", "frmBuildAntibiotic"},
        {"4.3", "frmBuildSpecimenExam"},
        {"4.4", "frmBuildLabExams"},
        {"4.5", "frmBuildReagentValues"},
        {"4.6", "frmBuildAgeValues"},
        {"4.7", "frmBuildInstrumentValues"},
        {"4.8", "frmBuildLabSection"},
        {"4.9", "frmBuildReagents"},
        {"4.10", "frmBackLogEntry"},
        {"4.11", "frmBuildMedTech"},
        {"4.12", "frmBuildTAT"},
    };
    return opens;
}

void ShellTest::registerEverything() {
    // Targets are deduplicated through a QSet so a name shared by several entries is registered
    // once.
    const QStringList all = entryOpens().values();
    for (const QString& name : QSet<QString>(all.begin(), all.end())) {
        // Names starting with "frm" become fake windows. Other non-empty names, apart from
        // "report-file:", become actions that record their own name.
        if (name.startsWith(QLatin1String("frm"))) {
            registerFakeWindow(name);
        } else if (!name.isEmpty() && !name.startsWith(QLatin1String("report-file:"))) {
            shell::registerAction(name, [this, name] { opened << name; });
        }
    }
}

void ShellTest::registerFakeWindow(const QString& name) {
    // The window map is static, so one FakeWindow per name serves every test. The QPointer turns
    // null if that window is deleted, and a new one is made on the next opening.
    shell::registerWindowFactory(name, [this, name] {
        opened << name;
        static QMap<QString, QPointer<FakeWindow>> windows;
        auto& w = windows[name];
        if (!w) w = new FakeWindow;
        return static_cast<QWidget*>(w.data());
    });
}

}  // namespace shelltest
