// Opening the slowest windows on the demo hospital (the ward communication window, the result entry
// hand-off and the result entry worklist), as a user meets them the first time: the window
// is made, loaded for a patient or a request, shown and painted. Beside each, a bare window of the
// same widgets (the same Qt classes, nested and placed alike, without data or queries), so that what
// the window's own loading adds stays in view. A window should open in well under half a second.
//
// The two slowest steps of a day, timed from the OK that starts them: the sign-in (OK in the log-in
// window to the main window shown and painted) and the rights prompt in front of the late charges
// (its OK to "Posting of Late Charges" shown and painted). Both check a password, whose hash is
// meant to be slow: one check alone is measured beside them, and a bare window of each window's
// widgets. The demo hospital lives in a data folder and the settings in files, as the program keeps
// them, so that what a sign-in writes costs what it costs there.
//
// A long listing with its window shown: User Logs searching a period of 10,000 and of 300,000 lines,
// to its first page listed and painted, beside bare SQLite stepping the same statement for the same
// page into a bare list of the same columns, in the same run. The list is fed a page at a time as it
// is shown: the time to the first lines and the growth of resident memory should not grow with the
// period (300,000 lines within a few MiB of 10,000's). And its Print over the 300,000 lines, from the
// press to the report shown, with and without another workstation's save after the Search (the two
// should take the same time), beside bare SQLite staging the same lines.
#include "app/windows.h"
#include "backends/components/passwords.h"
#include "backends/components/stand_in_components.h"
#include "backends/localdb/localdb.h"
#include "backends/qtui/qt_registry.h"
#include "backends/reporting/ReportEngine.h"
#include "lab/communications/frmCommunication.h"
#include "lab/latecharges/frmReceivableEntry.h"
#include "lab/results/frmRandomEntry.h"
#include "lab/results/frmResultEntry.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "lab/shell/frmLABMain.h"
#include "lab/shell/frmSplash.h"
#include "lab/shell/admin/frmUserLogs.h"
#include "lab/shell/modShell.h"
#include "backends/qtui/process_environment.h"
#include "platform/dialogs.h"
#include "platform/cursor_model.h"
#include "platform/settings.h"

#include "bench_memory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>

#include <sqlite3.h>

namespace {

// Lets the window lay itself out and paint, as the event loop does before the user sees it.
void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The password every demo user signs in with here.
const QString kPassword = QStringLiteral("bench-Passw0rd");

// The signed-in medical technologist of the demo hospital (or, where a bench says so, another user).
class BenchUser : public platform::CurrentUser {
public:
    std::shared_ptr<platform::Connection> connection;
    QString code = QStringLiteral("MT01");
    void setPasswordDeptCode(const QString& code) override { m_dept = code; }
    QString PasswordDeptCode() const override { return m_dept; }
    void setHwndParentForm(QWidget*) override {}
    void ShowMain() override {}
    bool Connected() const override { return connection != nullptr; }
    std::shared_ptr<platform::Connection> SQLConnection() const override { return connection; }
    QString Employeecode() const override { return code; }
    QString EmployeeName() const override { return QStringLiteral("TEODORO S. VILLARAN"); }
    QString Initial() const override { return QStringLiteral("TV"); }
    QString UserId() const override { return QStringLiteral("labuser"); }
    QString station() const override { return QStringLiteral("3"); }
    QString servername() const override { return QStringLiteral("(local)"); }
    bool Have_Rights(const QString&) const override { return true; }

private:
    QString m_dept;
};

// Every message a window would put up is answered at once; a window shown modally is handed to the
// handler of its class, where a bench set one, and otherwise returns at once.
class AnsweringDialogs : public platform::Dialogs {
public:
    std::map<QString, std::function<int(QWidget*)>> handlers;
    platform::MsgResult message(const platform::MessageRequest& request) override {
        return platform::defaultAnswer(request.buttons, request.defaultButton);
    }
    int showModal(QWidget* w) override {
        const auto it = handlers.find(QString::fromLatin1(w->metaObject()->className()));
        return it == handlers.end() ? 0 : it->second(w);
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString inputText(QWidget*, const QString&, const QString&, const QString&, bool, bool* ok) override {
        if (ok) *ok = false;
        return {};
    }
};

// The program's state after a sign-in on the demo hospital, made once for the run: the databases
// in a data folder and the workstation's settings in files, as the program keeps them, and every
// window registered as the program registers them. The demo users' passwords are hashed at the
// program's own cost, as the first start hashes them.
struct Hospital {
    AnsweringDialogs dialogs;
    QTemporaryDir folder;
    qtui::QtRegistry registry{folder.filePath(QStringLiteral("registry"))};
    qtui::ProcessEnvironment environment;
    std::shared_ptr<localdb::LocalConnection> conn =
        localdb::LocalConnection::open(localdb::Options{folder.filePath(QStringLiteral("data"))});
    std::shared_ptr<BenchUser> user = std::make_shared<BenchUser>();

