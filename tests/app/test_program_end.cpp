// The program's whole run, as a user ends it: the exit asks its question, No keeps the program
// running, Yes ends it with exit status 0 and no other box, and the embedded database is closed as
// SQLite expects, with no `-wal` or `-shm` file left beside `Hospital.db`. Yes ends it within
// seconds even when a report's connection that its user left never opens (a data folder on a share
// that hangs), and the next start then works on the data folder as it was left.
#include "app/program.h"
#include "backends/localdb/localdb.h"
#include "tests/support/cheap_hashing.h"
#include "tests/support/keyboard.h"
#include "tests/support/outside_process.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

const QString kPassword = QStringLiteral("Adm1n-password");

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// In the program run by the test, once set: a report viewer's reading connection never opens, as on
// a data folder on a share that hangs. It waits inside SQLite's own opening, so whatever that opening
// holds stays held.
std::atomic<bool> g_readingsHang{false};
std::atomic<bool> g_readingHangs{false};  // one waits now

int hangReadingOpenings(sqlite3*, const char**, const sqlite3_api_routines*) {
    const QThread* here = QThread::currentThread();
    if (!g_readingsHang || !here || here->objectName() != QLatin1String("report reading")) return SQLITE_OK;
    g_readingHangs = true;
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

// The program as started from its menu entry, with a user at the keyboard: he signs in as ADMIN on
// the new data folder, closes the main window once it is up, answers its question with the answers
// given (one per closing), and presses the default button of any other box. Each box and the exit
// status are written out, one line each. With LAB_TEST_LEAVE_REPORT, he first opens List of Exams and
// Specimen, whose reading connection never opens, and closes its viewer while it waits. With
// LAB_TEST_CLOSE_UNDER_QUESTION, he closes the main window by Esc, and while its question stands he
// clicks the main window's close box before he answers; what the screen shows then, and after a No,
// is written out.
TEST(ProgramRun, DISABLED_SignsInAndClosesTheMainWindow) {
    support::useCheapPasswordHashes();
    const QStringList answers = support::outsideValue("LAB_TEST_ANSWERS").split(QLatin1Char(','));
    const bool leaveReport = !support::outsideValue("LAB_TEST_LEAVE_REPORT").isEmpty();
    const bool closeUnderQuestion = !support::outsideValue("LAB_TEST_CLOSE_UNDER_QUESTION").isEmpty();
    const auto mainWindow = []() -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmLABMain")) return w;
        return nullptr;
    };
    bool saidAfterNo = true;
    if (leaveReport) sqlite3_auto_extension(reinterpret_cast<void (*)()>(&hangReadingOpenings));
    qsizetype next = 0;
    bool signedIn = false, reportAsked = false, viewerLeft = false;
    QTimer hand;
    hand.setInterval(20);
    QObject::connect(&hand, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == QLatin1String("frmReportViewer")) {
            if (g_readingHangs && !viewerLeft) {
                viewerLeft = true;
                say(QStringLiteral("viewer closed while its reading connection opens"));
                modal->close();
            }
            return;
        }
        if (leaveReport && !reportAsked && !modal) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmLABMain") && w->isVisible())
                    if (auto* item = w->findChild<QAction*>(QStringLiteral("mRep_ExamSpecimen"))) {
                        reportAsked = true;
                        g_readingsHang = true;
                        // From the event loop, as a click on the menu runs it, not inside this tick.
                        QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection);
                    }
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            say(QStringLiteral("box: ") + box->text());
            if (box->text() == QLatin1String("Are you sure you want to exit?")) {
                if (closeUnderQuestion) {
                    QWidget* main = mainWindow();
                    support::closeOnScreen(main);
                    QCoreApplication::processEvents();
                    say(QStringLiteral("close box under the question: main window %1, question %2")
                            .arg(main && main->isVisible() ? QStringLiteral("shown") : QStringLiteral("gone"),
                                 box->isVisible() ? QStringLiteral("shown") : QStringLiteral("gone")));
                }
                const bool yes = answers.value(next++) == QLatin1String("Yes");
                saidAfterNo = yes;
                box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
            } else if (QAbstractButton* b = box->defaultButton() ? box->defaultButton() : box->buttons().value(0)) {
                b->click();
            }
            return;
        }
        if (modal) {
            auto* user = modal->findChild<QLineEdit*>(QStringLiteral("txtUserID"));
            auto* password = modal->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
            auto* ok = modal->findChild<QPushButton*>(QStringLiteral("cmdOK"));
            if (user && password && ok && !signedIn) {
                signedIn = true;
                user->setText(QStringLiteral("ADMIN"));
                password->setText(kPassword);
                ok->click();
            }
            return;
        }
    });
    // The closing has a hand of its own: a timer does not tick again while its own tick runs, and
    // the closing waits in the question's loop for the other hand to answer.
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget()) return;
        if (!saidAfterNo) {
            saidAfterNo = true;
            QWidget* main = mainWindow();
            const bool shown = main && main->isVisible();
            say(QStringLiteral("after No: main window %1, keyboard %2")
                    .arg(shown ? QStringLiteral("shown") : QStringLiteral("gone"),
                         shown && QApplication::activeWindow() == main ? QStringLiteral("there") : QStringLiteral("elsewhere")));
            // Nothing is left for the user to close: the run would go on with no window.
            if (!shown) std::_Exit(4);
        }
        if (next >= answers.size() || (leaveReport && !viewerLeft)) return;
        QWidget* main = mainWindow();
        if (!main || !main->isVisible()) return;
        if (closeUnderQuestion) support::pressKey(main, Qt::Key_Escape);
        else main->close();
    });
    // A run that never ends is a failure, not a hang of the suite.
    QTimer::singleShot(std::chrono::minutes(3), [] {
        say(QStringLiteral("the program did not end"));
        std::_Exit(3);
    });
    hand.start();
    closer.start();
    const int status = app::runProgram();
    hand.stop();
    closer.stop();
    say(QStringLiteral("status: %1").arg(status));
}

