// Nothing the program does opens the data folder's database file behind SQLite's back: not its file
// dialogs (shown on the data folder itself), not a picture or export path that names the database.
// Opening the file for a moment, to read its type even, drops SQLite's locks on it; another program
// that then opens and closes the folder (sqlite3 at a shell, a backup, a second start) deletes the
// write-ahead log, and the saves in it are gone at the next start. Should it happen all the same,
// every save and rights prompt says that the program must be started again.
#include "backends/localdb/filelocks.h"
#include "backends/qtui/qt_dialogs.h"
#include "lab/buildfiles/reference/frmDefaultPatho.h"
#include "lab/communications/frmCommunication.h"
#include "lab/latecharges/frmBackLogEntry.h"
#include "lab/shared/pendinglisting.h"
#include "lab/shared/frmReportViewer.h"
#include "lab/shell/modShell.h"
#include "platform/reporting.h"
#include "tests/app/registered_windows.h"
#include "tests/support/cheap_hashing.h"
#include "tests/support/outside_process.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileSystemModel>
#include <QLabel>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTimer>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

using localdb::LocalConnection;

QString databaseIn(const QString& folder) { return QDir(folder).filePath(QStringLiteral("Hospital.db")); }

// The program's own file dialog on `folder`, as a user shows it: it lists the folder (each file's
// icon and type asked for, as the view paints them), then the user cancels it.
void browseWithTheProgramsFileDialog(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter, QFileDialog::AcceptMode mode) {
    std::unique_ptr<QFileDialog> dialog = qtui::createFileDialog(parent, caption, folder, filter, mode);
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    const QString shown = QDir(folder).canonicalPath();
    QEventLoop listed;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &listed, [&](const QString& path) {
        if (QDir(path).canonicalPath() == shown) listed.quit();
    });
    // A guard only: the listing ends the wait long before.
    QTimer::singleShot(std::chrono::minutes(1), &listed, [&] {
        ADD_FAILURE() << "the file dialog never listed " << shown.toStdString();
        listed.quit();
    });
    dialog->show();
    listed.exec();
    QCoreApplication::processEvents();  // the listing's own updates, queued before its end
    const QModelIndex root = model->index(folder);
    for (int row = 0; row < model->rowCount(root); ++row)
        for (int column = 0; column < model->columnCount(root); ++column) {
            model->data(model->index(row, column, root), Qt::DecorationRole);
            model->data(model->index(row, column, root), Qt::DisplayRole);
        }
    dialog->grab();
    dialog->reject();
}

// ---------------------------------------------------------------- a save survives the road

