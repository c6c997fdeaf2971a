// The administration windows against the demo hospital: user rights, module settings and the
// user-action log, each save also with a failure at every one of its commands.
#include "shell_fixture.h"

#include "backends/reporting/ReportEngine.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "lab/shell/admin/frmAddLabUser.h"
#include "lab/shell/admin/frmSetup.h"
#include "lab/shell/admin/frmUserLogs.h"
#include "platform/cursor_model.h"
#include "tests/support/drawn_text.h"
#include "tests/support/keyboard.h"
#include "tests/support/log_restarts.h"
#include "tests/support/menu_window.h"
#include "tests/support/query_plans.h"
#include "tests/support/typed_dates.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QValidator>
#include <QWindow>

#include <algorithm>
#include <optional>

// The window system's delivery of a key to a window: the shortcut check first, then the key. (Its
// default arguments are given where another test of this folder declares it; all are passed here.)
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods, const QString& text,
                                    bool autorep, ushort count);

namespace shelltest {
namespace {

// A key pressed in a window as the keyboard sends it, modifiers first.
void pressKeyIn(QWidget* widget, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWindow* window = widget->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const std::pair<Qt::KeyboardModifier, int> order[] = {
        {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}, {Qt::ShiftModifier, Qt::Key_Shift}};
    Qt::KeyboardModifiers held;
    for (const auto& [mod, code] : order)
        if (mods & mod) qt_handleKeyEvent(window, QEvent::KeyPress, code, held |= mod, QString(), false, 1);
    qt_handleKeyEvent(window, QEvent::KeyPress, key, mods, QString(), false, 1);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, mods, QString(), false, 1);
    for (auto it = std::rbegin(order); it != std::rend(order); ++it)
        if (mods & it->first) qt_handleKeyEvent(window, QEvent::KeyRelease, it->second, held &= ~it->first, QString(), false, 1);
}

using lab::frmAddLabUser;
using lab::frmSetup;
using lab::frmUserLogs;
using platform::MsgResult;

class AdminTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        signInOnTheDemoHospital();
        // As the menu opens them: behind their rights prompt, for the signed-in user.
        lab::GrantWindow(&frmAddLabUser::instance(), {"00", "7", "Add Laboratory Rights", "MT01", "ADMIN"});
        lab::GrantWindow(&frmSetup::instance(), {"00", "8", "Laboratory Set-up", "MT01", "ADMIN"});
    }

    QStringList grants(const QString& employee) {
        QStringList codes;
        platform::Recordset rs = conn->queryNative(
            QStringLiteral("SELECT RightCode FROM Laboratory.tbLabPasswordMain WHERE EmployeeID = ? AND Active = 1 ORDER BY RightCode"),
            {employee});
        for (; !rs.eof(); rs.moveNext()) codes << rs.text(0);
        return codes;
    }

    // Runs `save` once cleanly to count its commands, then once per command with that one failing,
    // after `restore` put the stored state back; `check` gets whether the save reported success.
    void failEachCommand(const std::function<void()>& restore, const std::function<bool()>& save,
                         const std::function<void(int, bool)>& check) {
        restore();
        conn->clearCommandLog();
        ASSERT_TRUE(save()) << platform.dialogs().prompts().join("|").toStdString();
        const int commands = int(conn->commandLog().size());
        ASSERT_GT(commands, 2);
        for (int n = 1; n <= commands; ++n) {
            restore();
            conn->failCommand(n);
            const bool saved = save();
            check(n, saved);
        }
    }

    static QTreeWidgetItem* rightRow(frmAddLabUser& w, const QString& code) {
        for (int i = 0; i < w.lvRights->topLevelItemCount(); ++i)
            if (w.lvRights->topLevelItem(i)->text(0) == code) return w.lvRights->topLevelItem(i);
        return nullptr;
    }
};

TEST_F(AdminTest, UserRightsTickActiveGrantsAndReplaceThemWithTheTickedOnes) {
    support::insertRow(conn, QStringLiteral("Laboratory.tbLabPasswordMain"),
                       {{QStringLiteral("EmployeeID"), QStringLiteral("MT01")},
                        {QStringLiteral("RightCode"), 5},
                        {QStringLiteral("Active"), 0}});
    frmAddLabUser& w = frmAddLabUser::instance();
    w.Form_Load();
    ASSERT_EQ(w.lvRights->topLevelItemCount(), 12);
    EXPECT_FALSE(w.cmdSave->isEnabled());

    // An unknown code changes nothing and says nothing.
    w.txtEmployeeCode->setText(QStringLiteral("NOBODY"));
    w.txtEmployeeCode_Enter();
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_TRUE(platform.dialogs().messages().empty());

    w.txtEmployeeCode->setText(QStringLiteral("MT01"));
    w.txtEmployeeCode_Enter();
    EXPECT_EQ(w.txtEmployeeName->text(), QStringLiteral("Villaran, Teodoro Santos"));
    QStringList ticked;
    for (int i = 0; i < w.lvRights->topLevelItemCount(); ++i)
        if (w.lvRights->topLevelItem(i)->checkState(0) == Qt::Checked) ticked << w.lvRights->topLevelItem(i)->text(0);
    EXPECT_EQ(ticked, (QStringList{"2", "4", "10", "11"}));  // the inactive grant of 5 is not ticked
    EXPECT_TRUE(w.cmdSave->isEnabled());

    // Editing the code after a look-up disables Save until the next look-up.
    w.txtEmployeeCode->setText(QStringLiteral("MT0"));
    EXPECT_FALSE(w.cmdSave->isEnabled());
    w.txtEmployeeCode->setText(QStringLiteral("MT01"));
    w.txtEmployeeCode_Enter();

    rightRow(w, "2")->setCheckState(0, Qt::Unchecked);
    rightRow(w, "12")->setCheckState(0, Qt::Checked);
    conn->clearCommandLog();
    ASSERT_TRUE(w.cmdSave_Click());
    EXPECT_EQ(grants(QStringLiteral("MT01")), (QStringList{"4", "10", "11", "12"}));
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbLabPasswordMain"), QStringLiteral("EmployeeID = 'MT01'")), 4);
    EXPECT_EQ(auditRemarks(), QStringList{QStringLiteral("USER RIGHTS MT01 (4,10,11,12,)")});
    // Each grant goes to the server as the laboratory sends it: code, right, True and two empty texts.
    const auto stored = support::loggedCalls(conn, "Lab_LabUserSave");
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[0].params, (QVariantList{"MT01", 4, true, "", ""}));
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, QStringLiteral("Rights have been successfully saved."));
    EXPECT_TRUE(w.txtEmployeeCode->text().isEmpty());
    EXPECT_FALSE(w.cmdSave->isEnabled());

    // A code typed with an apostrophe is looked up as typed, and finds nobody.
    w.txtEmployeeCode->setText(QStringLiteral("MT01' OR '1'='1"));
    w.txtEmployeeCode_Enter();
    EXPECT_FALSE(w.cmdSave->isEnabled());
}

TEST_F(AdminTest, UserRightsSaveKeepsTheEarlierGrantsWhenAnyCommandFails) {
    frmAddLabUser& w = frmAddLabUser::instance();
    w.Form_Load();
    const QStringList before{"2", "4", "10"}, after{"1", "4", "10", "12"};
    auto restore = [&] {
        conn->execNative(QStringLiteral("DELETE FROM Laboratory.tbLabPasswordMain WHERE EmployeeID = 'MT01'"));
        for (const QString& code : before)
            support::insertRow(conn, QStringLiteral("Laboratory.tbLabPasswordMain"),
                               {{QStringLiteral("EmployeeID"), QStringLiteral("MT01")}, {QStringLiteral("RightCode"), code.toInt()}});
        w.txtEmployeeCode->setText(QStringLiteral("MT01"));
        w.txtEmployeeCode_Enter();
        rightRow(w, "2")->setCheckState(0, Qt::Unchecked);
        rightRow(w, "1")->setCheckState(0, Qt::Checked);
        rightRow(w, "12")->setCheckState(0, Qt::Checked);
        conn->clearCommandLog();
    };
    failEachCommand(restore, [&] { return w.cmdSave_Click(); }, [&](int n, bool saved) {
        const QStringList now = grants(QStringLiteral("MT01"));
        // Only a lost audit line lets the save through; the grants are whole either way.
        EXPECT_EQ(now, saved ? after : before) << "failing command " << n;
        if (!saved) {
            EXPECT_EQ(platform.dialogs().lastMessage().prompt, QStringLiteral("Simulated failure")) << n;
        }
    });
}

