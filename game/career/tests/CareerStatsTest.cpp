// The statistics the achievements read, and the module descriptors they are found by.
#include <gtest/gtest.h>

#include "CareerFixture.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/progression/QueryCondition.h"

namespace careertest {

using ZUN::CObjectId;

TEST_F(CareerModules, BeforeARefreshEveryPalmaresEntryIsUnplayed)
{
    ASSERT_EQ(stats->Palmares.Palmares.Count(), DB::GetCareerEventCount());
    // A Value of -1 means not played. It has to differ from the values of played events, where a
    // recorded place of 1 reads as 2.
    for (const CareerStatsModule::Event& entry : stats->Palmares.Palmares) EXPECT_EQ(entry.Value, -1);
    EXPECT_EQ(stats->CurrentSeason, 0);
    // Entries follow the database's event order, so the entry at index 0 belongs to the event at
    // index 0.
    EXPECT_EQ(stats->Palmares.Palmares[0].EventID, CareerStatsModule::IdOf(DB::GetCareerEvent(0)->GetId()));
}

TEST_F(CareerModules, AllEventsWonOnlyWhenEachIsAWin)
{
    stats->Refresh();
    EXPECT_FALSE(stats->WonAllEvents);
    // Places count from 0, so 0 is a win. The first event gets second place and the others are
    // won, which leaves one entry to keep WonAllEvents false.
    for (size_t i = 0; i < DB::GetCareerEventCount(); ++i)
        career->Palmares.RecordPalmaresResult(DB::GetCareerEvent(i)->GetId(), i == 0 ? 1 : 0);
    stats->Refresh();
    EXPECT_EQ(stats->Palmares.Palmares[0].Value, 2);
    EXPECT_FALSE(stats->WonAllEvents);
    // A later result replaces the earlier one when it is better: the second place becomes a win,
    // and the next refresh turns WonAllEvents true.
    career->Palmares.RecordPalmaresResult(DB::GetCareerEvent(0)->GetId(), 0);
    stats->Refresh();
    EXPECT_TRUE(stats->WonAllEvents);
}

TEST_F(CareerModules, ACareerWithoutEventsHasWonThemAll)
{
    stats.reset();
    // No career events in the database the module sees.
    career.reset();
    // The module and the career are released before the database goes, so neither outlives the
    // records it was built on.
    DB::DestroyDatabase();
    CareerStatsModule empty;
    ASSERT_TRUE(empty.Palmares.Palmares.Empty());
    // With no entries there is none that fails the check, so the answer is true, unlike a career
    // whose events are merely unplayed.
    empty.Refresh();
    EXPECT_TRUE(empty.WonAllEvents);
}

TEST_F(CareerModules, ARallyOfAnEventIsBookedOnce)
{
    // The rally and the event together form the key: three calls give two entries, since the
    // second repeats the first pair and the third differs in its event. The refresh below neither
    // drops nor doubles them.
    stats->AddCompletedRally(CObjectId("RALLY_A"), CObjectId("EVENT_1"));
    stats->AddCompletedRally(CObjectId("RALLY_A"), CObjectId("EVENT_1"));
    stats->AddCompletedRally(CObjectId("RALLY_A"), CObjectId("EVENT_2"));
    ASSERT_EQ(stats->CompletedRallies.Rallies.Count(), 2u);
    stats->Refresh();
    EXPECT_EQ(stats->CompletedRallies.Rallies.Count(), 2u);
}

TEST_F(CareerModules, TheOwnPaintMarkStaysOnceSet)
{
    cars.SetSelectedCar(CObjectId("CAREER_FIX_2"));
    cars.SetLivery(CObjectId("LIVERY_CHEVRON"));
    cars.SetPrimaryColor(CObjectId("COLOR_GOLD"));
    // A livery and two of the three colours are not enough; the mark comes with the first refresh
    // after the third colour is set.
    cars.SetSecondaryColor(CObjectId("COLOR_GOLD"));
    stats->Refresh();
    EXPECT_FALSE(stats->CustomLiveryAndColors);
    cars.SetThirdColor(CObjectId("COLOR_GOLD"));
    stats->Refresh();
    EXPECT_TRUE(stats->CustomLiveryAndColors);
    // The mark is not recomputed from the current paint alone. Once earned, it survives a change
    // of livery and a further refresh.
    cars.SetLivery(CObjectId("LIVERY_STRIPES"));
    stats->Refresh();
    EXPECT_TRUE(stats->CustomLiveryAndColors);
}

TEST_F(CareerModules, OnlyOwnedCarsAtEveryHighestLevelAreMaxed)
{
    const CObjectId car("CAREER_FIX_1");
    ASSERT_TRUE(buyable.TakeIfFree(ICareerBuyableItemsModule::kCar, car));
    // The engine needs two raises to reach its top and the suspensions one. The car is listed only
    // after the third raise, because one upgrade below its top keeps it out.
    cars.RaiseUpgradeLevel(car, CObjectId("UPGRADE_ENGINE"));
    stats->Refresh();
    EXPECT_TRUE(stats->MaxUpgradedCars.Cars.Empty());
    cars.RaiseUpgradeLevel(car, CObjectId("UPGRADE_ENGINE"));
    stats->Refresh();
    EXPECT_TRUE(stats->MaxUpgradedCars.Cars.Empty()) << "the suspensions are not at their top level yet";
    cars.RaiseUpgradeLevel(car, CObjectId("Suspensions"));
    // A car not owned never counts, whatever its levels.
    for (int i = 0; i < 2; ++i) cars.RaiseUpgradeLevel(CObjectId("CAREER_FIX_2"), CObjectId("UPGRADE_ENGINE"));
    stats->Refresh();
    ASSERT_EQ(stats->MaxUpgradedCars.Cars.Count(), 1u);
    EXPECT_EQ(stats->MaxUpgradedCars.Cars[0].CarID, CareerStatsModule::IdOf(car));
}

TEST_F(CareerModules, AQueryReadsTheReputationLevelJustComputed)
{
    dblib::QueryCondition condition;
    // The condition compares text against the reputation level the stats module last computed. A
    // reputation of 1200 gives level 2 and fails; 3000 satisfies the comparison with 3.
    condition.Set("QelCareerStats/ReputationLevel", "3", "", "Equals");
    SetStanding(0, 1200);
    stats->Refresh();
    EXPECT_EQ(stats->ReputationLevel, 2);
    EXPECT_FALSE(condition.Evaluate(nullptr));
    // The path and the expected value survive the reset, since the condition evaluates to true
    // below without a second Set.
    condition.Reset();
    SetStanding(0, 3000);
    stats->Refresh();
    EXPECT_TRUE(condition.Evaluate(nullptr));
}

TEST_F(CareerModules, EachModuleIsFoundByItsInterfaceOnlyWhileTheCareerRuns)
{
    // The modules are compared by address, so a lookup must return the fixture's own object and
    // not another one of the same interface.
    EXPECT_EQ(controller->GetModule<ICareerStats>(), stats.get());
    EXPECT_EQ(controller->GetModule<ICareerState>(), &state);
    EXPECT_EQ(controller->GetModule<ICareerCars>(), &cars);
    EXPECT_EQ(controller->GetModule<ICareerTutorial>(), tutorial.get());
    EXPECT_EQ(controller->GetModule<ICareerUnlockableItemsModule>(), &unlocks);
    EXPECT_EQ(controller->GetModule<ICareerBuyableItemsModule>(), &buyable);
    EXPECT_EQ(controller->GetModule<ICareerCustomCharactersModule>(), &characters);
    EXPECT_EQ(controller->GetModule<ICareerCustomTeamModule>(), &team);
    // A descriptor answers for the general module type and for its own interface, but not for a
    // sibling interface. That distinction is what keeps a lookup from returning the wrong module.
    EXPECT_TRUE(state.GetTypeDescriptor()->IsA(ZUN::kIModuleTypeDescriptor));
    EXPECT_TRUE(state.GetTypeDescriptor()->IsA(CareerTypes::kICareerState));
    EXPECT_FALSE(state.GetTypeDescriptor()->IsA(CareerTypes::kICareerCars));
    // This second controller is created while the career's is still alive, yet it has no stats
    // module to offer once that one is gone.
    CMacroController outside;
    controller.reset();
    EXPECT_EQ(outside.GetModule<ICareerStats>(), nullptr);
}

} // namespace careertest
