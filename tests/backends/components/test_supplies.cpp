#include "backends/components/stand_in_components.h"
#include "backends/components/supplies.h"
#include "tests/support/localdb_fixture.h"
#include "tests/support/scripted_dialogs.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

TEST(SuppliesStandIns, AnswerTheConnectionCheckOnlyForAnOpenConnection) {
    auto db = support::freshDatabase();
    components::StandInComponents factory(db);
    auto list = factory.createSuppliesList();
    auto record = factory.createSupplyRecord();
    ASSERT_TRUE(list && record);
    EXPECT_TRUE(list->InitConnection(db));
    EXPECT_TRUE(record->InitConnect(db));
    // A null connection is refused, and a closed one is refused as well.
    EXPECT_FALSE(list->InitConnection(nullptr));
    db->close();
    EXPECT_FALSE(record->InitConnect(db));
}

// The item list shows the active items of the kind asked for, by name, filtered by the search text,
// and gives the chosen item's code; the item record finds an item by its code, of either kind.
TEST(SuppliesStandIns, TheItemListAndTheItemRecordReadTheInventorysItems) {
    support::PlatformScope platform;
    auto db = support::freshDatabase();
    support::insertRows(db, "Inventory.tbInvSupplier", {"SupplierID", "SupplierName"}, {{"S001", "MERIDIAN"}});
    // These rows leave out the inactive TOURNIQUET and keep apart the one "D" item. CITRATE TUBE
    // has no supplier yet is still listed.
    support::insertRows(db, "Inventory.tbInvItem", {"ItemID", "ItemName", "Unit", "SupplierID", "ItemType", "Active"},
                        {{"50101", "GLUCOSE REAGENT KIT", "KIT", "S001", "S", 1},
                         {"50203", "EDTA TUBE", "PC", "S001", "S", 1},
                         {"50204", "CITRATE TUBE", "PC", QVariant(), "S", 1},
                         {"50403", "TOURNIQUET", "PC", "S001", "S", 0},
                         {"10001", "PARACETAMOL 500MG", "TAB", "S001", "D", 1}});
    components::StandInSuppliesList list;
    ASSERT_TRUE(list.InitConnection(db));
    list.setListTitle("Laboratory Reagents");
    list.setDrugsORCSR(false);
    struct Case {
        bool drugs;
        const char* text;
        QStringList shown;  // codes of the rows shown for the text
        int choose;         // the row chosen, or -1 for Cancel
        // Supply rows come in name order, so "" shows CITRATE (50204), EDTA (50203), GLUCOSE
        // (50101). Row 2 is therefore 50101.
        const char* result;
    } cases[] = {
        {false, " TUBE", {"50204", "50203"}, 1, "50203"},
        {false, "", {"50204", "50203", "50101"}, 2, "50101"},
        {false, "TOURNIQUET", {}, -1, ""},
        {true, "", {"10001"}, -1, ""},
    };
    for (const Case& c : cases) {
        list.setDrugsORCSR(c.drugs);
        // The handler runs in place of the modal loop. It checks the title and the trimmed filter
        // text, then picks a row or cancels.
        platform.dialogs().onModal("components::frmListDrugs", [&](QWidget* shown) {
            auto* w = static_cast<components::SearchWindow*>(shown);
            EXPECT_EQ(w->windowTitle(), "Laboratory Reagents");
            EXPECT_EQ(w->txtFilter->text(), QString::fromLatin1(c.text).trimmed());
            EXPECT_EQ(w->visibleColumn(0), c.shown) << c.text;
            if (c.choose < 0) return w->cmdCancel_Click();
            w->setCurrentRow(c.choose);
            w->cmdOK_Click();
        });
        // ShowList gives the chosen code, or "" after Cancel.
        EXPECT_EQ(list.ShowList(c.text, true, "214"), c.result) << c.text;
    }

    components::StandInSupplyRecord record;
    ASSERT_TRUE(record.InitConnect(db));
    platform::DrugItem& drug = record.Drug();
    EXPECT_TRUE(drug.SearchDrug("50101", "214"));
    EXPECT_EQ(drug.DrugName, "GLUCOSE REAGENT KIT");
    // The code is trimmed before the look-up, so " 10001 " finds the drug item.
    EXPECT_TRUE(drug.SearchDrug(" 10001 ", "214"));
    EXPECT_EQ(drug.DrugName, "PARACETAMOL 500MG");
    EXPECT_FALSE(drug.SearchDrug("99999", "214"));
    // A look-up that fails clears the name left by the previous find.
    EXPECT_EQ(drug.DrugName, "");
    EXPECT_FALSE(drug.SearchDrug("", "214"));
}

}  // namespace
