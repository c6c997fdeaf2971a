// The machines and reagents per exam against the stand-in: an exam's machines listed (or those of
// no exam), a machine's inventory items loaded, edited and saved whole, machines added and
// changed, the machine look-up, and a failure at each command of the item save.
#include "lab/buildfiles/reference/frmBuildReagents.h"
#include "tests/lab/buildfiles/catalogue/catalogue_fixture.h"
#include "tests/support/menu_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using platform::MsgResult;

namespace {

// The supplies list answers with the queued codes; empty: nothing chosen.
class ScriptedSuppliesList : public platform::SuppliesList {
public:
    // Codes handed out front first, one per ShowList call.
    std::deque<QString> answers;
    QStringList shown;  // "title|drugs|text|flag|code" of every list shown
    QString title;
    bool drugs = true;
    bool InitConnection(std::shared_ptr<platform::Connection>) override { return true; }
    void setListTitle(const QString& t) override { title = t; }
    void setDrugsORCSR(bool d) override { drugs = d; }
    // Records the title, the drugs flag, the text, the flag and the code of each call, then
    // returns the next queued code, or an empty string meaning nothing was chosen.
    QString ShowList(const QString& text, bool flag, const QString& code) override {
        shown << QStringLiteral("%1|%2|%3|%4|%5").arg(title).arg(drugs).arg(text).arg(flag).arg(code);
        if (answers.empty()) return {};
        const QString a = answers.front();
        answers.pop_front();
        return a;
    }
};

// The supply record over the test's inventory items.
class TableDrugItem : public platform::DrugItem {
public:
    std::shared_ptr<platform::Connection> conn;
    QStringList asked;
    // Looks the item up in the test's inventory table and records "item|code" in `asked`. It sets
    // DrugName to the item's name, or to empty when no row matches, and returns whether one was
    // found.
    bool SearchDrug(const QString& itemCode, const QString& code) override {
        asked << itemCode + QLatin1Char('|') + code;
        const auto rows = conn->query(QStringLiteral("SELECT ItemName FROM Inventory..tbInvItem WHERE ItemID = ?"), {itemCode});
        DrugName = rows.eof() ? QString() : rows.text(QStringLiteral("ItemName"));
        return !rows.eof();
    }
};
// Hands out the table-backed drug item through Drug(); InitConnect accepts any connection.
class TableSupplyRecord : public platform::SupplyRecord {
public:
    TableDrugItem drug;
    bool InitConnect(std::shared_ptr<platform::Connection>) override { return true; }
    platform::DrugItem& Drug() override { return drug; }
};

class MachineReagentsTest : public cataloguetest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // Machines are rows of the reagent table whose InvItemID holds an exam: 1 and 2 belong to
        // exam 1001 and 7 to 2001, while 5 has an empty exam and 9 has none.
        support::insertRows(conn, "Build_File.tbCoLabReagents", {"ReagentCode", "Reagent", "Classification", "Status", "InvItemID"},
                            {{1, "HEMATOLOGY ANALYZER", "2", 1, "1001"},
                             {2, "BACK-UP ANALYZER", "1", 1, "1001"},
                             {5, "MICROSCOPY", "0", 1, ""},
                             {7, "CHEMISTRY ANALYZER", "2", 1, "2001"},
                             {9, "GLUCOSE KIT", QVariant(), 1, QVariant()}});
        support::insertRows(conn, "Inventory.tbInvSupplier", {"SupplierID", "SupplierName"},
                            {{"S001", "MERIDIAN"}, {"S002", "LUZON TRADING"}});
        support::insertRows(conn, "Inventory.tbInvItem", {"ItemID", "ItemName", "Unit", "SupplierID"},
                            {{"50201", "CBC DILUENT", "GAL", "S002"},
                             {"50203", "EDTA TUBE", "PC", "S001"},
                             {"50101", "GLUCOSE REAGENT", "KIT", "S001"}});
        // Machine 1 of exam 1001 has two items and machine 7 of exam 2001 has one, all by ADMIN,
        // so a save shows up as the user changing to MT01.
        support::insertRows(conn, "Laboratory.tbLabInvReagentPerExam",
                            {"ExamID", "MachineCode", "ItemID", "Quantity", "UserID", "Active", "Wastage"},
                            {{"1001", "1", "50201", 0.03, "ADMIN", 1, "0.5L DAILY"},
                             {"1001", "1", "50203", 1, "ADMIN", 1, ""},
                             {"2001", "7", "50101", 1, "ADMIN", 1, ""}});
        list = std::make_shared<ScriptedSuppliesList>();
        record = std::make_shared<TableSupplyRecord>();
        record->drug.conn = conn;
        // The globals are replaced before the window is built, so that it uses the scripted list
        // and record.
        lab::G().gobjListDrugs = list;
        lab::G().gobjDrug = record;
        w = std::make_unique<lab::frmBuildReagents>();
        granted(w.get());
        support::showAsMenuWindow(*w);
    }
    // Enter in the exam box; the look-up finds the exam, or nothing when `name` is empty.
    void lookUp(const QString& code, const QString& name = QStringLiteral("AN EXAM")) {
        if (!name.isEmpty()) pickExam(code, name);
        w->txtExamID->setText(code);
        cataloguetest::pressKey(w->txtExamID, Qt::Key_Return);
    }
    // Row 0 of the item grid is the header row, as the "Wastage" title at column 7 shows.
    QString cell(int row, int col) { return w->grdReagent->Get_CellText(row, col); }
    // Columns 1 to 7 in order: item, name, unit, quantity, supplier code, supplier name, wastage.
    QStringList row(int r) {
        QStringList cells;
        for (int c = 1; c <= 7; ++c) cells << cell(r, c);
        return cells;
    }
    // Types into a cell of the item grid and presses Enter there.
    void typeCell(int r, int c, const QString& text, bool enter = false) {
        // The text is set in the cell rather than typed; Enter, when asked for, makes the window
        // look up the row's item.
        w->grdReagent->setRow(r);
        w->grdReagent->setCol(c);
        w->grdReagent->setCellText(r, c, text);
        if (enter) cataloguetest::pressKey(w->grdReagent->widget(), Qt::Key_Return);
    }
    // The stored items of a machine: "item|quantity|active|wastage|user" in saved order.
    QStringList stored(const QString& exam, const QString& machine) {
        QStringList out;
        // Ordered by LineID, so the list follows the order in which the rows were saved.
        auto rows = conn->query(
            QStringLiteral("SELECT ItemID, Quantity, Active, Wastage, UserID FROM Laboratory..tbLabInvReagentPerExam "
                           "WHERE ExamID = ? AND MachineCode = ? ORDER BY LineID"),
            {exam, machine});
        for (; !rows.eof(); rows.moveNext())
            out << QStringList{rows.text(0), rows.text(1), rows.text(2), rows.text(3), rows.text(4)}.join(u'|');
        return out;
    }
    std::shared_ptr<ScriptedSuppliesList> list;
    std::shared_ptr<TableSupplyRecord> record;
    std::unique_ptr<lab::frmBuildReagents> w;
};

