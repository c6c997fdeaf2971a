// The discharge notice list on the demo hospital: which notices show and how, the hand-over of a
// chosen notice to the clearance window, and what the main window reads after the list closes.
#include "lab/cash/frmDischargeNotice.h"
#include "lab/patients/frmClearPatient.h"
#include "platform/vb.h"
#include "tests/lab/cash/lists_fixture.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace cashlists {
namespace {

using lab::frmDischargeNotice;

class DischargeNoticeTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        lab::G().gstrWindowsUser = QStringLiteral("labuser");
    }
    frmDischargeNotice& w() { return frmDischargeNotice::instance(); }
    QTreeWidgetItem* rowOf(const QString& admission) {
        const auto found = w().lvwRequest->findItems(admission, Qt::MatchExactly, 2);
        return found.isEmpty() ? nullptr : found.first();
    }
    static QString picture(const QTreeWidgetItem* row) { return row->data(0, Qt::UserRole).toString(); }
    int openNotices() {
        return conn->queryNative("SELECT count(*) FROM Station.tbNurseDischargeNotice WHERE RevenueID = 'LB' AND ClearDate IS NULL")
            .value(0)
            .toInt();
    }
};

// Each notice shows its patient, room, admission, nurse and notice time, with the "open" picture
// while it waits and "clear" once cleared; the waiting ones come first.
TEST_F(DischargeNoticeTest, TheListShowsEachNoticeWithItsStatusPicture) {
    w().LoadNotices();
    QTreeWidget* list = w().lvwRequest;
    ASSERT_EQ(list->columnCount(), 5);
    EXPECT_EQ(list->headerItem()->text(0), "Patient");
    EXPECT_EQ(list->headerItem()->text(4), "Notice Time");
    const int clearedToday =
        conn->queryNative("SELECT count(*) FROM Station.tbNurseDischargeNotice WHERE RevenueID = 'LB' "
                          "AND ClearDate >= datetime('now', 'localtime', 'start of day')")
            .value(0)
            .toInt();
    EXPECT_GT(clearedToday, 0);
    EXPECT_EQ(list->topLevelItemCount(), openNotices() + clearedToday);
    const QTreeWidgetItem* open = rowOf("2612004");
    const QTreeWidgetItem* cleared = rowOf("2612111");
    ASSERT_TRUE(open && cleared);
    EXPECT_EQ(picture(open), "open");
    EXPECT_EQ(picture(cleared), "clear");
    EXPECT_FALSE(open->icon(0).isNull());
    EXPECT_EQ(open->text(3), "ANGELA REYES, RN");
    EXPECT_FALSE(open->text(0).isEmpty());
    EXPECT_FALSE(open->text(1).isEmpty());
    EXPECT_TRUE(vb::CDate(open->text(4)).isValid()) << open->text(4).toStdString();
    EXPECT_GE(list->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(cleared)), openNotices());
    // Nothing is cut: every column is as wide as its widest text (with the picture), and the list
    // shows every column without scrolling.
    int total = 0;
    for (int c = 0; c < list->columnCount(); ++c) {
        const int shown = list->columnWidth(c);
        list->resizeColumnToContents(c);  // the width its widest text needs
        EXPECT_GE(shown, list->columnWidth(c)) << list->headerItem()->text(c).toStdString();
        total += shown;
    }
    EXPECT_GE(list->minimumWidth(), total);
    EXPECT_FALSE(w().Valid());
    EXPECT_TRUE(w().IdNum().isEmpty());
}

TEST_F(DischargeNoticeTest, SelectWithoutAChosenNoticeDoesNothing) {
    w().LoadNotices();
    w().lvwRequest->setCurrentItem(nullptr);
    w().lvwRequest->clearSelection();
    conn->clearCommandLog();
    w().cmdSelect_Click();
    EXPECT_EQ(platform.dialogs().modalCount("lab::frmClearPatient"), 0);
    EXPECT_TRUE(conn->commandLog().isEmpty());
    EXPECT_FALSE(w().Valid());
}

// A chosen notice goes to the clearance window with its admission. While other notices wait the
// list stays, shows the notices as they are now and reads Valid; when none is left it says so and
// closes, still Valid. Close after a Select reads not Valid. IdNum stays empty throughout, so the
// main window never opens the clearance window a second time.
TEST_F(DischargeNoticeTest, SelectHandsTheNoticeToTheClearanceAndClosesWhenNoneIsLeft) {
    QStringList shownFor;
    platform.dialogs().onModal("lab::frmClearPatient", [&](QWidget*) {
        shownFor << lab::frmClearPatient::instance().txtAdmNo->text();
        // The user clears the patient there.
        conn->execNative("UPDATE Station.tbNurseDischargeNotice SET ClearDate = datetime('now', 'localtime'), UserId = 'RC01' "
                         "WHERE IDNum = ?1 AND ClearDate IS NULL",
                         {shownFor.last()});
    });
    w().LoadNotices();
    ASSERT_GT(openNotices(), 1);
    w().lvwRequest->setCurrentItem(rowOf("2612004"));
    w().cmdSelect_Click();
    EXPECT_EQ(shownFor, QStringList{"2612004"});
    EXPECT_TRUE(w().Valid());
    EXPECT_TRUE(w().IdNum().isEmpty());
    EXPECT_EQ(picture(rowOf("2612004")), "clear");
    EXPECT_FALSE(platform.dialogs().shown("There are no discharge notice left."));
    w().cmdClose_Click();
    EXPECT_FALSE(w().Valid());

    // The last waiting notice.
    conn->execNative("UPDATE Station.tbNurseDischargeNotice SET ClearDate = datetime('now', 'localtime') "
                     "WHERE ClearDate IS NULL AND IDNum <> '2612007'");
    conn->execNative("UPDATE Station.tbNurseDischargeNotice SET ClearDate = NULL WHERE IDNum = '2612007'");
    ASSERT_EQ(openNotices(), 1);
    platform.dialogs().onModal("lab::frmDischargeNotice", [&](QWidget*) {
        w().lvwRequest->setCurrentItem(rowOf("2612007"));
        w().cmdSelect_Click();
    });
    platform::showModal(&w());
    EXPECT_EQ(shownFor.last(), "2612007");
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "There are no discharge notice left.");
    EXPECT_EQ(platform.dialogs().lastMessage().title, "No Discharge Notice");
    EXPECT_EQ(platform.dialogs().lastMessage().icon, platform::MsgIcon::Information);
    EXPECT_FALSE(w().isVisible());
    EXPECT_TRUE(w().Valid());
    EXPECT_TRUE(w().IdNum().isEmpty());
}

}  // namespace
}  // namespace cashlists
