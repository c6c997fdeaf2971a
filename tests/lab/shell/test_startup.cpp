// Start-up: log-in, the one-instance rule, the hospital information, the components and the hand-over
// to the main window or the section picker.
#include "shell_fixture.h"

#include "lab/shell/frmSplash.h"

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

using namespace shelltest;

namespace {

// Only ClientName varies between callers; walk-in entry is stored as "False", and it reaches the
// global only for client BXGH.
void addHospital(const std::shared_ptr<localdb::LocalConnection>& conn, const QString& client) {
    support::insertRow(conn, QStringLiteral("Patient_Data.tbHospitalInfo"),
                       {{QStringLiteral("Company"), QStringLiteral("SAN ISIDRO MEDICAL CENTER")},
                        {QStringLiteral("address1"), QStringLiteral("415 Rizal Avenue")},
                        {QStringLiteral("Title"), QStringLiteral("DEPARTMENT OF LABORATORY MEDICINE")},
                        {QStringLiteral("TinNo"), QStringLiteral("004-512")},
                        {QStringLiteral("mtsservername"), QStringLiteral("LABSERVER")},
                        {QStringLiteral("ClientName"), client},
                        {QStringLiteral("IsAllowWalkInEntry"), QStringLiteral("False")}});
}

}  // namespace

class StartupTest : public ShellTest {
protected:
    // Registers a single FakeUser as the factory's only user, replacing any earlier one, so each
    // call inside a loop starts from one fresh user on the fixture's connection.
    std::shared_ptr<FakeUser> user(const QString& station = QStringLiteral("3")) {
        auto u = std::make_shared<FakeUser>();
        u->connection = conn;
        u->stationCode = station;
        u->letters = {"A"};
        factory->users = {u};
        return u;
    }
};

TEST_F(StartupTest, GoodLoginOpensTheMainWindowAfterEveryStep) {
    auto u = user();
    addHospital(conn, QStringLiteral("BXGH"));
    // An inactive grant (Active 0) of right 11 for the signed-in employee, which must not make him
    // a verifier.
    support::insertRow(conn, QStringLiteral("Laboratory.tbLabPasswordMain"),
                       {{QStringLiteral("EmployeeID"), u->code}, {QStringLiteral("RightCode"), 11}, {QStringLiteral("Active"), 0}});
    frmSplash splash;
    // Start returns true only when start-up ends in a visible window.
    ASSERT_TRUE(splash.Start());

    auto& g = lab::G();
    EXPECT_EQ(u->showMainCalls, 1);
    // The user's station code "3" becomes his department code.
    EXPECT_EQ(u->deptCode, QStringLiteral("3"));
    // The log-in component is parented to the start window, which the colour test below relies on.
    EXPECT_EQ(u->parent, &splash);
    EXPECT_TRUE(lock->held);
    EXPECT_EQ(g.gcnnMain, conn);
    EXPECT_EQ(conn->commandTimeout(), 120);
    EXPECT_EQ(g.gstrCompany, QStringLiteral("SAN ISIDRO MEDICAL CENTER"));
    EXPECT_EQ(g.gstrAddress, QStringLiteral("415 Rizal Avenue"));
    EXPECT_EQ(g.gstrClientName, QStringLiteral("BXGH"));
    EXPECT_EQ(g.gstrAllowWalkInEntry, QStringLiteral("False"));
    EXPECT_FALSE(g.gblnCanVerify);  // an inactive grant of right 11 does not count
    ASSERT_NE(factory->codeSearch, nullptr);
    // Two calls on a full start-up, against one when the supplies fail to load.
    EXPECT_EQ(factory->codeSearch->calls.count(QStringLiteral("Initialize_Classes")), 2);
    // Exactly one audit entry, for the signed-in employee.
    EXPECT_EQ(auditRemarks(), QStringList{QStringLiteral("LOGGED ON LAB MODULE")});
    EXPECT_EQ(auditEmployees(), QStringList{u->code});
    ASSERT_TRUE(lab::windowExists<frmLABMain>());
    EXPECT_TRUE(frmLABMain::instance().isVisible());
    EXPECT_FALSE(lab::windowExists<frmLabMenu>());
    EXPECT_TRUE(platform.dialogs().messages().empty());
}

