// The cash window's two saves through the command log: the unpaid assessment (its lines, in order,
// with every value) and the paid request (its charges); each with a failure injected at every
// command position: nothing half-written, the number given back, the message shown and the rows
// kept on screen.
#include "tests/lab/cash/assessment_fixture.h"
#include "tests/support/localdb_fixture.h"

#include "lab/pricing/columns.h"
#include "platform/money.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace cashtest {
namespace {

using localdb::CommandLogEntry;
using platform::MsgResult;

QString textOf(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<platform::Money>()) return lab::columns::shortNumber(v.value<platform::Money>());
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(Qt::ISODate);
    return v.toString();
}
QStringList texts(const QVariantList& values) {
    QStringList out;
    for (const QVariant& v : values) out << textOf(v);
    return out;
}

struct Row {
    QString code, description, type, specimen, qty, amount, reader, fee, section;
};

class AssessmentSaves : public AssessmentTest {
protected:
    // A walk-in's header and rows put straight into the window, as the look-ups and pricing leave them.
    void fill(const QVector<Row>& rows) {
        open();
        w().txtLName->setText(QStringLiteral("MORALES, JUAN PEREZ"));
        w().txtHospNum->setText(QStringLiteral(" W1001 "));
        w().txtIdNumber->setText(QStringLiteral(" TW1001C "));
        w().txtDoctorID->setText(QStringLiteral(" 8206 "));
        w().txtDoctorName->setText(QStringLiteral("GUEVARA,LOURDES"));
        w().txtRemarks->setText(QStringLiteral("O'Neil's pre-employment"));  // bound as typed
        w().cboTransplant->setCurrentIndex(1);
        w().cboDialysis->setCurrentIndex(2);
        platform::EntryGrid& g = *w().grdInput;
        for (int i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            const int n = i + 1;
            g.setCellText(n, 1, r.code);
            g.setCellText(n, 2, r.description);
            g.setCellText(n, 3, r.type);
            g.setCellText(n, 4, r.specimen);
            g.setCellText(n, 6, r.qty);
            g.setCellText(n, 9, r.amount);
            g.setCellText(n, 10, r.reader);
            g.setCellText(n, 12, r.fee);
            g.setCellText(n, 13, r.section);
        }
    }
    const QVector<Row> threeRows = {
        {"1001", "COMPLETE BLOOD COUNT (CBC)", "ROUTINE", "01", "2", "700.00", "", "", "HEMA"},
        {"6001", "HISTOPATHOLOGY (SMALL SPECIMEN)", "STAT", "06", "1", "1800.00", "8102", "", "HIST"},
        {"3001", "URINALYSIS", "ROUTINE", "04", "1", "87.50", "", "", "CMIC"},
    };
    QVector<QStringList> assessmentLines() {
        QVector<QStringList> out;
        for (const CommandLogEntry& e : support::loggedCalls(conn, "LAB_AssessmentEntry")) out << texts(e.params);
        return out;
    }
    // What the saves write, by table.
    QVector<int> written() {
        return {support::rowCount(conn, "Billing.tbCashAssessment"), support::rowCount(conn, "Laboratory.tbLabMaster"),
                support::rowCount(conn, "Billing.tbBillOPDailyOut"),
                support::rowCount(conn, "Billing.tbCashAssessmentProcessed"),
                support::rowCount(conn, "Laboratory.tbLabBarcode")};
    }
};