TEST_F(MachineReagentsTest, OpensWithNothingReadAndListsTheExamsMachinesWithTheirItems) {
    EXPECT_FALSE(w->fraProfileList->isEnabled());
    EXPECT_FALSE(w->frmBuildLabProfile->isEnabled());
    EXPECT_FALSE(w->fmeReagents->isEnabled());
    EXPECT_FALSE(w->cmdEdit->isEnabled());
    EXPECT_FALSE(w->cmdSave->isEnabled());
    // An empty grid is a header row and one blank row.
    EXPECT_EQ(w->grdReagent->Rows(), 2);
    EXPECT_EQ(cell(0, 7), "Wastage");

    lookUp("1001", "COMPLETE BLOOD COUNT");
    EXPECT_EQ(w->txtExam->text(), "COMPLETE BLOOD COUNT");
    EXPECT_TRUE(w->cmdEdit->isEnabled());
    EXPECT_TRUE(w->fraProfileList->isEnabled());
    // Machines 1 and 2 both belong to exam 1001, and the first one is loaded with its items.
    ASSERT_EQ(w->grdFormats->rowCount(), 2);
    EXPECT_TRUE(w->grdFormats->isColumnHidden(2)) << "the classification digit is hidden";
    EXPECT_EQ(w->txtID->text(), "1");
    EXPECT_EQ(w->txtMachineDesc->text(), "HEMATOLOGY ANALYZER");
    EXPECT_EQ(w->LblMachine->text(), "HEMATOLOGY ANALYZER");
    // The classification digits map as 2 to "Automated", 1 to "Semi - Auto" (machine 2 below) and
    // 0 to "Manual" (the look-up test).
    EXPECT_EQ(w->cboClassification->currentText(), "Automated");
    EXPECT_TRUE(w->chkActive->isChecked());
    EXPECT_EQ(row(1), QStringList({"50201", "CBC DILUENT", "GAL", "0.03", "S002", "LUZON TRADING", "0.5L DAILY"}));
    EXPECT_EQ(row(2), QStringList({"50203", "EDTA TUBE", "PC", "1", "S001", "MERIDIAN", ""}));

    // A machine without items: the previous machine's items and wastage are gone.
    w->grdFormats->setCurrentCell(1, 0);
    w->grdFormats_Click();
    EXPECT_EQ(w->txtID->text(), "2");
    EXPECT_EQ(w->cboClassification->currentText(), "Semi - Auto");
    for (int r = 1; r < w->grdReagent->Rows(); ++r) EXPECT_EQ(row(r).join(QString()), QString()) << r;
}

