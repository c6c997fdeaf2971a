// The list of assessment entries: what it lists, the search by name, the sort by a column heading,
// and the revoke that its hidden button holds.
#include "lab/cash/frmListAssessment.h"
#include "tests/lab/cash/lists_fixture.h"
#include "tests/support/menu_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace cashlists {
namespace {

using lab::frmListAssessment;

class AssessmentListTest : public ListsTest {
protected:
    frmListAssessment& w() { return frmListAssessment::instance(); }
    void open() {
        support::showAsMenuWindow(w());
        ASSERT_GT(w().mfgrdPatient->rowCount(), 0);
    }
    QStringList numbers() const { return column(frmListAssessment::instance().mfgrdPatient, 3); }
    QString statusOf(const QString& number) const {
        const auto* grid = frmListAssessment::instance().mfgrdPatient;
        const int row = rowOf(grid, 3, number);
        return row < 0 ? QStringLiteral("(not listed)") : grid->item(row, 5)->text();
    }
};

// The list opens with the last seven days' assessments, each once, with its status: the receipt of
// a paid one, "REVOKED" or "UNPAID".
TEST_F(AssessmentListTest, OpensWithTheRecentAssessmentsAndTheirStatus) {
    support::insertRow(conn, "Billing.tbCashAssessment",
                       {{"RefNum", "LB600"}, {"HospNum", "W1003"}, {"PatientName", "DIMAANO, RODEL CASTRO"}, {"ItemID", "1001"},
                        {"Amount", 350}, {"TransDate", QDateTime::currentDateTime().addDays(-9)}});
    open();
    QStringList sorted = numbers();
    sorted.sort();
    EXPECT_EQ(sorted, (QStringList{"LB701", "LB702", "LB703", "LB704", "LB705", "LB706"}));
    EXPECT_EQ(statusOf("LB701"), "OR# OR-0045121");
    EXPECT_EQ(statusOf("LB703"), "UNPAID");
    EXPECT_EQ(statusOf("LB705"), "REVOKED");
    EXPECT_EQ(statusOf("LB706"), "OR# OR-0045130");
    const int row = rowOf(w().mfgrdPatient, 3, "LB704");
    EXPECT_EQ(w().mfgrdPatient->item(row, 0)->text(), "FLORES, ANNA MARIE CRUZ");
    EXPECT_EQ(w().mfgrdPatient->item(row, 1)->text(), "W1002");
    EXPECT_EQ(w().mfgrdPatient->item(row, 4)->text(), "2471.00");  // two exams and the reader's fee
    EXPECT_EQ(w().windowTitle(), "List of Assessment Entries");
    EXPECT_FALSE(w().cmdPrint->isVisible());
    EXPECT_FALSE(w().cmdRevoke->isVisible());
    // Every heading and value shows whole ("Assessment No" is wider than its column's set width).
    EXPECT_EQ(cutColumns(w().mfgrdPatient), QStringList());
}

// The search goes with the name as typed (upper-cased as it is typed, bound as a value); a name that
// finds nothing leaves the list as it was, without a message.
TEST_F(AssessmentListTest, SearchesByTheNameAsTypedAndKeepsTheListWhenNothingIsFound) {
    support::insertRow(conn, "Billing.tbCashAssessment",
                       {{"RefNum", "LB580"}, {"HospNum", "W1009"}, {"PatientName", "O'BRIEN, MAEVE"}, {"ItemID", "1001"},
                        {"Amount", 350}, {"TransDate", QDateTime::currentDateTime().addDays(-40)}});
    open();
    QApplication::setActiveWindow(&w());
    auto typeAndEnter = [&](const QString& text) {
        w().txtAssesNo->clear();
        w().txtAssesNo->setFocus();
        for (const QChar ch : text) {
            QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w().txtAssesNo, &k);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w().txtAssesNo, &enter);
    };
    const struct {
        const char* typed;
        QStringList listed;
    } cases[] = {
        {"flores", {"LB702", "LB704"}},
        {"NOBODY", {"LB702", "LB704"}},       // kept
        {"o'brien", {"LB580"}},              // an apostrophe is part of the name
        {"DIMAANO ", {"LB580"}},             // sent with its blank: no such name, kept
        {"DIMAANO", {"LB703", "LB705"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typeAndEnter(QString::fromLatin1(c.typed));
        QStringList listed = numbers();
        listed.sort();
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(support::loggedCalls(conn, "lab_get_assessmentbyname").last().params,
                  QVariantList{QString::fromLatin1(c.typed).toUpper()});
    }
    EXPECT_TRUE(platform.dialogs().messages().empty());
    w().hide();
}

// A double click on a heading sorts ascending by that column (numbers by value); one on a data row
// sorts nothing.
TEST_F(AssessmentListTest, ADoubleClickOnAHeadingSortsByThatColumn) {
    open();
    const QStringList before = numbers();
    w().mfgrdPatient_DblClick(2, 4);
    EXPECT_EQ(numbers(), before);
    w().mfgrdPatient_DblClick(0, 4);
    EXPECT_EQ(column(w().mfgrdPatient, 4), (QStringList{"114.00", "228.00", "242.00", "427.50", "503.50", "2471.00"}));
    w().mfgrdPatient_DblClick(0, 0);
    const QStringList names = column(w().mfgrdPatient, 0);
    EXPECT_EQ(names.first(), "DIMAANO, RODEL CASTRO");
    EXPECT_EQ(names.last(), "MORALES, JUAN PEREZ");
    QStringList sorted = names;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, sorted);
    w().hide();
}

// The revoke refuses a paid and a revoked entry; any other status revokes the assessment's lines,
// says so and closes the list. "No" to the question does nothing.
TEST_F(AssessmentListTest, TheRevokeRefusesPaidAndRevokedEntries) {
    struct Case {
        const char* number;
        platform::MsgResult answer;
        const char* message;  // after the question; "" for none
        int revoked;          // lines of the number cancelled afterwards
    } cases[] = {
        {"LB701", platform::MsgResult::Yes, "Entry is already Paid.", 0},
        {"LB705", platform::MsgResult::Yes, "Entry is already Revoked.", 1},
        {"LB704", platform::MsgResult::No, "", 0},
        {"LB704", platform::MsgResult::Yes, "Data is Successfully Revoked.", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + (c.answer == platform::MsgResult::Yes ? " yes" : " no"));
        SetUp();
        open();
        w().mfgrdPatient->setCurrentCell(rowOf(w().mfgrdPatient, 3, c.number), 0);
        platform.dialogs().clearMessages();
        platform.dialogs().answer(c.answer);
        w().cmdRevoke_Click();
        const auto& shown = platform.dialogs().messages();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front().prompt, "Are you sure you want to CANCEL request/s?");
        EXPECT_EQ(shown.front().title, "REQUEST CANCELLATION");
        EXPECT_EQ(shown.front().defaultButton, 2);
        EXPECT_EQ(shown.size() > 1 ? shown.back().prompt : QString(), c.message);
        EXPECT_EQ(support::rowCount(conn, "Billing.tbCashAssessment", "RefNum = ?1 AND Cancelled = 1", {c.number}), c.revoked);
        const auto calls = support::loggedCalls(conn, "Lab_CancelAssessment");
        if (std::string(c.message) == "Data is Successfully Revoked.") {
            ASSERT_EQ(calls.size(), 1);
            EXPECT_EQ(calls[0].params, (QVariantList{"LB704", "W1002"}));
            EXPECT_FALSE(w().isVisible());
        } else {
            EXPECT_TRUE(calls.isEmpty());
        }
        w().hide();
        TearDown();
    }
}

