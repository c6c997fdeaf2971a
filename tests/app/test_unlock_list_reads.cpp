// Another user's unlock while a window's list, read a page at a time, says in a box that it could
// not be read: at the first page (as the window opens, or at its search) or at a later one (as the
// user goes down the list). The unlock closes the box and the window, which lets go of what read
// its list (User Logs as it is hidden) while that read still waits under the box: nothing is freed
// under it (the sanitizer build fails the test on a read or write of freed memory), nothing is added
// to the list once the box is gone, and the window opens afresh for the user who unlocked, its list
// as at a first opening.
#include "backends/components/search_window.h"
#include "lab/communications/frmPendingList.h"
#include "lab/patients/clsOutpatientSearch.h"
#include "lab/patients/clsPatientSearch.h"
#include "lab/patients/frmPatientList.h"
#include "lab/patients/frmReceivablePatientList.h"
#include "lab/patients/frmRegisteredOPD.h"
#include "lab/pricing/frmLabSearchPF.h"
#include "lab/pricing/frmSearchExam.h"
#include "lab/shared/ClassRefNum.h"
#include "lab/shared/frmGridSelection.h"
#include "lab/shared/frmRefNumSearch.h"
#include "lab/shell/admin/frmUserLogs.h"
#include "lab/shell/frmLABMain.h"
#include "platform/cursor_model.h"
#include "tests/app/unlock_fixture.h"
#include "tests/support/held_opening.h"
#include "tests/support/keyboard.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>

namespace unlocktest {
namespace {

const QString kListBroke = QStringLiteral("The list could not be read");

// Where the reads of one list break: the command whose text holds `command`, after its first `rows`
// rows (none: its first page breaks).
struct ListBreak {
    QString command;
    int rows = -1;  // -1: nothing breaks
    int pagedRows = 0;  // handed out so far by the pages of a list read a statement a page
    bool armed() const { return rows >= 0; }
};

// A list's rows up to the break: the list's own, the last of them again where it has fewer (so that
// a later page can break over a short list of the demo hospital), then a lost connection.
class BreakingRows : public platform::Cursor {
public:
    BreakingRows(std::unique_ptr<platform::Cursor> rows, int readable)
        : Cursor(rows->fieldNames()), m_rows(std::move(rows)), m_readable(readable) {}

protected:
    bool fetch(QVector<QVariant>& row) override {
        if (++m_read > m_readable)
            throw platform::DatabaseError(QStringLiteral("Communication link failure"));
        if (!m_ran && m_rows->next()) m_last = m_rows->row();
        else m_ran = true;
        if (m_last.isEmpty()) m_last = QVector<QVariant>(fieldCount());
        row = m_last;
        return true;
    }

private:
    std::unique_ptr<platform::Cursor> m_rows;
    int m_readable;
    int m_read = 0;
    bool m_ran = false;
    QVector<QVariant> m_last;
};

// The program's database, whose list reads break where the test says (a second connection opened
// from it too); every other command, and every read before the break is armed, as they are.
class BreakingReads : public support::ForwardingConnection {
public:
    BreakingReads(std::shared_ptr<platform::Connection> inner, std::shared_ptr<ListBreak> at)
        : ForwardingConnection(inner), m_inner(std::move(inner)), m_at(std::move(at)) {}

