// The sub-menu dispatcher, entry by entry, for users with and without each right letter; the Build
// Files prompt; the financial reports' right code 12 when an entry runs; unavailable entries.
#include "shell_fixture.h"

#include "backends/reporting/ReportEngine.h"
#include "platform/reporting.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QPushButton>
#include <QRegularExpression>

using namespace shelltest;

namespace {

// Entries that open nothing of their own (a section pick, the empty machine-interface entry).
bool opensNothing(const SubMenuEntry& e) {
    return (e.mode == 1 && e.index == 1) || (e.mode == 2 && e.index == 3) || (e.mode == 3 && e.index == 6);
}

QString key(const SubMenuEntry& e) { return QStringLiteral("%1.%2").arg(e.mode).arg(e.index); }

struct UserCase {
    const char* name;
    QSet<QString> letters;
    QStringList opens;    // entries that open their window or launcher
    int accessDenied;     // "Access denied!" messages over the whole table
};

QStringList range(int mode, int from, int to, QStringList except = {}) {
    QStringList r;
    for (int i = from; i <= to; ++i) {
        const QString k = QStringLiteral("%1.%2").arg(mode).arg(i);
        if (!except.contains(k)) r << k;
    }
    return r;
}

// 3.6, the price list, opens a report rather than a window: tested on its own below.
const QStringList kNoLetters = {"1.8", "1.9", "1.10", "2.2", "3.7"};

}  // namespace

TEST_F(ShellTest, DispatcherRunsEachEntryOnlyForItsRightLetters) {
    localdb::registerNativeProcedure(QStringLiteral("Laboratory..Lab_ResultEntryDLL_Verification"), 3,
                                     [](localdb::LocalConnection&, const QVariantList&) {
                                         return platform::Recordset({QStringLiteral("RequestNum")}, {{QStringLiteral("R1")}});
                                     });
    const QStringList all = range(0, 0, 6) + range(1, 0, 10, {"1.1"}) + range(2, 0, 2) + range(3, 0, 12, {"3.6"}) + range(4, 0, 12);
    const QVector<UserCase> cases = {
        {"J only", {"J"}, QStringList(all).filter(QRegularExpression("^(?!3\\.2$).*")), 0},
        {"D only", {"D"}, QStringList{"1.0", "1.2", "1.3", "1.4", "1.5", "1.6", "2.1", "4.2"} + kNoLetters, 12},
        {"A and F", {"A", "F"}, QStringList(all).filter(QRegularExpression("^(?!3\\.2$|2\\.1$).*")), 0},
        {"J and F", {"J", "F"}, QStringList(all).filter(QRegularExpression("^(?!3\\.2$).*")), 0},
        {"S only", {"S"}, QStringList{"3.2"} + kNoLetters, 12},
        {"no letter", {}, kNoLetters, 12},
    };
    for (const UserCase& c : cases) {
        SCOPED_TRACE(c.name);
        lab::releaseWindow<frmLABMain>();
        shell::clearWindowRegistry();
        shell::clearActionRegistry();
        opened.clear();
        platform.dialogs().clearMessages();
        auto user = signIn(c.letters);
        grantFinancialRight(user->code);
        registerEverything();
        codeSearch->sections = std::deque<QString>(40, QStringLiteral("HEMA"));
        rights->answers = {true};  // the Build Files prompt, asked at its first entry
        frmLABMain& w = loadMain(false);

        QStringList actual;
        for (const SubMenuEntry& e : frmLABMain::EntryTable()) {
            if (opensNothing(e)) continue;
            w.mintMenuMode = e.mode;
            const int before = int(opened.size());
            w.OpenSubMenuItem(e.index);
            if (opened.size() > before) actual << key(e);
        }
        std::sort(actual.begin(), actual.end());
        QStringList expected = c.opens;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(actual, expected);
        EXPECT_EQ(int(platform.dialogs().prompts().count(QStringLiteral("Access denied!"))), c.accessDenied);
        for (const auto& m : platform.dialogs().messages()) {
            EXPECT_EQ(m.title, QStringLiteral("Security Check"));
            EXPECT_EQ(m.icon, platform::MsgIcon::Critical);
        }
    }
}