TEST_F(AssessmentSaves, UnpaidSaveWritesEachExamLineAndEachReadersFeeLineInTableOrder) {
    fill(threeRows);
    const QString today = platform.environment().now().date().toString(Qt::ISODate);
    const int before = counter();
    const QString number = QStringLiteral("LB%1").arg(before + 1);
    conn->clearCommandLog();
    w().SaveAssessment();
    ASSERT_TRUE(w().savedFlag()) << platform.dialogs().prompts().join('\n').toStdString();
    EXPECT_EQ(w().assessmentNumber(), number);
    EXPECT_EQ(counter(), before + 1);

    // patient, item, amount, user, date, line, qty, doctor, -, -, specimen, stat, transplant, dialysis,
    // hospital no., number, ID no., revenue, doctor name, reader, fee, forward[, barcode, remarks]
    const QString name = "MORALES, JUAN PEREZ", doc = "GUEVARA,LOURDES", remarks = "O'Neil's pre-employment";
    const QVector<QStringList> expected = {
        {name, "1001", "700", "RC01", today, "0", "2", "8206", "", "", "01", "N", "1", "2", "W1001", number, "TW1001C",
         "LB", doc, "", "0", "0", "H" + number + "01", remarks},
        {name, "6001", "1800", "RC01", today, "1", "1", "8206", "", "", "06", "Y", "1", "2", "W1001", number, "TW1001C",
         "LB", doc, "8102", "0", "0", "P" + number + "06", remarks},
        // the reader's fee: his code, quantity 1, no specimen, his revenue code, 22 values
        {name, "8102", "0", "RC01", today, "1", "1", "8206", "", "", "", "Y", "1", "2", "W1001", number, "TW1001C", "PF",
         doc, "", "", "0"},
        {name, "3001", "87.5", "RC01", today, "2", "1", "8206", "", "", "04", "N", "1", "2", "W1001", number, "TW1001C",
         "LB", doc, "", "0", "0", "M" + number + "04", remarks},
    };
    EXPECT_EQ(assessmentLines(), expected);
    EXPECT_EQ(support::rowCount(conn, "Billing.tbCashAssessment", "RefNum = ?1", {number}), 4);
    // The audit line is part of the save: its last command before the commit, and stored.
    QVector<QStringList> audit;
    for (const CommandLogEntry& e : conn->commandLog())
        if (e.text.contains("spBuild_LogUserUpdate")) audit << texts(e.params);
    EXPECT_EQ(audit, (QVector<QStringList>{{"RC01", "LB", "SAVED ASSESSMENT " + number}}));
    int commitAt = -1, auditAt = -1;
    for (int i = 0; i < conn->commandLog().size(); ++i) {
        const CommandLogEntry& e = conn->commandLog()[i];
        if (e.kind == CommandLogEntry::Kind::Commit) commitAt = i;
        if (e.text.contains("spBuild_LogUserUpdate")) auditAt = i;
    }
    EXPECT_EQ(auditAt + 1, commitAt);
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate", "Remarks = ?1", {"SAVED ASSESSMENT " + number}), 1);
}

TEST_F(AssessmentSaves, AReaderWithoutARevenueCodeIsChargedUnderMDAndAnEmptyFeeAsZero) {
    fill({{"6001", "HISTOPATHOLOGY (SMALL SPECIMEN)", "ROUTINE", "06", "1", "1800.00", "8203", "", "HIST"},
          {"6002", "PAP SMEAR", "ROUTINE", "06", "1", "650.00", "D999", "250.5", "HIST"}});
    w().SaveAssessment();
    ASSERT_TRUE(w().savedFlag());
    const QVector<QStringList> lines = assessmentLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1][17], "MD");  // 8203 has no revenue code
    EXPECT_EQ(lines[1][2], "0");
    EXPECT_EQ(lines[3][17], "MD");  // D999 is not on file
    EXPECT_EQ(lines[2][20], "250.5");
    EXPECT_EQ(lines[3][2], "250.5");
}

