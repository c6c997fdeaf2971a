// The paid cash list and the paid-assessment list on the demo hospital: which paid lines show and
// how, what each print marks, writes and requests, and the hand-over of a receipt's lines to the
// cash window in paid mode.
#include "lab/cash/frmAssessmentEntry.h"
#include "lab/cash/frmCashCommunication.h"
#include "lab/cash/frmPrintCashComm.h"
#include "backends/reporting/ThreadsLetGo.h"
#include "tests/lab/cash/lists_fixture.h"
#include "tests/support/held_opening.h"
#include "tests/support/keyboard.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace cashlists {
namespace {

using lab::frmPrintCashComm;

class PaidCashTest : public ListsTest {
protected:
    frmPrintCashComm& w() { return frmPrintCashComm::instance(); }
    // The reference numbers of the rows a user sees, in list order, without repeats.
    QStringList visibleReferences() {
        QStringList out;
        for (int r = 0; r < w().grdList->rowCount(); ++r) {
            const QString ref = w().grdList->item(r, frmPrintCashComm::kRefNum)->text();
            if (!w().grdList->isRowHidden(r) && !out.contains(ref)) out << ref;
        }
        return out;
    }
    // Whether every cell of every row of the reference number is painted as printed.
    bool painted(const QString& reference) {
        bool any = false;
        for (int r = 0; r < w().grdList->rowCount(); ++r) {
            if (w().grdList->item(r, frmPrintCashComm::kRefNum)->text() != reference) continue;
            any = true;
            for (int c = 0; c < frmPrintCashComm::kColumns; ++c)
                if (w().grdList->item(r, c)->background().color() != frmPrintCashComm::PrintedColour()) return false;
        }
        return any;
    }
    void select(const QString& reference) {
        const int row = rowOf(w().grdList, frmPrintCashComm::kRefNum, reference);
        ASSERT_GE(row, 0) << reference.toStdString();
        w().grdList->setCurrentCell(row, 1);
    }
    QString printedFlags(const QString& reference) {
        return conn->queryNative("SELECT group_concat(PRINTED, '') FROM Billing.tbCashAssessment WHERE RefNum = ?1", {reference})
            .text(0);
    }
    QStringList acks() const { return auditLines().filter(QRegularExpression(QStringLiteral("^ACK "))); }
    // The reference number's row picked in the list read anew, and its charge slip (else its request
    // form) printed, with the command at `failAt` failing when it is not 0.
    void print(const QString& reference, bool slip, int failAt) {
        w().chkExclude->setChecked(false);
        w().chkExclude->setChecked(true);
        select(reference);
        conn->clearCommandLog();
        if (failAt) conn->failCommand(failAt, QStringLiteral("database is locked"));
        slip ? w().cmdPrintChargeSlip_Click() : w().cmdPrintRequest_Click();
    }
};

// The paid lines come in the order they were paid. Printed assessments are painted and, while "Exclude printed requests" is ticked, hidden; a search
// by Enter shows them painted until the box is clicked again.
TEST_F(PaidCashTest, PrintedAssessmentsArePaintedAndHiddenByTheFilter) {
    platform.dialogs().onModal("lab::frmPrintCashComm", [&](QWidget*) {
        EXPECT_TRUE(w().chkExclude->isChecked());
        EXPECT_EQ(w().grdList->horizontalHeaderItem(frmPrintCashComm::kRefNum)->text(), "RefNum");
        EXPECT_EQ(visibleReferences(), (QStringList{"LB706", "LB707", "LB701"}));
        // Nothing is cut and nothing needs scrolling sideways: every column is as wide as its heading
        // and widest value, and the list shows every column.
        QTableWidget* list = w().grdList;
        int total = 0;
        for (int c = 0; c < frmPrintCashComm::kColumns; ++c) {
            const int shown = list->columnWidth(c);
            total += shown;
            if (c == 0) continue;
            list->resizeColumnToContents(c);  // the width its heading and values need
            EXPECT_GE(shown, list->columnWidth(c)) << list->horizontalHeaderItem(c)->text().toStdString();
            list->setColumnWidth(c, shown);
        }
        EXPECT_GE(list->minimumWidth(), total);
        w().chkExclude->setChecked(false);
        EXPECT_EQ(visibleReferences(), (QStringList{"LB702", "LB708", "LB706", "LB707", "LB701"}));
        EXPECT_TRUE(painted("LB702"));
        EXPECT_TRUE(painted("LB708"));
        EXPECT_FALSE(painted("LB701"));
        w().chkExclude->setChecked(true);
        EXPECT_EQ(visibleReferences(), (QStringList{"LB706", "LB707", "LB701"}));
        // The search by name: printed rows show, painted.
        w().txtSearch->setText("morales");
        w().txtSearch_Enter();
        EXPECT_EQ(visibleReferences(), (QStringList{"LB708", "LB706", "LB701"}));
        EXPECT_TRUE(painted("LB708"));
    });
    platform::showModal(&w());
    // The search text goes to the procedure as a bound value.
    const auto calls = support::loggedCalls(conn, "Lab_CashCommunication");
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.last().params, (QVariantList{"LB", "morales"}));
}