TEST_F(AdminTest, ModuleSettingsLoadAndSaveEverySource) {
    frmSetup& w = frmSetup::instance();
    w.Form_Load();
    // The demo row: one series per user, OPD rate, auto-lock after 30 minutes.
    EXPECT_TRUE(w.rbtnEnabled->isChecked());
    EXPECT_TRUE(w.rbtnOPDRate->isChecked());
    EXPECT_TRUE(w.chkAutoLock->isChecked());
    EXPECT_EQ(w.txtAutoLock->text(), QStringLiteral("30"));
    // No registry values: the defaults.
    EXPECT_FALSE(w.chkBonzi->isChecked());
    EXPECT_FALSE(w.chkCashCom->isChecked());
    EXPECT_TRUE(w.chkNotification->isChecked());
    EXPECT_TRUE(w.chkIPDRequestEntry->isChecked());

    w.rbtnSocRate->setChecked(true);
    w.rbtnDisabled->setChecked(true);
    w.txtAutoLock->setText(QStringLiteral("15"));
    w.txtStat->setText(QStringLiteral("30"));
    w.txtStatOperator->setText(QStringLiteral("+*"));
    w.txtBRegHrsRate->clear();
    w.txtBRegHrsOperator->setText(QStringLiteral("*"));
    w.chkExER->setChecked(true);
    w.chkBonzi->setChecked(true);
    w.chkCashAssessment->setChecked(false);
    conn->clearCommandLog();
    ASSERT_TRUE(w.cmdSave_Click());

    platform::Recordset row = conn->queryNative(
        QStringLiteral("SELECT AutoLock, AutoLockTime, CashBasis, ChargeSlipSetup FROM Laboratory.tbLabSetUp"));
    EXPECT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text(0), "1");
    EXPECT_EQ(row.text(1), "15");
    EXPECT_EQ(row.text(2), "3");
    EXPECT_EQ(row.text(3), "0");  // the charge-slip choice is stored, not dropped
    platform::Recordset options = conn->queryNative(QStringLiteral(
        "SELECT StatRate, StatOperator, BeyondRegHrsRate, BeyondRegHrsOperator, BRHStartTime, ExER FROM Laboratory.tbLabMarkUpOptions"));
    ASSERT_EQ(options.recordCount(), 1);
    EXPECT_EQ(options.text(0), "30");
    EXPECT_EQ(options.text(1), "+*");
    EXPECT_EQ(options.text(2), "0");  // an empty rate is saved as 0 with no operator and midnight times
    EXPECT_EQ(options.text(3), "");
    EXPECT_EQ(options.text(4), "12:00:00 AM");
    EXPECT_EQ(options.text(5), "1");
    auto& reg = platform.registry();
    EXPECT_EQ(reg.getSetting("LABORATORY", "Settings", "Agent"), "1");
    EXPECT_EQ(reg.getSetting("LABORATORY", "Settings", "CashAssessment"), "0");
    EXPECT_EQ(reg.getSetting("LABORATORY", "Settings", "NotifyRequest"), "1");
    EXPECT_FALSE(shell::workstation().gblnCashAssessment);
    EXPECT_EQ(auditRemarks(), QStringList{QStringLiteral("SAVED MODULE SETTINGS")});
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(QStringLiteral("Settings have been successfully saved.")));

    // Without a settings row, saving stores one.
    conn->execNative(QStringLiteral("DELETE FROM Laboratory.tbLabSetUp"));
    ASSERT_TRUE(w.cmdSave_Click());
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbLabSetUp"), QStringLiteral("CashBasis = '3'")), 1);
}

// The named mark-up rows below the visible area: loaded from the stored rows, each opening afresh,
// and following their enabling and time-frame boxes; nothing of them is saved.
TEST_F(AdminTest, ModuleSettingsMarkUpRowsFollowTheirBoxes) {
    conn->execNative(QStringLiteral("DELETE FROM Laboratory.tbLabMarkUps"));
    const auto addRow = [&](int id, const char* name, const char* timed, const QVariant& start, const QVariant& end) {
        support::insertRow(conn, QStringLiteral("Laboratory.tbLabMarkUps"),
                           {{QStringLiteral("MarkUpID"), id}, {QStringLiteral("MarkUpName"), QString::fromLatin1(name)},
                            {QStringLiteral("Rate"), QStringLiteral("25")}, {QStringLiteral("Operator"), QStringLiteral("*")},
                            {QStringLiteral("TimeEnabled"), QString::fromLatin1(timed)}, {QStringLiteral("startTime"), start},
                            {QStringLiteral("EndTime"), end}});
    };
    addRow(1, "NIGHT", "1", QStringLiteral("08:30:00 PM"), QStringLiteral("not a time"));
    addRow(2, "SUNDAY", "0", QVariant(), QVariant());
    addRow(3, "RUSH", "0", QVariant(), QVariant());
    frmSetup& w = frmSetup::instance();
    w.Form_Load();
    const QColor white(Qt::white), face = w.palette().color(QPalette::Button);
    // One row's state: enabling box (enabled, ticked), boxes enabled, time box (enabled, ticked), pickers enabled.
    struct Row {
        bool boxEnabled, ticked, textEnabled, timeEnabled, timeTicked, pickers;
    };
    const auto expectRow = [&](int i, Row r) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.chkMUEnable[i]->isEnabled(), r.boxEnabled);
        EXPECT_EQ(w.chkMUEnable[i]->isChecked(), r.ticked);
        for (QLineEdit* box : {w.txtMarkUp[i], w.txtMUValue[i], w.txtMUOperator[i]}) {
            EXPECT_EQ(box->isEnabled(), r.textEnabled);
            EXPECT_EQ(box->palette().color(QPalette::Base), r.textEnabled ? white : face);
            if (!r.textEnabled) {
                EXPECT_TRUE(box->text().isEmpty());
            }
        }
        EXPECT_EQ(w.chkTimeEnable[i]->isEnabled(), r.timeEnabled);
        EXPECT_EQ(w.chkTimeEnable[i]->isChecked(), r.timeTicked);
        EXPECT_EQ(w.dtStartTime[i]->isEnabled(), r.pickers);
        EXPECT_EQ(w.dtEndTime[i]->isEnabled(), r.pickers);
    };
    expectRow(0, {true, true, true, true, true, true});
    EXPECT_EQ(w.txtMarkUp[0]->text(), QStringLiteral("NIGHT"));
    EXPECT_EQ(w.txtMUValue[0]->text(), QStringLiteral("25"));
    EXPECT_EQ(w.txtMUOperator[0]->text(), QStringLiteral("*"));
    EXPECT_EQ(w.dtStartTime[0]->time(), QTime(20, 30));
    EXPECT_EQ(w.dtEndTime[0]->time(), QTime(0, 0));  // not a time: 12:00 AM
    expectRow(1, {true, true, true, true, false, false});
    expectRow(2, {true, true, true, true, false, false});
    expectRow(3, {true, false, false, false, false, false});  // the next row's box, ready to tick
    expectRow(4, {false, false, false, false, false, false});

    // The time frame follows its box while the row is ticked.
    w.chkTimeEnable[1]->setChecked(true);
    expectRow(1, {true, true, true, true, true, true});
    w.chkTimeEnable[1]->setChecked(false);
    expectRow(1, {true, true, true, true, false, false});
    // Clearing a row empties and greys it and takes its own box away, but not the first row's.
    w.chkMUEnable[2]->setChecked(false);
    expectRow(2, {false, false, false, false, false, false});
    w.chkMUEnable[0]->setChecked(false);
    expectRow(0, {true, false, false, false, false, false});
    // A cleared row's time box does nothing.
    w.chkTimeEnable[0]->setChecked(true);
    EXPECT_FALSE(w.dtStartTime[0]->isEnabled());
    // Ticking a row opens it and the next row's box.
    w.chkMUEnable[3]->setChecked(true);
    expectRow(3, {true, true, true, true, false, false});
    EXPECT_TRUE(w.chkMUEnable[4]->isEnabled());
    w.chkMUEnable[4]->setChecked(true);
    expectRow(4, {true, true, true, true, false, false});

    // The key filters: digits and "." for a value, one of the four operators.
    int pos = 0;
    QString text = QStringLiteral("12.5");
    EXPECT_EQ(w.txtMUValue[3]->validator()->validate(text, pos), QValidator::Acceptable);
    text = QStringLiteral("1a");
    EXPECT_EQ(w.txtMUValue[3]->validator()->validate(text, pos), QValidator::Invalid);
    for (const char* op : {"+", "-", "/", "*"}) {
        text = QString::fromLatin1(op);
        EXPECT_EQ(w.txtMUOperator[3]->validator()->validate(text, pos), QValidator::Acceptable) << op;
    }
    text = QStringLiteral("x");
    EXPECT_EQ(w.txtMUOperator[3]->validator()->validate(text, pos), QValidator::Invalid);
    EXPECT_EQ(w.txtMUOperator[3]->maxLength(), 1);

    // Each opening starts afresh: with one stored row, the rest is as at the start.
    conn->execNative(QStringLiteral("DELETE FROM Laboratory.tbLabMarkUps WHERE MarkUpID > 1"));
    w.Form_Load();
    expectRow(0, {true, true, true, true, true, true});
    expectRow(1, {true, false, false, false, false, false});
    for (int i = 2; i < 5; ++i) expectRow(i, {false, false, false, false, false, false});

    // Nothing of the rows is saved.
    w.txtMUValue[0]->setText(QStringLiteral("99"));
    conn->clearCommandLog();
    ASSERT_TRUE(w.cmdSave_Click());
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbLabMarkUps"), QStringLiteral("Rate = '25'")), 1);
}

TEST_F(AdminTest, ModuleSettingsRefuseFaultyValuesBeforeWritingAnything) {
    frmSetup& w = frmSetup::instance();
    w.Form_Load();
    struct Case {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"rate", [&] { w.txtHoliday->setText(QStringLiteral("1.2.")); }},
        {"minutes", [&] {
             w.chkAutoLock->setChecked(true);
             w.txtAutoLock->clear();
         }},
    };
    for (const Case& c : cases) {
        w.Form_Load();
        c.spoil();
        conn->clearCommandLog();
        platform.registry().clear();
        EXPECT_FALSE(w.cmdSave_Click()) << c.what;
        EXPECT_TRUE(conn->commandLog().isEmpty()) << c.what;
        EXPECT_EQ(platform.registry().size(), 0) << c.what;
        EXPECT_EQ(platform.dialogs().lastMessage().icon, platform::MsgIcon::Exclamation) << c.what;
    }
}