TEST_F(AssessmentSaves, TheStagedSlipStagesEverySavedLineAReadersFeeIncluded) {
    // D999 is on no doctor list: his fee is stored with the assessment, so it is on the slip too.
    lab::G().gstrClientName = QStringLiteral("BXGH");
    fill({{"1001", "COMPLETE BLOOD COUNT (CBC)", "ROUTINE", "01", "2", "700.00", "", "", "HEMA"},
          {"6002", "PAP SMEAR", "ROUTINE", "06", "1", "650.00", "D999", "250.5", "HIST"},
          {"6001", "HISTOPATHOLOGY (SMALL SPECIMEN)", "ROUTINE", "06", "1", "1800.00", "8102", "", "HIST"}});
    w().SaveAssessment();
    ASSERT_TRUE(w().savedFlag());
    w().PrintStagedChargeSlip();
    QStringList staged;
    for (platform::Recordset rs = conn->queryNative(
             "SELECT ItemID || '|' || Description || '|' || Quantity || '|' || printf('%.2f', Amount) || '|' || Remarks "
             "FROM Laboratory.tbLabChargeSlip WHERE UserId = 'RC01' ORDER BY LineID");
         !rs.eof(); rs.moveNext())
        staged << rs.text(0);
    EXPECT_EQ(staged, (QStringList{"1001|COMPLETE BLOOD COUNT (CBC)|2|700.00|", "6002|PAP SMEAR|1|650.00|",
                                   "D999J|D999|1|250.50|Professional Fee",
                                   "6001|HISTOPATHOLOGY (SMALL SPECIMEN)|1|1800.00|",
                                   "8102J|SALAZAR,RENATO|1|0.00|Professional Fee"}));
    ASSERT_EQ(engine->opened.size(), 1u);
    EXPECT_EQ(engine->opened[0]->prints, 1);
    EXPECT_EQ(support::rowCount(conn, "Billing.tbCashAssessment", "RefNum = ?1", {w().assessmentNumber()}), 5);
}

TEST_F(AssessmentSaves, AnEmptyTableIsRefusedBeforeANumberIsTaken) {
    fill({});
    const int before = counter();
    conn->clearCommandLog();
    w().cmdSave_Click(0);
    EXPECT_FALSE(w().savedFlag());
    EXPECT_EQ(counter(), before);
    EXPECT_TRUE(support::loggedCalls(conn, "LAB_AssessmentEntry").isEmpty());
    for (const CommandLogEntry& e : conn->commandLog()) EXPECT_FALSE(e.text.contains("spBuild_LogUserUpdate"));
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "No Entries");
}

// The audit line is one of those commands: an assessment is never said saved without it. The
// number is taken inside the save, so a failed save gives it back: the next save takes it.
TEST_F(AssessmentSaves, UnpaidSaveFailingAtAnyCommandWritesNothingGivesTheNumberBackAndKeepsTheRows) {
    // A clean run tells how many commands the save sends: up to the commit that follows its audit
    // line (the window's reset for the next patient follows).
    fill(threeRows);
    const QVector<int> before = written();
    const int audited = support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate");
    conn->clearCommandLog();
    w().cmdSave_Click(0);
    ASSERT_TRUE(w().assessmentSaved());
    int commands = 0;
    for (int i = 0; i < conn->commandLog().size(); ++i)
        if (conn->commandLog()[i].text.contains("spBuild_LogUserUpdate")) commands = i + 2;
    ASSERT_GT(commands, 0);
    ASSERT_EQ(conn->commandLog()[commands - 1].kind, CommandLogEntry::Kind::Commit);
    TearDown();

    for (int n = 1; n <= commands; ++n) {
        SCOPED_TRACE(n);
        SetUp();
        platform.dialogs().clearMessages();
        fill(threeRows);
        const int counterBefore = counter();
        conn->clearCommandLog();
        conn->failCommand(n);
        w().cmdSave_Click(0);
        // The failing command is still logged.
        const QVector<CommandLogEntry> log = conn->commandLog();
        ASSERT_GE(log.size(), n);
        const QString failed = log[n - 1].text;
        EXPECT_FALSE(w().savedFlag()) << failed.toStdString();
        EXPECT_FALSE(w().assessmentSaved()) << failed.toStdString();
        EXPECT_FALSE(conn->inTransaction());
        EXPECT_EQ(written(), before);
        EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate"), audited) << failed.toStdString();
        // The user reads that nothing was saved, no number used, the audit line named where it failed.
        const QString said = platform.dialogs().lastMessage().prompt;
        EXPECT_TRUE(said.startsWith("Unable to Save Data! Nothing was saved and no assessment number was used: the rows "
                                    "stay on the table, to be saved again."))
            << said.toStdString();
        EXPECT_EQ(said.contains("Its line in the audit trail could not be written"), failed.contains("spBuild_LogUserUpdate"))
            << said.toStdString();
        EXPECT_TRUE(said.contains("The database said: Simulated failure")) << said.toStdString();
        EXPECT_EQ(platform.dialogs().lastMessage().title, "Save Error");
        EXPECT_EQ(counter(), counterBefore) << failed.toStdString();
        // The rows stay for another try, which takes the number the failed save gave back.
        EXPECT_EQ(cell(1, 1), "1001");
        EXPECT_EQ(cell(3, 1), "3001");
        w().cmdSave_Click(0);
        EXPECT_TRUE(w().assessmentSaved()) << failed.toStdString();
        EXPECT_EQ(support::rowCount(conn, "Billing.tbCashAssessment", "RefNum = ?1",
                                    {QStringLiteral("LB%1").arg(counterBefore + 1)}),
                  4)
            << failed.toStdString();
        TearDown();
    }
    SetUp();
}

