// The play rules that put vehicles back on the road, tell the race of a vehicle stopped off
// it, hold the grid during the count-down, time a computer's qualifying laps and keep a
// rider's stamina and skills, on a small race whose vehicles are placed by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "cmake/TestTempFolder.h"
#include "game/components/DamageComponent.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/gamelib/AIConfig.h"
#include "libs/gamelib/AutoRespawn.h"
#include "libs/gamelib/BikeAutoRespawn.h"
#include "libs/gamelib/CarAIComponent.h"
#include "libs/gamelib/ChallengeRules.h"
#include "libs/gamelib/HighlightsDetector.h"
#include "libs/gamelib/OutOfTrackMessage.h"
#include "libs/gamelib/Skills.h"
#include "libs/gamelib/Stamina.h"
#include "libs/gamelib/UpsideDownRespawn.h"
#include "libs/physics/MXRider.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"

namespace PlayRulesTest {

using RaceTest::PlayRig;

// A race of n vehicles on a straight stage up +z (road 6 m each side), each with a car AI,
// the rules given added; vehicle 0 is the player's.
struct RulesRig : PlayRig {
    // The rule records come in as pointers and are handed on by reference in Start order, so
    // callers declare them before the rig and they outlive it. A test that must set up
    // participants first passes an empty list and adds its rules by hand.
    explicit RulesRig(int n, std::vector<const PlayElement::Params*> rules, float stage = 400.0f) : PlayRig(n)
    {
        // AIConfig is one instance shared by the whole test program. Clearing it here and again in
        // the destructor keeps drivers loaded by one test out of the next, and it also means a
        // test must load its drivers after it has made the rig.
        AIConfig::GetInstance()->Clear();
        // The line is drawn and its records updated before the vehicles are placed, since their
        // positions are meant relative to this stage. Vehicle 0 starts at 100 m, vehicle 1 at 110
        // m.
        RaceTest::DrawStage(play->EditTrackSpline(0), stage);
        play->UpdateSplineRecords();
        for (int i = 0; i < n; ++i) {
            ai[i].Owner = manager->GetVehicle(i);
            manager->GetVehicle(i)->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, &ai[i]);
            Place(i, {0.0f, 0.0f, 100.0f + 10.0f * float(i)});
        }
        for (const PlayElement::Params* r : rules) play->AddPlayElement(*r);
        race.AddObserver(&raceLog);
    }
    // The log is a member of this struct and is destroyed before the base part, so it is taken off
    // the race while both still exist.
    ~RulesRig()
    {
        race.RemoveObserver(&raceLog);
        AIConfig::GetInstance()->Clear();
    }
    // Called after the rules and starting places are set. State 3 is the running race, in which
    // the grid is no longer held; a test of the count-down has to set state 2 after this call.
    void Start()
    {
        play->StartRace();
        manager->StartAI();
        race.SetStateType(3);
    }
    // Looks up the rule of one vehicle by its id. The result is null when the vehicle has no such
    // element or when it is not of type E, so tests check it or rely on having added the rule.
    template <typename E>
    E* Rule(int i, const char* id)
    {
        return dynamic_cast<E*>(plays[i].FindPlayElement(ZUN::CObjectId(id)));
    }
    // Sized by the rig's limit and not by n, so n may not exceed kMax.
    CXR_CarAIComponent ai[kMax];
    RaceTest::EventLog raceLog;
};