    Hospital() {
        platform::setDialogs(&dialogs);
        platform::setRegistry(&registry);
        platform::setEnvironment(&environment);
        conn->loadDemoData([this] { components::setPasswordForAll(*conn, kPassword, QStringLiteral("ADMIN")); });
        conn->setClock(QDateTime(QDate(2026, 12, 7), QTime(9, 30)));
        auto components = std::make_shared<components::StandInComponents>(conn, QStringLiteral("(local)"));
        auto& g = lab::G();
        g.components = components;
        signInBenchUser();
        g.gstrDeptCode = QStringLiteral("LB");
        g.gobjCodeSearch = std::shared_ptr<platform::CodeSearch>(components->createCodeSearch());
        g.gobjCodeSearch->setConnection(conn);
        g.gobjLabSearch = std::shared_ptr<platform::LabCodeSearch>(components->createLabCodeSearch());
        g.gobjLabSearch->setConnection(conn);
        g.gobjRights = components->createRightsPrompt();
        g.reportEngine = std::make_shared<reporting::DefinitionEngine>(conn, modGlobal::ReportsFolder());
        app::registerLaboratoryWindows();
        // The main window is up before any of these opens: what the first window of the process
        // pays (the font database, the style) is paid here, as it is at the sign-in.
        QDialog desk;
        desk.resize(1024, 740);
        auto* table = new QTableWidget(3, 3, &desk);
        table->setGeometry(10, 10, 400, 200);
        (new QLabel(QStringLiteral("Data Entry"), &desk))->move(10, 220);
        (new QLineEdit(&desk))->move(10, 250);
        (new QPushButton(QStringLiteral("OK"), &desk))->move(10, 280);
        desk.show();
        settle();
    }