// After a committed save the window never offers the same rows again: whichever read of its
// print-out or of the reset for the next patient fails, the failure is reported as a saved
// assessment, the rows are gone and the save buttons are off, so that a second press cannot store
// the assessment twice. A print-out that fails (its staging, the clock it prints, or the read of the
// report itself) is one message: the assessment stands under its number, only the charge slip
// failed, and why; Retry prints it (and only it) again, Cancel goes on without it.
TEST_F(AssessmentSaves, AFailureAfterACommittedSaveClearsTheRowsAndSaysTheAssessmentIsSaved) {
    struct Case {
        int button;
        QString client;  // "BXGH" prints the staged slip straight to the printer, reading the server's clock first
        platform::MsgResult answer;  // to a failed print-out
    };
    const QString viewer = QStringLiteral("lab::frmReportViewer");
    for (const Case& k : {Case{0, "", MsgResult::Retry}, Case{3, "", MsgResult::Retry}, Case{3, "", MsgResult::Cancel},
                          Case{3, "BXGH", MsgResult::Retry}}) {
        const int button = k.button;
        SCOPED_TRACE(button);
        SCOPED_TRACE(k.client.toStdString());
        SCOPED_TRACE(k.answer == MsgResult::Retry ? "Retry" : "Cancel");
        // A clean run tells where the print-out and the reset begin (after the commit that follows
        // the save's audit line) and how long they are, and which command reads the slip's rows (the
        // one after the report's "OPENED REPORT" line).
        SetUp();
        lab::G().gstrClientName = k.client;
        fill(threeRows);
        conn->clearCommandLog();
        w().cmdSave_Click(button);
        ASSERT_TRUE(w().assessmentSaved());
        int first = 0, slipRead = 0;
        QString opened;  // the file name of the report the print-out opens
        // How the user sees it named: its viewer's caption, or for the staged slip printed without
        // a viewer, its own title.
        QString shownAs;
        QStringList clean;
        for (int i = 0; i < conn->commandLog().size(); ++i) {
            const auto& e = conn->commandLog()[i];
            clean << e.text;
            if (!e.text.contains("spBuild_LogUserUpdate")) continue;
            if (e.params.value(2).toString().startsWith("SAVED ASSESSMENT")) first = i + 3;
            if (e.params.value(2).toString().startsWith("OPENED REPORT")) {
                slipRead = i + 2;
                opened = e.params.value(2).toString().mid(14);
            }
        }
        shownAs = opened == QLatin1String("LabChargeslip_NewFormat.rpt") ? QStringLiteral("CASH PATIENT CHARGESLIP")
                                                                        : QStringLiteral("LABORATORY CHARGE SLIP");
        const int last = int(conn->commandLog().size());
        ASSERT_GT(first, 0);
        ASSERT_EQ(conn->commandLog()[first - 2].kind, CommandLogEntry::Kind::Commit);
        ASSERT_GE(last, first);
        ASSERT_EQ(slipRead > 0, button == 3);
        TearDown();

        int failedPrintOuts = 0;
        for (int n = first; n <= last; ++n) {
            SCOPED_TRACE(n);
            SetUp();
            lab::G().gstrClientName = k.client;
            platform.dialogs().clearMessages();
            fill(threeRows);
            const int counterBefore = counter();
            // The commands of the print-out, up to the read of the slip's rows; its own audit line
            // ("OPENED REPORT") failing does not stop it, and is said.
            const bool printOut = button == 3 && n <= slipRead && !clean.value(n - 1).contains("spBuild_LogUserUpdate");
            const bool openedLine = button == 3 && n == slipRead - 1;
            const int viewersBefore = platform.dialogs().modalCount(viewer);
            conn->clearCommandLog();
            conn->failCommand(n);
            if (printOut) platform.dialogs().answer(k.answer);
            w().cmdSave_Click(button);
            const QString failed = conn->commandLog().size() >= n ? conn->commandLog()[n - 1].text : QString();
            const QString number = QStringLiteral("LB%1").arg(counterBefore + 1);
            EXPECT_EQ(support::rowCount(conn, "Billing.tbCashAssessment", "RefNum = ?1", {number}), 4)
                << failed.toStdString();
            // Nothing of the saved assessment is left to save again.
            for (int c : {1, 2, 9}) EXPECT_TRUE(cell(1, c).isEmpty()) << failed.toStdString();
            EXPECT_FALSE(w().cmdSave[0]->isEnabled());
            EXPECT_FALSE(w().cmdSave[3]->isEnabled());
            EXPECT_FALSE(w().cmdSaveExit->isEnabled());
            EXPECT_FALSE(platform.dialogs().shown("Unable to Save Data!"));
            EXPECT_EQ(counter(), counterBefore + 1);
            if (printOut) {
                ++failedPrintOuts;
                // The print-out failed: one message, what stands first, then why; the save is not
                // offered again, the print-out is.
                const auto said = platform.dialogs().messages();
                ASSERT_EQ(said.size(), 1u) << failed.toStdString() << ": " << platform.dialogs().prompts().join(" | ").toStdString();
                EXPECT_EQ(said[0].prompt.toStdString(),
                          ("The assessment " + number +
                           " is saved; only its charge slip could not be printed:\r\nSimulated failure"
                           "\r\n\r\nRetry prints it again; Cancel goes on without it.")
                              .toStdString())
                    << failed.toStdString();
                EXPECT_EQ(said[0].buttons, platform::MsgButtons::RetryCancel);
                EXPECT_EQ(said[0].title, "Charge Slip");
                const int slips = k.client == "BXGH" ? (engine->last ? engine->last->prints : 0)
                                                      : platform.dialogs().modalCount(viewer) - viewersBefore;
                EXPECT_EQ(slips, k.answer == MsgResult::Retry ? 1 : 0) << failed.toStdString();
                if (k.answer == MsgResult::Retry) {
                    EXPECT_EQ(engine->last->parameter(3).toString(), number);
                }
            } else if (openedLine) {
                // The slip is printed (or shown) all the same; the user reads that its line is missing.
                EXPECT_EQ(platform.dialogs().prompts(),
                          QStringList{"The report \"" + shownAs +
                                      "\" is opened. Its line in the audit trail could not be written.\n\nThe database said: "
                                      "Simulated failure\n\nIf it happens again, call the system administrator."});
                const int slips = k.client == "BXGH" ? (engine->last ? engine->last->prints : 0)
                                                      : platform.dialogs().modalCount(viewer) - viewersBefore;
                EXPECT_EQ(slips, 1);
            } else if (failed.contains("Lab_GetDatePart")) {
                // A failure that stops the reset is reported, and says the assessment stands (a read
                // that only colours the window, as the day's greeting, passes silently).
                EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith("The assessment " + number +
                                                                              " is saved, but the window could not"))
                    << platform.dialogs().lastMessage().prompt.toStdString();
            }
            TearDown();
        }
        // The staged slip's clock, its staging and the read of its rows; the new format's read.
        if (button == 3) {
            EXPECT_GE(failedPrintOuts, k.client == "BXGH" ? 3 : 1);
        }
    }
    SetUp();
}

