// A vehicle's play component: following the track, the lap line and the stage's finish,
// splits, the wrong-way counter, overtakes, the wreck delay, statistics in tenths and the
// state record replays and peers carry.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PlayTestSupport.h"
#include "cmake/TestTempFolder.h"
#include "game/components/ComponentsManager.h"
#include "libs/gamelib/BikeAIComponent.h"
#include "libs/gamelib/CarAIComponent.h"
#include "libs/gamelib/MotoXPlayComponent.h"
#include "libs/gamelib/QelPlayComponent.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/base/BitStream.h"
#include "libs/xmllib/XmlMng.h"

namespace RaceTest {
namespace {

// Drives vehicle 0 from one point of the circuit to another, 1 m a step.
void DriveCircuit(PlayRig& rig, const Circuit& c, float from, float to)
{
    const float dir = to >= from ? 1.0f : -1.0f;
    for (float s = from; dir > 0.0f ? s <= to : s >= to; s += dir) {
        ZUN::GVector3 h = c.Heading(s);
        rig.Place(0, c.At(s), {h.x * dir, h.y * dir, h.z * dir});
        rig.Step();
    }
}

void DriveStage(PlayRig& rig, int vehicle, float from, float to)
{
    const float dir = to >= from ? 1.0f : -1.0f;
    for (float z = from; dir > 0.0f ? z <= to : z >= to; z += dir) {
        rig.Place(vehicle, {0.0f, 0.0f, z}, {0.0f, 0.0f, dir});
        rig.Step();
    }
}

TEST(PlayComponent, CircuitLapsAreCountedOnceAtTheLine)
{
    struct Case {
        const char* what;
        float start;               // along the circuit
        std::vector<long> events;  // event 100's lap numbers after two forward crossings
    } cases[] = {
        // 10 m before the line: the first crossing starts lap 1, told as lap 0.
        {"grid before the line", 190.0f, {0, 1}},
        // Past the line: the first crossing ends the first lap (count 0), the second counts.
        {"grid after the line", 10.0f, {1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PlayRig rig(1);
        Circuit c;
        c.Draw(rig.play->EditTrackSpline(0));
        rig.play->UpdateSplineRecords();
        rig.Place(0, c.At(k.start), c.Heading(k.start));
        rig.play->StartRace();
        const float line = c.Length();
        DriveCircuit(rig, c, k.start, line + 4.0f);
        const int afterFirst = rig.plays[0].GetHighestLapCount();
        // Back over the line and forwards again: the lap is given back, then not counted twice.
        DriveCircuit(rig, c, line + 4.0f, line - 4.0f);
        EXPECT_EQ(rig.plays[0].GetLapCount(), afterFirst - 1) << "backwards over the line gives the lap back";
        DriveCircuit(rig, c, line - 4.0f, line + 4.0f);
        EXPECT_EQ(rig.plays[0].GetLapCount(), afterFirst);
        EXPECT_EQ(rig.plays[0].GetHighestLapCount(), afterFirst) << "back and forth is not a second lap";
        DriveCircuit(rig, c, line + 4.0f, 2.0f * line + 4.0f);
        EXPECT_EQ(rig.Data(CXR_PlayComponent::kEventLap), k.events);
    }
}

TEST(PlayComponent, StageFinishesOnceAtItsFinishLine)
{
    PlayRig rig(1);
    DrawStage(rig.play->EditTrackSpline(0), 200.0f);
    rig.play->UpdateSplineRecords();
    rig.play->SetFinishLineCount(1);
    rig.play->RegisterFinishLine(0, {0.0f, 0.0f, 190.0f});
    rig.Place(0, {0.0f, 0.0f, 10.0f});
    rig.play->StartRace();
    EXPECT_FLOAT_EQ(rig.plays[0].GetDistanceToFinish(), 180.0f) << "the stage runs from the grid to its finish line";
    DriveStage(rig, 0, 10.0f, 189.0f);
    EXPECT_TRUE(rig.Data(CXR_PlayComponent::kEventLap).empty()) << "not before the line";
    EXPECT_EQ(rig.plays[0].GetLapCount(), 0);
    DriveStage(rig, 0, 189.0f, 199.0f);
    EXPECT_EQ(rig.Data(CXR_PlayComponent::kEventLap), std::vector<long>{1});
    EXPECT_EQ(rig.plays[0].GetDistanceToFinish(), 0.0f);
    // Back before the line and over it again: finished already.
    DriveStage(rig, 0, 199.0f, 150.0f);
    DriveStage(rig, 0, 150.0f, 199.0f);
    EXPECT_EQ(rig.Data(CXR_PlayComponent::kEventLap).size(), 1u) << "a stage is finished once";
    EXPECT_FALSE(rig.plays[0].CheckLapLine());
}

TEST(PlayComponent, StageSplitIsToldOnceWhenCrossedForwards)
{
    PlayRig rig(1);
    // Sector 1 from 100 m on: one split.
    DrawStage(rig.play->EditTrackSpline(0), 200.0f, [](int i) { return uint8_t(i >= 50 ? 1 : 0); });
    rig.play->UpdateSplineRecords();
    EXPECT_EQ(rig.play->GetSectorCount(), 1);
    rig.Place(0, {0.0f, 0.0f, 10.0f});
    rig.play->StartRace();
    DriveStage(rig, 0, 10.0f, 95.0f);
    EXPECT_TRUE(rig.Data(CXR_PlayComponent::kEventSector).empty());
    DriveStage(rig, 0, 95.0f, 105.0f);
    EXPECT_EQ(rig.Data(CXR_PlayComponent::kEventSector), std::vector<long>{0});
    EXPECT_EQ(rig.plays[0].GetSectorsPassed(), 1);
    DriveStage(rig, 0, 105.0f, 90.0f);
    DriveStage(rig, 0, 90.0f, 110.0f);
    EXPECT_EQ(rig.Data(CXR_PlayComponent::kEventSector).size(), 1u) << "the split is taken once";
}

TEST(PlayComponent, BackwardsOverASectorLineCountsNothing)
{
    // A circuit whose second half is sector 1: backwards over the seam the samples go from
    // sector 0 to sector 1, the sector expected next, but the car drives the wrong way.
    struct Case {
        const char* what;
        float from, to;
        std::vector<long> sectors;
    } cases[] = {
        {"backwards over the seam", 4.0f, -4.0f, {}},
        {"forwards over the sector line", 96.0f, 104.0f, {0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PlayRig rig(1);
        Circuit c;
        CXR_SampledSpline spline;
        c.Draw(spline, [&](int i) { return uint8_t(i >= c.n / 2 ? 1 : 0); });
        CXR_QelPlayComponent& play = rig.plays[0];
        rig.Place(0, c.At(k.from), c.Heading(k.from));
        play.Init(&spline, nullptr, 1, c.At(k.from), nullptr);
        play.ResetAll(spline.GetLength(), 1, 0);
        play.BindSplines(c.At(k.from));
        play.Reset();
        const float dir = k.to > k.from ? 1.0f : -1.0f;
        for (float s = k.from; dir > 0.0f ? s <= k.to : s >= k.to; s += dir) {
            const ZUN::GVector3 h = c.Heading(s);
            rig.Place(0, c.At(s), {h.x * dir, 0.0f, h.z * dir});
            play.UpdateTrackProgress(c.At(s), 0.04f);
            play.Update(0.04f, nullptr, 0);
        }
        EXPECT_EQ(rig.Data(CXR_PlayComponent::kEventSector), k.sectors);
        EXPECT_EQ(play.GetSectorsPassed(), int(k.sectors.size()));
    }
}

TEST(PlayComponent, WrongWayCounterSaturatesAtFourAndComesBackStepByStep)
{
    PlayRig rig(1);
    Circuit c;
    c.Draw(rig.play->EditTrackSpline(0));
    rig.play->UpdateSplineRecords();
    rig.Place(0, c.At(50.0f), c.Heading(50.0f));
    rig.play->StartRace();
    const ZUN::GVector3 h = c.Heading(50.0f);
    const ZUN::GVector3 back{-h.x, -h.y, -h.z};
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        rig.Place(0, c.At(50.0f), back);
        rig.Step();
        seen.push_back(rig.plays[0].GetWrongWayCounter());
    }
    for (int i = 0; i < 5; ++i) {
        rig.Place(0, c.At(50.0f), h);
        rig.Step();
        seen.push_back(rig.plays[0].GetWrongWayCounter());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 4, 4, 3, 2, 1, 0, 0}));
    // While held (a respawn), the counter stands.
    rig.plays[0].SetWrongWayHold(1.0f);
    rig.Place(0, c.At(50.0f), back);
    rig.Step();
    EXPECT_EQ(rig.plays[0].GetWrongWayCounter(), 0);
}

TEST(PlayComponent, AJumpOfMoreThan200MetresReseatsTheFollower)
{
    // A stage that goes 300 m up, 250 m across and back down: from its start, the return
    // leg 250 m to the side is far along the line but near in the world.
    PlayRig rig(1);
    std::vector<ZUN::GVector3> points;
    for (int i = 0; i <= 150; ++i) points.push_back({0.0f, 0.0f, 2.0f * float(i)});
    for (int i = 1; i <= 125; ++i) points.push_back({2.0f * float(i), 0.0f, 300.0f});
    for (int i = 1; i <= 150; ++i) points.push_back({250.0f, 0.0f, 300.0f - 2.0f * float(i)});
    DrawLine(rig.play->EditTrackSpline(0), points, false);
    rig.play->UpdateSplineRecords();
    rig.Place(0, {0.0f, 0.0f, 10.0f});
    rig.play->StartRace();
    rig.Step();
    const ZUN::GVector3 to{250.0f, 0.0f, 10.0f};
    rig.Place(0, to, {0.0f, 0.0f, -1.0f});
    rig.Step();
    const CXR_SplineInfo* at = rig.plays[0].GetFollower().GetCurrentSample();
    ASSERT_NE(at, nullptr);
    EXPECT_NEAR(at->m_vPosition.x, 250.0f, 0.01f);
    EXPECT_NEAR(at->m_vPosition.z, 10.0f, 2.01f);
    EXPECT_LT(rig.plays[0].GetLapDistance(), 20.0f) << "near the end of the stage";
}

TEST(PlayComponent, OvertakesAreConfirmedOnceAndCountedEvenWhenNotTold)
{
    struct Case {
        const char* what;
        uint16_t passerBits, passedBits;
        bool told;
    } cases[] = {
        {"both racing", 0, 0, true},
        {"the passer never a rival", CXR_PlayComponent::kStateNoRival, 0, false},
        {"the passed kept out of overtakes", 0, CXR_PlayComponent::kStateNoOvertakes, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PlayRig rig(2);
        DrawStage(rig.play->EditTrackSpline(0), 400.0f);
        rig.play->UpdateSplineRecords();
        rig.Place(0, {0.0f, 0.0f, 50.0f});
        rig.Place(1, {0.0f, 0.0f, 40.0f});
        rig.play->StartRace();
        rig.Physics(0).SetStateBits(k.passerBits);
        rig.Physics(1).SetStateBits(k.passedBits);
        CXR_BaseVehicle* list[2] = {rig.manager->GetVehicle(0), rig.manager->GetVehicle(1)};
        CXR_QelPlayComponent& passer = rig.plays[0];
        passer.SetVehiclesAhead(1u << 1);
        passer.Gap()[1] = 2.0f; // still level with it
        bool passed = false;
        passer.DetectOvertakes(0.04f, list, &passed);
        EXPECT_FALSE(passed);
        passer.Gap()[1] = -10.0f; // 10 m behind now
        passer.DetectOvertakes(0.04f, list, &passed);
        passer.DetectOvertakes(0.04f, list, &passed);
        EXPECT_TRUE(passed);
        EXPECT_EQ(passer.GetVehiclesAhead(), 0u) << "the bit is cleared once confirmed";
        EXPECT_EQ(rig.Data(CXR_PlayComponent::kEventOvertake), k.told ? std::vector<long>{0} : std::vector<long>{});
        EXPECT_EQ(rig.Results(0).iNOfOvertakes, 1);
        EXPECT_EQ(rig.Results(1).iNOfSufferedOvertakes, 1);
    }
}

TEST(PlayComponent, AWreckEndsTheRaceAfterItsDelay)
{
    struct Case {
        int vehicle;
        int steps; // of 0.5 s
        std::vector<long> raceEnd;
    } cases[] = {
        {0, 15, {0}}, // the player: 7.5 s, and the race hears its end
        {1, 2, {}},   // anyone else: 1 s
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.vehicle);
        PlayRig rig(2);
        DrawStage(rig.play->EditTrackSpline(0), 400.0f);
        rig.play->UpdateSplineRecords();
        rig.Place(0, {0.0f, 0.0f, 50.0f});
        rig.Place(1, {0.0f, 0.0f, 40.0f});
        rig.play->StartRace();
        rig.Results(k.vehicle).bWreck = true;
        CXR_BaseVehicle* list[2] = {rig.manager->GetVehicle(0), rig.manager->GetVehicle(1)};
        for (int i = 0; i < k.steps - 1; ++i) rig.plays[k.vehicle].DetectOvertakes(0.5f, list, nullptr);
        EXPECT_FALSE(rig.Physics(k.vehicle).GetState() & CXR_PlayComponent::kStateRaceEnded) << "not yet";
        rig.plays[k.vehicle].DetectOvertakes(0.5f, list, nullptr);
        EXPECT_TRUE(rig.Physics(k.vehicle).GetState() & CXR_PlayComponent::kStateRaceEnded);
        EXPECT_EQ(rig.Data(CXR_PlayComponent::kEventRaceEnd), k.raceEnd);
    }
}

TEST(PlayComponent, StatisticsGoToTheResultsInWholeTenths)
{
    struct Case {
        float seconds, stored;
    } cases[] = {{3.47f, 3.4f}, {0.09f, 0.0f}, {12.99f, 12.9f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.seconds);
        PlayRig rig(1);
        rig.plays[0].SetResults(&rig.Results(0));
        rig.plays[0].SetStatisticTimers(k.seconds, k.seconds, true, false);
        rig.plays[0].CommitResults();
        EXPECT_NEAR(rig.Results(0).fSecondsWheelie, k.stored + 0.000001f, 1e-6f);
        EXPECT_EQ(rig.Results(0).fSecondsStoppie, 0.0f) << "a period that did not run adds nothing";
        // The periods are closed: committing again adds nothing.
        rig.plays[0].CommitResults();
        EXPECT_NEAR(rig.Results(0).fSecondsWheelie, k.stored + 0.000001f, 1e-6f);
    }
}

// The bytes of a component's state record.
std::vector<uint8_t> StateOf(const CXR_PlayComponent& play)
{
    NET::BitStream out(1024);
    play.WriteState(out);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetByteLength());
}

struct TwoStages {
    TwoStages()
    {
        for (PlayRig* rig : {&a, &b}) {
            DrawStage(rig->play->EditTrackSpline(0), 400.0f);
            rig->play->UpdateSplineRecords();
            rig->Place(0, {0.0f, 0.0f, 10.0f});
            rig->play->StartRace();
        }
    }
    PlayRig a{1, 3}, b{1, 3};
};

TEST(PlayComponent, StateRecordCarriesTheTrackPositionAndTellsCounterChanges)
{
    TwoStages s;
    DriveStage(s.a, 0, 10.0f, 120.0f);
    s.a.plays[0].SetVehiclesAhead(0x100005u);
    s.a.plays[0].SetStatisticTimers(1.5f, 0.0f, false, false);
    const std::vector<uint8_t> bytes = StateOf(s.a.plays[0]);
    NET::BitStream in(bytes.data(), uint32_t(bytes.size()));
    ASSERT_TRUE(s.b.plays[0].ReadState(in));
    EXPECT_EQ(StateOf(s.b.plays[0]), bytes);
    EXPECT_EQ(s.b.plays[0].GetVehiclesAhead(), 0x100005u);
    EXPECT_EQ(s.b.plays[0].GetFollower().GetCurrentSampleIndex(), s.a.plays[0].GetFollower().GetCurrentSampleIndex());
    EXPECT_FLOAT_EQ(s.b.plays[0].GetLapDistance(), s.a.plays[0].GetFollower().GetCurrentSample()->m_fDistanceToEnd - 100.0f);
    EXPECT_EQ(s.b.plays[0].GetSectorsPassed(), s.a.plays[0].GetSectorsPassed());
    // The lap counter read from a record: the race hears the new lap (value - 1, forwards).
    DriveStage(s.a, 0, 120.0f, 310.0f);
    ASSERT_EQ(s.a.plays[0].GetHighestLapCount(), 1);
    const std::vector<uint8_t> finished = StateOf(s.a.plays[0]);
    NET::BitStream again(finished.data(), uint32_t(finished.size()));
    s.b.log.events.clear();
    ASSERT_TRUE(s.b.plays[0].ReadState(again));
    EXPECT_EQ(s.b.Data(CXR_PlayComponent::kEventLapCounter), std::vector<long>{0});
}

TEST(PlayComponent, ABadStateRecordIsRefusedWithNothingChanged)
{
    TwoStages s;
    DriveStage(s.a, 0, 10.0f, 60.0f);
    const std::vector<uint8_t> good = StateOf(s.a.plays[0]);
    // A record naming a sample past the end of the line (a longer line's sample).
    PlayRig longer(1);
    DrawStage(longer.play->EditTrackSpline(0), 1000.0f);
    longer.play->UpdateSplineRecords();
    longer.Place(0, {0.0f, 0.0f, 900.0f});
    longer.play->StartRace();
    const std::vector<uint8_t> pastEnd = StateOf(longer.plays[0]);
    // A wrecked record whose wreck timer is not a number: the flags, then the timer.
    NET::BitStream nan(1024);
    for (int i = 0; i < 5; ++i) nan.WriteBool(false);
    nan.WriteBool(true); // wrecked
    for (int i = 0; i < 6; ++i) nan.WriteBool(false);
    nan.WriteBool(true);
    nan.WriteFloat(std::nanf(""));
    nan.WriteUInt32Bits(2, 2);  // start state
    nan.WriteInt32Bits(0, 5);   // laps
    nan.WriteInt32Bits(0, 5);
    nan.WriteUInt32Bits(3, 15); // sample 3
    nan.WriteBool(false);       // on the main line
    nan.WriteUInt32Bits(0, 3);  // wrong way
    nan.WriteByte(1);
    nan.WriteByte(0);
    nan.WriteFloat(0.0f);
    nan.WriteBool(false);
    const std::vector<uint8_t> notFinite(nan.GetData(), nan.GetData() + nan.GetByteLength());

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"a sample past the line's end", pastEnd},
        {"a timer that is not finite", notFinite},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::vector<uint8_t> before = StateOf(s.b.plays[0]);
        const float lap = s.b.plays[0].GetLapDistance();
        s.b.log.events.clear();
        NET::BitStream in(k.bytes.data(), uint32_t(k.bytes.size()));
        EXPECT_FALSE(s.b.plays[0].ReadState(in));
        EXPECT_EQ(StateOf(s.b.plays[0]), before);
        EXPECT_EQ(s.b.plays[0].GetLapDistance(), lap);
        EXPECT_TRUE(s.b.log.events.empty());
    }
}

} // namespace
} // namespace RaceTest