// The distance that counts is the one beyond the road's edge, not from the line. At 9 m sideways
// the vehicle is 3 m outside and stays within an allowance of 5 m; at 12 m it is 6 m outside and
// goes back. The computer is moved in the same step, the player only passes to the waiting state.
TEST(PlayRules, AutoRespawnPutsAComputerBackAtOnceAndThePlayerAfterAWait)
{
    struct Case {
        const char* what;
        float sideways;   // from the line, m (the road is 6 m each side)
        float allowed;    // the track's respawn distance
        int vehicle;
        bool respawned;   // at once
        bool waiting;     // the player: handed to the wait-to-respawn state
    } cases[] = {
        {"on the road", 3.0f, 0.0f, 1, false, false},
        {"a computer just past the edge", 7.0f, 0.0f, 1, true, false},
        {"within the track's allowance", 9.0f, 5.0f, 1, false, false},
        {"past the allowance", 12.0f, 5.0f, 1, true, false},
        {"the player past the edge", 7.0f, 0.0f, 0, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        AutoRespawn::Params params;
        // A new rig for each case, so that events and driver states of the case before cannot be
        // counted again.
        RulesRig rig(2, {&params});
        rig.race.GetExtraGameData()->RespawnDistance = k.allowed;
        rig.Place(k.vehicle, {k.sideways, 0.0f, 150.0f});
        rig.Start();
        rig.Step();
        EXPECT_EQ(rig.Data(CXR_PhysicsComponent::kEventRespawned).size(), k.respawned ? 1u : 0u);
        if (k.respawned) EXPECT_NEAR(rig.Physics(k.vehicle).m_oReference.m_vPos.x, 0.0f, 0.01f) << "on the line";
        EXPECT_EQ(std::string(rig.ai[k.vehicle].GetStateName()) == "WaitToRespawn", k.waiting);
        if (k.waiting) {
            // The wait is run by the AI manager, which is updated here by hand after the step.
            // Seven updates of 0.04 s make 0.28 s, just over the quarter second; six would make
            // 0.24 s and fall short.
            for (int s = 0; s < 7; ++s) rig.Step(), rig.manager->GetAIManager().Update(rig.clock, 0.04f);
            EXPECT_EQ(rig.Data(CXR_PhysicsComponent::kEventRespawned).size(), 1u) << "after its quarter second";
        }
    }
}

// The vehicle stands on the line, so being off the road cannot be what moves it. At 6 m along it
// lies inside a zone of 20 m, while a zone of 0 switches the rule off.
TEST(PlayRules, AutoRespawnHopsAVehicleOutOfTheForbiddenZoneAndNotWithoutOne)
{
    for (float zone : {0.0f, 20.0f}) {
        SCOPED_TRACE(zone);
        AutoRespawn::Params params;
        params.RespawnForbiddenZone = zone;
        RulesRig rig(2, {&params});
        rig.Place(1, {0.0f, 0.0f, 6.0f});
        rig.Start();
        rig.Step();
        const bool sent = zone > 0.0f;
        // Even a computer's car goes through the waiting state here, unlike the immediate return
        // from off the road.
        EXPECT_EQ(rig.ai[1].GetStateName() == std::string("WaitToRespawn"), sent);
        if (sent) {
            // The driver carries the distance to move forward until the wait is over, so the
            // offset is set now although no respawn has been reported yet.
            EXPECT_EQ(rig.ai[1].RespawnOffset, AutoRespawn::kForbiddenZoneAdvance);
            EXPECT_TRUE(rig.Data(CXR_PhysicsComponent::kEventRespawned).empty()) << "the move waits its quarter second";
        }
    }
}

// A collision only raises a flag in the rule; the next step acts on it and lowers it. At 4 m
// sideways the vehicle is still on the road, so the distance rule cannot cause a respawn of its
// own.
TEST(PlayRules, TouchingARespawnObjectPutsTheVehicleBackOnce)
{
    AutoRespawn::Params params;
    RulesRig rig(2, {&params});
    rig.Place(1, {4.0f, 0.0f, 150.0f});
    rig.Start();
    AutoRespawn* rule = rig.Rule<AutoRespawn>(1, "AutoRespawn");
    ASSERT_NE(rule, nullptr);
    // The two objects differ only in their collision group, which is what the rule goes by.
    Physics::Object plain, asks;
    asks.SetCollisionGroupType(AutoRespawn::kRespawnObject);
    Physics::CollisionReport report;
    report.otherObject = &plain;
    rule->OnCollision(report);
    // A null other object stands for the ground, and the rule has to accept it without a respawn.
    report.otherObject = nullptr;
    rule->OnCollision(report);
    rig.Step();
    EXPECT_TRUE(rig.Data(CXR_PhysicsComponent::kEventRespawned).empty()) << "an ordinary object or the ground";
    report.otherObject = &asks;
    rule->OnCollision(report);
    rig.Step();
    // The second step has no new contact and shows that the flag was used up by the first: still
    // one respawn.
    rig.Step();
    EXPECT_EQ(rig.Data(CXR_PhysicsComponent::kEventRespawned).size(), 1u);
    EXPECT_FALSE(rule->m_bRespawnCollision);
}

// At 9 m sideways the computer's car is put back in the first step whatever the case. An impact
// needs both a multiplier above 0 and some speed, so the two other cases switch off one condition
// each.
TEST(PlayRules, TheRespawnReportsOneImpactScaledByTheRuleOnlyWhenMoving)
{
    struct Case {
        float multiplier, speed;
        bool impact;
    } cases[] = {{0.5f, 20.0f, true}, {0.0f, 20.0f, false}, {0.5f, 0.0f, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.multiplier << " at " << k.speed);
        AutoRespawn::Params params;
        params.RespawnDamageMultiplier = k.multiplier;
        RulesRig rig(2, {&params});
        DamageComponent damage;
        rig.manager->GetVehicle(1)->SetDamageComponent(&damage);
        rig.Place(1, {9.0f, 0.0f, 150.0f});
        // The speed is set before the step that respawns the vehicle, as the impact is judged by
        // the motion it had before it was put back.
        rig.Physics(1).m_oReference.m_vSpeed = {0.0f, 0.0f, k.speed};
        rig.Start();
        rig.Step();
        EXPECT_EQ(rig.Data(CXR_PhysicsComponent::kEventRespawned).size(), 1u);
        // The scale is stored in all three cases, also when no impact follows; only the damage
        // component tells them apart.
        EXPECT_FLOAT_EQ(rig.Physics(1).ImpactScale, k.multiplier);
        EXPECT_FALSE(rig.Physics(1).ImpactPending) << "reported at most once";
        EXPECT_EQ(damage.IsRespawning(), k.impact);
        // The damage component is declared after the rig and so is destroyed before it. Taking it
        // off the vehicle here keeps the rig from being torn down with a pointer to a dead object.
        rig.manager->GetVehicle(1)->SetDamageComponent(nullptr);
    }
}

// Two rules share the driver's count of stopped steps and both set it back to 0, so the order in
// which they see it matters. The test writes the count by hand in place of waiting. No AutoRespawn
// is added, so the vehicle stays where it is placed outside the road.
TEST(PlayRules, StoppedRulesCountInTheComputersStepsAndStartAgain)
{
    UpsideDownRespawn::Params upside;
    upside.RespawnUpsideDown = 1.0f;
    OutOfTrackMessage::Params message;
    BikeAutoRespawn::Params bike;
    RulesRig rig(2, {&upside, &message, &bike});
    rig.Place(1, {8.0f, 0.0f, 150.0f}); // 2 m beyond the right edge
    rig.Start();
    CXR_AIComponent& ai = rig.ai[1];
    // The upside-down rule: more than 1 s (25 steps) stopped restarts the count whatever the
    // wheels; this car's wheels are not in the air, so it stays.
    ai.StoppedSteps = 25;
    rig.Step();
    EXPECT_EQ(ai.StoppedSteps, 0) << "the out-of-track message at 0 s restarted it first";
    EXPECT_EQ(rig.raceLog.Count(OutOfTrackMessage::kEventOutOfTrack), 1);
    // With "RespawnWaitTime" 0 the message comes on every step counted stopped again.
    for (int s = 0; s < 3; ++s) {
        // One stopped step is enough, since the wait is 0. The count is set again before each step
        // because the message has just cleared it; three rounds bring the total from 1 to 4.
        ai.StoppedSteps = 1;
        rig.Step();
    }
    EXPECT_EQ(rig.raceLog.Count(OutOfTrackMessage::kEventOutOfTrack), 4);
    ai.StoppedSteps = 0;
    rig.Step();
    EXPECT_EQ(rig.raceLog.Count(OutOfTrackMessage::kEventOutOfTrack), 4) << "not stopped";
    // On the road: no message, and the upside-down rule restarts the count without a respawn.
    rig.Place(1, {0.0f, 0.0f, 150.0f});
    rig.Step();
    // 26 steps of 0.04 s are 1.04 s, the first count over the limit of 1 s. On the road the
    // message rule leaves the count alone, so it must be the upside-down rule that clears it.
    ai.StoppedSteps = 26;
    rig.Step();
    EXPECT_EQ(rig.raceLog.Count(OutOfTrackMessage::kEventOutOfTrack), 4);
    EXPECT_EQ(ai.StoppedSteps, 0);
    EXPECT_STRNE(ai.GetStateName(), "WaitToRespawn");
    // A car has no rider: the bike rule never counts.
    EXPECT_EQ(rig.Rule<BikeAutoRespawn>(1, "BikeAutoRespawn")->m_iCounter, 0);
}

// The rule counts steps while the rider is down and acts when the time is more than the wait, not
// equal to it. Five steps are exactly 0.2 s and do nothing; the sixth makes 0.24 s and hands the
// bike to the waiting state.
TEST(PlayRules, ABikeWhoseRiderStaysDownIsPutBackAfterTheWait)
{
    static Physics::MXRider::Properties riderProps;
    riderProps.ID = ZUN::CObjectId("Rider");
    BikeAutoRespawn::Params params;
    params.RespawnWaitTime = 0.2f; // 5 steps of 0.04 s
    RulesRig rig(2, {&params});
    auto* rider = static_cast<Physics::Rider*>(riderProps.CreateElement(rig.Physics(1)));
    ASSERT_NE(rider, nullptr);
    // Having a rider among its elements is what makes this vehicle a bike for the rule. Without
    // one the counter stays at 0.
    rig.Physics(1).GetElements().PushBack(rider);
    rig.Start();
    BikeAutoRespawn* rule = rig.Rule<BikeAutoRespawn>(1, "BikeAutoRespawn");
    rider->SetFallen(true);
    for (int s = 0; s < 5; ++s) rig.Step();
    EXPECT_EQ(rule->m_iCounter, 5);
    EXPECT_STRNE(rig.ai[1].GetStateName(), "WaitToRespawn") << "5 steps are not more than 0.2 s";
    rig.Step();
    EXPECT_STREQ(rig.ai[1].GetStateName(), "WaitToRespawn");
    rider->SetFallen(false);
    rig.Step();
    EXPECT_EQ(rule->m_iCounter, 0) << "up again: the count starts over";
}

// While the race is in state 2 the step overwrites the driver's input: full rear brake and clutch,
// no gear changes. The first step in state 3 clears brake and clutch, and later steps leave them
// to the driver.
TEST(PlayRules, TheCountDownHoldsTheGridAndLetsGoOnce)
{
    RulesRig rig(2, {});
    rig.Start();
    // A reference to the live input, so the values checked below are those the step has written.
    CXR_PhysicsComponent::DriverInput& input = rig.Physics(0).GetDriverInput();
    // Start leaves the race in state 3, so the count-down is set after it.
    rig.race.SetStateType(2);
    input.bShiftUp = input.bShiftDown = input.bReverse = 1;
    input.cThrottle = 127;
    rig.Step();
    EXPECT_EQ(input.cRearBrake, 127);
    EXPECT_EQ(input.cClutch, 127);
    EXPECT_EQ(input.bShiftUp + input.bShiftDown + input.bReverse, 0);
    EXPECT_EQ(input.cThrottle, 127) << "revving on the grid is allowed";
    rig.race.SetStateType(3);
    rig.Step();
    EXPECT_EQ(input.cRearBrake, 0);
    EXPECT_EQ(input.cClutch, 0);
    // A release repeated on every step would wipe this value; it has to survive.
    input.cClutch = 90;
    rig.Step();
    EXPECT_EQ(input.cClutch, 90) << "the driver's own clutch afterwards";
}

// In qualifying a computer's lap is not timed but computed as the reference time multiplied by a
// ratio drawn between the driver's smallest and largest. In a standard race the laps of both
// vehicles are timed and told.
TEST(PlayRules, AComputersQualifyingLapIsDrawnBetweenItsRatiosOfTheReference)
{
    for (ERaceType type : {EQualifications, EStandard}) {
        SCOPED_TRACE(int(type));
        RulesRig rig(2, {}, 300.0f);
        rig.settings.RaceType = type;
        rig.play->SetStandingsValue(80.0f);
        rig.Place(0, {0.0f, 0.0f, 10.0f});
        rig.Place(1, {0.0f, 0.0f, 12.0f});
        rig.Start();
        // A poor best lap set after Start, so that the computed 80 s has something to improve on.
        rig.Results(1).fBestLap = 999.0f;
        // Both cars are moved up the stage in steps of 2 m, the player 2 m behind, far enough for
        // a lap to be counted for either of them.
        for (float z = 12.0f; z < 240.0f; z += 2.0f) {
            rig.Place(0, {0.0f, 0.0f, z - 2.0f});
            rig.Place(1, {0.0f, 0.0f, z});
            rig.Step();
        }
        const std::vector<long> laps = rig.Data(CXR_PlayComponent::kEventLap);
        if (type == EQualifications) {
            // A fresh driver record has both ratios 1: the reference itself.
            EXPECT_FLOAT_EQ(rig.Results(1).fPrevLapTime, 80.0f);
            EXPECT_FLOAT_EQ(rig.Results(1).fBestLap, 80.0f);
            EXPECT_EQ(laps.size(), 1u) << "only the player's lap is told";
        } else {
            EXPECT_EQ(laps.size(), 2u);
        }
    }
    // Between the driver's ratios, the same seed giving the same time.
    const std::string path = QelTest::TempFolder() + "Drivers.xml";
    const std::string text = R"(<AI_Drivers><Driver key="Anna" MaxQualTimeRatio="1.2" MinQualTimeRatio="0.9"/></AI_Drivers>)";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    // The parser options are shared by the program. They are put back right after the load and
    // before the check of its result, so that a failed load does not leave other tests with
    // changed options.
    const unsigned options = GetXmlManager()->GetOptions();
    ZUN::SetInstallRoot("/");
    ZUN::IFileSystem::MountDefaultFileSystem();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    // The rig has to be made before the drivers are loaded, because its constructor clears
    // AIConfig.
    RulesRig rig(2, {});
    std::string report;
    const bool loaded = AIConfig::GetInstance()->LoadDrivers(path.c_str(), &report);
    GetXmlManager()->SetOptions(options);
    ASSERT_TRUE(loaded) << report;
    // Gives vehicle 1 the driver just loaded, whose ratios 0.9 and 1.2 turn the reference of 100 s
    // into a range from 90 s to 120 s.
    rig.settings.Partecipant[1]->SetPilot(ZUN::CObjectId("Anna"));
    rig.play->SetStandingsValue(100.0f);
    rig.Start();
    rig.Step();
    // Starting values beyond any possible lap, so that the first draw replaces both.
    float lo = 1e9f, hi = 0.0f;
    for (uint32_t seed = 1; seed < 200; ++seed) {
        // The estimate also writes the lap into the vehicle's results. Asking again with the same
        // seed has to give the same time, so the second call changes neither the previous nor the
        // best lap.
        const float t = rig.plays[1].EstimateQualifyingLap(seed * 7919u);
        EXPECT_FLOAT_EQ(t, rig.plays[1].EstimateQualifyingLap(seed * 7919u));
        EXPECT_FLOAT_EQ(rig.Results(1).fPrevLapTime, t);
        lo = std::fmin(lo, t), hi = std::fmax(hi, t);
    }
    EXPECT_GE(lo, 90.0f);
    EXPECT_LE(hi, 120.0f);
    // Bounds alone would also pass for a constant time. The 199 seeds must reach the outer 5 s at
    // both ends of the 30 s range.
    EXPECT_LT(lo, 95.0f) << "the draws spread over the range";
    EXPECT_GT(hi, 115.0f);
    EXPECT_FLOAT_EQ(rig.Results(1).fBestLap, lo) << "the best lap keeps the smallest";
}

// --- Stamina and skills

struct StaminaCase {
    const char* what;
    float speed;
    float start;          // the amount at the step
    // The net rate after the bonus for a straight road; negative when the reserve drains.
    float expectedRate;   // per second
};

// The rate depends on the speed compared with a medium reference. Around 15 m/s nothing is
// drained; above 18 m/s the drain starts at 1 per second and grows to 5 at 25 m/s, where it stays.
// At 22 m/s it is 4/7 * 4 + 1 = 3.29, so with the straight's 3 the net loss is 0.29 per second.
TEST(PlayRules, StaminaRecoversSlowDrainsFastAndStaysWithinItsReserve)
{
    Stamina::Params params;
    RulesRig rig(2, {&params});
    rig.Start();
    rig.Step(); // the computer's follower seated
    Stamina* stamina = rig.Rule<Stamina>(1, "Stamina");
    ASSERT_NE(stamina, nullptr);
    EXPECT_FLOAT_EQ(stamina->CurAmount, 100.0f) << "full after the reset, and clamped there";
    // A straight flat road: +3 for the straight; the medium reference is 15 m/s on the flat.
    const StaminaCase cases[] = {
        {"standing: full recovery, plus the straight, clamped to the most", 0.0f, 50.0f, 5.0f},
        {"flat out: full drain, less the straight", 30.0f, 50.0f, -5.0f + 3.0f},
        {"within the band of the medium speed", 15.0f, 50.0f, 3.0f},
        {"between the band and the high speed", 22.0f, 50.0f, -((22.0f - 18.0f) / (25.0f - 18.0f) * 4.0f + 1.0f) + 3.0f},
        {"empty stays at 0", 30.0f, 0.0f, 0.0f},
    };
    for (const StaminaCase& k : cases) {
        SCOPED_TRACE(k.what);
        // Amount and speed are both set anew, so the cases can share one rig without depending on
        // their order.
        stamina->CurAmount = k.start;
        rig.Physics(1).m_fSpeed = k.speed;
        // Half a second per step: flat out, 50 becomes 50 - 2 * 0.5 = 49. The empty case would go
        // to -1 and is held at 0.
        rig.Step(0.5f);
        EXPECT_FLOAT_EQ(stamina->CurrentMediumSpeedRef, 15.0f);
        EXPECT_NEAR(stamina->CurAmount, k.start + k.expectedRate * 0.5f, 1e-4f);
    }
}

// Endurance from 0 to 100 moves the reserve from 50 to 100 and the conversion factor from 0.5 to
// 0.65, both in a straight line: endurance 50 gives 75 and 0.575.
TEST(PlayRules, EnduranceSizesTheReserveAndAnEmptyReserveHalvesTheOtherSkills)
{
    struct Case {
        int endurance;
        float reserve, factor;
    } cases[] = {{100, 100.0f, 0.65f}, {0, 50.0f, 0.5f}, {50, 75.0f, 0.575f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.endurance);
        Skills::Params skills;
        Stamina::Params stamina;
        Skills::SkillsSettings own;
        own.Skills[Skills::kEndurance] = k.endurance;
        RulesRig rig(2, {});
        // The skills listed first: their second reset reaches the stamina found in the first.
        rig.plays[1].AddPlayElement(MemNew<Skills>(), &own, &skills);
        rig.plays[1].AddPlayElement(MemNew<Stamina>(), nullptr, &stamina);
        rig.Start();
        // The skills find the stamina in their first reset and can pass the endurance on only in
        // the next, so one more reset is needed after Start.
        rig.plays[1].Reset();
        auto* s = rig.Rule<Stamina>(1, "Stamina");
        auto* sk = rig.Rule<Skills>(1, "Skills");
        EXPECT_FLOAT_EQ(s->StartAmount, k.reserve);
        EXPECT_FLOAT_EQ(s->CurAmount, k.reserve);
        EXPECT_FLOAT_EQ(s->SkillConversionFactor, k.factor);
        EXPECT_EQ(sk->GetSkill(Skills::kEndurance), k.endurance);
        // A change of endurance during the race refills the new reserve.
        s->CurAmount = 10.0f;
        // Setting endurance resizes the reserve and fills it, so the 10 left over is lost and not
        // scaled.
        sk->SetSkill(Skills::kEndurance, 100);
        EXPECT_FLOAT_EQ(s->CurAmount, 100.0f);
    }
    // With the default factor 0.5 an empty reserve halves strength, instinct and agility.
    Skills::Params skills;
    Stamina::Params stamina;
    RulesRig rig(2, {&stamina, &skills});
    rig.Start();
    auto* s = rig.Rule<Stamina>(1, "Stamina");
    s->CurAmount = 0.0f;
    // Well above the high speed, so the net rate is negative and the reserve is still empty when
    // the skills are read.
    rig.Physics(1).m_fSpeed = 40.0f;
    rig.Step();
    auto* sk = rig.Rule<Skills>(1, "Skills");
    for (int i : {Skills::kStrength, Skills::kInstinct, Skills::kAgility}) EXPECT_EQ(sk->GetSkill(i), 50) << i;
    // Endurance sets the size of the reserve and is not reduced by its being empty.
    EXPECT_EQ(sk->GetSkill(Skills::kEndurance), 100);
}

// Settings are found by the rule's id in the participant's own list. A vehicle without an entry
// gets null and falls back to the defaults: strength 100 and no extra nervousness.
TEST(PlayRules, AParticipantsOwnSettingsReachItsRulesOnly)
{
    Skills::Params skills;
    Stamina::Params stamina;
    RulesRig rig(3, {});
    auto own = std::make_shared<Skills::SkillsSettings>();
    own->Skills[Skills::kStrength] = 70;
    own->Skills[Skills::kEndurance] = 0;
    auto nervous = std::make_shared<Stamina::StaminaSettings>();
    nervous->BikeNervousness = 4.0f;
    // The records go into the participant before the rules are added below, which is why the rig
    // is made with an empty list.
    rig.settings.Partecipant[1]->PlayElementSettings = {own, nervous};
    // A copy of the participant shares the records.
    const CVehicleCfg copy(*rig.settings.Partecipant[1]);
    // The same address, not just equal values: copying a participant copies the shared pointers,
    // and both copies refer to one record.
    EXPECT_EQ(copy.FindPlayElementSettings(ZUN::CObjectId("Skills")), own.get());
    rig.play->AddPlayElement(skills);
    rig.play->AddPlayElement(stamina);
    rig.Start();
    rig.plays[1].Reset(); // the second reset reaches the stamina found in the first
    EXPECT_EQ(rig.Rule<Skills>(1, "Skills")->GetSettings(), own.get());
    EXPECT_EQ(rig.Rule<Skills>(1, "Skills")->GetBaseSkill(Skills::kStrength), 70);
    EXPECT_FLOAT_EQ(rig.Rule<Stamina>(1, "Stamina")->StartAmount, 50.0f) << "endurance 0: the smallest reserve";
    EXPECT_FLOAT_EQ(rig.Rule<Stamina>(1, "Stamina")->TmpBikeNervousness, 4.0f);
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rig.Rule<Skills>(i, "Skills")->GetSettings(), nullptr);
        EXPECT_EQ(rig.Rule<Skills>(i, "Skills")->GetBaseSkill(Skills::kStrength), 100);
        EXPECT_FLOAT_EQ(rig.Rule<Stamina>(i, "Stamina")->TmpBikeNervousness, 0.0f);
    }
}

