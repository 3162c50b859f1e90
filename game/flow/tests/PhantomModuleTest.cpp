// The ghost module: which runs are stored, which ghosts are visible and marked best, ghosts
// entered into the event results, loaded ghosts and the ghost the results pages hand on; and
// races on the sample stage where the run recorded in one is stored, loaded and raced against.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "game/gamedata/containers/RaceEventContainer.h"
#include "game/gamedata/tests/GameDataTestSupport.h"
#include "game/phantom/PhantomState.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/gamelib/VData.h"
#include "libs/gamelib/tests/DrivingWorldSetup.h"
#include "libs/gamelib/tests/RaceTestSupport.h"
#include "libs/gamelib/tests/SampleInstallation.h"
#include "platform/engine/MemInputStream.h"
#include "game/overprints/DefaultSplitTimeBarDataProvider.h"
#include "game/phantom/PhantomObject.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/ItemResults.h"
#include "libs/genericlib/Memory.h"
#include "libs/iolib/DataIntegrity.h"

namespace {

// A participant record that keeps only its race time.
class GhostItem : public GameData::ItemResults {
public:
    float time = 0.0f;
    void Accumulate(const GameData::EventResult&) override {}
    void SetFromVehicleResults(const ParticipantId& participant, const ZUN::CObjectId& driver,
                               const CAbsVehicleResults& v) override
    {
        ItemResults::SetFromVehicleResults(participant, driver, v);
        time = v.fRaceTime;
    }
    void WriteVehicleResults(CAbsVehicleResults& v) const override { v.fRaceTime = time; }
    void Clear() override { time = 0.0f; }
    ItemResults* Clone() const override { return MemNew<GhostItem>(*this); }
    bool CopyFrom(const ItemResults& other) override
    {
        const auto* o = dynamic_cast<const GhostItem*>(&other);
        if (!o) return false;
        CopyBaseFrom(other);
        time = o->time;
        return true;
    }
};

CAbsVehicleResults MakeRun(float time, bool fastForward = false, float distanceFromEnd = 0.0f)
{
    CAbsVehicleResults r;
    r.fRaceTime = time;
    r.bFastForwardUsed = fastForward;
    r.fRealDistanceFromEnd = distanceFromEnd;
    return r;
}

// A module with two ghost slots over ghost data of two, prepared for a race whose player
// drove `run`.
struct PhantomGhosts {
    GameData::GhostStore store{2, GameData::PhantomDataSlots::kStandardBufferSize, 3600.0f};
    GameData::PhantomDataSlots& data = store.GetSlots();
    GameData::EventResult results;
    CAbsVehicleResults run;
    DefaultPhantomModule module{2};
    explicit PhantomGhosts(const CAbsVehicleResults& r) : run(r)
    {
        ClearDataIntegrityMark();
        EXPECT_TRUE(results.CreateItems<GhostItem>(8));
        module.SetGhostData(&store);
        PhantomManager::Player player;
        player.results = &run;
        player.driver = ZUN::CObjectId("D1");
        player.vehicle = ZUN::CObjectId("CAR");
        module.PrepareRace(&results, player, ZUN::CObjectId("TRACK"));
        module.GetManager().GetRecording() = {1, 2, 3};
    }
    ~PhantomGhosts() { ClearDataIntegrityMark(); }
    // A ghost already in slot s.
    void Stored(int32_t s, const CAbsVehicleResults& r)
    {
        GameData::PhantomDataSlots::Header h;
        h.VehicleResults = r;
        h.m_bUsed = true;
        ASSERT_TRUE(data.StoreLoaded(s, h, {9}));
    }
};

TEST(PhantomModule, RunsThatMustNeverBeStored)
{
    struct Case {
        const char* what;
        CAbsVehicleResults run;
        bool integrityMark;
    };
    const Case cases[] = {
        {"integrity mark", MakeRun(80.0f), true},
        {"time 0", MakeRun(0.0f), false},
        {"negative time", MakeRun(-3.0f), false},
        {"not at the end", MakeRun(80.0f, false, 12.5f), false},
        {"above the longest time", MakeRun(4000.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhantomGhosts g(c.run);
        if (c.integrityMark) OnDataArchiveCheckFailed("data.mix");
        g.module.StoreRun(0);
        EXPECT_FALSE(g.module.HasRecording(0));
        EXPECT_FALSE(g.store.IsAnySlotChanged());
        EXPECT_EQ(g.results.FindResult(DefaultPhantomModule::GhostParticipant(0)), nullptr);
    }
    // Nothing recorded (no finished run became the race's best ghost): no bytes to keep.
    PhantomGhosts unrecorded(MakeRun(80.0f));
    unrecorded.module.GetManager().GetRecording().clear();
    unrecorded.module.StoreRun(0);
    EXPECT_FALSE(unrecorded.module.HasRecording(0));
    // The same run with nothing wrong is stored.
    PhantomGhosts ok(MakeRun(80.0f));
    ok.module.StoreRun(0);
    EXPECT_TRUE(ok.module.HasRecording(0));
}

TEST(PhantomModule, AStoredRunCarriesItsHeaderAndRecordingAndEntersTheResults)
{
    PhantomGhosts g(MakeRun(81.5f));
    g.module.StoreRun(0);
    const GameData::PhantomDataSlots::Header* h = g.module.GetGhost(0);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->m_bUsed);
    EXPECT_EQ(h->Version, 2u);
    EXPECT_FLOAT_EQ(h->VehicleResults.fRaceTime, 81.5f);
    EXPECT_TRUE(h->DriverHash.EqualsName("D1"));
    EXPECT_TRUE(h->VehicleHash.EqualsName("CAR"));
    EXPECT_TRUE(h->TrackHash.EqualsName("TRACK"));
    EXPECT_NE(h->CalendarTime, 0u);
    EXPECT_EQ(h->Checksum, h->ComputeChecksum());
    // The path fills the start of the slot's buffer; the rest of it stays zero.
    const std::vector<uint8_t>& recording = *g.module.GetRecording(0);
    ASSERT_EQ(recording.size(), size_t(g.data.GetBufferSize()));
    EXPECT_EQ(std::vector<uint8_t>(recording.begin(), recording.begin() + 4), (std::vector<uint8_t>{1, 2, 3, 0}));
    EXPECT_EQ(std::count(recording.begin(), recording.end(), uint8_t(0)), long(recording.size()) - 3);
    EXPECT_TRUE(g.store.IsAnySlotChanged());
    EXPECT_TRUE(g.store.IsSlot0Changed());
    EXPECT_TRUE((g.store.GetNewGhost(0) != 0));
    const auto* item = dynamic_cast<GhostItem*>(g.results.FindResult(DefaultPhantomModule::GhostParticipant(0)));
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->time, 81.5f);
    EXPECT_TRUE(item->GetGameObjHash().EqualsName("D1"));
}

TEST(PhantomModule, ASlowerRunReplacesOnlyAGhostThatUsedFastForward)
{
    struct Case {
        bool storedFastForward;
        bool runFastForward;
        float runTime;
        bool replaced;
    };
    const Case cases[] = {
        {false, false, 90.0f, false}, // slower than a fair ghost
        {true, false, 90.0f, true},   // slower, but the ghost was fast-forwarded
        {true, true, 90.0f, false},   // both fast-forwarded
        {false, false, 70.0f, true},  // faster always replaces
        {false, false, 80.0f, true},  // an equal time replaces
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.storedFastForward << c.runFastForward << c.runTime);
        PhantomGhosts g(MakeRun(c.runTime, c.runFastForward));
        g.Stored(0, MakeRun(80.0f, c.storedFastForward));
        g.module.StoreRun(0);
        EXPECT_FLOAT_EQ(g.module.GetGhost(0)->VehicleResults.fRaceTime, c.replaced ? c.runTime : 80.0f);
    }
}

