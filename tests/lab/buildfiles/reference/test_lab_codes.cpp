// The laboratory code lists against the stand-in: for each list (ova and parasites, antibiotics,
// amoeba) a code taken from the browser, edited and saved back, a new code under the next number,
// deleting after a question, an emptied list, failures of the save and the delete, and the
// window's tree, tabs and splitter.
#include "lab/buildfiles/reference/LabCodeLists.h"
#include "lab/buildfiles/reference/frmBrowseLabCodes.h"
#include "lab/buildfiles/reference/frmLABCodes.h"
#include "lab/shared/formhelpers.h"
#include "tests/lab/buildfiles/catalogue/catalogue_fixture.h"
#include "tests/support/menu_window.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <functional>

using platform::MsgResult;

namespace {

// One code list as the tests walk it: `type` picks the tab and, less one, the browse button,
// `table` and `key` build the row-count conditions, `saveType` is the last argument expected in
// the save call, `headers` are the browser's visible column titles, and `emptyMessage` is the
// notice expected for an empty list.
struct List {
    long type;
    const char* name;
    const char* table;
    const char* key;
    const char* saveType;
    QStringList headers;  // of columns 1 on
    const char* emptyMessage;
};

// Built once on the first call as a function-local static, so the references handed out, such as
// lists()[0] in a later test, stay valid for the whole run. The order ova, antibiotics, amoeba is
// the order the first test expects for the tree's children and the tabs.
const std::vector<List>& lists() {
    static const std::vector<List> all = {
        {lab::labcodes::Ova, "ova", "Build_File.tbCoova", "ovaid", "2", {"OVA ID", "OVA", "CLASS", "Status"},
         "The OVA build field has no data."},
        {lab::labcodes::Antibiotics, "antibiotics", "Build_File.tbCoAntibiotic", "Code", "1",
         {"CODE", "DESCRIPTION", "STATUS"}, "The Antibiotics build field has no data."},
        {lab::labcodes::Amoeba, "amoeba", "Build_File.tbCoamoeba", "amoebaid", "0", {"CODE", "DESCRIPTION", "Status"},
         "The Amoeba build field has no data."},
    };
    return all;
}

class LabCodesTest : public cataloguetest::CatalogueTest {
protected:
    // Codes 1, 2 and 10 (so that the next code is taken by number, not by text), stored in small
    // letters to show the capitals of an edit.
    void seed(const List& l) {
        // Each list gets its own column set: the antibiotics table also takes DiskPotency and the
        // two Gram columns, which the edit test later checks are kept. Code 2 carries a small 'i'
        // as status, which the edit test expects to read as Inactive.
        if (l.type == lab::labcodes::Ova)
            support::insertRows(conn, l.table, {"ovaid", "Description", "Class", "Status"},
                                {{"1", "ascaris lumbricoides", "nematode", "A"},
                                 {"2", "hookworm", "nematode", "i"},
                                 {"10", "giardia lamblia", "flagellate", "A"}});
        else if (l.type == lab::labcodes::Antibiotics)
            support::insertRows(conn, l.table, {"Code", "Description", "DiskPotency", "Status", "GramPositive", "GramNegative"},
                                {{1, "ampicillin", "10 ug", "A", "1", "1"},
                                 {2, "ceftriaxone", "30 ug", "i", "0", "1"},
                                 {10, "vancomycin", "30 ug", "A", "1", "0"}});
        else
            support::insertRows(conn, l.table, {"amoebaid", "Description", "Status"},
                                {{"1", "entamoeba coli cyst", "A"},
                                 {"2", "endolimax nana", "i"},
                                 {"10", "iodamoeba butschlii", "A"}});
    }
    lab::frmLABCodes& open() {
        // The window is taken from instance(), so every test and every pass of a loop drives the
        // same object; browse() and tab() reach it the same way.
        lab::frmLABCodes& w = lab::frmLABCodes::instance();
        support::showAsMenuWindow(w);
        return w;
    }
    // Opens the browser of the list from its tab's "..." button; `inside` drives it.
    void browse(const List& l, const std::function<void(lab::frmBrowseLabCodes&)>& inside) {
        // The handler is registered before the click because the browser runs modally: the click
        // returns only after `inside` has run and the dialog has closed. The handler is then
        // cleared so that a later browser is not driven by this lambda, whose references may no
        // longer be live.
        dialogs().onModal(QStringLiteral("lab::frmBrowseLabCodes"),
                          [inside](QWidget* w) { inside(static_cast<lab::frmBrowseLabCodes&>(*w)); });
        // cmdBrowse is indexed by the list's type minus one, so the first type value maps to the
        // first tab's button.
        lab::frmLABCodes::instance().cmdBrowse[l.type - 1]->click();
        dialogs().clearModalHandler(QStringLiteral("lab::frmBrowseLabCodes"));
    }
    // The classification box may be null; the tests check it before use and expect a class only on
    // the ova tab.
    lab::frmLABCodes::CodeTab& tab(const List& l) { return *lab::frmLABCodes::instance().tab(l.type); }
    // `where` is a condition passed to support::rowCount, with "" for all rows, and `params` binds
    // its ? placeholders, as in the description checks with apostrophes.
    int rows(const List& l, const QString& where, const QVariantList& params = {}) {
        return support::rowCount(conn, l.table, where, params);
    }
    QString key(const List& l) { return QString::fromLatin1(l.key); }
    // Column 0 is skipped because the browser hides it, so the result lines up with List::headers,
    // which starts at column 1.
    static QStringList headers(const QTableWidget* grid) {
        QStringList out;
        for (int c = 1; c < grid->columnCount(); ++c) out << grid->horizontalHeaderItem(c)->text();
        return out;
    }
};

TEST_F(LabCodesTest, OpensWithTheTreeOfTheListsAndEmptyTabsThatFollowTheTree) {
    lab::frmLABCodes& w = open();
    EXPECT_EQ(w.windowTitle(), "Laboratory Code Build Files");
    ASSERT_EQ(w.TreeView1->topLevelItemCount(), 1);
    QTreeWidgetItem* root = w.TreeView1->topLevelItem(0);
    EXPECT_EQ(root->text(0), "LAB Code Listings");
    EXPECT_TRUE(root->isExpanded());
    ASSERT_EQ(root->childCount(), 3);
    const QStringList texts = {"Ova & Parasites", "Antibiotics", "Amoeba"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(root->child(i)->text(0), texts[i]);
        // A tab text holds "&&" where an "&" is to appear, since Qt reads a single "&" as a
        // mnemonic marker; it is undone here to compare with the tree's text.
        EXPECT_EQ(w.tabLABCodes->tabText(i).replace("&&", "&"), texts[i]);
    }
    for (const List& l : lists()) {
        EXPECT_FALSE(tab(l).active->isChecked()) << l.name;
        EXPECT_FALSE(tab(l).inactive->isChecked()) << l.name;
        EXPECT_FALSE(tab(l).save->isEnabled()) << l.name;
        EXPECT_FALSE(tab(l).code->isEnabled()) << "a code is never typed, " << l.name;
    }
    EXPECT_TRUE(w.txtOva[2]->isHidden()) << "the class is kept but never shown";

    // The handler is called directly. A child node selects its tab, the root leaves the current
    // tab as it is, and selecting a tab (next lines) moves the tree's current item, so the tree
    // and the tabs follow each other both ways.
    w.TreeView1_NodeClick(root->child(2));
    EXPECT_EQ(w.tabLABCodes->currentIndex(), 2);
    w.TreeView1_NodeClick(root);
    EXPECT_EQ(w.tabLABCodes->currentIndex(), 2) << "the root changes nothing";
    w.tabLABCodes->setCurrentIndex(1);
    EXPECT_EQ(w.TreeView1->currentItem(), root->child(1));

    // Save is there exactly while the code box holds a code, whatever the description.
    w.txtAmoeba[0]->setText("7");
    EXPECT_TRUE(w.cmdSaveAmoeba->isEnabled());
    w.txtAmoeba[0]->clear();
    EXPECT_FALSE(w.cmdSaveAmoeba->isEnabled());

    // The antibiotics tab swallows Enter; in its description Enter goes on to "Active".
    w.txtAntibiotic[1]->setFocus();
    cataloguetest::pressKey(w.txtAntibiotic[1], Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.optAntibioticRecStat[0]);

    // The first command button hides the window. Because it is a single instance, later tests show
    // the same window again through open().
    w.cmdLABCodes[0]->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(LabCodesTest, ACodeTakenForEditingComesInCapitalsAndIsSavedBackAsEdited) {
    for (const List& l : lists()) {
        SCOPED_TRACE(l.name);
        seed(l);
        lab::frmLABCodes& w = open();
        // An ASSERT inside this lambda returns only from the lambda, so the checks after browse()
        // still run when it fails.
        browse(l, [&](lab::frmBrowseLabCodes& b) {
            ASSERT_EQ(b.gridLab->rowCount(), 3);
            EXPECT_EQ(headers(b.gridLab), l.headers);
            EXPECT_TRUE(b.gridLab->isColumnHidden(0));
            EXPECT_EQ(b.gridLab->currentRow(), 0) << "the first row is chosen";
            EXPECT_EQ(b.gridLab->item(2, 1)->text(), "10") << "codes in the order of their numbers";
            EXPECT_FALSE(w.isEnabled()) << "the code lists window waits for the browser";
            // Rows are ordered 1, 2, 10, so row 1 is code 2. The column does not matter for which
            // code is taken.
            b.gridLab->setCurrentCell(1, 2);
            // Amoeba takes its code by double-click and the other lists by the Edit button, so
            // both ways of choosing a code are run.
            if (l.type == lab::labcodes::Amoeba) emit b.gridLab->cellDoubleClicked(1, 2);  // as EDIT
            else b.cmdEdit->click();
        });
        EXPECT_EQ(w.focusWidget(), tab(l).description);
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(tab(l).code->text(), "2");
        EXPECT_FALSE(tab(l).code->isEnabled());
        // The expected description is the seeded lower-case text in capitals, the form the edit
        // loads and the unchanged save stores.
        const QString upper = l.type == lab::labcodes::Ova ? "HOOKWORM" : l.type == lab::labcodes::Antibiotics ? "CEFTRIAXONE" : "ENDOLIMAX NANA";
        EXPECT_EQ(tab(l).description->text(), upper);
        if (tab(l).classification) {
            EXPECT_EQ(tab(l).classification->text(), "NEMATODE");
        }
        EXPECT_TRUE(tab(l).inactive->isChecked()) << "a small 'i' reads as Inactive";
        EXPECT_TRUE(tab(l).save->isEnabled());

        // Saved unchanged: the capitals are stored.
        conn->clearCommandLog();
        dialogs().answer(MsgResult::OK);
        tab(l).save->click();
        EXPECT_EQ(dialogs().lastMessage().prompt, "Item Successfully Saved!");
        const auto calls = support::loggedCalls(conn, "LAB_AddLABCodes");
        ASSERT_EQ(calls.size(), 1);
        // The arguments are code, description, class, status and list type. Lists without a class
        // send "NONE", and the seeded small 'i' goes out as a capital "I".
        EXPECT_EQ(calls[0].params, (QVariantList{"2", upper, l.type == lab::labcodes::Ova ? "NEMATODE" : "NONE", "I", l.saveType}));
        EXPECT_EQ(rows(l, key(l) + " = 2 AND Description = ? AND Status = 'I'", {upper}), 1);

        // Edited: a typed apostrophe is stored as typed, the status as chosen.
        tab(l).description->setText("O'HARA'S; DROP TABLE x");
        tab(l).active->setChecked(true);
        dialogs().answer(MsgResult::OK);
        tab(l).save->click();
        EXPECT_EQ(rows(l, key(l) + " = 2 AND Description = ? AND Status = 'A'", {"O'HARA'S; DROP TABLE x"}), 1);
        EXPECT_EQ(rows(l, ""), 3) << "an edit adds no code";
        EXPECT_EQ(tab(l).description->text(), "O'HARA'S; DROP TABLE x") << "the fields stay as they are";
        if (l.type == lab::labcodes::Antibiotics) {
            EXPECT_EQ(rows(l, "Code = 2 AND DiskPotency = '30 ug' AND GramNegative = '1'"), 1)
                << "what only the antibiotics window keeps is kept";
        }
        // Closed so that the next list's pass shows the window again through open().
        w.close();
    }
}

TEST_F(LabCodesTest, ANewCodeTakesTheNextNumberAndIsSavedInactiveWithoutAChosenStatus) {
    for (const List& l : lists()) {
        SCOPED_TRACE(l.name);
        // Opened before seeding, so the first browse sees an empty table.
        lab::frmLABCodes& w = open();
        // An empty list: the browser says so and the first code is 1.
        browse(l, [&](lab::frmBrowseLabCodes& b) {
            EXPECT_EQ(b.gridLab->rowCount(), 0);
            EXPECT_FALSE(b.cmdEdit->isEnabled());
            b.cmdADD->click();
        });
        // The browser's empty-list notice is checked after the browser has closed, through the
        // last message recorded.
        EXPECT_EQ(dialogs().lastMessage().prompt, l.emptyMessage);
        EXPECT_EQ(dialogs().lastMessage().title, "Notification");
        EXPECT_EQ(tab(l).code->text(), "1");

        seed(l);
        // A code loaded for editing first, so that ADD has something to clear.
        browse(l, [](lab::frmBrowseLabCodes& b) { b.cmdEdit->click(); });
        EXPECT_TRUE(tab(l).active->isChecked());
        browse(l, [](lab::frmBrowseLabCodes& b) { b.cmdADD->click(); });
        // Worked case: by number the highest of 1, 2 and 10 is 10, giving 11. By text the highest
        // would be "2", which would give 3.
        EXPECT_EQ(tab(l).code->text(), "11") << "the highest number + 1, not the highest text";
        EXPECT_EQ(tab(l).description->text(), "");
        if (tab(l).classification) {
            EXPECT_EQ(tab(l).classification->text(), "");
        }
        EXPECT_FALSE(tab(l).active->isChecked());
        EXPECT_FALSE(tab(l).inactive->isChecked());
        EXPECT_FALSE(tab(l).code->isEnabled()) << "the proposed code is not typed over";
        EXPECT_TRUE(tab(l).save->isEnabled());

        dialogs().answer(MsgResult::OK);
        tab(l).save->click();
        EXPECT_EQ(rows(l, key(l) + " = 11 AND Description = '' AND Status = 'I'"), 1)
            << "no description and no status: saved empty and inactive";
        // The second save of code 11 changes it rather than adding a row; the browse below counts
        // 4 rows, the 3 seeded codes plus 11.
        tab(l).description->setText("Trichuris");
        tab(l).active->setChecked(true);
        dialogs().answer(MsgResult::OK);
        tab(l).save->click();
        EXPECT_EQ(rows(l, key(l) + " = 11 AND Description = 'Trichuris' AND Status = 'A'"), 1) << "as typed";

        browse(l, [](lab::frmBrowseLabCodes& b) { EXPECT_EQ(b.gridLab->rowCount(), 4); });

        // Cancel empties the tab and its status, so the tab holds no code to save.
        tab(l).status->button(0)->setChecked(true);
        // The Cancel button of each list is found by its object name.
        w.findChild<QPushButton*>(l.type == lab::labcodes::Ova           ? "cmdCancelOva"
                                  : l.type == lab::labcodes::Antibiotics ? "cmdCancelAntibiotics"
                                                                         : "cmdCancelAmoeba")
            ->click();
        EXPECT_EQ(tab(l).code->text(), "");
        EXPECT_EQ(tab(l).description->text(), "");
        EXPECT_FALSE(tab(l).active->isChecked());
        EXPECT_FALSE(tab(l).inactive->isChecked());
        EXPECT_FALSE(tab(l).save->isEnabled());
        w.close();
    }
}

TEST_F(LabCodesTest, DeleteAsksFirstAndTheLastCodeDeletedLeavesTheListEmpty) {
    for (const List& l : lists()) {
        SCOPED_TRACE(l.name);
        seed(l);
        open();
        browse(l, [&](lab::frmBrowseLabCodes& b) {
            // Row 2 is code 10 under number order, the code the question is expected to name.
            b.gridLab->setCurrentCell(2, 1);
            // The answer is queued before the click because the question is modal.
            dialogs().answer(MsgResult::No);
            b.cmdDelete->click();
            EXPECT_EQ(dialogs().lastMessage().buttons, platform::MsgButtons::YesNo);
            EXPECT_EQ(dialogs().lastMessage().defaultButton, 2) << "No is the default";
            EXPECT_TRUE(dialogs().lastMessage().prompt.contains("10")) << "the question names the code";
            EXPECT_EQ(rows(l, ""), 3) << "No deletes nothing";

            dialogs().answer(MsgResult::Yes);
            b.cmdDelete->click();
            EXPECT_EQ(rows(l, key(l) + " = 10"), 0);
            EXPECT_EQ(rows(l, ""), 2) << "only the chosen code";
            ASSERT_EQ(b.gridLab->rowCount(), 2) << "the list is shown again";

            // Three answers in order: Yes to each of the next two deletes, then OK to the
            // empty-list notice shown after the last code goes.
            dialogs().answer({MsgResult::Yes, MsgResult::Yes, MsgResult::OK});
            b.cmdDelete->click();
            b.cmdDelete->click();
            EXPECT_EQ(rows(l, ""), 0);
            EXPECT_EQ(dialogs().lastMessage().prompt, l.emptyMessage);
            EXPECT_EQ(b.gridLab->rowCount(), 0) << "no deleted code stays on view";
            EXPECT_FALSE(b.cmdEdit->isEnabled());

            // The count of messages so far lets the next step show that a delete on an empty grid
            // asks nothing.
            const int asked = int(dialogs().messages().size());
            b.cmdDelete->click();
            EXPECT_EQ(int(dialogs().messages().size()), asked) << "nothing to delete, nothing asked";
            b.cmdCancel->click();
        });
    }
}

TEST_F(LabCodesTest, AnEmptyListNeverShowsTheRowsOfTheListBrowsedBefore) {
    const List& ova = lists()[0];
    const List& amoeba = lists()[2];
    seed(ova);
    open();
    // The ova rows are loaded into the browser first, so that the amoeba browse that follows would
    // show them if the grid were not emptied.
    browse(ova, [](lab::frmBrowseLabCodes& b) { EXPECT_EQ(b.gridLab->rowCount(), 3); });
    // The log is cleared so that the check for delete statements at the end covers only the amoeba
    // browse.
    conn->clearCommandLog();
    browse(amoeba, [&](lab::frmBrowseLabCodes& b) {
        EXPECT_EQ(b.gridLab->rowCount(), 0) << "no ova code offered for deletion from the amoeba list";
        // Yes is queued so that a question, if one were asked, would be answered with a delete;
        // the list being empty, no delete may be sent.
        dialogs().answer(MsgResult::Yes);
        b.cmdDelete->click();
    });
    EXPECT_EQ(rows(ova, ""), 3);
    EXPECT_TRUE(support::loggedStatements(conn, "delete").isEmpty());
}

TEST_F(LabCodesTest, AFailedSaveOrDeleteChangesNothingAndSaysWhy) {
    for (const List& l : lists()) {
        SCOPED_TRACE(l.name);
        seed(l);
        open();
        browse(l, [](lab::frmBrowseLabCodes& b) { b.cmdEdit->click(); });
        tab(l).description->setText("CHANGED");
        // The expected message shows that the next command the window sends fails with the text
        // given here.
        conn->failCommand(1, "deadlock");
        dialogs().answer(MsgResult::OK);
        tab(l).save->click();
        // The error text is set inside "Data Not Saved! Error=[...]" and shown with the critical
        // icon. The row is left unchanged and the typed description stays in the box.
        EXPECT_EQ(dialogs().lastMessage().prompt, "Data Not Saved! Error=[deadlock]");
        EXPECT_EQ(dialogs().lastMessage().icon, platform::MsgIcon::Critical);
        EXPECT_EQ(rows(l, "Description = 'CHANGED'"), 0);
        EXPECT_EQ(tab(l).description->text(), "CHANGED") << "the typed value stays";

        // The ADD's next code failing leaves a cleared tab without a code to save.
        browse(l, [&](lab::frmBrowseLabCodes& b) {
            // The failure hits the next-code query behind ADD, which leaves the tab without a code
            // and with Save disabled.
            conn->failCommand(1, "timeout");
            dialogs().answer(MsgResult::OK);
            b.cmdADD->click();
        });
        EXPECT_TRUE(dialogs().lastMessage().prompt.contains("timeout"));
        EXPECT_EQ(tab(l).code->text(), "");
        EXPECT_FALSE(tab(l).save->isEnabled());

        browse(l, [&](lab::frmBrowseLabCodes& b) {
            // Yes to the question, then OK to the error message of the failed delete.
            dialogs().answer({MsgResult::Yes, MsgResult::OK});
            conn->failCommand(1, "locked");
            b.cmdDelete->click();
            EXPECT_TRUE(dialogs().lastMessage().prompt.contains("locked"));
            EXPECT_EQ(b.gridLab->rowCount(), 3);
        });
        EXPECT_EQ(rows(l, ""), 3);
    }
}

TEST_F(LabCodesTest, TheSplitterMovesBetweenItsBoundsAndLaysThePanesOut) {
    lab::frmLABCodes& w = open();
    // The handle's width is read before the drag so that the layout after the release can be
    // checked against it.
    const int handleWidth = w.imgSplitter->width();
    w.imgSplitter_MouseDown();
    EXPECT_TRUE(w.picSplitter->isVisible());
    EXPECT_LT(w.picSplitter->width(), handleWidth + 1);
    // Far-off positions show the clamp: at least 1000 twips from the left and at most the width
    // less 1000 twips. A tolerance of one pixel covers the rounding of the twips conversion.
    w.imgSplitter_MouseMove(-100000);
    EXPECT_EQ(w.picSplitter->x(), modGlobal::TwipsToPixels(1000)) << "at least 1000 twips from the left";
    w.imgSplitter_MouseMove(100000);
    EXPECT_NEAR(w.picSplitter->x(), w.width() - modGlobal::TwipsToPixels(1000), 1) << "at most width - 1000 twips";
    w.imgSplitter_MouseMove(600);  // 600 twips right of where the handle is
    const int bar = w.picSplitter->x();
    // The release hides the bar and lays the panes out from it: the handle sits at the bar, the
    // tree ends there, the tabs begin one handle width further right, and the tabs' right margin
    // equals the tree's left margin.
    w.imgSplitter_MouseUp();
    EXPECT_FALSE(w.picSplitter->isVisible());
    EXPECT_FALSE(w.dragging());
    EXPECT_EQ(w.imgSplitter->x(), bar);
    EXPECT_EQ(w.TreeView1->x() + w.TreeView1->width(), bar);
    EXPECT_EQ(w.tabLABCodes->x(), bar + handleWidth);
    EXPECT_EQ(w.tabLABCodes->x() + w.tabLABCodes->width(), w.width() - w.TreeView1->x());
    w.imgSplitter_MouseMove(0);
    EXPECT_EQ(w.imgSplitter->x(), bar) << "no drag without a press";

    // The same by the mouse on the handle: pressed, dragged 30 pixels left, released.
    auto mouse = [&](QEvent::Type type, int x) {
        // The event carries the position in the handle's own pixels and in screen pixels. The
        // buttons held are Left except on release, and sendEvent delivers it at once.
        QMouseEvent e(type, QPointF(x, 5), w.imgSplitter->mapToGlobal(QPointF(x, 5)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.imgSplitter, &e);
    };
    mouse(QEvent::MouseButtonPress, 2);
    EXPECT_TRUE(w.dragging());
    mouse(QEvent::MouseMove, -30);
    mouse(QEvent::MouseButtonRelease, -30);
    EXPECT_FALSE(w.dragging());
    EXPECT_NEAR(w.imgSplitter->x(), bar - 30, 1);
    EXPECT_EQ(w.TreeView1->x() + w.TreeView1->width(), w.imgSplitter->x());
}

}  // namespace

namespace {

// The demo hospital's lists, and the list procedures' two values: the beginning of a description
// and mode 1 for the inactive codes too.
TEST_F(LabCodesTest, TheDemoHospitalsListsShowAndTheListProceduresFilter) {
    auto demo = support::demoDatabase();
    // The demo connection is set before the window opens, so that the browser grids read the demo
    // lists.
    lab::G().gcnnMain = demo;
    open();
    for (const List& l : lists()) {
        SCOPED_TRACE(l.name);
        browse(l, [](lab::frmBrowseLabCodes& b) { EXPECT_GE(b.gridLab->rowCount(), 5); });
        const lab::labcodes::CodeList* list = lab::labcodes::codeList(l.type);
        // An empty filter with mode 1 counts all codes and with mode 0 only the active ones. A
        // smaller active count needs at least one inactive code in the list.
        const int all = demo->call(list->listProcedure, {QString(), 1}).recordCount();
        const int active = demo->call(list->listProcedure, {QString(), 0}).recordCount();
        EXPECT_LT(active, all) << "the demo keeps an inactive code in each list";
        // The beginning of the first code's description, typed in small letters.
        const QString beginning = demo->call(list->listProcedure, {QString(), 1}).text(1).left(3);
        platform::Recordset some = demo->call(list->listProcedure, {beginning.toLower(), 1});
        EXPECT_GT(some.recordCount(), 0);
        // Fewer than all shows that the filter narrows the list rather than being ignored.
        EXPECT_LT(some.recordCount(), all);
        for (; !some.eof(); some.moveNext()) EXPECT_TRUE(some.text(1).startsWith(beginning)) << some.text(1).toStdString();
    }
}

}  // namespace