// A step sends one record with the level as a share of the reserve and the trend squeezed into 0
// to 1, where 0.5 means no change.
TEST(PlayRules, StaminaListenersHearTheLevelAndTheTrend)
{
    struct Heard : Stamina::Listener {
        void OnStamina(const Stamina::StaminaParams& r) override { records.push_back(r); }
        std::vector<Stamina::StaminaParams> records;
    } heard;
    Stamina::Params params;
    RulesRig rig(2, {&params});
    rig.Start();
    Stamina* stamina = rig.Rule<Stamina>(1, "Stamina");
    // Declared after the listener and the rig, so it goes away before both of the ends it
    // connects.
    SubscriberHelper<Stamina::Listener> link(&heard);
    link.SetPublisher(&stamina->GetListeners());
    stamina->CurAmount = 40.0f;
    rig.Physics(1).m_fSpeed = 40.0f;
    rig.Step(1.0f);
    ASSERT_EQ(heard.records.size(), 1u);
    // Flat out on a straight the net rate is -5 + 3 = -2 per second: 40 falls to 38 of 100 after
    // the one-second step.
    EXPECT_FLOAT_EQ(heard.records[0].m_fPerc, 0.38f);
    // Rates from -5 to 5 are mapped to 0 to 1, so -2 gives 0.3.
    EXPECT_FLOAT_EQ(heard.records[0].m_fGain, (-2.0f + 5.0f) / 10.0f);
}


