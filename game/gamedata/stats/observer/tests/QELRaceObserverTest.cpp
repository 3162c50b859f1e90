// The race observer over the sample race as the game ships it (three cars of the
// installation in a Bullet world, the first the player's): it attaches when the portals
// manager announces the race, follows the race's events, samples the player's car and folds
// what it saw into the "Race" record of the registered statistics container.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "fsm/PortalsManager.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/gamedata/stats/observer/QELRaceObserver.h"
#include "game/gamedata/stats/observer/QELStatsReplay.h"
#include "game/race/tests/ReplayRaceSupport.h"
#include "cmake/TestTempFolder.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/SplineInfo.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/physics/Wheel.h"
#include "libs/db/Database.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/db/tests/EventCounterAchievement.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/network/base/BitStream.h"

namespace {

using ReplayRaceTest::SampleRaceSetup;

// A child that records what the observer told it.
struct RecordingChild : QELChildRaceObserver {
    void Update(float, CXR_BaseVehicle* player, CAbsRace*) override
    {
        ++updates;
        lastPlayer = player;
    }
    void OnStatsReset() override { ++resets; }
    void OnRaceStarted() override { ++starts; }
    void OnPlayerFinished(int32_t position, bool) override { finishedAt = position; }
    int updates = 0, resets = 0, starts = 0, finishedAt = -1;
    CXR_BaseVehicle* lastPlayer = nullptr;
};

using dbtest::EventCounter;

// A game database holding two stages, one of them with cacti, and achievements that count
// the observer's game events.
struct EventDatabase {
    EventDatabase()
    {
        const std::string folder = QelTest::TempFolder() + "observer_db/";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "DB_Tracks.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tracks><Track key=\"Mexico_AB\"><Length>900</Length></Track>"
               "<Track key=\"TRACK_TEST_UP\"><Length>200</Length></Track></Tracks>";
        std::ofstream(folder + "DB_Categories.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Categories><Category Key=\"QEL\"/></Categories>";
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        db = DB::CreateDatabase(folder.c_str());
        if (db) tracksLoaded = db->LoadList(db->m_TrackList, "DB_Tracks.xml") && db->LoadList(db->m_CategoryList, "DB_Categories.xml");
        GetXmlManager()->SetOptions(m_options);
        for (const char* event : {"RACE_START", "DURING_RACE", "CAR_ROLLED_OVER", "HAIRPIN_ADDICTED_ACHIEVED", "CACTUS_PUT_DOWN"})
            if (db) db->m_Achievements.Add(MemNew<EventCounter>(event, &heard[event]));
    }
    ~EventDatabase() { DB::DestroyDatabase(); }
    DB::Database* db = nullptr;
    bool tracksLoaded = false;
    std::map<std::string, int> heard;
    uint32_t m_options = 0;
};

// A cactus by the road: upright or lying, of 100 kg.
class Cactus : public Physics::Object {
public:
    explicit Cactus(float upDot)
    {
        m_oId = ZUN::CObjectId("Cactus");
        m_matrix.SetIdentity();
        m_matrix.m[1][1] = upDot;
    }
    ZUN::GMatrix GetGraphicMatrix() const override { return m_matrix; }
    float GetInverseMass() const override { return 0.01f; }

private:
    ZUN::GMatrix m_matrix;
};

// The statistics container registered as the game registers it, for the test's length.
struct RegisteredStats {
    RegisteredStats() { dblib::GetGameStatsRegistry()->Register("GameStats_StatsContainer", &stats, GameStats::StatsContainer::GetMetaClass()); }
    ~RegisteredStats() { dblib::GetGameStatsRegistry()->Unregister(&stats, GameStats::StatsContainer::GetMetaClass()); }
    GameStats::StatsContainer stats;
};

class SampleRaceObserver : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(events.db && events.tracksLoaded);
        std::string why;
        ASSERT_TRUE(race.Open(3, why)) << why;
        race.settings.Track = ZUN::CObjectId("TRACK_TEST_UP");
        CurrentRace = race.race;
        observer.AddChild(&child);
    }
    void TearDown() override { CurrentRace = nullptr; }