// A user of his own for the program run by the test: its settings, lock and data stay inside `dir`.
QProcessEnvironment ownUser(const QTemporaryDir& dir, const QString& answers) {
    QDir().mkpath(dir.filePath(QStringLiteral("run")));
    QFile::setPermissions(dir.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment values;
    values.insert(QStringLiteral("HOME"), dir.path());
    values.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    values.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("share")));
    values.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
    values.insert(QStringLiteral("USERNAME"), QStringLiteral("labtest"));
    values.insert(QStringLiteral("LAB_DATA_FOLDER"), dir.filePath(QStringLiteral("data")));
    values.insert(QStringLiteral("LAB_ADMIN_PASSWORD"), kPassword);
    // The program's own reports.
    values.insert(QStringLiteral("LAB_PROGRAM_FOLDER"), QStringLiteral(LAB_SOURCE_DIR));
    values.insert(QStringLiteral("LAB_TEST_ANSWERS"), answers);
    return values;
}

// The boxes the program run showed and its exit status, as the run wrote them.
QString boxesAndStatus(const QString& output) {
    QStringList said;
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("box: ")) || line.startsWith(QLatin1String("status: "))) said << line;
    return said.join(QLatin1Char('\n'));
}

const QString kRun = QStringLiteral("ProgramRun.DISABLED_SignsInAndClosesTheMainWindow");

TEST(ProgramRun, TheExitAsksItsQuestionAndEndsWithTheDatabaseClosed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    QString output;
    ASSERT_TRUE(support::runOutsideProcess(kRun, ownUser(dir, QStringLiteral("No,Yes")), &output)) << output.toStdString();
    // The question twice (No, then Yes), and nothing else, then the program's end.
    EXPECT_EQ(boxesAndStatus(output).toStdString(),
              "box: Are you sure you want to exit?\nbox: Are you sure you want to exit?\nstatus: 0");
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/Hospital.db")));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/Hospital.db-wal")));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/Hospital.db-shm")));
}