TEST_F(MachineReagentsTest, AnExamWithoutMachinesListsTheMachinesOfNoExamSilently) {
    struct Case {
        const char* name;
        const char* typed;
        const char* found;  // the look-up's exam name, or "" when it finds nothing
        QStringList codes;
    } cases[] = {
        {"an exam without machines", "3001", "URINALYSIS", {"5"}},
        {"an id the look-up does not find, with machines", "2001", "", {"7"}},
        {"an id the look-up does not find, without machines", "XYZ", "", {"5"}},
        {"trailing blanks do not count", "1001  ", "", {"1", "2"}},
    };
    for (const Case& c : cases) {
        lookUp(c.typed, c.found);
        EXPECT_EQ(w->txtExamID->text(), c.typed) << "the typed text stays: " << c.name;
        QStringList codes;
        for (int r = 0; r < w->grdFormats->rowCount(); ++r) codes << w->grdFormats->item(r, 0)->text();
        EXPECT_EQ(codes, c.codes) << c.name;
        EXPECT_EQ(w->txtID->text(), c.codes.first()) << c.name;
    }
    EXPECT_TRUE(dialogs().prompts().isEmpty()) << "no message for an exam not found";
}

TEST_F(MachineReagentsTest, ItemEditsRoundTripThroughTheStandIn) {
    struct Case {
        const char* name;
        std::function<void()> edit;
        QStringList expected;  // stored "item|quantity|active|wastage|user" of machine 1
        QStringList messages;  // shown before the save
    };
    const std::vector<Case> cases = {
        {"quantities and wastage as typed: 2.50 is 2.5, empty is 1, the wastage trimmed",
         [&] {
             typeCell(1, 4, "2.50");
             typeCell(2, 4, "");
             typeCell(2, 7, "  BROKEN TUBES ");
         },
         {"50201|2.5|1|0.5L DAILY|MT01", "50203|1|1|BROKEN TUBES|MT01"},
         {}},
        {"F3 on a code removes that item at the save; F3 on a wastage empties only it",
         [&] {
             // F3 on row 1's code column marks that item for removal at the save, while F3 on row
             // 2's wastage empties only that cell.
             w->grdReagent->setRow(1);
             w->grdReagent->setCol(1);
             cataloguetest::pressKey(w->grdReagent->widget(), Qt::Key_F3);
             w->grdReagent->setRow(2);
             w->grdReagent->setCol(7);
             cataloguetest::pressKey(w->grdReagent->widget(), Qt::Key_F3);
             EXPECT_EQ(cell(1, 2), "CBC DILUENT") << "only the current cell is emptied";
         },
         {"50203|1|1||MT01"},
         {}},
        {"a typed number is the item code without the list; the same item twice is kept twice",
         [&] {
             // A number typed in the code column is looked up as an item code; 50203 twice gives
             // two stored rows.
             typeCell(3, 1, "50203", true);
             EXPECT_EQ(cell(3, 2), "EDTA TUBE");
             typeCell(3, 4, "0.5");
         },
         {"50201|0.03|1|0.5L DAILY|MT01", "50203|1|1||MT01", "50203|0.5|1||MT01"},
         {}},
        {"a typed name opens the supplies list; an item not found keeps the row as typed",
         [&] {
             // A text that is not a number opens the supplies list, whose queued answer 50101
             // fills the row.
             list->answers.push_back("50101");
             typeCell(3, 1, "GLUC", true);
             EXPECT_EQ(cell(3, 1), "50101");
             EXPECT_EQ(cell(3, 2), "GLUCOSE REAGENT");
             EXPECT_EQ(list->shown.last(), "Laboratory Reagents|0|GLUC|1|214");
             // 99999 is not found, which shows "Reagent not found." and leaves the name empty. The
             // code is cleared next so the row is not saved, and Active is unticked, so every
             // saved row stores 0.
             typeCell(4, 1, "99999", true);
             EXPECT_EQ(cell(4, 2), "");
             EXPECT_EQ(record->drug.asked.last(), "99999|214");
             typeCell(4, 1, "");
             w->chkActive->setChecked(false);
         },
         {"50201|0.03|0|0.5L DAILY|MT01", "50203|1|0||MT01", "50101|1|0||MT01"},
         {"Reagent not found."}},
        {"an apostrophe in a wastage is stored as typed", [&] { typeCell(2, 7, "1 PER PATIENT'S RECOLLECTION"); },
         {"50201|0.03|1|0.5L DAILY|MT01", "50203|1|1|1 PER PATIENT'S RECOLLECTION|MT01"},
         {}},
    };
    for (const Case& c : cases) {
        // Machine 1's items are reset before each case, so each case starts from the two seeded
        // items.
        conn->execNative(QStringLiteral("DELETE FROM Laboratory.tbLabInvReagentPerExam WHERE MachineCode = '1'"));
        conn->execNative(QStringLiteral(
            "INSERT INTO Laboratory.tbLabInvReagentPerExam (ExamID, MachineCode, ItemID, Quantity, UserID, Active, Wastage) "
            "VALUES ('1001', '1', '50201', 0.03, 'ADMIN', 1, '0.5L DAILY'), ('1001', '1', '50203', 1, 'ADMIN', 1, '')"));
        lookUp("1001");
        w->cmdEdit->click();
        EXPECT_TRUE(w->fmeReagents->isEnabled()) << c.name;
        EXPECT_FALSE(w->fraProfileList->isEnabled()) << "the machine cannot change while its items are edited";
        EXPECT_FALSE(w->frmBuildLabProfile->isEnabled());
        // Only the messages shown during this case's edit are compared.
        const int before = int(dialogs().messages().size());
        c.edit();
        QStringList shown;
        for (size_t i = before; i < dialogs().messages().size(); ++i) shown << dialogs().messages()[i].prompt;
        EXPECT_EQ(shown, c.messages) << c.name;
        w->cmdSave->click();
        EXPECT_EQ(dialogs().messages().back().prompt, "Record Successfully Saved") << c.name;
        EXPECT_EQ(dialogs().messages().back().title, "NOTIFICATION");
        EXPECT_EQ(stored("1001", "1"), c.expected) << c.name;
        // The save replaces the items of exam 1001 and machine 1 only; exam 2001 keeps its ADMIN
        // row.
        EXPECT_EQ(stored("2001", "7"), QStringList({"50101|1|1||ADMIN"})) << "another exam's items are untouched";
        // Reloaded: the list's first machine with its items, the list and frame usable again.
        EXPECT_EQ(w->txtID->text(), "1");
        // After the save the grid is reloaded, starting with the first item expected in storage.
        EXPECT_EQ(cell(1, 1), c.expected.first().section(u'|', 0, 0)) << c.name;
        EXPECT_TRUE(w->fraProfileList->isEnabled());
        EXPECT_TRUE(w->cmdEdit->isEnabled());
        EXPECT_TRUE(w->cmdSave->isEnabled());
    }
    // Every value went bound: the inserts carry the typed texts as parameters.
    const auto inserts = support::loggedCalls(conn, "Lab_Inv_InsertReagent_PerExam");
    ASSERT_FALSE(inserts.isEmpty());
    EXPECT_EQ(inserts.first().params, QVariantList({"1001", "50201", "2.5", "MT01", "1", "1", "0.5L DAILY"}));
}