// Each entry opens its own window or report, and it is offered as available exactly when that one
// is there. The doubles are registered under the names of entryOpens, not under the names the
// entry table gives, so an entry that opens the wrong window is caught.
TEST_F(ShellTest, EachEntryOpensItsOwnWindowOrReport) {
    localdb::registerNativeProcedure(QStringLiteral("Laboratory..Lab_ResultEntryDLL_Verification"), 3,
                                     [](localdb::LocalConnection&, const QVariantList&) {
                                         return platform::Recordset({QStringLiteral("RequestNum")}, {{QStringLiteral("R1")}});
                                     });
    auto user = signIn({"J", "S"});
    grantFinancialRight(user->code);
    registerEverything();
    codeSearch->sections = std::deque<QString>(10, QStringLiteral("HEMA"));
    rights->answers = std::deque<bool>(20, true);  // the Build Files prompt
    frmLABMain& w = loadMain(false);

    QStringList listed;
    for (const SubMenuEntry& e : frmLABMain::EntryTable()) {
        const QString k = key(e);
        SCOPED_TRACE(k.toStdString());
        listed << k;
        ASSERT_TRUE(entryOpens().contains(k));
        const QString expected = entryOpens().value(k);
        EXPECT_EQ(e.needs.join(QLatin1Char(',')).toStdString(), expected.toStdString());
        if (expected.startsWith(QLatin1String("report-file:"))) continue;  // the price list, below
        w.mintMenuMode = e.mode;
        opened.clear();
        w.OpenSubMenuItem(e.index);
        EXPECT_EQ(opened.join(QLatin1Char(',')).toStdString(), expected.toStdString());
    }
    EXPECT_EQ(listed.size(), entryOpens().size());
}

TEST_F(ShellTest, DispatcherClearsTheCancelFlagAndSetsWindowProperties) {
    signIn({"J"});
    registerEverything();
    frmLABMain& w = loadMain(false);
    lab::G().gblnCancelRequest = true;

    w.mintMenuMode = 1;
    w.OpenSubMenuItem(0);  // result editing: ExamMode true, caption "Result Editing"
    auto* inquiry = qobject_cast<FakeWindow*>(shell::windowInstance(QStringLiteral("frmPatientResultInquiry")));
    ASSERT_NE(inquiry, nullptr);
    EXPECT_TRUE(inquiry->ExamMode);
    EXPECT_EQ(inquiry->windowTitle(), QStringLiteral("Result Editing"));
    EXPECT_FALSE(lab::G().gblnCancelRequest);

    w.OpenSubMenuItem(5);  // the cancellation sets the flag for its own window
    EXPECT_TRUE(lab::G().gblnCancelRequest);
    w.OpenSubMenuItem(4);  // the ledger: ChargeSlipMode false; the next dispatch clears the flag
    EXPECT_FALSE(lab::G().gblnCancelRequest);
    EXPECT_FALSE(qobject_cast<FakeWindow*>(shell::windowInstance(QStringLiteral("frmProcPosted")))->ChargeSlipMode);

    w.mintMenuMode = 0;
    w.OpenSubMenuItem(1);
    EXPECT_EQ(qobject_cast<FakeWindow*>(shell::windowInstance(QStringLiteral("frmOutpatientRequestEntry")))->mode, 1);
}

TEST_F(ShellTest, SectionEntriesAskTheCodeSearchOrUseTheStationSection) {
    // Whole laboratory: the picked section; a cancelled search opens nothing.
    signIn({"A"});
    registerEverything();
    frmLABMain& w = loadMain(false);
    codeSearch->sections = {QStringLiteral("CHEM"), QString()};
    w.mintMenuMode = 0;
    w.OpenSubMenuItem(6);
    auto* random = qobject_cast<FakeWindow*>(shell::windowInstance(QStringLiteral("frmRandomEntry")));
    EXPECT_EQ(lab::G().gstrSectionID, QStringLiteral("CHEM"));
    EXPECT_EQ(random->SectionID, QStringLiteral("CHEM"));
    EXPECT_EQ(random->mode, 1);
    EXPECT_EQ(random->SectionHeading, QStringLiteral("CHEM SECTION    "));
    opened.clear();
    w.OpenSubMenuItem(5);
    EXPECT_TRUE(opened.isEmpty());

    // Station-bound: no search, the section picked at log-in, its name as the heading.
    lab::releaseWindow<frmLABMain>();
    signIn({"A"}, QStringLiteral("LAB1"));
    support::insertRow(conn, QStringLiteral("Build_File.tbCoLabSection"),
                       {{QStringLiteral("LabSectionID"), QStringLiteral("HEMA")},
                        {QStringLiteral("LabSection"), QStringLiteral("HEMATOLOGY")}});
    lab::G().gstrUserSectionID = QStringLiteral("HEMA");
    frmLABMain& bound = loadMain(false);
    codeSearch->calls.clear();
    bound.mintMenuMode = 0;
    bound.OpenSubMenuItem(5);
    EXPECT_FALSE(codeSearch->calls.contains(QStringLiteral("SearchListing(19)")));
    EXPECT_EQ(random->SectionID, QStringLiteral("HEMA"));
    EXPECT_EQ(random->mode, 0);
    EXPECT_EQ(random->SectionHeading, QStringLiteral("HEMATOLOGY    "));
}