// While slow components are created the start window's label blinks, and it is gone at the end.
TEST_F(StartupTest, TheLabelBlinksWhileTheComponentsAreCreated) {
    user();
    frmSplash splash;
    // Each component creation sleeps 30 ms, so a 5 ms timer must fire at least twice during
    // creation; the timer has to be serviced while the components are made.
    splash.Timer1->setInterval(5);
    int blinks = 0;
    QObject::connect(splash.Timer1, &QTimer::timeout, [&] { ++blinks; });
    factory->onCreate = [] { QThread::msleep(30); };
    ASSERT_TRUE(splash.Start());
    EXPECT_GE(blinks, 2);
    // When start-up ends the blinking timer is stopped and the label hidden.
    EXPECT_FALSE(splash.Timer1->isActive());
    EXPECT_TRUE(splash.lblInitializing->isHidden());
}

TEST_F(StartupTest, ClientOtherThanBXGHLeavesTheWalkInSwitchEmpty) {
    user();
    addHospital(conn, QStringLiteral("DEMO"));
    frmSplash splash;
    ASSERT_TRUE(splash.Start());
    // Although the row says "False", a client other than BXGH leaves the switch empty.
    EXPECT_EQ(lab::G().gstrAllowWalkInEntry, QString());
    EXPECT_EQ(lab::G().gstrClientName, QStringLiteral("DEMO"));
}

TEST_F(StartupTest, FailedLoginEndsWithoutAnyTrace) {
    auto u = user();
    // A log-in that does not connect leaves no audit entry, no lock, no window and no message.
    u->connects = false;
    frmSplash splash;
    EXPECT_FALSE(splash.Start());
    EXPECT_TRUE(auditRemarks().isEmpty());
    EXPECT_FALSE(lock->held);
    EXPECT_FALSE(lab::windowExists<frmLABMain>());
    EXPECT_TRUE(platform.dialogs().messages().empty());
}

TEST_F(StartupTest, SecondInstanceIsRefusedAfterItsLoginAndLeavesTheFirstOnesValues) {
    auto u = user();
    // Another instance holds the single-instance lock.
    lock->heldElsewhere = true;
    auto& reg = platform.registry();
    reg.saveSetting("TALVOR Current User", "Connection", "User", "RC01");
    reg.saveSetting("TALVOR Current User", "Connection", "Server", "LABSERVER");
    // The log-in component writes its user's connection values when it signs somebody in.
    u->onShowMain = [&reg] {
        reg.saveSetting("TALVOR Current User", "Connection", "User", "MT01");
        reg.saveSetting("TALVOR Current User", "Connection", "Database", "LABORATORY");
    };
    frmSplash splash;
    EXPECT_FALSE(splash.Start());

    EXPECT_EQ(u->showMainCalls, 1);  // the log-in came first
    ASSERT_EQ(platform.dialogs().messages().size(), 1u);
    const auto m = platform.dialogs().lastMessage();
    EXPECT_EQ(m.prompt, QStringLiteral("Laboratory module already loaded!"));
    EXPECT_EQ(m.title, QStringLiteral("Laboratory Module"));
    EXPECT_EQ(m.icon, platform::MsgIcon::Information);
    // The lock held by the other instance is never released.
    EXPECT_EQ(lock->unlocks, 0);
    EXPECT_EQ(reg.getSetting("TALVOR Current User", "Connection", "User"), QStringLiteral("RC01"));
    EXPECT_FALSE(reg.contains("TALVOR Current User", "Connection", "Database"));
    EXPECT_TRUE(auditRemarks().isEmpty());
    // No command runs on the connection once the second instance is refused.
    EXPECT_TRUE(conn->commandLog().isEmpty());
    EXPECT_FALSE(lab::windowExists<frmLABMain>());
}