TEST_F(AdminTest, ModuleSettingsSaveWritesNothingWhenAnyCommandFails) {
    frmSetup& w = frmSetup::instance();
    auto stored = [&] {
        platform::Recordset rs = conn->queryNative(QStringLiteral(
            "SELECT (SELECT group_concat(AutoLockTime || CashBasis) FROM Laboratory.tbLabSetUp) || '/' || "
            "(SELECT group_concat(StatRate || StatOperator) FROM Laboratory.tbLabMarkUpOptions)"));
        return rs.text(0);
    };
    auto restore = [&] {
        conn->execNative(QStringLiteral("UPDATE Laboratory.tbLabSetUp SET AutoLockTime = '30', CashBasis = '2'"));
        conn->execNative(QStringLiteral("UPDATE Laboratory.tbLabMarkUpOptions SET StatRate = '0.5', StatOperator = '*'"));
        w.Form_Load();
        platform.registry().clear();
        w.txtAutoLock->setText(QStringLiteral("45"));
        w.rbtnCashRate->setChecked(true);
        w.txtStat->setText(QStringLiteral("25"));
        conn->clearCommandLog();
    };
    restore();
    const QString before = stored();
    QString after;
    failEachCommand(restore, [&] {
        const bool saved = w.cmdSave_Click();
        if (saved && after.isEmpty()) after = stored();
        return saved;
    }, [&](int n, bool saved) {
        EXPECT_EQ(stored(), saved ? after : before) << "failing command " << n;
        EXPECT_EQ(platform.registry().size(), saved ? 6 : 0) << "failing command " << n;
    });
    EXPECT_NE(before, after);
}

// The regular hours typed key by key, as the administrator types them (":" moves nothing ahead):
// the save stores the time typed, or names what the box shows, gives it the keyboard and writes
// nothing, neither to the database nor to the registry.
TEST_F(AdminTest, ModuleSettingsStoreTheRegularHoursTypedOrNameTheTimeAndWriteNothing) {
    frmSetup& w = frmSetup::instance();
    support::showAsMenuWindow(w);
    struct Case {
        const char* keys;
        const char* stored;  // BRHStartTime; none: refused with `refusal`
        const char* refusal;
    };
    const Case cases[] = {
        {"6:30 AM", "06:30:00 AM", nullptr},
        {"07:45 pm", "07:45:00 PM", nullptr},
        {"18:00", "06:00:00 PM", nullptr},
        {"12:00 AM", "12:00:00 AM", nullptr},
        {"25:00", nullptr, "25:00 is not a possible time. Type a time from 12:00 AM to 11:59 PM."},
        {"13:30 PM", nullptr, "13:30 PM is not a possible time. Type a time from 12:00 AM to 11:59 PM."},
        {"6:3", nullptr, "6:3 is not a possible time. Type a time from 12:00 AM to 11:59 PM."},
        {"", nullptr, "A time is needed. Type a time from 12:00 AM to 11:59 PM."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        w.Form_Load();
        w.txtBRegHrsRate->setText(QStringLiteral("10"));
        platform.registry().clear();
        platform.dialogs().clearMessages();
        conn->execNative(QStringLiteral("UPDATE Laboratory.tbLabMarkUpOptions SET BRHStartTime = '06:00:00 AM'"));
        const QString keys = QString::fromLatin1(c.keys);
        if (keys.isEmpty()) w.dtRegFrom->clear();
        else typeddates::type(w.dtRegFrom, {"", keys, true, std::nullopt});
        EXPECT_EQ(w.dtRegFrom->text(), keys);
        conn->clearCommandLog();
        w.cmdSave->click();
        const QString stored =
            conn->queryNative(QStringLiteral("SELECT BRHStartTime FROM Laboratory.tbLabMarkUpOptions")).text(0);
        if (c.stored) {
            EXPECT_EQ(stored, QString::fromLatin1(c.stored));
            EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(QStringLiteral("Settings have been successfully saved.")));
        } else {
            EXPECT_EQ(stored, QStringLiteral("06:00:00 AM"));
            EXPECT_TRUE(conn->commandLog().isEmpty());
            EXPECT_EQ(platform.registry().size(), 0);
            ASSERT_EQ(platform.dialogs().messages().size(), 1u);
            EXPECT_EQ(platform.dialogs().lastMessage().prompt, QString::fromLatin1(c.refusal));
            EXPECT_EQ(w.dtRegFrom->selectedText(), keys);
        }
    }
    w.hide();
}

class UserLogsTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        const QDate today = QDate::currentDate();
        w = &frmUserLogs::instance();
        // The days before today, and the server's today of the lines written here.
        w->dtStartDate->setDate(std::min(today, support::fixedNow().date()).addDays(-5));
        w->DTEndDate->setDate(today);
    }
    // `count` lines of the server's today (which the window searches when it opens) in the
    // user-action log, each its own remark.
    void insertLogLines(int count) {
        const QString today = support::fixedNow().date().toString(QStringLiteral("yyyy-MM-dd"));
        QVector<QVariantList> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back({today + QStringLiteral(" 07:%1:%2").arg(i / 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')),
                            QStringLiteral("MT01"), QStringLiteral("LB"), QStringLiteral("PRINTED SLIP %1").arg(i)});
        support::insertRows(conn, QStringLiteral("Build_File.tbBuild_LogUserUpdate"),
                            {"TransDate", "UserId", "Department", "Remarks"}, rows);
    }
    // `count` lines "<remark> 0" to "<remark> count-1", two minutes apart from four days before the
    // server's today on: a long period's worth, the oldest first.
    void insertLongPeriod(int count, const QString& remark) {
        conn->execNative(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) "
                                        "INSERT INTO Build_File.tbBuild_LogUserUpdate (TransDate, UserId, Department, "
                                        "Remarks, HostName) SELECT datetime(?2, '+' || (i * 120) || ' seconds'), 'MT01', "
                                        "'LB', ?3 || ' ' || i, 'LAB-PC03' FROM n"),
                         {count, support::fixedNow().date().addDays(-4).toString(QStringLiteral("yyyy-MM-dd 00:00:00")), remark});
    }
    // How many lines the boxes' search finds, counted apart from the window: those the log holds now,
    // whatever their times (called before anything is written after the search).
    int linesOfTheSearch() {
        return support::rowCount(conn, QStringLiteral("Build_File.tbBuild_LogUserUpdate"),
                                 QStringLiteral("Department = 'LB' AND TransDate BETWEEN ?1 AND ?2 AND Remarks LIKE ?3"),
                                 {w->dtStartDate->date().toString(QStringLiteral("yyyy-MM-dd 00:00:00")),
                                  w->DTEndDate->date().toString(QStringLiteral("yyyy-MM-dd 23:59:59")),
                                  QStringLiteral("%") + w->txtSearch->text() + QStringLiteral("%")});
    }
    // The demo hospital's lines are of the days before the workstation's today: the server's clock
    // stands at the workstation's time, after them, for a search of them.
    void clockAtTheWorkstationsTime() { conn->setClock(QDateTime::currentDateTime()); }
    QStringList listed(int column) const {
        QStringList texts;
        for (int i = 0; i < w->lvwLogs->topLevelItemCount(); ++i) texts << w->lvwLogs->topLevelItem(i)->text(column);
        return texts;
    }
    // Each listed line's five texts, as the list shows them.
    QStringList listedLines() const {
        QStringList lines;
        for (int i = 0; i < w->lvwLogs->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = w->lvwLogs->topLevelItem(i);
            lines << QStringList{item->text(0), item->text(1), item->text(2), item->text(3), item->text(4)}.join(u'|');
        }
        return lines;
    }
    // This workstation's staged lines in the report's order, as listedLines() writes them.
    QStringList stagedLines() {
        QStringList lines;
        platform::Recordset rs = conn->queryNative(
            QStringLiteral("SELECT TransDate, UserId, Remarks, HostName, UserName, LineNo FROM Laboratory.tbTempUserLogs "
                           "WHERE Workstation = ?1 ORDER BY LineNo"),
            {conn->hostName()});
        for (int n = 1; !rs.eof(); rs.moveNext(), ++n) {
            EXPECT_EQ(rs.value(5).toInt(), n) << "the lines are numbered one after the other";
            lines << QStringList{rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4)}.join(u'|');
        }
        return lines;
    }
    // The user scrolls the shown list down to the end of what it lists, which lists a page more.
    void scrollOnce() {
        QCoreApplication::processEvents();  // the list lays out what it was given, and its scroll bar grows
        QScrollBar* bar = w->lvwLogs->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
    // The user scrolls the shown list down to its end, a scroll at a time; each scroll to the end
    // of what is listed lists more, until the search has no more lines.
    void scrollToTheEnd() {
        QScrollBar* bar = w->lvwLogs->verticalScrollBar();
        for (int before = -1; before != w->lvwLogs->topLevelItemCount();) {
            before = w->lvwLogs->topLevelItemCount();
            QCoreApplication::processEvents();  // the list lays out what it was given, and its scroll bar grows
            bar->setValue(bar->maximum());
        }
    }
    frmUserLogs* w = nullptr;
};