    // The bench's own user again, after a bench that signed somebody in through the log-in.
    void signInBenchUser() {
        auto& g = lab::G();
        user->connection = conn;
        user->code = QStringLiteral("MT01");
        g.gobjCurrentUser = user;
        g.gcnnMain = conn;
    }
};

Hospital* g_hospital = nullptr;

Hospital& hospital() {
    if (!g_hospital) g_hospital = new Hospital;
    return *g_hospital;
}

// Types into a box of a window and presses one of its buttons, as a user would.
void type(QWidget* w, const char* box, const QString& text) {
    if (auto* edit = w->findChild<QLineEdit*>(QString::fromLatin1(box))) edit->setText(text);
}
void press(QWidget* w, const char* button) {
    if (auto* b = w->findChild<QPushButton*>(QString::fromLatin1(button))) b->click();
}


// A fresh widget of the standard Qt class nearest to `w`'s, or nullptr for a class with no such kin.
QWidget* bareKin(const QWidget* w, QWidget* parent) {
    if (qobject_cast<const QTableWidget*>(w)) {
        auto* t = new QTableWidget(parent);
        const auto* src = static_cast<const QTableWidget*>(w);
        t->setColumnCount(src->columnCount());
        return t;
    }
    if (qobject_cast<const QPushButton*>(w)) return new QPushButton(static_cast<const QPushButton*>(w)->text(), parent);
    if (qobject_cast<const QToolButton*>(w)) return new QToolButton(parent);
    if (qobject_cast<const QCheckBox*>(w)) return new QCheckBox(static_cast<const QCheckBox*>(w)->text(), parent);
    if (qobject_cast<const QRadioButton*>(w)) return new QRadioButton(static_cast<const QRadioButton*>(w)->text(), parent);
    if (qobject_cast<const QComboBox*>(w)) return new QComboBox(parent);
    if (qobject_cast<const QLineEdit*>(w)) return new QLineEdit(parent);
    if (qobject_cast<const QTextEdit*>(w)) return new QTextEdit(parent);
    if (qobject_cast<const QTabWidget*>(w)) return new QTabWidget(parent);
    if (qobject_cast<const QGroupBox*>(w)) return new QGroupBox(static_cast<const QGroupBox*>(w)->title(), parent);
    if (qobject_cast<const QLabel*>(w)) return new QLabel(static_cast<const QLabel*>(w)->text(), parent);
    if (w->metaObject() == &QWidget::staticMetaObject || w->metaObject() == &QFrame::staticMetaObject)
        return new QWidget(parent);
    return nullptr;
}

// Copies the shown widget tree of `source` under `target`: same classes' kin, same places and sizes.
// The inner widgets of a composite widget (a table's scroll bars, a combo box's list) come with their kin.
void copyTree(const QWidget* source, QWidget* target) {
    for (QObject* child : source->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || w->isHidden()) continue;
        QWidget* kin = bareKin(w, target);
        if (!kin) {
            // A widget of the program's own: its kin is a plain widget holding kin of its parts.
            kin = new QWidget(target);
        }
        kin->setGeometry(w->geometry());
        const bool composite = qobject_cast<const QTableWidget*>(w) || qobject_cast<const QComboBox*>(w) ||
                               qobject_cast<const QTabWidget*>(w) || qobject_cast<const QTextEdit*>(w) ||
                               qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractButton*>(w);
        if (!composite) copyTree(w, kin);
    }
}

// One window opened per iteration, then closed and deleted off the clock.
void openEach(benchmark::State& state, const std::function<QWidget*()>& open, const std::function<void()>& release) {
    hospital();
    for (auto _ : state) {
        QWidget* w = open();
        w->show();
        settle();
        state.PauseTiming();
        w->hide();
        release();
        settle();
        state.ResumeTiming();
    }
}

// The bare window of the same widgets as the window `open` makes, opened per iteration.
void openBare(benchmark::State& state, const std::function<QWidget*()>& open, const std::function<void()>& release) {
    hospital();
    QWidget* model = open();
    model->show();
    settle();
    const QSize size = model->size();
    // The model stays as it is until the copies are made.
    auto copy = [&] {
        auto* bare = new QDialog;
        bare->resize(size);
        copyTree(model, bare);
        return bare;
    };
    int widgets = 0;
    {
        std::unique_ptr<QWidget> once(copy());
        widgets = int(once->findChildren<QWidget*>().size());
    }
    // Kept shown meanwhile would paint it on every iteration; hidden, its tree stays to copy from.
    model->hide();
    for (auto _ : state) {
        QWidget* bare = copy();
        bare->show();
        settle();
        state.PauseTiming();
        delete bare;
        settle();
        state.ResumeTiming();
    }
    release();
    state.counters["widgets"] = widgets;
}

QWidget* openCommunication() {
    QWidget* window = shell::windowInstance(QStringLiteral("frmCommunication"));
    shell::setWindowProperty(window, "IdNum", QStringLiteral("2612015"));
    shell::setWindowProperty(window, "DoctorID", QStringLiteral("8201"));
    shell::setWindowProperty(window, "PatientType", QStringLiteral("I"));
    shell::setWindowProperty(window, "RequestingNurse", QStringLiteral("JOCELYN ROBLES, RN"));
    shell::setWindowProperty(window, "RequestDepartmentID", QStringLiteral("MED"));
    static_cast<lab::frmCommunication*>(window)->Form_Load();
    return window;
}
void releaseCommunication() { lab::releaseWindow<lab::frmCommunication>(); }

QString aRequestNumber() {
    platform::Recordset rs = hospital().conn->queryNative(
        QStringLiteral("SELECT lb.RequestNum FROM Laboratory.tbLabLogBook lb JOIN Laboratory.tbLabMaster lm "
                       "ON lm.LabMasterID = lb.LabMasterID WHERE lm.RefNum = 'C7201L' ORDER BY lb.RequestNum"));
    return rs.eof() ? QString() : rs.text(0);
}

QWidget* openResultEntry() {
    static const QString number = aRequestNumber();
    lab::frmResultEntry& w = lab::frmResultEntry::instance();
    w.setRequestNum(number);
    w.setEditMode(false);
    w.setEntryMode(1);
    w.Form_Load();
    return &w;
}
void releaseResultEntry() {
    if (lab::windowExists<lab::frmResultEntry>()) lab::frmResultEntry::instance().Form_Unload();
    lab::releaseWindow<lab::frmResultEntry>();
}

// The worklist that the menu's result entry (per exam) opens, loading its list as it shows.
QWidget* openWorklist() {
    lab::frmRandomEntry& w = lab::frmRandomEntry::instance();
    w.setSectionID(QStringLiteral("HEMA"));
    w.setMode(1);
    w.setSectionHeading(QStringLiteral("HEMATOLOGY    "));
    return &w;
}
void releaseWorklist() { lab::releaseWindow<lab::frmRandomEntry>(); }

// ---- the sign-in and the rights prompt, from their OK

// The user's OK in a log-in or rights prompt window: the clock starts as the user lets go of OK.
std::function<int(QWidget*)> signInWith(const QString& user, QElapsedTimer& clock) {
    return [user, &clock](QWidget* w) {
        type(w, "txtUserID", user);
        type(w, "txtPassword", kPassword);
        clock.start();
        press(w, "cmdOK");
        return static_cast<QDialog*>(w)->result();
    };
}

void closeMainWindow() {
    if (!lab::windowExists<lab::frmLABMain>()) return;
    lab::frmLABMain::instance().hide();
    lab::releaseWindow<lab::frmLABMain>();
    settle();
}

// The administrator signs in through the log-in window: the password check, the start window's
// steps (hospital information, components, the audit line) and the main window loaded, activated,
// shown and painted.
void BM_LogOnToMainWindow(benchmark::State& state) {
    Hospital& h = hospital();
    closeMainWindow();
    QElapsedTimer clock;
    h.dialogs.handlers[QStringLiteral("components::frmLogin")] = signInWith(QStringLiteral("ADMIN"), clock);
    for (auto _ : state) {
        lab::frmSplash splash;
        if (!splash.Start() || !lab::windowExists<lab::frmLABMain>()) {
            state.SkipWithError("the sign-in did not open the main window");
            break;
        }
        settle();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        closeMainWindow();
    }
    h.dialogs.handlers.erase(QStringLiteral("components::frmLogin"));
    h.signInBenchUser();
}

// Signed in as the administrator, who passes the prompt himself: the menu's "Receivable Entry",
// the prompt's OK, the password and right check, and the window made, loaded, shown and painted.
void BM_RightsPromptToLateCharges(benchmark::State& state) {
    Hospital& h = hospital();
    h.user->code = QStringLiteral("ADMIN");
    lab::frmLABMain& main = lab::frmLABMain::instance();
    main.show();
    settle();
    QAction* item = main.findChild<QAction*>(QStringLiteral("mFM_ReceivableEntry"));
    QElapsedTimer clock;
    qint64 opened = -1;
    h.dialogs.handlers[QStringLiteral("components::frmRightsPrompt")] = signInWith(QStringLiteral("ADMIN"), clock);
    h.dialogs.handlers[QStringLiteral("lab::frmReceivableEntry")] = [&](QWidget* w) {
        w->show();
        settle();
        opened = clock.nsecsElapsed();
        w->hide();
        return 0;
    };
    for (auto _ : state) {
        opened = -1;
        if (item) item->trigger();
        if (opened < 0) {
            state.SkipWithError("the prompt did not open the late charges");
            break;
        }
        state.SetIterationTime(double(opened) / 1e9);
        lab::releaseWindow<lab::frmReceivableEntry>();
        settle();
    }
    h.dialogs.handlers.erase(QStringLiteral("components::frmRightsPrompt"));
    h.dialogs.handlers.erase(QStringLiteral("lab::frmReceivableEntry"));
    closeMainWindow();
    h.signInBenchUser();
}

// The part of both that is meant to be slow: one check of a typed password against its hash.
void BM_PasswordCheck(benchmark::State& state) {
    Hospital& h = hospital();
    for (auto _ : state) benchmark::DoNotOptimize(components::checkLogin(*h.conn, QStringLiteral("ADMIN"), kPassword));
}

QWidget* openMainWindow() {
    lab::frmLABMain& w = lab::frmLABMain::instance();
    return &w;
}
QWidget* openLateCharges() {
    QWidget* w = shell::windowInstance(QStringLiteral("frmReceivableEntry"));
    return w;
}
void releaseLateCharges() { lab::releaseWindow<lab::frmReceivableEntry>(); }

// ---- a long listing with its window shown

// Periods of the user-action log as File > User Logs lists them: 10,000 lines (a busy laboratory
// writes as many in a few days) on 5 December, and 300,000 (a month of a large hospital's) from
// 1 October on, each line eight seconds after the one before; the demo hospital's own lines besides.
const QString kLogRemark = QStringLiteral("BENCH LINE");

struct LogPeriod {
    QDate from, to;
};

LogPeriod logPeriod(int lines) {
    static std::map<int, LogPeriod> added;
    if (const auto it = added.find(lines); it != added.end()) return it->second;
    const QDateTime start(lines <= 10000 ? QDate(2026, 12, 5) : QDate(2026, 10, 1), QTime(0, 0));
    hospital().conn->execNative(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) "
                       "INSERT INTO Build_File.tbBuild_LogUserUpdate (TransDate, UserId, Department, Remarks, HostName) "
                       "SELECT datetime(?2, '+' || (i * 8) || ' seconds'), 'MT01', 'LB', ?3 || ' ' || i, 'LAB-PC03' FROM n"),
        {lines, start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), kLogRemark});
    const LogPeriod period{start.date(), start.addSecs(qint64(lines - 1) * 8).date()};
    return added[lines] = period;
}

