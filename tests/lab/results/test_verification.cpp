// The result verification list and the result editing list.
#include "lab/results/clsGetPXRequestInfo.h"
#include "lab/results/frmEditResult.h"
#include "lab/results/frmResultEntry.h"
#include "lab/results/frmResultVerification.h"
#include "tests/lab/results/results_fixture.h"

#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace resultstest {
namespace {

// The fixture sets a date range and a section for the verification window, opens the window
// modally and runs each test's steps while it is shown.
class VerificationTest : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        // lab::G() holds the globals that the verification window reads. The first test checks
        // that these three values reach the listing procedure in this order.
        auto& g = lab::G();
        // Every result of the demo hospital was entered within these years.
        g.gstrStartDate = QStringLiteral("1/1/2000");
        g.gstrEndDate = QStringLiteral("12/31/2099");
        g.gstrSectionID = QStringLiteral("CHEM");
    }
    void open(std::function<void(lab::frmResultVerification&)> drive) {
        // The callback must be registered before showModal, because it runs while the window is
        // modal. The cast relies on the registered class name.
        platform.dialogs().onModal(QStringLiteral("lab::frmResultVerification"), [drive](QWidget* window) {
            drive(static_cast<lab::frmResultVerification&>(*window));
        });
        platform::showModal(&lab::frmResultVerification::instance());
    }
    // Column 5 of the result list holds the request number, so this returns the listed requests
    // from top to bottom.
    static QStringList requestNumbers(const QTreeWidget* list) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(5);
        return out;
    }
};

TEST_F(VerificationTest, ListsTheSectionsEnteredResultsAndVerifiesEachInTurnUntilNoneIsLeft) {
    // These are three entered but unverified chemistry results, and the list must show the
    // creatinine first.
    const QString fbs = labNumber("C7202L", "2001"), creatinine = labNumber("C7203L", "2002"),
                  sugar = labNumber("C7208L", "2001");
    QVector<QColor> shapes;
    QVector<bool> headerShown;
    // The component verifies what it is given, as a user in its window would.
    calls->onShow = [&](const QString& number) {
        auto& w = lab::frmResultVerification::instance();
        shapes << w.headerColour();
        headerShown << (w.fraPatientDemo->isVisible() && !w.fraList->isVisible());
        conn->execNative(QStringLiteral("UPDATE Laboratory.tbLabMaster SET ResultStatus = 'V' WHERE LabMasterID = "
                                        "(SELECT LabMasterID FROM Laboratory.tbLabLogBook WHERE RequestNum = ?1)"),
                         {number});
    };
    bool closedItself = false;
    open([&](lab::frmResultVerification& w) {
        EXPECT_EQ(requestNumbers(w.grdResults), (QStringList{creatinine, fbs, sugar}));
        EXPECT_EQ(w.grdResults->topLevelItem(2)->text(1), "MORALES, JUAN PEREZ");
        EXPECT_EQ(w.grdResults->headerItem()->text(8), "Acc.#");
        // Row 0 is chosen every time because the request just verified leaves the list. After the
        // third there is nothing left and the window closes itself; if it closes sooner, the loop
        // stops.
        for (int i = 0; i < 3 && w.isVisible(); ++i) {
            w.grdResults->setCurrentItem(w.grdResults->topLevelItem(0));
            pressKey(w.grdResults, Qt::Key_Return);
        }
        closedItself = !w.isVisible();
    });
    // Before each Show_ResultEntry, the window sets the employee code and name, edit mode, clerk
    // and verify mode on the component, in that order, and passes 0 as the second argument.
    EXPECT_EQ(calls->of("Vantrelle"),
              (QStringList{"Employeecode(MT01)", "EmployeeName(TEODORO S. VILLARAN)", "EditMode(True)", "Clerk(False)",
                           "VerifyMode(True)", "Show_ResultEntry(" + creatinine + ", 0)", "Employeecode(MT01)",
                           "EmployeeName(TEODORO S. VILLARAN)", "EditMode(True)", "Clerk(False)", "VerifyMode(True)",
                           "Show_ResultEntry(" + fbs + ", 0)", "Employeecode(MT01)", "EmployeeName(TEODORO S. VILLARAN)",
                           "EditMode(True)", "Clerk(False)", "VerifyMode(True)", "Show_ResultEntry(" + sugar + ", 0)"}));
    // The STAT creatinine first, then two routine requests.
    EXPECT_EQ(shapes, (QVector<QColor>{QColor(0xFF, 0xC0, 0xC0), QColor(0x00, 0x00, 0x80), QColor(0x00, 0x00, 0x80)}));
    EXPECT_EQ(headerShown, (QVector<bool>{true, true, true}));
    // With no request left, the window says so under the title Verification and then closes.
    EXPECT_TRUE(platform.dialogs().shown("There are no exams to be verified!"));
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Verification");
    EXPECT_TRUE(closedItself);
    EXPECT_EQ(support::loggedCalls(conn, "Lab_ResultEntryDLL_Verification").value(0).params,
              (QVariantList{"1/1/2000", "12/31/2099", "CHEM"}));
}

