// The pending list: what it shows and how it colours it, the search, the credit memo that cannot be
// opened, Select opening the communication window by name with the chosen row's values, and the
// list closing itself once nothing is pending.
#include "lab/communications/frmPendingList.h"
#include "lab/shared/pendinglisting.h"
#include "tests/lab/communications/comm_fixture.h"
#include "tests/support/keyboard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace commtest {

// What the communication windows are handed: each declares the properties the list sets.
class FakeCommunication : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString IdNum MEMBER IdNum)
    Q_PROPERTY(QString DoctorID MEMBER DoctorID)
    Q_PROPERTY(QString PatientType MEMBER PatientType)
    Q_PROPERTY(QString RequestingNurse MEMBER RequestingNurse)
    Q_PROPERTY(QString RequestDepartmentID MEMBER RequestDepartmentID)
public:
    QString IdNum, DoctorID, PatientType, RequestingNurse, RequestDepartmentID;
};
class FakeCommBBK : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString IdNum MEMBER IdNum)
    Q_PROPERTY(QString DoctorID MEMBER DoctorID)
    Q_PROPERTY(QString PatientType MEMBER PatientType)
    Q_PROPERTY(QString RequestingNurse MEMBER RequestingNurse)
    Q_PROPERTY(int Dialysis MEMBER Dialysis)
    Q_PROPERTY(int Transplant MEMBER Transplant)
public:
    QString IdNum, DoctorID, PatientType, RequestingNurse;
    int Dialysis = -1, Transplant = -1;
};

namespace {

using lab::frmPendingList;

class PendingListTest : public CommTest {
protected:
    void SetUp() override {
        CommTest::SetUp();
        comm = new FakeCommunication;
        bbk = new FakeCommBBK;
        shell::registerWindowFactory(QStringLiteral("frmCommunication"), [this] { return static_cast<QWidget*>(comm); });
        shell::registerWindowFactory(QStringLiteral("frmCommBBK"), [this] { return static_cast<QWidget*>(bbk); });
    }
    void TearDown() override {
        delete comm;
        delete bbk;
        CommTest::TearDown();
    }
    frmPendingList& w() { return frmPendingList::instance(); }
    // Opens the list as the main window does: the listing run, the flags set, shown modally.
    void open(const QString& procedure, const QString& mode, bool bloodBank, const std::function<void()>& drive,
              const QString& kind = {}) {
        const auto listing = modGlobal::PendingListing::open(procedure, {mode, QString(), QStringLiteral("labuser")});
        ASSERT_FALSE(listing.isEmpty());
        shell::setWindowProperty(&w(), "CommType", kind);
        shell::setWindowProperty(&w(), "BBKPending", bloodBank);
        shell::setWindowProperty(&w(), "rstPending", QVariant::fromValue(listing));
        platform.dialogs().onModal("lab::frmPendingList", [&](QWidget*) { drive(); });
        platform::showModal(&w());
    }
    int rowOfItem(const QString& id, const QString& item) {
        for (int r = 0; r < w().grdPendingList->rowCount(); ++r)
            if (w().grdPendingList->item(r, 1)->text() == id && w().grdPendingList->item(r, 9)->text() == item) return r;
        return -1;
    }
    QColor colourOf(int row) { return w().grdPendingList->item(row, 0)->background().color(); }

