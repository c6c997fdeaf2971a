// The request status browser on the demo hospital: the search and its arguments, the status
// colours, which row may be printed or revoked, the print by charge slip or receipt, and the
// revoke, which asks the cancellation's rights when it runs and opens the cancellation by name.
#include "lab/corrections/frmRequestStatus.h"
#include "lab/requests/frmSearchRequestForm.h"
#include "tests/lab/corrections/results_fixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace correctionstest {

// The cancellation window as the browser reaches it: by name, with LoadCancelRequest.
class FakeCancellation : public QDialog {
    Q_OBJECT
public:
    QStringList loaded;
    Q_INVOKABLE void LoadCancelRequest(const QString& chargeSlip) { loaded << chargeSlip; }
};

namespace {

using lab::frmRequestStatus;

class RequestStatusTest : public ResultCorrectionsTest {
protected:
    void SetUp() override {
        ResultCorrectionsTest::SetUp();
        // A cancelled line and a billed admission's line among today's requests.
        conn->execNative("UPDATE Laboratory.tbLabMaster SET Cancelled = 1 WHERE RefNum = 'C7204L'");
    }
    frmRequestStatus& w() {
        frmRequestStatus& s = frmRequestStatus::instance();
        if (!s.isVisible()) s.show();
        return s;
    }
    int rowOf(const QString& slip, const QString& exam) {
        QTableWidget* g = w().grdRequest;
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, frmRequestStatus::kChargeSlip)->text() == slip && g->item(r, frmRequestStatus::kItemID)->text() == exam)
                return r;
        return -1;
    }
    void click(const QString& slip, const QString& exam) {
        const int row = rowOf(slip, exam);
        ASSERT_GE(row, 0) << slip.toStdString() << " " << exam.toStdString();
        w().grdRequest->setCurrentCell(row, 1);
        w().grdRequest_MouseDown(false);
        w().grdRequest_Click();
    }
    // Today and yesterday: the demo's requests of the last hours, whatever the time of day.
    void searchTwoDays() {
        const QDate today = conn->now().date();
        w().dtStartDate->setDate(today.addDays(-1));
        w().DTEndDate->setDate(today);
        w().LoadRequestStatus();
    }
    QString sectionEntry(const QString& id) {
        for (int i = 0; i < w().cmbSection->count(); ++i)
            if (w().cmbSection->itemText(i).startsWith(id + ". ")) return w().cmbSection->itemText(i);
        return {};
    }
};

// The window opens on today with every section; a search sends the dates, the last name as typed
// and the chosen section's id, and paints each row's marker by its status.
TEST_F(RequestStatusTest, TheSearchSendsItsFieldsAndPaintsEachStatus) {
    const QDate today = conn->now().date();
    EXPECT_EQ(w().dtStartDate->date(), today);
    EXPECT_EQ(w().DTEndDate->date(), today);
    EXPECT_EQ(w().cmbSection->itemText(0), "All Sections");
    EXPECT_EQ(sectionEntry("CHEM"), "CHEM. Clinical Chemistry");
    EXPECT_EQ(w().lblDetails[0]->text(), "<Name>");
    EXPECT_FALSE(w().cmdRevoke->isEnabled());

    w().cmdToday_Click();
    auto call = support::loggedCalls(conn, "Laboratory..Lab_RequestStatus").last();
    const QString day = today.toString("MM/dd/yyyy");
    EXPECT_EQ(call.params, (QVariantList{day, day, "", ""}));
    searchTwoDays();
    struct Case {
        const char* slip;
        const char* exam;
        QColor colour;
    } cases[] = {{"C7201L", "1001", QColor(192, 192, 255)},
                 {"C7202L", "2001", QColor(255, 128, 255)},
                 {"C7203L", "5002", QColor(128, 255, 128)},
                 {"C7204L", "5002", QColor(255, 192, 128)}};
    for (const Case& c : cases) {
        const int row = rowOf(c.slip, c.exam);
        ASSERT_GE(row, 0) << c.slip;
        EXPECT_EQ(w().grdRequest->item(row, 0)->background().color(), c.colour) << c.slip;
    }

    w().cmbSection->setCurrentText(sectionEntry("CHEM"));
    w().txtSearch->setText("Ba`");
    w().cmdToday_Click();
    call = support::loggedCalls(conn, "Laboratory..Lab_RequestStatus").last();
    EXPECT_EQ(call.params, (QVariantList{day, day, "Ba`", "CHEM"}));

    // Nothing found: the grid has no rows and is disabled, without a message.
    w().cmdYesterday_Click();
    w().dtStartDate->setDate(today.addYears(-5));
    w().DTEndDate->setDate(today.addYears(-5));
    platform.dialogs().clearMessages();
    w().LoadRequestStatus();
    EXPECT_EQ(w().grdRequest->rowCount(), 0);
    EXPECT_FALSE(w().grdRequest->isEnabled());
    EXPECT_TRUE(platform.dialogs().messages().empty());
}

