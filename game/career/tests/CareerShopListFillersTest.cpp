// The career shop lists over the fixture database: each row shows its item's name, image,
// sold-out mark, new flag, action and state as the providers answer under the shop's kinds,
// the colour shop its colours, and the list opens on the row the scroll start chooses; the
// owned-car list holds only the player's cars of the group.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/career/CareerShopListFillers.h"
#include "game/career/tests/CareerFixture.h"
#include "game/career/tests/ShopProviderFakes.h"
#include "game/dataviews/CareerShopListDataView.h"

namespace shop_fillers_test {

using DataView::CareerShopListDataView;
using ZUN::CObjectId;

using Ownership = careertest::ShopOwnership;
using Availability = careertest::ShopAvailability;

class CareerShopLists : public careertest::CareerModules {};

TEST_F(CareerShopLists, TheColourShopShowsEachColoursStateAndOpensAfterTheLastOwned)
{
    const std::vector<CObjectId> items = {CObjectId("COLOR_RED"), CObjectId("COLOR_WHITE"), CObjectId("COLOR_GONE"),
                                          CObjectId("COLOR_GOLD")};
    Ownership ownership;
    Availability availability;
    // Red owned, white unlocked and new, gold unlocked and not owned yet.
    ownership.owned.insert({0, items[0].Get64()});
    for (size_t i : {size_t(0), size_t(1), size_t(3)}) availability.unlocked.insert({1, items[i].Get64()});
    availability.fresh.insert({1, items[1].Get64()});

    CareerShopListDataView list;
    list.Rows.Resize(9);
    FillCareerColourShopList(list, items, &ownership, &availability);
    EXPECT_EQ(ownership.kinds, std::set<int32_t>{0});
    EXPECT_EQ(availability.kinds, std::set<int32_t>{1});

    ASSERT_EQ(list.Rows.GetCount(), 4u) << "the old rows go";
    ASSERT_EQ(list.Colors.GetCount(), 4u);
    const CareerShopListDataView::Row& red = list.Rows[0];
    EXPECT_STREQ(red.StatusImage.Get(), "icon_sold_out");
    EXPECT_STREQ(red.Image.Get(), "color");
    EXPECT_STREQ(red.Action.Get(), "PROCEED");
    EXPECT_EQ(red.State.Get(), 0);
    EXPECT_FALSE(red.IsNew.Get());
    EXPECT_EQ(list.Colors[0].Get().ToARGB(), 0xFFC81414u);
    EXPECT_EQ(list.Rows[1].StatusImage.Get(), nullptr);
    EXPECT_TRUE(list.Rows[1].IsNew.Get());
    EXPECT_EQ(list.Rows[2].Action.Get(), nullptr) << "a colour the database lacks keeps an empty row";
    EXPECT_EQ(list.Rows[3].State.Get(), 0);

    // Gold is the last takeable item and only unlocked: the list opens after the nearest
    // earlier owned colour, unless a new one comes first (white is new).
    EXPECT_EQ(list.SelectedRow.Get(), 0);
    EXPECT_EQ(list.Shown.selectedRow, 0);
    availability.fresh.clear();
    FillCareerColourShopList(list, items, &ownership, &availability);
    EXPECT_EQ(list.SelectedRow.Get(), 1);
    EXPECT_EQ(list.Shown.selectedRow, 1);

    // A locked item shows state 4; no providers: nothing unlocked, new or owned.
    FillCareerColourShopList(list, {CObjectId("COLOR_RED")}, nullptr, nullptr);
    ASSERT_EQ(list.Rows.GetCount(), 1u);
    EXPECT_EQ(list.Rows[0].State.Get(), 4);
    EXPECT_EQ(list.Rows[0].StatusImage.Get(), nullptr);
    EXPECT_EQ(list.SelectedRow.Get(), 0) << "a one-item list starts at 0";
}

TEST_F(CareerShopLists, TheCarAndLiveryShopsAskUnderTheirOwnKinds)
{
    Ownership ownership;
    Availability availability;
    CareerShopListDataView list;
    FillCareerVehicleShopList(list, {CObjectId("CAREER_CAR_A1"), CObjectId("CAREER_NONE")}, &ownership, &availability);
    EXPECT_EQ(ownership.kinds, std::set<int32_t>{2});
    EXPECT_EQ(availability.kinds, std::set<int32_t>{7});
    ASSERT_EQ(list.Rows.GetCount(), 2u);
    EXPECT_STREQ(list.Rows[0].Action.Get(), "PROCEED") << "the car's vehicle is in the database";
    EXPECT_EQ(list.Rows[1].Action.Get(), nullptr);
    EXPECT_EQ(list.Colors.GetCount(), 0u);

    ownership.kinds.clear();
    availability.kinds.clear();
    FillCareerLiveryShopList(list, {CObjectId("LIVERY_NONE")}, &ownership, &availability);
    EXPECT_EQ(ownership.kinds, std::set<int32_t>{1});
    EXPECT_EQ(availability.kinds, std::set<int32_t>{2});
}

TEST_F(CareerShopLists, TheOwnedCarListHoldsThePlayersCarsOfTheGroupOnly)
{
    Ownership ownership;
    ownership.owned.insert({2, CObjectId("CAREER_FIX_1").Get64()});
    ownership.owned.insert({2, CObjectId("CAREER_FIX_3").Get64()});
    ownership.owned.insert({2, CObjectId("CAREER_CAR_A1").Get64()});
    CareerShopListDataView list;
    list.SelectedRow.Set(3);
    list.Pending.selectedRow = 3;
    FillOwnedCareerVehicleList(&list, CObjectId("SQEL"), &ownership);
    ASSERT_EQ(list.Rows.GetCount(), 2u) << "the two owned cars of the group";
    EXPECT_EQ(list.SelectedRow.Get(), 0);
    // Each row also shows its career car's own text: only the third car has one.
    EXPECT_FALSE(list.Rows[0].UnlockCondition.Get().HasId(CObjectId("DB_UNLOCK_FIX_3")));
    EXPECT_TRUE(list.Rows[1].UnlockCondition.Get().HasId(CObjectId("DB_UNLOCK_FIX_3")));

    FillOwnedCareerVehicleList(&list, CObjectId("NO_SUCH_GROUP"), &ownership);
    EXPECT_EQ(list.Rows.GetCount(), 0u);
    EXPECT_EQ(list.SelectedRow.Get(), 0);
    EXPECT_EQ(list.Pending.selectedRow, 0);
    FillOwnedCareerVehicleList(nullptr, CObjectId("SQEL"), &ownership);
}

} // namespace shop_fillers_test
