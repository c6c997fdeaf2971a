// The section worklist: the search by ID number or name, the grid's columns, the refresh that runs
// the last search again, and the hand-off of the chosen entry.
#include "lab/results/frmRandomEntry.h"
#include "lab/results/frmResultEntry.h"
#include "tests/lab/results/results_fixture.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace resultstest {
namespace {

// The fixture opens the shared worklist window for a section and a mode with a fixed heading, then
// runs the test's steps while the window is modal.
class WorklistTest : public ResultsTest {
protected:
    lab::frmRandomEntry& open(const QString& section, int mode, std::function<void(lab::frmRandomEntry&)> drive) {
        lab::frmRandomEntry& w = lab::frmRandomEntry::instance();
        w.setSectionID(section);
        w.setMode(mode);
        // The trailing spaces are kept, and the activation test expects the label to show them
        // unchanged.
        w.setSectionHeading(QStringLiteral("HEMATOLOGY    "));
        platform.dialogs().onModal(QStringLiteral("lab::frmRandomEntry"), [drive](QWidget* window) {
            drive(static_cast<lab::frmRandomEntry&>(*window));
        });
        platform::showModal(&w);
        return w;
    }
    static QString cell(const lab::frmRandomEntry& w, int row, int col) {
        const QTableWidgetItem* item = w.grdEntries->item(row, col);
        return item ? item->text() : QStringLiteral("<none>");
    }
    static QStringList column(const lab::frmRandomEntry& w, int col) {
        QStringList out;
        for (int r = 0; r < w.grdEntries->rowCount(); ++r) out << cell(w, r, col);
        return out;
    }
    static QString heading(const lab::frmRandomEntry& w, int col) {
        return w.grdEntries->horizontalHeaderItem(col)->text();
    }
};

TEST_F(WorklistTest, ADigitSearchesByNumberAndALetterByNameWithTheTypeAndLabColumnsExchanged) {
    struct Case {
        const char* text;
        const char* procedure;
        QStringList labNumbers;
    };
    // A search starting with a digit goes to lab_get_byidnumresultentries, and one starting with a
    // letter goes to lab_get_bynameresultentries. A part of a name such as "DE LE" also finds the
    // patient.
    const Case cases[] = {
        {"2612015", "lab_get_byidnumresultentries", {labNumber("C7201L", "1001"), labNumber("C7201L", "1002")}},
        {"DE LE", "lab_get_bynameresultentries", {labNumber("C7201L", "1001"), labNumber("C7201L", "1002")}},
        {"MORALES", "lab_get_bynameresultentries", {labNumber("C7208L", "1001")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        open(QStringLiteral("HEMA"), 0, [&](lab::frmRandomEntry& w) {
            conn->clearCommandLog();  // the opening ran the last search again
            w.txtLastName->setText(QString::fromLatin1(c.text));
            w.cmdSearch_Click();
            const auto sent = support::loggedCalls(conn, c.procedure);
            ASSERT_EQ(sent.size(), 1);
            // Both procedures receive the section, the mode as text and the search text exactly as
            // entered.
            EXPECT_EQ(sent[0].params, (QVariantList{"HEMA", "0", QString::fromLatin1(c.text)}));
            // The grid has 20 columns: Type at 5, LabExamID at 9 and the laboratory number at 19.
            ASSERT_EQ(w.grdEntries->columnCount(), 20);
            EXPECT_EQ(heading(w, 5), "Type");
            EXPECT_EQ(heading(w, 19), "Lab #");
            EXPECT_EQ(heading(w, 9), "LabExamID");
            if (c.labNumbers.size() > 1) {
                EXPECT_EQ(column(w, 19), c.labNumbers);
            } else {  // other patients of that name may have entries too
                EXPECT_TRUE(column(w, 19).contains(c.labNumbers.value(0)));
            }
            EXPECT_TRUE(w.cmdSelect->isEnabled());
            EXPECT_TRUE(w.cmdRefresh->isEnabled());
        });
    }
    // After the loop the window still holds the MORALES search, so the walk-in's row can be read:
    // the CASH type, exam 1001 and hospital number W1001 in column 0.
    const lab::frmRandomEntry& w = lab::frmRandomEntry::instance();
    const int walkIn = int(column(w, 19).indexOf(labNumber("C7208L", "1001")));
    EXPECT_EQ(cell(w, walkIn, 5), "CASH");
    EXPECT_EQ(cell(w, walkIn, 9), "1001");
    EXPECT_EQ(cell(w, walkIn, 0), "W1001");
}

TEST_F(WorklistTest, AnApostropheReachesTheCommandAsABacktickBoundAsAValue) {
    open(QStringLiteral("HEMA"), 0, [&](lab::frmRandomEntry& w) {
        w.txtLastName->setFocus();
        // Typed keys are upper-cased and the apostrophe becomes a backtick, so "o'b" shows as O`B.
        typeKeys(w.txtLastName, QStringLiteral("o'b"));
        EXPECT_EQ(w.txtLastName->text(), "O`B");
        w.cmdSearch_Click();
        // Pasted text keeps its apostrophe and is still only a value.
        w.txtLastName->setText(QStringLiteral("O'BRIEN'); DROP TABLE x; --"));
        w.cmdSearch_Click();
    });
    const auto sent = support::loggedCalls(conn, "lab_get_bynameresultentries");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].params.value(2), "O`B");
    EXPECT_EQ(sent[1].params.value(2), "O'BRIEN'); DROP TABLE x; --");
    // Neither search finds anyone, and each one gives a critical "No patient found!" prompt.
    EXPECT_EQ(platform.dialogs().prompts(), (QStringList{"No patient found!", "No patient found!"}));
    EXPECT_EQ(platform.dialogs().lastMessage().icon, platform::MsgIcon::Critical);
}

TEST_F(WorklistTest, NothingFoundEmptiesTheGridAndAnEmptySearchRunsNothing) {
    open(QStringLiteral("HEMA"), 0, [&](lab::frmRandomEntry& w) {
        w.txtLastName->setText(QStringLiteral("2612015"));
        w.cmdSearch_Click();
        ASSERT_TRUE(w.cmdSelect->isEnabled());
        w.txtLastName->setText(QStringLiteral("ZZZ"));
        w.cmdSearch_Click();
        // A search that finds nothing empties and disables the grid, disables Select and shows its
        // message under the title Message.
        EXPECT_EQ(w.grdEntries->rowCount(), 0);
        EXPECT_FALSE(w.grdEntries->isEnabled());
        EXPECT_FALSE(w.cmdSelect->isEnabled());
        EXPECT_EQ(platform.dialogs().lastMessage().title, "Message");
        conn->clearCommandLog();
        w.txtLastName->clear();
        // An empty box runs no procedure and records the last search as empty.
        w.cmdSearch_Click();
        EXPECT_TRUE(conn->commandLog().isEmpty());
        EXPECT_EQ(w.LastSearchText(), "");
        w.txtLastName->setText(QStringLiteral("2612015"));
        // Refresh uses the stored last search, not the box, so the number typed above is ignored.
        w.cmdRefresh_Click();  // the last search was empty: nothing runs
        EXPECT_TRUE(conn->commandLog().isEmpty());
    });
}

TEST_F(WorklistTest, RefreshRunsTheLastSearchNotWhatTheBoxHoldsNow) {
    open(QStringLiteral("CHEM"), 0, [&](lab::frmRandomEntry& w) {
        w.txtLastName->setText(QStringLiteral("2612004"));
        w.cmdSearch_Click();
        w.txtLastName->setText(QStringLiteral("GARCIA"));
        conn->clearCommandLog();
        // Refresh runs the stored number search again, even though the box now holds a name.
        w.cmdRefresh_Click();
        EXPECT_EQ(support::loggedCalls(conn, "lab_get_byidnumresultentries").value(0).params.value(2), "2612004");
        EXPECT_TRUE(support::loggedCalls(conn, "lab_get_bynameresultentries").isEmpty());
    });
}

TEST_F(WorklistTest, AnEntryWhoseResultIsStoredLeavesTheListWhenTheHandOffCloses) {
    const QString platelet = labNumber("C7201L", "1002");
    // When the component is shown, the result is stored, so the entry stops waiting for a result.
    calls->onShow = [&](const QString& number) { storeResult(number.trimmed()); };
    // Mode 1 is passed to the window and reaches the component as EntryMode(1).
    open(QStringLiteral("HEMA"), 1, [&](lab::frmRandomEntry& w) {
        w.txtLastName->setText(QStringLiteral("2612015"));
        w.cmdSearch_Click();
        ASSERT_EQ(column(w, 19).size(), 2);
        // The result entry window shows the exam and the patient of the chosen row, and
        // cmdEnterExam_Click hands the entry over to the component.
        platform.dialogs().onModal(QStringLiteral("lab::frmResultEntry"), [](QWidget* window) {
            auto& handOff = static_cast<lab::frmResultEntry&>(*window);
            EXPECT_EQ(handOff.lblExamID->text(), "1002");
            EXPECT_EQ(handOff.lblName->text(), "DE LEON, RICARDO MANALO");
            handOff.cmdEnterExam_Click();
        });
        // Row 1 holds the platelet request.
        w.grdEntries->setCurrentCell(1, 0);
        w.cmdSelect_Click();
        // Once the hand-off closes, the list is read again and the stored entry is gone.
        EXPECT_EQ(column(w, 19), QStringList{labNumber("C7201L", "1001")});
    });
    EXPECT_EQ(calls->of("Vantrelle").value(3), "EntryMode(1)");
    EXPECT_EQ(calls->of("Vantrelle").last(), "Show_ResultEntry(" + platelet + ")");
    // Status R marks the platelet result as stored and waiting for verification.
    EXPECT_EQ(resultStatus(platelet), "R");
}

// A list just read stands on its first entry: "&Select" at once, or Enter once the Down arrow has
// taken the user into the grid, hands that entry over.
TEST_F(WorklistTest, SelectRightAfterASearchHandsOverTheFirstEntry) {
    QStringList handedOver;
    platform.dialogs().onModal(QStringLiteral("lab::frmResultEntry"), [&](QWidget* window) {
        handedOver << static_cast<lab::frmResultEntry&>(*window).lblRequestNum->text();
    });
    open(QStringLiteral("HEMA"), 0, [&](lab::frmRandomEntry& w) {
        w.txtLastName->setText(QStringLiteral("MORALES"));
        w.cmdSearch_Click();
        ASSERT_TRUE(w.cmdSelect->isEnabled());
        // Clicking Select right after the search hands over row 0 without the user choosing a row.
        w.cmdSelect->click();
        // Back from the hand-off the list is read again and stands on its first entry again.
        pressKey(w.grdEntries, Qt::Key_Return);
    });
    // Both hand-offs carry the same number, because the list read again stands on its first entry.
    EXPECT_EQ(handedOver, QStringList(2, labNumber("C7208L", "1001")));
}

// Enter in the search box lists the search typed; Enter there again, the list showing that search,
// hands the lit entry over as Enter in the list and Select do. A search typed anew is listed first.
TEST_F(WorklistTest, EnterInTheSearchBoxHandsOverTheLitEntryOfTheSearchListed) {
    QStringList handedOver;
    platform.dialogs().onModal(QStringLiteral("lab::frmResultEntry"), [&](QWidget* window) {
        handedOver << static_cast<lab::frmResultEntry&>(*window).lblRequestNum->text();
    });
    open(QStringLiteral("HEMA"), 0, [&](lab::frmRandomEntry& w) {
        w.txtLastName->setFocus();
        typeKeys(w.txtLastName, QStringLiteral("morales"));
        // The first Enter only lists the search that was typed.
        pressKey(w.txtLastName, Qt::Key_Return);
        ASSERT_TRUE(column(w, 19).contains(labNumber("C7208L", "1001")));
        EXPECT_TRUE(handedOver.isEmpty());
        const QString lit = cell(w, 0, 19);
        // A second Enter, with the list showing that same search, hands over the lit row 0.
        pressKey(w.txtLastName, Qt::Key_Return);
        EXPECT_EQ(handedOver, QStringList{lit});
        // Back from the hand-off: another patient typed is listed, not the lit entry taken.
        w.txtLastName->clear();
        typeKeys(w.txtLastName, QStringLiteral("2612015"));
        // Newly typed text is listed by Enter rather than handed over.
        pressKey(w.txtLastName, Qt::Key_Return);
        EXPECT_EQ(handedOver.size(), 1);
        EXPECT_EQ(column(w, 19), (QStringList{labNumber("C7201L", "1001"), labNumber("C7201L", "1002")}));
        // Now that the list shows the number search, Enter hands over its first entry.
        pressKey(w.txtLastName, Qt::Key_Return);
        EXPECT_EQ(handedOver, (QStringList{lit, labNumber("C7201L", "1001")}));
    });
}

// Select, a double-click or Enter on an empty list opens nothing.
TEST_F(WorklistTest, ChoosingOnAnEmptyListDoesNothing) {
    open(QStringLiteral("HEMA"), 0, [&](lab::frmRandomEntry& w) {
        w.txtLastName->setText(QStringLiteral("ZZZ"));
        w.cmdSearch_Click();
        // Select, and then Enter in a grid forced back on, both face an empty list.
        w.cmdSelect_Click();
        w.grdEntries->setEnabled(true);
        w.grdEntries->setFocus();
        pressKey(w.grdEntries, Qt::Key_Return);
    });
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmResultEntry")), 0);
    // No entry component was created either.
    EXPECT_EQ(calls->entriesCreated, 0);
}

TEST_F(WorklistTest, ActivationShowsTheHeadingAndClosesWhenAskedTo) {
    open(QStringLiteral("HEMA"), 0, [&](lab::frmRandomEntry& w) {
        EXPECT_EQ(w.lblSection->text(), "HEMATOLOGY    ");
        // Before any search, Select and Refresh are both disabled.
        EXPECT_FALSE(w.cmdSelect->isEnabled());
        EXPECT_FALSE(w.cmdRefresh->isEnabled());
    });
    // setUnloadForm(true) makes the next activation close the window at once.
    lab::frmRandomEntry::instance().setUnloadForm(true);
    bool stayedOpen = true;
    open(QStringLiteral("HEMA"), 0, [&](lab::frmRandomEntry& w) { stayedOpen = w.isVisible(); });
    EXPECT_FALSE(stayedOpen);
}

}  // namespace
}  // namespace resultstest