TEST_F(MachineReagentsTest, F3InACellBeingTypedEmptiesThatCellAndKeepsTheLine) {
    lookUp("1001");
    w->cmdEdit->click();
    // The window is made active and the grid focused so that typed keys open the in-cell editor
    // the test then finds.
    QApplication::setActiveWindow(w.get());
    w->grdReagent->SetFocus();
    w->grdReagent->setRow(1);
    w->grdReagent->setCol(4);
    cataloguetest::typeText(w->grdReagent->widget(), "5");
    auto* editor = w->grdReagent->widget()->findChild<QWidget*>(QStringLiteral("gridEditor"));
    ASSERT_NE(editor, nullptr);
    // F3 is sent to the open editor, not the grid, and empties only the cell being typed.
    cataloguetest::pressKey(editor, Qt::Key_F3);
    EXPECT_EQ(cell(1, 4), "");
    EXPECT_EQ(cell(1, 1), "50201") << "the line stays";
    EXPECT_EQ(cell(2, 1), "50203");
}

TEST_F(MachineReagentsTest, ACellStillBeingTypedWhenSaveIsPressedIsSavedAsTyped) {
    lookUp("1001");
    w->cmdEdit->click();
    QApplication::setActiveWindow(w.get());
    w->grdReagent->SetFocus();
    w->grdReagent->setRow(2);
    w->grdReagent->setCol(4);
    cataloguetest::typeText(w->grdReagent->widget(), "6");
    ASSERT_NE(w->grdReagent->widget()->findChild<QWidget*>(QStringLiteral("gridEditor")), nullptr);
    // Save is pressed while the editor is still open; the stored quantity 6 shows that the typed
    // text is taken first.
    w->cmdSave->click();
    EXPECT_EQ(dialogs().prompts().last(), "Record Successfully Saved");
    EXPECT_EQ(stored("1001", "1"), QStringList({"50201|0.03|1|0.5L DAILY|MT01", "50203|6|1||MT01"}));
}