TEST_F(ShellTest, BuildFilesButtonAsksTheRightsDialogEachTimeItIsSelected) {
    signIn({"A"});
    frmLABMain& w = loadMain(false);
    ASSERT_EQ(w.mintMenuMode, 0);

    rights->answers = {false};
    w.cmdMainMenu_Click(4);
    ASSERT_EQ(rights->asked.size(), 1u);
    EXPECT_EQ(rights->asked[0].dept, QStringLiteral("3"));
    EXPECT_EQ(rights->asked[0].right, QStringLiteral("6"));
    EXPECT_EQ(rights->asked[0].title, QStringLiteral("Build File Access Check"));
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, QStringLiteral("Access denied!"));
    EXPECT_EQ(platform.dialogs().lastMessage().title, QStringLiteral("Unauthorized user"));
    EXPECT_EQ(w.mintMenuMode, 0);
    EXPECT_EQ(w.lblTitle->text(), QStringLiteral("  &Data Entry"));

    rights->answers = {true};
    w.cmdMainMenu_Click(4);
    EXPECT_EQ(w.mintMenuMode, 4);
    EXPECT_EQ(w.lblTitle->text(), QStringLiteral("  Laboratory &Build Files"));
    w.cmdMainMenu_Click(4);  // already selected: no prompt
    EXPECT_EQ(rights->asked.size(), 2u);
    // Every button stacks at the top, none at the bottom.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(w.cmdMainMenu[k]->y(), k * w.cmdMainMenu[4]->height());

    w.cmdMainMenu_Click(1);
    rights->answers = {true};
    w.cmdMainMenu_Click(4);  // coming back asks again
    EXPECT_EQ(rights->asked.size(), 3u);
}

TEST_F(ShellTest, FinancialReportsNeedRightTwelveWhenTheEntryRuns) {
    // No right code 12: the button is disabled, and the hidden Ctrl+F3 item (List of Assessment)
    // still selects the mode but opens nothing.
    auto user = signIn({"A"});
    grantFinancialRight(user->code, false);  // an inactive grant does not count
    registerEverything();
    frmLABMain& w = loadMain();
    EXPECT_FALSE(w.cmdMainMenu[3]->isEnabled());
    EXPECT_FALSE(w.mnuFinReports->isEnabled());
    // Under the disabled menu the items' keys do nothing either, hidden ones (Ctrl+R) included.
    for (const char* item : {"mFin_Daily", "mFin_StatDaily", "mFin_StatDetailed", "mFin_DoctorsContribution"}) {
        QAction* a = w.findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        EXPECT_FALSE(a->isEnabled()) << item;
    }
    w.RunMenuEntry(3, 10);
    EXPECT_EQ(w.mintMenuMode, 3);
    EXPECT_FALSE(opened.contains(QStringLiteral("frmListAssessment")));
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, QStringLiteral("Access denied!"));

    // Granted later: the next run finds it, without waiting for a poll.
    conn->execNative(QStringLiteral("UPDATE Laboratory.tbLabPasswordMain SET Active = 1 WHERE EmployeeID = ?"), {user->code});
    w.RunMenuEntry(3, 10);
    EXPECT_TRUE(opened.contains(QStringLiteral("frmListAssessment")));
    EXPECT_TRUE(w.cmdMainMenu[3]->isEnabled());
}