// Both print buttons follow the current row: a visible row with a reference number, nothing else.
TEST_F(PaidCashTest, PrintButtonsNeedAVisibleRowWithAReferenceNumber) {
    w().chkExclude->setChecked(false);
    w().chkExclude->setChecked(true);
    select("LB707");
    EXPECT_TRUE(w().cmdPrintChargeSlip->isEnabled());
    EXPECT_TRUE(w().cmdPrintRequest->isEnabled());
    // A hidden (printed) row.
    const int hidden = rowOf(w().grdList, frmPrintCashComm::kRefNum, "LB702");
    ASSERT_TRUE(w().grdList->isRowHidden(hidden));
    w().grdList->setCurrentCell(hidden, 1);
    EXPECT_FALSE(w().cmdPrintChargeSlip->isEnabled());
    EXPECT_FALSE(w().cmdPrintRequest->isEnabled());
    // A row without a reference number.
    select("LB706");
    w().grdList->item(w().grdList->currentRow(), frmPrintCashComm::kRefNum)->setText("  ");
    w().UpdatePrintButtons();
    EXPECT_FALSE(w().cmdPrintChargeSlip->isEnabled());
    EXPECT_FALSE(w().cmdPrintRequest->isEnabled());
    // No rows at all.
    w().txtSearch->setText("NOBODY BY THIS NAME");
    w().txtSearch_Enter();
    EXPECT_EQ(w().grdList->rowCount(), 0);
    EXPECT_FALSE(w().cmdPrintChargeSlip->isEnabled());
}

// The charge slip: every line of the assessment is marked printed, the slip of its lines is shown in
// the viewer by reference number, the audit line is written and the assessment leaves the list.
TEST_F(PaidCashTest, PrintingTheChargeSlipMarksTheWholeAssessmentAndShowsItsLines) {
    QVariantList params;
    QString caption, text, flagsWhileShown;
    platform.dialogs().onModal("lab::frmReportViewer", [&](QWidget* v) {
        params = parametersOf(*reportOf(v));
        caption = v->windowTitle();
        text = reportOf(v)->renderedText(1);
        flagsWhileShown = printedFlags("LB707");
    });
    w().chkExclude->setChecked(false);
    w().chkExclude->setChecked(true);
    select("LB707");
    w().cmdPrintChargeSlip_Click();
    EXPECT_EQ(params, (QVariantList{"415 Rizal Avenue, Santa Lucia City", "Original Copy", "W1004", "LB707"}));
    EXPECT_EQ(caption, "List of Laboratory Exams");
    EXPECT_EQ(flagsWhileShown, "YY");  // marked before it is shown
    for (const char* s : {"COMPLETE BLOOD COUNT (CBC)", "URINALYSIS", "SALVADOR, NORMA BELEN", "446.50"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(s))) << s << "\n" << text.toStdString();
    EXPECT_EQ(acks(), QStringList{"ACK CASH-CS LB707"});
    EXPECT_EQ(visibleReferences(), (QStringList{"LB706", "LB701"}));
}