TEST(PhantomModule, OnceARunWasStoredARefusedStoreStillEntersTheRunUntilTheFlowClearsTheMark)
{
    PhantomGhosts g(MakeRun(80.0f));
    g.module.StoreRun(0);
    ASSERT_TRUE(g.store.IsAnySlotChanged());
    g.results.RemoveResult(DefaultPhantomModule::GhostParticipant(0));
    g.store.SetNewGhost(0, 0);
    // A slower run is refused, but the changed mark still answers true.
    g.run = MakeRun(85.0f);
    g.module.StoreRun(0);
    EXPECT_FLOAT_EQ(g.module.GetGhost(0)->VehicleResults.fRaceTime, 80.0f);
    EXPECT_NE(g.results.FindResult(DefaultPhantomModule::GhostParticipant(0)), nullptr);
    EXPECT_TRUE((g.store.GetNewGhost(0) != 0));
    // Cleared by the flow: a refused store enters nothing.
    g.store.ClearChanged();
    g.results.RemoveResult(DefaultPhantomModule::GhostParticipant(0));
    g.store.SetNewGhost(0, 0);
    g.module.StoreRun(0);
    EXPECT_EQ(g.results.FindResult(DefaultPhantomModule::GhostParticipant(0)), nullptr);
    EXPECT_FALSE((g.store.GetNewGhost(0) != 0));
}