// The entries the menu bar files under "Laboratory Reports" ask only their own letters: a user
// without the financial-reports right opens them by their keys or items, and is never told
// "Access denied!"; a user without their letters gets nothing, as before.
TEST_F(ShellTest, LaboratoryReportEntriesNeedNoFinancialRight) {
    const struct Item {
        const char* name;
        QKeySequence key;  // empty: the item is chosen in its menu
        const char* opens;
    } items[] = {
        {"mRep_ProfileExams", QKeySequence(Qt::CTRL | Qt::Key_F2), "report:LabProfileExams.rpt"},
        {"mRep_ProcessedComm", QKeySequence(Qt::CTRL | Qt::Key_F4), "report:LabReport_InpatientProcessedRequests.rpt"},
        {"mRep_DOHMonthly", QKeySequence(), "report:DOH_Monthly_Report.RPT"},
    };
    for (const char* letter : {"A", "B", "E", "G", "J", "C"}) {
        SCOPED_TRACE(letter);
        lab::releaseWindow<frmLABMain>();
        shell::clearWindowRegistry();
        shell::clearActionRegistry();
        auto user = signIn({letter});
        grantFinancialRight(user->code, false);  // inactive: no financial right
        registerEverything();
        frmLABMain& w = loadMain();
        w.show();
        QApplication::setActiveWindow(&w);
        const bool holdsLetters = QByteArray(letter) != "C";
        for (const Item& item : items) {
            SCOPED_TRACE(item.name);
            opened.clear();
            platform.dialogs().clearMessages();
            if (item.key.isEmpty()) w.findChild<QAction*>(QString::fromLatin1(item.name))->trigger();
            else pressKeyIn(&w, Qt::Key(item.key[0].key()), item.key[0].keyboardModifiers());
            EXPECT_EQ(opened, holdsLetters ? QStringList{QString::fromLatin1(item.opens)} : QStringList());
            EXPECT_FALSE(platform.dialogs().prompts().contains(QStringLiteral("Access denied!")))
                << platform.dialogs().prompts().join(" | ").toStdString();
        }
        // A financial entry reached by its key still asks the right: List of Assessment (Ctrl+F3).
        opened.clear();
        platform.dialogs().clearMessages();
        pressKeyIn(&w, Qt::Key_F3, Qt::ControlModifier);
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, QStringLiteral("Access denied!"));
    }
}

TEST_F(ShellTest, EntriesOfLaterSubsystemsStayVisibleButUnavailable) {
    signIn({"A"});
    registerFakeWindow(QStringLiteral("frmPrintCashComm"));
    frmLABMain& w = loadMain(false);
    // Data Entry: label 3 (paid cash patients) is available, the others are not.
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(w.lblSubMenus[k]->isVisibleTo(&w));
        EXPECT_EQ(w.lblSubMenus[k]->isEnabled(), k == 3);
        EXPECT_EQ(w.lblSubMenus[k]->toolTip(), k == 3 ? QString() : shell::NotAvailableText());
    }
    EXPECT_EQ(w.lblSubMenus[0]->text(), QStringLiteral("Inpatient Request Entry"));
    EXPECT_FALSE(w.lblSubMenus[7]->isVisibleTo(&w));

    // Reached by its key, an unavailable entry says so and nothing breaks.
    w.RunMenuEntry(0, 0);
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(shell::NotAvailableText()));
    w.RunMenuEntry(0, 3);
    EXPECT_EQ(opened, QStringList{QStringLiteral("frmPrintCashComm")});
}