// Esc on the main window, then its close box while "Are you sure you want to exit?" stands: the
// main window stays on the screen under the question. No leaves it shown, with the keyboard, and the
// program running; Yes then ends the program with exit status 0, its exit in the user-action log and
// the database closed, no `-wal` or `-shm` file left.
TEST(ProgramRun, TheCloseBoxUnderTheExitQuestionLeavesTheAnswerToTheQuestion) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    QProcessEnvironment values = ownUser(dir, QStringLiteral("No,Yes"));
    values.insert(QStringLiteral("LAB_TEST_CLOSE_UNDER_QUESTION"), QStringLiteral("1"));
    QString output;
    const bool ended = support::runOutsideProcess(kRun, values, &output);
    QStringList seen;
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("box: ")) || line.startsWith(QLatin1String("status: ")) ||
            line.startsWith(QLatin1String("close box ")) || line.startsWith(QLatin1String("after No: ")))
            seen << line;
    EXPECT_TRUE(ended) << output.toStdString();
    EXPECT_EQ(seen.join(QLatin1Char('\n')).toStdString(),
              "box: Are you sure you want to exit?\n"
              "close box under the question: main window shown, question shown\n"
              "after No: main window shown, keyboard there\n"
              "box: Are you sure you want to exit?\n"
              "close box under the question: main window shown, question shown\n"
              "status: 0")
        << output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/Hospital.db-wal")));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/Hospital.db-shm")));
    const auto stored = localdb::LocalConnection::open({data});
    // The run's last line: its exit, once.
    QStringList lines;
    for (platform::Recordset rs = stored->query(QStringLiteral("select top 2 UserId, Remarks from Build_File..tbBuild_LogUserUpdate "
                                                               "order by LogID desc"),
                                                {});
         !rs.eof(); rs.moveNext())
        lines.prepend(rs.text(QStringLiteral("UserId")) + QLatin1Char(' ') + rs.text(QStringLiteral("Remarks")));
    EXPECT_EQ(lines.value(1).toStdString(), "ADMIN EXITED LAB MODULE");
    EXPECT_NE(lines.value(0).toStdString(), "ADMIN EXITED LAB MODULE");
}

// A viewer closed while its reading connection opens, on a data folder where that opening never
// ends: Yes ends the program all the same, with exit status 0 and no other box, and its instance lock
// is gone. The next start shows the log-in and the main window (not "Laboratory module already
// loaded!"), and finds what the first run saved: its opening of the report and its exit.
TEST(ProgramRun, YesEndsTheProgramWhateverAReportsConnectionThatWasLeftWaitsFor) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    QProcessEnvironment values = ownUser(dir, QStringLiteral("Yes"));
    values.insert(QStringLiteral("LAB_TEST_LEAVE_REPORT"), QStringLiteral("1"));
    const auto first = support::startOutsideProcess(kRun, values);
    // The end takes a few seconds; a run still there a minute later never ends.
    const bool ended = first->waitForFinished(60 * 1000);
    const QString output = QString::fromLocal8Bit(first->readAllStandardOutput());
    if (!ended) {
        first->kill();
        first->waitForFinished(-1);
    }
    ASSERT_TRUE(ended) << "the program was still running a minute after Yes\n" << output.toStdString();
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_TRUE(output.contains(QStringLiteral("viewer closed while its reading connection opens"))) << output.toStdString();
    EXPECT_TRUE(boxesAndStatus(output).startsWith(QStringLiteral("box: Are you sure you want to exit?")))
        << output.toStdString();
    EXPECT_EQ(boxesAndStatus(output).count(QStringLiteral("box: ")), 1) << output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("run/laboratory-labtest.lock"))));

    QString again;
    ASSERT_TRUE(support::runOutsideProcess(kRun, ownUser(dir, QStringLiteral("Yes")), &again)) << again.toStdString();
    EXPECT_EQ(boxesAndStatus(again).toStdString(), "box: Are you sure you want to exit?\nstatus: 0");
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/Hospital.db-wal")));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/Hospital.db-shm")));
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(data + QStringLiteral("/Hospital.db")).constData(), &file,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(file, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(file);
    const auto stored = localdb::LocalConnection::open({data});
    // The last lines of the two runs, after the demo hospital's.
    QStringList lines;
    for (platform::Recordset rs = stored->query(QStringLiteral("select top 3 UserId, Remarks from Build_File..tbBuild_LogUserUpdate "
                                                               "where Remarks like 'OPENED REPORT%' or Remarks = 'EXITED LAB MODULE' "
                                                               "order by LogID desc"),
                                                {});
         !rs.eof(); rs.moveNext())
        lines.prepend(rs.text(QStringLiteral("UserId")) + QLatin1Char(' ') + rs.text(QStringLiteral("Remarks")));
    EXPECT_EQ(lines.join(QLatin1Char('|')).toStdString(),
              "ADMIN OPENED REPORT LabExamWithSpecimen.rpt|ADMIN EXITED LAB MODULE|ADMIN EXITED LAB MODULE");
}

}  // namespace