TEST_F(MachineReagentsTest, AQuantityThatIsNotANumberOrAMissingMachineSavesNothing) {
    lookUp("1001");
    w->cmdEdit->click();
    // "two" is refused before any change: no delete call is logged and both stored items remain.
    typeCell(1, 4, "two");
    w->cmdSave->click();
    EXPECT_EQ(dialogs().prompts().last(), "The quantity of item 50201 is not a number.");
    EXPECT_EQ(stored("1001", "1").size(), 2);
    EXPECT_TRUE(support::loggedCalls(conn, "Lab_Inv_DeleteReagent_PerExam").isEmpty());

    // An exam whose list is empty leaves no machine in the code box: its items are not saved.
    conn->execNative(QStringLiteral("DELETE FROM Build_File.tbCoLabReagents WHERE ReagentCode = 5"));
    lookUp("3001", "URINALYSIS");
    EXPECT_EQ(w->txtID->text(), "");
    w->cmdEdit->click();
    typeCell(1, 1, "50203");
    w->cmdSave->click();
    EXPECT_EQ(dialogs().prompts().last(), "Choose the machine first!");
    EXPECT_TRUE(stored("3001", "").isEmpty());
}

TEST_F(MachineReagentsTest, QuantitiesAreSentAsPlainDecimalsWithoutAnExponent) {
    struct Case {
        const char* typed;
        const char* sent;  // "" when the save is refused
    } cases[] = {
        {"0.00005", "0.00005"},
        {"1000000000000000", "1000000000000000"},
        {" 2.50 ", "2.5"},
        {"", "1"},
        {"inf", ""},
    };
    for (const Case& c : cases) {
        lookUp("1001");
        w->cmdEdit->click();
        typeCell(1, 4, QString::fromLatin1(c.typed));
        const auto before = support::loggedCalls(conn, "Lab_Inv_InsertReagent_PerExam").size();
        w->cmdSave->click();
        const auto inserts = support::loggedCalls(conn, "Lab_Inv_InsertReagent_PerExam");
        if (!*c.sent) {
            EXPECT_EQ(inserts.size(), before) << c.typed;
            EXPECT_EQ(dialogs().prompts().last(), "The quantity of item 50201 is not a number.") << c.typed;
            continue;
        }
        // Machine 1 holds two items, so a save adds two inserts, and row 1's quantity is in the
        // first of them.
        ASSERT_EQ(inserts.size(), before + 2) << c.typed;
        EXPECT_EQ(inserts[before].params.value(2).toString(), c.sent) << c.typed;
    }
}