TEST_F(UserLogsTest, SearchListsTheRangeNewestFirstUnderItsFilters) {
    w->Form_Load();
    EXPECT_EQ(auditRemarks(), QStringList{QStringLiteral("VIEWED USER LOGS")});
    EXPECT_EQ(w->dtStartDate->date(), support::fixedNow().date());
    clockAtTheWorkstationsTime();
    const QDate today = QDate::currentDate();
    w->dtStartDate->setDate(today.addDays(-5));
    w->DTEndDate->setDate(today);

    struct Case {
        const char* search;
        const char* user;
        int atLeast;
        const char* everyRemark;
        const char* everyUser;
    } cases[] = {
        {"", "", 5, "", ""},
        {"LOGGED ON", "", 2, "LOGGED ON", ""},
        {"", "RC01", 1, "", "RC01"},
        {"", "   ", 5, "", ""},
        {"it's", "", 0, "", ""},  // an apostrophe is searched as typed, not an error
    };
    for (const Case& c : cases) {
        w->txtSearch->setText(QString::fromUtf8(c.search));
        w->txtUserId->setText(QString::fromUtf8(c.user));
        platform.dialogs().clearMessages();
        w->cmdSearch_Click();
        EXPECT_TRUE(platform.dialogs().messages().empty()) << c.search << c.user;
        EXPECT_FALSE(w->cmdStopSearch->isVisible());
        const QStringList remarks = listed(2), users = listed(1);
        EXPECT_GE(remarks.size(), c.atLeast) << c.search << "/" << c.user;
        for (const QString& r : remarks) EXPECT_TRUE(r.contains(QString::fromUtf8(c.everyRemark))) << r.toStdString();
        if (*c.everyUser) {
            for (const QString& u : users) EXPECT_EQ(u, QString::fromUtf8(c.everyUser));
        }
        // Each line's time in the general date form, the newest first.
        const QStringList dates = listed(0);
        for (const QString& d : dates)
            EXPECT_TRUE(QDateTime::fromString(d, "MM/dd/yyyy h:mm:ss AP").isValid()) << d.toStdString();
        for (int i = 1; i < dates.size(); ++i)
            EXPECT_GE(QDateTime::fromString(dates[i - 1], "MM/dd/yyyy h:mm:ss AP"),
                      QDateTime::fromString(dates[i], "MM/dd/yyyy h:mm:ss AP"));
    }
    w->txtSearch->clear();
    w->txtUserId->clear();
    w->cmdSearch_Click();
    EXPECT_TRUE(listed(4).contains(QStringLiteral("TEODORO VILLARAN")));
}

// A long period: the list shows its first page at once, the newest line first (lines of the same
// second, the one written last first), and more as the user goes down: End in the list, then the
// scroll bar to its end, until every line of the search is listed in that order, the oldest last.
TEST_F(UserLogsTest, ALongPeriodShowsItsNewestLinesAtOnceAndMoreAsTheUserGoesDown) {
    constexpr int kLines = 3000;
    insertLongPeriod(kLines, QStringLiteral("BULK LINE"));
    const QString last = support::fixedNow().date().toString(QStringLiteral("yyyy-MM-dd 05:00:00"));
    support::insertRows(conn, QStringLiteral("Build_File.tbBuild_LogUserUpdate"), {"TransDate", "UserId", "Department", "Remarks"},
                        {{last, "MT01", "LB", "BULK TIE A"}, {last, "MT01", "LB", "BULK TIE B"}});
    QStringList newestFirst{QStringLiteral("BULK TIE B"), QStringLiteral("BULK TIE A")};
    for (int i = kLines - 1; i >= 0; --i) newestFirst << QStringLiteral("BULK LINE %1").arg(i);

    support::showAsMenuWindow(*w);
    w->dtStartDate->setDate(support::fixedNow().date().addDays(-5));
    w->txtSearch->setText(QStringLiteral("BULK"));
    w->cmdSearch->click();
    const int page = platform::CursorModel::kBatch;
    EXPECT_EQ(listed(2).join(u','), newestFirst.mid(0, page).join(u','));
    EXPECT_EQ(listed(0).first(), support::fixedNow().date().toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" 5:00:00 AM"));
    EXPECT_FALSE(w->cmdStopSearch->isVisible());

    w->lvwLogs->setFocus();
    support::pressKey(w->lvwLogs, Qt::Key_End);
    const int afterEnd = w->lvwLogs->topLevelItemCount();
    EXPECT_GT(afterEnd, page);
    EXPECT_LT(afterEnd, int(newestFirst.size()));
    EXPECT_EQ(listed(2).join(u','), newestFirst.mid(0, afterEnd).join(u','));
    scrollToTheEnd();
    EXPECT_EQ(listed(2).join(u','), newestFirst.join(u','));
    EXPECT_EQ(listed(0).last(), support::fixedNow().date().addDays(-4).toString(QStringLiteral("MM/dd/yyyy")));
    EXPECT_TRUE(platform.dialogs().messages().empty()) << platform.dialogs().prompts().join("|").toStdString();
    w->hide();
}

// The search and its print at a hospital's size: each statement the window sends over the log reads
// it through an index (a page of the list, the staging of the lines shown and of the rest of the
// search), and the list's pages come without sorting the period first.
TEST_F(UserLogsTest, TheSearchAndItsPrintReadTheLogThroughItsIndex) {
    insertLogLines(450);
    for (const char* user : {"", "MT01"}) {
        SCOPED_TRACE(user);
        w->txtUserId->setText(QString::fromLatin1(user));
        conn->clearCommandLog();
        w->cmdSearch_Click();
        ASSERT_TRUE(w->cmdPrint_Click()) << platform.dialogs().prompts().join("|").toStdString();
        QStringList sent;
        for (const auto& e : conn->commandLog())
            if (e.kind != localdb::CommandLogEntry::Kind::Call &&
                (e.text.contains(QStringLiteral("UserLogs"), Qt::CaseInsensitive) ||
                 e.text.contains(QStringLiteral("LogUserUpdate"), Qt::CaseInsensitive)))
                sent << e.text;
        // The log's last line at the search, the search's first page, the staging's delete, its insert
        // of the lines shown and its insert of the rest of the search.
        ASSERT_EQ(sent.size(), 5) << sent.join("\n").toStdString();
        for (const QString& tsql : sent) {
            const auto scans = support::growingTableScansOfStatement(*conn, tsql);
            EXPECT_TRUE(scans.isEmpty()) << tsql.toStdString() << "\n" << support::describe(scans).toStdString();
        }
        EXPECT_FALSE(support::sortsBeforeTheFirstRow(*conn, sent[1])) << sent[1].toStdString();
    }
}

// The acting employee's name as the list shows it: the signatory's mark "(SGD.)" is dropped
// wherever it stands in the name.
TEST_F(UserLogsTest, TheNameColumnDropsTheSignatoryMark) {
    support::insertRows(conn, QStringLiteral("Build_File.tbCoMedTech"), {"MedTechID", "LastName", "FirstName"},
                        {{"MT77", "REYES (SGD.)", "ANA"}, {"MT78", "SANTOS", "(SGD.)JOSE(SGD.)"}});
    const QString today = support::fixedNow().date().toString(QStringLiteral("yyyy-MM-dd"));
    support::insertRows(conn, QStringLiteral("Build_File.tbBuild_LogUserUpdate"),
                        {"TransDate", "UserId", "Department", "Remarks", "HostName"},
                        {{today + " 06:01:00", "MT77", "LB", "SIGNED RESULT", "LAB-PC03"},
                         {today + " 06:02:00", "MT78", "LB", "SIGNED RESULT", "LAB-PC03"}});
    w->txtSearch->setText(QStringLiteral("SIGNED RESULT"));
    w->cmdSearch_Click();
    EXPECT_EQ(listed(1), (QStringList{"MT78", "MT77"}));
    EXPECT_EQ(listed(4), (QStringList{"JOSE SANTOS", "ANA REYES "}));
}