// An unavailable entry is named as the user sees it: its label, or the menu-bar item of an entry
// that has no label.
TEST_F(ShellTest, UnavailableEntriesAreNamedAsTheMenuShowsThem) {
    auto user = signIn({"A"});
    grantFinancialRight(user->code);
    frmLABMain& w = loadMain(false);
    struct Case {
        int mode, index;
        QString name;
    };
    const Case cases[] = {
        {0, 0, QStringLiteral("Inpatient Request Entry")},
        {3, 1, QStringLiteral("Monthly Statistical Report")},
        {3, 12, QStringLiteral("Monthly Report of Laboratory Examinations")},
        {4, 12, QStringLiteral("Build Turn Around Time")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        rights->answers = {true};
        w.RunMenuEntry(c.mode, c.index);
        EXPECT_EQ(platform.dialogs().lastMessage().prompt,
                  shell::NotAvailableText() + QStringLiteral(": ") + c.name + QStringLiteral("."));
    }
}

TEST_F(ShellTest, EntrySwitchesDisableTheFirstThreeDataEntryLabelsOnly) {
    signIn({"A"});
    registerEverything();
    platform.registry().saveSetting("LABORATORY", "Settings", "CashAssessment", "0");
    frmLABMain& w = loadMain(false);
    EXPECT_TRUE(w.lblSubMenus[0]->isEnabled());
    EXPECT_TRUE(w.lblSubMenus[1]->isEnabled());
    EXPECT_FALSE(w.lblSubMenus[2]->isEnabled());
    EXPECT_FALSE(w.mDer_Cash->isEnabled());
    EXPECT_EQ(w.lblSubMenus[2]->toolTip(), QStringLiteral("F6"));
    w.cmdMainMenu_Click(1);
    EXPECT_TRUE(w.lblSubMenus[2]->isEnabled());
    EXPECT_EQ(w.lblSubMenus[3]->toolTip(), QString());  // "List of Items/Exams" has no key
    EXPECT_EQ(w.lblSubMenus[8]->text(), QStringLiteral("Walk-in Master File"));
}

TEST_F(ShellTest, ResultsVerificationCountsWithTheDatesAndTheSectionChosenLast) {
    int rows = 0;
    localdb::registerNativeProcedure(QStringLiteral("Laboratory..Lab_ResultEntryDLL_Verification"), 3,
                                     [&rows](localdb::LocalConnection&, const QVariantList&) {
                                         QVector<QVector<QVariant>> r(rows, QVector<QVariant>{QStringLiteral("R1")});
                                         return platform::Recordset({QStringLiteral("RequestNum")}, r);
                                     });
    signIn({"J"});
    registerEverything();
    frmLABMain& w = loadMain(false);
    w.mintMenuMode = 2;
    auto& g = lab::G();
    g.gstrSectionID = QStringLiteral("SERO");

    // The date dialog cancelled: nothing else happens.
    g.gstrStartDate = QStringLiteral("CANCEL");
    w.OpenSubMenuItem(1);
    // The shared date dialog of the program, which needs no registering.
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmDateEntry")), 1);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(support::loggedCalls(conn, QStringLiteral("Lab_ResultEntryDLL_Verification")).isEmpty());

    // Dates given, section search cancelled: the count runs with the section chosen before.
    g.gstrStartDate = QStringLiteral("12/01/2026");
    g.gstrEndDate = QStringLiteral("12/07/2026");
    codeSearch->sections = {QString()};
    w.OpenSubMenuItem(1);
    auto calls = support::loggedCalls(conn, QStringLiteral("Lab_ResultEntryDLL_Verification"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].params, (QVariantList{QStringLiteral("12/01/2026"), QStringLiteral("12/07/2026"), QStringLiteral("SERO")}));
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, QStringLiteral("No Result Entries Found!"));
    EXPECT_EQ(platform.dialogs().lastMessage().title, QStringLiteral("Results Verification"));
    EXPECT_FALSE(opened.contains(QStringLiteral("frmResultVerification")));

    rows = 2;
    codeSearch->sections = {QStringLiteral("CHEM")};
    w.OpenSubMenuItem(1);
    EXPECT_EQ(support::loggedCalls(conn, QStringLiteral("Lab_ResultEntryDLL_Verification")).back().params.value(2),
              QVariant(QStringLiteral("CHEM")));
    EXPECT_TRUE(opened.contains(QStringLiteral("frmResultVerification")));
}

TEST_F(ShellTest, CancelRequestBySectionPicksASectionWhateverTheStation) {
    signIn({"D"}, QStringLiteral("LAB1"));
    lab::G().gstrUserSectionID = QStringLiteral("HEMA");
    frmLABMain& w = loadMain(false);
    codeSearch->sections = {QStringLiteral("MICR")};
    w.mintMenuMode = 1;
    w.OpenSubMenuItem(1);
    EXPECT_TRUE(codeSearch->calls.contains(QStringLiteral("SearchListing(19)")));
    EXPECT_EQ(lab::G().gstrSectionID, QStringLiteral("MICR"));
}