// The event goes on after the race with the drivers who raced it (a party's next turn on the
// stage): a ghost's entry stays in its results only where ghosts stand in the standings.
TEST(PhantomModule, LeavingTheRaceTakesTheGhostsOutOfTheEventResultsUnlessGhostsStandInTheStandings)
{
    const ParticipantId driver(ZUN::CObjectId("P1"));
    for (const bool standings : {false, true}) {
        SCOPED_TRACE(standings ? "ghosts in the standings" : "no ghosts in the standings");
        PhantomGhosts g(MakeRun(80.0f));
        ASSERT_TRUE(g.results.AddResult(driver, ZUN::CObjectId("D1")));
        g.module.SetStandingsFlag(standings);
        // A ghost loaded while the race is prepared stands in the results as the race runs.
        GameData::PhantomDataSlots::Header loaded;
        loaded.VehicleResults = MakeRun(90.0f);
        loaded.m_bUsed = true;
        g.module.AddLoadedGhost(loaded, {7}, 1);
        ASSERT_NE(g.results.FindResult(DefaultPhantomModule::GhostParticipant(1)), nullptr);
        g.module.OnRaceLeft();
        // The run is kept as the stage's ghost all the same, and the driver keeps his entry.
        EXPECT_TRUE(g.module.HasRecording(0));
        EXPECT_NE(g.results.FindResult(driver), nullptr);
        EXPECT_EQ(g.results.FindResult(DefaultPhantomModule::GhostParticipant(0)) != nullptr, standings);
        EXPECT_EQ(g.results.FindResult(DefaultPhantomModule::GhostParticipant(1)) != nullptr, standings);
        EXPECT_EQ(g.results.GetCount(), standings ? 3u : 1u);
    }
}

TEST(PhantomModule, NothingIsStoredOutsideAPreparedRace)
{
    PhantomGhosts g(MakeRun(80.0f));
    g.module.OnRaceLeft(); // stores the run once on the way out
    EXPECT_TRUE(g.module.HasRecording(0));
    EXPECT_FALSE(g.module.IsActive());
    EXPECT_TRUE(g.module.GetTrack().EqualsName("INVALID_TRACK"));
    g.store.ClearChanged();
    g.module.StoreRun(0);
    EXPECT_FALSE(g.store.IsAnySlotChanged());
}

