// The older reagent pair against the stand-in: the quantity of a reagent per exam saved as the
// number its box begins with, and the reagent list below it, where reagents are looked up, added
// under the next code and renamed.
#include "lab/buildfiles/reference/frmBuildLabExamReagents.h"
#include "tests/lab/buildfiles/catalogue/catalogue_fixture.h"
#include "tests/support/menu_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using platform::MsgResult;

namespace {

// Each test gets a new window in a unique_ptr over three reagents: 3 and 4 have no class or
// inventory item, and 7 is tied to exam 2001.
class LabReagentsTest : public cataloguetest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        support::insertRows(conn, "Build_File.tbCoLabReagents", {"ReagentCode", "Reagent", "Classification", "Status", "InvItemID"},
                            {{3, "GLUCOSE REAGENT KIT", QVariant(), 1, QVariant()},
                             {4, "BENEDICT SOLUTION", QVariant(), 0, QVariant()},
                             {7, "CHEMISTRY ANALYZER", "2", 1, "2001"}});
        w = std::make_unique<lab::frmBuildLabExamReagents>();
        support::showAsMenuWindow(*w);
    }
    void pickReagent(const QString& code, const QString& name) {
        // Queues the record the next labSearch look-up answers with; the field names are in small
        // letters.
        labSearch->answers.push_back(sharedtest::record({{"reagentcode", code}, {"reagent", name}}));
    }
    QString storedRow(const QString& exam, const QString& reagent) {
        // Returns "Quantity|Status|UserID|Remarks" of the pair's row, or an empty string when none
        // is stored, the form of Case::stored.
        auto rows = conn->query(QStringLiteral("SELECT Quantity, Status, UserID, Remarks FROM Laboratory..tbLabExamReagent "
                                               "WHERE ExamID = ? AND ReagentCode = ?"),
                                {exam, reagent});
        return rows.eof() ? QString()
                          : QStringList{rows.text(0), rows.text(1), rows.text(2), rows.text(3)}.join(u'|');
    }
    std::unique_ptr<lab::frmBuildLabExamReagents> w;
};

TEST_F(LabReagentsTest, TheQuantityPerExamIsTheNumberItsBoxBeginsWith) {
    struct Case {
        const char* typed;
        bool active;
        const char* stored;  // Quantity|Status|UserID|Remarks
        const char* sent;    // the quantity argument
    };
    // Worked cases: "12 tablets" stores 12, the blank in "1 0" is dropped to give 10, "" and "ml"
    // store 0, and a 16-digit number is sent whole without an exponent.
    const Case cases[] = {
        {"2.5", true, "2.5|A|MT01|", "2.5"},
        {"12 tablets", false, "12|I|MT01|", "12"},
        {"1 0", true, "10|A|MT01|", "10"},
        {"", true, "0|A|MT01|", "0"},
        {"ml", true, "0|A|MT01|", "0"},
        {"1000000000000000", true, "1000000000000000|A|MT01|", "1000000000000000"},  // no exponent
    };
    for (const Case& c : cases) {
        // The queued exam answers the look-up, so the typed "fbs" is replaced by the found code
        // 2001 and its name.
        pickExam("2001", "FASTING BLOOD SUGAR");
        w->txtExamID->setText("fbs");
        cataloguetest::pressKey(w->txtExamID, Qt::Key_Return);
        EXPECT_EQ(w->txtExamID->text(), "2001");
        EXPECT_EQ(w->txtExam->text(), "FASTING BLOOD SUGAR");
        EXPECT_TRUE(w->cmdEdit->isEnabled());
        pickReagent("3", "GLUCOSE REAGENT KIT");
        w->txtReagentID->setText("GLU");
        cataloguetest::pressKey(w->txtReagentID, Qt::Key_Return);
        EXPECT_EQ(labSearch->calls.back().kind, 8);
        EXPECT_EQ(labSearch->calls.back().filter, "");
        EXPECT_EQ(w->txtReagentID->text(), "3");
        EXPECT_EQ(w->txtReagent->text(), "GLUCOSE REAGENT KIT");
        EXPECT_EQ(w->txtReagentDesc->text(), "GLUCOSE REAGENT KIT");
        // Edit enables Save for the exam and reagent found above.
        w->cmdEdit->click();
        ASSERT_TRUE(w->cmdSave->isEnabled());
        w->txtReagentExamQty->setText(c.typed);
        w->chkStatus->setChecked(c.active);
        // Every pass saves the same exam and reagent, so the changing expectations hold only if a
        // save replaces the pair's row.
        w->cmdSave->click();
        EXPECT_EQ(storedRow("2001", "3"), c.stored) << c.typed;
        // The arguments are exam, reagent, quantity text, status letter, user and an empty remark;
        // MT01 is the fixture's user.
        EXPECT_EQ(support::loggedCalls(conn, "Lab_SaveExamReagent").last().params,
                  QVariantList({"2001", "3", c.sent, c.active ? "A" : "I", "MT01", ""}))
            << c.typed;
        EXPECT_TRUE(w->cmdSave->isEnabled()) << "the button stays enabled";
    }
    EXPECT_TRUE(dialogs().prompts().isEmpty()) << "a save shows no message";

    // A look-up that finds nothing changes nothing and says nothing; with no exam nothing is saved.
    w->close();
    support::showAsMenuWindow(*w);
    // Nothing is queued for this look-up, so it finds no exam; the name stays empty and Edit stays
    // disabled.
    w->txtExamID->setText("NOPE");
    cataloguetest::pressKey(w->txtExamID, Qt::Key_Return);
    EXPECT_EQ(w->txtExam->text(), "");
    EXPECT_FALSE(w->cmdEdit->isEnabled());
    pickReagent("4", "BENEDICT SOLUTION");
    cataloguetest::pressKey(w->txtReagentID, Qt::Key_Return);
    EXPECT_EQ(w->txtReagentID->text(), "4");
    w->cmdEdit->click();
    // The exam code is cleared after Edit, so Save has no exam and stores nothing for reagent 4.
    w->txtExamID->clear();
    w->cmdSave->click();
    ASSERT_FALSE(dialogs().prompts().isEmpty());
    EXPECT_EQ(dialogs().prompts().last(), "Look up the exam and the reagent first.");
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabExamReagent", "ReagentCode = '4'"), 0);
}