    // One frame: the race's step, then the observer's tick as the registry gives it.
    void Frame()
    {
        race.Step();
        if (observer.IsActive()) observer.Update(kFrame);
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    EventDatabase events;
    SampleRaceSetup race;
    RegisteredStats registered;
    QELRaceObserver observer;
    RecordingChild child;
};

TEST_F(SampleRaceObserver, ARaceDrivenThroughTheObserverFoldsTheCarsTopSpeedAndItsResult)
{
    GameStats::RaceStats& record = registered.stats.Race;
    record.LongestSkid = 99.0f; // left from an earlier race: the attach clears it
    PortalsManager::GetInstance()->NotifyRaceRunning(true, race.race);
    ASSERT_EQ(observer.GetRace(), race.race);
    EXPECT_FALSE(observer.IsActive()) << "attached, waiting for the race to run";
    EXPECT_EQ(record.LongestSkid, 0.0f);
    EXPECT_EQ(record.Track, ZUN::CObjectId("TRACK_TEST_UP").Get64());
    EXPECT_EQ(record.Vehicle, ZUN::CObjectId("TestCar").Get64());
    EXPECT_EQ(child.starts, 1);
    EXPECT_FALSE(observer.IsSubscribedToCollisions()) << "no cactus off the Mexican stages";

    race.race->Notify(RaceEvent_StateChanged, 3);
    ASSERT_TRUE(observer.IsActive());
    float fastest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        Frame();
        fastest = std::max(fastest, race.Car(0)->GetSpeed());
    }
    EXPECT_GT(fastest, 5.0f) << "the player's car drove";
    EXPECT_FLOAT_EQ(record.MaxVelocity, fastest * 3.6f);
    EXPECT_EQ(child.updates, 150);
    EXPECT_EQ(events.heard["CAR_ROLLED_OVER"], 0);
    EXPECT_EQ(child.lastPlayer, race.race->GetHumanVData(0)->vehicle);
    EXPECT_EQ(events.heard["RACE_START"], 1);
    EXPECT_EQ(events.heard["DURING_RACE"], 150);
    EXPECT_EQ(record.LongestSkid, 0.0f) << "the script drives without sliding";

    // Thirty frames sliding past the car's drift angle: the skid is the path the car covered.
    CXR_PhysicsComponent* car = race.Car(0);
    float path = 0.0f;
    ZUN::GVector3 last{};
    for (int i = 0; i < 31; ++i) {
        race.Step();
        if (i < 30) car->m_cosDriftAngle = car->m_minCosDriftAngle - 0.1f;
        if (i > 0) path += (car->m_oReference.m_vPos - last).Length();
        last = car->m_oReference.m_vPos;
        observer.Update(kFrame);
    }
    EXPECT_GT(path, 1.0f);
    EXPECT_NEAR(record.LongestSkid, path, 0.01f) << "the drift's start to its end, frame by frame";
    EXPECT_NEAR(observer.GetSkidTracker().m_fTotalTime, 30 * kFrame, 1e-4f);

    // Lifted 1.5 m at speed, the car flies and lands: the jump runs from where the first frame
    // found it in the air to where the first frame found it down again.
    car->Physics::Vehicle::SetPose(car->m_oReference.m_vPos + ZUN::GVector3{0.0f, 1.5f, 0.0f}, car->m_oReference.m_qOrientation,
                 car->m_oReference.m_vSpeed);
    ZUN::GVector3 takeOff{}, landing{};
    float clearance = 0.0f;
    int airborneFrames = 0;
    for (int i = 0; i < 120; ++i) {
        race.Step();
        const float now = GameData::JumpTracker::Clearance(*car);
        if (now > 0.0f && airborneFrames++ == 0) takeOff = car->m_oReference.m_vPos;
        // The take-off frame itself starts the height at 0.
        else clearance = std::max(clearance, now);
        observer.Update(kFrame);
        if (now == 0.0f && airborneFrames > 0) {
            landing = car->m_oReference.m_vPos;
            break;
        }
    }
    ASSERT_GT(airborneFrames, 5) << "the car flew";
    EXPECT_GT(clearance, 0.5f);
    EXPECT_NEAR(record.LongestJump, (landing - takeOff).Length(), 0.01f);
    EXPECT_GT(record.LongestJump, 1.0f);
    EXPECT_NEAR(record.HighestJump, clearance, 0.01f);

    // Upside down for three frames: reported each of them.
    for (int i = 0; i < 3; ++i) {
        race.Step();
        car->m_oReference.m_mRotation.m[1][1] = -0.9f;
        observer.Update(kFrame);
    }
    EXPECT_EQ(events.heard["CAR_ROLLED_OVER"], 3);