// The program, as another process: saves five rows, lets its file dialog list the data folder, and
// after another program has opened and closed the folder saves five more, saying each save it was
// told is done; then waits to be killed.
TEST(ProgramOnADataFolder, DISABLED_SavesAroundAFileDialogUntilKilled) {
    const QString folder = support::outsideValue("LAB_TEST_FOLDER");
    ASSERT_FALSE(folder.isEmpty());
    auto conn = LocalConnection::open({folder});
    const auto save = [&](int mark) {
        try {
            conn->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSetUp (AutoLock) VALUES (?)"), {mark});
            std::printf("saved %d\n", mark);
        } catch (const platform::DatabaseError& e) {
            std::printf("failed %d %s\n", mark, qPrintable(e.description()));
        }
        std::fflush(stdout);
    };
    for (int mark = 1; mark <= 5; ++mark) save(mark);
    browseWithTheProgramsFileDialog(nullptr, QStringLiteral("Export Report"), folder,
                                    QStringLiteral("PDF Document (*.pdf)"), QFileDialog::AcceptSave);
    std::printf("listed\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);  // the other program has been and gone
    for (int mark = 6; mark <= 10; ++mark) save(mark);
    std::printf("done\n");
    std::fflush(stdout);
    std::getline(std::cin, line);  // killed meanwhile
}

// Reads the child's lines until one equals `until`; the lines that say a save go to `saved`/`failed`.
void readUntil(QProcess& program, const QString& until, QStringList* saved, QStringList* failed) {
    const QDeadlineTimer stuck(std::chrono::minutes(2));
    while (!stuck.hasExpired()) {
        while (program.canReadLine()) {
            const QString line = QString::fromUtf8(program.readLine()).trimmed();
            if (line.startsWith(QLatin1String("saved "))) *saved << line.mid(6);
            if (line.startsWith(QLatin1String("failed "))) *failed << line.mid(7);
            if (line == until) return;
        }
        if (program.state() != QProcess::Running) break;
        program.waitForReadyRead(int(std::min<qint64>(stuck.remainingTime(), 1000)));
    }
    ADD_FAILURE() << "the program never said \"" << until.toStdString() << "\"";
}

// The road of a lost save: the file dialog shown on the data folder, then sqlite3 at a shell, more
// saves, the program killed. Started again, every save it said was done is there.
TEST(DataFolderFile, EverySaveSaidDoneSurvivesAFileDialogOnTheDataFolderAnotherProgramAndAKill) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QProcessEnvironment values;
    values.insert(QStringLiteral("LAB_TEST_FOLDER"), data.path());
    const auto program = support::startOutsideProcess(QStringLiteral("ProgramOnADataFolder.DISABLED_SavesAroundAFileDialogUntilKilled"), values);
    QStringList saved, failed;
    readUntil(*program, QStringLiteral("listed"), &saved, &failed);

    // sqlite3 at a shell: it closes the file as the last user would when it finds no lock on it.
    const QByteArray file = QFile::encodeName(databaseIn(data.path()));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "select count(*) from \"Laboratory.tbLabSetUp\"", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    program->write("go\n");
    readUntil(*program, QStringLiteral("done"), &saved, &failed);
    ::kill(pid_t(program->processId()), SIGKILL);
    program->waitForFinished(-1);

    EXPECT_TRUE(failed.isEmpty()) << failed.join(u'\n').toStdString();
    EXPECT_EQ(saved.size(), 10);
    auto restarted = LocalConnection::open({data.path()});
    for (const QString& mark : saved)
        EXPECT_EQ(restarted->query(QStringLiteral("SELECT count(*) FROM Laboratory..tbLabSetUp WHERE AutoLock = ?"), {mark.toInt()})
                      .value(0)
                      .toInt(),
                  1)
            << "save " << mark.toStdString() << " was said done and is gone";
}

// ---------------------------------------------------------------- every window keeps the locks

// The demo hospital in a data folder's file, as the running program has it.
class DataFolderWindows : public apptest::RegisteredWindows {
protected:
    std::shared_ptr<LocalConnection> openDatabase() override {
        EXPECT_TRUE(data.isValid());
        auto c = LocalConnection::open({data.path()});
        c->setClock(support::fixedNow());
        c->loadDemoData();
        return c;
    }
    QString database() const { return QDir(QDir(data.path()).canonicalPath()).filePath(QStringLiteral("Hospital.db")); }
    bool locksHeld() const { return localdb::processHoldsLock(database()).value_or(false); }

    QTemporaryDir data;
};

// Scripted dialogs whose file dialogs are the program's own, shown on the data folder; after each
// one the process must still hold its locks on the file.
class FileDialogsOnTheDataFolder : public support::ScriptedDialogs {
public:
    explicit FileDialogsOnTheDataFolder(QString folder, std::function<void(const QString&)> after)
        : m_folder(std::move(folder)), m_after(std::move(after)) {}
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) override {
        ScriptedDialogs::openFileName(parent, caption, folder, filter);
        browseWithTheProgramsFileDialog(parent, caption, m_folder, filter, QFileDialog::AcceptOpen);
        m_after(QStringLiteral("the Open dialog of ") + windowOf(parent));
        return {};
    }
    QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) override {
        ScriptedDialogs::saveFileName(parent, caption, folder, filter);
        browseWithTheProgramsFileDialog(parent, caption, m_folder, filter, QFileDialog::AcceptSave);
        m_after(QStringLiteral("the Save dialog of ") + windowOf(parent));
        return {};
    }