TEST_F(MachineReagentsTest, AFailureAtAnyCommandOfTheItemSaveLeavesTheStoredItemsAsTheyWere) {
    // Begin, the removal, three inserts, commit.
    for (int n = 1; n <= 6; ++n) {
        lookUp("1001");
        w->cmdEdit->click();
        typeCell(1, 4, "4");
        typeCell(3, 1, "50101", true);
        conn->failCommand(n, "deadlock");
        w->cmdSave->click();
        // The message is "ERROR" followed by the failing command's text. The stored rows are still
        // the seeded ADMIN ones, while the screen keeps the edit.
        EXPECT_EQ(dialogs().prompts().last(), "ERRORdeadlock") << n;
        EXPECT_EQ(stored("1001", "1"), QStringList({"50201|0.03|1|0.5L DAILY|ADMIN", "50203|1|1||ADMIN"})) << n;
        EXPECT_EQ(cell(1, 4), "4") << "the typed items stay on screen";
        EXPECT_EQ(cell(3, 1), "50101");
        EXPECT_FALSE(w->fraProfileList->isEnabled()) << "still editing";
    }
}

TEST_F(MachineReagentsTest, MachinesAreAddedAndChangedAndDuplicatesRefused) {
    struct Case {
        const char* name;
        const char* exam;
        bool add;
        int listRow;  // the machine clicked before Edit
        const char* description;
        int classification;
        const char* message;
        const char* storedWhere;  // a condition that one stored row meets afterwards
    };
    // Worked codes: the first add takes 10, one more than the highest code 9. The refused
    // duplicate takes no code, so the add under 2001 gets 11 and the apostrophe case 12. The edit
    // case clicks row 1, machine 2.
    const Case cases[] = {
        {"add under the next code", "1001", true, 0, "COULTER COUNTER", 1, "Data successfully saved!",
         "ReagentCode = 10 AND Reagent = 'COULTER COUNTER' AND Classification = '1' AND InvItemID = '1001'"},
        {"the same description under the same exam is refused", "1001", true, 0, "BACK-UP ANALYZER", 0,
         "Machine Code already exist.\nDoes not allow to insert duplicate records.", "Reagent = 'BACK-UP ANALYZER'"},
        {"the same description under another exam is accepted", "2001", true, 0, "BACK-UP ANALYZER", 2,
         "Data successfully saved!", "ReagentCode = 11 AND Reagent = 'BACK-UP ANALYZER' AND InvItemID = '2001'"},
        {"an edit changes description and classification; the machine keeps its exam", "1001", false, 1,
         "BACK-UP ANALYZER 3-PART", 0, "Data successfully updated!",
         "ReagentCode = 2 AND Reagent = 'BACK-UP ANALYZER 3-PART' AND Classification = '0' AND InvItemID = '1001'"},
        {"an empty description is refused", "1001", false, 0, "", 0, "Enter a valid description!",
         "ReagentCode = 1 AND Reagent = 'HEMATOLOGY ANALYZER'"},
        {"an apostrophe in a description is kept", "1001", true, 0, "TECH'S MICROSCOPE", 0, "Data successfully saved!",
         "ReagentCode = 12 AND Reagent = 'TECH''S MICROSCOPE' AND InvItemID = '1001'"},
    };
    for (const Case& c : cases) {
        lookUp(c.exam);
        if (c.add) {
            w->CmdAddM->click();
            EXPECT_EQ(w->mode(), "ADD");
            EXPECT_FALSE(w->txtID->isEnabled()) << c.name;
            EXPECT_TRUE(w->txtMachineDesc->text().isEmpty());
        } else {
            w->grdFormats->setCurrentCell(c.listRow, 0);
            w->grdFormats_Click();
            w->cmdEditM->click();
            EXPECT_EQ(w->mode(), "EDIT");
        }
        EXPECT_TRUE(w->CmdSaveM->isEnabled());
        EXPECT_FALSE(w->CmdAddM->isEnabled());
        w->txtMachineDesc->setText(c.description);
        w->cboClassification->setCurrentIndex(c.classification);
        w->CmdSaveM->click();
        EXPECT_EQ(dialogs().prompts().last(), c.message) << c.name;
        // For a refused case the condition matches the original row, which shows that no duplicate
        // or change was stored.
        EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabReagents", c.storedWhere), 1) << c.name;
        // Back to browsing, whatever the outcome.
        EXPECT_FALSE(w->CmdSaveM->isEnabled()) << c.name;
        EXPECT_TRUE(w->CmdAddM->isEnabled());
        EXPECT_TRUE(w->cmdEditM->isEnabled());
        EXPECT_TRUE(w->txtID->isEnabled());
    }

    // In edit mode a code that no row has is refused as well.
    lookUp("1001");
    w->cmdEditM->click();
    // A code no row has is typed over the loaded one in edit mode; the update is refused under the
    // "MESSAGE" title and no row takes the new description.
    w->txtID->setText("77");
    w->txtMachineDesc->setText("NOWHERE");
    w->CmdSaveM->click();
    EXPECT_EQ(dialogs().messages().back().title, "MESSAGE");
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabReagents", "Reagent = 'NOWHERE'"), 0);

    // Add without an exam found: the message, and the frame stays in add mode.
    w->close();
    support::showAsMenuWindow(*w);
    // Opened again, it keeps nothing of the last opening.
    EXPECT_EQ(w->txtExamID->text(), "");
    EXPECT_EQ(w->txtID->text(), "");
    EXPECT_EQ(w->grdFormats->rowCount(), 0);
    EXPECT_EQ(w->grdReagent->Rows(), 2);
    EXPECT_EQ(w->mode(), "");
    EXPECT_FALSE(w->frmBuildLabProfile->isEnabled());
    // All machines are removed, so the exam XYZ, not found, lists none and Add stops with "Enter
    // the exam first!" while staying in add mode.
    conn->execNative(QStringLiteral("DELETE FROM Build_File.tbCoLabReagents"));
    lookUp("XYZ", "");
    w->CmdAddM->click();
    EXPECT_EQ(dialogs().prompts().last(), "Enter the exam first!");
    EXPECT_EQ(w->mode(), "ADD");
    EXPECT_TRUE(w->CmdSaveM->isEnabled());
    w->CmdCancelM->click();
    EXPECT_TRUE(w->CmdAddM->isEnabled());
    EXPECT_TRUE(w->txtID->isEnabled());
    EXPECT_TRUE(w->CmdSaveM->isEnabled()) << "Cancel re-enables only Add and the code box";
    // With an empty table the next code is 1.
    lookUp("1001");
    w->CmdAddM->click();
    EXPECT_EQ(w->txtID->text(), "1");
}

