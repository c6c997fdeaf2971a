// The exam search and reader search dialogs, driven as a user drives them, over the stand-in.
#include "lab/pricing/frmLabSearchPF.h"
#include "lab/pricing/frmSearchExam.h"
#include "lab/shared/globals.h"
#include "platform/cursor_model.h"
#include "tests/lab/pricing/markup_host.h"
#include "tests/support/localdb_fixture.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// Records what the exam search hands back to the window registered for a mode. cancelled stays
// empty until the dialog reports, so a test can tell "never told" apart from "told false".
struct Receiver : lab::ExamSearchReceiver {
    void setExamPick(const QString& d, const QString& c) override {
        description = d;
        code = c;
    }
    void setCancelled(bool c) override { cancelled = c; }
    QString description, code;
    std::optional<bool> cancelled;
};

// Sends only a key press, never a release, straight to the widget, and returns once it is handled.
// The text argument carries the typed character, which the search box and the list read when
// typing or picking.
void key(QWidget* w, int k, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

// Each test gets a fresh database seeded with three exams (two HEMA, one CHEM) and one
// exam-to-specimen link (1001 to specimen 01). It also gets three doctors: 8101 and 8102 are
// pathologists and 8201 is not.
class SearchDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        lab::resetGlobals();
        conn = support::freshDatabase();
        lab::G().gcnnMain = conn;
        support::insertRows(conn, "Build_File.tbCoLabExam", {"LabExamID", "LabExam", "SectionID"},
                            {{"1001", "COMPLETE BLOOD COUNT", "HEMA"}, {"1002", "PLATELET COUNT", "HEMA"},
                             {"2001", "FASTING BLOOD SUGAR", "CHEM"}});
        support::insertRows(conn, "Build_File.tbCoLabExamSpecimen", {"LabExamID", "SpecimenID"}, {{"1001", "01"}});
        support::insertRows(conn, "Build_File.tbCoDoctor",
                            {"DoctorID", "LastName", "FirstName", "MiddleName", "Specialty", "IsPathologist"},
                            {{"8101", "MADRIGAL", "TERESITA", "VALDEZ", "PATHOLOGY", 1},
                             {"8102", "SALAZAR", "RENATO", "GOMEZ", "PATHOLOGY", 1},
                             {"8201", "SANTOS", "ANTONIO", "RAMOS", "MEDICINE", 0}});
        // Registers one receiver per mode "0" to "4". mode[0] - '0' turns "3" into index 3, so
        // receivers[n] catches picks made in mode n. TearDown unregisters each one before the
        // fixture's receivers are destroyed.
        for (const char* mode : {"0", "1", "2", "3", "4"}) lab::frmSearchExam::setReceiver(mode, &receivers[mode[0] - '0']);
    }
    void TearDown() override {
        for (const char* mode : {"0", "1", "2", "3", "4"}) lab::frmSearchExam::setReceiver(mode, nullptr);
        lab::resetGlobals();
    }
    std::shared_ptr<localdb::LocalConnection> conn;
    // Holds the scripted dialogs behind onModal and modalCount, which tests reach through
    // platform.dialogs().
    support::PlatformScope platform;
    Receiver receivers[5];
};

// ---- exam search ---------------------------------------------------------------------------------

TEST_F(SearchDialogs, ExamSearchByModeSendsItsArgumentsAndHandsThePickToItsWindow) {
    // Each case gives the mode, the index of the receiver that should get the pick, the parameters
    // expected in the single Lab_SearchLabExamNew call, and the code picked by cmdSelect. Modes 1
    // to 3 send code, specimen and "1". Mode 4 sends "2" and picks 1002. Mode "0" and the empty
    // mode both send an empty specimen and "0", though "01" was set, and both report to receiver
    // 0.
    const struct {
        const char* mode;
        int receiver;
        QVariantList args;
        const char* picked;
    } cases[] = {
        {"1", 1, {"1", "01", "1"}, "1001"},
        {"2", 2, {"1", "01", "1"}, "1001"},
        {"3", 3, {"1", "01", "1"}, "1001"},
        {"4", 4, {"1", "01", "2"}, "1002"},
        {"0", 0, {"1", "", "0"}, "1001"},
        {"", 0, {"1", "", "0"}, "1001"},
    };
    for (const auto& c : cases) {
        // The same instance serves every case, so each case sets code, specimen and mode again
        // before showing it.
        auto& dlg = lab::frmSearchExam::instance();
        dlg.setExamCode("1");
        dlg.setSpecimenID("01");
        dlg.setMode(c.mode);
        // The script runs once the dialog is modal. Show returns only after the script's click has
        // closed it, so the checks below see the finished pick.
        platform.dialogs().onModal("lab::frmSearchExam", [](QWidget* w) {
            static_cast<lab::frmSearchExam*>(w)->cmdSelect->click();
        });
        // Clearing the log here makes the expected count of one cover this showing alone.
        conn->clearCommandLog();
        dlg.Show();
        const auto calls = support::loggedCalls(conn, "Lab_SearchLabExamNew");
        ASSERT_EQ(calls.size(), 1) << c.mode;
        EXPECT_EQ(calls[0].params, c.args) << c.mode;
        Receiver& r = receivers[c.receiver];
        EXPECT_EQ(r.code, QString::fromLatin1(c.picked)) << c.mode;
        EXPECT_FALSE(r.description.isEmpty()) << c.mode;
        ASSERT_TRUE(r.cancelled.has_value()) << c.mode;
        EXPECT_FALSE(*r.cancelled) << c.mode;
        // Resets the receiver so a later case that expects it to be told is not satisfied by this
        // case's values.
        r = Receiver();
    }
}