// A slip whose read the user cancels while its connection still opens (a log-on to a loaded
// server): the Cancel of the work's window is taken at once, the window goes and the list says that
// the slip was cancelled. The connection, once it opens, is dropped unused: the assessment is
// neither marked nor acknowledged, and no slip shows.
TEST_F(PaidCashTest, ASlipCancelledWhileItsConnectionOpensStopsAtOnceAndMarksNothing) {
    auto held = std::make_shared<support::HeldOpening>(conn);
    lab::G().reportEngine = std::make_shared<reporting::DefinitionEngine>(held, modGlobal::ReportsFolder());
    int viewers = 0;
    platform.dialogs().onModal("lab::frmReportViewer", [&](QWidget*) { ++viewers; });
    const auto workWindow = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("ReportWork") && top->isVisible()) return top;
        return static_cast<QWidget*>(nullptr);
    };
    const QString flagsBefore = printedFlags("LB707");
    held->hold();
    // In the read's wait: its connection opening, its window shown (once the read takes a moment).
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            while (!held->waiting() || !workWindow()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            support::clickOnScreen(workWindow()->findChild<QPushButton*>("cmdCancelWork"));
        },
        Qt::QueuedConnection);
    w().chkExclude->setChecked(false);
    w().chkExclude->setChecked(true);
    select("LB707");
    w().cmdPrintChargeSlip_Click();
    // Back in the list with the connection still opening.
    const bool stillOpening = held->waiting();
    QWidget* const workLeft = workWindow();
    const QString said = platform.dialogs().lastMessage().prompt;
    held->release();
    reporting::waitForThreadsLetGo();
    EXPECT_TRUE(stillOpening);
    EXPECT_EQ(workLeft, nullptr);
    EXPECT_TRUE(said.contains("LabChargeslip_NewFormat.rpt was cancelled")) << said.toStdString();
    EXPECT_EQ(held->opened(), 1);
    EXPECT_EQ(held->dropped(), 1);
    EXPECT_EQ(printedFlags("LB707"), flagsBefore);
    EXPECT_TRUE(acks().isEmpty()) << acks().join(" | ").toStdString();
    EXPECT_EQ(viewers, 0);
    EXPECT_TRUE(visibleReferences().contains("LB707"));
}

// The request form: looked up by the reference number; found or not, the assessment is marked and
// acknowledged. A charge slip whose report cannot be opened acknowledges nothing.
TEST_F(PaidCashTest, PrintingTheRequestFormAcknowledgesEvenWhenNoFormIsFound) {
    w().chkExclude->setChecked(false);
    w().chkExclude->setChecked(true);
    select("LB701");
    w().cmdPrintRequest_Click();
    const auto searches = support::loggedCalls(conn, "Lab_Get_PatientInfo_RequestForm");
    ASSERT_EQ(searches.size(), 1);
    EXPECT_EQ(searches[0].params, (QVariantList{"LB701", ""}));
    EXPECT_TRUE(platform.dialogs().shown("Request Form not found!"));
    EXPECT_EQ(printedFlags("LB701"), "YY");
    EXPECT_EQ(acks(), QStringList{"ACK CASH-RF LB701"});
    EXPECT_EQ(visibleReferences(), (QStringList{"LB706", "LB707"}));

    lab::G().reportEngine.reset();
    select("LB706");
    w().cmdPrintChargeSlip_Click();
    EXPECT_EQ(printedFlags("LB706"), "N");
    EXPECT_EQ(acks(), QStringList{"ACK CASH-RF LB701"});
    EXPECT_EQ(visibleReferences(), (QStringList{"LB706", "LB707"}));
}

