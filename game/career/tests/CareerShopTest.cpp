// The player's standing and purchases on the fixture career.
#include <gtest/gtest.h>

#include "CareerFixture.h"
#include "game/gamedata/reflection/NamedIds.h"

namespace careertest {

using ZUN::CObjectId;
using Kind = ICareerBuyableItemsModule::Kind;

// The rows are independent only because the loop rebuilds the fixture after each one. Without
// that, CAREER_FIX_2 bought by the second row would still be owned in the third, where IsBought
// has to be false.
TEST_F(CareerModules, PurchasesFollowThePriceTheMoneyAndWhatIsOwnedAlready)
{
    // The bought field is checked twice, as the result of Buy and as what IsBought says
    // afterwards, so a refusal must also leave no ownership behind.
    struct Case {
        const char* what;
        Kind kind;
        const char* item;
        int32_t money;
        bool bought;
        int32_t moneyAfter;
    };
    // The money columns imply the prices: the livery takes 2000 down to 500, so it costs 1500. The
    // last row reuses COLOR_RED, which the first row gets for nothing, so only the kind can be the
    // reason for its refusal.
    const Case cases[] = {
        {"price 0 is free", ICareerBuyableItemsModule::kColor, "COLOR_RED", 0, true, 0},
        {"exact money leaves 0", ICareerBuyableItemsModule::kCar, "CAREER_FIX_2", 5000, true, 0},
        {"one short is refused", ICareerBuyableItemsModule::kCar, "CAREER_FIX_2", 4999, false, 4999},
        {"a livery with its price", ICareerBuyableItemsModule::kLivery, "LIVERY_CHEVRON", 2000, true, 500},
        {"an unknown item", ICareerBuyableItemsModule::kColor, "COLOR_NONE", 9000, false, 9000},
        {"a kind past the three", Kind(3), "COLOR_RED", 9000, false, 9000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetStanding(c.money, 0);
        EXPECT_EQ(buyable.Buy(c.kind, CObjectId(c.item)), c.bought);
        EXPECT_EQ(buyable.IsBought(c.kind, CObjectId(c.item)), c.bought);
        EXPECT_EQ(state.GetMoney(), c.moneyAfter);
        // The framework has already run SetUp once and will run TearDown once more after the body,
        // so this order keeps the pairs balanced, the last row included.
        TearDown();
        SetUp();
    }
}

TEST_F(CareerModules, ASecondPurchaseOfTheSameColourIsRefusedAndKeepsTheMoney)
{
    // COLOR_GOLD costs 2500, so 5000 pays for it exactly twice. The second refusal therefore comes
    // from ownership and not from a lack of money.
    SetStanding(5000, 0);
    ASSERT_TRUE(buyable.Buy(ICareerBuyableItemsModule::kColor, CObjectId("COLOR_GOLD")));
    EXPECT_EQ(state.GetMoney(), 2500);
    EXPECT_FALSE(buyable.Buy(ICareerBuyableItemsModule::kColor, CObjectId("COLOR_GOLD")));
    EXPECT_EQ(state.GetMoney(), 2500);
}

TEST_F(CareerModules, AffordingAndTakingAFreeItem)
{
    SetStanding(1000, 0);
    EXPECT_TRUE(buyable.CanAfford(ICareerBuyableItemsModule::kColor, CObjectId("COLOR_RED")));
    EXPECT_FALSE(buyable.CanAfford(ICareerBuyableItemsModule::kColor, CObjectId("COLOR_GOLD")));
    EXPECT_FALSE(buyable.CanAfford(ICareerBuyableItemsModule::kColor, CObjectId("COLOR_NONE")));
    // An item with a price is neither taken nor charged here; the player does not come to own it.
    EXPECT_FALSE(buyable.TakeIfFree(ICareerBuyableItemsModule::kColor, CObjectId("COLOR_GOLD")));
    EXPECT_FALSE(buyable.IsBought(ICareerBuyableItemsModule::kColor, CObjectId("COLOR_GOLD")));
    EXPECT_TRUE(buyable.TakeIfFree(ICareerBuyableItemsModule::kCar, CObjectId("CAREER_FIX_1")));
    EXPECT_TRUE(buyable.IsBought(ICareerBuyableItemsModule::kCar, CObjectId("CAREER_FIX_1")));
    EXPECT_EQ(state.GetMoney(), 1000);
}

TEST_F(CareerModules, WithoutACareerNothingIsBoughtOrOwned)
{
    // COLOR_RED is free on the fixture career, so these refusals come from the absent career and
    // not from the price.
    CareerBuyableItemsModule bare;
    EXPECT_FALSE(bare.Buy(ICareerBuyableItemsModule::kColor, CObjectId("COLOR_RED")));
    EXPECT_FALSE(bare.TakeIfFree(ICareerBuyableItemsModule::kColor, CObjectId("COLOR_RED")));
    EXPECT_FALSE(bare.IsBought(ICareerBuyableItemsModule::kColor, CObjectId("COLOR_RED")));
    CareerStateModule standing;
    EXPECT_EQ(standing.GetMoney(), 0);
    EXPECT_FALSE(standing.CanChangeQelVehicle());
    // With no career behind the module the setter has nowhere to keep the car, and the getter goes
    // on answering with an empty id.
    standing.SetQelVehicle(CObjectId("CAREER_CAR_A1"));
    EXPECT_TRUE(standing.GetQelVehicle().IsEmpty());
}

// It counts calls instead of setting a flag, so a notification sent twice fails the test just as a
// lost one does.
struct Listener final : ICareerStateListener {
    void OnPlayerStateChanged() override { ++stateChanges; }
    void OnCareerDateChanged(const GameData::DynamicDate&) override { ++dateChanges; }
    int stateChanges = 0;
    int dateChanges = 0;
};

TEST_F(CareerModules, TheStateListenerHearsTheStandingAndTheDate)
{
    Listener listener;
    state.SetChangeListener(&listener);
    state.SetQelVehicle(CObjectId("CAREER_CAR_A1"));
    EXPECT_TRUE(state.GetQelVehicle().IsEqual(CObjectId("CAREER_CAR_A1")));
    EXPECT_EQ(listener.stateChanges, 1);
    // The count goes from 1 to 2 across this call and the purchase together, so the two raise a
    // single notification between them.
    SetStanding(100, 0);
    ASSERT_TRUE(buyable.Buy(ICareerBuyableItemsModule::kColor, CObjectId("COLOR_RED")));
    EXPECT_EQ(listener.stateChanges, 2);
    career->ResetCalendarDate();
    EXPECT_EQ(listener.dateChanges, 1);
    // The module holds a pointer to a local that dies before the fixture's module does, so it is
    // detached here. The change that follows must then leave the count at 2.
    state.SetChangeListener(nullptr);
    state.SetQelVehicle(CObjectId());
    EXPECT_EQ(listener.stateChanges, 2);
}

TEST_F(CareerModules, RespectReadsZeroForAMakerWithoutEntryAndTheDriversTeamIsTheCustomPilots)
{
    EXPECT_EQ(state.GetRespect(CObjectId("MAKER_NOBODY")), 0);
    // The value is written straight into the career's map, which shows that GetRespect reads the
    // career and keeps no copy of its own.
    career->PlayerState.Respect.InsertOrAssign(CObjectId("MAKER_ARDENA"), 40);
    EXPECT_EQ(state.GetRespect(CObjectId("MAKER_ARDENA")), 40);
    // The team is stored on the career's first custom pilot, so the getter and the pilot must
    // agree after the call.
    state.SetDriverTeam(CObjectId("TEAM_X"));
    EXPECT_TRUE(state.GetDriverTeam().IsEqual(CObjectId("TEAM_X")));
    EXPECT_TRUE(career->GetFirstCustomPilot()->GetTeam().IsEqual(CObjectId("TEAM_X")));
    state.SetCanChangeQelVehicle(false);
    EXPECT_FALSE(state.CanChangeQelVehicle());
    EXPECT_GE(state.GetCompletionPercentage(), 0);
    EXPECT_LE(state.GetCompletionPercentage(), 100);
}

} // namespace careertest