    // Pause, resume, resume again: active once more, no toggling twice.
    race.race->Notify(RaceEvent_Paused, 0);
    EXPECT_FALSE(observer.IsActive());
    race.race->Notify(RaceEvent_Resumed, 0);
    race.race->Notify(RaceEvent_Resumed, 0);
    EXPECT_TRUE(observer.IsActive());
    race.race->Notify(RaceEvent_RespawnRequest, 0);
    race.race->Notify(RaceEvent_RewindUsed, 1);
    EXPECT_EQ(record.UsedRespawns, 1);
    EXPECT_EQ(record.UsedRewind, 2);

    // A rewind in progress records nothing and steps no child.
    race.settings.Rewinding = true;
    const int before = child.updates;
    const float top = record.MaxVelocity;
    race.race->GetHumanVData(0)->vehicle->GetPhysicsComponent()->m_fSpeed = 500.0f;
    observer.Update(kFrame);
    EXPECT_EQ(child.updates, before);
    const int during = events.heard["DURING_RACE"];
    observer.Update(kFrame);
    EXPECT_EQ(events.heard["DURING_RACE"], during) << "no frame report during a rewind";
    EXPECT_EQ(record.MaxVelocity, top);
    race.settings.Rewinding = false;

    CAbsVehicleResults& results = *race.race->GetHumanVData(0)->results;
    results.fRaceTime = 95.25f;
    results.fBestLap = 95.25f;
    results.fDistanceRun = 180.0f;
    observer.OnPlayerFinished(2, true);
    EXPECT_EQ(record.Position, 2);
    EXPECT_EQ(record.RaceResultTime, 95.25f);
    EXPECT_EQ(record.TrackTime.RecordTime, 95.25f);
    EXPECT_EQ(record.TrackTime.UsedCar, ZUN::CObjectId("TestCar").Get64());
    EXPECT_EQ(record.DistanceRun, 180.0f);
    EXPECT_TRUE(record.PlayerFinished);
    EXPECT_EQ(child.finishedAt, 2);

    race.race->Notify(RaceEvent_StateChanged, 4);
    EXPECT_FALSE(observer.IsActive());
    PortalsManager::GetInstance()->NotifyRaceRunning(false, race.race);
    EXPECT_EQ(observer.GetRace(), nullptr);
    race.race->Notify(RaceEvent_RespawnRequest, 0);
    EXPECT_EQ(record.UsedRespawns, 1) << "a detached race is not heard";
}

TEST_F(SampleRaceObserver, AnHourOrMoreIsNoValidTimeAndOtherSendersAreIgnored)
{
    PortalsManager::GetInstance()->NotifyRaceRunning(true, race.race);
    struct Case {
        float time;
        float result, record, raced;
    };
    for (const Case& c : {Case{3600.0f, -1.0f, 3600.0f, 3600.0f}, Case{0.0f, -1.0f, 3600.0f, 0.0f},
                          Case{-2.0f, -1.0f, 3600.0f, 0.0f}, Case{3599.5f, 3599.5f, 3599.5f, 3599.5f}}) {
        race.race->GetHumanVData(0)->results->fRaceTime = c.time;
        observer.OnPlayerFinished(1, false);
        EXPECT_EQ(registered.stats.Race.RaceResultTime, c.result) << c.time;
        EXPECT_EQ(registered.stats.Race.TrackTime.RecordTime, c.record) << c.time;
        EXPECT_EQ(registered.stats.Race.RacedTime, c.raced) << c.time;
    }
    IObject stranger;
    observer.OnNotify(&stranger, RaceEvent_StateChanged, 3);
    EXPECT_FALSE(observer.IsActive());
    PortalsManager::GetInstance()->NotifyRaceLeft(race.race);
    EXPECT_EQ(observer.GetRace(), nullptr);
}