    FakeCommunication* comm = nullptr;
    FakeCommBBK* bbk = nullptr;
};

// Rows coloured by the last rule that holds (STAT, credit memo, printed), the columns the list does
// not show hidden, and the caption of the kind of list for this showing only.
TEST_F(PendingListTest, ShowsTheRowsColouredWithTheListsKindInTheCaption) {
    open(QStringLiteral("laboratory..LAB_Get_NursingRequestsIPD"), QStringLiteral("1"), false, [&] {
        EXPECT_EQ(w().lblCommType->text(), "In-Patient");
        auto* g = w().grdPendingList;
        EXPECT_EQ(g->rowCount(), 10);
        EXPECT_TRUE(g->isColumnHidden(1));
        EXPECT_TRUE(g->isColumnHidden(8));
        EXPECT_FALSE(g->isColumnHidden(13));
        EXPECT_FALSE(g->isColumnHidden(15));
        EXPECT_EQ(colourOf(rowOfItem("2612015", "1001")), QColor(0xFF, 0xE0, 0xC0));  // STAT
        EXPECT_EQ(colourOf(rowOfItem("2612004", "00")), QColor(0x00, 0x40, 0x00));    // credit memo
        EXPECT_EQ(colourOf(rowOfItem("2612018", "1001")), QColor(0xFF, 0xC0, 0xFF));  // printed
        EXPECT_EQ(g->item(rowOfItem("2612015", "2001"), 0)->background().style(), Qt::NoBrush);
    }, QStringLiteral("In-Patient"));
    // The next opening without a kind shows the design caption again.
    open(QStringLiteral("laboratory..LAB_Get_NursingRequests"), QStringLiteral("1"), false,
         [&] { EXPECT_EQ(w().lblCommType->text(), "Nurse Pending Requests"); });
}

// A credit memo cannot be opened, by Select or double-click; a click on an ordinary row enables
// Select again. Recognising it acknowledges that one request and lists afresh.
TEST_F(PendingListTest, ACreditMemoIsRecognisedNeverOpened) {
    open(QStringLiteral("laboratory..LAB_Get_NursingRequests"), QStringLiteral("1"), false, [&] {
        const int memo = rowOfItem("2612004", "00");
        w().grdPendingList->setCurrentCell(memo, 0);
        w().grdPendingList_Click(memo);
        EXPECT_TRUE(w().CmdAccept->isVisible());
        EXPECT_FALSE(w().cmdPending->isEnabled());
        w().grdPendingList_DblClick(memo);
        w().cmdPending_Click();
        EXPECT_EQ(platform.dialogs().modalCount("commtest::FakeCommunication"), 0);
        EXPECT_TRUE(support::loggedCalls(conn, "lab_updatenurse").isEmpty());

        const int ordinary = rowOfItem("2612015", "2001");
        w().grdPendingList->setCurrentCell(ordinary, 0);
        w().grdPendingList_Click(ordinary);
        EXPECT_FALSE(w().CmdAccept->isVisible());
        EXPECT_TRUE(w().cmdPending->isEnabled());

        w().grdPendingList_Click(memo);
        w().CmdAccept_Click();
        const auto sent = support::loggedCalls(conn, "lab_updatenurse");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].params.value(0).toString(), "2612004");
        EXPECT_EQ(sent[0].params.value(1).toString(), "");
        EXPECT_EQ(sent[0].params.value(2).toString(), "00");
        EXPECT_EQ(sent[0].params.value(4).toString(), "RC01");
        EXPECT_EQ(sent[0].params.value(5).toString(), "RQ2612-0105");
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, " Request for cancellation has been recognized !");
        // The search with the empty box lists afresh, without the recognised memo.
        const auto searched = support::loggedCalls(conn, "LAB_Get_NursingRequests");
        ASSERT_FALSE(searched.isEmpty());
        EXPECT_EQ(searched.last().params.value(1).toString(), "");
        EXPECT_EQ(rowOfItem("2612004", "00"), -1);
    });
}

// The search: the list's code, the upper-cased last name; nothing found keeps the grid; results keep
// default widths and no colours.
TEST_F(PendingListTest, SearchNarrowsTheListAndANothingFoundKeepsIt) {
    open(QStringLiteral("laboratory..LAB_Get_NursingRequestsIPD"), QStringLiteral("2"), true, [&] {
        auto* g = w().grdPendingList;
        const int before = g->rowCount();
        for (const char* text : {"ZZZ", "D'ANGELO"}) {  // a name with an apostrophe is a value like any other
            w().txtSearch->setText(QString::fromLatin1(text));
            w().cmdSearch_Click();
            EXPECT_EQ(g->rowCount(), before) << text;
            EXPECT_TRUE(platform.dialogs().messages().empty()) << text;
        }
        w().txtSearch->setText(QStringLiteral("BAUTISTA"));
        w().cmdSearch_Click();
        EXPECT_EQ(column(g, 1), QStringList{"2612009"});
        EXPECT_EQ(support::loggedCalls(conn, "LAB_Get_NursingRequests").last().params.value(0).toString(), "2");
        EXPECT_FALSE(g->isColumnHidden(1));
        EXPECT_EQ(g->item(0, 0)->background().style(), Qt::NoBrush);  // a STAT row, uncoloured
    });
    // Out-patient lists search with their own codes.
    w().RetrieveOPD = true;
    open(QStringLiteral("laboratory..LAB_Get_NursingRequests"), QStringLiteral("4"), false, [&] {
        w().txtSearch->setText(QStringLiteral("AGUILAR"));
        w().cmdSearch_Click();
        EXPECT_EQ(support::loggedCalls(conn, "LAB_Get_NursingRequests").last().params.value(0).toString(), "4");
        EXPECT_EQ(column(w().grdPendingList, 1), (QStringList{"2612031B", "2612031B"}));
    });
    w().RetrieveOPD = false;
}