private:
    static QString windowOf(QWidget* parent) {
        return parent ? QString::fromLatin1(parent->window()->metaObject()->className()) : QStringLiteral("(no window)");
    }
    QString m_folder;
    std::function<void(const QString&)> m_after;
};

// The buttons whose press shows a file dialog, by the window that has them.
const QMap<QString, QStringList>& fileDialogButtons() {
    static const QMap<QString, QStringList> buttons = {
        {QStringLiteral("lab::frmReportViewer"), {QStringLiteral("imgPDF"), QStringLiteral("imgExcel"), QStringLiteral("imgRTF")}},
        {QStringLiteral("lab::frmDefaultPatho"), {QStringLiteral("cmdAddPicture")}},
        {QStringLiteral("lab::frmBuildMedTech"), {QStringLiteral("cmdGetSignature")}},
    };
    return buttons;
}

// Every window and dialog of the program, each file dialog among them shown on the data folder:
// after each, the process still holds its locks on the database file, or the window is named.
TEST_F(DataFolderWindows, EveryWindowAndFileDialogLeavesTheDatabaseFileLocked) {
    if (!localdb::processHoldsLock(database()).has_value() || !locksHeld())
        GTEST_SKIP() << "this system does not list the process's locks";
    QStringList dropped;
    QString lastSeen;
    const auto check = [&](const QString& after) {
        lastSeen = after;
        if (dropped.isEmpty() && !locksHeld()) dropped << after;
    };
    FileDialogsOnTheDataFolder dialogs(data.path(), check);
    support::DialogsScope scope(dialogs);
    QStringList fileDialogsShown;
    dialogs.onAnyOtherModal([&](QWidget* w) {
        const QString name = QString::fromLatin1(w->metaObject()->className());
        check(name);
        for (const QString& button : fileDialogButtons().value(name)) {
            auto* b = w->findChild<QAbstractButton*>(button);
            ASSERT_NE(b, nullptr) << name.toStdString() << " " << button.toStdString();
            const size_t before = dialogs.fileDialogs().size();
            Q_EMIT b->clicked(false);
            if (dialogs.fileDialogs().size() > before) fileDialogsShown << name + u' ' + button;
        }
    });
    for (const QString& name : shell::registeredWindows()) {
        QWidget* window = shell::windowInstance(name);
        ASSERT_NE(window, nullptr) << name.toStdString();
        platform::runInSession([&] { platform::showModal(window); });
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        check(name);
    }
    for (const QString& name : shell::registeredActions()) {
        platform::runInSession([&] { shell::runAction(name); });
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        check(QStringLiteral("the action ") + name);
    }
    // Each window that has a file dialog was reached and showed it on the data folder.
    EXPECT_TRUE(fileDialogsShown.contains(QStringLiteral("lab::frmReportViewer imgPDF"))) << fileDialogsShown.join(u'\n').toStdString();
    EXPECT_TRUE(fileDialogsShown.contains(QStringLiteral("lab::frmDefaultPatho cmdAddPicture"))) << fileDialogsShown.join(u'\n').toStdString();
    EXPECT_TRUE(fileDialogsShown.contains(QStringLiteral("lab::frmBuildMedTech cmdGetSignature"))) << fileDialogsShown.join(u'\n').toStdString();
    EXPECT_TRUE(dropped.isEmpty()) << "the process no longer holds its locks on Hospital.db after "
                                   << dropped.join(u' ').toStdString();
    EXPECT_TRUE(locksHeld()) << "last seen: " << lastSeen.toStdString();
}

// ---------------------------------------------------------------- a path that names the database