namespace RaceTest {
namespace {

// The sample's components file, turned into the binary image the loader reads, handing each
// vehicle its kind's computer driver and play rules: the bikes their own, every other
// vehicle the car's (the "default" entry).
TEST(PlayComponent, TheSampleComponentsFileGivesBikesTheBikesPlayRulesAndCarsTheCars)
{
    const std::string image = QelTest::TempFolder() + "playcomponents_sample";
    std::string error;
    ASSERT_TRUE(GetXmlManager()->WriteImage(QEL_SAMPLE_FILES "/Data/ComponentsConfiguration.xml",
                                            (image + ".bml").c_str(), false, &error))
        << error;
    ComponentsManager* manager = ComponentsManager::Load((image + ".xml").c_str());
    ASSERT_NE(manager, nullptr);
    struct Case {
        const char* vehicle;
        bool bike;
    };
    const Case cases[] = {{"BIKE_ARDENA_M1", true}, {"BIKE_BOREAL_X2", true}, {"CAR_ARDENA_A1", false}, {"TestCar", false}};
    const ZUN::CObjectId pilot("PILOT_MORGAN"), team("TEAM_BOREAL");
    for (const Case& c : cases) {
        const ZUN::CObjectId vehicle(c.vehicle);
        // Looked up by the base classes' names, as a vehicle asks for its components.
        GameObjectComponent* play = manager->FindComponent(vehicle, pilot, team, ZUN::Hash64("PlayComponent"));
        GameObjectComponent* ai = manager->FindComponent(vehicle, pilot, team, ZUN::Hash64("AIComponent"));
        ASSERT_NE(play, nullptr) << c.vehicle;
        ASSERT_NE(ai, nullptr) << c.vehicle;
        EXPECT_EQ(dynamic_cast<CXR_MotoXPlayComponent*>(play) != nullptr, c.bike) << c.vehicle;
        EXPECT_EQ(dynamic_cast<CXR_QelPlayComponent*>(play) != nullptr, !c.bike) << c.vehicle;
        EXPECT_EQ(*play->GetClassId(), ZUN::Hash64(c.bike ? "MotoXPlayComponent" : "QelPlayComponent")) << c.vehicle;
        EXPECT_EQ(dynamic_cast<CXR_BikeAIComponent*>(ai) != nullptr, c.bike) << c.vehicle;
        EXPECT_EQ(dynamic_cast<CXR_CarAIComponent*>(ai) != nullptr, !c.bike) << c.vehicle;
        EXPECT_NE(manager->FindComponent(vehicle, pilot, team, ZUN::Hash64("Damage")), nullptr) << c.vehicle;
    }
    MemDeleteObject(manager);
}

} // namespace
} // namespace RaceTest