TEST_F(StartupTest, SuppliesThatCannotConnectEndTheStartUp) {
    struct Case {
        bool listOk, recordOk;
        const char* message;
        int codeSearchInits;
    };
    // Either the supplies list or a single supply record fails; each gives its own critical
    // message and stops start-up after one Initialize_Classes call.
    for (const Case& c : {Case{false, true, "Cannot load supplies list.", 1}, Case{true, false, "Cannot load supplies information.", 1}}) {
        SCOPED_TRACE(c.message);
        platform.dialogs().clearMessages();
        // Messages and the command log are shared across cases, so they are cleared before each
        // one.
        conn->clearCommandLog();
        user();
        factory->suppliesOk = c.listOk;
        factory->supplyOk = c.recordOk;
        frmSplash splash;
        EXPECT_FALSE(splash.Start());
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, QString::fromLatin1(c.message));
        EXPECT_EQ(platform.dialogs().lastMessage().icon, platform::MsgIcon::Critical);
        EXPECT_EQ(factory->codeSearch->calls.count(QStringLiteral("Initialize_Classes")), c.codeSearchInits);
        EXPECT_TRUE(auditRemarks().isEmpty());
        EXPECT_FALSE(lab::windowExists<frmLABMain>());
    }
}

TEST_F(StartupTest, StationBoundUserPicksASectionBeforeTheMainWindow) {
    // A station with sections and an empty station both go through the picker; only LAB1 rows are
    // listed, so BBS's row is left out.
    for (const QString& station : {QStringLiteral("LAB1"), QString()}) {
        SCOPED_TRACE(station.toStdString());
        // Each pass starts without a main window or picker, and without an earlier section.
        lab::releaseWindow<frmLABMain>();
        lab::releaseWindow<frmLabMenu>();
        lab::G().gstrUserSectionID.clear();
        user(station);
        // Replaces whatever station sections exist with a known set of three rows.
        conn->execNative(QStringLiteral("DELETE FROM Laboratory.tbLabStationSection"));
        support::insertRows(conn, QStringLiteral("Laboratory.tbLabStationSection"), {"StationID", "LabSectionID"},
                            {{"LAB1", " CHEM "}, {"LAB1", "HEMA"}, {"BBS", "BBNK"}});
        frmSplash splash;
        ASSERT_TRUE(splash.Start());
        EXPECT_EQ(lab::G().gstrUserStation, station);
        ASSERT_TRUE(lab::windowExists<frmLabMenu>());
        frmLabMenu& picker = frmLabMenu::instance();
        EXPECT_TRUE(picker.isVisible());
        EXPECT_FALSE(lab::windowExists<frmLABMain>());
        const auto calls = support::loggedCalls(conn, QStringLiteral("Lab_GetUserRights"));
        ASSERT_FALSE(calls.isEmpty());
        // The user-rights procedure receives the station as its only argument.
        EXPECT_EQ(calls.back().params, QVariantList{station});
        EXPECT_EQ(picker.grdLabSections->rowCount(), station.isEmpty() ? 0 : 2);

        // Picks the last row; for the empty station the row index is -1, so no row is picked.
        picker.grdLabSections->setCurrentCell(picker.grdLabSections->rowCount() - 1, 1);
        picker.grdLabSections_Pick();
        // The first column of the row, trimmed; no row: an empty section.
        const QString expected = station.isEmpty() ? QString() : picker.grdLabSections->item(1, 0)->text().trimmed();
        EXPECT_EQ(lab::G().gstrUserSectionID, expected);
        EXPECT_FALSE(picker.isVisible());
        ASSERT_TRUE(lab::windowExists<frmLABMain>());
        EXPECT_TRUE(frmLABMain::instance().isVisible());
    }
}