TEST(PhantomModule, VisibilityShowsOnlyTheAskedSelectedSlotAndHideGhostsClearsEveryMark)
{
    PhantomGhosts g(MakeRun(80.0f));
    EXPECT_EQ(g.module.FirstVisibleSlot(), IPhantomModule::kNoSlot);
    DefaultPhantomModule none(0);
    EXPECT_EQ(none.FirstVisibleSlot(), IPhantomModule::kNoSlot);
    g.Stored(0, MakeRun(90.0f));
    g.Stored(1, MakeRun(85.0f));
    g.module.SelectGhost(1, true);
    EXPECT_EQ(g.module.FirstVisibleSlot(), 1u);
    EXPECT_TRUE(g.module.GetSlotRecord(1).best);
    g.module.SelectGhost(0, true); // mode 1: only the asked slot stays visible
    EXPECT_EQ(g.module.FirstVisibleSlot(), 0u);
    EXPECT_FALSE(g.module.GetSlotRecord(1).visible);
    g.module.HideGhosts();
    EXPECT_EQ(g.module.FirstVisibleSlot(), IPhantomModule::kNoSlot);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(g.module.GetSlotRecord(i).best);
        EXPECT_FALSE((g.store.GetNewGhost(i) != 0));
    }
    // Another visibility mode changes only the asked slot.
    g.module.SetVisibilityMode(0);
    g.module.SelectGhost(0, true);
    g.module.SelectGhost(1, true);
    EXPECT_TRUE(g.module.GetSlotRecord(0).visible);
    EXPECT_TRUE(g.module.GetSlotRecord(1).visible);
}

TEST(PhantomModule, TheBestMarkGoesToTheFastestStoredGhost)
{
    PhantomGhosts g(MakeRun(80.0f));
    g.module.SetBestMarkMode(2);
    g.Stored(0, MakeRun(95.2f));
    g.Stored(1, MakeRun(93.8f));
    g.module.SelectGhost(0, true);
    EXPECT_FALSE(g.module.GetSlotRecord(0).best);
    EXPECT_TRUE(g.module.GetSlotRecord(1).best);
    g.module.SelectGhost(1, false); // a hidden slot loses its mark
    EXPECT_FALSE(g.module.GetSlotRecord(1).best);
    // Mode 3 marks the asked slot when it is selected.
    g.module.SetBestMarkMode(3);
    g.module.SelectGhost(0, true);
    EXPECT_TRUE(g.module.GetSlotRecord(0).best);

    // The fastest wins wherever it sits; of equal times the first.
    struct Case {
        float first, second;
        bool firstBest;
    };
    for (const Case& c : {Case{93.8f, 95.2f, true}, Case{95.2f, 93.8f, false}, Case{94.0f, 94.0f, true}}) {
        PhantomGhosts h(MakeRun(80.0f));
        h.module.SetBestMarkMode(2);
        h.Stored(0, MakeRun(c.first));
        h.Stored(1, MakeRun(c.second));
        h.module.SelectGhost(1, true);
        EXPECT_EQ(h.module.GetSlotRecord(0).best, c.firstBest) << c.first << " " << c.second;
        EXPECT_EQ(h.module.GetSlotRecord(1).best, !c.firstBest) << c.first << " " << c.second;
    }
}

TEST(PhantomModule, TheSecondGhostIsPublishedForTheAchievements)
{
    PhantomGhosts g(MakeRun(80.0f));
    EXPECT_FALSE(g.module.HasSecondGhost());
    g.store.SetNewGhost(1, 1);
    EXPECT_TRUE(g.module.HasSecondGhost());
    EXPECT_TRUE(g.module.GetAchievementData().m_bUsingOnlinePhantom);
    g.store.SetNewGhost(1, 0);
    EXPECT_FALSE(g.module.HasSecondGhost());
    EXPECT_FALSE(g.module.GetAchievementData().m_bUsingOnlinePhantom);
    g.module.SetSecondGhostTime(0x11223344u, 0x55667788u);
    EXPECT_EQ(g.module.GetGhost(1)->CalendarTime, 0x5566778811223344ull);
}

