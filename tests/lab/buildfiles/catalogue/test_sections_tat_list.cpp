// The sections and turnaround-time build files and the exam list against the stand-in.
#include "backends/reporting/ReportEngine.h"
#include "lab/buildfiles/catalogue/frmBuildLabSection.h"
#include "lab/buildfiles/catalogue/frmBuildTAT.h"
#include "lab/buildfiles/catalogue/frmItemsExams.h"
#include "lab/shared/datebox.h"
#include "lab/shared/reportout.h"
#include "platform/reporting.h"
#include "tests/lab/buildfiles/catalogue/catalogue_fixture.h"
#include "tests/support/typed_dates.h"
#include "tests/support/menu_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using platform::MsgResult;

namespace {

// The fixture builds the sections window after the catalogue fixture's SetUp, passes it to granted
// before showing it as a menu window, and owns it for the test.
class SectionsTest : public cataloguetest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        w = std::make_unique<lab::frmBuildLabSection>();
        granted(w.get());
        support::showAsMenuWindow(*w);
    }
    std::unique_ptr<lab::frmBuildLabSection> w;
};

TEST_F(SectionsTest, EditKeepsTheCodeAndAddRefusesACodeInTheList) {
    // The demo data holds two sections, and the grid orders them by code, which puts HEMA in row
    // 1.
    ASSERT_EQ(w->grdFormats->rowCount(), 2);
    w->grdFormats->setCurrentCell(1, 0);  // HEMA (by code)
    EXPECT_EQ(w->txtSectionName->text(), "HEMATOLOGY");
    w->cmdEditFormat->click();
    // Edit locks the code box, so an edit can only change the name and the pathologist of the row
    // picked.
    EXPECT_FALSE(w->cboSectionCode->isEnabled());
    EXPECT_EQ(w->cboSectionCode->currentText(), "HEMA");
    w->txtSectionName->setText("HEMATOLOGY AND COAGULATION");
    pickDoctor("8102", "TERESITA", "MADRIGAL");
    w->txtPathologistId->setText("8102");
    w->LookUpPathologist();
    // The pathologist is shown as "DR. " followed by the first and last names, as in 8102 giving
    // DR. TERESITA MADRIGAL.
    EXPECT_EQ(w->txtPathologist->text(), "DR. TERESITA MADRIGAL");
    // An answer is queued before each save because the save shows a message box that must be
    // answered for the click to return.
    dialogs().answer(MsgResult::OK);
    w->cmdSaveFormat->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, "Successfully saved!");
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabSection",
                                "LabSectionID = 'HEMA' AND LabSection = 'HEMATOLOGY AND COAGULATION' AND Pathologist = '8102'"),
              1);
    EXPECT_EQ(auditLines("UPDATED SECTION HEMATOLOGY AND COAGULATION"), 1);
    // A successful save leaves the form frame disabled until Add or Edit is clicked again.
    EXPECT_FALSE(w->fraFormat->isEnabled());

    w->cmdAddFormat->click();
    EXPECT_TRUE(w->cboSectionCode->isEnabled());
    w->cboSectionCode->setEditText("CHEM");
    w->txtSectionName->setText("DUPLICATE");
    dialogs().answer(MsgResult::OK);
    w->cmdSaveFormat->click();
    EXPECT_EQ(dialogs().lastMessage().title, "Duplicate Code");
    // A refused duplicate leaves Save disabled, so each retry below cancels and clicks Add again
    // to get a fresh form.
    EXPECT_FALSE(w->cmdSaveFormat->isEnabled());
    w->cmdCancelFormat->click();
    w->cmdAddFormat->click();
    w->cboSectionCode->setCurrentText("chem");  // the database does not tell cases apart: no overwrite
    w->txtSectionName->setText("SEND-OUTS");
    dialogs().answer(MsgResult::OK);
    w->cmdSaveFormat->click();
    EXPECT_EQ(dialogs().lastMessage().title, "Duplicate Code");
    // The existing CHEM row must keep its name, which shows that the lower-case "chem" attempt
    // changed nothing.
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabSection", "LabSection = 'CLINICAL CHEMISTRY'"), 1);
    w->cmdCancelFormat->click();
    w->cmdAddFormat->click();
    w->cboSectionCode->setCurrentText("S");
    w->txtSectionName->setText("SEND-OUTS");
    dialogs().answer(MsgResult::OK);
    w->cmdSaveFormat->click();
    EXPECT_EQ(auditLines("ADDED SECTION SEND-OUTS"), 1);
    // Only the new code "S" is stored, so the grid grows from two rows to three.
    EXPECT_EQ(w->grdFormats->rowCount(), 3);
}

