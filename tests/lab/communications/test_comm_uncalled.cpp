// The communication window's routines that none of its operations calls: listing the pending
// requests into the pending list's grid (reached by the list's registered name), the profile's
// members written through the exam search under the window's charge slip (all or nothing), and the
// help picture's toggle.
#include "lab/communications/frmPendingList.h"
#include "tests/lab/communications/comm_fixture.h"

#include <QTableWidget>

namespace commtest {
namespace {

class CommUncalled : public CommWindowTest {
protected:
    void SetUp() override {
        CommWindowTest::SetUp();
        shell::registerWindow<lab::frmPendingList>();
        lab::G().gobjCodeSearch->setSearchMode(false);  // a code not found answers at once
    }
    // The ward request charged through the window: it leaves its charge-slip number and date, and
    // the remarks of the last row it posted (the third row waits for a later visit).
    QString charge() {
        open("2612015", "MED");
        w().grdInput->setRow(3);
        w().cmdDelay->click();
        w().grdInput->setCellText(2, lab::communications::ccol::Remarks, "patient's own request");
        w().cmdPrint->click();
        return w().chargeSlipNo();
    }
    // The master rows of a slip: item / amount / STAT flag / quantity / the 13th and 14th values.
    QStringList masters(const QString& slip, const QString& items) {
        QStringList out;
        for (platform::Recordset rs = conn->queryNative(
                 "SELECT ItemID || '/' || printf('%.2f', Amount) || '/' || Stat || '/' || Quantity || '/' || "
                 "coalesce(RequestNum, '') || '/' || Transplant || '/' || coalesce(ProfileID, '') || "
                 "coalesce(SpecimenID, '') || coalesce(StudyID, '') FROM Laboratory.tbLabMaster WHERE RefNum = ?1 "
                 "AND ItemID IN (" + items + ") ORDER BY LabMasterID",
                 {slip});
             !rs.eof(); rs.moveNext())
            out << rs.text(0);
        return out;
    }
};

TEST_F(CommUncalled, FillPendingListGridListsTheWardsLaboratoryRequestsFirstRowBold) {
    lab::frmPendingList& list = lab::frmPendingList::instance();
    ASSERT_TRUE(w().FillPendingListGrid());
    QTableWidget* grid = list.grdPendingList;
    // The in-patient laboratory requests as the listing gives them, oldest first.
    platform::Recordset rs = conn->call("laboratory..LAB_Get_NursingRequests", {"1", ""});
    ASSERT_FALSE(rs.eof());
    ASSERT_GT(grid->rowCount(), 0);
    for (int c = 0; c < grid->columnCount(); ++c) EXPECT_EQ(grid->item(0, c)->text(), rs.text(c)) << c;
    for (int r = 0; r < grid->rowCount(); ++r) EXPECT_EQ(grid->item(r, 15)->text(), "I");
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_FALSE(grid->item(0, 0)->font().bold());
    for (int c = 1; c < grid->columnCount(); ++c) EXPECT_TRUE(grid->item(0, c)->font().bold()) << c;
    if (grid->rowCount() > 1) {
        EXPECT_FALSE(grid->item(1, 1)->font().bold());
    }

    // Nothing pending: false, and the grid keeps what it shows.
    const int rows = grid->rowCount();
    conn->execNative("UPDATE Station.tbNurseCommunicationFile SET ProcessedDate = '2026-12-01'");
    EXPECT_FALSE(w().FillPendingListGrid());
    EXPECT_EQ(grid->rowCount(), rows);
}

TEST_F(CommUncalled, SaveProfileItemsBySearchWritesEachMemberAtItsFirstRate) {
    const QString slip = charge();
    ASSERT_EQ(slip, "C30001L");
    conn->setCommandLogging(true);
    conn->clearCommandLog();
    platform.dialogs().clearMessages();
    EXPECT_TRUE(w().SaveProfileItemsBySearch("2003", "unused", "1"));
    // The last requested row's remarks go with the members; the third argument is the 14th value.
    EXPECT_EQ(masters(slip, "'2004', '2005', '2006'"),
              (QStringList{"2004/250.00/N/1/patient's own request/1/", "2005/300.00/N/1/patient's own request/1/",
                           "2006/320.00/N/1/patient's own request/1/"}));
    int calls = 0;
    for (const localdb::CommandLogEntry& e : conn->commandLog()) {
        if (!e.text.contains("lab_appendlabmaster", Qt::CaseInsensitive)) continue;
        ++calls;
        ASSERT_EQ(e.params.size(), 17);
        EXPECT_EQ(e.params[0].toString(), "0010001");
        EXPECT_EQ(e.params[1].toString(), "2612015");
        EXPECT_EQ(e.params[8].toString(), "N");
        EXPECT_EQ(e.params[9].toString(), slip);
        EXPECT_EQ(e.params[10].toString(), "1");
        EXPECT_TRUE(e.params[11].toDateTime().isValid());
        EXPECT_EQ(e.params[13].toString(), "1");
        for (int i = 14; i < 17; ++i) EXPECT_EQ(e.params[i].toString(), "") << i;
    }
    EXPECT_EQ(calls, 3);
    // No barcode, no charge, no message.
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabBarcode", "ChargeSlip = ?1 AND ItemID IN ('2004', '2005', '2006')",
                                {slip}),
              0);
    EXPECT_TRUE(platform.dialogs().messages().empty());
}