TEST_F(MachineReagentsTest, TheMachineLookUpSearchesWithWhatWasTypedAndEmptiesTheItems) {
    lookUp("1001");
    ASSERT_EQ(cell(1, 7), "0.5L DAILY");
    // Nothing found: the stop message, nothing changes.
    w->txtID->setText("HA");
    // Enter in the machine code box searches with the typed text. Nothing is queued, so it finds
    // nothing and shows "Invalid Exam Code!" while the items stay.
    cataloguetest::pressKey(w->txtID, Qt::Key_Return);
    ASSERT_FALSE(labSearch->calls.empty());
    EXPECT_EQ(labSearch->calls.back().kind, 27);
    EXPECT_EQ(labSearch->calls.back().text, "HA") << "Enter searches with the typed text";
    EXPECT_EQ(labSearch->calls.back().filter, "");
    EXPECT_EQ(dialogs().messages().back().prompt, "Invalid Exam Code!");
    EXPECT_EQ(dialogs().messages().back().title, "Invalid Code");
    EXPECT_EQ(cell(1, 1), "50201");

    // The queued machine 2 with classification "0" fills the boxes and shows "Manual". Taking it
    // through the search empties the item grid and invites adding items.
    labSearch->answers.push_back(sharedtest::record({{"Code", "2"}, {"Description", "BACK-UP ANALYZER"}, {"Classification", "0"}}));
    w->txtID->setText("BACK");
    w->cmdSearchExam->click();
    EXPECT_EQ(labSearch->calls.back().text, "BACK");
    EXPECT_EQ(w->txtID->text(), "2");
    EXPECT_EQ(w->txtMachineDesc->text(), "BACK-UP ANALYZER");
    EXPECT_EQ(w->cboClassification->currentText(), "Manual");
    EXPECT_EQ(dialogs().prompts().last(), "You may now add items/reagent from inventory!");
    for (int r = 1; r < w->grdReagent->Rows(); ++r) EXPECT_EQ(row(r).join(QString()), QString()) << r;
}

