// The result components' stand-ins over the demo hospital: entry stores a result in one transaction,
// verify mode marks it verified, and the viewer lists a visit's results.
#include "backends/components/result_components.h"
#include "tests/support/localdb_fixture.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

namespace {

// Runs over the demo database, with a fresh connection and factory per test. Each test finds its
// rows by slip and item through labNumber and reads the stored state through stored.
class ResultComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = support::demoDatabase();
        db->setCommandLogging(true);
        factory = std::make_unique<components::StandInComponents>(db);
    }
    // Joins the log book to its master row by LabMasterID to map a slip (RefNum) and item to a
    // RequestNum. It gives an empty string when no row matches.
    QString labNumber(const QString& slip, const QString& item) {
        platform::Recordset rs = db->queryNative(
            QStringLiteral("SELECT lb.RequestNum FROM Laboratory.tbLabLogBook lb JOIN Laboratory.tbLabMaster lm "
                           "ON lm.LabMasterID = lb.LabMasterID WHERE lm.RefNum = ?1 AND lm.ItemID = ?2"),
            {slip, item});
        return rs.eof() ? QString() : rs.text(0);
    }
    // Result text, state and who verified, as stored.
    QStringList stored(const QString& number) {
        // coalesce turns NULL into "", so columns never set compare equal to "" in the expected
        // lists.
        platform::Recordset rs = db->queryNative(
            QStringLiteral("SELECT coalesce(lb.Result, ''), coalesce(lb.ResultBy, ''), coalesce(lm.ResultStatus, ''), "
                           "coalesce(lm.VerifiedBy, '') FROM Laboratory.tbLabLogBook lb JOIN Laboratory.tbLabMaster lm "
                           "ON lm.LabMasterID = lb.LabMasterID WHERE lb.RequestNum = ?1"),
            {number});
        // The order is result, ResultBy, ResultStatus, VerifiedBy. Tests read the status as
        // value(2) and the verifier as value(3).
        return {rs.text(0), rs.text(1), rs.text(2), rs.text(3)};
    }
    support::PlatformScope platform;
    std::shared_ptr<localdb::LocalConnection> db;
    std::unique_ptr<components::StandInComponents> factory;
};

TEST_F(ResultComponentsTest, EntryShowsTheRequestAndStoresTheResultTyped) {
    const QString number = labNumber("C7201L", "1002");
    auto entry = factory->createResultEntry();
    ASSERT_NE(entry, nullptr);
    // MT01 becomes the stored ResultBy.
    entry->setEmployeecode(QStringLiteral("MT01"));
    entry->setEntryMode(1);
    platform.dialogs().onModal(QStringLiteral("components::ResultEntryWindow"), [&](QWidget* window) {
        auto& w = static_cast<components::ResultEntryWindow&>(*window);
        EXPECT_EQ(w.lblLabNum->text(), number);
        EXPECT_TRUE(w.lblPatient->text().contains("DE LEON, RICARDO"));
        EXPECT_EQ(w.lblExam->text(), "PLATELET COUNT");
        EXPECT_TRUE(w.lblSection->text().contains("(per Exam)"));
        EXPECT_EQ(w.lblStatus->text(), "NO RESULT YET");
        w.cmdSave_Click();  // nothing typed yet
        w.txtResult->setPlainText(QStringLiteral("PLATELET COUNT 190 x10^9/L"));
        w.cmdSave_Click();
        EXPECT_FALSE(w.isVisible());
    });
    entry->Show_ResultEntry(number);
    EXPECT_EQ(platform.dialogs().prompts(), QStringList{"Please enter the result first."});
    // Storing sets the status to "R" and leaves VerifiedBy empty.
    EXPECT_EQ(stored(number), (QStringList{"PLATELET COUNT 190 x10^9/L", "MT01", "R", ""}));
}

TEST_F(ResultComponentsTest, StoringFailsWholeAtEachCommand) {
    const QString number = labNumber("C7201L", "1002");
    const QStringList before = stored(number);
    // Each pass makes the nth command fail. StoreResult must throw, leave the row as before and
    // close its transaction, for every n from 1 to 4.
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        db->failCommand(n);
        EXPECT_THROW(components::StoreResult(*db, number, QStringLiteral("X"), QStringLiteral("MT01")), platform::DatabaseError);
        EXPECT_EQ(stored(number), before);
        EXPECT_FALSE(db->inTransaction());
    }
    components::StoreResult(*db, number, QStringLiteral("X"), QStringLiteral("MT01"));
    // The last call stores "X" by MT01 with status "R".
    EXPECT_EQ(stored(number), (QStringList{"X", "MT01", "R", ""}));
}