TEST(PhantomModule, ALoadedGhostIsStoredAsItIsWithItsNameCutAndStartsInTheRace)
{
    PhantomGhosts g(MakeRun(80.0f));
    GameData::PhantomDataSlots::Header h;
    h.VehicleResults = MakeRun(200.0f, false, 30.0f); // the store rules do not apply
    h.m_bUsed = true;
    h.DriverHash = ZUN::CObjectId("D9");
    for (char16_t& c : h.PilotName) c = u'x';
    g.store.SetNewGhost(1, 1);
    g.module.AddLoadedGhost(h, {7, 7}, 1);
    const GameData::PhantomDataSlots::Header* got = g.module.GetGhost(1);
    ASSERT_NE(got, nullptr);
    EXPECT_FLOAT_EQ(got->VehicleResults.fRaceTime, 200.0f);
    EXPECT_EQ(got->PilotName[126], u'x');
    EXPECT_EQ(got->PilotName[127], 0);
    EXPECT_NE(g.results.FindResult(DefaultPhantomModule::GhostParticipant(1)), nullptr);
    EXPECT_EQ(g.module.GetManager().GetStartedSlots(), std::vector<int32_t>{1});
    EXPECT_EQ(g.module.GetSlotRecord(1).stream, g.module.GetRecording(1));
}

TEST(PhantomModule, TheResultsTargetTakesSlotZeroInModeOneAndEverySlotInModeTwo)
{
    for (int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        PhantomGhosts g(MakeRun(80.0f));
        GameData::GhostStore targetStore(3, GameData::PhantomDataSlots::kStandardBufferSize, 3600.0f);
        GameData::PhantomDataSlots& target = targetStore.GetSlots();
        g.module.SetResultsTarget(&targetStore, 2);
        g.module.SetResultsMode(mode);
        g.Stored(1, MakeRun(70.0f));
        g.module.StoreRun(1);
        EXPECT_EQ(target.GetSlot(2)->header.m_bUsed, mode == 2);
        g.module.StoreRun(0);
        EXPECT_EQ(target.GetSlot(2)->header.m_bUsed, mode != 0);
    }
}

TEST(PhantomModule, GhostsEnterTheStandingsAtTheStartAndLeaveThemWhenInterrupted)
{
    PhantomGhosts g(MakeRun(80.0f));
    g.module.SetStandingsFlag(true);
    g.Stored(1, MakeRun(70.0f));
    g.store.SetNewGhost(1, 1);
    g.module.OnRaceStarted();
    EXPECT_NE(g.results.FindResult(DefaultPhantomModule::GhostParticipant(1)), nullptr);
    EXPECT_EQ(g.module.GetManager().GetStartedSlots(), std::vector<int32_t>{1});
    g.run = MakeRun(0.0f); // nothing to store on the way out
    g.module.OnRaceInterrupted();
    EXPECT_EQ(g.results.FindResult(DefaultPhantomModule::GhostParticipant(1)), nullptr);
}

TEST(PhantomModule, TheGhostsOfThePreparedRaceAreTheSplitTimeStripsBarsUntilTheRaceIsLeft)
{
    PhantomObject shown, hidden;
    shown.SetActive(true);
    shown.SetColour(0xFF112233u);
    {
        PhantomGhosts g(MakeRun(50.0f));
        PhantomsRegister& ghosts = g.module.GetManager().GetRegister();
        ASSERT_EQ(PhantomsRegister::GetCurrent(), &ghosts) << "published at the race's set-up";
        ghosts.Add(&hidden);
        ghosts.Add(&shown);
        DefaultSplitTimeBarDataProvider strip;
        EXPECT_EQ(strip.GetBarCount(), 2) << "the player and the one active ghost";
        uint32_t colour = 0;
        ASSERT_TRUE(strip.GetColour(1, colour));
        EXPECT_EQ(colour, 0xFF112233u);
        g.module.OnRaceLeft();
        EXPECT_EQ(PhantomsRegister::GetCurrent(), nullptr);
        EXPECT_EQ(strip.GetBarCount(), 1) << "no ghost bars once the race is left";
        g.module.OnRacePrepared(nullptr, nullptr);
        EXPECT_EQ(PhantomsRegister::GetCurrent(), &ghosts);
        EXPECT_EQ(strip.GetBarCount(), 1) << "the next race starts without the last one's ghosts";
    }
    EXPECT_EQ(PhantomsRegister::GetCurrent(), nullptr) << "the module's register goes with it";
}

} // namespace