// Only a processed request with a charge slip and no revoke lock may be revoked; only a processed
// one may be printed from a left click; a right click on anything but a cancelled line offers the
// pop-up's printing; a cancelled line never prints.
TEST_F(RequestStatusTest, TheButtonsFollowTheSelectedRowsStatus) {
    conn->execNative("UPDATE Patient_Data.tbPatient SET BillingDate = datetime('now', 'localtime') WHERE IDNum = '2612009'");
    conn->execNative("UPDATE Laboratory.tbLabMaster SET ResultStatus = NULL, VerifiedBy = NULL WHERE RefNum = 'C7203L'");
    searchTwoDays();
    struct Case {
        const char* slip;
        const char* exam;
        bool print, revoke;      // after a left click
        bool popUp;              // a right click offers the pop-up
    } cases[] = {
        {"C7201L", "1001", true, true, true},    // processed
        {"C7203L", "2002", true, false, true},   // processed, bill closed
        {"C7202L", "2001", false, false, true},  // with result
        {"C7204L", "5002", false, false, false}, // cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slip);
        click(c.slip, c.exam);
        EXPECT_EQ(w().cmdPrint->isEnabled(), c.print);
        EXPECT_EQ(w().cmdRevoke->isEnabled(), c.revoke);
        w().grdRequest_MouseDown(true);
        EXPECT_EQ(w().popUpShown(), c.popUp);
        EXPECT_EQ(w().cmdPrint->isEnabled(), c.popUp);
    }
    click("C7201L", "1001");
    EXPECT_EQ(w().lblDetails[8]->text(), "C7201L");
    EXPECT_EQ(w().lblDetails[7]->text(), "COMPLETE BLOOD COUNT (CBC)");
    EXPECT_TRUE(w().lblDetails[9]->text().startsWith("DR. ")) << w().lblDetails[9]->text().toStdString();
    // Typing a last name clears the details and both buttons.
    w().txtSearch->setText("S");
    EXPECT_TRUE(w().lblDetails[8]->text().isEmpty());
    EXPECT_FALSE(w().cmdPrint->isEnabled());
    EXPECT_FALSE(w().cmdRevoke->isEnabled());

    w().txtSearch->clear();
    searchTwoDays();
    ASSERT_GE(rowOf("C7204L", "5002"), 0);
    w().grdRequest->setCurrentCell(rowOf("C7204L", "5002"), 1);
    w().cmdPrint_Click();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Cannot print cancelled transaction!");
    EXPECT_TRUE(support::loggedCalls(conn, "Lab_Get_PatientInfo_RequestForm").isEmpty());
}

// A print looks the request form up by the charge slip, or by the receipt for a cash request.
TEST_F(RequestStatusTest, PrintSearchesByChargeSlipOrByReceipt) {
    conn->execNative("UPDATE Laboratory.tbLabMaster SET RefNum = 'LB790', ORNumber = 'OR-0045200' WHERE RefNum = 'C7201L'");
    searchTwoDays();
    click("C7205L", "4002");
    w().cmdPrint_Click();
    click("OR-0045200", "1002");
    w().cmdPrint_Click();
    const auto searches = support::loggedCalls(conn, "Lab_Get_PatientInfo_RequestForm");
    ASSERT_EQ(searches.size(), 2);
    EXPECT_EQ(searches[0].params, (QVariantList{"C7205L", ""}));
    EXPECT_EQ(searches[1].params, (QVariantList{"", "OR-0045200"}));
}

// Revoke asks the cancellation's rights letters when it runs: without A, E, D or J it is refused and
// nothing opens; with one, the cancellation window gets the charge slip and the search runs again.
TEST_F(RequestStatusTest, RevokeAsksTheCancellationsRightsAndSearchesAgain) {
    FakeCancellation cancellation;
    shell::registerWindowFactory(QStringLiteral("frmCancellation"), [&] { return static_cast<QWidget*>(&cancellation); });
    searchTwoDays();
    struct Case {
        const char* letters;
        bool opens;
    } cases[] = {{"BGF", false}, {"J", true}, {"D", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        lettered->letters = QString::fromLatin1(c.letters);
        cancellation.loaded.clear();
        click("C7201L", "1001");
        ASSERT_TRUE(w().cmdRevoke->isEnabled());
        const int searches = support::loggedCalls(conn, "Laboratory..Lab_RequestStatus").size();
        w().cmdRevoke_Click();
        if (c.opens) {
            EXPECT_EQ(cancellation.loaded, QStringList{"C7201L"});
            EXPECT_TRUE(lab::G().gblnCancelRequest);
            EXPECT_EQ(support::loggedCalls(conn, "Laboratory..Lab_RequestStatus").size(), searches + 1);
        } else {
            EXPECT_TRUE(cancellation.loaded.isEmpty());
            EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Access denied!");
            EXPECT_EQ(platform.dialogs().lastMessage().title, "Unauthorized user");
        }
    }
}

}  // namespace
}  // namespace correctionstest

#include "test_request_status.moc"
