// Doubles of the outside components and a fixture that gives each test a fresh stand-in database,
// scripted dialogs, a memory registry and the shell's windows released afterwards.
#pragma once

#include "lab/shared/globals.h"
#include "lab/shell/frmAutoLock.h"
#include "lab/shell/frmLABMain.h"
#include "lab/shell/frmLabMenu.h"
#include "lab/shell/frmSplash.h"
#include "lab/shell/frmStandBy.h"
#include "lab/shell/modShell.h"
#include "platform/components.h"
#include "tests/support/localdb_fixture.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <deque>
#include <memory>

namespace shelltest {

using lab::frmAutoLock;
using lab::frmLABMain;
using lab::frmLabMenu;
using lab::frmSplash;
using lab::frmStandBy;
using lab::SubMenuEntry;

// A signed-in user whose letters, station and log-in answer the test chooses.
class FakeUser : public platform::CurrentUser {
public:
    QString code = QStringLiteral("MT01");
    QString name = QStringLiteral("Teodoro S. Villaran");
    QString initials = QStringLiteral("TSV");
    QString stationCode = QStringLiteral("3");
    QSet<QString> letters;
    bool connects = true;
    std::shared_ptr<platform::Connection> connection;
    int showMainCalls = 0;
    QString deptCode;
    QWidget* parent = nullptr;
    std::function<void()> onShowMain;  // what the log-in does besides (e.g. write registry values)

    void setPasswordDeptCode(const QString& c) override { deptCode = c; }
    QString PasswordDeptCode() const override { return deptCode; }
    void setHwndParentForm(QWidget* p) override { parent = p; }
    void ShowMain() override {
        ++showMainCalls;
        if (onShowMain) onShowMain();
    }
    bool Connected() const override { return connects && showMainCalls > 0; }
    std::shared_ptr<platform::Connection> SQLConnection() const override { return connection; }
    QString Employeecode() const override { return code; }
    QString EmployeeName() const override { return name; }
    QString Initial() const override { return initials; }
    QString UserId() const override { return code; }
    QString station() const override { return stationCode; }
    QString servername() const override { return QStringLiteral("LABSERVER"); }
    bool Have_Rights(const QString& letter) const override { return letters.contains(letter); }
};

// Answers each prompt from a queue (refused when empty) and records what was asked.
class FakeRights : public platform::RightsPrompt {
public:
    struct Ask {
        QString dept, right, title;
    };
    std::deque<bool> answers;
    std::vector<Ask> asked;
    QString dept, right, title;
    bool valid = false;

    void setConnection(std::shared_ptr<platform::Connection>) override {}
    void setPasswordDeptCode(const QString& c) override { dept = c; }
    void setPasswordRightCode(const QString& c) override { right = c; }
    void setPasswordtitle(const QString& t) override { title = t; }
    void ShowMain() override {
        asked.push_back({dept, right, title});
        valid = !answers.empty() && answers.front();
        if (!answers.empty()) answers.pop_front();
    }
    bool Valid() const override { return valid; }
    QString Employeecode() const override { return QStringLiteral("ADMIN"); }
};

// Records its initialisation and answers section searches from a queue of section codes (empty:
// the user cancels).
class FakeCodeSearch : public platform::CodeSearch {
public:
    QStringList calls;
    std::deque<QString> sections;
    platform::Record section, empty;
    bool mode = false;
    bool cancelled = false;

    void setMTS_Server(const QString&) override { calls << QStringLiteral("MTS_Server"); }
    void Initialize_Classes() override { calls << QStringLiteral("Initialize_Classes"); }
    void setCompanyName(const QString&) override { calls << QStringLiteral("CompanyName"); }
    void setSearchMode(bool m) override {
        mode = m;
        calls << QStringLiteral("SearchMode");
    }
    bool SearchMode() const override { return mode; }
    void setConnection(std::shared_ptr<platform::Connection>) override { calls << QStringLiteral("Connection"); }
    bool SearchListing(const QString&, long kind) override {
        calls << QStringLiteral("SearchListing(%1)").arg(kind);
        if (sections.empty() || sections.front().isEmpty()) {
            if (!sections.empty()) sections.pop_front();
            cancelled = true;
            return false;
        }
        section = platform::Record();
        section.set(QStringLiteral("ResultCode"), sections.front());
        section.set(QStringLiteral("LabSection"), sections.front() + QStringLiteral(" SECTION"));
        sections.pop_front();
        return true;
    }
    bool Cancelled() const override { return cancelled; }
    const platform::Record& AddressRecord() const override { return empty; }
    const platform::Record& DoctorRecord() const override { return empty; }
    const platform::Record& LABExamRecord() const override { return empty; }
    const platform::Record& LABSectionRecord() const override { return section; }
};

class FakeLabSearch : public platform::LabCodeSearch {
public:
    void setConnection(std::shared_ptr<platform::Connection>) override {}
    platform::Record showSearchForm(long, const QString&, const QString&) override { return {}; }
};

class FakeSupplies : public platform::SuppliesList {
public:
    bool ok = true;
    bool InitConnection(std::shared_ptr<platform::Connection>) override { return ok; }
    void setListTitle(const QString&) override {}
    void setDrugsORCSR(bool) override {}
    QString ShowList(const QString&, bool, const QString&) override { return {}; }
};

class FakeSupply : public platform::SupplyRecord {
public:
    bool ok = true;
    platform::DrugItem* item = nullptr;
    bool InitConnect(std::shared_ptr<platform::Connection>) override { return ok; }
    platform::DrugItem& Drug() override { throw std::logic_error("no drug"); }
};

// Creates the doubles; the users it hands out come from a queue (the last one repeats), so that an
// unlock can sign in somebody else.
class FakeFactory : public platform::ComponentFactory {
public:
    std::deque<std::shared_ptr<FakeUser>> users;
    std::vector<std::shared_ptr<FakeUser>> created;
    FakeCodeSearch* codeSearch = nullptr;
    FakeRights* rights = nullptr;
    bool suppliesOk = true, supplyOk = true;

