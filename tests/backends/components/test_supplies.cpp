#include "backends/components/stand_in_components.h"
#include "tests/support/localdb_fixture.h"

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
    EXPECT_FALSE(list->InitConnection(nullptr));
    db->close();
    EXPECT_FALSE(record->InitConnect(db));
}

}  // namespace
