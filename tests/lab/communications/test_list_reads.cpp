// Every list over a procedure and every pick list, opened as the program opens it on a data folder's
// database and read past its first batch, while another workstation saves: the list holds no read
// of the database, so the log those saves are written into is folded back and starts again while
// the list is up, and again after it closed (a read held open would keep every save since it began
// in the log, which then grows for as long as the window is up, or for as long as the program runs
// when the closed window keeps its read).
#include "backends/components/search_window.h"
#include "backends/components/stand_in_components.h"
#include "lab/communications/frmPendingList.h"
#include "lab/patients/clsOutpatientSearch.h"
#include "lab/patients/clsPatientSearch.h"
#include "lab/patients/frmPatientList.h"
#include "lab/patients/frmReceivablePatientList.h"
#include "lab/patients/frmRegisteredOPD.h"
#include "lab/pricing/frmLabSearchPF.h"
#include "lab/pricing/frmSearchExam.h"
#include "lab/shared/ClassRefNum.h"
#include "lab/shared/frmRefNumSearch.h"
#include "lab/shared/pendinglisting.h"
#include "lab/shell/modShell.h"
#include "platform/cursor_model.h"
#include "tests/lab/shared/db_fixture.h"
#include "tests/support/log_restarts.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>

#include <functional>

namespace {

const int kBatch = platform::CursorModel::kBatch;

class ListReadsTest : public sharedtest::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        localdb::Options options;
        options.dataFolder = folder.filePath(QStringLiteral("Data"));
        conn = localdb::LocalConnection::open(options);
        conn->setClock(support::fixedNow());
        user->connection = conn;
        lab::G().gcnnMain = conn;
        other.reset(static_cast<localdb::LocalConnection*>(conn->openAnother().release()));
        other->setHostName(QStringLiteral("LAB-PC09"));
        other->setCommandTimeout(0);  // a checkpoint that would wait on a reader says so at once

        // More than a batch of each: walk-ins named SANTOS, persons named REYES with a visit today and
        // a pending ward request each, persons named SANTOS with a charge slip each, doctors named
        // SANTOS, and exams.
        QVector<QVariantList> walkIns, reyes, visits, requests, santos, slips, doctors, exams;
        for (int i = 0; i < 450; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            walkIns.push_back({QStringLiteral("W2") + n, QStringLiteral("SANTOS"), QStringLiteral("P") + n});
            reyes.push_back({QStringLiteral("0092") + n, QStringLiteral("REYES"), QStringLiteral("P") + n});
            visits.push_back({QStringLiteral("V2") + n, QStringLiteral("0092") + n, QStringLiteral("2026-12-07 06:00:00")});
            requests.push_back({QStringLiteral("I2") + n, QStringLiteral("0092") + n, QStringLiteral("N2") + n,
                                QStringLiteral("X0001"), QStringLiteral("MED"), QStringLiteral("2026-12-07 07:00:00")});
            santos.push_back({QStringLiteral("0930") + n, QStringLiteral("SANTOS"), QStringLiteral("P") + n});
            slips.push_back({QStringLiteral("0930") + n, QStringLiteral("2612015"), QStringLiteral("1001"), 100,
                             QStringLiteral("S%1L").arg(n), QStringLiteral("2026-12-01 08:00:00"), QStringLiteral("HEMA"),
                             QStringLiteral("I")});
            doctors.push_back({QStringLiteral("R") + n, QStringLiteral("SANTOS"), QStringLiteral("F") + n});
            exams.push_back({QStringLiteral("X0") + n, QStringLiteral("EXAM ") + n, QStringLiteral("CHEM")});
        }
        support::insertRows(conn, "Patient_Data.tbCashPatient", {"HospNum", "LastName", "FirstName"}, walkIns);
        support::insertRows(conn, "Patient_Data.tbMaster", {"HospNum", "LastName", "FirstName"}, reyes + santos);
        support::insertRows(conn, "Patient_Data.tbOutPatient", {"IDNum", "HospNum", "AdmDate"}, visits);
        support::insertRows(conn, "Station.tbNurseCommunicationFile",
                            {"IDNum", "HospNum", "RequestNum", "ItemID", "StationID", "RequestDate"}, requests);
        support::insertRows(conn, "Laboratory.tbLabMaster",
                            {"HospNum", "IDNum", "ItemID", "Amount", "RefNum", "RequestDate", "SectionID", "PatientType"}, slips);
        support::insertRows(conn, "Build_File.tbCoDoctor", {"DoctorID", "LastName", "FirstName"}, doctors);
        support::insertRows(conn, "Build_File.tbCoLabExam", {"LabExamID", "LabExam", "SectionID"}, exams);
    }
    void TearDown() override {
        other.reset();
        DbTest::TearDown();
        conn.reset();
    }

    // Another workstation saves, line after line, the way every audit line is written.
    void saveElsewhere() {
        for (int i = 0; i < 20; ++i)
            other->execute(QStringLiteral("INSERT INTO Build_File..tbBuild_LogUserUpdate (TransDate, UserId, Department, "
                                          "Remarks, HostName) VALUES (getdate(), 'RC01', 'LB', ?, host_name())"),
                           {QStringLiteral("SAVED ELSEWHERE %1").arg(i)});
    }
    ::testing::AssertionResult logStartsAgain() {
        saveElsewhere();
        return support::logStartsAgain(*other, folder.filePath(QStringLiteral("Data/Hospital.db-wal")));
    }
    // The user moves onto the last row the list shows: it shows the next batch.
    static void pastFirstBatch(QAbstractItemView* view) {
        const int shown = view->model()->rowCount();
        ASSERT_EQ(shown, kBatch);
        view->setCurrentIndex(view->model()->index(shown - 1, 0));
        ASSERT_GT(view->model()->rowCount(), kBatch);
    }

    QTemporaryDir folder;
    std::unique_ptr<localdb::LocalConnection> other;
};