    std::unique_ptr<platform::Cursor> openCursor(const QString& sql, const QVariantList& params) override {
        return breaking(sql, m_inner->openCursor(sql, params));
    }
    std::unique_ptr<platform::Cursor> openCallCursor(const QString& procedure, const QVariantList& params) override {
        return breaking(procedure, m_inner->openCallCursor(procedure, params));
    }
    // A list read a page at a time, each page a statement read whole (User Logs): its pages give
    // the list's rows up to the break as a cursor's would (the last again where there are fewer),
    // and the page that passes it fails.
    platform::Recordset query(const QString& sql, const QVariantList& params) override {
        if (!m_at->armed() || !sql.contains(m_at->command, Qt::CaseInsensitive)) return m_inner->query(sql, params);
        // The one value read as a search begins (the log's last line number) is no page of its list.
        if (sql.startsWith(QStringLiteral("SELECT max("), Qt::CaseInsensitive)) return m_inner->query(sql, params);
        if (m_at->pagedRows >= m_at->rows) throw platform::DatabaseError(QStringLiteral("Communication link failure"));
        platform::Recordset page = m_inner->query(sql, params);
        QVector<QVector<QVariant>> rows = page.rows();
        const QVector<QVariant> last = rows.isEmpty() ? QVector<QVariant>(page.fieldNames().size()) : rows.constLast();
        while (rows.size() < m_at->rows - m_at->pagedRows) rows << last;
        m_at->pagedRows += int(rows.size());
        return platform::Recordset(page.fieldNames(), std::move(rows));
    }
    std::unique_ptr<platform::Connection> openAnother() const override {
        return std::make_unique<BreakingReads>(std::shared_ptr<platform::Connection>(m_inner->openAnother()), m_at);
    }

private:
    std::unique_ptr<platform::Cursor> breaking(const QString& text, std::unique_ptr<platform::Cursor> rows) const {
        if (!m_at->armed() || !text.contains(m_at->command, Qt::CaseInsensitive)) return rows;
        return std::make_unique<BreakingRows>(std::move(rows), m_at->rows);
    }
    std::shared_ptr<platform::Connection> m_inner;
    std::shared_ptr<ListBreak> m_at;
};

// The rows a window's list shows.
int rowsOf(const QAbstractItemView* list) { return list ? list->model()->rowCount() : 0; }

// A window whose list is read a page at a time, as the program opens it.
struct ListWindow {
    const char* name;
    const char* windowClass;  // as it is shown modally
    QString command;          // a text of the command that reads its list
    // Where the first page is read: `command`'s cursor read before the list reads it (the opener of
    // the pending list reads one row to know there is one).
    int readBefore = 0;
    // The user's action that opens the window (it lists as it opens, or at `list`).
    std::function<void()> open;
    // In the window shown: what the user does to list (nothing for a window that lists as it opens).
    std::function<void(QWidget*)> list;
    std::function<QAbstractItemView*(QWidget*)> view;
    // The class the window is while its list first reads (a search window reads in its base's
    // constructor); its own class when empty.
    const char* readingClass = "";
};

// The window of that class now (one at a time), or nullptr.
QWidget* windowNow(const char* className) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits(className)) return w;
    return nullptr;
}

void PrintTo(const ListWindow& w, std::ostream* out) { *out << w.name; }

enum class Page { First, Later };
void PrintTo(Page page, std::ostream* out) { *out << (page == Page::First ? "its first page" : "a later page"); }

class UnlockUnderAListsRead : public UnlockOnDemoRows,
                              public ::testing::WithParamInterface<std::tuple<ListWindow, Page>> {
protected:
    void SetUp() override {
        UnlockOnDemoRows::SetUp();
        // Everyone works on the database whose list reads break.
        reads = std::make_shared<BreakingReads>(conn, at);
        nextUser = person("SUP01", "Lorna P. Agustin", "LPA", {"A", "B", "D", "E", "G", "J", "S"});
        for (const auto& p : {admin, mt01, rc01, nextUser}) p->connection = reads;
        signIn(admin);
        lab::G().gcnnMain = reads;
        lab::G().gobjCodeSearch->setConnection(reads);
        lab::G().gobjLabSearch->setConnection(reads);
    }

    // A window as it came up, and what its list showed then.
    struct Opened {
        bool shown = false;
        QPointer<QAbstractItemView> list;
        int rowsShown = -1;
    };
    // The window opened by the user, who looks at its list as it comes up and closes it.
    Opened openAndLook(const ListWindow& w) {
        Opened seen;
        platform.dialogs().onModal(QString::fromLatin1(w.windowClass), [&](QWidget* shown) {
            seen.shown = true;
            seen.list = w.view(shown);
            seen.rowsShown = rowsOf(seen.list);
        });
        EXPECT_TRUE(support::runAsEvent(w.open));
        platform.dialogs().clearModalHandler(QString::fromLatin1(w.windowClass));
        return seen;
    }

    std::shared_ptr<ListBreak> at = std::make_shared<ListBreak>();
    std::shared_ptr<BreakingReads> reads;
    std::shared_ptr<Person> nextUser;
};