TEST_F(VerificationTest, ADateRangeOutsideTheResultsFindsNone) {
    // A one-day range in 2001 holds no results, so the window prompts and closes without the test
    // doing anything.
    lab::G().gstrStartDate = QStringLiteral("1/1/2001");
    lab::G().gstrEndDate = QStringLiteral("1/2/2001");
    bool open_ = true;
    open([&](lab::frmResultVerification& w) { open_ = w.isVisible(); });
    EXPECT_FALSE(open_);
    EXPECT_EQ(platform.dialogs().prompts(), QStringList{"There are no exams to be verified!"});
}

// A request that is gone by the time it is chosen is not shown under the previous request's header
// nor handed over.
TEST_F(VerificationTest, ARequestGoneSinceTheListWasReadIsNotHandedOver) {
    open([&](lab::frmResultVerification& w) {
        // The shared header record is filled with another request first, so the test can show that
        // this stale header is not displayed for the request that is gone.
        ASSERT_TRUE(lab::gobjPXRequestInfo().GetPatientRequestInfo(labNumber("C7203L", "5002")));
        w.grdResults->setCurrentItem(w.grdResults->topLevelItem(1));
        const QString gone = w.grdResults->currentItem()->text(5);
        // The log book row is deleted after the list was read, so the chosen request no longer
        // exists when it is double-clicked.
        conn->execNative(QStringLiteral("DELETE FROM Laboratory.tbLabLogBook WHERE RequestNum = ?1"), {gone});
        w.grdResults_DblClick();
        EXPECT_TRUE(platform.dialogs().shown("Lab # " + gone + " was not found"));
        EXPECT_FALSE(w.fraPatientDemo->isVisible());
        // The vanished request is dropped from the list, which leaves two of the three rows.
        EXPECT_EQ(w.grdResults->topLevelItemCount(), 2);
    });
    // Nothing at all reached the component.
    EXPECT_TRUE(calls->calls.isEmpty());
}

TEST_F(VerificationTest, WithoutTheComponentItSaysWhatIsMissingAndVerifiesNothing) {
    // With refuseEntry set, the factory fails to create the component.
    factory->refuseEntry = true;
    open([&](lab::frmResultVerification& w) {
        w.grdResults->setCurrentItem(w.grdResults->topLevelItem(0));
        w.grdResults_DblClick();
    });
    // The install message is expected exactly twice over the opening and the double-click, and no
    // other prompt is shown.
    EXPECT_EQ(platform.dialogs().prompts(), (QStringList{"Please install 'Vantrelle.dll'.", "Please install 'Vantrelle.dll'."}));
}

// ---- the result editing list

class EditListTest : public ResultsTest {
protected:
    // The hospital number and charge slip are set on the shared edit window before it is shown, so
    // its load reads exactly these values.
    void open(const QString& hospitalNumber, const QString& chargeSlip, std::function<void(lab::frmEditResult&)> drive) {
        lab::frmEditResult& w = lab::frmEditResult::instance();
        w.txtHospNum->setText(hospitalNumber);
        w.setCSNumber(chargeSlip);
        platform.dialogs().onModal(QStringLiteral("lab::frmEditResult"), [drive](QWidget* window) {
            drive(static_cast<lab::frmEditResult&>(*window));
        });
        platform::showModal(&w);
    }
};