// --- Challenges

namespace {

// A stage of 300 m whose sectors change every 50 m from 100 m on (lines at 100, 150, 200,
// 250 m: four splits), the player's car driven up it 1 m a step at the speed the case sets.
struct ChallengeCase {
    const char* what;
    // Fills in the task before the race starts.
    std::function<void(ChallengeRules&)> rules;
    float speed = 25.0f;
    float sideways = 0.0f;
    // Called with the distance before each step (changes the speed, the results ...).
    std::function<void(RulesRig&, float)> during = nullptr;
    // The data of the events expected, in order. A split is told by its index, from 0 to 3.
    std::vector<long> checkpoints, traps, splits;
    int minimumSpeedEvents = 0;
    // 0 means that the challenge has not been decided.
    uint8_t reason = 0;
    bool finished = false; // the end shown, the vehicle's race over
};

} // namespace

// Each case runs the same stage with another task and compares the complete lists of events, so a
// missing, extra or misplaced event fails. Won and lost challenges both finish the player's race;
// the reason tells them apart.
TEST(PlayRules, ChallengeRulesJudgeThePlayerAtEachSector)
{
    const std::vector<long> all{0, 1, 2, 3};
    const ChallengeCase cases[] = {
        {"checkpoints: the last one wins", [](ChallengeRules& r) { r.m_iTaskKind = ChallengeRules::kCheckpoints, r.m_iCount = 4; },
         25.0f, 0.0f, nullptr, {0, 1, 2}, {}, all, 0, CXR_PlayComponent::kReasonAllCheckpoints, true},
        {"speed traps passed fast enough",
         [](ChallengeRules& r) {
             // The four lines serve as four traps with a target of 20 m/s each. Passing them all
             // leaves the reason at 0 here, as the traps are not what ends the race.
             r.m_iTaskKind = ChallengeRules::kSpeedTraps, r.m_iCount = 4;
             for (float& t : r.m_afTargetSpeed) t = 20.0f;
         },
         25.0f, 0.0f, nullptr, {}, {0, 0, 0, 0}, all},
        {"a trap a hair too slow in km/h",
         [](ChallengeRules& r) {
             // 19.99 m/s is 71.96 km/h against a target of 72, so the first trap is missed and the
             // race ends there with one split.
             r.m_iTaskKind = ChallengeRules::kSpeedTraps, r.m_iCount = 4;
             for (float& t : r.m_afTargetSpeed) t = 20.0f;
         },
         19.99f, 0.0f, nullptr, {}, {}, {0}, 0, CXR_PlayComponent::kReasonSpeedTrapMissed, true},
        {"the same speed passes in whole mph",
         [](ChallengeRules& r) {
             // In miles per hour both speeds are about 44.7 and have the same whole number, so the
             // same car passes all four traps once the settings ask for English units.
             r.m_iTaskKind = ChallengeRules::kSpeedTraps, r.m_iCount = 4;
             for (float& t : r.m_afTargetSpeed) t = 20.0f;
         },
         19.99f, 0.0f, [](RulesRig& rig, float) { rig.settings.EnglishUnits = true; }, {}, {0, 0, 0, 0}, all},
        {"minimum-speed sections kept above their target",
         [](ChallengeRules& r) {
             r.m_iTaskKind = ChallengeRules::kMinimumSpeed, r.m_iCount = 2;
             for (float& t : r.m_afTargetSpeed) t = 20.0f;
         },
         25.0f, 0.0f, nullptr, {}, {}, all, 2},
        {"slowing inside a minimum-speed section",
         [](ChallengeRules& r) {
             // The speed drops after 120 m, between the lines at 100 m and 150 m. The challenge is
             // lost at once and not at the next line, so only split 0 is told.
             r.m_iTaskKind = ChallengeRules::kMinimumSpeed, r.m_iCount = 2;
             for (float& t : r.m_afTargetSpeed) t = 20.0f;
         },
         25.0f, 0.0f, [](RulesRig& rig, float z) { rig.Physics(0).m_fSpeed = z > 120.0f ? 15.0f : 25.0f; }, {}, {}, {0}, 0,
         CXR_PlayComponent::kReasonSpeedTrapMissed, true},
        {"a wheelie section done",
         [](ChallengeRules& r) {
             // The wheelie time is written at 120 m, inside the first section. Comparing the float
             // with == works because the distance grows in whole metres, which a float holds
             // exactly.
             r.m_iTaskKind = ChallengeRules::kSectionTasks, r.m_iCount = 2;
             r.m_aiSectionTask[0] = ChallengeRules::kWheelie, r.m_afSectionTarget[0] = 1.0f;
         },
         25.0f, 0.0f, [](RulesRig& rig, float z) { if (z == 120.0f) rig.Results(0).fSecondsWheelie = 1.5f; }, {}, {}, all},
        {"a wheelie section short of its target",
         [](ChallengeRules& r) {
             // A section's task is judged at the line that closes it. The failure therefore comes
             // at 150 m, after split 1 has been told, unlike the minimum speed, which fails on the
             // spot.
             r.m_iTaskKind = ChallengeRules::kSectionTasks, r.m_iCount = 2;
             r.m_aiSectionTask[0] = ChallengeRules::kWheelie, r.m_afSectionTarget[0] = 1.0f;
         },
         25.0f, 0.0f, [](RulesRig& rig, float z) { if (z == 120.0f) rig.Results(0).fSecondsWheelie = 0.5f; }, {}, {}, {0, 1}, 0,
         CXR_PlayComponent::kReasonSectionFailed, true},
        {"further from the line than allowed", [](ChallengeRules& r) { r.m_bLateralLimit = true, r.m_fLateralLimit = 2.0f; },
         25.0f, 3.0f, nullptr, {}, {}, {}, 0, CXR_PlayComponent::kReasonLateral, true},
        {"within the lateral limit", [](ChallengeRules& r) { r.m_bLateralLimit = true, r.m_fLateralLimit = 2.0f; }, 25.0f, 1.0f,
         nullptr, {}, {}, all},
        {"out of time", [](ChallengeRules& r) { r.m_bTimeLimit = true, r.m_fTimeLimit = 4.0f; }, 25.0f, 0.0f, nullptr, {}, {},
         {0}, 0, CXR_PlayComponent::kReasonTimeOver, true},
        {"the clock stands while behind the allowed place",
         [](ChallengeRules& r) { r.m_bTimeLimit = true, r.m_fTimeLimit = 4.0f, r.m_iAllowedPosition = -1; }, 25.0f, 0.0f, nullptr,
         {}, {}, all},
        {"splits kept from the race", [](ChallengeRules& r) { r.m_bSectorEvents = false; }, 25.0f, 0.0f, nullptr, {}, {}, {}},
        {"overtaken once",
         [](ChallengeRules& r) { r.m_bNoOvertaken = true; }, 25.0f, 0.0f,
         [](RulesRig& rig, float z) { if (z == 130.0f) rig.Results(0).iNOfSufferedOvertakes = 1; }, {}, {}, {0}, 0,
         CXR_PlayComponent::kReasonOvertaken, true},
    };
    for (const ChallengeCase& k : cases) {
        SCOPED_TRACE(k.what);
        RulesRig rig(2, {});
        // Points lie 2 m apart, so point 50 is the line at 100 m and every 25 points another 50 m:
        // point 75 opens sector 2, point 125 sector 4, and the limit of 4 keeps the rest of the
        // stage in it.
        RaceTest::DrawStage(rig.play->EditTrackSpline(0), 320.0f,
                            [](int i) { return uint8_t(i < 50 ? 0 : std::min(4, 1 + (i - 50) / 25)); });
        rig.play->UpdateSplineRecords();
        ASSERT_EQ(rig.play->GetSectorCount(), 4);
        ChallengeRules rules;
        k.rules(rules);
        rig.settings.m_pChallengeConfig = &rules;
        rig.Place(0, {k.sideways, 0.0f, 10.0f});
        rig.Place(1, {0.0f, 0.0f, 5.0f});
        rig.Start();
        // Speed and position are independent here: the car is placed 1 m further on each step
        // whatever this value says, so the tasks see exactly the speed of the case.
        rig.Physics(0).m_fSpeed = k.speed;
        for (float z = 11.0f; z <= 270.0f; z += 1.0f) {
            // Runs before the car is moved, so a change made for a distance is already in force in
            // the step that judges it.
            if (k.during) k.during(rig, z);
            rig.Place(0, {k.sideways, 0.0f, z});
            rig.Step();
            // Stops at the decision; the event lists then end with what led to it.
            if (rig.Physics(0).IsRaceFinished()) break;
        }
        EXPECT_EQ(rig.Data(CXR_PlayComponent::kEventCheckpoint), k.checkpoints);
        EXPECT_EQ(rig.Data(CXR_PlayComponent::kEventSpeedTrap), k.traps);
        EXPECT_EQ(rig.Data(CXR_PlayComponent::kEventSector), k.splits);
        EXPECT_EQ(rig.Data(CXR_PlayComponent::kEventMinimumSpeedSection).size(), size_t(k.minimumSpeedEvents));
        EXPECT_EQ(rig.Results(0).eChallengeReason, k.reason);
        EXPECT_EQ(rig.Physics(0).IsRaceFinished(), k.finished);
        if (k.finished) {
            EXPECT_FLOAT_EQ(rig.plays[0].GetChallengeClock(), -0.5f);
            EXPECT_EQ(rig.Data(CXR_PlayComponent::kEventRaceEnd).size(), 1u);
        }
        EXPECT_EQ(rig.Results(1).eChallengeReason, 0) << "a computer's car is never judged";
    }
}