namespace {

std::string ReadStageMesh()
{
    std::ifstream in(std::string(QEL_SAMPLE_FILES) + "/Data/Tracks/TestStage/TestStage.adj.mesh", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The one race of a stage event.
class StageEvent : public GameData::RaceEventContainer {
public:
    bool ResetRaceSetup() override { return true; }
};

// The race prepared: the runs go to the results of the race event the race was built from;
// without one, to the event's own.
TEST(PhantomModule, ThePreparedRacesGhostsEnterTheRaceEventsResults)
{
    ClearDataIntegrityMark();
    GameData::GhostStore store;
    DefaultPhantomModule module{1};
    module.SetGhostData(&store);
    GameData::EventResult raceResults, eventResults;
    ASSERT_TRUE(raceResults.CreateItems<GhostItem>(4));
    ASSERT_TRUE(eventResults.CreateItems<GhostItem>(4));
    StageEvent event;
    event.SetResults(&eventResults);
    GameData::RaceEvent built;
    built.m_pResults = &raceResults;
    GameData::PhantomDataSlots::Header ghost;
    ghost.VehicleResults = MakeRun(90.0f);
    ghost.m_bUsed = true;
    const ParticipantId slot0 = DefaultPhantomModule::GhostParticipant(0);

    module.OnRacePrepared(nullptr, &event, &built);
    module.AddLoadedGhost(ghost, {7}, 0);
    EXPECT_NE(raceResults.FindResult(slot0), nullptr) << "the race's own results";
    EXPECT_EQ(eventResults.FindResult(slot0), nullptr);
    module.OnRaceLeft();

    module.OnRacePrepared(nullptr, &event);
    module.AddLoadedGhost(ghost, {7}, 0);
    EXPECT_NE(eventResults.FindResult(slot0), nullptr);
    module.OnRaceLeft();
}

// The stored ghost keeps the driver's name as the texts show it, and his team.
TEST(PhantomModule, AStoredGhostKeepsItsDriversShownNameAndTeam)
{
    gamedatatest::XmlFiles files;
    gamedatatest::TestDatabase db;
    db.Read(db.Get().m_PilotList, R"(<Pilot Key="D1"><CompleteName entry="DRV_D1" row="0"/><Team>TEAM_A</Team></Pilot>)");
    gamedatatest::TestTexts texts{"DRV_D1 = Ann Driver\n"};
    PhantomGhosts g(MakeRun(81.5f));
    g.module.StoreRun(0);
    const GameData::PhantomDataSlots::Header* h = g.module.GetGhost(0);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(h->m_bUsed);
    EXPECT_EQ(std::u16string(h->PilotName), u"Ann Driver");
    EXPECT_TRUE(h->TeamHash.EqualsName("TEAM_A"));
}

// Races on the sample stage as the game runs them: three sample cars, the first a human
// driven up the stage, the ghost module told of each race's set-up and end, the ghosts kept
// in the ghost data between races.
class GhostRaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearDataIntegrityMark();
        ASSERT_TRUE(m_files.Open());
        m_bCatalogWasEmpty = CollisionLib::MaterialsCatalog::GetInstance()->GetMaterials().Empty();
        RaceTest::SetUpDrivingWorld(ReadStageMesh(), ground);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(results.CreateItems<GhostItem>(8));
        event.SetResults(&results);
        module.SetGhostData(&store);
    }
    void TearDown() override
    {
        m_files.Close();
        ClearDataIntegrityMark();
        // The catalogue reads the shipped materials only while it is empty: the stand-in
        // surfaces added here must not keep a later test of this program from loading them.
        if (m_bCatalogWasEmpty) {
            CollisionLib::MaterialsCatalog* catalog = CollisionLib::MaterialsCatalog::GetInstance();
            std::destroy_at(catalog);
            std::construct_at(catalog);
        }
    }

    bool m_bCatalogWasEmpty = false;

    // The car's pose as a ghost takes it (its body origin).
    static ZUN::GVector3 Origin(const CXR_PhysicsComponent& car)
    {
        SinglePlayerGhostState pose;
        pose.Capture(car);
        return pose.position;
    }

    // One race: the player's throttle each step; after `steps` steps the player finishes
    // (or not) and the race ends. `during` looks at the race after each frame, `ended` at the
    // ended race before it is left. The player's body origin after each step is returned
    // (index n: after step n).
    std::vector<ZUN::GVector3> Race(int throttle, int steps, bool finish,
                                    const std::function<void(int, const ZUN::GVector3&)>& during = {},
                                    const std::function<void(CRace&)>& ended = {})
    {
        CAbsRaceSettings settings;
        RaceTest::FillSettings(settings, 3);
        for (CVehicleCfg* p : settings.Partecipant) {
            p->SetVehicle(ZUN::CObjectId("TestCar"));
            p->SetPilot(ZUN::CObjectId("D1"));
            p->RealismSettings.bAutoTransmission = true;
        }
        settings.Track = ZUN::CObjectId("TestStage");
        CRace& race = *MemNew<CRace>();
        race.SetComponentsFile(nullptr);
        std::vector<ZUN::GVector3> path;
        EXPECT_TRUE(race.Init(&settings));
        race.SetTrackSurface(&ground);
        race.Start(1);
        CXR_PhysicsComponent* cars[3] = {};
        for (int i = 0; i < 3; ++i) {
            cars[i] = race.GetVehicleManager()->GetVehicle(i)->GetPhysicsComponent();
            cars[i]->FollowTerrain(ground);
            cars[i]->PlaceOnGround({-4.0f + 4.0f * float(i), 0.0f, 20.0f}, {0.0f, 0.0f, 1.0f});
        }
        module.OnRacePrepared(&race, &event);
        race.BeginRace();
        path.push_back(Origin(*cars[0]));
        for (int n = 1; n <= steps; ++n) {
            race.FixedStep();
            cars[0]->GetDriverInput().cThrottle = uint8_t(throttle);
            race.StepVehiclesPhysics(GetRaceCycleLength());
            race.StepRaceClock();
            race.Update(0, GetRaceCycleLength(), GetRaceCycleLength());
            path.push_back(Origin(*cars[0]));
            if (during) during(n, path.back());
        }
        if (finish) race.FinishVehicleByIndex(0);
        race.EndRaceNow();
        if (ended) ended(race);
        module.OnRaceLeft();
        race.Release();
        return path;
    }

    CXR_AdjMap ground;
    GameData::GhostStore store{2, GameData::PhantomDataSlots::kStandardBufferSize, 3600.0f};
    GameData::PhantomDataSlots& data = store.GetSlots();
    GameData::EventResult results;
    StageEvent event;
    DefaultPhantomModule module{2};

private:
    RaceTest::SampleInstallation m_files;
};

TEST_F(GhostRaces, TheRunRecordedInOneRaceIsStoredThenLoadedAndRacedAgainstInTheNext)
{
    // First race: nothing stored, nothing to show; the player drives up the stage.
    const std::vector<ZUN::GVector3> first = Race(127, 120, true, [&](int n, const ZUN::GVector3&) {
        if (n != 1) return;
        PhantomsRegister* ghosts = PhantomsRegister::GetCurrent();
        ASSERT_NE(ghosts, nullptr) << "the race's register is published";
        EXPECT_EQ(ghosts->GetCount(), 1u) << "only the player's recording";
        EXPECT_TRUE(module.GetManager().IsRecording());
    });
    ASSERT_GT(first.back().z - first.front().z, 10.0f) << "the player drove up the stage";
    ASSERT_TRUE(module.HasRecording(0)) << "the finished run became the stored ghost";
    EXPECT_TRUE((store.GetNewGhost(0) != 0));
    EXPECT_GT(module.GetGhost(0)->VehicleResults.fRaceTime, 0.0f);
    EXPECT_EQ(PhantomsRegister::GetCurrent(), nullptr) << "the register goes with the race";

    // The stored form holds the player's car (not the parked cars beside it): frame k was
    // taken after step 6k + 5.
    PhantomManager::Recording stored;
    stored.SetCapacity(10 * PhantomManager::Recording::kSecondsOfRoom);
    {
        ZUN::MemInputStream in(module.GetRecording(0)->data(), module.GetRecording(0)->size());
        std::string error;
        ASSERT_TRUE(stored.ReadFrom(in, error)) << error;
    }
    EXPECT_EQ(stored.GetRate(), 10u);
    ASSERT_EQ(stored.GetCount(), 20u) << "120 steps at one frame every sixth";
    for (uint32_t k = 0; k < stored.GetCount(); ++k)
        EXPECT_NEAR(stored.GetBuffer().At(k).position.z, first[6 * k + 5].z, 1e-4f) << k;

    // Second race: the menu shows the stored ghost; the player drives slower and longer.
    module.SelectGhost(0, true);
    PhantomObject* ghost = nullptr;
    int ahead = 0;
    const std::vector<ZUN::GVector3> second = Race(60, 130, false, [&](int n, const ZUN::GVector3& player) {
        PhantomsRegister* ghosts = PhantomsRegister::GetCurrent();
        ASSERT_NE(ghosts, nullptr);
        if (n == 1) {
            ASSERT_EQ(ghosts->GetCount(), 2u) << "the recording and the loaded ghost";
            ghost = module.GetManager().GetLoadedPhantom(0);
            ASSERT_NE(ghost, nullptr);
            EXPECT_EQ(ghosts->Get(1), ghost);
            EXPECT_TRUE(ghost->GetParticipant().IsEqual(DefaultPhantomModule::GhostParticipant(0)));
            EXPECT_FLOAT_EQ(ghost->GetResults().fRaceTime, module.GetGhost(0)->VehicleResults.fRaceTime);
            const PhantomSplineBuilder* trail = module.GetManager().GetLoadedTrail(0);
            ASSERT_NE(trail, nullptr) << "the loaded ghost lays its trail";
            EXPECT_EQ(ghost->GetTrail(), trail);
            EXPECT_GT(trail->GetSamples().Count(), 1u);
        }
        ASSERT_NE(ghost, nullptr);
        if (n == 130) EXPECT_FALSE(ghost->IsActive()) << "a ghost whose run has ended leaves the track";
        // In step with the race clock: between the frames around the step, blended.
        const int f = n / 6;
        if (6 * f + 11 >= int(first.size())) return;
        EXPECT_TRUE(ghost->IsActive()) << n;
        const float x = float(n % 6) / 6.0f;
        const float expected = first[size_t(6 * f + 5)].z + (first[size_t(6 * f + 11)].z - first[size_t(6 * f + 5)].z) * x;
        EXPECT_NEAR(ghost->GetPosition().z, expected, 1e-3f) << "step " << n;
        ahead += ghost->GetPosition().z > player.z + 1.0f;
    });
    EXPECT_LT(second[100].z, first[100].z) << "the player was slower this time";
    EXPECT_GT(ahead, 30) << "the faster ghost pulls ahead of the slower player";
    EXPECT_EQ(module.GetGhost(0)->VehicleResults.fRaceTime, stored.GetResults().fRaceTime)
        << "a slower run replaces nothing";
}

// The car's own results cleared between the finish and the race's leaving (as a time attack
// leaves them): with the recorded-results flag the run stored still carries the time its
// finish gave.
TEST_F(GhostRaces, TheStoredRunKeepsItsFinishTimeWhenTheCarsResultsAreClearedBeforeTheRaceIsLeft)
{
    module.SetRecordedResultsFlag(true);
    float finishTime = 0.0f;
    Race(127, 120, true, {}, [&](CRace& race) {
        const VData* human = race.GetHumanVData(0);
        ASSERT_NE(human, nullptr);
        ASSERT_NE(human->results, nullptr);
        finishTime = human->results->fRaceTime;
        human->results->Clear();
    });
    ASSERT_GT(finishTime, 0.0f) << "the finish gave the car a time";
    ASSERT_TRUE(module.HasRecording(0)) << "the finished run is stored all the same";
    EXPECT_FLOAT_EQ(module.GetGhost(0)->VehicleResults.fRaceTime, finishTime);
}

} // namespace