TEST_F(ShellTest, BuildFileItemsOpenNothingUntilThePromptIsPassed) {
    signIn({"A"});
    registerEverything();
    frmLABMain& w = loadMain(false);
    for (int i = 0; i <= 12; ++i) {
        rights->answers = {false};
        w.RunMenuEntry(4, i);
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(w.mintMenuMode, 0);
    EXPECT_EQ(rights->asked.size(), 13u);

    rights->answers = {true};
    w.RunMenuEntry(4, 0);  // passed: Build Files selected and the window opens at once
    w.RunMenuEntry(4, 12);  // selected already: no further prompt
    EXPECT_EQ(opened, (QStringList{QStringLiteral("frmBuildLabForms"), QStringLiteral("frmBuildTAT")}));
    EXPECT_EQ(rights->asked.size(), 14u);
}

TEST_F(ShellTest, PriceListOpensItsReportWithTheFourParameters) {
    signIn({});
    grantFinancialRight(QStringLiteral("MT01"));
    lab::G().gstrAddress = QStringLiteral("415 Rizal Avenue");
    frmLABMain& w = loadMain(false);
    w.mintMenuMode = 3;
    // Without the report's definition the entry is offered as not available yet.
    EXPECT_FALSE(frmLABMain::EntryAvailable(*frmLABMain::FindEntry(3, 6)));

    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("Reports"));
    QFile def(QDir(folder.path()).filePath(QStringLiteral("Reports/ListExamsLab.json")));
    ASSERT_TRUE(def.open(QIODevice::WriteOnly));
    def.write(R"({"title": "Price List", "parameters": ["Title", "Revenue", "Address", "Blank"],
                 "database": "Build_File",
                 "data": {"sql": "select LabSectionID from {db}..tbCoLabSection where LabSectionID <> ?", "args": ["param:Revenue"]},
                 "columns": [{"field": "LabSectionID", "heading": "Section", "width": 80}]})");
    def.close();
    platform.environment().setProgramFolder(folder.path());
    lab::G().reportEngine = std::make_shared<reporting::DefinitionEngine>(conn, QDir(folder.path()).filePath("Reports"));
    ASSERT_TRUE(frmLABMain::EntryAvailable(*frmLABMain::FindEntry(3, 6)));

    std::shared_ptr<platform::Report> shown;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* viewer) {
        shown = lab::G().gobjReport;
        EXPECT_EQ(viewer->windowTitle(), QStringLiteral("List of Laboratory Exams"));
    });
    w.OpenSubMenuItem(6);
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 1);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->parameter(0), QVariant(QStringLiteral("Laboratory Department Price List")));
    EXPECT_EQ(shown->parameter(1), QVariant(QStringLiteral("LB")));
    EXPECT_EQ(shown->parameter(2), QVariant(QStringLiteral("415 Rizal Avenue")));
    EXPECT_EQ(shown->parameter(3).toString(), QString());
    EXPECT_TRUE(auditRemarks().contains(QStringLiteral("OPENED REPORT ListExamsLab.rpt")));
}

// The inquiry window is one instance for the run: result editing gives it the caption "Result
// Editing", and the results inquiry that follows must show the window's own caption again.
TEST_F(ShellTest, ResultsInquiryShowsItsOwnCaptionAfterResultEditing) {
    signIn({"J"});
    static QPointer<FakeWindow> inquiry;
    shell::registerWindowFactory(QStringLiteral("frmPatientResultInquiry"), [] {
        if (!inquiry) {
            inquiry = new FakeWindow;
            inquiry->setWindowTitle(QStringLiteral("Patient Result Inquiry"));
        }
        return static_cast<QWidget*>(inquiry.data());
    });
    QStringList shown;
    platform.dialogs().onModal(QStringLiteral("shelltest::FakeWindow"), [&](QWidget* window) {
        shown << QStringLiteral("%1 %2").arg(window->windowTitle()).arg(window->property("ExamMode").toBool());
    });
    frmLABMain& w = loadMain(false);
    w.mintMenuMode = 2;
    w.OpenSubMenuItem(0);
    w.mintMenuMode = 1;
    w.OpenSubMenuItem(0);
    w.mintMenuMode = 2;
    w.OpenSubMenuItem(0);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Patient Result Inquiry 0"), QStringLiteral("Result Editing 1"),
                                  QStringLiteral("Patient Result Inquiry 0")}));
    delete inquiry.data();
}