// The mark "printed" and its audit line are one: a failure at any command of the acknowledgement,
// of the slip or of the request form, leaves the assessment unmarked, with no line, in the list, and
// the user reads why; a slip not marked is not shown.
TEST_F(PaidCashTest, AnAcknowledgementThatFailsAtAnyCommandMarksNothingAndSaysSo) {
    int viewers = 0;
    platform.dialogs().onModal("lab::frmReportViewer", [&](QWidget*) { ++viewers; });
    struct Route {
        const char* reference;
        bool slip;  // "&Print Charge Slip", else "Print R&equest Form"
    } routes[] = {{"LB707", true}, {"LB701", false}};
    for (const Route& route : routes) {
        const QString reference = QString::fromLatin1(route.reference);
        auto press = [&](int failAt) { print(reference, route.slip, failAt); };
        // A clean run tells where the acknowledgement's transaction stands.
        SetUp();
        const QString flagsBefore = printedFlags(reference);
        press(0);
        const auto log = conn->commandLog();
        int first = 0, last = 0;
        for (int i = 0; i < log.size(); ++i) {
            if (log[i].kind == localdb::CommandLogEntry::Kind::Begin) first = i + 1;
            if (log[i].kind == localdb::CommandLogEntry::Kind::Commit) last = i + 1;
        }
        ASSERT_EQ(last - first, 3) << reference.toStdString();  // begin, the mark, the audit line, commit
        ASSERT_TRUE(log[last - 2].text.contains("spBuild_LogUserUpdate"));
        ASSERT_EQ(acks().size(), 1);
        TearDown();
        for (int n = first; n <= last; ++n) {
            SCOPED_TRACE(reference.toStdString() + " " + std::to_string(n));
            SetUp();
            viewers = 0;
            press(n);
            EXPECT_EQ(printedFlags(reference), flagsBefore);
            EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate", "Remarks LIKE 'ACK %'"), 0);
            EXPECT_TRUE(visibleReferences().contains(reference));
            EXPECT_EQ(viewers, 0);
            EXPECT_FALSE(conn->inTransaction());
            expectNotMarkedSaid(platform.dialogs().lastMessage().prompt, reference, n == last - 1);
            TearDown();
        }
    }
    SetUp();
}

// "Print Request Form" whose reading fails marks nothing: neither the read of the patient (LB701,
// whose form is not found when it reads) nor the form's read of the exam lines (LB702, made unprinted
// again, whose form is found) may fail for the assessment to be marked. It stays listed and
// unmarked, with no "ACK" line, and the user reads which assessment was not marked.
TEST_F(PaidCashTest, ARequestFormThatCouldNotBeReadMarksNothingAndSaysSo) {
    struct Case {
        const char* reference;
        const char* read;
        const char* mode;
    } cases[] = {
        {"LB701", "Lab_Get_PatientInfo_RequestForm", ""},
        {"LB702", "Lab_Get_RequestFormInfo", "1"},
    };
    for (const Case& c : cases) {
        const QString reference = QString::fromLatin1(c.reference);
        SCOPED_TRACE(reference.toStdString());
        int failAt = 0;
        auto press = [&] {
            platform.dialogs().clearMessages();
            conn->execNative("UPDATE Billing.tbCashAssessment SET PRINTED = 'N' WHERE RefNum = 'LB702'");
            platform.dialogs().onModal("lab::frmRequestForm", [](QWidget*) {});
            w().chkExclude->setChecked(false);
            w().chkExclude->setChecked(true);
            select(reference);
            conn->clearCommandLog();
            if (failAt) conn->failCommand(failAt, QStringLiteral("database is locked"));
            w().cmdPrintRequest_Click();
        };
        SetUp();
        press();
        ASSERT_EQ(acks(), QStringList{"ACK CASH-RF " + reference});
        failAt = positionOf(conn->commandLog(), QString::fromLatin1(c.read), 0, QString::fromLatin1(c.mode));
        ASSERT_GT(failAt, 0);
        TearDown();

        SetUp();
        press();
        EXPECT_FALSE(printedFlags(reference).contains('Y'));
        EXPECT_TRUE(acks().isEmpty());
        EXPECT_TRUE(visibleReferences().contains(reference));
        // One box says both what failed and what it means: nothing was marked.
        EXPECT_EQ(platform.dialogs().prompts().filter("database is locked"),
                  QStringList{reference + " was not marked as printed: its request form could not be read. It stays in "
                                          "the list, to be printed again.\n\nThe database said: database is locked"})
            << platform.dialogs().prompts().join(" | ").toStdString();
        TearDown();
    }
    SetUp();
}