// Goes down the list to its last row read, as the user does with Ctrl+End, and then scrolls to its
// end: the next page is read. Each time the events that follow are handled (a box said once the
// list's handling of the key or the scroll is over).
void goDown(QAbstractItemView* view) {
    const QPointer<QAbstractItemView> list(view);
    list->setFocus();
    support::pressKey(list, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    // A list whose model is read as its view scrolls (the code searches): its scroll bar at its end.
    if (list) list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
}

TEST_P(UnlockUnderAListsRead, TheWindowOpensAfreshAndNothingIsAddedAfterTheBox) {
    const ListWindow& w = std::get<0>(GetParam());
    const Page page = std::get<1>(GetParam());
    const int batch = platform::CursorModel::kBatch;
    // As a first opening shows it, the database unbroken.
    const Opened first = openAndLook(w);
    ASSERT_TRUE(first.shown) << w.name << " did not open: "
                             << platform.dialogs().prompts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(platform.dialogs().prompts().filter(kListBroke).isEmpty());
    platform.dialogs().clearMessages();

    // The list's read breaks, and its box is left up when the idle lock comes; another user unlocks.
    *at = {w.command, w.readBefore + (page == Page::First ? 0 : batch)};
    Opened broken;
    int rowsUnderTheBox = -1;
    bool boxShown = false;
    whileMessage(kListBroke, [&] {
        boxShown = true;
        // The window whose list broke: shown, or still being opened when its first page broke.
        QWidget* reading = windowNow(*w.readingClass ? w.readingClass : w.windowClass);
        if (reading) broken.list = w.view(reading);
        rowsUnderTheBox = rowsOf(broken.list);
        *at = {};
        lockAndUnlock(nextUser);
    });
    platform.dialogs().onModal(QString::fromLatin1(w.windowClass), [&](QWidget* shown) {
        broken.shown = true;
        if (w.list) w.list(shown);
        if (page == Page::Later) {
            QAbstractItemView* list = w.view(shown);
            ASSERT_EQ(rowsOf(list), batch) << "the first page";
            goDown(list);
        }
    });
    support::runAsEvent(w.open);
    platform.dialogs().clearModalHandler(QString::fromLatin1(w.windowClass));
    // Nothing was added to the list once the box was gone (where the window still has one).
    const int rowsAfterTheBox = rowsOf(broken.list);
    *at = {};

    ASSERT_TRUE(boxShown) << platform.dialogs().prompts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(atNotice.shown);
    EXPECT_EQ(lab::currentUser().Employeecode(), QStringLiteral("SUP01"));
    EXPECT_LE(rowsAfterTheBox, rowsUnderTheBox);
    if (page == Page::Later) {
        EXPECT_GE(rowsUnderTheBox, batch);
    }

    // The next opening is a window afresh, its list as at a first opening (User Logs' empty), and
    // the list's box was said once, to the user before.
    QCoreApplication::processEvents();  // what the unlock let go of goes
    lab::G().gobjRights = std::make_shared<PassingRights>();
    const Opened again = openAndLook(w);
    ASSERT_TRUE(again.shown);
    EXPECT_EQ(again.rowsShown, first.rowsShown);
    const QStringList said = platform.dialogs().prompts();
    EXPECT_EQ(std::count_if(said.begin(), said.end(), [](const QString& p) { return p.startsWith(kListBroke); }), 1)
        << said.join(QStringLiteral(" | ")).toStdString();
}

// ---- the windows

template <class W, class View>
std::function<QAbstractItemView*(QWidget*)> listOf(View* W::*list) {
    return [list](QWidget* w) -> QAbstractItemView* { return static_cast<W*>(w)->*list; };
}

// In a user action of its own, as the program runs what it opens from a window or a key.
std::function<void()> inAction(std::function<void()> open) {
    return [open] { platform::runInSession(open); };
}

std::vector<ListWindow> listWindows() {
    using components::SearchWindow;
    return {
        {"User Logs", "lab::frmUserLogs", QStringLiteral("tbBuild_LogUserUpdate"), 0,
         [] { lab::frmLABMain::instance().findChild<QAction*>(QStringLiteral("mnuUserLogs"))->trigger(); },
         [](QWidget* w) {
             auto* logs = static_cast<lab::frmUserLogs*>(w);
             logs->dtStartDate->setDate(QDate::currentDate().addDays(-400));
             logs->cmdSearch->click();
         },
         listOf(&lab::frmUserLogs::lvwLogs)},
        {"Select Laboratory Section", "lab::frmGridSelection", QStringLiteral("tbCoLabSection"), 0,
         inAction([] { platform::showModal(&lab::frmGridSelection::instance()); }), {},
         listOf(&lab::frmGridSelection::grdEntries)},
        {"Charge Slip Number Search", "lab::frmRefNumSearch", QStringLiteral("sp_Lab_Get_RefNum"), 0,
         inAction([] { lab::gobjRefNum().ShowForm(QStringLiteral("0"), QStringLiteral("AGUILAR"), QString()); }), {},
         listOf(&lab::frmRefNumSearch::grdRefNum)},
        {"Nursing Communication", "lab::frmPendingList", QStringLiteral("LAB_Get_NursingRequests"), 1,
         [] { lab::frmLABMain::instance().cmdCommunication->click(); }, {},
         listOf(&lab::frmPendingList::grdPendingList)},
        {"Receivable Patient List", "lab::frmReceivablePatientList", QStringLiteral("Radio_CashAssessmentInfo"), 0,
         inAction([] {
             auto& list = lab::frmReceivablePatientList::instance();
             list.SearchString = QString();
             list.ListOption = 4;
             list.Show();
         }),
         {}, listOf(&lab::frmReceivablePatientList::flexMSHList)},
        {"Walk In Patients", "lab::frmPatientList", QStringLiteral("Lab_SearchCashPatients"), 0,
         inAction([] { lab::clsCashPatientSearch().ValidatePatient(QString(), true); }), {},
         listOf(&lab::frmPatientList::grdTable)},
        {"Registered Out-Patients", "lab::frmRegisteredOPD", QStringLiteral("spGlobal_RegisteredOPD"), 0,
         inAction([] { lab::clsOutpatientSearch().ValidatePatient(QString()); }), {},
         listOf(&lab::frmRegisteredOPD::grdTable)},
        {"Search Exam", "lab::frmSearchExam", QStringLiteral("Lab_SearchLabExamNew"), 0,
         inAction([] {
             auto& search = lab::frmSearchExam::instance();
             search.setExamCode(QString());
             search.setMode(QStringLiteral("0"));
             search.Show();
         }),
         {}, listOf(&lab::frmSearchExam::lvwExams)},
        {"Search Doctor", "lab::frmLabSearchPF", QStringLiteral("Lab_SearchDoctor"), 0,
         inAction([] {
             auto& search = lab::frmLabSearchPF::instance();
             search.setIsPathologist(false);
             search.setSearchText(QString());
             search.Show();
         }),
         {}, listOf(&lab::frmLabSearchPF::grdResults)},
        {"Code Search (doctors)", "components::frmCodeSearch", QStringLiteral("tbCoDoctor"), 0,
         inAction([] {
             lab::G().gobjCodeSearch->setSearchMode(true);
             lab::G().gobjCodeSearch->SearchListing(QString(), platform::CodeSearch::Doctor);
         }),
         {}, listOf(&SearchWindow::lstResults), "components::SearchWindow"},
        {"Laboratory Code Look-up (exams)", "components::frmLabCodeSearch", QStringLiteral("tbCoLabExam"), 0,
         inAction([] { lab::G().gobjLabSearch->showSearchForm(1, QString(), QString()); }), {},
         listOf(&SearchWindow::lstResults), "components::SearchWindow"},
        {"Inventory Items", "components::frmListDrugs", QStringLiteral("tbInvItem"), 0,
         inAction([] {
             const auto supplies = lab::G().components->createSuppliesList();
             supplies->InitConnection(lab::G().gcnnMain);
             supplies->ShowList(QString(), false, QString());
         }),
         {}, listOf(&SearchWindow::lstResults), "components::SearchWindow"},
    };
}

std::string nameOf(const ::testing::TestParamInfo<std::tuple<ListWindow, Page>>& info) {
    std::string name = std::get<0>(info.param).name;
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name + (std::get<1>(info.param) == Page::First ? "FirstPage" : "LaterPage");
}

INSTANTIATE_TEST_SUITE_P(EveryListReadAPageAtATime, UnlockUnderAListsRead,
                         ::testing::Combine(::testing::ValuesIn(listWindows()),
                                            ::testing::Values(Page::First, Page::Later)),
                         nameOf);

}  // namespace
}  // namespace unlocktest