TEST_F(AssessmentSaves, PaidSavePostsEachRowMarksTheReceiptAndChargesTheReader) {
    fill({{"1001", "COMPLETE BLOOD COUNT (CBC)", "ROUTINE", "01", "1", "350.00", "", "", "HEMA"},
          {"2001", "FASTING BLOOD SUGAR (FBS)", "STAT", "02", "3", "540.00", "8203", "150", "CHEM"}});
    w().setPaid(true);
    w().setOrNumber(QStringLiteral("OR-0045130"));
    const QString today = platform.environment().now().date().toString(Qt::ISODate);
    const QString number = QStringLiteral("LB%1").arg(counter() + 1);
    conn->clearCommandLog();
    w().SaveRequests();
    w().setPaid(false);
    ASSERT_TRUE(w().savedFlag()) << platform.dialogs().prompts().join('\n').toStdString();

    QVector<QStringList> calls;
    static const QStringList posting = {"lab_appendlabmaster", "lab_barcode_update", "lab_barcode_savemaster",
                                        "lab_updatecashcommunicationfile", "lab_appendbillingcharge_new",
                                        "lab_assessmententry", "spbuild_loguserupdate"};
    for (const CommandLogEntry& e : conn->commandLog()) {
        if (e.kind != CommandLogEntry::Kind::Call) continue;
        const QString name = e.text.section('.', -1).toLower();
        if (posting.contains(name)) calls << (QStringList{name} + texts(e.params));
    }
    const QString hosp = " W1001 ", id = " TW1001C ", doc = "GUEVARA,LOURDES";
    auto master = [&](const QString& code, const QString& amount, const QString& stat, const QString& qty,
                      const QString& specimen, const QString& reader, const QString& fee) {
        return QStringList{"lab_appendlabmaster", hosp, id, code, amount, "RC01", "O", "OPD", "8206", stat, number, qty,
                           today, "", "1", "2", specimen, "", "", reader, fee, doc, "", "", "0", "OR-0045130"};
    };
    auto barcodes = [&](const QString& barcode, const QString& code, const QString& specimen, const QString& section) {
        return QVector<QStringList>{{"lab_barcode_update", barcode, number, specimen, section},
                                    {"lab_barcode_savemaster", number, id, hosp, barcode, code, specimen, section}};
    };
    auto billing = [&](const QString& revenue, const QString& item, const QString& qty, const QString& amount) {
        return QStringList{"lab_appendbillingcharge_new", hosp, id, today, revenue, item, qty, number, amount, "RC01",
                           "OPD", "O", "8206", "0", ""};
    };
    const QStringList mark = {"lab_updatecashcommunicationfile", "OR-0045130"};
    QVector<QStringList> expected = {master("1001", "350", "N", "1", "01", "", "0")};
    expected += barcodes("H" + number + "01", "1001", "01", "HEMA");
    expected << mark << billing("LB", "1001", "1", "350") << master("2001", "540", "Y", "3", "02", "8203", "150");
    expected += barcodes("C" + number + "02", "2001", "02", "CHEM");
    expected << mark << billing("LB", "2001", "3", "540") << billing("MD", "8203", "1", "150")
             << QStringList{"spbuild_loguserupdate", "RC01", "LB", "SAVE ASSESSMENT " + number};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(support::rowCount(conn, "Billing.tbCashAssessmentProcessed", "ORNumber = 'OR-0045130' AND Times = 2"), 1);
    // The audit line is part of the posting: before its commit.
    int commitAt = -1, auditAt = -1;
    for (int i = 0; i < conn->commandLog().size(); ++i) {
        if (conn->commandLog()[i].kind == CommandLogEntry::Kind::Commit) commitAt = i;
        if (conn->commandLog()[i].text.contains("spBuild_LogUserUpdate")) auditAt = i;
    }
    EXPECT_LT(auditAt, commitAt);
}