TEST_F(SearchDialogs, ExamSearchTypingEnterAndPickingByKey) {
    auto& dlg = lab::frmSearchExam::instance();
    dlg.setExamCode("X");  // finds nothing at opening
    dlg.setMode("0");
    platform.dialogs().onModal("lab::frmSearchExam", [this](QWidget* w) {
        auto* d = static_cast<lab::frmSearchExam*>(w);
        // With no rows at opening, both Select and the list are disabled, and a click on Select
        // leaves the dialog open.
        EXPECT_FALSE(d->cmdSelect->isEnabled());
        EXPECT_FALSE(d->lvwExams->isEnabled());
        EXPECT_EQ(d->lvwExams->topLevelItemCount(), 0);
        d->cmdSelect->click();  // disabled: nothing happens
        EXPECT_TRUE(d->isVisible());

        d->txtSearchCriteria->setFocus();
        key(d->txtSearchCriteria, Qt::Key_F, "f");
        key(d->txtSearchCriteria, Qt::Key_A, "a");
        // The typed "fa" shows as "FA", and the Return below sends that upper-case text as the
        // search's first parameter.
        EXPECT_EQ(d->txtSearchCriteria->text(), "FA");
        key(d->txtSearchCriteria, Qt::Key_Return, "\r");
        EXPECT_EQ(support::loggedCalls(conn, "Lab_SearchLabExamNew").last().params.first(), "FA");
        // Of the three seeded exams only 2001 comes back for "FA", and finding a row enables
        // Select.
        ASSERT_EQ(d->lvwExams->topLevelItemCount(), 1);
        EXPECT_EQ(d->lvwExams->topLevelItem(0)->text(1), "FASTING BLOOD SUGAR");
        EXPECT_TRUE(d->cmdSelect->isEnabled());

        // A later search that finds nothing keeps the list.
        d->Search("ZZZ");
        EXPECT_EQ(d->lvwExams->topLevelItemCount(), 1);
        EXPECT_FALSE(d->cmdSelect->isEnabled());

        key(d->lvwExams, Qt::Key_Z, "z");  // any character typed in the list picks
    });
    dlg.Show();
    // The pick made by a letter typed in the list reaches the mode-0 receiver with code,
    // description and cancelled set to false.
    EXPECT_EQ(receivers[0].code, "2001");
    EXPECT_EQ(receivers[0].description, "FASTING BLOOD SUGAR");
    EXPECT_EQ(receivers[0].cancelled, std::optional<bool>(false));
}

// A search that matches a long catalogue shows its first batch of exams at once and more as the user
// moves down the list (the search read whole as it opens, so that no read stays open while the list
// is up); an exam far down is reached by moving down or by typing more of it.
TEST_F(SearchDialogs, ExamSearchReadsALongListAsItIsShown) {
    QVector<QVariantList> exams;
    for (int i = 0; i < 1000; ++i)
        exams.push_back({QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("EXAM %1").arg(i), "CHEM"});
    support::insertRows(conn, "Build_File.tbCoLabExam", {"LabExamID", "LabExam", "SectionID"}, exams);
    // Expectations are written in terms of the batch size, so they hold whatever kBatch is.
    const int batch = platform::CursorModel::kBatch;
    auto& dlg = lab::frmSearchExam::instance();
    dlg.setExamCode("X");
    dlg.setMode("0");
    platform.dialogs().onModal("lab::frmSearchExam", [&](QWidget* w) {
        auto* d = static_cast<lab::frmSearchExam*>(w);
        // All 1000 matching rows are read as the dialog opens, yet the list shows only the first
        // batch.
        EXPECT_EQ(d->rowsRead(), 1000);
        EXPECT_EQ(d->lvwExams->topLevelItemCount(), batch);
        // Moving onto the last exam read reads the next batch; the one after it can be picked.
        d->lvwExams->setCurrentItem(d->lvwExams->topLevelItem(batch - 1));
        EXPECT_EQ(d->lvwExams->topLevelItemCount(), 2 * batch);
        key(d->lvwExams, Qt::Key_Down);
        EXPECT_EQ(d->lvwExams->currentItem()->text(0), QStringLiteral("X%1").arg(batch, 4, 10, QLatin1Char('0')));
        // Typing more of the code finds an exam far down at once.
        d->txtSearchCriteria->setText("X095");
        key(d->txtSearchCriteria, Qt::Key_Return, "\r");
        ASSERT_EQ(d->lvwExams->topLevelItemCount(), 10);
        EXPECT_LE(d->rowsRead(), 10);
        d->lvwExams->setCurrentItem(d->lvwExams->topLevelItem(3));
        key(d->lvwExams, Qt::Key_Return, "\r");
    });
    dlg.Show();
    EXPECT_EQ(receivers[0].code, "X0953");
    EXPECT_EQ(receivers[0].description, "EXAM 953");
}