TEST_F(MachineReagentsTest, AMachineTakenThroughTheLookUpIsListedForTheExamWithItsItemsOnceSaved) {
    // MICROSCOPY (5) is kept for no exam; the chemistry exam lists only its own analyser at first.
    lookUp("2001");
    labSearch->answers.push_back(sharedtest::record({{"Code", "5"}, {"Description", "MICROSCOPY"}, {"Classification", "0"}}));
    w->txtID->setText("MICRO");
    w->cmdSearchExam->click();
    ASSERT_EQ(w->txtID->text(), "5");
    w->cmdEdit->click();
    typeCell(1, 1, "50203", true);
    w->cmdSave->click();
    ASSERT_EQ(dialogs().prompts().last(), "Record Successfully Saved");
    EXPECT_EQ(stored("2001", "5"), QStringList({"50203|1|1||MT01"}));

    QStringList codes;
    for (int r = 0; r < w->grdFormats->rowCount(); ++r) codes << w->grdFormats->item(r, 0)->text();
    // Once items are saved for exam 2001 under machine 5, the exam lists 5 with its own 7, and 5
    // stays loaded with the saved item.
    EXPECT_EQ(codes, QStringList({"5", "7"})) << "the machine its items were saved under is listed with the exam's own";
    EXPECT_EQ(w->txtID->text(), "5");
    EXPECT_EQ(w->LblMachine->text(), "MICROSCOPY");
    EXPECT_EQ(row(1), QStringList({"50203", "EDTA TUBE", "PC", "1", "S001", "MERIDIAN", ""}));

    // Another exam without items on it still lists only what is kept for it.
    lookUp("1001");
    codes.clear();
    for (int r = 0; r < w->grdFormats->rowCount(); ++r) codes << w->grdFormats->item(r, 0)->text();
    EXPECT_EQ(codes, QStringList({"1", "2"}));
}

}  // namespace