TEST_F(UserLogsTest, PrintStagesThisWorkstationsRowsAndPreviewsThem) {
    support::insertRow(conn, QStringLiteral("Laboratory.tbTempUserLogs"),
                       {{QStringLiteral("UserId"), QStringLiteral("XX")},
                        {QStringLiteral("Remarks"), QStringLiteral("ANOTHER DESK")},
                        {QStringLiteral("Workstation"), QStringLiteral("OTHER-PC")}});
    clockAtTheWorkstationsTime();
    support::insertRow(conn, QStringLiteral("Build_File.tbBuild_LogUserUpdate"),
                       {{QStringLiteral("TransDate"), conn->now().addSecs(-60).toString("yyyy-MM-dd hh:mm:ss")},
                        {QStringLiteral("UserId"), QStringLiteral("MT01")},
                        {QStringLiteral("Department"), QStringLiteral("LB")},
                        {QStringLiteral("Remarks"), QStringLiteral("REPRINTED O'BRIEN'S SLIP")}});
    // A remark longer than its column: the file an export wrote, named to its end.
    const QString exported =
        QStringLiteral("EXPORTED REPORT LabExamWithSpecimen.rpt TO /tmp/lw/extra/december/ward-copies/second.pdf");
    support::insertRow(conn, QStringLiteral("Build_File.tbBuild_LogUserUpdate"),
                       {{QStringLiteral("TransDate"), conn->now().addSecs(-30).toString("yyyy-MM-dd hh:mm:ss")},
                        {QStringLiteral("UserId"), QStringLiteral("MT01")},
                        {QStringLiteral("Department"), QStringLiteral("LB")},
                        {QStringLiteral("Remarks"), exported}});
    w->cmdSearch_Click();
    const int rows = w->lvwLogs->topLevelItemCount();
    ASSERT_GE(rows, 6);
    QString text, drawn;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget*) {
        EXPECT_EQ(lab::G().gobjReport->parameter(0), QVariant("DEMO GENERAL HOSPITAL"));
        text = lab::G().gobjReport->renderedText(1);
        drawn = support::drawnRun(support::drawnTexts(*lab::G().gobjReport, 1));
    });
    ASSERT_TRUE(w->cmdPrint_Click()) << platform.dialogs().prompts().join("|").toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("REPRINTED O'BRIEN'S SLIP"))) << text.toStdString();
    // The page draws the long remark whole, over the lines it needs, never cut with "…".
    EXPECT_TRUE(drawn.contains(QString(exported).remove(u' '))) << drawn.toStdString();
    EXPECT_FALSE(drawn.contains(QChar(0x2026))) << drawn.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("LOGGED ON LAB MODULE")));
    EXPECT_FALSE(text.contains(QStringLiteral("ANOTHER DESK")));
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbTempUserLogs"), QStringLiteral("Workstation = 'OTHER-PC'")), 1);

    // A failure at any command keeps the rows staged before and opens no report: the begin, the
    // delete, each insert of the lines the list shows (two, for the two pages shown), the one insert
    // of the rest of the search and the commit each fail once.
    insertLogLines(900);
    support::showAsMenuWindow(*w);
    w->dtStartDate->setDate(support::fixedNow().date());
    w->cmdSearch_Click();
    scrollOnce();
    const int shown = w->lvwLogs->topLevelItemCount();
    ASSERT_EQ(shown, 2 * platform::CursorModel::kBatch);
    const int searched = linesOfTheSearch();
    ASSERT_GT(searched, shown);
    conn->clearCommandLog();
    ASSERT_TRUE(w->cmdPrint_Click());
    const QStringList staged = stagedLines();
    ASSERT_EQ(staged.size(), searched);
    EXPECT_EQ(staged.mid(0, shown).join(u'\n'), listedLines().join(u'\n'));
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbTempUserLogs")), searched + 1);
    QVector<localdb::CommandLogEntry::Kind> kinds;
    for (const auto& e : conn->commandLog()) {
        kinds << e.kind;
        if (e.kind == localdb::CommandLogEntry::Kind::Commit) break;
    }
    using Kind = localdb::CommandLogEntry::Kind;
    ASSERT_EQ(kinds, (QVector<Kind>{Kind::Begin, Kind::Execute, Kind::Execute, Kind::Execute, Kind::Execute, Kind::Commit}));
    for (int n = 1; n <= int(kinds.size()); ++n) {
        conn->failCommand(n);
        const int viewers = platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer"));
        platform.dialogs().clearMessages();
        EXPECT_FALSE(w->cmdPrint_Click()) << n;
        EXPECT_EQ(platform.dialogs().prompts(),
                  QStringList{QStringLiteral("The logged user actions were not printed. Simulated failure.")})
            << n;
        EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), viewers) << n;
        EXPECT_EQ(stagedLines().join(u'\n'), staged.join(u'\n')) << n;
        EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbTempUserLogs")), searched + 1) << n;
    }
    w->hide();
}

// Print after a search of a long period of which the list shows its first page only: every line of
// the search is staged, numbered in the list's order and written as the list writes it (the general
// date form, the date alone at midnight, a missing workstation empty, the signatory's mark dropped),
// the same lines as the list shows once the user scrolled it to its end.
TEST_F(UserLogsTest, PrintOfALongSearchStagesEveryLineAsTheListShowsIt) {
    insertLongPeriod(1000, QStringLiteral("BULK LINE"));
    support::insertRows(conn, QStringLiteral("Build_File.tbCoMedTech"), {"MedTechID", "LastName", "FirstName"},
                        {{"MT77", "REYES (SGD.)", "ANA"}});
    const QDate day = support::fixedNow().date().addDays(-1);
    const auto at = [&](const char* time) { return day.toString(QStringLiteral("yyyy-MM-dd ")) + QString::fromLatin1(time); };
    support::insertRows(conn, QStringLiteral("Build_File.tbBuild_LogUserUpdate"),
                        {"TransDate", "UserId", "Department", "Remarks", "HostName"},
                        {{at("00:00:00"), "MT01", "LB", "BULK AT MIDNIGHT", "LAB-PC01"},
                         {at("00:05:09"), "MT01", "LB", "BULK AFTER MIDNIGHT", "LAB-PC01"},
                         {at("12:00:00"), "MT77", "LB", "BULK AT NOON (SGD.)", "LAB-PC02"},
                         {at("13:42:30"), "MT01", "LB", "BULK O'BRIEN'S SLIP", QVariant()},
                         {at("23:59:59"), "NOBODY", "LB", "BULK LAST OF THE DAY", "LAB-PC03"}});
    support::showAsMenuWindow(*w);
    w->dtStartDate->setDate(support::fixedNow().date().addDays(-5));
    w->txtSearch->setText(QStringLiteral("BULK"));
    w->cmdSearch->click();
    ASSERT_EQ(w->lvwLogs->topLevelItemCount(), platform::CursorModel::kBatch);
    const QStringList firstPage = listedLines();
    int stagedWhenShown = -1;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget*) {
        stagedWhenShown = support::rowCount(conn, QStringLiteral("Laboratory.tbTempUserLogs"));
    });
    ASSERT_TRUE(w->cmdPrint_Click()) << platform.dialogs().prompts().join("|").toStdString();
    EXPECT_EQ(stagedWhenShown, 1005);
    const QStringList staged = stagedLines();
    ASSERT_EQ(staged.size(), 1005);
    EXPECT_EQ(staged.mid(0, firstPage.size()).join(u'\n'), firstPage.join(u'\n'));

    scrollToTheEnd();
    EXPECT_EQ(staged.join(u'\n'), listedLines().join(u'\n'));
    const QString shownDay = day.toString(QStringLiteral("MM/dd/yyyy"));
    for (const QString& line : {shownDay + QStringLiteral("|MT01|BULK AT MIDNIGHT|LAB-PC01|TEODORO VILLARAN"),
                                shownDay + QStringLiteral(" 12:05:09 AM|MT01|BULK AFTER MIDNIGHT|LAB-PC01|TEODORO VILLARAN"),
                                shownDay + QStringLiteral(" 12:00:00 PM|MT77|BULK AT NOON (SGD.)|LAB-PC02|ANA REYES "),
                                shownDay + QStringLiteral(" 1:42:30 PM|MT01|BULK O'BRIEN'S SLIP||TEODORO VILLARAN"),
                                shownDay + QStringLiteral(" 11:59:59 PM|NOBODY|BULK LAST OF THE DAY|LAB-PC03|")})
        EXPECT_TRUE(staged.contains(line)) << line.toStdString();
    EXPECT_TRUE(staged.last().contains(QStringLiteral("|BULK LINE 0|"))) << staged.last().toStdString();
    w->hide();
}

// Search, Print, the viewer closed, Print again: each Print prints the lines the search listed, the
// same lines in the same order, and never a line written since (the first Print's own "OPENED
// REPORT" line), whether the search is of a few lines or of a long period of which the list shows
// its first page (lines of one second going on past it too), or all of it once scrolled.
TEST_F(UserLogsTest, EachPrintPrintsTheLinesTheSearchListedAndNothingWrittenSince) {
    const struct Case {
        const char* name;
        int lines;
        int tiedAtThePagesEnd;  // more lines of the time of the last line of the first page
        bool scrolledToTheEnd;
    } cases[] = {
        {"two lines", 2, 0, false},
        {"a long period, its first page shown", 900, 0, false},
        {"a long period, lines of one second across its first page's end", 900, 10, false},
        {"a long period scrolled to its end", 900, 10, true},
    };
    support::showAsMenuWindow(*w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conn->setClock(support::fixedNow());
        conn->execNative(QStringLiteral("DELETE FROM Build_File.tbBuild_LogUserUpdate"));
        insertLogLines(c.lines);
        QVector<QVariantList> tied;
        const int last = c.lines - platform::CursorModel::kBatch;  // insertLogLines' line shown last
        for (int i = 0; i < c.tiedAtThePagesEnd; ++i)
            tied.push_back({support::fixedNow().toString(QStringLiteral("yyyy-MM-dd 07:%1:%2"))
                                .arg(last / 60, 2, 10, QLatin1Char('0'))
                                .arg(last % 60, 2, 10, QLatin1Char('0')),
                            QStringLiteral("MT01"), QStringLiteral("LB"), QStringLiteral("TIED %1").arg(i)});
        support::insertRows(conn, QStringLiteral("Build_File.tbBuild_LogUserUpdate"), {"TransDate", "UserId", "Department", "Remarks"},
                            tied);
        w->dtStartDate->setDate(support::fixedNow().date());
        w->DTEndDate->setDate(support::fixedNow().date());
        w->txtUserId->setText(QStringLiteral("MT01"));
        w->cmdSearch->click();
        if (c.scrolledToTheEnd) scrollToTheEnd();
        const QStringList listed = listedLines();
        // What is written after the search is written later, as the server's clock goes on.
        conn->setClock(support::fixedNow().addSecs(60));
        QVector<QStringList> printed;
        for (int print = 0; print < 2; ++print) {
            platform.dialogs().clearMessages();
            ASSERT_TRUE(w->cmdPrint_Click()) << platform.dialogs().prompts().join("|").toStdString();
            printed << stagedLines();
        }
        EXPECT_EQ(support::rowCount(conn, QStringLiteral("Build_File.tbBuild_LogUserUpdate"),
                                    QStringLiteral("Remarks LIKE 'OPENED REPORT%' AND UserId = 'MT01'")),
                  2);
        ASSERT_EQ(printed[0].size(), c.lines + c.tiedAtThePagesEnd);
        EXPECT_EQ(printed[1].join(u'\n'), printed[0].join(u'\n'));
        EXPECT_EQ(printed[0].mid(0, listed.size()).join(u'\n'), listed.join(u'\n'));
        // Scrolled on, the list shows the lines printed, and nothing written since either.
        scrollToTheEnd();
        EXPECT_EQ(listedLines().join(u'\n'), printed[0].join(u'\n'));
    }
    conn->setClock(support::fixedNow());
    w->hide();
}