// Select hands the chosen row to the window of the list's kind, by name, with the properties it takes;
// after the window the list is read afresh, and once nothing is pending it says so and closes.
TEST_F(PendingListTest, SelectOpensTheWindowOfTheListsKindWithTheRowsValues) {
    platform.dialogs().onModal("commtest::FakeCommunication", [&](QWidget*) {});
    open(QStringLiteral("laboratory..LAB_Get_NursingRequestsER"), QStringLiteral("1"), false, [&] {
        w().grdPendingList->setCurrentCell(0, 0);
        w().cmdPending_Click();
        EXPECT_EQ(comm->IdNum, "2612040B");
        EXPECT_EQ(comm->DoctorID, "8205");
        EXPECT_EQ(comm->PatientType, "O");
        EXPECT_EQ(comm->RequestingNurse, "RAFAEL SY, RN");
        EXPECT_EQ(comm->RequestDepartmentID, "ER");
        EXPECT_TRUE(w().isVisible());  // still pending: the list stays
    });

    // The blood bank's list opens the blood-bank window with the dialysis and transplant indexes.
    platform.dialogs().onModal("commtest::FakeCommBBK", [&](QWidget*) {
        // The window charges everything of the visit.
        conn->execNative("UPDATE Station.tbNurseCommunicationFile SET RecordStatus = 'P' WHERE RevenueID = 'BBK'");
    });
    open(QStringLiteral("laboratory..LAB_Get_NursingRequestsIPD"), QStringLiteral("2"), true, [&] {
        const int row = rowOfItem("2612015", "5004");
        w().grdPendingList->setCurrentCell(row, 0);
        w().cmdPending_Click();
        EXPECT_EQ(bbk->IdNum, "2612015");
        EXPECT_EQ(bbk->Transplant, 1);
        EXPECT_EQ(bbk->Dialysis, 0);
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, "No Pending Request!");
        EXPECT_EQ(platform.dialogs().lastMessage().title, "Nursing Communication");
        EXPECT_FALSE(w().isVisible());
    });
    EXPECT_EQ(platform.dialogs().modalCount("commtest::FakeCommBBK"), 1);
}

// The keyboard picks the lit row as Select does: Alt+S wherever the keyboard is, Enter in the list.
TEST_F(PendingListTest, AltSAndEnterPickTheLitRow) {
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers mods;
        bool fromSearchBox;
    };
    const Case cases[] = {
        {"Alt+S in the list", Qt::Key_S, Qt::AltModifier, false},
        {"Alt+S in the search box", Qt::Key_S, Qt::AltModifier, true},
        {"Enter in the list", Qt::Key_Return, Qt::NoModifier, false},
        {"keypad Enter in the list", Qt::Key_Enter, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        comm->IdNum.clear();
        int opened = 0;
        platform.dialogs().onModal("commtest::FakeCommunication", [&](QWidget*) { ++opened; });
        open(QStringLiteral("laboratory..LAB_Get_NursingRequestsIPD"), QStringLiteral("1"), false, [&] {
            const int row = rowOfItem("2612015", "1001");
            ASSERT_GE(row, 0);
            w().grdPendingList->setFocus();
            w().grdPendingList->setCurrentCell(row, 0);
            if (c.fromSearchBox) w().txtSearch->setFocus();
            support::pressKey(&w(), c.key, c.mods);
            w().close();
        });
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(comm->IdNum, "2612015");
    }
    QApplication::setActiveWindow(nullptr);  // the keys made the list active
}

// Until the communication window is part of the program, Select says so.
TEST_F(PendingListTest, AWindowNotBuiltYetIsSaidSo) {
    shell::clearWindowRegistry();
    open(QStringLiteral("laboratory..LAB_Get_NursingRequestsER"), QStringLiteral("1"), false, [&] {
        w().grdPendingList->setCurrentCell(0, 0);
        w().cmdPending_Click();
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith("Not available yet"));
    });
}

}  // namespace
}  // namespace commtest

#include "test_pending_list.moc"
