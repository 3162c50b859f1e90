// The split-time strip: the player's fill only moves forward except while rewinding, bars
// before their sector or past the last split, sectors without length, and the sector colours
// from the providers' rankings over a race's participants; the fill and the player's marker
// follow the player's own bar when he is not the race's first car.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HudRaceSupport.h"
#include "game/overprints/ChallengeSplitTimeBarDataProvider.h"
#include "game/overprints/DefaultSplitTimeBarDataProvider.h"
#include "game/overprints/SplitTimeBarController.h"
#include "game/overprints/SuperSpecialStageSplitTimeDataProvider.h"
#include "game/phantom/PhantomObject.h"
#include "game/phantom/PhantomsRegister.h"
#include "game3d/graphic_component/cameras/RaceViewManger.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "libs/widget/tests/RacingTestSupport.h"

namespace {

constexpr uint32_t kRunning = 0x11111111u, kFastest = 0x22222222u, kSlower = 0x33333333u;

// Bars whose numbers a test sets.
class TableProvider : public SplitTimeBarController::IDataProvider {
public:
    struct Bar {
        bool active = true;
        float distance = 0.0f, start = 0.0f, end = 0.0f;
        int sector = 0;
    };
    bool IsBarActive(int i) override { return bars[i].active; }
    float GetDistance(int i) override { return bars[i].distance; }
    float GetSectorStart(int i) override { return bars[i].start; }
    float GetSectorEnd(int i) override { return bars[i].end; }
    float GetProgress(int i) override { return bars[i].distance - bars[i].end; }
    int GetSector(int i) override { return bars[i].sector; }
    bool IsPlayerFastest(int, bool& valid) override
    {
        valid = false;
        return false;
    }
    bool GetName(int, TextLib::TextEntry&, bool) override { return false; }
    bool GetColour(int i, uint32_t& colour) override
    {
        if (i == 2) return false;
        colour = 0xFF000000u + uint32_t(i);
        return true;
    }
    int GetBarCount() override { return 3; }
    void RefreshSector() override {}
    void SetTarget(int) override {}
    void RefreshResults() override {}
    void SortBySplit(int) override {}
    int GetPlayerBar() override { return playerBar; }
    Bar bars[3];
    int playerBar = 0;
};

struct BarRig {
    explicit BarRig(int n = 2) : race(n)
    {
        controller.SetWidget(&bar);
        controller.SetTarget(race.Car(0));
        controller.SetFastestColour(kFastest);
        controller.SetNotFastestColour(kSlower);
        controller.SetRunningColour(kRunning);
        controller.SetRaceViewManager(&views);
        controller.ResetBar();
    }
    HudTest::HudRace race;
    CXR_RaceViewManger views;
    Widgets::Racing::SplitTimeBar bar{"BAR"};
    SplitTimeBarController controller;
};

TEST(SplitTimeBarController, DrivingBackwardsLeavesTheFillAndARewindMovesIt)
{
    BarRig r;
    TableProvider p;
    p.bars[0] = {true, 900.0f, 1000.0f, 750.0f, 0};
    r.controller.SetDataProvider(&p);
    r.controller.Update(0.02f);
    EXPECT_NEAR(r.bar.GetSector(0).fill, 0.4f, 1e-5f);
    p.bars[0].distance = 950.0f; // backwards
    r.controller.Update(0.02f);
    EXPECT_NEAR(r.bar.GetSector(0).fill, 0.4f, 1e-5f);
    EXPECT_NEAR(r.bar.GetBar(0).ratio, 0.2f, 1e-5f) << "the marker itself follows the car";
    r.views.SetRewindActive(true);
    r.controller.Update(0.02f);
    EXPECT_NEAR(r.bar.GetSector(0).fill, 0.2f, 1e-5f);
    // A rewind notice lets the fill start again from wherever the car is.
    r.views.SetRewindActive(false);
    p.bars[0].distance = 980.0f;
    r.race.Send(RaceEvent_RewindUsed);
    r.controller.Update(0.02f);
    EXPECT_NEAR(r.bar.GetSector(0).fill, 0.08f, 1e-5f);
}

TEST(SplitTimeBarController, ANegativeRatioIsAFullBarPastTheLastSplitAndEmptyBefore)
{
    BarRig r;
    TableProvider p;
    p.bars[0] = {true, 900.0f, 1000.0f, 750.0f, 0};
    p.bars[1] = {true, 300.0f, 200.0f, 0.0f, 4};  // ratio -0.5, past the last split
    p.bars[2] = {true, 700.0f, 600.0f, 400.0f, 2}; // ratio -0.5, before its sector
    r.controller.SetDataProvider(&p);
    r.controller.Update(0.02f);
    EXPECT_FLOAT_EQ(r.bar.GetBar(1).ratio, 1.0f);
    EXPECT_EQ(r.bar.GetBar(1).sector, 4);
    EXPECT_FLOAT_EQ(r.bar.GetBar(2).ratio, 0.0f);
    // An inactive bar is hidden.
    p.bars[2].active = false;
    r.controller.Update(0.02f);
    EXPECT_FALSE(r.bar.GetBar(2).shown);
    EXPECT_TRUE(r.bar.GetBar(1).shown);
}

TEST(SplitTimeBarController, ASectorWithoutLengthGivesNumbersNotNaN)
{
    // Missing split markers count 0: a sector from 0 to 0.
    const struct {
        float distance;
        int sector;
        float ratio;
    } cases[] = {{0.0f, 2, 0.0f}, {0.0f, 4, 0.0f}, {5.0f, 4, 1.0f}, {5.0f, 2, 0.0f}, {-5.0f, 2, 1.0f}};
    for (const auto& c : cases) {
        BarRig r;
        TableProvider p;
        p.bars[0] = {true, 900.0f, 1000.0f, 750.0f, 0};
        p.bars[1] = {true, c.distance, 0.0f, 0.0f, c.sector};
        p.bars[2].active = false;
        r.controller.SetDataProvider(&p);
        r.controller.Update(0.02f);
        EXPECT_FALSE(std::isnan(r.bar.GetBar(1).ratio));
        EXPECT_FLOAT_EQ(r.bar.GetBar(1).ratio, c.ratio) << c.distance << " in sector " << c.sector;
    }
}

TEST(SplitTimeBarController, TheSplitColourFollowsTheRankingWithTheHumanFirstOnEqualTimes)
{
    // Sector 1's times: split 1 less split 0; 0 and -1 are no time.
    const struct {
        float human, other;
        uint32_t colour;
    } cases[] = {{30.0f, 30.0f, kFastest}, {29.0f, 30.0f, kFastest}, {31.0f, 30.0f, kSlower},
                 {0.0f, 30.0f, kSlower},   {30.0f, 0.0f, kFastest},  {30.0f, -1.0f, kFastest}, {-1.0f, 30.0f, kSlower}};
    for (const auto& c : cases) {
        // The human is the second participant, so that list order alone would rank him last.
        BarRig r;
        r.race.Config(0).Flags = 0;
        r.race.Config(1).Flags = CVehicleCfg::kFlagHuman;
        for (int i = 0; i < 2; ++i) r.race.Results(i).fPartialLapTime[0] = 10.0f;
        r.race.Results(1).fPartialLapTime[1] = c.human > 0.0f ? 10.0f + c.human : c.human;
        r.race.Results(0).fPartialLapTime[1] = c.other > 0.0f ? 10.0f + c.other : c.other;
        DefaultSplitTimeBarDataProvider provider;
        r.controller.SetDataProvider(&provider);
        r.race.SendPartial(0, 1);
        EXPECT_EQ(r.bar.GetSector(1).colour, c.colour) << c.human << " against " << c.other;
        EXPECT_EQ(r.bar.GetSector(0).colour, kRunning);
    }
}

TEST(SplitTimeBarController, TheRaceEndCountsTheSplitsThePlayerWasFastestIn)
{
    GameStats::StatsContainer stats;
    stats.Race.GreenSectors = 9;
    dblib::Statistic** slot = dblib::GetGameStatsRegistry()->GetOrAdd(ZUN::Hash64("StatsContainer"));
    ASSERT_NE(slot, nullptr);
    dblib::Statistic* before = *slot;
    *slot = &stats;
    {
        BarRig r(3);
        const float human[4] = {10.0f, 20.0f, 30.0f, 41.0f};
        const float rival[4] = {11.0f, 19.0f, 31.0f, 40.0f};
        for (int k = 0; k < 4; ++k) {
            r.race.Results(0).fPartialLapTime[k] = human[k];
            r.race.Results(1).fPartialLapTime[k] = rival[k];
        }
        DefaultSplitTimeBarDataProvider provider;
        r.controller.SetDataProvider(&provider);
        r.controller.splitCount = 4;
        r.race.Send(RaceEvent_RaceEnded2);
        // Split 0: 10 against 11; sector 1: 10 against 8; sector 2: 10 against 12; sector 3:
        // 11 against 9; the third car has no times.
        EXPECT_EQ(stats.Race.GreenSectors, 2);
        EXPECT_TRUE(r.controller.IsFrozen());
        EXPECT_EQ(r.controller.GetCurrentSector(), -1);
    }
    *slot = before;
}

TEST(SplitTimeBarController, ALapRaceLeavesALapUncolouredUntilEveryoneHasDoneIt)
{
    BarRig r;
    r.controller.lapMode = true;
    r.race.Results(0).iLap = 1;
    r.race.Results(0).fLapTimeHistory[0] = 50.0f;
    r.race.Results(1).iLap = 0;
    SuperSpecialStageSplitTimeDataProvider provider;
    r.controller.SetDataProvider(&provider);
    r.race.SendEntry(RaceEvent_LapCompleted, 0);
    EXPECT_EQ(r.bar.GetSector(0).colour, kRunning);
    r.race.Results(1).iLap = 1;
    r.race.Results(1).fLapTimeHistory[0] = 52.0f;
    r.race.SendEntry(RaceEvent_LapCompleted, 1);
    EXPECT_EQ(r.bar.GetSector(0).colour, kFastest);
}

TEST(SplitTimeBarController, AChallengeBarIsNeverColoured)
{
    BarRig r;
    ChallengeSplitTimeBarDataProvider provider(true, 1000.0f, 0.0f);
    r.controller.SetDataProvider(&provider);
    for (int k = 0; k < 4; ++k) r.race.SendPartial(0, k);
    r.race.SendEntry(RaceEvent_VehicleFinished, 0);
    for (int k = 0; k <= 4; ++k) EXPECT_EQ(r.bar.GetSector(k).colour, kRunning) << k;
    EXPECT_TRUE(provider.IsBarActive(1));
    EXPECT_FALSE(ChallengeSplitTimeBarDataProvider(false, 1000.0f, 0.0f).IsBarActive(1));
}

TEST(SplitTimeBarController, ARaceSetBackToItsStartResetsTheStrip)
{
    BarRig r;
    TableProvider p;
    p.bars[0] = {true, 900.0f, 1000.0f, 750.0f, 0};
    r.controller.SetDataProvider(&p);
    r.controller.Update(0.02f);
    r.race.Send(RaceEvent_RaceEnded2);
    EXPECT_TRUE(r.controller.IsFrozen());
    const uint32_t resets = r.bar.GetResetCount();
    r.race.Send(RaceEvent_StateChanged, 1);
    EXPECT_FALSE(r.controller.IsFrozen());
    EXPECT_EQ(r.bar.GetResetCount(), resets + 1);
    EXPECT_FLOAT_EQ(r.bar.GetSector(0).fill, 0.0f);
    EXPECT_EQ(r.controller.GetMaxSector(), -1);
}

} // namespace

