// The main window loaded over the demo hospital, the report launchers registered, and the real
// report engine reading the program's own report definitions; the dialogs are scripted.
#pragma once

#include "backends/reporting/ReportEngine.h"
#include "lab/reportlaunchers/LauncherTable.h"
#include "lab/shared/frmReportViewer.h"
#include "lab/shared/globals.h"
#include "lab/shared/reportout.h"
#include "tests/lab/shell/shell_fixture.h"

#include <QAction>
#include <QDate>

#include <functional>

// Readable failure output for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace launcherstest {

// What the viewer showed of one report.
struct Shown {
    QString caption, file, database;
    bool groupTree = false;
    QVariantList parameters;
    QMap<QString, QVariantList> subreportParameters;
    int details = 0;                // detail rows of the whole report
    QStringList subreportTitles;    // the sub-reports printed
    QStringList headerLines;        // of the first page
    QVector<platform::RenderedRow> rows;  // every page's, in order
};

class LaunchersTest : public shelltest::ShellTest {
protected:
    void SetUp() override;

    // The menu bar's item of that name.
    QAction* item(const char* name);
    // Answers the date dialog with the period of the demo rows (the last 400 days) and OK, keeping its title.
    void answerDates();
    void cancelDates();
    // Locks the workstation as Ctrl+L does; at the stand-by window `whileLocked` runs, then
    // `unlocking` signs in.
    void lockAndUnlock(const std::shared_ptr<shelltest::FakeUser>& unlocking,
                       const std::function<void(QWidget*)>& whileLocked = {});
    // The user signed in becomes ADMIN, who holds the financial right; returns MT01 (the letter A,
    // no financial right), who may unlock after him.
    std::shared_ptr<shelltest::FakeUser> adminThenMT01();
    // Keeps what the viewer shows.
    void readViewer();
    QStringList auditOpened() const;  // "OPENED REPORT ..." lines

    std::shared_ptr<shelltest::FakeUser> user;
    lab::frmLABMain* main = nullptr;
    QDate start, end;
    QString dialogTitle;            // of the last date dialog shown
    QVector<Shown> shown;           // every previewed report, in order
};

}  // namespace launcherstest