// The race's fall-off test reaches the jump: a flight more than 1 m below the stage's line
// at the car's sample counts its height but no length; the same flight above the line
// counts both. The car is placed by hand between the observer's ticks.
TEST_F(SampleRaceObserver, AFlightBelowTheStagesLineIsNoJumpOfAnyLength)
{
    PortalsManager::GetInstance()->NotifyRaceRunning(true, race.race);
    race.race->Notify(RaceEvent_StateChanged, 3);
    ASSERT_TRUE(observer.IsActive());
    for (int i = 0; i < 10; ++i) Frame();
    CXR_PhysicsComponent* car = race.Car(0);
    // A straight line 20 m up, which the player's play component follows from its start.
    CXR_SplineInfo samples[3];
    for (int i = 0; i < 3; ++i) {
        samples[i].m_vPosition = ZUN::GVector3{0.0f, 20.0f, 10.0f * float(i)};
        samples[i].m_fDistanceToEnd = 10.0f * float(2 - i);
    }
    CXR_SampledSpline line;
    line.Assign(samples, 3, 20.0f, false);
    CXR_PlayComponent play;
    play.Init(&line, nullptr, 1, samples[0].m_vPosition, nullptr);
    CXR_BaseVehicle* player = race.race->GetHumanVData(0)->vehicle;
    player->SetPlayComponent(&play);
    const CXR_SplineInfo* sample = play.GetCurrentSample();
    ASSERT_NE(sample, nullptr);
    const ZUN::GVector3 road = sample->m_vPosition;
    // The car at a height over the line, every wheel 0.5 m over its ground point or down.
    auto place = [&](float x, float height, bool down) {
        car->m_oReference.m_vPos = ZUN::GVector3{road.x + x, road.y + height, road.z};
        for (int i = 0; i < car->GetWheelCount(); ++i) {
            Physics::Wheel* wheel = car->GetWheel(i);
            wheel->SetOnGround(down);
            wheel->m_vPos = car->m_oReference.m_vPos;
            wheel->GetContactPatch().SetPosition(car->m_oReference.m_vPos - ZUN::GVector3{0.0f, down ? 0.0f : 0.5f, 0.0f});
        }
    };
    struct Case {
        float flight; // the height over the line while flying
        bool counted;
    };
    for (const Case& c : {Case{-1.5f, false}, Case{0.5f, true}}) {
        GameStats::RaceStats& record = registered.stats.Race;
        record.LongestJump = record.HighestJump = -1.0f;
        observer.GetJumpTracker().Reset();
        place(0.0f, 0.0f, true);
        observer.Update(kFrame);
        place(0.0f, c.flight, false); // take-off
        observer.Update(kFrame);
        place(4.0f, c.flight, false);
        observer.Update(kFrame);
        place(8.0f, 0.0f, true); // down again
        observer.Update(kFrame);
        EXPECT_FLOAT_EQ(record.HighestJump, 0.5f) << c.flight;
        // From the take-off (0 along, at the flight's height) to the landing (8 along, on the line).
        EXPECT_FLOAT_EQ(record.LongestJump, c.counted ? std::sqrt(64.0f + c.flight * c.flight) : 0.0f) << c.flight;
    }
    player->SetPlayComponent(nullptr);
}

TEST_F(SampleRaceObserver, ChildrenListEachOnceAndAFastSlidingStartMakesAHairpinAddict)
{
    RecordingChild second;
    observer.AddChild(&second);
    observer.AddChild(&second);
    EXPECT_EQ(observer.GetChildCount(), 2u);
    observer.RemoveChild(&child);
    ASSERT_EQ(observer.GetChildCount(), 1u);
    EXPECT_EQ(observer.GetChildAt(0), &second);

    PortalsManager::GetInstance()->NotifyRaceRunning(true, race.race);
    race.race->Notify(RaceEvent_StateChanged, 3);
    // Race state 1 starts the statistics afresh.
    registered.stats.Race.UsedRespawns = 3;
    race.race->Notify(RaceEvent_StateChanged, 1);
    EXPECT_EQ(registered.stats.Race.UsedRespawns, 0);
    EXPECT_GE(second.resets, 2);

    // More than 1070 m in under 45 s with at least 6 s of sliding.
    struct Case {
        float distance, raceTime, skidTime;
        int heard;
    };
    CXR_PhysicsComponent* car = race.Car(0);
    for (const Case& c : {Case{1071.0f, 44.0f, 6.0f, 1}, Case{1069.0f, 44.0f, 6.0f, 1}, Case{1071.0f, 45.0f, 6.0f, 1},
                          Case{1071.0f, 44.0f, 5.9f, 1}, Case{1200.0f, 10.0f, 7.0f, 2}}) {
        car->m_sData.fDistance = c.distance;
        race.race->GetHumanVData(0)->results->fRaceTime = c.raceTime;
        observer.GetSkidTracker().m_fTotalTime = c.skidTime;
        observer.Update(kFrame);
        EXPECT_EQ(events.heard["HAIRPIN_ADDICTED_ACHIEVED"], c.heard) << c.distance << " " << c.raceTime << " " << c.skidTime;
    }
}

