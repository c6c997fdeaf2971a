// The antibiotics and bacteria build files against the stand-in: rows shown, edited and saved back,
// new rows under the next code, refused duplicates and a failure at each command of a save.
#include "lab/buildfiles/reference/frmBuildAntibiotic.h"
#include "tests/lab/buildfiles/catalogue/catalogue_fixture.h"
#include "tests/support/menu_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <memory>

using platform::MsgResult;

namespace {

// Runs each microbe build-file test once for the antibiotics window and once for the bacteria
// window, each described by a Window entry: its table, audit-line prefix, duplicate-refusal title,
// whether it has a disc potency, and a factory. MicrobeTest seeds codes 1 and 2 into the entry's
// table, builds a fresh window through the factory, passes it to granted and shows it as a menu
// window. It also counts the stored rows that match a filter. Before each save an OK answer is
// queued with dialogs().answer, and the test then reads the last message shown.
struct Window {
    const char* name;
    // Schema-qualified table the window reads and writes; seeding, row counts and the DELETE
    // cleanups all go to it.
    const char* table;
    // Prefix of the audit line, with the row's code appended: a save of antibiotics code 2 is
    // counted as "BUILD ANTIBIOTIC " + "2".
    const char* audit;
    // Title of the message with which Add refuses a description that is already stored.
    const char* exists;
    // True only for antibiotics: that table has DiskPotency and the window has txtDiscPotency,
    // which moves the first hidden grid column from 3 to 4.
    bool potency;
    // Called by open for every window a test shows, so a closed window can be replaced by a new
    // one.
    std::function<std::unique_ptr<lab::MicrobeListWindow>()> make;
};

// Built once on first call; each test walks this list in order, antibiotics first.
const std::vector<Window>& windows() {
    static const std::vector<Window> all = {
        {"antibiotics", "Build_File.tbCoAntibiotic", "BUILD ANTIBIOTIC ", "Antibiotic Exists", true,
         [] { return std::make_unique<lab::frmBuildAntibiotic>(); }},
        {"bacteria", "Build_File.tbCoBacteria", "BUILD Bacteria ", "Bacteria Exists", false,
         [] { return std::make_unique<lab::frmBuildBacteria>(); }},
    };
    return all;
}

class MicrobeTest : public cataloguetest::CatalogueTest {
protected:
    // Both tables get the same two rows: code 1 is active with both gram flags set, and code 2 is
    // inactive and gram-negative only. Only the antibiotics rows carry a potency.
    void seed(const Window& k) {
        if (k.potency)
            support::insertRows(conn, k.table, {"Code", "Description", "DiskPotency", "Status", "GramPositive", "GramNegative"},
                                {{1, "AMPICILLIN", "10 ug", "A", "1", "1"}, {2, "CEFTRIAXONE", "30 ug", "I", "0", "1"}});
        else
            support::insertRows(conn, k.table, {"Code", "Description", "Status", "GramPositive", "GramNegative"},
                                {{1, "AMPICILLIN", "A", "1", "1"}, {2, "CEFTRIAXONE", "I", "0", "1"}});
    }
    // The caller owns the returned window; it is passed to granted before it is shown.
    std::unique_ptr<lab::MicrobeListWindow> open(const Window& k) {
        auto w = k.make();
        granted(w.get());
        support::showAsMenuWindow(*w);
        return w;
    }
    // Counts rows of the entry's table that match where, binding params to its placeholders in
    // order.
    int rows(const Window& k, const QString& where, const QVariantList& params = {}) {
        return support::rowCount(conn, k.table, where, params);
    }
};

TEST_F(MicrobeTest, ARowShownEditedAndSavedComesBackAsTyped) {
    for (const Window& k : windows()) {
        seed(k);
        auto w = open(k);
        // The two seeded rows must be listed, or the row indexes used below mean nothing.
        ASSERT_EQ(w->grdFormats->rowCount(), 2) << k.name;
        EXPECT_EQ(w->txtCode->text(), "1") << "the first row is shown on opening";
        // Choosing the second row loads CEFTRIAXONE: its Status "I" leaves the status box clear,
        // and GramPositive "0" with GramNegative "1" set the gram boxes.
        w->grdFormats->setCurrentCell(1, 1);
        EXPECT_EQ(w->txtDescription->text(), "CEFTRIAXONE") << k.name;
        EXPECT_FALSE(w->chkStatus->isChecked());
        EXPECT_FALSE(w->chkPositive->isChecked());
        EXPECT_TRUE(w->chkNegative->isChecked());
        if (k.potency) {
            EXPECT_EQ(w->txtDiscPotency->text(), "30 ug");
        }
        // Only code, name and status (and the antibiotics' potency) are seen in the grid.
        EXPECT_TRUE(w->grdFormats->isColumnHidden(k.potency ? 4 : 3)) << k.name;

        w->cmdEdit->click();
        EXPECT_TRUE(w->fraInfo->isEnabled());
        EXPECT_TRUE(w->txtCode->isReadOnly());
        w->txtDescription->setText("AMPICILLIN");  // an edit runs no duplicate check
        w->chkStatus->setChecked(true);
        w->chkPositive->setChecked(true);
        w->chkNegative->setChecked(false);
        // The trailing apostrophe would break a statement built by splicing text, so the row is
        // found again below through a bound parameter.
        if (k.potency) w->txtDiscPotency->setText("10 ug'");
        dialogs().answer(MsgResult::OK);
        w->cmdSave->click();
        EXPECT_EQ(dialogs().lastMessage().prompt, "Data successfully saved!") << k.name;
        // A checked status box is stored as 'A' and a cleared gram box as '0'; the row keeps code
        // 2 because the code box is read-only during an edit.
        EXPECT_EQ(rows(k, "Code = 2 AND Description = 'AMPICILLIN' AND Status = 'A' AND GramPositive = '1' AND "
                          "GramNegative = '0'"),
                  1)
            << k.name;
        if (k.potency) {
            EXPECT_EQ(rows(k, "DiskPotency = ?", {"10 ug'"}), 1) << "typed values are bound";
        }
        // Each save leaves exactly one audit line carrying the edited code.
        EXPECT_EQ(auditLines(QString(k.audit) + "2"), 1) << k.name;
        // After a save the window is back in browse, with Save hidden and Add shown.
        EXPECT_FALSE(w->cmdSave->isVisible());
        EXPECT_TRUE(w->cmdAdd->isVisible());
    }
}

TEST_F(MicrobeTest, AddProposesTheNextCodeKeepsItOnARowClickAndRefusesADuplicateWithoutAnAuditLine) {
    for (const Window& k : windows()) {
        auto w = open(k);
        // Nothing is seeded yet, so the list opens empty.
        EXPECT_EQ(w->grdFormats->rowCount(), 0) << k.name;
        EXPECT_FALSE(w->chkStatus->isChecked());
        w->cmdAdd->click();
        EXPECT_EQ(w->txtCode->text(), "1") << "an empty table starts at 1, " << k.name;
        // Closed before seeding so the next window reads the two rows when it opens.
        w->close();

        seed(k);
        w = open(k);
        w->cmdAdd->click();
        // The highest stored code is 2, so Add proposes 2 + 1 = 3.
        EXPECT_EQ(w->txtCode->text(), "3") << k.name;
        EXPECT_TRUE(w->chkStatus->isChecked());
        EXPECT_TRUE(w->chkPositive->isChecked()) << "the gram flags stay as the last row left them";
        // The clicked row's description is loaded, which makes the new row a duplicate of code 2's
        // CEFTRIAXONE.
        w->grdFormats->setCurrentCell(1, 0);
        EXPECT_EQ(w->txtCode->text(), "3") << "a clicked row's code never replaces the new one, " << k.name;
        EXPECT_EQ(w->txtDescription->text(), "CEFTRIAXONE");
        dialogs().answer(MsgResult::OK);
        w->cmdSave->click();
        EXPECT_EQ(dialogs().lastMessage().title, k.exists) << k.name;
        EXPECT_EQ(rows(k, "Description = 'CEFTRIAXONE'"), 1) << "the stored row is untouched, " << k.name;
        EXPECT_EQ(auditLines(QString(k.audit) + "3"), 0) << "a refusal writes no audit line, " << k.name;
        EXPECT_FALSE(w->cmdSave->isVisible()) << "a refusal leaves add mode";

        // Nothing was stored under 3, so Add proposes it again.
        w->cmdAdd->click();
        EXPECT_EQ(w->txtCode->text(), "3");
        w->txtDescription->setText("MEROPENEM");
        dialogs().answer(MsgResult::OK);
        w->cmdSave->click();
        EXPECT_EQ(rows(k, "Code = 3 AND Description = 'MEROPENEM' AND Status = 'A'"), 1) << k.name;
        EXPECT_EQ(w->grdFormats->rowCount(), 3);
        w->close();
        // Emptied after the window is closed, leaving the table as empty as it was at the start of
        // the test.
        conn->execNative("DELETE FROM " + QString(k.table));
    }
}

TEST_F(MicrobeTest, AfterASaveOrARefusalTheFieldsStillShowWhatWasSaved) {
    // The list is read again after every save; the fields keep the values of the save and never
    // take the first row's (which an edit of the new code would then write under it).
    struct Case {
        const char* name;
        bool add;
        const char* description;
        const char* code;  // shown after the save
    };
    // Run in order on one window: the edit renames code 2 to CEFTRIAXONE SODIUM and the first add
    // stores MEROPENEM as 3. The second add is proposed 4 but refused, because the first case
    // stored that description.
    const Case cases[] = {
        {"an edit of the second row", false, "CEFTRIAXONE SODIUM", "2"},
        {"a new one", true, "MEROPENEM", "3"},
        {"a refused duplicate", true, "CEFTRIAXONE SODIUM", "4"},
    };
    for (const Window& k : windows()) {
        seed(k);
        auto w = open(k);
        for (const Case& c : cases) {
            if (c.add) w->cmdAdd->click();
            else {
                w->grdFormats->setCurrentCell(1, 0);
                w->cmdEdit->click();
            }
            w->txtDescription->setText(c.description);
            // The first row is gram-positive, so a box still clear after the save shows the fields
            // were not refilled from that row.
            w->chkPositive->setChecked(false);
            dialogs().answer(MsgResult::OK);
            w->cmdSave->click();
            EXPECT_EQ(w->txtCode->text(), c.code) << k.name << ", " << c.name;
            EXPECT_EQ(w->txtDescription->text(), c.description) << k.name << ", " << c.name;
            EXPECT_FALSE(w->chkPositive->isChecked()) << k.name << ", " << c.name;
            EXPECT_FALSE(w->cmdSave->isVisible()) << k.name << ", " << c.name;
        }
        // Opened again on an empty list: nothing of the last opening is shown.
        w->close();
        // Rows are deleted while the window is closed, so showing the same window again reads an
        // empty list.
        conn->execNative("DELETE FROM " + QString(k.table));
        support::showAsMenuWindow(*w);
        EXPECT_TRUE(w->txtCode->text().isEmpty()) << k.name;
        EXPECT_TRUE(w->txtDescription->text().isEmpty()) << k.name;
        if (k.potency) {
            EXPECT_TRUE(w->txtDiscPotency->text().isEmpty());
        }
        EXPECT_FALSE(w->fraInfo->isEnabled()) << k.name;
        w->close();
    }
}

TEST_F(MicrobeTest, AFailureAtAnyCommandOfASaveStoresNothingAndKeepsTheTypedValues) {
    for (const Window& k : windows()) {
        seed(k);
        auto w = open(k);
        // Adding: the duplicate check, begin, save, audit line, commit. Editing: the same without the check.
        for (const bool adding : {true, false}) {
            // n picks the failing command: adding runs five commands and editing four, as listed
            // above.
            for (int n = 1; n <= (adding ? 5 : 4); ++n) {
                if (adding) w->cmdAdd->click();
                else {
                    // Editing picks the first row, code 1, which the reopened window has just
                    // read.
                    w->grdFormats->setCurrentCell(0, 0);
                    w->cmdEdit->click();
                }
                // Read before the save, so the audit count looks for the code the save would have
                // written.
                const QString code = w->txtCode->text();
                w->txtDescription->setText("LINEZOLID");
                conn->failCommand(n, "deadlock");
                dialogs().answer(MsgResult::OK);
                w->cmdSave->click();
                // The audit line is the fourth command when adding and the third when editing,
                // since an edit skips the duplicate check.
                if (n == (adding ? 4 : 3)) {
                    // The audit line's failure is said as its own, not in the window's words.
                    EXPECT_EQ(dialogs().lastMessage().prompt, cataloguetest::auditLineFailed(cataloguetest::kDatabaseBusy))
                        << k.name << adding;
                } else {
                    EXPECT_EQ(dialogs().lastMessage().prompt, "Data was not saved! Error: [deadlock]") << k.name << adding << n;
                    EXPECT_EQ(dialogs().lastMessage().title, "Save_Entries of Result Entry Class") << k.name << adding << n;
                }
                // Whichever command fails, no LINEZOLID row is stored and no audit line is left
                // for the code.
                EXPECT_EQ(rows(k, "Description = 'LINEZOLID'"), 0) << k.name << adding << n;
                EXPECT_EQ(auditLines(QString(k.audit) + code), 0) << k.name << adding << n;
                EXPECT_EQ(w->txtDescription->text(), "LINEZOLID");
                if (n > 1) {
                    EXPECT_TRUE(w->cmdSave->isVisible()) << "still in its mode, " << k.name << n;
                }
                // Reopened so that each failure starts from browse with a freshly read list.
                w->close();
                w = open(k);
            }
        }
    }
}

}  // namespace