// Escape in the start-up picker ends the program once, and the main window is never made.
TEST_F(StartupTest, EscapeInTheSectionPickerAtStartUpEndsTheProgram) {
    user(QStringLiteral("LAB1"));
    frmSplash splash;
    ASSERT_TRUE(splash.Start());
    frmLabMenu::instance().Form_Escape();
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(lab::windowExists<frmLABMain>());
}

// The log-in dialog is a child of the start window; the start window's own colours must not reach
// it (white captions on the dialog's light background could not be read).
TEST_F(StartupTest, TheStartWindowsColoursDoNotReachTheLogInDialog) {
    // The dialog is built inside the log-in step, as a child of the start window, and polished so
    // its label's palette is resolved before reading it.
    auto u = user();
    QColor caption, ownLabel;
    u->onShowMain = [&] {
        ASSERT_NE(u->parent, nullptr);
        QDialog login(u->parent);
        QLabel userId(QStringLiteral("User ID:"), &login);
        userId.ensurePolished();
        caption = userId.palette().color(QPalette::WindowText);
    };
    frmSplash splash;
    ASSERT_TRUE(splash.Start());
    splash.lblInitializing->ensurePolished();
    ownLabel = splash.lblInitializing->palette().color(QPalette::WindowText);
    EXPECT_EQ(ownLabel, QColor(Qt::white));
    EXPECT_NE(caption, QColor(Qt::white));
    // The caption must fall back to the application's palette, while the start window's own label
    // stays white.
    EXPECT_EQ(caption, QApplication::palette().color(QPalette::WindowText));
}

// What an earlier version left of an export it was stopped while putting in place (the earlier file
// under a second name of the program's own, beside a record) is kept under a name the user can read
// at his next log-on, and he is told so once, in the words that name both files; the next log-on
// says nothing.
TEST_F(StartupTest, WhatAStoppedExportLeftIsKeptAndSaidOnceAtTheNextLogOn) {
    // Builds what a stopped export leaves: the new file, the earlier file under a hidden name, and
    // a placing record naming the target in base64 with earlier set; the registry lists the folder
    // as a JSON array so start-up looks there.
    user();
    QTemporaryDir folder;
    const auto write = [&](const QString& name, const QByteArray& content) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    write(QStringLiteral("price list.pdf"), "%PDF the export");
    write(QStringLiteral(".laboratory-export-0123456789abcdef.earlier"), "the earlier export");
    write(QStringLiteral(".laboratory-export-0123456789abcdef.placing"),
          QByteArray(R"({"target":")") + QByteArray("price list.pdf").toBase64() + R"(","earlier":true})");
    platform.registry().saveSetting(QStringLiteral("LABORATORY"), QStringLiteral("Exports"), QStringLiteral("Placings"),
                                    QStringLiteral("[\"%1\"]").arg(folder.path()));
    {
        frmSplash splash;
        ASSERT_TRUE(splash.Start());
    }
    ASSERT_EQ(platform.dialogs().messages().size(), 1u);
    EXPECT_EQ(platform.dialogs().lastMessage().prompt,
              QStringLiteral("An earlier run of the program was stopped while it put an export in place, so it cannot be told which "
                             "file is the one to keep, and both are kept: %1 stands as it is, and the file that stood there before "
                             "is kept as %2. Remove the one you do not need.")
                  .arg(folder.filePath(QStringLiteral("price list.pdf")), folder.filePath(QStringLiteral("price list (earlier).pdf"))));
    // Hidden files are listed too, so a leftover earlier file or record would fail this; only the
    // readable earlier copy and the export remain.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("price list (earlier).pdf"), QStringLiteral("price list.pdf")}));

    platform.dialogs().clearMessages();
    frmSplash again;
    ASSERT_TRUE(again.Start());
    // On failure, every prompt shown is printed, joined by "|".
    EXPECT_TRUE(platform.dialogs().messages().empty()) << platform.dialogs().prompts().join('|').toStdString();
}