TEST_F(SearchDialogs, ExamSearchKeysThatPickInTheList) {
    const struct {
        int key;
        const char* text;
    } keys[] = {{Qt::Key_Return, "\r"}, {Qt::Key_Enter, "\r"}, {Qt::Key_Space, " "}, {Qt::Key_7, "7"}};
    auto& dlg = lab::frmSearchExam::instance();
    // "100" finds 1001 and 1002, and the script makes row 1 (exam 1002) current before each key.
    dlg.setExamCode("100");
    dlg.setMode("0");
    for (const auto& k : keys) {
        // Reset before each key so one key's pick cannot pass for the next.
        receivers[0] = Receiver();
        platform.dialogs().onModal("lab::frmSearchExam", [&](QWidget* w) {
            auto* d = static_cast<lab::frmSearchExam*>(w);
            d->lvwExams->setCurrentItem(d->lvwExams->topLevelItem(1));
            key(d->lvwExams, k.key, QString::fromLatin1(k.text));
            EXPECT_FALSE(d->isVisible()) << k.key;
        });
        dlg.Show();
        EXPECT_EQ(receivers[0].code, "1002") << k.key;
        EXPECT_EQ(receivers[0].cancelled, std::optional<bool>(false)) << k.key;
    }
}

TEST_F(SearchDialogs, ExamSearchEscapeAndCancelTellTheOpener) {
    auto& dlg = lab::frmSearchExam::instance();
    dlg.setExamCode("1");
    dlg.setMode("4");
    dlg.setSpecimenID("01");
    // Escape sent to the dialog itself cancels: receiver 4 is told cancelled and gets no code. The
    // second showing checks that cmdCancel does the same.
    platform.dialogs().onModal("lab::frmSearchExam", [](QWidget* w) { key(w, Qt::Key_Escape); });
    dlg.Show();
    EXPECT_EQ(receivers[4].cancelled, std::optional<bool>(true));
    EXPECT_EQ(receivers[4].code, "");

    // Cleared so the Cancel check below cannot pass on the Escape result.
    receivers[4] = Receiver();
    platform.dialogs().onModal("lab::frmSearchExam", [](QWidget* w) {
        static_cast<lab::frmSearchExam*>(w)->cmdCancel->click();
    });
    dlg.Show();
    EXPECT_EQ(receivers[4].cancelled, std::optional<bool>(true));
}

TEST_F(SearchDialogs, ExamSearchFailureAtOpeningReachesTheOpener) {
    auto& dlg = lab::frmSearchExam::instance();
    dlg.setMode("0");
    // The first command the connection runs fails, so the opening search throws DatabaseError out
    // of Show and the dialog never becomes modal.
    conn->failCommand(1, "Timeout expired");
    EXPECT_THROW(dlg.Show(), platform::DatabaseError);
    EXPECT_EQ(platform.dialogs().modalCount("lab::frmSearchExam"), 0);
}

// ---- reader search --------------------------------------------------------------------------------