// The list read again after a print fails: the mark and its line stand, the list is emptied rather
// than offer the assessment again as unprinted, and the user reads what was marked and that the
// list was cleared.
TEST_F(PaidCashTest, AListThatCannotBeReadAgainAfterAPrintIsClearedAndSaysWhatWasMarked) {
    struct Route {
        const char* reference;
        bool slip;
    } routes[] = {{"LB707", true}, {"LB701", false}};
    for (const Route& route : routes) {
        const QString reference = QString::fromLatin1(route.reference);
        SCOPED_TRACE(reference.toStdString());
        int failAt = 0;
        auto press = [&] { print(reference, route.slip, failAt); };
        SetUp();
        press();
        const auto log = conn->commandLog();
        int commit = 0;
        for (int i = 0; i < log.size() && !commit; ++i)
            if (log[i].kind == localdb::CommandLogEntry::Kind::Commit) commit = i + 1;
        failAt = positionOf(log, QStringLiteral("Lab_CashCommunication"), commit);
        ASSERT_GT(failAt, commit);
        TearDown();

        SetUp();
        press();
        EXPECT_EQ(printedFlags(reference), "YY");
        EXPECT_EQ(acks().size(), 1);
        EXPECT_EQ(w().grdList->rowCount(), 0);
        EXPECT_FALSE(w().cmdPrintChargeSlip->isEnabled());
        EXPECT_FALSE(w().cmdPrintRequest->isEnabled());
        EXPECT_EQ(platform.dialogs().lastMessage().prompt,
                  reference + " is marked as printed. The list could not be read again, so it was cleared: press Enter in "
                              "the search box to read it again.\n\nThe database said: database is locked");
        TearDown();
    }
    SetUp();
}

// An assessment marked since the list was read (at another workstation) is not acknowledged a
// second time, and the user reads so; one the list shows printed is printed again without a word
// and without a second line.
TEST_F(PaidCashTest, AnAssessmentMarkedMeanwhileOrShownPrintedIsNotAcknowledgedTwice) {
    for (const bool slip : {true, false}) {
        SCOPED_TRACE(slip ? "slip" : "form");
        SetUp();
        w().chkExclude->setChecked(false);
        w().chkExclude->setChecked(true);
        select("LB707");
        conn->execNative("UPDATE Billing.tbCashAssessment SET PRINTED = 'Y' WHERE RefNum = 'LB707'");
        slip ? w().cmdPrintChargeSlip_Click() : w().cmdPrintRequest_Click();
        EXPECT_TRUE(acks().isEmpty());
        EXPECT_TRUE(platform.dialogs().shown("LB707 had already been acknowledged as printed: no second acknowledgement "
                                             "was written."))
            << platform.dialogs().prompts().join(" | ").toStdString();
        EXPECT_FALSE(visibleReferences().contains("LB707"));

        platform.dialogs().clearMessages();
        w().chkExclude->setChecked(false);
        select("LB702");
        slip ? w().cmdPrintChargeSlip_Click() : w().cmdPrintRequest_Click();
        EXPECT_TRUE(acks().isEmpty());
        EXPECT_FALSE(platform.dialogs().shown("had already been acknowledged"));
        TearDown();
    }
    SetUp();
}

