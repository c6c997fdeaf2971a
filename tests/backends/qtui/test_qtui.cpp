#include "backends/qtui/lock_file_instance.h"
#include "backends/qtui/process_environment.h"
#include "backends/qtui/qt_dialogs.h"
#include "backends/qtui/qt_registry.h"
#include "tests/backends/qtui/test_windows.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <vector>

#include <sys/stat.h>

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using SB = QMessageBox::StandardButton;

// ---------------------------------------------------------------- message boxes

TEST(QtDialogsMessageBox, ButtonsDefaultAndEscapeFollowTheClassicBoxes) {
    struct Case {
        MsgButtons buttons;
        int defaultButton;
        QMessageBox::StandardButtons all;
        SB def;
        SB esc;
    };
    const Case cases[] = {
        {MsgButtons::OK, 1, SB::Ok, SB::Ok, SB::Ok},
        {MsgButtons::OKCancel, 2, SB::Ok | SB::Cancel, SB::Cancel, SB::Cancel},
        {MsgButtons::YesNo, 1, SB::Yes | SB::No, SB::Yes, SB::No},
        {MsgButtons::YesNo, 2, SB::Yes | SB::No, SB::No, SB::No},
        {MsgButtons::YesNoCancel, 3, SB::Yes | SB::No | SB::Cancel, SB::Cancel, SB::Cancel},
        {MsgButtons::AbortRetryIgnore, 2, SB::Abort | SB::Retry | SB::Ignore, SB::Retry, SB::Abort},
        {MsgButtons::RetryCancel, 1, SB::Retry | SB::Cancel, SB::Retry, SB::Cancel},
        {MsgButtons::YesNo, 3, SB::Yes | SB::No, SB::Yes, SB::No},  // out of range: the first
        {MsgButtons::OKCancel, 0, SB::Ok | SB::Cancel, SB::Ok, SB::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.buttons) << " default " << c.defaultButton);
        EXPECT_EQ(qtui::standardButtons(c.buttons), c.all);
        EXPECT_EQ(qtui::defaultStandardButton(c.buttons, c.defaultButton), c.def);
        EXPECT_EQ(qtui::escapeStandardButton(c.buttons), c.esc);
    }
}

TEST(QtDialogsMessageBox, AnswersAndIconsMapOneToOne) {
    const std::pair<SB, MsgResult> answers[] = {
        {SB::Ok, MsgResult::OK},       {SB::Cancel, MsgResult::Cancel}, {SB::Abort, MsgResult::Abort},
        {SB::Retry, MsgResult::Retry}, {SB::Ignore, MsgResult::Ignore}, {SB::Yes, MsgResult::Yes},
        {SB::No, MsgResult::No},
    };
    for (const auto& [button, result] : answers) EXPECT_EQ(qtui::toMsgResult(button), result) << int(button);

    EXPECT_EQ(qtui::messageIcon(MsgIcon::None), QMessageBox::NoIcon);
    EXPECT_EQ(qtui::messageIcon(MsgIcon::Critical), QMessageBox::Critical);
    EXPECT_EQ(qtui::messageIcon(MsgIcon::Question), QMessageBox::Question);
    EXPECT_EQ(qtui::messageIcon(MsgIcon::Exclamation), QMessageBox::Warning);
    EXPECT_EQ(qtui::messageIcon(MsgIcon::Information), QMessageBox::Information);
}

TEST(QtDialogsMessageBox, BoxCarriesTitlePlainPromptIconAndDefault) {
    auto box = qtui::createMessageBox({"Amount < 0 & rate", MsgButtons::YesNo, MsgIcon::Question, {}, 2}, nullptr);
    EXPECT_EQ(box->windowTitle(), "Laboratory");
    EXPECT_EQ(box->text(), "Amount < 0 & rate");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->standardButtons(), SB::Yes | SB::No);
    EXPECT_EQ(box->standardButton(box->defaultButton()), SB::No);
    EXPECT_EQ(box->standardButton(box->escapeButton()), SB::No);

    auto titled = qtui::createMessageBox({"x", MsgButtons::OK, MsgIcon::Information, "CS # Search", 1}, nullptr);
    EXPECT_EQ(titled->windowTitle(), "CS # Search");
}

