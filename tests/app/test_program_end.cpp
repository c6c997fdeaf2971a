// The program's whole run, as a user ends it: the exit asks its question, No keeps the program
// running, Yes ends it with exit status 0 and no other box, and the embedded database is closed as
// SQLite expects, with no `-wal` or `-shm` file left beside `Hospital.db`.
#include "app/program.h"
#include "tests/support/cheap_hashing.h"
#include "tests/support/outside_process.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

const QString kPassword = QStringLiteral("Adm1n-password");

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The program as started from its menu entry, with a user at the keyboard: he signs in as ADMIN on
// the new data folder, closes the main window once it is up, answers its question with the answers
// given (one per closing), and presses the default button of any other box. Each box and the exit
// status are written out, one line each.
TEST(ProgramRun, DISABLED_SignsInAndClosesTheMainWindow) {
    support::useCheapPasswordHashes();
    const QStringList answers = support::outsideValue("LAB_TEST_ANSWERS").split(QLatin1Char(','));
    qsizetype next = 0;
    bool signedIn = false;
    QTimer hand;
    hand.setInterval(20);
    QObject::connect(&hand, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            say(QStringLiteral("box: ") + box->text());
            if (box->text() == QLatin1String("Are you sure you want to exit?")) {
                const bool yes = answers.value(next++) == QLatin1String("Yes");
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
        if (QApplication::activeModalWidget() || next >= answers.size()) return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmLABMain") && w->isVisible()) w->close();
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

TEST(ProgramRun, TheExitAsksItsQuestionAndEndsWithTheDatabaseClosed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("run"))));
    QFile::setPermissions(dir.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment values;
    // A user of his own: the program's settings, lock and data stay inside the test's folder.
    values.insert(QStringLiteral("HOME"), dir.path());
    values.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    values.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("share")));
    values.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
    values.insert(QStringLiteral("USERNAME"), QStringLiteral("labtest"));
    values.insert(QStringLiteral("LAB_DATA_FOLDER"), data);
    values.insert(QStringLiteral("LAB_ADMIN_PASSWORD"), kPassword);
    values.insert(QStringLiteral("LAB_TEST_ANSWERS"), QStringLiteral("No,Yes"));
    QString output;
    ASSERT_TRUE(support::runOutsideProcess(QStringLiteral("ProgramRun.DISABLED_SignsInAndClosesTheMainWindow"), values,
                                           &output))
        << output.toStdString();
    QStringList said;
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("box: ")) || line.startsWith(QLatin1String("status: "))) said << line;
    // The question twice (No, then Yes), and nothing else, then the program's end.
    EXPECT_EQ(said.join(QLatin1Char('\n')).toStdString(),
              "box: Are you sure you want to exit?\nbox: Are you sure you want to exit?\nstatus: 0");
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/Hospital.db")));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/Hospital.db-wal")));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/Hospital.db-shm")));
}

}  // namespace
