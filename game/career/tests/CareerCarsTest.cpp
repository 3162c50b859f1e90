// The team's cars: owned-car draws, upgrades and paint, and the show room's steps.
#include <gtest/gtest.h>

#include <set>

#include "CareerFixture.h"
#include "game/flow/modules/StartupModules.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "libs/genericlib/Memory.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/gamelib/VehicleCfg.h"

namespace careertest {

using ZUN::CObjectId;

const CObjectId kEngine("UPGRADE_ENGINE");
const CObjectId kBrakes("UPGRADE_BRAKES");

// The bought flag is set straight in the career record, by the car's index in the vehicle table,
// so no purchase is involved. A draw with nothing to offer answers the empty id instead of
// failing.
TEST_F(CareerModules, ACareerOwningOnlyChampionshipCarsDrawsNothing)
{
    career->VehiclesState.Set(GameData::CareerIds::kBought, int32_t(DB::GetCareerVehicleIndex(CObjectId("CAREER_CAR_A1"))),
                              true);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(cars.DrawNextOwnedCar().IsEmpty());
}

// Four draws from a list of one run past its end three times, and the same car must come back. The
// module takes the career's id, CAREER_FIX_1, but the draw answers the car record's id, CAR_FIX_1.
TEST_F(CareerModules, AOneCarListAlwaysDrawsThatCar)
{
    ASSERT_TRUE(buyable.TakeIfFree(ICareerBuyableItemsModule::kCar, CObjectId("CAREER_FIX_1")));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(cars.DrawNextOwnedCar().IsEqual(CObjectId("CAR_FIX_1")));
}

TEST_F(CareerModules, ThreeCarsAreDrawnOnceEachThenReshuffled)
{
    SetStanding(100000, 5000);
    for (const char* car : {"CAREER_FIX_1", "CAREER_FIX_2", "CAREER_FIX_3"})
        ASSERT_TRUE(buyable.Buy(ICareerBuyableItemsModule::kCar, CObjectId(car)));
    // Each purchase put the car into the list at once.
    ASSERT_EQ(cars.GetOwnedCars().Count(), 3u);
    // Three draws make one pass over the list. The set ignores their order but not a repeat: a car
    // drawn twice in a pass leaves two entries and fails. Later rounds check that this holds after
    // the list runs out.
    for (int round = 0; round < 3; ++round) {
        std::set<uint64_t> drawn;
        for (int i = 0; i < 3; ++i) drawn.insert(cars.DrawNextOwnedCar().Get64());
        EXPECT_EQ(drawn, (std::set<uint64_t>{CObjectId("CAR_FIX_1").Get64(), CObjectId("CAR_FIX_2").Get64(),
                                             CObjectId("CAR_FIX_3").Get64()}));
    }
}

TEST_F(CareerModules, TheSameSeedDrawsTheSameOrder)
{
    SetStanding(100000, 5000);
    for (const char* car : {"CAREER_FIX_1", "CAREER_FIX_2", "CAREER_FIX_3"})
        ASSERT_TRUE(buyable.Buy(ICareerBuyableItemsModule::kCar, CObjectId(car)));
    // Reseeding and rebuilding both come first, so that a call depends on neither the generator's
    // state nor the list position left by earlier draws. Six draws from three cars span two
    // passes, so the reshuffle is compared too.
    auto draws = [&] {
        cars.SetRandomSeed(42);
        cars.RebuildOwnedCars();
        std::vector<uint64_t> out;
        for (int i = 0; i < 6; ++i) out.push_back(cars.DrawNextOwnedCar().Get64());
        return out;
    };
    EXPECT_EQ(draws(), draws());
}

TEST_F(CareerModules, UpgradesRiseToTheTablesHighestLevelAndTheirMarksClearBelowTheLevel)
{
    const CObjectId car("CAREER_FIX_2");
    const int32_t index = int32_t(DB::GetCareerVehicleIndex(car));
    // The engine stands at level 1 before any raise, and an unknown upgrade reads as 0. Three
    // raises then go 1 to 2, 2 to 3, and stay at 3, the highest level.
    EXPECT_EQ(cars.GetUpgradeLevel(car, kEngine), 1);
    EXPECT_EQ(cars.GetUpgradeLevel(car, CObjectId("UPGRADE_NONE")), 0);
    cars.RaiseUpgradeLevel(car, kEngine);
    cars.RaiseUpgradeLevel(car, kEngine);
    cars.RaiseUpgradeLevel(car, kEngine);
    EXPECT_EQ(cars.GetUpgradeLevel(car, kEngine), 3);
    cars.RaiseUpgradeLevel(car, kBrakes);
    EXPECT_EQ(cars.GetUpgradeLevel(car, kBrakes), 1);

    struct Case {
        const char* what;
        int32_t level;
        // The mark's level, one below the car's level. With -1 no level in the checking loop
        // matches, so all three marks must survive.
        int32_t markCleared; // -1: none
    };
    const Case cases[] = {{"level 0 clears nothing", 0, -1}, {"level 1 clears mark 0", 1, 0}, {"level 2 clears mark 1", 2, 1},
                          {"the highest level clears nothing", 3, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have cleared a mark, so all three are set again.
        for (int32_t level = 0; level < 3; ++level) career->NewUpgradeTable.Set(index, kEngine, level, true);
        // The level is written into the record because raising could not bring it back down. Entry
        // 0 is the one the engine's queries below read.
        career->m_CareerOffice.FindCarState(car)->UpgradeStates.m_aUpgradeState[0].Level = c.level;
        // At level 3 there is no next level, so the answer is false although all three marks are
        // set.
        EXPECT_EQ(cars.IsNextUpgradeLevelNew(kEngine, car), c.level < 3);
        cars.ClearUpgradeMark(kEngine, car);
        for (int32_t level = 0; level < 3; ++level)
            EXPECT_EQ(career->NewUpgradeTable.Get(index, kEngine, level), level != c.markCleared) << level;
    }
    // The last case left the engine at 3, so this also shows that the call lowers a level.
    cars.SetAllUpgradesToFirstLevel(car);
    EXPECT_EQ(cars.GetUpgradeLevel(car, kEngine), 1);
}

TEST_F(CareerModules, TheSelectedCarsPaintIsItsCarStates)
{
    // Without a selected car there is no car state to hold paint: the getter answers the empty id
    // and the setter's value is dropped, not kept for a later selection.
    EXPECT_TRUE(cars.GetLivery().IsEmpty());
    cars.SetLivery(CObjectId("LIVERY_CHEVRON"));
    EXPECT_TRUE(cars.GetLivery().IsEmpty());
    cars.SetSelectedCar(CObjectId("CAREER_FIX_2"));
    cars.SetLivery(CObjectId("LIVERY_CHEVRON"));
    cars.SetPrimaryColor(CObjectId("COLOR_GOLD"));
    cars.SetSecondaryColor(CObjectId("COLOR_RED"));
    cars.SetThirdColor(CObjectId("COLOR_WHITE"));
    // Reading the livery from the record shows that the setter wrote to the car's own state, the
    // one a save of the career would hold.
    const GameData::SingleCarState* stateOfCar = career->m_CareerOffice.FindCarState(CObjectId("CAREER_FIX_2"));
    ASSERT_NE(stateOfCar, nullptr);
    EXPECT_TRUE(stateOfCar->CustomizationStates.Livery.IsEqual(CObjectId("LIVERY_CHEVRON")));
    EXPECT_TRUE(cars.GetPrimaryColor().IsEqual(CObjectId("COLOR_GOLD")));
    EXPECT_TRUE(cars.GetSecondaryColor().IsEqual(CObjectId("COLOR_RED")));
    EXPECT_TRUE(cars.GetThirdColor().IsEqual(CObjectId("COLOR_WHITE")));
}

// A race's car wears the paint of the career car it is (found by its car record), else of
// the selected car; without a car state it is left as it was.
TEST_F(CareerModules, ARaceCarWearsThePaintOfItsCareerCar)
{
    // Packs a colour as alpha, red, green, blue from the highest byte down, the form the dressed
    // car is compared in. For example 255, 1, 2, 3 gives 0xFF010203. An unknown colour gives 0.
    const auto word = [](const char* colour) {
        const DB::CareerColor* c = DB::FindCareerColor(CObjectId(colour));
        return c ? (uint32_t(c->m_iA & 0xFF) << 24) | (uint32_t(c->m_iR & 0xFF) << 16) |
                       (uint32_t(c->m_iG & 0xFF) << 8) | uint32_t(c->m_iB & 0xFF)
                 : 0u;
    };
    CVehicleCfg untouched;
    untouched.Vehicle = CObjectId("CAR_NOT_IN_THE_CAREER");
    EXPECT_FALSE(cars.DressRaceCar(untouched)) << "no car selected, none of its own";
    EXPECT_TRUE(untouched.Customization.m_crewLivery.m_liveryId.IsEmpty());
    cars.SetSelectedCar(CObjectId("CAREER_FIX_2"));
    cars.SetLivery(CObjectId("LIVERY_CHEVRON"));
    cars.SetPrimaryColor(CObjectId("COLOR_GOLD"));
    cars.SetSecondaryColor(CObjectId("COLOR_RED"));
    cars.SetThirdColor(CObjectId("COLOR_WHITE"));
    // Selected last, CAREER_FIX_1 is the fallback for a car outside the career. The paint given to
    // CAREER_FIX_2 must still be found through its car record, though it is no longer selected.
    cars.SetSelectedCar(CObjectId("CAREER_FIX_1"));
    cars.SetLivery(CObjectId("LIVERY_STRIPES"));
    cars.SetPrimaryColor(CObjectId("COLOR_WHITE"));
    cars.SetSecondaryColor(CObjectId("COLOR_GOLD"));
    cars.SetThirdColor(CObjectId("COLOR_RED"));
    // Were both colours missing from the database, both words would be 0 and a swapped paint would
    // pass unnoticed.
    ASSERT_NE(word("COLOR_GOLD"), word("COLOR_WHITE"));
    const struct {
        const char* vehicle;
        const char* livery;
        int32_t colours;
        const char* paint[3];
    } cases[] = {
        {"CAR_FIX_2", "LIVERY_CHEVRON", 3, {"COLOR_GOLD", "COLOR_RED", "COLOR_WHITE"}},
        {"CAR_NOT_IN_THE_CAREER", "LIVERY_STRIPES", 2, {"COLOR_WHITE", "COLOR_GOLD", "COLOR_RED"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vehicle);
        CVehicleCfg car;
        car.Vehicle = CObjectId(c.vehicle);
        ASSERT_TRUE(cars.DressRaceCar(car));
        const ResourceManagement::CrewLiveryInfo& worn = car.Customization.m_crewLivery;
        EXPECT_TRUE(worn.m_liveryId.IsEqual(CObjectId(c.livery)));
        const DB::CareerLivery* livery = DB::FindCareerLivery(CObjectId(c.livery));
        ASSERT_NE(livery, nullptr);
        // The count comes from the livery's record, while the loop below expects all three colours
        // to be filled in, even those beyond the count.
        EXPECT_EQ(worn.m_iColorCount, livery->m_iNumberOfPaints);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(worn.m_colors[i], word(c.paint[i])) << i;
    }
}

TEST_F(CareerModules, TheShowRoomStepPicksTheCarAndTellsTheCategoryOnce)
{
    cars.ApplyProviderCar();
    EXPECT_TRUE(cars.GetShownCar().IsEmpty());
    cars.SetSelectedCar(CObjectId("CAR_ARDENA_A1"));
    // An unknown step offers no car, even with one selected.
    cars.SetCarProvider(CObjectId("UnknownStep"));
    EXPECT_TRUE(cars.GetProviderCar().IsEmpty());
    cars.SetCarProvider(GameData::CareerIds::kGarageStep);
    EXPECT_TRUE(state.GetCategoryChoice().IsEqual(CObjectId("QEL")));
    // Emptied so that a second announcement would show: setting the step already in force must
    // leave the choice alone.
    state.SetCategoryChoice(CObjectId());
    cars.SetCarProvider(GameData::CareerIds::kGarageStep);
    EXPECT_TRUE(state.GetCategoryChoice().IsEmpty());
    // Setting the provider does not change the shown car by itself; this call takes it over.
    cars.ApplyProviderCar();
    EXPECT_TRUE(cars.GetShownCar().IsEqual(CObjectId("CAR_ARDENA_A1")));

    ASSERT_TRUE(buyable.TakeIfFree(ICareerBuyableItemsModule::kCar, CObjectId("CAREER_FIX_1")));
    cars.SetCarProvider(GameData::CareerIds::kMainMenuStep);
    // The main menu's step offers the car last drawn, so it has none until the draw below. The
    // garage and pre-race steps offer the selected car.
    EXPECT_TRUE(cars.GetProviderCar().IsEmpty());
    EXPECT_TRUE(cars.DrawNextOwnedCar().IsEqual(CObjectId("CAR_FIX_1")));
    EXPECT_TRUE(cars.GetProviderCar().IsEqual(CObjectId("CAR_FIX_1")));
    cars.SetCarProvider(GameData::CareerIds::kPreRaceStep);
    cars.ApplyProviderCar();
    EXPECT_TRUE(cars.GetShownCar().IsEqual(CObjectId("CAR_ARDENA_A1")));
}

} // namespace careertest

namespace careertest {

// Track graphics under the keys given while a test runs.
class TrackGraphics {
public:
    explicit TrackGraphics(std::initializer_list<const char*> keys)
    {
        for (const char* key : keys) {
            auto* track = MemNew<CTrackGfxZun>();
            // The track gets its key both as an id and as text; the show room's track name is
            // compared as text.
            track->m_id = ZUN::CObjectId(key);
            track->m_szId = key;
            CTrackGfxZunMng::GetInstance()->AddTrack(kPackage, track);
        }
    }
    // The manager is shared by the whole process, so the tracks are withdrawn here, even when a
    // failed assertion ends the test early.
    ~TrackGraphics() { CTrackGfxZunMng::GetInstance()->UnloadPackage(kPackage); }

private:
    // A package of its own, so that unloading it leaves other packages' tracks in place.
    static constexpr ZUN::CObjectId kPackage{"ShowRoomTestTracks"};
};

TEST_F(CareerModules, TheShowRoomStandsOnTheFirstStageOfTheRallyThePlayerDrivesNext)
{
    // Registered before the first ApplyProviderCar, which passes the menu car and the show room's
    // surface on to this module.
    Resources3dModule resources;
    ASSERT_TRUE(controller->RegisterModule(&resources));
    cars.SetSelectedCar(CObjectId("CAR_ARDENA_A1"));
    cars.SetCarProvider(GameData::CareerIds::kGarageStep);

    // The first career has no programme event to come: the show room stays where it was.
    cars.ApplyProviderCar();
    EXPECT_TRUE(cars.GetShowRoomTrack().empty());
    EXPECT_TRUE(resources.GetShowRoomSurface().empty());
    // The menus' scene shows the career's own driver with the chosen car.
    ASSERT_EQ(resources.GetMenuCars().size(), 1u);
    EXPECT_TRUE(resources.GetMenuCars()[0].driver.IsEqual(CObjectId("CUSTOM_DRIVER")));
    EXPECT_TRUE(resources.GetMenuCars()[0].vehicle.IsEqual(CObjectId("CAR_ARDENA_A1")));

    // The rookie programme opens with the sample rally, whose first stage goes up the hill;
    // until that track has graphics the show room stays too.
    program.SelectProgram(CObjectId("PROGRAM_ROOKIE"));
    cars.ApplyProviderCar();
    EXPECT_TRUE(resources.GetShowRoomSurface().empty());
    // Both tracks get graphics, so the choice of TRACK_TEST_UP comes from the rally's stage order
    // and not from being the one available.
    const TrackGraphics graphics({"TRACK_TEST_DOWN", "TRACK_TEST_UP"});
    cars.ApplyProviderCar();
    // The cars module and the 3D resources must agree on the track.
    EXPECT_EQ(cars.GetShowRoomTrack(), "TRACK_TEST_UP");
    EXPECT_EQ(resources.GetShowRoomSurface(), "TRACK_TEST_UP");
}

} // namespace careertest