TEST_F(EditListTest, VerifiedResultsAreRedWithTheirDateAndOthersBlueWithout) {
    open(QStringLiteral("0010010"), QString(), [&](lab::frmEditResult& w) {
        // With no charge slip given, every charge slip of the visit is listed.
        ASSERT_EQ(w.grdResults->topLevelItemCount(), 2);  // the visit's two charge slips
        storeResult(labNumber("C7206L", "1001"));          // entered again: waits for verification
        // Form_Activate reads the list again, so the CBC that was stored again above must now show
        // as unverified.
        w.Form_Activate();
        // findItems searches column 0, which holds the texts 1001 and 3001.
        QTreeWidgetItem* cbc = w.grdResults->findItems(QStringLiteral("1001"), Qt::MatchExactly).value(0);
        QTreeWidgetItem* urinalysis = w.grdResults->findItems(QStringLiteral("3001"), Qt::MatchExactly).value(0);
        ASSERT_TRUE(cbc && urinalysis);
        // An unverified row has no verified icon and no date in column 3. A verified row has both,
        // with the verifier in column 4 and the laboratory number in column 5.
        EXPECT_FALSE(lab::frmEditResult::IsVerifiedIcon(cbc));
        EXPECT_EQ(cbc->text(3), "");
        EXPECT_TRUE(lab::frmEditResult::IsVerifiedIcon(urinalysis));
        EXPECT_FALSE(urinalysis->text(3).isEmpty());
        EXPECT_EQ(urinalysis->text(4), "AMELIA DALISAY");
        EXPECT_EQ(urinalysis->text(5), labNumber("C7207L", "3001"));
    });
    // A missing charge slip is sent as an empty string.
    EXPECT_EQ(support::loggedCalls(conn, "LAB_ResultEditing_GetPatientExams").value(0).params,
              (QVariantList{"0010010", ""}));
}

TEST_F(EditListTest, OneClickOnARowOpensItInEditModeAndTheListIsReadAgainAfterwards) {
    open(QStringLiteral("0010010"), QStringLiteral("C7207L"), [&](lab::frmEditResult& w) {
        // The charge slip C7207L narrows the list to a single row.
        ASSERT_EQ(w.grdResults->topLevelItemCount(), 1);
        // The log is cleared so that only the reading done after the hand-off is counted.
        conn->clearCommandLog();
        QTreeWidgetItem* row = w.grdResults->topLevelItem(0);
        w.grdResults->setCurrentItem(row);
        // A single click, not a double-click, opens the row in the result entry window.
        emit w.grdResults->itemClicked(row, 0);
        EXPECT_EQ(support::loggedCalls(conn, "LAB_ResultEditing_GetPatientExams").size(), 1);
    });
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmResultEntry")), 1);
    EXPECT_EQ(lab::frmResultEntry::instance().RequestNum(), labNumber("C7207L", "3001"));
    // The result entry window receives the row's laboratory number and runs in edit mode.
    EXPECT_TRUE(lab::frmResultEntry::instance().EditMode());
}

// Enter or "&Edit Result" on an empty list opens nothing, and no earlier patient's exams stay in it.
TEST_F(EditListTest, AnEmptyListShowsNothingAndOpensNothing) {
    // The first open, for a patient with exams, fills the list, so the second open can show that
    // those rows are cleared.
    open(QStringLiteral("0010010"), QString(), [&](lab::frmEditResult&) {});
    open(QStringLiteral("0010004"), QString(), [&](lab::frmEditResult& w) {
        EXPECT_EQ(w.grdResults->topLevelItemCount(), 0);
        // The empty list is disabled; it is enabled again below to show that Enter still opens
        // nothing.
        EXPECT_FALSE(w.grdResults->isEnabled());
        w.cmdEditResult_Click();
        w.grdResults->setEnabled(true);
        pressKey(w.grdResults, Qt::Key_Return);
    });
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmResultEntry")), 0);
}

TEST_F(EditListTest, ViewingChoosesNothing) {
    // In viewing mode, "&Edit Result" opens no result entry even with a row selected.
    lab::frmEditResult::instance().setViewing(true);
    open(QStringLiteral("0010010"), QString(), [&](lab::frmEditResult& w) {
        w.grdResults->setCurrentItem(w.grdResults->topLevelItem(0));
        w.cmdEditResult_Click();
    });
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmResultEntry")), 0);
}

}  // namespace
}  // namespace resultstest