TEST_F(CommUncalled, SaveProfileItemsBySearchStopsAtAnEmptyMemberAndPassesOverOneNotFound) {
    const QString slip = charge();
    conn->execNative("INSERT INTO Build_File.tbCoLabProfile (ExamID, ItemID, LineNo) VALUES ('P900', '2004', 1), "
                     "('P900', 'ZZ99', 2), ('P900', '2005', 3), ('P900', '', 4), ('P900', '2006', 5)");
    EXPECT_TRUE(w().SaveProfileItemsBySearch("P900", "", "0"));
    // A member the search does not find writes nothing (not the member before it once more).
    EXPECT_EQ(masters(slip, "'2004', '2005', '2006', 'ZZ99'"), (QStringList{"2004/250.00/N/1/patient's own request/0/", "2005/300.00/N/1/patient's own request/0/"}));
    // A profile without members writes nothing.
    const int before = support::rowCount(conn, "Laboratory.tbLabMaster");
    EXPECT_FALSE(w().SaveProfileItemsBySearch("1001", "", ""));
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster"), before);
}

TEST_F(CommUncalled, SaveProfileItemsBySearchIsAllOrNothing) {
    const QString slip = charge();
    const int before = support::rowCount(conn, "Laboratory.tbLabMaster");
    conn->setCommandLogging(true);
    conn->clearCommandLog();
    ASSERT_TRUE(w().SaveProfileItemsBySearch("2003", "", "1"));
    const int commands = int(conn->commandLog().size());
    ASSERT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster"), before + 3);
    conn->execNative("DELETE FROM Laboratory.tbLabLogBook WHERE LabMasterID IN (SELECT LabMasterID FROM "
                     "Laboratory.tbLabMaster WHERE RefNum = ?1 AND ItemID IN ('2004', '2005', '2006'))",
                     {slip});
    conn->execNative("DELETE FROM Laboratory.tbLabMaster WHERE RefNum = ?1 AND ItemID IN ('2004', '2005', '2006')", {slip});
    const int logbook = support::rowCount(conn, "Laboratory.tbLabLogBook");
    for (int n = 1; n <= commands; ++n) {
        SCOPED_TRACE(n);
        platform.dialogs().clearMessages();
        conn->failCommand(n);
        bool posted = true;
        bool raised = false;
        try {
            posted = w().SaveProfileItemsBySearch("2003", "", "1");
        } catch (const platform::DatabaseError&) {
            raised = true;  // a failure before the posting goes to the caller's error handling
        }
        EXPECT_FALSE(posted && !raised);
        EXPECT_FALSE(conn->inTransaction());
        EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster"), before);
        EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabLogBook"), logbook);
        if (!raised) {
            EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Error encountered while saving data!");
        }
    }
}

TEST_F(CommUncalled, TheHelpToggleShowsTheSecondImageWhenItIsOneAndFlips) {
    lab::frmCommunication& f = w();
    ASSERT_EQ(f.imgHelp.size(), 2);
    const QImage first = f.imgHelp[0].toImage(), second = f.imgHelp[1].toImage();
    ASSERT_NE(first, second);
    auto shown = [&] { return f.imgHelpFile[0]->pixmap().toImage(); };
    EXPECT_EQ(shown(), first);  // as the window opens
    const QImage expected[] = {first, second, first, second};
    for (const QImage& image : expected) {
        f.ToggleHelpImage();
        EXPECT_EQ(shown(), image);
    }
}

}  // namespace
}  // namespace commtest