// A name pasted with a line break, an escape and a direction override is saved as it came, but its
// audit line stays one line that shows every character: no forged second line, nothing reordered.
TEST_F(SectionsTest, APastedNameCannotForgeOrHideAnAuditLine) {
    w->grdFormats->setCurrentCell(1, 0);  // HEMA
    w->cmdEditFormat->click();
    // The name holds a line feed, an escape (0x1b) and U+202E, the right-to-left override, placed
    // between ordinary text.
    const QString pasted = QStringLiteral("HEMA\nLOGGED ON LAB MODULE\x1b") + QChar(0x202E) + QStringLiteral("XEH");
    w->txtSectionName->selectAll();
    w->txtSectionName->insert(pasted);
    dialogs().answer(MsgResult::OK);
    w->cmdSaveFormat->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, "Successfully saved!");
    // Each of the three control characters appears in the audit remark as "?": one for the line
    // feed, then two for the escape and the override.
    EXPECT_EQ(auditLines("UPDATED SECTION HEMA?LOGGED ON LAB MODULE??XEH"), 1);
    EXPECT_EQ(auditLines("LOGGED ON LAB MODULE"), 0);
    // Scans the whole audit table, not just the new row, for a line feed (char(10)), an escape
    // (char(27)) or the override character.
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate",
                                "Remarks LIKE '%' || char(10) || '%' OR Remarks LIKE '%' || char(27) || '%' OR instr(Remarks, ?)",
                                {QString(QChar(0x202E))}),
              0);
}

TEST_F(SectionsTest, AFailureAtAnyCommandOfTheSaveLeavesTheSectionsAsTheyWere) {
    // Each pass makes a different command of the save fail, from the first to the fourth, so a
    // failure is tried at every step of the save.
    for (int n = 1; n <= 4; ++n) {
        w->cmdAddFormat->click();
        w->cboSectionCode->setCurrentText("Z");
        w->txtSectionName->setText("IMMUNOLOGY");
        // The log is cleared so that index n - 1 below refers to the command of this save that was
        // made to fail.
        conn->clearCommandLog();
        conn->failCommand(n, "deadlock");
        dialogs().answer(MsgResult::OK);
        w->cmdSaveFormat->click();
        // The audit line's failure is said as its own, not in the window's words.
        if (conn->commandLog().value(n - 1).text.contains("spBuild_LogUserUpdate"))
            EXPECT_EQ(dialogs().lastMessage().prompt, cataloguetest::auditLineFailed(cataloguetest::kDatabaseBusy));
        else
            EXPECT_TRUE(dialogs().lastMessage().prompt.startsWith("deadlock")) << n;
        EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabSection", "LabSectionID = 'Z'"), 0) << n;
        EXPECT_EQ(auditLines("ADDED SECTION IMMUNOLOGY"), 0) << n;
        // After any failure the window stays in add mode with its typed values, so the user can
        // retry; Cancel resets it before the next pass.
        EXPECT_TRUE(w->fraFormat->isEnabled()) << "still adding, " << n;
        w->cmdCancelFormat->click();
    }
}

class TatTest : public cataloguetest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        w = std::make_unique<lab::frmBuildTAT>();
        granted(w.get());
        support::showAsMenuWindow(*w);
    }
    // Prepares an exam named "EXAM " plus the code for the lookup, types the code and runs the
    // search as the user would.
    void lookUp(const QString& code) {
        pickExam(code, "EXAM " + code);
        w->txtExamID->setText(code);
        w->cmdSearchExam->click();
    }
    std::unique_ptr<lab::frmBuildTAT> w;
};

