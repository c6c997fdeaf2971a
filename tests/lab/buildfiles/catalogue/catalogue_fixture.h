// A fresh stand-in database per test with the catalogue rows the build files show, a signed-in
// user, scripted look-ups (laboratory codes, doctors and sections, the rights prompt) and scripted
// dialogs.
#pragma once

#include "lab/shared/guardedwindows.h"

#include "backends/qtui/qt_entry_grid.h"
#include "lab/shared/globals.h"
#include "tests/lab/shared/doubles.h"
#include "tests/support/localdb_fixture.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <deque>

namespace cataloguetest {

// Types the text into the control, key by key, as a user would (the window's key preview sees it).
inline void typeText(QWidget* control, const QString& text) {
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(control, &press);
    }
}
inline void pressKey(QWidget* control, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(control, &press);
}

// What a build-file save undone by its audit line says, whichever window: that line's failure, then
// `reason` (the database's reason in plain words, or its own words and what to do).
inline QString auditLineFailed(const QString& reason) {
    return QStringLiteral("Nothing was saved. Its line in the audit trail could not be written, and nothing is saved "
                          "without its line.\n\n") +
           reason;
}
inline const QString kDatabaseBusy =
    QStringLiteral("The database is busy with another workstation's save. Wait a moment, then save again.");

// Answers the doctor and section look-ups from queues; an empty queue is a cancelled search.
class ScriptedCodeSearch : public sharedtest::RecordingCodeSearch {
public:
    std::deque<platform::Record> doctors, sections;
    QStringList listings;
    platform::Record doctor, section;
    bool cancelled = false;
    bool SearchListing(const QString& text, long kind) override {
        listings << QStringLiteral("%1:%2").arg(kind).arg(text);
        auto& queue = kind == 1 ? doctors : sections;
        cancelled = queue.empty();
        if (queue.empty()) return false;
        (kind == 1 ? doctor : section) = queue.front();
        queue.pop_front();
        return true;
    }
    bool Cancelled() const override { return cancelled; }
    const platform::Record& DoctorRecord() const override { return doctor; }
    const platform::Record& LABSectionRecord() const override { return section; }
};

class ScriptedRights : public platform::RightsPrompt {
public:
    bool valid = true;
    QStringList asked;
    QString dept, right, title;
    void setConnection(std::shared_ptr<platform::Connection>) override {}
    void setPasswordDeptCode(const QString& c) override { dept = c; }
    void setPasswordRightCode(const QString& c) override { right = c; }
    void setPasswordtitle(const QString& t) override { title = t; }
    void ShowMain() override { asked << dept + QLatin1Char('/') + right + QLatin1Char('/') + title; }
    bool Valid() const override { return valid; }
    QString Employeecode() const override { return QStringLiteral("MT01"); }
};

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        lab::resetGlobals();
        qtui::QtEntryGrid::install();  // the windows' grids, as the program installs them
        conn = database();
        auto& g = lab::G();
        g.gcnnMain = conn;
        user = std::make_shared<sharedtest::FakeCurrentUser>();
        user->connection = conn;
        g.gobjCurrentUser = user;
        labSearch = std::make_shared<sharedtest::ScriptedLabSearch>();
        g.gobjLabSearch = labSearch;
        codeSearch = std::make_shared<ScriptedCodeSearch>();
        g.gobjCodeSearch = codeSearch;
        rights = std::make_shared<ScriptedRights>();
        g.gobjRights = rights;
        if (demoHospital) return;
        support::insertRows(conn, "Build_File.tbCoLabSection", {"LabSectionID", "LabSection", "SectionHead"},
                            {{"HEMA", "HEMATOLOGY", "C. Mendoza"}, {"CHEM", "CLINICAL CHEMISTRY", "R. Bautista"}});
        support::insertRows(conn, "Build_File.tbCoDoctor", {"DoctorID", "LastName", "FirstName", "IsPathologist"},
                            {{"8102", "MADRIGAL", "TERESITA", 1}});
    }
    void TearDown() override { lab::resetGlobals(); }

    // The window as the Build Files prompt opens it for the signed-in user: its saves hold.
    template <class W>
    W* granted(W* window) {
        lab::GrantWindow(window, {QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("Build File Access Check"),
                                  user->employeeCode, user->employeeCode});
        return window;
    }

    // The exam look-up answers with this exam next.
    void pickExam(const QString& code, const QString& name) {
        labSearch->answers.push_back(sharedtest::record({{"LabExamID", code}, {"LabExam", name}}));
    }
    void pickSpecimen(const QString& code, const QString& name) {
        labSearch->answers.push_back(sharedtest::record({{"SpecimenID", code}, {"Specimen", name}}));
    }
    void pickDoctor(const QString& code, const QString& first, const QString& last) {
        codeSearch->doctors.push_back(
            sharedtest::record({{"ResultCode", code}, {"FirstName", first}, {"LastName", last}}));
    }
    int auditLines(const QString& remarks) {
        return support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate", "Remarks = ?", {remarks});
    }

    // A fresh database with two sections and a pathologist, or the demo hospital whole.
    bool demoHospital = false;
    std::shared_ptr<localdb::LocalConnection> database() {
        return demoHospital ? support::demoDatabase() : support::freshDatabase();
    }

    support::PlatformScope platform;
    support::ScriptedDialogs& dialogs() { return platform.dialogs(); }
    std::shared_ptr<localdb::LocalConnection> conn;
    std::shared_ptr<sharedtest::FakeCurrentUser> user;
    std::shared_ptr<sharedtest::ScriptedLabSearch> labSearch;
    std::shared_ptr<ScriptedCodeSearch> codeSearch;
    std::shared_ptr<ScriptedRights> rights;
};

}  // namespace cataloguetest