TEST_F(SampleRaceObserver, OnTheCactusStagesACactusLyingOrHitHardIsReported)
{
    registered.stats.Race.Track = ZUN::CObjectId("Mexico_AB").Get64();
    PortalsManager::GetInstance()->NotifyRaceRunning(true, race.race);
    ASSERT_TRUE(observer.IsSubscribedToCollisions());
    Cactus upright(1.0f), lying(0.1f);
    Physics::Object rock;
    Physics::CollisionReport hit;
    struct Case {
        Physics::Object* other;
        float impulse;
        int heard;
    };
    // 100 kg: hits harder than 6 / 100 put it down.
    for (const Case& c : {Case{&upright, 0.05f, 0}, Case{&upright, 0.07f, 1}, Case{&lying, 0.0f, 2}, Case{&rock, 50.0f, 2},
                          Case{nullptr, 50.0f, 2}}) {
        hit.otherObject = c.other;
        hit.impulse = c.impulse;
        observer.OnCollision(hit);
        EXPECT_EQ(events.heard["CACTUS_PUT_DOWN"], c.heard) << c.impulse;
    }
    PortalsManager::GetInstance()->NotifyRaceLeft(race.race);
    EXPECT_FALSE(observer.IsSubscribedToCollisions());
}

TEST_F(SampleRaceObserver, TheFoldedRaceTakesTheObserverOffTheFramesUnlessItsCategoryIsUnknown)
{
    struct Case {
        const char* name;
        const char* category;
        bool finished;
        bool activeAfter;
        int32_t position;
    };
    const Case cases[] = {
        {"a finished race", "QEL", true, false, 2},
        {"an unfinished race", "QEL", false, false, -1},
        {"a category the database lacks", "NO_SUCH_CATEGORY", true, true, 2},
    };
    // The blocks the main menu's configuration lays out.
    registered.stats.m_OfflineGameStats.Init(12, 64);
    registered.stats.m_OnlineGameStats.Init(8, 64);
    PortalsManager::GetInstance()->NotifyRaceRunning(true, race.race);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        race.race->Notify(RaceEvent_StateChanged, 3);
        ASSERT_TRUE(observer.IsActive());
        GameStats::RaceStats& record = registered.stats.Race;
        record.PlayerFinished = c.finished;
        record.Position = 2;
        observer.UpdateRaceStatistics(ZUN::CObjectId(c.category), race.race);
        EXPECT_EQ(observer.IsActive(), c.activeAfter);
        EXPECT_EQ(record.Position, c.position);
        // Off the frames: a frame after the fold samples nothing more into the record.
        const int updates = child.updates;
        Frame();
        EXPECT_EQ(child.updates, updates + (c.activeAfter ? 1 : 0));
    }
    PortalsManager::GetInstance()->NotifyRaceRunning(false, race.race);
}