TEST_F(SearchDialogs, ReaderSearchPicksAPathologist) {
    auto& dlg = lab::frmLabSearchPF::instance();
    // The flag is the text "True". It reaches Lab_SearchDoctor as "2", while "False" goes as "1",
    // as the later checks show.
    dlg.setIsPathologist(QStringLiteral("True"));
    dlg.setSearchText("SA");
    platform.dialogs().onModal("lab::frmLabSearchPF", [](QWidget* w) {
        auto* d = static_cast<lab::frmLabSearchPF*>(w);
        // Of the pathologists only 8102 matches "SA". The grid's first header is the column name
        // DoctorID.
        ASSERT_EQ(d->grdResults->rowCount(), 1);  // the other SA... is no pathologist
        EXPECT_EQ(d->grdResults->horizontalHeaderItem(0)->text(), "DoctorID");
        key(d->grdResults, Qt::Key_Return, "\r");
    });
    dlg.Show();
    EXPECT_EQ(support::loggedCalls(conn, "Lab_SearchDoctor").last().params, (QVariantList{"2", "SA"}));
    EXPECT_EQ(dlg.ResultCode(), "8102");
    // The result text is "PF: " followed by last name, a comma, then first and middle names.
    EXPECT_EQ(dlg.ResultText(), "PF: SALAZAR, RENATO GOMEZ");

    // The next showing ends without a pick: no code, whatever was picked before.
    platform.dialogs().onModal("lab::frmLabSearchPF", [](QWidget* w) {
        static_cast<lab::frmLabSearchPF*>(w)->cmdClose->click();
    });
    dlg.Show();
    // A showing closed without a pick clears both results, even though 8102 was picked on the
    // showing before.
    EXPECT_EQ(dlg.ResultCode(), "");
    EXPECT_EQ(dlg.ResultText(), "");
}

// A common name lists its doctors a batch at a time (read whole as the list opens); one far down is
// shown as the user moves to it.
TEST_F(SearchDialogs, ReaderSearchReadsALongListAsItIsShown) {
    // Adds 500 doctors, R000 to R499, all with last name SANTOS, first names F000 to F499 and no
    // middle name.
    QVector<QVariantList> doctors;
    for (int i = 0; i < 500; ++i)
        doctors.push_back({QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')), "SANTOS", QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0'))});
    support::insertRows(conn, "Build_File.tbCoDoctor", {"DoctorID", "LastName", "FirstName"}, doctors);
    const int batch = platform::CursorModel::kBatch;
    auto& dlg = lab::frmLabSearchPF::instance();
    dlg.setIsPathologist(QStringLiteral("False"));
    dlg.setSearchText("SANTOS");
    platform.dialogs().onModal("lab::frmLabSearchPF", [&](QWidget* w) {
        auto* d = static_cast<lab::frmLabSearchPF*>(w);
        // 501 rows are read at once: the 500 added doctors plus 8201, who is also SANTOS.
        EXPECT_EQ(d->rowsRead(), 501);
        EXPECT_EQ(d->grdResults->rowCount(), batch);
        // Moving onto the last row of each shown batch loads more. After these two moves every one
        // of the 501 rows is in the grid, as the expected count shows.
        d->grdResults->setCurrentCell(batch - 1, 0);
        d->grdResults->setCurrentCell(2 * batch - 1, 0);
        EXPECT_EQ(d->grdResults->rowCount(), 501);  // and the first SANTOS, who is no R doctor
        // Row 0 is 8201, so row 451 is R450. With no middle name, the result text ends in a blank
        // after F450.
        d->grdResults->setCurrentCell(451, 0);
        key(d->grdResults, Qt::Key_Return, "\r");
    });
    dlg.Show();
    EXPECT_EQ(dlg.ResultCode(), "R450");
    EXPECT_EQ(dlg.ResultText(), "PF: SANTOS, F450 ");
}

TEST_F(SearchDialogs, ReaderSearchAllDoctorsTextAsTypedAndEmptySelect) {
    auto& dlg = lab::frmLabSearchPF::instance();
    dlg.setIsPathologist(QStringLiteral("False"));
    // The text goes to the server as typed, leading blank and lower case included, as the first
    // Lab_SearchDoctor call below shows.
    dlg.setSearchText(" sa");
    platform.dialogs().onModal("lab::frmLabSearchPF", [this](QWidget* w) {
        auto* d = static_cast<lab::frmLabSearchPF*>(w);
        EXPECT_EQ(d->grdResults->rowCount(), 0);  // nobody matches the blank
        d->cmdSelect->click();                    // nothing to pick: the dialog stays
        EXPECT_TRUE(d->isVisible());
        d->txtSearch->setText("SANTOS");
        key(d->txtSearch, Qt::Key_Return, "\r");
        // "False" is sent as "1", and the typed SANTOS is sent as it stands. Among the seeded
        // doctors only 8201 matches.
        EXPECT_EQ(support::loggedCalls(conn, "Lab_SearchDoctor").last().params, (QVariantList{"1", "SANTOS"}));
        ASSERT_EQ(d->grdResults->rowCount(), 1);
        d->Search("NOBODY");  // finds nobody: the grid stays as it was
        ASSERT_EQ(d->grdResults->rowCount(), 1);
        // With a row present, Select closes the dialog and picks 8201.
        d->cmdSelect->click();
    });
    dlg.Show();
    EXPECT_EQ(support::loggedCalls(conn, "Lab_SearchDoctor").first().params, (QVariantList{"1", " sa"}));
    EXPECT_EQ(dlg.ResultCode(), "8201");
}

}  // namespace