TEST_F(LabReagentsTest, TheReagentListAddsRenamesAndShowsTheStoredStatus) {
    // The exam window's height before the list opens, used below to show that it grows and later
    // to place the list.
    ASSERT_EQ(w->heightTwips(), 2925);
    const int collapsed = w->height();
    bool ran = false;
    // Registered before CmdAdd is clicked further down; the list opens modally and this lambda
    // runs while it is shown.
    dialogs().onModal("lab::frmBuildLabReagents", [&](QWidget* shown) {
        ran = true;
        auto* list = static_cast<lab::frmBuildLabReagents*>(shown);
        EXPECT_EQ(w->heightTwips(), 8040);
        EXPECT_GE(w->height() - collapsed, list->height()) << "the exam window grows to make room under the list";
        EXPECT_GE(list->y(), w->y() + collapsed) << "the list sits below the exam window's boxes";
        ASSERT_EQ(list->grdFormats->rowCount(), 3);
        EXPECT_EQ(list->grdFormats->columnCount(), 6);
        EXPECT_TRUE(list->grdFormats->isColumnHidden(2));
        EXPECT_TRUE(list->grdFormats->isColumnHidden(3));
        // The first row is shown at once.
        EXPECT_EQ(list->txtReagentID->text(), "3");
        EXPECT_EQ(list->txtReagentDesc->text(), "GLUCOSE REAGENT KIT");
        EXPECT_TRUE(list->chkStatus->isChecked());
        EXPECT_TRUE(list->txtReagentDesc->isReadOnly());
        EXPECT_FALSE(list->cmdEdit->isEnabled());
        EXPECT_FALSE(list->cmdSave->isEnabled());
        // Row 1 is code 4, seeded with status 0, and grdFormats_Click loads the chosen row into
        // the boxes.
        list->grdFormats->setCurrentCell(1, 0);
        list->grdFormats_Click();
        EXPECT_FALSE(list->chkStatus->isChecked()) << "a stored false status";

        // A found reagent shows its stored status whatever the box showed; Active is then locked.
        list->chkStatus->setChecked(true);
        pickReagent("4", "BENEDICT SOLUTION");
        list->txtReagentID->setText("BEN");
        cataloguetest::pressKey(list->txtReagentID, Qt::Key_Return);
        EXPECT_FALSE(list->chkStatus->isChecked());
        EXPECT_FALSE(list->chkStatus->isEnabled());
        EXPECT_TRUE(list->cmdEdit->isEnabled());
        list->cmdEdit->click();
        EXPECT_FALSE(list->txtReagentDesc->isReadOnly());
        list->txtReagentDesc->clear();
        list->txtReagentDesc->setFocus();
        // typeText sends keys one by one, and typed letters turn to capitals; the paste below
        // shows that pasted text does not.
        cataloguetest::typeText(list->txtReagentDesc, "benedict's qual");
        EXPECT_EQ(list->txtReagentDesc->text(), "BENEDICT'S QUAL") << "typed letters turn upper case";
        // Yes to the save question, then OK to the success message.
        dialogs().answer({MsgResult::Yes, MsgResult::OK});
        cataloguetest::pressKey(list->txtReagentDesc, Qt::Key_Return);
        EXPECT_EQ(dialogs().prompts().last(), "Reagent succesfully Save!");
        // The stored status stays 0 as found, and the apostrophe is doubled in the condition's SQL
        // literal.
        EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabReagents",
                                    "ReagentCode = 4 AND Reagent = 'BENEDICT''S QUAL' AND Status = 0 AND UserID = 'MT01'"),
                  1);
        EXPECT_EQ(list->txtReagentID->text(), "");
        EXPECT_EQ(list->txtReagentDesc->text(), "");

        // Not found: added after the question under the next code, with Active ticked though locked.
        list->txtReagentID->setText("DRABKIN");
        dialogs().answer(MsgResult::Yes);
        cataloguetest::pressKey(list->txtReagentID, Qt::Key_Return);
        EXPECT_EQ(dialogs().messages().back().prompt, "Do you want to add a new reagent?");
        EXPECT_EQ(dialogs().messages().back().title, "Confirmation");
        EXPECT_EQ(list->txtReagentID->text(), "");
        EXPECT_TRUE(list->chkStatus->isChecked());
        EXPECT_FALSE(list->chkStatus->isEnabled()) << "locked since the first look-up";
        EXPECT_TRUE(list->cmdSave->isEnabled());
        QApplication::clipboard()->setText(QStringLiteral("Drabkin solution"));
        list->txtReagentDesc->paste();
        EXPECT_EQ(list->txtReagentDesc->text(), "Drabkin solution") << "a pasted text keeps its case";
        dialogs().answer({MsgResult::Yes, MsgResult::OK});
        list->cmdSave->click();
        // An empty code is sent for a new reagent. The row is stored under 8, the highest seeded
        // code 7 plus 1.
        EXPECT_EQ(support::loggedCalls(conn, "Lab_SaveReagent").last().params,
                  QVariantList({"", "Drabkin solution", "1", "MT01"}));
        EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabReagents", "ReagentCode = 8 AND Reagent = 'Drabkin solution' AND Status = 1"),
                  1);
        EXPECT_EQ(list->grdFormats->rowCount(), 4) << "the list is read again";

        // No to the question still empties the boxes and reads the list again; nothing is saved.
        list->grdFormats->setCurrentCell(0, 0);
        list->grdFormats_Click();
        list->cmdEdit->click();
        list->txtReagentDesc->setText("RENAMED");
        // The count of saves is taken before the save that gets No, to show that No sends nothing.
        const int saves = int(support::loggedCalls(conn, "Lab_SaveReagent").size());
        dialogs().answer(MsgResult::No);
        list->cmdSave->click();
        EXPECT_EQ(int(support::loggedCalls(conn, "Lab_SaveReagent").size()), saves);
        EXPECT_EQ(list->txtReagentDesc->text(), "");

        // Enter on an empty description saves nothing and says so.
        list->txtReagentDesc->clear();
        cataloguetest::pressKey(list->txtReagentDesc, Qt::Key_Return);
        EXPECT_EQ(dialogs().prompts().last(), "No Item to be Saved!");

        list->cmdExit->click();
    });
    // Opens the list modally; the lambda above runs before this click returns.
    w->CmdAdd->click();
    EXPECT_TRUE(ran);
    // After Exit the exam window takes this height, not the one it had before the list opened.
    EXPECT_EQ(w->heightTwips(), 3705) << "Close sets the exam window's height";

    // Opened again, the list starts over with Active unlocked.
    dialogs().onModal("lab::frmBuildLabReagents", [&](QWidget* shown) {
        auto* list = static_cast<lab::frmBuildLabReagents*>(shown);
        EXPECT_TRUE(list->chkStatus->isEnabled());
        EXPECT_FALSE(list->cmdEdit->isEnabled());
        EXPECT_TRUE(list->txtReagentDesc->isReadOnly());
        list->cmdExit->click();
    });
    w->CmdAdd->click();
}

}  // namespace