TEST(QtDialogsMessageBox, PressingAButtonGivesItsAnswer) {
    // The box runs its own loop; a queued click answers it, as a user would.
    qtui::QtDialogs d;
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(SB::No)->click();
    });
    EXPECT_EQ(d.message({"Delete?", MsgButtons::YesNoCancel, MsgIcon::Question, {}, 1}), MsgResult::No);
}

// ---------------------------------------------------------------- file filters

TEST(QtDialogsFilter, ClassicFiltersBecomeQtFilters) {
    const std::pair<const char*, const char*> cases[] = {
        {"Rich Text Format (*.rtf)|*.rtf", "Rich Text Format (*.rtf)"},
        {"Rich Text Format (*.rtf)", "Rich Text Format (*.rtf)"},  // already Qt's form
        {"Pictures|*.jpg;*.bmp", "Pictures (*.jpg *.bmp)"},
        {"JPEG (*.jpg)|*.jpg;*.jpeg|All Files (*.*)|*.*", "JPEG (*.jpg) (*.jpg *.jpeg);;All Files (*.*)"},
        {"JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg", "JPEG (*.jpg;*.jpeg)"},
        {"Text (*.txt)|*.txt|", "Text (*.txt)"},  // a trailing bar
        {"|*.csv", "*.csv"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(qtui::toQtFilter(in), out) << in;
}

// ---------------------------------------------------------------- modal showing

TEST(QtDialogsModal, DialogReturnsItsResultCode) {
    qtui::QtDialogs d;
    frmOuterTest dialog;
    QTimer::singleShot(0, &dialog, [&] { dialog.done(7); });
    EXPECT_EQ(d.showModal(&dialog), 7);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(QtDialogsModal, MainWindowBlocksUntilItIsClosedAndReturnsZero) {
    qtui::QtDialogs d;
    frmPlainTest window;
    bool visibleWhileModal = false;
    QTimer::singleShot(0, &window, [&] {
        visibleWhileModal = window.isVisible() && window.isModal();
        window.close();
    });
    EXPECT_EQ(d.showModal(&window), 0);
    EXPECT_TRUE(visibleWhileModal);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isModal());  // an ordinary window again afterwards
}

// A dialog that closes itself while it is being shown, as a window does whose loading finds nothing.
class frmClosesOnShow : public frmOuterTest {
protected:
    void showEvent(QShowEvent* e) override {
        frmOuterTest::showEvent(e);
        QDialog::done(3);
    }
};

TEST(QtDialogsModal, AWindowThatClosesWhileShowingDoesNotHang) {
    qtui::QtDialogs d;
    frmClosesOnShow dialog;
    // Were the loop entered, this would end it with another code and the test would see it.
    QTimer::singleShot(0, &dialog, [&] { dialog.done(9); });
    EXPECT_EQ(d.showModal(&dialog), 3);
}

TEST(QtDialogsModal, ADeleteOnCloseWindowStillGivesItsResult) {
    qtui::QtDialogs d;
    QPointer<frmOuterTest> dialog = new frmOuterTest;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(0, dialog.data(), [&] { dialog->done(4); });
    EXPECT_EQ(d.showModal(dialog), 4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

// A window with a box to type into, as the program's windows have.
struct TypingWindow {
    explicit TypingWindow(QWidget* window) : window(window), box(new QLineEdit(window)) {
        window->setWindowTitle(window->metaObject()->className());
        if (auto* main = qobject_cast<QMainWindow*>(window)) main->setCentralWidget(box);
        box->setFocus();
    }
    QWidget* window;
    QLineEdit* box;
};

// The window the user works in: shown, with the keyboard in its box.
struct Desk {
    frmPlainTest window;
    TypingWindow box{&window};
    Desk() {
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }
};

// Types a letter where the keyboard is now, as the window system would deliver it.
QString typeWhereTheKeyboardIs(const QString& letter) {
    QCoreApplication::processEvents();  // the window system's activation, as the event loop delivers it
    QWidget* target = QApplication::focusWidget();
    if (!target) return QStringLiteral("(no window has the keyboard)");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, letter);
    QApplication::sendEvent(target, &press);
    auto* box = qobject_cast<QLineEdit*>(target);
    return box ? box->window()->metaObject()->className() + QStringLiteral(": ") + box->text() : QString();
}

// Whenever a window shown over others closes (a report viewer's F9, a dialog's OK, the unlock), the
// window beneath it gets the keyboard back: the next key goes there without a click, also where no
// window manager hands the focus on.
TEST(QtDialogsModal, TheWindowBeneathGetsTheKeyboardBackWhenAWindowOverItCloses) {
    qtui::QtDialogs d;
    Desk desk;
    ASSERT_EQ(QApplication::activeWindow(), &desk.window);

    // A viewer (a main window) over the desk, closed from its own key.
    {
        frmPlainTest viewer;
        TypingWindow viewerBox(&viewer);
        QTimer::singleShot(0, &viewer, [&] { viewer.close(); });
        d.showModal(&viewer);
    }
    EXPECT_EQ(typeWhereTheKeyboardIs(QStringLiteral("a")), QStringLiteral("frmPlainTest: a"));

    // A dialog over the desk, and a viewer over the dialog: each close gives the keyboard one window
    // down.
    {
        frmOuterTest dialog;
        TypingWindow dialogBox(&dialog);
        QString afterViewer;
        QTimer::singleShot(0, &dialog, [&] {
            QCoreApplication::processEvents();  // the dialog's activation
            typeWhereTheKeyboardIs(QStringLiteral("d"));
            frmPlainTest viewer;
            TypingWindow viewerBox(&viewer);
            QTimer::singleShot(0, &viewer, [&] { viewer.close(); });
            d.showModal(&viewer);
            afterViewer = typeWhereTheKeyboardIs(QStringLiteral("b"));
            dialog.done(1);
        });
        d.showModal(&dialog);
        EXPECT_EQ(afterViewer, QStringLiteral("frmOuterTest: db"));
    }
    EXPECT_EQ(typeWhereTheKeyboardIs(QStringLiteral("c")), QStringLiteral("frmPlainTest: ac"));
}

// A message box, a file dialog and a text prompt give the keyboard back too, as every window shown
// over others does: after "No Entries" or a cancelled export the next key goes to the window
// beneath, without a click.
TEST(QtDialogsModal, EveryBoxAndFileDialogGivesTheKeyboardBackToTheWindowBeneath) {
    qtui::QtDialogs d;
    Desk desk;
    ASSERT_EQ(QApplication::activeWindow(), &desk.window);

    // Closes whatever modal window comes up next, as its user would (Esc on a box, Cancel elsewhere).
    const auto closeTheNextModal = [] {
        QTimer::singleShot(0, [] {
            QCoreApplication::processEvents();
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(modal, nullptr);
            modal->reject();
        });
    };
    const std::vector<std::pair<const char*, std::function<void()>>> modals = {
        {"a message box", [&] { d.message({"No Entries", MsgButtons::OK, MsgIcon::Exclamation, {}, 1}); }},
        {"a question", [&] { d.message({"Save?", MsgButtons::YesNo, MsgIcon::Question, {}, 1}); }},
        {"an Open dialog", [&] { d.openFileName(&desk.window, "Open", QDir::tempPath(), "JPEG Files (*.jpg)"); }},
        {"a Save dialog", [&] { d.saveFileName(&desk.window, "Export Report", QDir::tempPath(), "PDF Document (*.pdf)"); }},
        {"a text prompt", [&] { d.inputText(&desk.window, "Reason", "Why?", {}, false, nullptr); }},
    };
    QString typed;
    for (const auto& [name, show] : modals) {
        SCOPED_TRACE(name);
        closeTheNextModal();
        show();
        typed += QStringLiteral("x");
        EXPECT_EQ(typeWhereTheKeyboardIs(QStringLiteral("x")).toStdString(), ("frmPlainTest: " + typed).toStdString());
    }
}

// ---------------------------------------------------------------- file dialog

// A name typed to save under that holds a wildcard character picks files, it names none: the dialog
// says so and stays open for another name (it would be written as "*.pdf"); a plain name is taken.
TEST(QtDialogsFileDialog, ANameToSaveUnderWithAWildcardOrAnUnseenCharacterIsRefusedAndTheDialogStaysOpen) {
    support::DialogsScope scripted;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto typeAndSave = [&](const QString& typed) {
        std::unique_ptr<QFileDialog> dialog = qtui::createFileDialog(nullptr, QStringLiteral("Export Report"), folder.path(),
                                                                     QStringLiteral("PDF Document (*.pdf)"), QFileDialog::AcceptSave);
        dialog->show();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_NE(name, nullptr);
        if (name) name->setText(typed);
        QMetaObject::invokeMethod(dialog.get(), "accept");  // the Save button
        const bool taken = !dialog->isVisible() && dialog->result() == QDialog::Accepted;
        dialog->reject();
        return taken;
    };
    for (const QString& typed : {QStringLiteral("*"), QStringLiteral("*.pdf"), QStringLiteral("slip?.pdf")}) {
        SCOPED_TRACE(typed.toStdString());
        scripted->clearMessages();
        EXPECT_FALSE(typeAndSave(typed));
        ASSERT_EQ(scripted->messages().size(), 1u);
        EXPECT_EQ(scripted->lastMessage().prompt, QStringLiteral("\"%1\" is not a name a file can be given: it holds a "
                                                                 "wildcard character (* or ?). Type the name without it.")
                                                      .arg(typed));
    }
    // A control character or an invisible one that turns the text around would break, or disguise,
    // every line the name is shown or logged in (the viewer's "Written to" label, the audit line).
    const QStringList unseen = {QStringLiteral("a\tb.pdf"), QStringLiteral("a") + QChar(0x1b) + QStringLiteral("b.pdf"),
                                QStringLiteral("a") + QChar(0x01) + QStringLiteral(".pdf"),
                                QStringLiteral("a") + QChar(0x7f) + QStringLiteral(".pdf"),
                                QStringLiteral("slip") + QChar(0x202e) + QStringLiteral("fdp.exe"),
                                QStringLiteral("a") + QChar(0x2066) + QStringLiteral("b.pdf")};
    for (const QString& typed : unseen) {
        SCOPED_TRACE(typed.toStdString());
        scripted->clearMessages();
        EXPECT_FALSE(typeAndSave(typed));
        ASSERT_EQ(scripted->messages().size(), 1u);
        EXPECT_TRUE(scripted->lastMessage().prompt.contains(
            QStringLiteral("\" is not a name a file can be given: it holds a line break, a tab or another control or invisible "
                           "character (shown here as <U+...>). Type the name without it.")))
            << scripted->lastMessage().prompt.toStdString();
    }
    scripted->clearMessages();
    EXPECT_TRUE(typeAndSave(QStringLiteral("slip.pdf")));
    EXPECT_TRUE(scripted->messages().empty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// ---------------------------------------------------------------- registry

TEST(QtRegistry, ValuesPersistAcrossInstancesAndMatchWithoutCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        qtui::QtRegistry reg(dir.path());
        EXPECT_EQ(reg.getSetting("LABORATORY", "Settings", "NotifyRequest", "1"), "1");  // default
        reg.saveSetting("LABORATORY", "Settings", "Agent", "1");
        reg.saveSetting("LABORATORY", "Settings", "NotifyRequest", "0");
        reg.saveSetting("TalvorInstrumentID", "Laboratory", "LabMachineInterface", "M07");
    }
    qtui::QtRegistry reg(dir.path());
    EXPECT_EQ(reg.getSetting("Laboratory", "settings", "AGENT"), "1");
    EXPECT_EQ(reg.getSetting("talvorinstrumentid", "LABORATORY", "labmachineinterface"), "M07");
    EXPECT_EQ(reg.getSetting("LABORATORY", "Laboratory", "LabMachineInterface", "none"), "none");  // app counts

    reg.saveSetting("laboratory", "SETTINGS", "agent", "0");  // overwrites the stored spelling
    QSettings raw(reg.fileFor("LABORATORY"), QSettings::IniFormat);
    EXPECT_EQ(raw.value("Settings/Agent").toString(), "0");
    EXPECT_EQ(raw.allKeys().size(), 2);

    reg.deleteSetting("LABORATORY", "Settings", "AGENT");
    EXPECT_EQ(reg.getSetting("LABORATORY", "Settings", "Agent", "gone"), "gone");
    EXPECT_EQ(reg.getSetting("LABORATORY", "Settings", "NotifyRequest"), "0");
    reg.deleteSetting("No Such App", "x", "y");  // nothing to remove, no file created
    EXPECT_FALSE(QFile::exists(reg.fileFor("No Such App")));
}

// The settings name the last user and the folders worked in: whatever the umask, the folder and every
// file in it are the user's alone, those written before this version included.
TEST(QtRegistry, SettingsAreTheUsersAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("registry");
    const mode_t before = ::umask(022);
    qtui::QtRegistry reg(folder);
    reg.saveSetting("LABORATORY", "Settings", "LastUser", "ADMIN");
    reg.deleteSetting("LABORATORY", "Settings", "Nothing");
    ::umask(before);
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(QFileInfo(folder).permissions() & others);
    EXPECT_FALSE(QFileInfo(reg.fileFor("LABORATORY")).permissions() & others);

    // An older version's file, readable by all, in a folder open to all.
    QFile old(reg.fileFor("TalvorInstrumentID"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("[Laboratory]\nLabMachineInterface=M07\n");
    old.close();
    ASSERT_TRUE(QFile::setPermissions(old.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ReadOther | QFileDevice::ExeOther));
    qtui::QtRegistry(folder).makePrivate();
    EXPECT_FALSE(QFileInfo(folder).permissions() & others);
    EXPECT_FALSE(QFileInfo(old.fileName()).permissions() & others);
    EXPECT_EQ(qtui::QtRegistry(folder).getSetting("TalvorInstrumentID", "Laboratory", "LabMachineInterface"), "M07");
}

TEST(QtRegistry, ApplicationNamesCannotLeaveTheFolder) {
    qtui::QtRegistry reg("/tmp/reg");
    EXPECT_EQ(reg.fileFor("TALVOR Current User"), "/tmp/reg/talvor current user.ini");
    EXPECT_EQ(reg.fileFor("../etc/passwd"), "/tmp/reg/.._etc_passwd.ini");
    EXPECT_EQ(reg.fileFor(".."), "/tmp/reg/_.ini");
}

TEST(QtRegistry, AWriteThatFailsRaisesAnError) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qtui::QtRegistry reg(dir.filePath("file/sub"));  // a folder under a plain file cannot exist
    EXPECT_THROW(reg.saveSetting("LABORATORY", "Settings", "Agent", "1"), std::runtime_error);
}

// ---------------------------------------------------------------- environment

TEST(ProcessEnvironment, UserNameFallsBackToUser) {
    const QByteArray savedName = qgetenv("USERNAME"), savedUser = qgetenv("USER");
    const bool hadName = qEnvironmentVariableIsSet("USERNAME"), hadUser = qEnvironmentVariableIsSet("USER");
    qtui::ProcessEnvironment env;
    qputenv("USERNAME", "ward7");
    qputenv("USER", "unix7");
    EXPECT_EQ(env.userName(), "ward7");
    qunsetenv("USERNAME");
    EXPECT_EQ(env.userName(), "unix7");
    EXPECT_EQ(env.variable("USER"), "unix7");
    hadName ? qputenv("USERNAME", savedName) : qunsetenv("USERNAME");
    hadUser ? qputenv("USER", savedUser) : qunsetenv("USER");
}

// The administrator's first password given in the environment: the program takes it out at start
// and its own /proc/self/environ no longer holds it, while start-up still gets the value. Run in a
// process of its own (this test program again), started with the variable as a user starts the
// program, since only a process's starting environment shows there.
TEST(ProcessEnvironment, StartedWithASecretTheProcessEnvironmentNoLongerHoldsIt) {
    const QByteArray secret = "Ward7-first-password";
    if (qEnvironmentVariableIsSet("LAB_TEST_WITHDRAW_CHILD")) {
        ASSERT_EQ(qgetenv("LAB_ADMIN_PASSWORD"), secret);  // as the process was started
        qtui::ProcessEnvironment::withdrawSecrets();
        QFile own(QStringLiteral("/proc/self/environ"));
        ASSERT_TRUE(own.open(QIODevice::ReadOnly));
        const QByteArray block = own.readAll();
        EXPECT_FALSE(block.contains(secret));
        EXPECT_TRUE(block.contains("LAB_TEST_WITHDRAW_CHILD=1"));  // the rest stays
        EXPECT_FALSE(qEnvironmentVariableIsSet("LAB_ADMIN_PASSWORD"));
        qtui::ProcessEnvironment env;
        EXPECT_EQ(env.takeSecret(QStringLiteral("LAB_ADMIN_PASSWORD")), QString::fromLatin1(secret));
        EXPECT_EQ(env.takeSecret(QStringLiteral("LAB_ADMIN_PASSWORD")), QString());  // taken once
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LAB_ADMIN_PASSWORD"), QString::fromLatin1(secret));
    environment.insert(QStringLiteral("LAB_TEST_WITHDRAW_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ProcessEnvironment.StartedWithASecretTheProcessEnvironmentNoLongerHoldsIt")});
    ASSERT_TRUE(child.waitForFinished(-1));
    const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(ProcessEnvironment, ProgramFolderRule) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QDir(dir.path()).canonicalPath();
    for (const char* folder : {"install/bin", "install/reports", "plain/bin", "laboratory/bin", "laboratory/REPORTS",
                               "usr/bin", "usr/share/laboratory/Reports"})
        QDir(root).mkpath(folder);

    struct Case {
        QString configured, executable, expected;
    };
    const Case cases[] = {
        {root + "/plain", root + "/install/bin", root + "/plain"},
        {{}, root + "/install/bin", root + "/install"},
        // The laboratory's folder, whatever the case of its Reports folder.
        {{}, root + "/laboratory/bin", root + "/laboratory"},
        // Installed: the program in <prefix>/bin finds <prefix>/share/laboratory.
        {{}, root + "/usr/bin", root + "/usr/share/laboratory"},
        {{}, root + "/plain/bin", root + "/plain/bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.executable.toStdString());
        EXPECT_EQ(qtui::resolveProgramFolder(c.configured, c.executable), c.expected);
    }
}

// ---------------------------------------------------------------- single instance

TEST(LockFileInstance, OneHolderAtATimeAndUnlockReleases) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("lab.lock");
    qtui::LockFileInstance first(path), second(path);
    EXPECT_TRUE(first.tryLock());
    EXPECT_TRUE(first.tryLock());  // already held
    EXPECT_FALSE(second.tryLock());
    first.unlock();
    EXPECT_TRUE(second.tryLock());
}

TEST(LockFileInstance, ALockLeftByADeadProcessIsTakenOver) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("lab.lock");
    // A process that has ended: its id is in the lock file as a crashed instance would leave it.
    QProcess gone;
    gone.start("true", {});
    ASSERT_TRUE(gone.waitForStarted(-1));
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished(-1));
    ASSERT_GT(deadPid, 0);
    const auto writeLock = [&](qint64 pid, const QString& app) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::number(pid) + "\n" + app.toLocal8Bit() + "\n" +
                QSysInfo::machineHostName().toLocal8Bit() + "\n");
    };

    // The same file naming a live owner (this process) holds.
    writeLock(QCoreApplication::applicationPid(), QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    qtui::LockFileInstance blocked(path);
    EXPECT_FALSE(blocked.tryLock());

    writeLock(deadPid, "laboratory");
    qtui::LockFileInstance next(path);
    EXPECT_TRUE(next.tryLock());
}

TEST(LockFileInstance, DefaultPathIsPerUser) {
    EXPECT_NE(qtui::LockFileInstance::defaultPath("alice"), qtui::LockFileInstance::defaultPath("bob"));
    EXPECT_TRUE(qtui::LockFileInstance::defaultPath("a/../b").endsWith("laboratory-a_.._b.lock"));
}