// User Logs shown, its search set to the benchmark's lines over `period`.
lab::frmUserLogs& userLogsOver(const LogPeriod& period) {
    lab::frmUserLogs& w = lab::frmUserLogs::instance();
    w.show();
    settle();
    w.txtSearch->setText(kLogRemark);
    w.dtStartDate->setDate(period.from);
    w.DTEndDate->setDate(period.to);
    return w;
}

// Search in User Logs, shown, over a period of state.range(0) lines, to the first page listed (the
// newest line first) and painted.
void BM_ListUserLogs(benchmark::State& state) {
    hospital();
    const int lines = int(state.range(0));
    lab::frmUserLogs& w = userLogsOver(logPeriod(lines));
    const QString newest = kLogRemark + QStringLiteral(" %1").arg(lines - 1);
    double grown = 0;
    for (auto _ : state) {
        const double before = bench::residentMiB();
        w.cmdSearch->click();
        settle();
        grown = std::max(grown, bench::residentMiB() - before);
        if (w.lvwLogs->topLevelItemCount() == 0 || w.lvwLogs->topLevelItem(0)->text(2) != newest) {
            state.SkipWithError("User Logs did not list the period's newest line first");
            break;
        }
    }
    state.counters["listed"] = w.lvwLogs->topLevelItemCount();
    state.counters["rss_growth_MiB"] = grown;
    w.hide();
    lab::releaseWindow<lab::frmUserLogs>();
    settle();
}