    std::unique_ptr<platform::CurrentUser> createCurrentUser() override;
    std::function<void()> onCreate;  // runs as each component is created (e.g. a slow one)
    std::unique_ptr<platform::CodeSearch> createCodeSearch() override {
        if (onCreate) onCreate();
        auto c = std::make_unique<FakeCodeSearch>();
        codeSearch = c.get();
        return c;
    }
    std::unique_ptr<platform::LabCodeSearch> createLabCodeSearch() override {
        if (onCreate) onCreate();
        return std::make_unique<FakeLabSearch>();
    }
    std::unique_ptr<platform::RightsPrompt> createRightsPrompt() override {
        auto r = std::make_unique<FakeRights>();
        rights = r.get();
        return r;
    }
    std::unique_ptr<platform::AdmissionSearch> createAdmissionSearch() override { return nullptr; }
    std::unique_ptr<platform::ResultEntry> createResultEntry() override { return nullptr; }
    std::unique_ptr<platform::LISResultEntry> createLISResultEntry() override { return nullptr; }
    std::unique_ptr<platform::ResultViewer> createResultViewer() override { return nullptr; }
    std::unique_ptr<platform::Worklist> createWorklist() override { return nullptr; }
    std::unique_ptr<platform::SuppliesList> createSuppliesList() override {
        auto s = std::make_unique<FakeSupplies>();
        s->ok = suppliesOk;
        return s;
    }
    std::unique_ptr<platform::SupplyRecord> createSupplyRecord() override {
        auto s = std::make_unique<FakeSupply>();
        s->ok = supplyOk;
        return s;
    }
    std::unique_ptr<platform::DesktopAgent> createDesktopAgent() override { return nullptr; }
    std::unique_ptr<platform::ScreenDesign> createScreenDesign() override { return nullptr; }
};

class FakeLock : public platform::InstanceLock {
public:
    bool heldElsewhere = false;
    bool held = false;
    int unlocks = 0;
    bool tryLock() override {
        if (heldElsewhere) return false;
        held = true;
        return true;
    }
    void unlock() override {
        ++unlocks;
        held = false;
    }
};

// A window of a later subsystem, with the properties the main window sets on such windows.
class FakeWindow : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool ExamMode MEMBER ExamMode)
    Q_PROPERTY(bool ChargeSlipMode MEMBER ChargeSlipMode)
    Q_PROPERTY(int mode MEMBER mode)
    Q_PROPERTY(QString SectionID MEMBER SectionID)
    Q_PROPERTY(QString SectionHeading MEMBER SectionHeading)
    Q_PROPERTY(QString SearchType MEMBER SearchType)
public:
    bool ExamMode = false, ChargeSlipMode = true;
    int mode = -1;
    QString SectionID, SectionHeading, SearchType;
};

// A window registered by its class, as the program registers its windows.
class frmRegisteredByType : public QDialog {
    Q_OBJECT
};

// What each entry of the dispatcher opens, by "mode.index": a window by its class name, an action
// ("report:" and a report's file name for a report launcher), "report-file:" and a report the
// dispatcher opens itself, or nothing (empty).
const QMap<QString, QString>& entryOpens();

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A signed-in user for the tests that start at the main window (no start-up).
    std::shared_ptr<FakeUser> signIn(const QSet<QString>& letters, const QString& station = QStringLiteral("3"));
    // The demo hospital's rows, a user holding right A signed in, the company and address its reports
    // print, and the real report engine: the administrator's windows as the menu opens them.
    void signInOnTheDemoHospital();
    // Main window loaded (and activated) for the signed-in user.
    frmLABMain& loadMain(bool activate = true);
    // The remarks of the audit lines written since the command log was last cleared, in order.
    QStringList auditRemarks() const;
    QStringList auditEmployees() const;
    void grantFinancialRight(const QString& employee, bool active = true);
    // Registers a double of every window and action that the entries open (entryOpens), recording
    // each opening in `opened`.
    void registerEverything();
    // Registers a double of the window `name` that records each opening in `opened`; one double
    // per name serves the whole run.
    void registerFakeWindow(const QString& name);

    support::PlatformScope platform;
    std::shared_ptr<localdb::LocalConnection> conn;
    std::shared_ptr<FakeFactory> factory = std::make_shared<FakeFactory>();
    std::shared_ptr<FakeLock> lock = std::make_shared<FakeLock>();
    std::shared_ptr<FakeRights> rights = std::make_shared<FakeRights>();
    std::shared_ptr<FakeCodeSearch> codeSearch = std::make_shared<FakeCodeSearch>();
    QStringList opened;  // windows and actions opened through the registry, in order
    int programEnds = 0;
};

}  // namespace shelltest