namespace {

TEST(SplitTimeBarController, BarsTakeTheirOwnColoursOrTheOneBarColour)
{
    BarRig r;
    TableProvider p;
    p.bars[0] = {true, 900.0f, 1000.0f, 750.0f, 0};
    r.controller.SetDataProvider(&p);
    r.controller.SetBarColour(0xFFABCDEFu);
    r.controller.Update(0.02f);
    EXPECT_EQ(r.bar.GetBar(1).colour, 0u) << "no colours before they are asked for";
    r.controller.SetPerBarColours(true);
    r.controller.Update(0.02f);
    EXPECT_EQ(r.bar.GetBar(0).colour, 0xFF000000u);
    EXPECT_EQ(r.bar.GetBar(1).colour, 0xFF000001u);
    EXPECT_EQ(r.bar.GetBar(2).colour, 0u) << "a bar the provider gives no colour keeps its own";
    r.controller.SetPerBarColours(false);
    r.controller.Update(0.02f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.bar.GetBar(i).colour, 0xFFABCDEFu) << i;
}

} // namespace

namespace {

// The fill follows the bar the provider names the player's, whichever bar that is (the
// online participants are bars by slot, the joiner's not the first).
TEST(SplitTimeBarController, TheStripFillsWithThePlayersOwnBar)
{
    for (const bool lapMode : {false, true}) {
        BarRig r;
        r.controller.lapMode = lapMode;
        TableProvider p;
        p.bars[0] = {true, 900.0f, 1000.0f, 750.0f, 0}; // 0.4 of its sector
        p.bars[1] = {true, 800.0f, 1000.0f, 750.0f, 0}; // 0.8: the player's
        p.playerBar = 1;
        r.controller.SetDataProvider(&p);
        r.controller.Update(0.02f);
        EXPECT_NEAR(r.bar.GetSector(0).fill, 0.8f, 1e-5f) << (lapMode ? "laps" : "splits");
        EXPECT_EQ(r.bar.GetPlayerBar(), 1) << "the widget draws it on the player's marker";
    }
}

// A stage raced by three cars, the player's the third, against a ghost: the strip fills in
// the player's sector as far as he has come, his marker (the one the set-up gave him among
// the movie's markers, at his place in the race) follows him, the first opponent's marker
// shows the ghost and no marker stands for nobody.
TEST(SplitTimeBarController, ThePlayersMarkerFollowsHimWhenHeIsNotTheRacesFirstCar)
{
    HudTest::HudRace race(3);
    // A 1000 m line, its finish line at z = 800 and one split where it reaches z = 400.
    RaceTest::DrawStage(race.rig.play->EditTrackSpline(0), 1000.0f, [](int i) { return uint8_t(i * 2 < 400 ? 0 : 1); });
    race.rig.play->UpdateSplineRecords();
    race.rig.play->SetFinishLineCount(1);
    race.rig.play->RegisterFinishLine(0, {0.0f, 0.0f, 800.0f});
    constexpr int kPlayer = 2;
    for (int i = 0; i < 3; ++i) {
        race.rig.Physics(i).ClearStateBits(CXR_PhysicsComponent::kStatePlayerDriven | CXR_PhysicsComponent::kStateAIDriven);
        race.rig.Physics(i).SetStateBits(i == kPlayer ? CXR_PhysicsComponent::kStatePlayerDriven : CXR_PhysicsComponent::kStateAIDriven);
        race.rig.Place(i, {0.0f, 0.0f, 10.0f});
    }
    race.rig.play->StartRace();
    PhantomsRegister ghosts;
    PhantomObject ghost;
    ghost.SetActive(true);
    ghosts.Add(&ghost);
    PhantomsRegister::SetCurrent(&ghosts);

    RacingTest::Overprint screen;
    Widgets::Racing::SplitTimeBar bar("MOV_split_bar");
    // As the single-stage view sets it up: two sectors, the player's marker at his place.
    bar.SetSectors(2);
    bar.Setup(kPlayer);
    bar.SetPlayerMarkerName("MOV_your_pos_SP");
    screen.Open({&bar});
    SplitTimeBarController controller;
    controller.SetWidget(&bar);
    controller.SetTarget(race.Car(kPlayer));
    ASSERT_EQ(controller.GetTargetIndex(), kPlayer);
    DefaultSplitTimeBarDataProvider provider;
    controller.SetDataProvider(&provider);
    controller.ResetBar();
    // Halfway through the second sector.
    for (float z = 10.0f; z <= 600.0f; z += 1.0f) {
        race.rig.Place(kPlayer, {0.0f, 0.0f, z});
        race.rig.Step();
        controller.Update(0.04f);
    }
    PhantomsRegister::SetCurrent(nullptr);
    ASSERT_EQ(provider.GetSector(0), 1);
    EXPECT_EQ(controller.GetCurrentSector(), 1);
    EXPECT_NEAR(bar.GetSector(1).fill, 0.5f, 0.01f) << "the player's sector, as far as he came";
    const auto marker = [&bar](const char* name) -> const Widgets::Image* {
        for (int m = 0; m < Widgets::Racing::SplitTimeBar::kMarkers; ++m) {
            const Widgets::Image& image = bar.GetMarker(m)->image;
            if (image.IsBound() && std::string(image.GetObject()->GetInstanceName()) == name) return &image;
        }
        return nullptr;
    };
    const Widgets::Image* own = marker("MOV_your_pos_SP");
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->IsVisible());
    const float step = (bar.GetBarEnd() - bar.GetBarStart()) / 2.0f;
    EXPECT_NEAR(own->GetTransform()(3, 1), -(step * 0.5f + step), std::fabs(step) * 0.01f) << "halfway up the second sector";
    const Widgets::Image* first = marker("MOV_opponent_00");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsVisible()) << "the ghost";
    EXPECT_FLOAT_EQ(first->GetTransform()(3, 1), 0.0f) << "the ghost has not started";
    for (int k = 1; k < Widgets::Racing::SplitTimeBar::kMarkers - 1; ++k) {
        const Widgets::Image* other = marker(RacingTest::Numbered("MOV_opponent_%02d", k).c_str());
        ASSERT_NE(other, nullptr) << k;
        EXPECT_FALSE(other->IsVisible()) << "MOV_opponent_" << k;
    }
}

} // namespace