// The hospital's database file on bare SQLite, with the values a log search over a period binds
// (?1 and ?2 the period's first and last moments, ?3 the remark's pattern). Null, with the benchmark
// told, when the file did not open.
struct BareLogs {
    sqlite3* db = nullptr;
    QByteArray from, to, like;
    BareLogs() = default;
    BareLogs(const BareLogs&) = delete;
    BareLogs& operator=(const BareLogs&) = delete;
    ~BareLogs() { sqlite3_close(db); }
    void bind(sqlite3_stmt* st) const {
        sqlite3_bind_text(st, 1, from.constData(), int(from.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, to.constData(), int(to.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 3, like.constData(), int(like.size()), SQLITE_STATIC);
    }
};

std::unique_ptr<BareLogs> openBareLogs(benchmark::State& state, int lines, int flags) {
    Hospital& h = hospital();
    const LogPeriod period = logPeriod(lines);
    auto logs = std::make_unique<BareLogs>();
    const QByteArray file = QDir(h.folder.filePath(QStringLiteral("data"))).filePath(QStringLiteral("Hospital.db")).toUtf8();
    if (sqlite3_open_v2(file.constData(), &logs->db, flags, nullptr) != SQLITE_OK) {
        state.SkipWithError("the hospital's database file did not open");
        return nullptr;
    }
    logs->from = period.from.toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
    logs->to = period.to.toString(QStringLiteral("yyyy-MM-dd 23:59:59")).toUtf8();
    logs->like = (QStringLiteral("%") + kLogRemark + QStringLiteral("%")).toUtf8();
    return logs;
}

// The same search on bare SQLite, on the same database file: the window's statement (the acting
// employee's name left out) prepared, bound and stepped for one page, each line's texts put in a
// bare list of the same columns, shown and painted.
void BM_BareLogList(benchmark::State& state) {
    const std::unique_ptr<BareLogs> logs = openBareLogs(state, int(state.range(0)), SQLITE_OPEN_READONLY);
    if (!logs) return;
    const char* sql =
        "SELECT TransDate, UserId, Remarks, HostName FROM \"Build_File.tbBuild_LogUserUpdate\" "
        "WHERE Department = 'LB' AND TransDate BETWEEN ?1 AND ?2 AND Remarks LIKE ?3 ORDER BY TransDate DESC";
    QTreeWidget list;
    list.setRootIsDecorated(false);
    list.setHeaderLabels({QStringLiteral("Date"), QStringLiteral("User Id"), QStringLiteral("Remarks"),
                          QStringLiteral("Host Name"), QStringLiteral("User Name")});
    list.setColumnWidth(0, 175);
    list.setColumnWidth(1, 80);
    list.setColumnWidth(2, 300);
    list.setColumnWidth(3, 100);
    list.resize(860, 300);
    list.show();
    settle();
    const auto text = [](sqlite3_stmt* st, int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
    };
    double grown = 0;
    for (auto _ : state) {
        const double before = bench::residentMiB();
        list.clear();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(logs->db, sql, -1, &st, nullptr);
        logs->bind(st);
        for (int n = 0; n < platform::CursorModel::kBatch && sqlite3_step(st) == SQLITE_ROW; ++n) {
            auto* item = new QTreeWidgetItem(&list);
            for (int c = 0; c < 4; ++c) item->setText(c, text(st, c));
            item->setText(4, QStringLiteral("TEODORO VILLARAN"));
        }
        sqlite3_finalize(st);
        settle();
        grown = std::max(grown, bench::residentMiB() - before);
    }
    state.counters["listed"] = list.topLevelItemCount();
    state.counters["rss_growth_MiB"] = grown;
}

// Print in User Logs over a period of state.range(0) lines whose first page the list shows: from the
// press to the report's viewer shown (which returns at once here), the period's lines staged for the
// report on the way. With state.range(1), another workstation saved a line after the Search, before
// the Print: what others saved meanwhile should cost the Print nothing.
void BM_PrintUserLogs(benchmark::State& state) {
    Hospital& h = hospital();
    const int lines = int(state.range(0));
    const bool savedElsewhere = state.range(1) != 0;
    const std::unique_ptr<platform::Connection> elsewhere = h.conn->openAnother();
    lab::frmUserLogs& w = userLogsOver(logPeriod(lines));
    QElapsedTimer clock;
    qint64 shownAfter = -1;
    h.dialogs.handlers[QStringLiteral("lab::frmReportViewer")] = [&](QWidget*) {
        shownAfter = clock.nsecsElapsed();
        return 0;
    };
    for (auto _ : state) {
        w.cmdSearch->click();
        settle();
        if (savedElsewhere)
            elsewhere->execute(QStringLiteral("INSERT INTO Build_File..tbBuild_LogUserUpdate (TransDate, UserId, Department, "
                                              "Remarks, HostName) VALUES (getdate(), 'RC01', 'LB', 'SAVED ELSEWHERE', "
                                              "'LAB-PC09')"));
        shownAfter = -1;
        clock.start();
        w.cmdPrint->click();
        if (shownAfter < 0) {
            state.SkipWithError("User Logs' Print showed no report");
            break;
        }
        state.SetIterationTime(double(shownAfter) / 1e9);
    }
    state.counters["staged"] = double(
        h.conn->queryNative(QStringLiteral("SELECT count(*) FROM Laboratory.tbTempUserLogs WHERE Workstation = ?1"), {h.conn->hostName()})
            .value(0)
            .toLongLong());
    h.dialogs.handlers.erase(QStringLiteral("lab::frmReportViewer"));
    w.hide();
    lab::releaseWindow<lab::frmUserLogs>();
    settle();
}

// The same staging on bare SQLite, on the same database file: the period's lines written into the
// staging table as the report prints them (the time in the general date form, the employee's name
// found by his code, the signatory's mark dropped, numbered newest first) in one statement, in one
// transaction.
void BM_BarePrintUserLogs(benchmark::State& state) {
    const std::unique_ptr<BareLogs> logs = openBareLogs(state, int(state.range(0)), SQLITE_OPEN_READWRITE);
    if (!logs) return;
    sqlite3* db = logs->db;
    sqlite3_busy_timeout(db, 30000);
    const char* stage =
        "INSERT INTO \"Laboratory.tbTempUserLogs\" (UserId, Department, Remarks, HostName, TransDate, UserName, Workstation, "
        "LineNo) SELECT coalesce(l.UserId, ''), 'LB', coalesce(l.Remarks, ''), coalesce(l.HostName, ''), "
        "strftime('%m/%d/%Y', l.TransDate) || CASE WHEN time(l.TransDate) = '00:00:00' THEN '' ELSE ' ' || "
        "((strftime('%H', l.TransDate) + 11) % 12 + 1) || strftime(':%M:%S ', l.TransDate) || "
        "CASE WHEN strftime('%H', l.TransDate) < '12' THEN 'AM' ELSE 'PM' END END, "
        "replace(coalesce((SELECT trim(FirstName || ' ' || LastName) FROM \"Build_File.tbCoMedTech\" WHERE MedTechID = l.UserId), "
        "(SELECT trim(coalesce(FirstName, '') || ' ' || coalesce(LastName, '')) FROM \"Password.tbPasswordMaster\" "
        "WHERE EmployeeID = l.UserId), ''), '(SGD.)', ''), 'BENCH', row_number() OVER (ORDER BY l.TransDate DESC) "
        "FROM \"Build_File.tbBuild_LogUserUpdate\" l WHERE l.Department = 'LB' AND l.TransDate BETWEEN ?1 AND ?2 "
        "AND l.Remarks LIKE ?3";
    sqlite3_int64 staged = 0;
    for (auto _ : state) {
        bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
                  sqlite3_exec(db, "DELETE FROM \"Laboratory.tbTempUserLogs\" WHERE Workstation = 'BENCH'", nullptr, nullptr,
                               nullptr) == SQLITE_OK;
        sqlite3_stmt* st = nullptr;
        ok = ok && sqlite3_prepare_v2(db, stage, -1, &st, nullptr) == SQLITE_OK;
        if (ok) {
            logs->bind(st);
            ok = sqlite3_step(st) == SQLITE_DONE;
            staged = sqlite3_changes64(db);
        }
        sqlite3_finalize(st);
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
    }
    sqlite3_exec(db, "DELETE FROM \"Laboratory.tbTempUserLogs\" WHERE Workstation = 'BENCH'", nullptr, nullptr, nullptr);
    state.counters["staged"] = double(staged);
}

void BM_BareMainWindow(benchmark::State& state) { openBare(state, openMainWindow, closeMainWindow); }
void BM_BareLateCharges(benchmark::State& state) { openBare(state, openLateCharges, releaseLateCharges); }

void BM_OpenCommunication(benchmark::State& state) { openEach(state, openCommunication, releaseCommunication); }
void BM_BareCommunication(benchmark::State& state) { openBare(state, openCommunication, releaseCommunication); }
void BM_OpenResultEntry(benchmark::State& state) { openEach(state, openResultEntry, releaseResultEntry); }
void BM_BareResultEntry(benchmark::State& state) { openBare(state, openResultEntry, releaseResultEntry); }
void BM_OpenWorklist(benchmark::State& state) { openEach(state, openWorklist, releaseWorklist); }
void BM_BareWorklist(benchmark::State& state) { openBare(state, openWorklist, releaseWorklist); }

// The sign-in happens once a run: its first is what the user meets, and it comes first of all here,
// before anything else checked a password or read a procedure. The prompt's first comes after it,
// as it does in a day.
BENCHMARK(BM_LogOnToMainWindow)->Name("BM_LogOnToMainWindow/first")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RightsPromptToLateCharges)->Name("BM_RightsPromptToLateCharges/first")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogOnToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RightsPromptToLateCharges)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasswordCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareMainWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLateCharges)->Unit(benchmark::kMillisecond);