// A page that cannot be read: the first, at Search, leaves the list empty and says the list could
// not be read, and a Print then prints no line; a later one, as the user scrolls, says the list
// stops short and keeps what it shows, and a Print then prints the whole search all the same.
TEST_F(UserLogsTest, APageThatCannotBeReadSaysSoAndThePrintLosesNothing) {
    insertLogLines(900);
    support::showAsMenuWindow(*w);
    w->dtStartDate->setDate(support::fixedNow().date());
    w->DTEndDate->setDate(support::fixedNow().date());
    conn->failCommand(2);  // the log's last line at the search, then its first page
    platform.dialogs().clearMessages();
    w->cmdSearch->click();
    EXPECT_EQ(platform.dialogs().prompts(), QStringList{QStringLiteral("The list could not be read: Simulated failure")});
    EXPECT_EQ(w->lvwLogs->topLevelItemCount(), 0);
    ASSERT_TRUE(w->cmdPrint_Click()) << platform.dialogs().prompts().join("|").toStdString();
    EXPECT_TRUE(stagedLines().isEmpty());

    platform.dialogs().clearMessages();
    w->cmdSearch->click();
    const int searched = linesOfTheSearch();
    conn->failCommand(1);  // the second page
    scrollOnce();
    QCoreApplication::processEvents();  // the box comes once the list has handled the scroll
    EXPECT_EQ(platform.dialogs().prompts(),
              QStringList{QStringLiteral("The list could not be read to its end; it shows the first %1 rows only: Simulated failure")
                              .arg(platform::CursorModel::kBatch)});
    EXPECT_EQ(w->lvwLogs->topLevelItemCount(), platform::CursorModel::kBatch);
    platform.dialogs().clearMessages();
    ASSERT_TRUE(w->cmdPrint_Click()) << platform.dialogs().prompts().join("|").toStdString();
    const QStringList printed = stagedLines();
    EXPECT_EQ(printed.size(), searched);
    EXPECT_EQ(printed.mid(0, platform::CursorModel::kBatch).join(u'\n'), listedLines().join(u'\n'));
    w->hide();
}

// A search text and a user id with apostrophes are values, never text of the command: the list
// finds the line, and the Print stages it.
TEST_F(UserLogsTest, AnApostropheInTheSearchIsAValueOfTheListAndOfItsPrint) {
    support::insertRows(conn, QStringLiteral("Build_File.tbBuild_LogUserUpdate"), {"TransDate", "UserId", "Department", "Remarks"},
                        {{support::fixedNow().toString(QStringLiteral("yyyy-MM-dd 08:00:00")), "O'NEIL", "LB",
                          "REPRINTED O'BRIEN'S SLIP"}});
    w->txtSearch->setText(QStringLiteral("O'BRIEN'S"));
    w->txtUserId->setText(QStringLiteral("O'NEIL"));
    conn->clearCommandLog();
    w->cmdSearch_Click();
    ASSERT_TRUE(w->cmdPrint_Click()) << platform.dialogs().prompts().join("|").toStdString();
    EXPECT_EQ(listed(2), QStringList{QStringLiteral("REPRINTED O'BRIEN'S SLIP")});
    const QStringList staged = stagedLines();
    ASSERT_EQ(staged.size(), 1);
    EXPECT_TRUE(staged[0].contains(QStringLiteral("|O'NEIL|REPRINTED O'BRIEN'S SLIP|"))) << staged[0].toStdString();
    for (const auto& e : conn->commandLog()) EXPECT_FALSE(e.text.contains(QStringLiteral("O'"))) << e.text.toStdString();
}

// The staging is one transaction, inside which nothing pending runs: not a timer's turn, not the idle
// lock, not a key (they would act inside it and hold the database's write lock meanwhile). What was
// pending runs once it has committed; every line of the search is staged.
TEST_F(UserLogsTest, NothingPendingRunsWhileThePrintStagesItsLines) {
    insertLogLines(250);
    support::showAsMenuWindow(*w);
    w->cmdSearch_Click();
    ASSERT_GE(w->lvwLogs->topLevelItemCount(), 1);
    const int searched = linesOfTheSearch();
    std::optional<bool> ranInTransaction;
    QTimer::singleShot(0, w, [&] { ranInTransaction = support::transactionOpen(); });
    int staged = -1;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget*) {
        staged = support::rowCount(conn, QStringLiteral("Laboratory.tbTempUserLogs"));
    });
    ASSERT_TRUE(w->cmdPrint_Click()) << platform.dialogs().prompts().join("|").toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(ranInTransaction, std::optional<bool>(false));
    EXPECT_EQ(staged, searched);
    EXPECT_GE(staged, 250);
    w->hide();
}

// File > User Logs, a text and a user id typed, Enter, a click in the list and End there (a second
// page read), then the window left by its Alt+X, Esc or the close box: the listing ends with the
// window. Its reading of the database ends (the database is held by no read of it), and User Logs
// opened again from the menu starts as it did the first time: an empty list, empty boxes and the
// keyboard in "Search criteria", where the text the user types then goes, and Enter lists the newest
// lines of it again, which Print prints.
TEST_F(UserLogsTest, TheWindowLeftEndsItsListingAndOpensAgainEmpty) {
    insertLogLines(900);
    frmLABMain& main = loadMain();
    QAction* userLogs = main.findChild<QAction*>(QStringLiteral("mnuUserLogs"));
    ASSERT_TRUE(userLogs);
    enum class Way { AltX, Esc, CloseBox };
    struct Case {
        const char* name;
        Way way;
    } cases[] = {{"Alt+X", Way::AltX}, {"Esc", Way::Esc}, {"close box", Way::CloseBox}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rights->answers = {true, true};
        int openings = 0, listedBefore = -1, listedAtOpening = -1;
        QString firstAgain, searchTextAtOpening, userIdAtOpening, printedFirst;
        bool keyboardInSearchAtOpening = false;
        int printed = -1;
        bool stillReading = true;
        platform.dialogs().onModal(QStringLiteral("lab::frmUserLogs"), [&](QWidget*) {
            if (++openings > 1) {
                listedAtOpening = w->lvwLogs->topLevelItemCount();
                searchTextAtOpening = w->txtSearch->text();
                userIdAtOpening = w->txtUserId->text();
                QApplication::setActiveWindow(w);
                keyboardInSearchAtOpening = QApplication::focusWidget() == w->txtSearch;
                support::typeKeys(w, QStringLiteral("PRINTED SLIP"));
                support::pressKey(w, Qt::Key_Return);
                firstAgain = listed(2).value(0);
                if (w->cmdPrint_Click()) {
                    const QStringList staged = stagedLines();
                    printed = int(staged.size());
                    printedFirst = staged.value(0).section(u'|', 2, 2);
                }
                w->cmdCancel->click();
                return;
            }
            support::clickOnScreen(w->txtSearch);
            support::typeKeys(w, QStringLiteral("PRINTED"));
            support::clickOnScreen(w->txtUserId);
            support::typeKeys(w, QStringLiteral("MT01"));
            support::pressKey(w, Qt::Key_Return);
            ASSERT_GT(w->lvwLogs->topLevelItemCount(), 1);
            const QTreeWidgetItem* second = w->lvwLogs->topLevelItem(1);
            support::clickOnScreen(w->lvwLogs->viewport(), QPointF(w->lvwLogs->visualItemRect(second).center()));
            support::pressKey(w->lvwLogs, Qt::Key_End);
            listedBefore = w->lvwLogs->topLevelItemCount();
            switch (c.way) {
            case Way::AltX: support::pressKey(w, Qt::Key_X, Qt::AltModifier); break;
            case Way::Esc: support::pressKey(w, Qt::Key_Escape); break;
            case Way::CloseBox: support::closeOnScreen(w); break;
            }
            // SQLite refuses to rebuild the database while any statement still reads it.
            try {
                conn->execNative(QStringLiteral("VACUUM"));
                stillReading = false;
            } catch (const platform::DatabaseError& e) {
                ADD_FAILURE() << e.description().toStdString();
            }
        });
        EXPECT_TRUE(support::runAsEvent([&] { userLogs->trigger(); }));
        EXPECT_FALSE(w->isVisible());
        EXPECT_GT(listedBefore, platform::CursorModel::kBatch);
        EXPECT_FALSE(stillReading);
        EXPECT_TRUE(support::runAsEvent([&] { userLogs->trigger(); }));
        EXPECT_EQ(openings, 2);
        EXPECT_EQ(listedAtOpening, 0);
        EXPECT_EQ(searchTextAtOpening, QString());
        EXPECT_EQ(userIdAtOpening, QString());
        EXPECT_TRUE(keyboardInSearchAtOpening);
        EXPECT_EQ(firstAgain, QStringLiteral("PRINTED SLIP 899"));
        EXPECT_EQ(printed, 900);
        EXPECT_EQ(printedFirst, QStringLiteral("PRINTED SLIP 899"));
        EXPECT_TRUE(platform.dialogs().messages().empty()) << platform.dialogs().prompts().join("|").toStdString();
    }
}