// The race may go while the observer still follows it (the portals manager never said so):
// released, it tells its life-cycle listeners; freed outright, only its publisher goes. Either
// way the observer forgets it, leaves the frames and never reaches it again (the address
// sanitizer build sees any later touch, the destructor's included).
TEST(QELRaceObserverRaceGoes, ARaceThatGoesWhileFollowedIsForgottenAndNeverTouchedAgain)
{
    EventDatabase events;
    ASSERT_TRUE(events.db && events.tracksLoaded);
    RegisteredStats registered;
    for (const bool released : {true, false}) {
        SCOPED_TRACE(released ? "released" : "freed without a word");
        SampleRaceSetup race;
        std::string why;
        ASSERT_TRUE(race.Open(2, why)) << why;
        race.settings.Track = ZUN::CObjectId("TRACK_TEST_UP");
        CurrentRace = race.race;
        RecordingChild child;
        {
            QELRaceObserver observer;
            observer.AddChild(&child);
            PortalsManager::GetInstance()->NotifyRaceRunning(true, race.race);
            race.race->Notify(RaceEvent_StateChanged, 3);
            ASSERT_EQ(observer.GetRace(), race.race);
            ASSERT_TRUE(observer.IsActive());
            observer.Update(1.0f / 60.0f);
            ASSERT_EQ(child.updates, 1);

            IObject* gone = race.race;
            if (released)
                race.race->Release();
            else
                MemDeleteObject(race.race);
            race.race = nullptr;
            EXPECT_EQ(observer.GetRace(), nullptr);
            observer.Update(1.0f / 60.0f);
            EXPECT_EQ(child.updates, 1) << "no frame without the race";
            EXPECT_FALSE(observer.IsActive());
            registered.stats.Race.Position = 7;
            observer.OnPlayerFinished(2, true);
            EXPECT_EQ(registered.stats.Race.Position, 7) << "no result read from a race that went";
            // The portals manager's late word about the race that went changes nothing.
            PortalsManager::GetInstance()->NotifyRaceRunning(false, gone);
            EXPECT_EQ(observer.GetRace(), nullptr);
        }
        CurrentRace = nullptr;
    }
}

TEST(QELRaceObserverWithoutStats, AttachesAndDetachesButHandlesNoRaceEvent)
{
    SampleRaceSetup race;
    std::string why;
    ASSERT_TRUE(race.Open(2, why)) << why;
    CurrentRace = race.race;
    QELRaceObserver observer;
    RecordingChild child;
    observer.AddChild(&child);
    PortalsManager::GetInstance()->NotifyRaceRunning(true, race.race);
    EXPECT_EQ(observer.GetRace(), race.race);
    race.race->Notify(RaceEvent_StateChanged, 3);
    EXPECT_FALSE(observer.IsActive());
    observer.Update(0.02f);
    EXPECT_EQ(child.updates, 0);
    PortalsManager::GetInstance()->NotifyRaceRunning(false, race.race);
    EXPECT_EQ(observer.GetRace(), nullptr);
    CurrentRace = nullptr;
}

// The replay frame: a bit for the skid, three floats, a bit for the jump, one float.
TEST(QELStatsReplay, AFrameHoldsTheTrackersInItsPinnedBitsAndAShortFrameChangesNothing)
{
    QELRaceObserver observer;
    GameData::SkidTracker& skid = observer.GetSkidTracker();
    skid.m_bDrifting = true;
    skid.m_fTotalTime = 2.5f;
    skid.m_fTime = 0.5f;
    skid.m_fLength = -1.0f;
    observer.GetJumpTracker().m_fAirTime = 1.0f;
    Replay::QELStatsReplay replay;
    NET::BitStream frame(64);
    replay.Write(frame);
    ASSERT_EQ(frame.GetBitLength(), 1u + 3 * 32 + 1 + 32);
    // The bits run from each byte's top down; a float goes as its four bytes, low byte
    // first: the skid bit, 2.5, 0.5, -1, the jump bit (clear), 1.0, then padding.
    const std::vector<uint8_t> pinned = {0x80, 0x00, 0x10, 0x20, 0x00, 0x00, 0x00, 0x1F, 0x80,
                                         0x00, 0x40, 0x5F, 0x80, 0x00, 0x20, 0x0F, 0xC0};
    EXPECT_EQ(std::vector<uint8_t>(frame.GetData(), frame.GetData() + frame.GetByteLength()), pinned);

    observer.GetSkidTracker().Reset();
    observer.GetJumpTracker().Reset();
    NET::BitStream readBack(frame.GetData(), frame.GetByteLength());
    ASSERT_TRUE(replay.Read(readBack, false));
    EXPECT_TRUE(observer.GetSkidTracker().m_bDrifting);
    EXPECT_EQ(observer.GetSkidTracker().m_fTotalTime, 2.5f);
    EXPECT_EQ(observer.GetJumpTracker().m_fAirTime, 1.0f);

    observer.GetSkidTracker().Reset();
    NET::BitStream shortFrame(frame.GetData(), 6);
    EXPECT_FALSE(replay.Read(shortFrame, false));
    EXPECT_FALSE(observer.GetSkidTracker().m_bDrifting) << "nothing taken from a short frame";
    EXPECT_EQ(Replay::QELStatsReplay().GetClassId(), ZUN::Hash64("QELStatsReplay"));
}

} // namespace