TEST_F(TatTest, AStoredRowComesBackAsItWasStoredAndSavesBackUnchanged) {
    struct Case {
        const char *code, *cutoff, *result;
        int active;
        bool cutTicked, resultTicked;
    };
    // An empty cut-off string means no stored cut-off, and each box must come back ticked exactly
    // when its string is not empty.
    const std::vector<Case> cases = {
        {"1001", "", "", 1, false, false},
        {"1002", "02:30 PM", "", 1, true, false},
        {"1003", "", "05:00 PM", 0, false, true},  // a result cut-off alone stays alone
        {"1004", "08:15 AM", "11:45 PM", 1, true, true},
    };
    // All four rows share the same hours and minutes (out 2:30, in 4:05), so only the cut-offs and
    // Active differ between cases.
    for (const Case& c : cases)
        support::insertRow(conn, "Laboratory.tbBuildTAT",
                           {{"itemid", c.code}, {"OutHours", 2}, {"OutMinutes", 30}, {"InHours", 4}, {"InMinutes", 5},
                            {"cutoff", c.cutoff}, {"resultcutoff", c.result}, {"Active", c.active}});
    for (const Case& c : cases) {
        lookUp(c.code);
        EXPECT_EQ(w->txtOutHours->text(), "2") << c.code;
        EXPECT_EQ(w->txtInMinutes->text(), "5") << c.code;
        EXPECT_EQ(w->chkIncludeCutOff->isChecked(), c.cutTicked) << c.code;
        EXPECT_EQ(w->chkResultCutOff->isChecked(), c.resultTicked) << c.code;
        EXPECT_EQ(w->chkStatus->isChecked(), c.active == 1) << c.code;
        // The result cut-off's time box is shown only while its box is ticked.
        EXPECT_EQ(w->dtResultCutOff->isVisibleTo(w.get()), c.resultTicked) << c.code;
        conn->clearCommandLog();
        dialogs().answer(MsgResult::OK);
        w->cmdSave->click();
        const auto calls = support::loggedCalls(conn, "Lab_Save_TAT");
        ASSERT_EQ(calls.size(), 1);
        // The save passes strings in this order: code, in hours, in minutes, out hours, out
        // minutes, "1" or "0" for active, the user code MT01, then both cut-offs; for 1002 that is
        // 1002, 4, 5, 2, 30, 1, MT01, "02:30 PM", "".
        EXPECT_EQ(calls[0].params, (QVariantList{c.code, "4", "5", "2", "30", c.active ? "1" : "0", "MT01", c.cutoff, c.result}))
            << c.code;
        EXPECT_EQ(support::rowCount(conn, "Laboratory.tbBuildTAT", "itemid = ? AND cutoff = ? AND resultcutoff = ?",
                                    {c.code, c.cutoff, c.result}),
                  1);
    }
}

TEST_F(TatTest, ANewLookUpDropsThePreviousExamsCutOffsAndAnEmptyCodeSavesNothing) {
    support::insertRow(conn, "Laboratory.tbBuildTAT", {{"itemid", "1004"}, {"cutoff", "08:15 AM"}, {"resultcutoff", "11:45 PM"}});
    lookUp("1004");
    ASSERT_TRUE(w->chkResultCutOff->isChecked());
    // 2001 has no stored row, so this lookup must clear the cut-off boxes and hours left from
    // 1004, not keep them.
    lookUp("2001");  // no row stored
    EXPECT_FALSE(w->chkIncludeCutOff->isChecked());
    EXPECT_FALSE(w->chkResultCutOff->isChecked());
    EXPECT_EQ(w->txtInHours->text(), "0");

    cataloguetest::typeText(w->txtInMinutes, "1a23");
    EXPECT_EQ(w->txtInMinutes->text(), "01") << "digits only, two at most";
    // With the exam code cleared, the save refuses with a message and calls no procedure.
    w->txtExamID->clear();
    dialogs().answer(MsgResult::OK);
    w->cmdSave->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, "No Data to be saved!");
    EXPECT_EQ(support::loggedCalls(conn, "Lab_Save_TAT").size(), 0);
    // ValiText returns the key when it is among the allowed characters; for '7' with digits that
    // is '7', while 'x' gives 0, and key 8 with false as the third argument also gives 0.
    EXPECT_EQ(lab::frmBuildTAT::ValiText('7', "1234567890", true), '7');
    EXPECT_EQ(lab::frmBuildTAT::ValiText('x', "1234567890", true), 0);
    EXPECT_EQ(lab::frmBuildTAT::ValiText(8, "1234567890", false), 0);
}