// Finishing from outside counts as a loss only if the task is still open. A reason already set is
// kept, so a won challenge cannot turn into a lost one.
TEST(PlayRules, TheRaceFinishingThePlayerLosesAChallengeStillRunningOnly)
{
    for (bool decided : {false, true}) {
        SCOPED_TRACE(decided ? "the task already won" : "the task still running");
        RulesRig rig(2, {});
        RaceTest::DrawStage(rig.play->EditTrackSpline(0), 320.0f,
                            [](int i) { return uint8_t(i < 50 ? 0 : std::min(4, 1 + (i - 50) / 25)); });
        rig.play->UpdateSplineRecords();
        ChallengeRules rules;
        rules.m_iTaskKind = ChallengeRules::kCheckpoints;
        // With a single checkpoint the line at 100 m decides the task: 90 m is before it, 101 m
        // past it.
        rules.m_iCount = 1;
        rig.settings.m_pChallengeConfig = &rules;
        rig.Place(0, {0.0f, 0.0f, 90.0f});
        rig.Start();
        rig.Step();
        if (decided) {
            rig.Place(0, {0.0f, 0.0f, 101.0f});
            rig.Step();
            ASSERT_EQ(rig.Results(0).eChallengeReason, CXR_PlayComponent::kReasonAllCheckpoints);
        }
        // A value other than 0, to show that finishing the vehicle really writes the distance.
        rig.Results(0).fDistanceFromEnd = 55.0f;
        rig.race.FinishVehicleByIndex(0);
        EXPECT_EQ(rig.Results(0).eChallengeReason,
                  decided ? CXR_PlayComponent::kReasonAllCheckpoints : CXR_PlayComponent::kReasonFinished);
        EXPECT_FLOAT_EQ(rig.plays[0].GetChallengeClock(), decided ? -1.1f : -0.5f);
        EXPECT_FLOAT_EQ(rig.Results(0).fDistanceFromEnd, 0.0f) << "the finished vehicle's distances are committed";
    }
}

