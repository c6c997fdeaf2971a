// The program's registry against the main window: every name that the dispatcher's entry table and
// the menu bar open is a registered window or action, or is on the one list of names not built yet
// (never both), and every registered name is reachable from an entry or a menu item.
#include "app/windows.h"
#include "backends/reporting/ReportEngine.h"
#include "lab/shared/globals.h"
#include "lab/shell/frmLABMain.h"
#include "lab/shell/modShell.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QSet>

namespace {

std::string listed(QStringList names) {
    names.sort();
    return names.join(QStringLiteral(", ")).toStdString();
}

}  // namespace

class ProgramWindows : public ::testing::Test {
protected:
    void SetUp() override {
        lab::resetGlobals();
        app::registerLaboratoryWindows();
    }
    void TearDown() override {
        shell::clearWindowRegistry();
        shell::clearActionRegistry();
        lab::resetGlobals();
    }
};

TEST_F(ProgramWindows, EveryNameOfTheEntriesAndMenusIsRegisteredOrNotBuiltYetAndEveryRegisteredNameIsReached) {
    // What the entries and the menu bar name, each with where it is named.
    QMap<QString, QString> named;
    for (const lab::SubMenuEntry& e : lab::frmLABMain::EntryTable())
        for (const QString& need : e.needs) named.insert(need, QStringLiteral("entry %1.%2").arg(e.mode).arg(e.index));
    lab::frmLABMain& main = lab::frmLABMain::instance();
    for (QAction* item : main.findChildren<QAction*>())
        for (const QString& name : item->property(lab::frmLABMain::kOpensProperty).toStringList())
            named.insert(name, QStringLiteral("menu item ") + item->objectName());
    // The request, notice and tool-bar buttons name theirs the same way.
    for (QPushButton* button : main.findChildren<QPushButton*>())
        for (const QString& name : button->property(lab::frmLABMain::kOpensProperty).toStringList())
            named.insert(name, QStringLiteral("button ") + button->objectName());
    // The menu bar's items do name what they open (F4: the in-patient request entry).
    QAction* f4 = main.findChild<QAction*>(QStringLiteral("mDER_InPatients"));
    ASSERT_NE(f4, nullptr);
    EXPECT_EQ(f4->property(lab::frmLABMain::kOpensProperty).toStringList(), QStringList{QStringLiteral("frmInpatientRequestEntry")});

    const QStringList notBuilt = app::namesNotBuiltYet();
    const QStringList registeredNames = shell::registeredWindows() + shell::registeredActions();
    const QSet<QString> registered(registeredNames.begin(), registeredNames.end());
    // A report the dispatcher opens itself is there when the program folder holds its definition.
    const QString reportFile = QStringLiteral("report-file:");
    reporting::DefinitionEngine reports(nullptr, QDir(QStringLiteral(LAB_SOURCE_DIR)).filePath(QStringLiteral("reports")));

    QStringList missing, both, unknownOnList, unreached;
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        const QString& name = it.key();
        const bool there = name.startsWith(reportFile) ? reports.exists(name.mid(reportFile.size())) : registered.contains(name);
        if (!there && !notBuilt.contains(name)) missing << name + QStringLiteral(" (") + it.value() + QLatin1Char(')');
        if (there && notBuilt.contains(name)) both << name;
    }
    for (const QString& name : notBuilt)
        if (!named.contains(name)) unknownOnList << name;
    for (const QString& name : registered)
        if (!named.contains(name)) unreached << name;

    EXPECT_TRUE(missing.isEmpty()) << "named but neither registered nor on the list of names not built yet: " << listed(missing);
    EXPECT_TRUE(both.isEmpty()) << "registered, so to be taken off the list of names not built yet: " << listed(both);
    EXPECT_TRUE(unknownOnList.isEmpty()) << "on the list of names not built yet but named by no entry or menu item: "
                                         << listed(unknownOnList);
    EXPECT_TRUE(unreached.isEmpty()) << "registered but reached by no entry or menu item: " << listed(unreached);
    EXPECT_EQ(notBuilt.size(), QSet<QString>(notBuilt.begin(), notBuilt.end()).size()) << "a name twice on the list";
}

TEST_F(ProgramWindows, EachRegisteredWindowIsMadeOnceAndCarriesItsRegisteredName) {
    for (const QString& name : shell::registeredWindows()) {
        SCOPED_TRACE(name.toStdString());
        QWidget* window = shell::windowInstance(name);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(shell::windowName(*window->metaObject()), name);
        EXPECT_EQ(shell::windowInstance(name), window);
    }
}

// "Communication File" shows the nursing list: its entry is offered exactly when the list is part of
// the program, never offered and then refused.
TEST_F(ProgramWindows, TheCommunicationFileEntryFollowsItsList) {
    const lab::SubMenuEntry* entry = lab::frmLABMain::FindEntry(2, 2);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(shell::isWindowAvailable(QStringLiteral("frmPendingList")));
    EXPECT_EQ(shell::isWindowAvailable(QStringLiteral("frmPendingList")),
              lab::frmLABMain::EntryAvailable(*entry));
}