TEST_F(ListReadsTest, NoListHoldsAReadOfTheDatabaseWhileItIsUpNorAfterItClosed) {
    components::StandInComponents components(conn, QStringLiteral("LABSERVER"));
    const std::unique_ptr<platform::CodeSearch> codeSearch = components.createCodeSearch();
    codeSearch->setConnection(conn);
    const std::unique_ptr<platform::LabCodeSearch> labCodeSearch = components.createLabCodeSearch();
    labCodeSearch->setConnection(conn);

    // Run by each list while it stands, read past its first batch.
    int checkedOpen = 0;
    const auto whileOpen = [&] {
        ++checkedOpen;
        EXPECT_TRUE(logStartsAgain()) << "while the list is up";
    };
    // A window of the program's, shown modally: past its first batch, the check, then closed.
    const auto onList = [&](const QString& window, const std::function<QAbstractItemView*(QWidget*)>& grid,
                            const std::function<void(QWidget*)>& more = {}) {
        platform.dialogs().onModal(window, [=](QWidget* w) {
            pastFirstBatch(grid(w));
            if (more) more(w);
            whileOpen();
            w->close();
        });
    };
    const auto showPendingList = [&] {
        auto& list = lab::frmPendingList::instance();
        shell::setWindowProperty(&list, "CommType", QString());
        shell::setWindowProperty(&list, "BBKPending", false);
        shell::setWindowProperty(&list, "rstPending",
                                 QVariant::fromValue(modGlobal::PendingListing::open(
                                     QStringLiteral("laboratory..LAB_Get_NursingRequests"),
                                     {QStringLiteral("1"), QString(), QStringLiteral("labuser")})));
        platform::showModal(&list);
    };
    const auto pendingGrid = [](QWidget* w) -> QAbstractItemView* { return static_cast<lab::frmPendingList*>(w)->grdPendingList; };
    // A search window of the outside components: read on to a row far down, the check, then closed.
    const auto onSearchWindow = [&](const QString& window, const QString& field, const QString& farDown) {
        platform.dialogs().onModal(window, [=](QWidget* w) {
            auto* search = static_cast<components::SearchWindow*>(w);
            ASSERT_TRUE(search->selectWhere(field, farDown));
            whileOpen();
            search->cmdCancel_Click();
        });
    };

    const struct {
        const char* list;
        std::function<void()> open;
    } lists[] = {
        {"Nurse Pending Requests",
         [&] {
             onList(QStringLiteral("lab::frmPendingList"), pendingGrid);
             showPendingList();
         }},
        {"Nurse Pending Requests, searched by name",
         [&] {
             onList(QStringLiteral("lab::frmPendingList"), pendingGrid, [&](QWidget* w) {
                 auto* list = static_cast<lab::frmPendingList*>(w);
                 list->txtSearch->setText(QStringLiteral("REYES"));
                 list->cmdSearch_Click();
                 pastFirstBatch(list->grdPendingList);
             });
             showPendingList();
         }},
        {"the walk-in pick list",
         [&] {
             onList(QStringLiteral("lab::frmPatientList"), [](QWidget* w) -> QAbstractItemView* {
                 return static_cast<lab::frmPatientList*>(w)->grdTable;
             });
             lab::clsCashPatientSearch().ValidatePatient(QStringLiteral("SANTOS"), true);
         }},
        {"the registered out-patients' pick list",
         [&] {
             onList(QStringLiteral("lab::frmRegisteredOPD"), [](QWidget* w) -> QAbstractItemView* {
                 return static_cast<lab::frmRegisteredOPD*>(w)->grdTable;
             });
             lab::clsOutpatientSearch().ValidatePatient(QStringLiteral("REYES"));
         }},
        {"the ledger's patient listing",
         [&] {
             onList(QStringLiteral("lab::frmReceivablePatientList"), [](QWidget* w) -> QAbstractItemView* {
                 return static_cast<lab::frmReceivablePatientList*>(w)->flexMSHList;
             });
             auto& listing = lab::frmReceivablePatientList::instance();
             listing.SearchString = QStringLiteral("SANTOS");
             listing.ListOption = 4;
             listing.Show();
         }},
        {"the exam search",
         [&] {
             onList(QStringLiteral("lab::frmSearchExam"), [](QWidget* w) -> QAbstractItemView* {
                 return static_cast<lab::frmSearchExam*>(w)->lvwExams;
             });
             auto& search = lab::frmSearchExam::instance();
             search.setExamCode(QStringLiteral("X"));
             search.setMode(QStringLiteral("0"));
             search.Show();
         }},
        {"the doctor search",
         [&] {
             onList(QStringLiteral("lab::frmLabSearchPF"), [](QWidget* w) -> QAbstractItemView* {
                 return static_cast<lab::frmLabSearchPF*>(w)->grdResults;
             });
             auto& search = lab::frmLabSearchPF::instance();
             search.setIsPathologist(QStringLiteral("False"));
             search.setSearchText(QStringLiteral("SANTOS"));
             search.Show();
         }},
        {"the charge-slip search by name",
         [&] {
             onList(QStringLiteral("lab::frmRefNumSearch"), [](QWidget* w) -> QAbstractItemView* {
                 return static_cast<lab::frmRefNumSearch*>(w)->grdRefNum;
             });
             lab::gobjRefNum().ShowForm(QStringLiteral("0"), QStringLiteral("SANTOS"), QString());
         }},
        {"the code search's doctors",
         [&] {
             onSearchWindow(QStringLiteral("components::frmCodeSearch"), QStringLiteral("ResultCode"), QStringLiteral("R440"));
             codeSearch->SearchListing(QString(), platform::CodeSearch::Doctor);
         }},
        {"the laboratory code look-up's exams",
         [&] {
             onSearchWindow(QStringLiteral("components::frmLabCodeSearch"), QStringLiteral("LabExamID"), QStringLiteral("X0440"));
             labCodeSearch->showSearchForm(1, QString(), QString());
         }},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.list);
        const int before = checkedOpen;
        list.open();
        EXPECT_EQ(checkedOpen, before + 1) << "the list did not open";
        EXPECT_TRUE(logStartsAgain()) << "after the list closed";
        EXPECT_TRUE(platform.dialogs().messages().empty()) << platform.dialogs().prompts().join("|").toStdString();
        platform.dialogs().clearMessages();
    }
}

// The main window runs the pending list's procedure to learn whether anything waits, and hands what
// it read to the list window: until the list takes it (or when it never does, the window not
// opened), that listing holds no read of the database either.
TEST_F(ListReadsTest, TheMainWindowsPendingListingHoldsNoReadBeforeTheListTakesIt) {
    const modGlobal::PendingListing listing = modGlobal::PendingListing::open(
        QStringLiteral("laboratory..LAB_Get_NursingRequests"), {QStringLiteral("1"), QString(), QStringLiteral("labuser")});
    ASSERT_FALSE(listing.isEmpty());
    EXPECT_TRUE(logStartsAgain());
    // What it read is what the list shows, every request.
    const std::unique_ptr<platform::Cursor> rows = listing.take();
    EXPECT_EQ(rows->readAll().recordCount(), 450);
}

}  // namespace