// User Logs on the databases of a data folder as the program keeps them (one file, written ahead
// into its log), beside another workstation's connection to them.
class UserLogsInADataFolderTest : public UserLogsTest {
protected:
    void SetUp() override {
        UserLogsTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        localdb::Options options;
        options.dataFolder = folder.filePath(QStringLiteral("Data"));
        options.logCommands = true;
        conn = localdb::LocalConnection::open(options);
        conn->setClock(support::fixedNow());
        lab::G().gcnnMain = conn;
        std::static_pointer_cast<FakeUser>(lab::G().gobjCurrentUser)->connection = conn;
        lab::G().reportEngine = std::make_shared<reporting::DefinitionEngine>(conn, modGlobal::ReportsFolder());
        other.reset(static_cast<localdb::LocalConnection*>(conn->openAnother().release()));
        other->setHostName(QStringLiteral("LAB-PC09"));
        other->setClock(support::fixedNow());
        insertLogLines(900);
        support::showAsMenuWindow(*w);
        w->dtStartDate->setDate(support::fixedNow().date());
        w->DTEndDate->setDate(support::fixedNow().date());
    }
    void TearDown() override {
        w->hide();
        other.reset();
        UserLogsTest::TearDown();
        conn.reset();
    }
    // A line of the other workstation's, written the way every line is: at the server's time.
    void writeElsewhere(const QString& remarks) {
        other->execute(QStringLiteral("INSERT INTO Build_File..tbBuild_LogUserUpdate (TransDate, UserId, Department, Remarks, "
                                      "HostName) VALUES (getdate(), 'RC01', 'LB', ?, host_name())"),
                       {remarks});
    }
    QTemporaryDir folder;
    std::unique_ptr<localdb::LocalConnection> other;
};

// Another workstation writes a line after the search (later by the server's clock): the list, read
// on to its end, never shows it, and no Print prints it, before or after the list was read on.
TEST_F(UserLogsInADataFolderTest, ALineWrittenElsewhereAfterTheSearchIsNeitherListedNorPrinted) {
    w->cmdSearch->click();
    ASSERT_EQ(w->lvwLogs->topLevelItemCount(), platform::CursorModel::kBatch);
    const int searched = linesOfTheSearch();
    conn->setClock(support::fixedNow().addSecs(60));
    other->setClock(support::fixedNow().addSecs(60));
    writeElsewhere(QStringLiteral("WRITTEN ELSEWHERE"));
    ASSERT_EQ(support::rowCount(*other, QStringLiteral("Build_File.tbBuild_LogUserUpdate"),
                                QStringLiteral("Remarks = 'WRITTEN ELSEWHERE' AND TransDate BETWEEN ?1 AND ?2"),
                                {support::fixedNow().toString(QStringLiteral("yyyy-MM-dd 00:00:00")),
                                 support::fixedNow().toString(QStringLiteral("yyyy-MM-dd 23:59:59"))}),
              1);

    ASSERT_TRUE(w->cmdPrint_Click()) << platform.dialogs().prompts().join("|").toStdString();
    const QStringList printed = stagedLines();
    EXPECT_EQ(printed.size(), searched);
    EXPECT_FALSE(printed.join(u'\n').contains(QStringLiteral("WRITTEN ELSEWHERE")));
    scrollToTheEnd();
    EXPECT_EQ(listedLines().join(u'\n'), printed.join(u'\n'));
    ASSERT_TRUE(w->cmdPrint_Click()) << platform.dialogs().prompts().join("|").toStdString();
    EXPECT_EQ(stagedLines().join(u'\n'), printed.join(u'\n'));
}

// Another workstation whose clock is not this one's writes a line of the day searched: written
// before the Search (its clock ahead, the line's time after this workstation's), the line is listed
// and printed; written after it (its clock behind, the line's time older than the first page's), it
// is neither listed, however far the list is read, nor printed. Each Print prints what the list shows.
TEST_F(UserLogsInADataFolderTest, ALineIsTheSearchsByWhetherTheLogHeldItAtTheSearchWhateverItsClock) {
    const struct Case {
        const char* remark;
        int clockAheadSecs;  // the other workstation's clock against this one's
        bool beforeTheSearch;
    } cases[] = {
        {"WRITTEN BEFORE, AN HOUR AHEAD", 3600, true},
        {"WRITTEN BEFORE, THREE HOURS BEHIND", -3 * 3600, true},
        {"WRITTEN AFTER, THREE HOURS BEHIND", -3 * 3600, false},
        {"WRITTEN AFTER, AN HOUR AHEAD", 3600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remark);
        const QString remark = QString::fromLatin1(c.remark);
        // The time the other workstation's clock gives the line (the connections of this process share
        // one clock: the other's is written out).
        const auto write = [&] {
            other->execute(QStringLiteral("INSERT INTO Build_File..tbBuild_LogUserUpdate (TransDate, UserId, Department, "
                                          "Remarks, HostName) VALUES (?, 'RC01', 'LB', ?, host_name())"),
                           {support::fixedNow().addSecs(c.clockAheadSecs), remark});
        };
        if (c.beforeTheSearch) write();
        w->cmdSearch->click();
        ASSERT_EQ(w->lvwLogs->topLevelItemCount(), platform::CursorModel::kBatch);
        if (!c.beforeTheSearch) write();

        platform.dialogs().clearMessages();
        ASSERT_TRUE(w->cmdPrint_Click()) << platform.dialogs().prompts().join("|").toStdString();
        const QStringList printed = stagedLines();
        scrollToTheEnd();
        const QStringList listed = listedLines();
        EXPECT_EQ(listed.join(u'\n'), printed.join(u'\n'));
        const auto holds = [&](const QStringList& lines) {
            return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.section(u'|', 2, 2) == remark; });
        };
        EXPECT_EQ(holds(listed), c.beforeTheSearch);
        EXPECT_EQ(holds(printed), c.beforeTheSearch);
        EXPECT_TRUE(platform.dialogs().messages().empty()) << platform.dialogs().prompts().join("|").toStdString();
    }
}

// Search, a page more scrolled into the list, and the window left open while another workstation
// saves line after line: the list holds no read of the database, so the log the saves are written
// into is folded back into the database file and started again from its beginning (a read held open
// would keep every save since it began in the log, which then grows for as long as the window is
// open).
TEST_F(UserLogsInADataFolderTest, TheOpenListHoldsNoReadOfTheDatabaseWhileOthersSave) {
    w->cmdSearch->click();
    scrollOnce();
    ASSERT_EQ(w->lvwLogs->topLevelItemCount(), 2 * platform::CursorModel::kBatch);
    const int searched = linesOfTheSearch();
    other->setCommandTimeout(0);  // a checkpoint that would wait on a reader says so at once
    other->setClock(support::fixedNow().addSecs(60));
    for (int i = 0; i < 40; ++i) writeElsewhere(QStringLiteral("SAVED ELSEWHERE %1").arg(i));
    EXPECT_TRUE(support::logStartsAgain(*other, folder.filePath(QStringLiteral("Data/Hospital.db-wal"))));
    // The list reads on from where it stood.
    scrollToTheEnd();
    EXPECT_EQ(w->lvwLogs->topLevelItemCount(), searched);
    EXPECT_TRUE(platform.dialogs().messages().empty()) << platform.dialogs().prompts().join("|").toStdString();
}

// Print while another workstation holds the database's write lock for longer than a command may
// wait: the message says so in sentences of its own, each begun with a capital, and what this
// workstation staged before stays as it was; once the other's save is done, Print prints.
TEST_F(UserLogsInADataFolderTest, APrintRefusedWhileAnotherWorkstationSavesSaysSoInWholeSentences) {
    w->cmdSearch->click();
    ASSERT_TRUE(w->cmdPrint_Click()) << platform.dialogs().prompts().join("|").toStdString();
    const QStringList staged = stagedLines();
    conn->setCommandTimeout(0);
    other->beginTrans();
    writeElsewhere(QStringLiteral("SAVING ELSEWHERE"));
    platform.dialogs().clearMessages();
    const int viewers = platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer"));
    EXPECT_FALSE(w->cmdPrint_Click());
    EXPECT_EQ(platform.dialogs().prompts().join(u'|'),
              QStringLiteral("The logged user actions were not printed. Database is locked. Another workstation is saving to "
                             "the database and has held it for longer than the command may wait: wait a moment, then try again."));
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), viewers);
    other->rollbackTrans();
    EXPECT_EQ(stagedLines().join(u'\n'), staged.join(u'\n'));
    platform.dialogs().clearMessages();
    EXPECT_TRUE(w->cmdPrint_Click()) << platform.dialogs().prompts().join("|").toStdString();
    EXPECT_EQ(stagedLines().join(u'\n'), staged.join(u'\n'));
}