// The paid-assessment list: a receipt's exam codes in list order go to the cash window in paid
// mode with the receipt and the patient's name; a search that finds nothing keeps the list.
TEST_F(PaidCashTest, ProcessingAReceiptHandsItsLinesToTheCashWindowInPaidMode) {
    lab::frmCashCommunication& list = lab::frmCashCommunication::instance();
    list.cmdSearch_Click();
    ASSERT_GT(list.grdListing->rowCount(), 0);
    EXPECT_EQ(list.ItemList("OR-0045121"), "|1001|2001");
    EXPECT_EQ(list.ItemList("OR-0045140"), "|1001|3001");
    EXPECT_EQ(list.ItemList("OR-0045077"), "");  // processed already: not listed
    const int rows = list.grdListing->rowCount();
    list.txtSearch->setText("NOBODY BY THIS NAME");
    list.cmdSearch_Click();
    EXPECT_EQ(list.grdListing->rowCount(), rows);

    int row = -1;
    for (int r = 0; r < rows && row < 0; ++r)
        if (list.grdListing->item(r, 3)->text() == "OR-0045121") row = r;
    ASSERT_GE(row, 0);
    list.grdListing->setCurrentCell(row, 1);
    QString lastName;
    platform.dialogs().onModal("lab::frmAssessmentEntry",
                               [&](QWidget*) { lastName = lab::frmAssessmentEntry::instance().txtLName->text(); });
    list.cmdProcess_Click();
    EXPECT_EQ(list.OrNumber(), "OR-0045121");
    EXPECT_EQ(platform.dialogs().modalCount("lab::frmAssessmentEntry"), 1);
    EXPECT_EQ(lastName, "MORALES, JUAN PEREZ");
}

// The paid-assessment list acts only on a receipt as the database holds it: one processed since the
// list was read is not handed to the cash window again, and after the cash window the list is read
// again, so that a receipt posted there leaves it; a list that cannot be read again is emptied and
// says so.
TEST_F(PaidCashTest, TheReceiptListNeverHandsOverAReceiptProcessedSinceItWasRead) {
    lab::frmCashCommunication& list = lab::frmCashCommunication::instance();
    auto selectReceipt = [&](const QString& orNumber) {
        list.cmdSearch_Click();
        for (int r = 0; r < list.grdListing->rowCount(); ++r)
            if (list.grdListing->item(r, 3)->text() == orNumber) return list.grdListing->setCurrentCell(r, 1);
        FAIL() << orNumber.toStdString();
    };
    auto process = [&](const QString& orNumber) {
        conn->execNative("INSERT INTO Billing.tbCashAssessmentProcessed (ORNumber, ProcessedDate, Times) "
                         "VALUES (?1, '2026-12-07 09:00:00', 1)",
                         {orNumber});
    };
    // Processed at another workstation meanwhile.
    selectReceipt("OR-0045121");
    process("OR-0045121");
    list.cmdProcess_Click();
    EXPECT_EQ(platform.dialogs().modalCount("lab::frmAssessmentEntry"), 0);
    EXPECT_EQ(platform.dialogs().lastMessage().prompt,
              "The paid request of official receipt OR-0045121 has already been processed: it is not posted again.");
    EXPECT_EQ(list.ItemList("OR-0045121"), "");

    // Posted in the cash window: it leaves the list read again after it.
    int reloadAt = 0;
    platform.dialogs().onModal("lab::frmAssessmentEntry", [&](QWidget*) {
        process("OR-0045140");
        conn->clearCommandLog();
        if (reloadAt) conn->failCommand(reloadAt, QStringLiteral("database is locked"));
    });
    selectReceipt("OR-0045140");
    list.cmdProcess_Click();
    EXPECT_EQ(platform.dialogs().modalCount("lab::frmAssessmentEntry"), 1);
    EXPECT_EQ(list.ItemList("OR-0045140"), "");
    for (int i = 0; i < conn->commandLog().size(); ++i)
        if (conn->commandLog()[i].text.contains("spGlobal_CashCommunication")) reloadAt = i + 1;
    ASSERT_GT(reloadAt, 0);

    // The list read again fails: emptied, and said.
    conn->execNative("DELETE FROM Billing.tbCashAssessmentProcessed WHERE ORNumber = 'OR-0045140'");
    selectReceipt("OR-0045140");
    list.cmdProcess_Click();
    EXPECT_EQ(list.grdListing->rowCount(), 0);
    EXPECT_EQ(platform.dialogs().lastMessage().prompt,
              "The list could not be read again, so it was cleared: press Enter in the search box to read it again."
              "\n\nThe database said: database is locked");
}

}  // namespace
}  // namespace cashlists