TEST_F(AssessmentSaves, PaidSaveFailingAtAnyCommandRollsBackSaysSoAndKeepsTheWindow) {
    const QVector<Row> rows = {{"1001", "COMPLETE BLOOD COUNT (CBC)", "ROUTINE", "01", "1", "350.00", "", "", "HEMA"},
                               {"6001", "HISTOPATHOLOGY (SMALL SPECIMEN)", "ROUTINE", "06", "1", "1800.00", "8102", "500",
                                "HIST"}};
    auto prepare = [&] {
        fill(rows);
        w().setPaid(true);
        w().setOrNumber(QStringLiteral("OR-0045130"));
    };
    prepare();
    const QVector<int> before = written();
    conn->clearCommandLog();
    w().cmdSave_Click(0);
    ASSERT_TRUE(w().assessmentSaved());
    // Up to the posting's commit; the window's reset for the next patient follows.
    int commands = 0;
    for (int i = 0; i < conn->commandLog().size(); ++i)
        if (conn->commandLog()[i].text.contains("spBuild_LogUserUpdate")) commands = i + 2;
    ASSERT_EQ(conn->commandLog()[commands - 1].kind, CommandLogEntry::Kind::Commit);
    w().setPaid(false);
    TearDown();

    for (int n = 1; n <= commands; ++n) {
        SCOPED_TRACE(n);
        SetUp();
        platform.dialogs().clearMessages();
        prepare();
        const int counterBefore = counter();
        conn->clearCommandLog();
        conn->failCommand(n);
        w().cmdSave_Click(0);
        const QString failed = conn->commandLog().size() >= n ? conn->commandLog()[n - 1].text : QString();
        w().setPaid(false);
        // The audit line is part of the posting: its failure undoes the posting like any other.
        EXPECT_FALSE(w().savedFlag()) << failed.toStdString();
        EXPECT_FALSE(w().assessmentSaved()) << failed.toStdString();
        EXPECT_FALSE(conn->inTransaction());
        EXPECT_EQ(written(), before);
        EXPECT_EQ(counter(), counterBefore) << failed.toStdString();
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(
            "Unable to Save Data! Nothing was saved and no assessment number was used"))
            << platform.dialogs().lastMessage().prompt.toStdString();
        EXPECT_EQ(cell(2, 1), "6001");
        TearDown();
    }
    SetUp();
}