struct FileState {
    qint64 size = -1;
    qint64 modified = -1;
    bool operator==(const FileState&) const = default;
};
// What stat() tells of a file, which never opens it.
FileState stateOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// An export, a picture or a choice in the file dialog that names a file of the database (by its name,
// its companions' names, another spelling of the folder, a link to it) is refused with a message that
// names it; nothing opens the file, which stays as it was, locked, with every row.
TEST_F(DataFolderWindows, AnExportOrPicturePathThatNamesTheDatabaseIsRefusedAndTheDatabaseStaysWhole) {
    if (!locksHeld()) GTEST_SKIP() << "this system does not list the process's locks";
    const QString folder = data.path();
    ASSERT_TRUE(QFile::link(databaseIn(folder), folder + QStringLiteral("/shortcut.pdf")));
    ASSERT_EQ(::link(QFile::encodeName(databaseIn(folder)).constData(), QFile::encodeName(folder + QStringLiteral("/copy.pdf")).constData()), 0);
    const QStringList named = {
        databaseIn(folder),
        folder + QStringLiteral("/Hospital.db-wal"),
        folder + QStringLiteral("/Hospital.db-shm"),
        folder + QStringLiteral("/Hospital.db-journal"),
        folder + QStringLiteral("/../") + QFileInfo(folder).fileName() + QStringLiteral("/Hospital.db"),
        folder + QStringLiteral("/shortcut.pdf"),
        folder + QStringLiteral("/copy.pdf"),
    };
    const int rows = conn->query(QStringLiteral("SELECT count(*) FROM Laboratory..tbLabMaster")).value(0).toInt();
    ASSERT_GT(rows, 0);
    const FileState before = stateOf(databaseIn(folder));

    // The report viewer's export, with a report in it.
    lab::frmReportViewer viewer;
    lab::G().gobjReport = lab::G().reportEngine->open(QStringLiteral("LabChargeslip_NewFormat.rpt"));
    for (int i = 0; i < lab::G().gobjReport->parameterCount(); ++i) lab::G().gobjReport->setParameter(i, QString());
    // The default pathologist's signature picture.
    lab::frmDefaultPatho patho;
    for (const QString& path : named) {
        SCOPED_TRACE(path.toStdString());
        for (const QString& road : {QStringLiteral("export"), QStringLiteral("picture")}) {
            platform.dialogs().clearMessages();
            if (road == QLatin1String("export")) {
                platform.dialogs().answerSaveFile(path);
                viewer.imgPDF_Click();
                EXPECT_FALSE(viewer.findChild<QLabel*>(QStringLiteral("lblExported"))->isVisibleTo(&viewer));
            } else {
                platform.dialogs().answerOpenFile(path);
                patho.cmdAddPicture_Click();
            }
            ASSERT_EQ(platform.dialogs().messages().size(), 1u) << road.toStdString();
            const QString shown = platform.dialogs().lastMessage().prompt;
            EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(path))) << shown.toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("file of the laboratory's database"))) << shown.toStdString();
            EXPECT_TRUE(locksHeld()) << road.toStdString();
        }
    }
    // The program's own file dialog refuses the choice where it is made, and stays open for another.
    {
        platform.dialogs().clearMessages();
        std::unique_ptr<QFileDialog> dialog = qtui::createFileDialog(nullptr, QStringLiteral("Export Report"), folder,
                                                                     QStringLiteral("PDF Document (*.pdf)"), QFileDialog::AcceptSave);
        dialog->show();
        dialog->selectFile(databaseIn(folder));
        QMetaObject::invokeMethod(dialog.get(), "accept");  // the Save button
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), 0);
        ASSERT_EQ(platform.dialogs().messages().size(), 1u);
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.contains(QStringLiteral("Hospital.db")));
        dialog->reject();
    }
    EXPECT_EQ(stateOf(databaseIn(folder)), before);
    EXPECT_TRUE(locksHeld());
    EXPECT_EQ(conn->query(QStringLiteral("SELECT count(*) FROM Laboratory..tbLabMaster")).value(0).toInt(), rows);
    // An export path of the data folder that is not the database is written as ever.
    platform.dialogs().answerSaveFile(folder + QStringLiteral("/slip.pdf"));
    viewer.imgPDF_Click();
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/slip.pdf")).size() > 0);
    EXPECT_TRUE(locksHeld());
}