TEST_F(ResultComponentsTest, EditingAVerifiedResultSendsItBackForVerification) {
    const QString number = labNumber("C7206L", "1001");
    // This row starts out verified ("V").
    ASSERT_EQ(stored(number).value(2), "V");
    components::StoreResult(*db, number, QStringLiteral("WBC 9.0"), QStringLiteral("MT01"));
    // Storing over it sets the status back to "R" and clears VerifiedBy.
    EXPECT_EQ(stored(number), (QStringList{"WBC 9.0", "MT01", "R", ""}));
}

TEST_F(ResultComponentsTest, VerifyModeMarksAnEnteredResultVerifiedAndNothingElse) {
    struct Case {
        const char* slip;
        const char* item;
        bool verifiable;
    } cases[] = {{"C7202L", "2001", true}, {"C7201L", "1002", false}, {"C7206L", "1001", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slip + std::string(" ") + c.item);
        const QString number = labNumber(QString::fromLatin1(c.slip), QString::fromLatin1(c.item));
        const QString status = stored(number).value(2);
        // Clearing first makes the check after the call see only this case's messages.
        platform.dialogs().clearMessages();
        auto entry = factory->createResultEntry();
        entry->setEmployeecode(QStringLiteral("ADMIN"));
        entry->setEditMode(true);
        entry->setVerifyMode(true);
        platform.dialogs().onModal(QStringLiteral("components::ResultEntryWindow"), [&](QWidget* window) {
            auto& w = static_cast<components::ResultEntryWindow&>(*window);
            EXPECT_EQ(w.windowTitle(), "Result Verification");
            EXPECT_TRUE(w.txtResult->isReadOnly());
            EXPECT_EQ(w.cmdVerify->isEnabled(), c.verifiable);
            // Calls the handler even when the button is disabled. This checks that the method
            // itself refuses, leaving the status alone and showing a message.
            w.cmdVerify_Click();
        });
        entry->Show_ResultEntry(number, 0);
        EXPECT_EQ(stored(number).value(2), c.verifiable ? "V" : status);
        EXPECT_EQ(stored(number).value(3), c.verifiable ? "ADMIN" : stored(number).value(3));
        // A message appears exactly when the case cannot be verified.
        EXPECT_EQ(platform.dialogs().messages().empty(), c.verifiable);
    }
}

TEST_F(ResultComponentsTest, TheInstrumentsEntryNamesItsInstrumentAndTheClearingSupervisor) {
    auto entry = factory->createLISResultEntry();
    entry->setSupervisorId(QStringLiteral("SUP01"));
    platform.dialogs().onModal(QStringLiteral("components::ResultEntryWindow"), [&](QWidget* window) {
        auto& w = static_cast<components::ResultEntryWindow&>(*window);
        EXPECT_EQ(w.windowTitle(), "Instrument Result Entry");
        // The label joins the instrument's name and the supervisor set before the call.
        EXPECT_EQ(w.lblInstrument->text(), "HEMATOLOGY ANALYZER 5-PART   (cleared by SUP01)");
    });
    entry->Show_ResultEntry(labNumber("C7206L", "1001"));
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("components::ResultEntryWindow")), 1);
}

TEST_F(ResultComponentsTest, TheViewerListsTheVisitsResults) {
    struct Case {
        const char* slip;
        const char* mode;
        int rows;
    } cases[] = {{"", "0", 4}, {"C7204L", "0", 1}, {"", "2", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slip);
        auto viewer = factory->createResultViewer();
        viewer->setIdnumber(QStringLiteral("2612009"));
        viewer->setHospitalNumber(QStringLiteral("0010003"));
        viewer->setCSNumber(QString::fromLatin1(c.slip));
        viewer->setViewMode(QString::fromLatin1(c.mode));
        // Starting at -1 makes a case whose window never opens fail its row count.
        int rows = -1;
        QString heading;
        QStringList requested;
        platform.dialogs().onModal(QStringLiteral("components::ResultViewerWindow"), [&](QWidget* window) {
            auto& w = static_cast<components::ResultViewerWindow&>(*window);
            rows = w.grdResults->rowCount();
            heading = w.lblHeading->text();
            // Column 1 of each row holds the requested date and time as text.
            for (int r = 0; r < rows; ++r) requested << w.grdResults->item(r, 1)->text();
        });
        viewer->Show_Results();
        EXPECT_EQ(rows, c.rows);
        // Dates and times in the general date form the program shows everywhere, month first.
        static const QRegularExpression labDate(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d{1,2}:\\d\\d:\\d\\d [AP]M$"));
        // Each must be a two-digit month and day, a four-digit year, a one- or two-digit hour,
        // minutes, seconds and AM or PM.
        for (const QString& at : requested) EXPECT_TRUE(labDate.match(at).hasMatch()) << at.toStdString();
        // The heading names the visit's patient in every case.
        EXPECT_TRUE(heading.contains("BAUTISTA, EMMANUEL REYES"));
    }
}

}  // namespace