// The hidden re-print stages the assessment's exam lines (no reader's fee line) in place of the
// user's earlier ones and shows the assessment slip as a duplicate; an assessment without lines
// still shows its slip, with nothing staged.
TEST_F(AssessmentListTest, TheRePrintStagesTheLinesAndShowsTheDuplicateSlip) {
    support::insertRow(conn, "Laboratory.tbLabChargeSlip", {{"UserId", "RC01"}, {"ItemID", "9999"}, {"Description", "OLD LINE"}});
    open();
    QVector<QVariantList> slips;
    QStringList captions, staged;
    platform.dialogs().onModal("lab::frmReportViewer", [&](QWidget* v) {
        slips << parametersOf(*reportOf(v));
        captions << v->windowTitle();
        platform::Recordset rs = conn->queryNative(
            "SELECT group_concat(ItemID, ',') FROM (SELECT * FROM Laboratory.tbLabChargeSlip WHERE UserId = 'RC01' "
            "ORDER BY LineID)");
        staged << rs.text(0);
    });
    w().mfgrdPatient->setCurrentCell(rowOf(w().mfgrdPatient, 3, "LB704"), 0);
    w().cmdPrint_Click();
    w().mfgrdPatient->item(rowOf(w().mfgrdPatient, 3, "LB704"), 3)->setText("LB999");
    w().cmdPrint_Click();
    ASSERT_EQ(slips.size(), 2);
    EXPECT_EQ(staged, (QStringList{"2001,6001", ""}));
    EXPECT_EQ(captions, (QStringList{"Reprinting AssessmentSlip", "Reprinting AssessmentSlip"}));
    const QDateTime server = conn->queryNative("SELECT getdate()").value(0).toDateTime();
    QVariantList p = slips[0];
    ASSERT_EQ(p.size(), 17);
    EXPECT_EQ(p[9].toDate(), server.date());
    EXPECT_TRUE(p[13].toTime().isValid());
    p[9] = p[13] = QVariant();
    const auto& g = lab::G();
    EXPECT_EQ(p, (QVariantList{"FLORES, ANNA MARIE CRUZ", "", "", "LB704", "", "", "", "", p[8], QVariant(), g.gstrTitle,
                               g.gstrAddress, "Duplicate Copy", QVariant(), "", "RC01", g.gstrTinNo}));
    EXPECT_EQ(slips[1][3], "LB999");
    EXPECT_EQ(slips[1][14], "");
    w().hide();
}

}  // namespace
}  // namespace cashlists