// ---------------------------------------------------------------- after the locks are lost

// The demo hospital in the data folder's file with its users' passwords set and the program's own
// rights prompt, then the locks lost as something in the program would lose them.
class LostLocks : public DataFolderWindows {
protected:
    static void SetUpTestSuite() { support::useCheapPasswordHashes(); }
    void SetUp() override {
        DataFolderWindows::SetUp();
        ASSERT_EQ(components::setPasswordForAll(*conn, kPassword, QStringLiteral("ADMIN")), 4);
        conn->execNative(QStringLiteral("DELETE FROM Password.tbPasswordMustChange"));
        lab::G().gobjRights = std::shared_ptr<platform::RightsPrompt>(lab::G().components->createRightsPrompt());
        lab::G().gobjRights->setConnection(conn);
    }
    void loseLocks() {
        {
            QFile behind(database());
            ASSERT_TRUE(behind.open(QIODevice::ReadOnly));
            behind.read(16);
        }
        ASSERT_FALSE(locksHeld());
    }
    // What the user must read, alone: the save was not made, and the program must be started again.
    void expectRestartSaidOnce() {
        ASSERT_EQ(platform.dialogs().messages().size(), 1u) << platform.dialogs().prompts().join(" | ").toStdString();
        const QString said = platform.dialogs().lastMessage().prompt;
        EXPECT_TRUE(said.startsWith(QStringLiteral("This save was not made: the database file"))) << said.toStdString();
        EXPECT_TRUE(said.endsWith(QStringLiteral("Close the program and start it again, then save again.")))
            << said.toStdString();
    }
    static inline const QString kPassword = QStringLiteral("S3cret-pass!");
};