TEST_F(AdminTest, FileMenuOpensEachAdministrationWindowBehindItsPrompt) {
    frmLABMain& main = loadMain();
    struct Case {
        const char* action;
        const char* dept;
        const char* right;
        const char* title;
        const char* window;
        platform::MsgIcon refusedIcon;
        const char* refusedTitle;
    } cases[] = {
        {"mnuUserSettings", "00", "7", "Add Laboratory Rights", "lab::frmAddLabUser", platform::MsgIcon::Information, "Unauthorized user"},
        {"mnuKeyUserRights", "00", "7", "Add Laboratory Rights", "lab::frmAddLabUser", platform::MsgIcon::Information, "Unauthorized user"},
        {"mnuModuleSettings", "00", "8", "Laboratory Set-up", "lab::frmSetup", platform::MsgIcon::Information, "Unauthorized user"},
        {"mnuUserLogs", "3", "8", "View User Logs", "lab::frmUserLogs", platform::MsgIcon::Exclamation, "Laboratory"},
    };
    for (const Case& c : cases) {
        auto* action = main.findChild<QAction*>(QString::fromLatin1(c.action));
        ASSERT_TRUE(action) << c.action;
        for (bool pass : {false, true}) {
            rights->answers = {pass};
            rights->asked.clear();
            platform.dialogs().clearMessages();
            const int before = platform.dialogs().modalCount(QString::fromLatin1(c.window));
            action->trigger();
            ASSERT_EQ(rights->asked.size(), 1u) << c.action;
            EXPECT_EQ(rights->asked[0].dept, c.dept);
            EXPECT_EQ(rights->asked[0].right, c.right);
            EXPECT_EQ(rights->asked[0].title, c.title);
            EXPECT_EQ(platform.dialogs().modalCount(QString::fromLatin1(c.window)), before + (pass ? 1 : 0)) << c.action;
            if (!pass) {
                const auto m = platform.dialogs().lastMessage();
                EXPECT_EQ(m.prompt, "Access denied!");
                EXPECT_EQ(m.icon, c.refusedIcon) << c.action;
                EXPECT_EQ(m.title, c.refusedTitle) << c.action;
            }
        }
    }
    EXPECT_EQ(main.findChild<QAction*>("mnuKeyUserRights")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F3));
}

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

// A guarded window's save checks its right when it runs, for the user signed in at that moment:
// opened behind the prompt for MT01, neither window saves for RC01, nor when it was opened without
// its prompt; nothing is written and the user is told why.
TEST_F(AdminTest, AGuardedSaveChecksItsRightForTheUserSignedInNow) {
    struct Case {
        const char* window;
        std::function<bool()> save;
    };
    frmAddLabUser& userRights = frmAddLabUser::instance();
    frmSetup& setup = frmSetup::instance();
    userRights.Form_Load();
    userRights.txtEmployeeCode->setText(QStringLiteral("RC01"));
    userRights.txtEmployeeCode_Enter();
    rightRow(userRights, "12")->setCheckState(0, Qt::Checked);
    setup.Form_Load();
    const Case cases[] = {{"User Rights", [&] { return userRights.cmdSave_Click(); }},
                          {"Module Settings", [&] { return setup.cmdSave_Click(); }}};
    const QStringList before = grants(QStringLiteral("RC01"));
    auto rc01 = std::make_shared<FakeUser>();
    rc01->code = QStringLiteral("RC01");
    rc01->connection = conn;
    lab::G().gobjCurrentUser = rc01;  // signed in now: not the user who opened the windows
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        conn->clearCommandLog();
        platform.dialogs().clearMessages();
        EXPECT_FALSE(c.save());
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(QStringLiteral("Nothing was saved: ")))
            << platform.dialogs().lastMessage().prompt.toStdString();
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.contains(QStringLiteral("opened under the rights of MT01, and RC01 is signed in now")));
        EXPECT_TRUE(conn->commandLog().isEmpty());  // refused before any command
    }
    EXPECT_EQ(grants(QStringLiteral("RC01")), before);

    // A window shown without its prompt holds no right at all.
    lab::GrantWindow(&userRights, {});
    lab::G().gobjCurrentUser = rc01;
    platform.dialogs().clearMessages();
    EXPECT_FALSE(userRights.cmdSave_Click());
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.contains(QStringLiteral("was not opened through its rights check")));
}

// MT01 opens User Rights with its keys and passes the prompt; he walks away and the idle lock puts up
// the stand-by window; RC01 unlocks it with the keyboard. User Rights closes under him without
// saving, he is told so, and a save pressed in it is refused: RC01 gains no right.
TEST_F(AdminTest, AnotherUserWhoUnlocksGetsNeitherTheOpenWindowNorItsRights) {
    conn->execNative(QStringLiteral("UPDATE Laboratory.tbLabSetUp SET AutoLock = 1, AutoLockTime = '15'"));
    conn->setClock(support::fixedNow());
    frmLABMain& main = loadMain();
    main.show();
    QApplication::setActiveWindow(&main);
    QApplication::processEvents();
    auto rc01 = std::make_shared<FakeUser>();
    rc01->code = QStringLiteral("RC01");
    rc01->connection = conn;
    factory->users = {rc01};
    rights->answers = {true};
    const QStringList before = grants(QStringLiteral("RC01"));

    bool closedOnUnlock = false, saved = true;
    platform.dialogs().onModal(QStringLiteral("lab::frmStandBy"), [&](QWidget* standBy) {
        pressKeyIn(standBy, Qt::Key_Return);  // "&UNLOCK" is the default button
    });
    platform.dialogs().onModal(QStringLiteral("lab::frmAddLabUser"), [&](QWidget* window) {
        auto* w = static_cast<frmAddLabUser*>(window);
        w->txtEmployeeCode->setText(QStringLiteral("RC01"));
        w->txtEmployeeCode_Enter();
        for (int i = 0; i < w->lvRights->topLevelItemCount(); ++i) w->lvRights->topLevelItem(i)->setCheckState(0, Qt::Checked);
        conn->setClock(support::fixedNow().addSecs(20 * 60));
        main.tmrIdle_Timer();
        closedOnUnlock = !w->isVisible();
        saved = w->cmdSave_Click();  // pressed all the same
    });
    // What waited on the window goes no further after the unlock.
    EXPECT_TRUE(support::runAsEvent([&] { pressKeyIn(&main, Qt::Key_F3, Qt::ControlModifier | Qt::AltModifier); }));

    ASSERT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmAddLabUser")), 1);
    ASSERT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmStandBy")), 1);
    EXPECT_EQ(lab::G().gobjCurrentUser->Employeecode(), QStringLiteral("RC01"));
    EXPECT_TRUE(closedOnUnlock);
    EXPECT_FALSE(saved);
    EXPECT_EQ(grants(QStringLiteral("RC01")), before);
    EXPECT_TRUE(support::loggedCalls(conn, "Lab_LabUserSave").isEmpty());
    const QStringList said = platform.dialogs().prompts();
    ASSERT_GE(said.size(), 2);
    // The window's own caption is blank: it is named by its menu item.
    EXPECT_TRUE(said[said.size() - 2].startsWith(QStringLiteral("MT01 had these windows open under his own rights: User Settings.")))
        << said.join(" | ").toStdString();
    EXPECT_TRUE(said.last().startsWith(
        QStringLiteral("Nothing was saved: User Settings was opened under the rights of MT01, and RC01 is signed in now")))
        << said.last().toStdString();
}

// The period of the logs typed key by key, as a clerk types it: the search runs over the day typed,
// or the date is refused with a message that names what the box shows and nothing is searched.
TEST_F(UserLogsTest, TheSearchRunsOverTheDayTypedOrNamesTheDateAndSearchesNothing) {
    support::showAsMenuWindow(*w);
    // A remark no line has: the search's period is what is looked at, not a year of lines listed.
    w->txtSearch->setText(QStringLiteral("NO SUCH REMARK"));
    for (const auto& c : typeddates::table()) {
        SCOPED_TRACE(c.name);
        w->dtStartDate->setDate(QDate::currentDate().addDays(-5));
        conn->clearCommandLog();
        platform.dialogs().clearMessages();
        typeddates::type(w->dtStartDate, c);
        EXPECT_EQ(w->dtStartDate->text(), c.keys);
        w->cmdSearch_Click();
        QVector<localdb::CommandLogEntry> searches;
        for (const auto& e : conn->commandLog())
            if (e.text.contains(QStringLiteral("tbBuild_LogUserUpdate")) && e.text.startsWith(QStringLiteral("SELECT")))
                searches << e;
        if (c.date) {
            EXPECT_TRUE(platform.dialogs().messages().empty());
            // The log's last line, then the first page of its lines.
            ASSERT_EQ(searches.size(), 2);
            // The period's first moment bounds the search.
            EXPECT_TRUE(searches[1].params.contains(c.date->toString(QStringLiteral("yyyy-MM-dd 00:00:00"))));
        } else {
            EXPECT_TRUE(searches.isEmpty());
            ASSERT_EQ(platform.dialogs().messages().size(), 1u);
            EXPECT_EQ(platform.dialogs().lastMessage().prompt, typeddates::refusal(c));
            EXPECT_EQ(w->dtStartDate->selectedText(), c.keys);
        }
    }
    w->hide();
}

}  // namespace
}  // namespace shelltest