// The cut-offs typed key by key (":" moves nothing ahead): the save stores the times typed, or
// names what a ticked box shows and stores nothing; an unticked box is not asked.
TEST_F(TatTest, TheCutOffsTypedAreStoredOrTheTimeIsNamedAndNothingStored) {
    struct Case {
        const char *cutoff, *result;        // typed; null: the box not ticked
        const char *storedCut, *storedResult;  // null: refused with `refusal`
        const char* refusal;
    };
    // In order: a 24-hour "17:00" is stored as "05:00 PM" and "2:30" as "02:30 PM"; a lower-case
    // "am" is stored upper-case and an unticked result box stores ""; minute 75 is refused by
    // name; a ticked but empty result box is refused as needing a time.
    const Case cases[] = {
        {"2:30 PM", "17:00", "02:30 PM", "05:00 PM", nullptr},
        {"08:15 am", nullptr, "08:15 AM", "", nullptr},
        {"9:75 AM", nullptr, nullptr, nullptr, "9:75 AM is not a possible time. Type a time from 12:00 AM to 11:59 PM."},
        {"2:30 PM", "", nullptr, nullptr, "A time is needed. Type a time from 12:00 AM to 11:59 PM."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cutoff ? c.cutoff : "-") + " / " + (c.result ? c.result : "-"));
        // The stored row is deleted before each case, so the lookup starts from a blank form and a
        // refused save leaves no row at all.
        conn->execNative("DELETE FROM Laboratory.tbBuildTAT WHERE itemid = '2001'");
        lookUp("2001");
        // Messages are cleared after the lookup, so the size check below counts only what this
        // save said.
        dialogs().clearMessages();
        if (c.result) w->chkIncludeCutOff->click();  // the result cut-off follows the cut-off's box
        const std::pair<lab::DateBox*, const char*> boxes[] = {{w->dtCutOff, c.cutoff}, {w->dtResultCutOff, c.result}};
        QCheckBox* ticks[] = {w->chkIncludeCutOff, w->chkResultCutOff};
        for (int i = 0; i < 2; ++i) {
            const auto& [box, keys] = boxes[i];
            // An unticked box is filled with the impossible "99:99" to show that its text is
            // ignored, not checked and not stored.
            if (!keys) {
                if (ticks[i]->isChecked()) ticks[i]->click();
                typeddates::type(box, {"", QStringLiteral("99:99"), true, std::nullopt});  // not asked
                continue;
            }
            if (!ticks[i]->isChecked()) ticks[i]->click();
            if (!*keys) box->clear();
            else typeddates::type(box, {"", QString::fromLatin1(keys), true, std::nullopt});
            // The box must show the keys exactly as typed; any reformatting, such as "2:30 PM"
            // becoming "02:30 PM", happens only in what is stored.
            EXPECT_EQ(box->text(), QString::fromLatin1(keys));
        }
        conn->clearCommandLog();
        dialogs().answer(MsgResult::OK);
        w->cmdSave->click();
        const auto calls = support::loggedCalls(conn, "Lab_Save_TAT");
        if (c.storedCut) {
            ASSERT_EQ(calls.size(), 1);
            EXPECT_EQ(support::rowCount(conn, "Laboratory.tbBuildTAT", "itemid = '2001' AND cutoff = ? AND resultcutoff = ?",
                                        {c.storedCut, c.storedResult}),
                      1);
        } else {
            EXPECT_TRUE(calls.isEmpty());
            EXPECT_EQ(support::rowCount(conn, "Laboratory.tbBuildTAT", "itemid = '2001'"), 0);
            // Exactly one message: the refusal alone, with no success or error message after it.
            ASSERT_EQ(dialogs().messages().size(), 1u);
            EXPECT_EQ(dialogs().lastMessage().prompt, QString::fromLatin1(c.refusal));
            EXPECT_EQ(w->txtExamID->text(), "2001") << "the entry stays";
        }
    }
}