// The right password at a rights prompt (here the build files' own, from the menu) cannot be
// recorded: the prompt closes, the restart is said once, and nothing answers "Access denied!" as if
// the password had been wrong; what the prompt guards is not opened.
TEST_F(LostLocks, ARightsPromptSaysToStartAgainAndNeverAccessDenied) {
    if (!locksHeld()) GTEST_SKIP() << "this system does not list the process's locks";
    loseLocks();
    int tries = 0;
    platform.dialogs().onModal(QStringLiteral("components::frmRightsPrompt"), [&](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("txtUserID"))->setText(QStringLiteral("ADMIN"));
        w->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(kPassword);
        // The user tries until the prompt closes or gives up after three tries.
        while (w->isVisible() && tries < 3) {
            ++tries;
            w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        }
        if (w->isVisible()) w->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    bool passed = false;
    platform::runInSession([&] {
        passed = shell::AskRightsOrRefuse(QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("Build File Access Check"));
    });
    EXPECT_FALSE(passed);
    EXPECT_EQ(tries, 1);
    expectRestartSaidOnce();
    EXPECT_FALSE(platform.dialogs().shown(QStringLiteral("Access denied!")));
}

// A manual back-log request typed from its paper slip: Save && Print says the restart, prints
// nothing and stores nothing.
TEST_F(LostLocks, AManualRequestSaysToStartAgainAndStoresNothing) {
    if (!locksHeld()) GTEST_SKIP() << "this system does not list the process's locks";
    lab::frmBackLogEntry& manual = lab::frmBackLogEntry::instance();
    platform.dialogs().onModal(QStringLiteral("lab::frmBackLogEntry"), [&](QWidget*) {
        manual.optPatientType[2]->setChecked(true);
        manual.txtLName->setText(QStringLiteral("2612015"));
        manual.txtLName_Enter();
        manual.txtDoctorID->setText(QStringLiteral("8201"));
        manual.txtDoctorID_Enter();
        manual.txtCSNum->setText(QStringLiteral("123"));
        manual.txtORNum->setText(QStringLiteral("OR-77"));
        manual.txtORNum_Enter();
        platform::EntryGrid& g = *manual.grdInput;
        g.setRow(g.Rows() - 1);
        g.setCol(1);
        g.setCellText(g.Rows() - 1, 1, QStringLiteral("1001"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(g.widget(), &enter);
        ASSERT_EQ(g.Get_CellText(1, 1), "1001");
        loseLocks();
        platform.dialogs().clearMessages();
        manual.cmdSavePrint_Click();
        expectRestartSaidOnce();
        EXPECT_EQ(g.Get_CellText(1, 1), "1001");
    });
    platform::showModal(&manual);
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = 'M123L'"), 0);
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 0);
}

}  // namespace

namespace {

// Opening a window only reads, even where a procedure it reads through also holds the writes of its
// other modes (the mark-up options): after the locks are lost the entry windows, the set-up and a
// ward request picked in the pending list open with what they show, and nothing speaks of a save
// that was never asked for. The save itself is refused, as above.
TEST_F(LostLocks, OpeningAWindowIsNeverRefusedAsASave) {
    if (!locksHeld()) GTEST_SKIP() << "this system does not list the process's locks";
    loseLocks();
    for (const char* name : {"frmOutpatientRequestEntry", "frmInpatientRequestEntry", "frmAssessmentEntry", "frmSetup"}) {
        SCOPED_TRACE(name);
        platform.dialogs().clearMessages();
        QWidget* window = shell::windowInstance(QString::fromLatin1(name));
        ASSERT_NE(window, nullptr);
        bool shown = false;
        const QString className = QString::fromLatin1(window->metaObject()->className());
        platform.dialogs().onModal(className, [&](QWidget* w) {
            shown = w->isVisible();
            EXPECT_TRUE(platform.dialogs().prompts().isEmpty()) << platform.dialogs().prompts().join(" | ").toStdString();
            platform.dialogs().answer(platform::MsgResult::Yes);  // "Are you sure you want to exit …?"
        });
        platform::showModal(window);
        platform.dialogs().clearModalHandler(className);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(platform.dialogs().shown(QStringLiteral("This save was not made")));
    }

    // A ward request picked in Nurse Pending Requests: Enter on its row opens it, filled.
    platform.dialogs().clearMessages();
    QWidget* list = shell::windowInstance(QStringLiteral("frmPendingList"));
    ASSERT_NE(list, nullptr);
    shell::setWindowProperty(list, "CommType", QString());
    shell::setWindowProperty(list, "BBKPending", false);
    shell::setWindowProperty(
        list, "rstPending",
        QVariant::fromValue(modGlobal::PendingListing::open(QStringLiteral("laboratory..LAB_Get_NursingRequests"),
                                                            {QStringLiteral("1"), QString(), QStringLiteral("labuser")})));
    int requests = -1;
    platform.dialogs().onModal(QStringLiteral("lab::frmCommunication"), [&](QWidget* w) {
        requests = static_cast<lab::frmCommunication*>(w)->requestCount();
        EXPECT_TRUE(platform.dialogs().prompts().isEmpty()) << platform.dialogs().prompts().join(" | ").toStdString();
    });
    platform.dialogs().onModal(QStringLiteral("lab::frmPendingList"), [&](QWidget* w) {
        auto* grid = w->findChild<QTableWidget*>(QStringLiteral("grdPendingList"));
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 1)->text() == QLatin1String("2612015") && grid->item(r, 14)->text().trimmed() == QLatin1String("MED"))
                grid->setCurrentCell(r, 0);
        grid->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(grid, &enter);
        w->close();
    });
    platform::showModal(list);
    EXPECT_EQ(requests, 3);
    EXPECT_FALSE(platform.dialogs().shown(QStringLiteral("This save was not made")));
}

}  // namespace