TEST_F(AssessmentSaves, SaveExitInPaidModePostsThePaidRequestAndAFailedSaveKeepsTheWindowOpen) {
    struct Case {
        bool paid;
        bool refused;  // the database refuses the assessment's lines
        bool posted, assessed, closed;
    };
    const Case cases[] = {
        {true, false, true, false, true},
        {false, false, false, true, true},
        {false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paid);
        SetUp();
        bool visible = true;
        run([&] {
            fill({{"1001", "COMPLETE BLOOD COUNT (CBC)", "ROUTINE", "01", "1", "350.00", "", "", "HEMA"}});
            w().setPaid(c.paid);
            w().setOrNumber(QStringLiteral("OR-0045130"));
            conn->clearCommandLog();
            if (c.refused)
                conn->execNative("CREATE TRIGGER Billing.trRefuse BEFORE INSERT ON tbCashAssessment "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
            w().cmdSaveExit_Click();
            visible = w().isVisible();
            w().setPaid(false);
            if (visible) {
                platform.dialogs().answer(MsgResult::Yes);
                w().cmdSave_Click(4);
            }
        });
        EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "ORNumber = 'OR-0045130'") == 1, c.posted);
        EXPECT_EQ(!assessmentLines().isEmpty() && w().assessmentSaved(), c.assessed);
        EXPECT_EQ(!visible, c.closed);
        TearDown();
    }
    SetUp();
}

}  // namespace
}  // namespace cashtest