// --- Falls

TEST(PlayRules, ARiderComingOffIsOneHighlightPerFall)
{
    struct Marks : HighlightsManager::Replay {
        // Gives rising marker numbers, with 0 for a time before the start of the race.
        int32_t MakeMarker(float time) override { return time < 0.0f ? 0 : ++made; }
        void ReleaseMarker(int32_t) override {}
        void SeekToMarker(int32_t) override {}
        int32_t made = 0;
    } marks;
    static Physics::MXRider::Properties riderProps;
    riderProps.ID = ZUN::CObjectId("Rider");
    HighlightsDetector::Params params;
    params.FallScore = 30;
    RulesRig rig(2, {&params});
    auto* rider = static_cast<Physics::Rider*>(riderProps.CreateElement(rig.Physics(1)));
    ASSERT_NE(rider, nullptr);
    rig.Physics(1).GetElements().PushBack(rider);
    rig.settings.Partecipant[0]->Flags = 0; // nobody's start moment
    rig.Start();
    rig.play->GetHighlights().SetReplay(&marks);
    // Well into the race, so that a marker set some seconds before the fall still has a positive
    // time.
    rig.clock = 20.0f;
    // Counts only the falls among the highlights and checks on the way that they belong to vehicle
    // 1.
    auto falls = [&] {
        int n = 0;
        for (int i = 0; i < rig.play->GetHighlights().GetCount(); ++i) {
            const HighlightEvent& e = rig.play->GetHighlights().GetEvent(i);
            if (e.Type == HighlightsDetector::kFall) {
                EXPECT_EQ(e.VehicleIndex_Target, 1);
                ++n;
            }
        }
        return n;
    };
    auto* detector = rig.Rule<HighlightsDetector>(1, "HighlightsDetector");
    rig.Step();
    EXPECT_EQ(falls(), 0);
    rider->SetFallen(true);
    for (int s = 0; s < 30; ++s) {
        // The bike slides on far while its rider is down: still the one fall.
        if (s == 15) rig.Place(1, {0.0f, 0.0f, 260.0f});
        rig.Step();
    }
    EXPECT_EQ(falls(), 1) << "once, however long the rider stays down";
    EXPECT_TRUE(detector->Falled);
    rider->SetFallen(false);
    rig.Step();
    EXPECT_FALSE(detector->Falled);
    // Far from the first, so that the second is not taken as the same moment.
    for (int s = 0; s < 200; ++s) rig.Step();
    // 140 m from where the bike lay, and 200 steps later, so both place and time set the second
    // fall apart.
    rig.Place(1, {0.0f, 0.0f, 120.0f});
    rider->SetFallen(true);
    rig.Step();
    EXPECT_EQ(falls(), 2);
    // A car has no rider: never a fall.
    EXPECT_FALSE(rig.Rule<HighlightsDetector>(0, "HighlightsDetector")->Falled);
}

} // namespace PlayRulesTest