// The first opening of each in the run, as a user who just signed in meets it: what the window makes
// once for the run (caches, fonts, styles) counts here.
BENCHMARK(BM_OpenCommunication)->Name("BM_OpenCommunication/first")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenResultEntry)->Name("BM_OpenResultEntry/first")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWorklist)->Name("BM_OpenWorklist/first")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCommunication)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCommunication)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenResultEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareResultEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWorklist)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWorklist)->Unit(benchmark::kMillisecond);

// User Logs' first page over 10,000 and over 300,000 lines with the window shown, beside bare SQLite
// and a bare list doing the same.
BENCHMARK(BM_ListUserLogs)->Arg(10000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLogList)->Arg(10000)->Arg(300000)->Unit(benchmark::kMillisecond);
// User Logs' Print over 300,000 lines, without and with another workstation's save after the Search,
// beside bare SQLite staging the same lines.
BENCHMARK(BM_PrintUserLogs)->Args({300000, 0})->Args({300000, 1})->ArgNames({"lines", "saved_elsewhere"})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePrintUserLogs)->Arg(300000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The reports the windows print are the checkout's, wherever the build put this program.
    if (qEnvironmentVariableIsEmpty("LAB_PROGRAM_FOLDER")) qputenv("LAB_PROGRAM_FOLDER", LAB_SOURCE_DIR);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The data folder and the settings go with the run.
    if (g_hospital) {
        g_hospital->conn->close();
        g_hospital->folder.remove();
    }
    return 0;
}