// Results verification needs only its own window from a later subsystem: the date dialog is the
// program's shared one, so registering the verification window makes the entry work.
TEST_F(ShellTest, ResultsVerificationIsAvailableOnceItsWindowIsRegistered) {
    localdb::registerNativeProcedure(QStringLiteral("Laboratory..Lab_ResultEntryDLL_Verification"), 3,
                                     [](localdb::LocalConnection&, const QVariantList&) {
                                         return platform::Recordset({QStringLiteral("RequestNum")}, {{QStringLiteral("R1")}});
                                     });
    signIn({"J"});
    EXPECT_FALSE(frmLABMain::EntryAvailable(*frmLABMain::FindEntry(2, 1)));
    registerFakeWindow(QStringLiteral("frmResultVerification"));
    ASSERT_TRUE(frmLABMain::EntryAvailable(*frmLABMain::FindEntry(2, 1)));
    frmLABMain& w = loadMain(false);
    codeSearch->sections = {QStringLiteral("CHEM")};
    w.mintMenuMode = 2;
    w.OpenSubMenuItem(1);
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmDateEntry")), 1);
    EXPECT_EQ(opened, QStringList{QStringLiteral("frmResultVerification")});
}

// A window registered by its class is known by the class's name without its namespace; its one
// instance lives in its run slot, so that a reset of the shared state deletes it and the next
// opening makes a new one.
TEST_F(ShellTest, AWindowRegisteredByClassTakesItsNameFromTheClassAndAResetDeletesIt) {
    shell::registerWindow<frmRegisteredByType>();
    EXPECT_EQ(shell::registeredWindows(), QStringList{QStringLiteral("frmRegisteredByType")});
    EXPECT_EQ(shell::windowName(lab::frmLABMain::staticMetaObject), QStringLiteral("frmLABMain"));

    QPointer<QWidget> first = shell::windowInstance(QStringLiteral("frmRegisteredByType"));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(qobject_cast<frmRegisteredByType*>(first.data()), nullptr);
    EXPECT_EQ(shell::windowInstance(QStringLiteral("frmRegisteredByType")), first.data());
    EXPECT_TRUE(lab::windowExists<frmRegisteredByType>());

    lab::resetGlobals();
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(lab::windowExists<frmRegisteredByType>());
    QWidget* second = shell::windowInstance(QStringLiteral("frmRegisteredByType"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(lab::runSlot<frmRegisteredByType>().data(), second);
    // One name, one window: a second registration under the name is refused, for actions too.
    EXPECT_THROW(shell::registerWindow<frmRegisteredByType>(), std::logic_error);
    shell::registerAction(QStringLiteral("report:X.rpt"), [] {});
    EXPECT_THROW(shell::registerAction(QStringLiteral("report:X.rpt"), [] {}), std::logic_error);
}

// A user who passed the Build Files prompt locks; another one, who holds the entries' letters but
// not right 6, unlocks. He starts from the first mode, and a Build Files entry asks the prompt of him
// when it runs, however it is reached, before anything opens.
TEST_F(ShellTest, AfterAnUnlockBuildFilesEntriesAskThePromptOfTheNewUser) {
    signIn({"A"});
    registerEverything();
    frmLABMain& w = loadMain(false);
    rights->answers = {true};
    w.cmdMainMenu_Click(4);
    ASSERT_EQ(w.mintMenuMode, 4);
    w.OpenSubMenuItem(0);
    EXPECT_EQ(opened, QStringList{QStringLiteral("frmBuildLabForms")});

    auto second = std::make_shared<FakeUser>();
    second->code = QStringLiteral("RC01");
    second->letters = {"A", "J"};
    second->connection = conn;
    factory->users = {second};
    platform.dialogs().onModal(QStringLiteral("lab::frmStandBy"),
                               [](QWidget* window) { static_cast<frmStandBy*>(window)->cmdOK_Click(); });
    w.mnuLock_Click();
    ASSERT_EQ(lab::G().gobjCurrentUser->Employeecode(), QStringLiteral("RC01"));
    EXPECT_EQ(w.mintMenuMode, 0);
    EXPECT_EQ(w.lblTitle->text(), QStringLiteral("  &Data Entry"));

    opened.clear();
    const size_t asked = rights->asked.size();
    rights->answers = {false, false, false};
    w.mintMenuMode = 4;  // as if the bar still showed Build Files
    w.OpenSubMenuItem(4);
    w.RunMenuEntry(4, 11);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u' ').toStdString();
    EXPECT_EQ(rights->asked.size(), asked + 2);
    EXPECT_EQ(rights->asked.back().right, QStringLiteral("6"));
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, QStringLiteral("Access denied!"));
}