// Without a fixture, the test wires the globals itself in the same way as the sample print-out
// fixture, after marking demo exam 7002 inactive so that the active and all-exams lists can
// differ.
TEST(ExamListReport, ShowsActiveOrAllExamsOfTheDemoHospital) {
    support::PlatformScope platform;
    lab::resetGlobals();
    auto conn = support::demoDatabase();
    conn->execNative("UPDATE Build_File.tbCoLabExam SET Status = 'I' WHERE LabExamID = '7002'");
    auto& g = lab::G();
    g.gcnnMain = conn;
    auto user = std::make_shared<sharedtest::FakeCurrentUser>();
    user->connection = conn;
    g.gobjCurrentUser = user;
    g.gstrCompany = "DEMO GENERAL HOSPITAL";
    g.gstrAddress = "12 Main Street";
    g.reportEngine = std::make_shared<reporting::DefinitionEngine>(conn, modGlobal::ReportsFolder());
    lab::frmItemsExams w;
    support::showAsMenuWindow(w);
    QStringList texts;
    QVariantList letters;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* viewer) {
        EXPECT_EQ(viewer->windowTitle(), "List of Laboratory Exams");
        letters << g.gobjReport->parameter(0);
        EXPECT_EQ(g.gobjReport->parameter(1), QVariant("DEMO GENERAL HOSPITAL"));
        EXPECT_EQ(g.gobjReport->parameter(2), QVariant("12 Main Street"));
        texts << g.gobjReport->renderedText(1);
    });
    // The first click uses the default option and sends "A" as parameter 0; after optItem[1] is
    // chosen, the second click sends "B".
    w.cmdLabExams[0]->click();
    w.optItem[1]->setChecked(true);
    w.cmdLabExams[0]->click();
    ASSERT_EQ(texts.size(), 2) << platform.dialogs().prompts().join("|").toStdString();
    EXPECT_EQ(letters, (QVariantList{"A", "B"}));
    EXPECT_TRUE(texts[0].contains("COMPLETE BLOOD COUNT")) << texts[0].toStdString();
    EXPECT_FALSE(texts[0].contains("GRAM STAIN"));
    EXPECT_TRUE(texts[1].contains("GRAM STAIN"));

    // With No queued, the window is still visible after cmdLabExams[1] is clicked; with Yes
    // queued, close() hides it.
    platform.dialogs().answer(MsgResult::No);
    w.cmdLabExams[1]->click();
    EXPECT_TRUE(w.isVisible());
    platform.dialogs().answer(MsgResult::Yes);
    w.close();
    EXPECT_FALSE(w.isVisible());
    // Resets the globals by hand because, without a fixture, no TearDown does it.
    lab::resetGlobals();
}

// The build files are opened behind the Build Files prompt for the user signed in then. When another
// user has since unlocked the workstation, a save of the window left open stores nothing and says why:
// through the shared guarded save (sections) and through a window's own command (turnaround time).
TEST_F(SectionsTest, ASaveAfterAnotherUserUnlockedStoresNothingAndSaysWhy) {
    w->grdFormats->setCurrentCell(1, 0);  // HEMA
    w->cmdEditFormat->click();
    w->txtSectionName->setText("RENAMED BY ANOTHER USER");
    // Changing the shared fake user's code to RC01 makes the signed-in user differ from the MT01
    // who opened the window, and the message must name both.
    user->employeeCode = QStringLiteral("RC01");
    dialogs().answer(MsgResult::OK);
    w->cmdSaveFormat->click();
    const QString said = dialogs().lastMessage().prompt;
    EXPECT_TRUE(said.startsWith("Nothing was saved")) << said.toStdString();
    EXPECT_TRUE(said.contains("MT01") && said.contains("RC01")) << said.toStdString();
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabSection", "LabSection = 'RENAMED BY ANOTHER USER'"), 0);
    EXPECT_EQ(auditLines("UPDATED SECTION RENAMED BY ANOTHER USER"), 0);
}

// Covers the turnaround-time window's own save command, not the shared guarded save that the
// sections window uses.
TEST_F(TatTest, ASaveAfterAnotherUserUnlockedStoresNothingAndSaysWhy) {
    lookUp("1001");
    w->txtOutHours->setText("3");
    user->employeeCode = QStringLiteral("RC01");
    conn->clearCommandLog();
    dialogs().answer(MsgResult::OK);
    w->cmdSave->click();
    EXPECT_TRUE(dialogs().lastMessage().prompt.startsWith("Nothing was saved")) << dialogs().lastMessage().prompt.toStdString();
    EXPECT_TRUE(support::loggedCalls(conn, "Lab_Save_TAT").isEmpty());
    // 1001 has no row in the demo data, so no row for it shows that the refused save stored
    // nothing.
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbBuildTAT", "itemid = '1001'"), 0);
}

}  // namespace
