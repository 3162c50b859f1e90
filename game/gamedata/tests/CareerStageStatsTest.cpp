// The career stage's hidden-objective statistics on a car driven by hand: the stretch each
// measures in, the notices of the objective added last, the drift, handbrake, jump and
// speed values, and what the race's notices and resets do.
#include "game/gamedata/career/CareerStageStats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gamedata/tests/GameDataTestSupport.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/Wheel.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "libs/db/progression/GameStatsRegistry.h"

using GameData::CareerStageStats;
using GameData::CareerStatKind;
using ZUN::CObjectId;

namespace careerstagestatstest {

const CObjectId kStage("TRACK_A");

// A hidden objective read from its element.
struct Objective {
    // The Stage context is added only when the attributes name none, because the same attribute
    // twice in an element is malformed XML.
    explicit Objective(const std::string& attributes, const std::string& children = "")
        : doc("Hidden.xml", std::string("<Objectives ") +
                                (attributes.find("Context=") == std::string::npos ? "Context=\"Stage\" " : "") +
                                attributes + ">" + children + "</Objectives>")
    {
        // A fatal assertion returns from its function and cannot be used in a constructor, so the
        // check is repeated before the record is loaded.
        EXPECT_NE(doc.Root(), nullptr);
        if (doc.Root()) record.LoadFromXml(doc.Root());
    }
    gamedatatest::XmlFiles files;
    dbtest::XmlText doc;
    DB::CareerHiddenObjective record;
};

// Enter and leave notices go into one list, so a test checks their order as well as their number.
struct Notices : GameData::ICareerHiddenObjectiveSubscriber {
    void OnHiddenObjectiveEntered(const CObjectId& o) override { log.push_back("in " + Name(o)); }
    void OnHiddenObjectiveLeft(const CObjectId& o) override { log.push_back("out " + Name(o)); }
    static std::string Name(const CObjectId& o)
    {
        // Ids are turned back into text by trying these names. An objective with another key is
        // logged as "?" until its key is added here.
        for (const char* n : {"A", "B", "JUMP", "SPEED"})
            if (o.EqualsName(n)) return n;
        return "?";
    }
    std::vector<std::string> log;
};

// A car on the ground, rolling straight at `speed` m/s.
struct Car {
    // The car starts upright and without drift. Drift is judged by cosines, which fall as the
    // angle grows: 1.0 is straight ahead, and a value under the 0.9 limit, such as the 0.5 used in
    // the tests, counts as drifting.
    Car()
    {
        vehicle.m_oReference.m_mRotation.m[1][1] = 1.0f;
        vehicle.m_minCosDriftAngle = 0.9f;
        vehicle.m_cosDriftAngle = 1.0f;
        Ground(true);
    }
    // Wheels are placed from the body's present position, so a test that moves a flying car calls
    // this again after At. Off the ground each wheel sits 2 m above its contact patch, and that
    // gap is the jump height of 2 the tests expect.
    void Ground(bool on)
    {
        for (int i = 0; i < vehicle.GetWheelCount(); ++i) {
            Physics::Wheel* wheel = vehicle.GetWheel(i);
            wheel->SetOnGround(on);
            wheel->m_vPos = vehicle.m_oReference.m_vPos + ZUN::GVector3{0.0f, on ? 0.0f : 2.0f, 0.0f};
            wheel->GetContactPatch().SetPosition(vehicle.m_oReference.m_vPos);
        }
    }
    // Only x changes, so a measured length is the plain difference of two x values. The wheels
    // stay where they were until Ground is called.
    void At(float x) { vehicle.m_oReference.m_vPos = ZUN::GVector3{x, 0.0f, 0.0f}; }
    Physics::Vehicle vehicle{4};
};

// The odd starting value cannot be mistaken for a measurement or for a statistic's own starting
// value if the lookup fails.
float Value(const CareerStageStats& stats, const char* objective, CareerStatKind kind)
{
    float v = -12345.0f;
    EXPECT_TRUE(stats.FindStatValue(CObjectId(objective), kind, v)) << objective;
    return v;
}

// Every objective is added under the same set of keys, so whether it is tracked depends on the
// keys and context in its own element.
void Add(CareerStageStats& stats, const DB::CareerHiddenObjective& o)
{
    stats.AddHiddenObjective(o, CObjectId("CHAMP"), CObjectId("RALLY"), kStage, CObjectId("EVENT"), CObjectId("PROGRAM"));
}

// Half a second is exact in binary, so summed times carry no rounding error.
constexpr float kDt = 0.5f;

TEST(CareerStageStats, OfTwoObjectivesBothMeasureButOnlyTheLastAddedReports)
{
    Objective a(R"(Key="A" MaximumSpeed="10")"), b(R"(Key="B" MaximumSpeed="10" MinimumSpeed="1")");
    CareerStageStats stats;
    Notices notices;
    // Declared after the notices and the statistics, the link is destroyed before either of them.
    SubscriberHelper<GameData::ICareerHiddenObjectiveSubscriber> link(&notices);
    link.SetPublisher(&stats.m_HiddenObjectiveListeners);
    Add(stats, a.record);
    Add(stats, b.record);
    ASSERT_EQ(stats.GetTrackedCount(), 2u);
    Car car;
    car.vehicle.m_fSpeed = 20.0f;
    // Speed is given in m/s and kept in km/h: 20 * 3.6 = 72. The last argument is the distance
    // still to go, against which stretches are tested.
    stats.Step(kDt, car.vehicle, 800.0f);
    EXPECT_FLOAT_EQ(Value(stats, "A", CareerStatKind::MaximumSpeed), 72.0f);
    EXPECT_FLOAT_EQ(Value(stats, "B", CareerStatKind::MaximumSpeed), 72.0f);
    EXPECT_FLOAT_EQ(Value(stats, "B", CareerStatKind::MinimumSpeed), 72.0f);
    EXPECT_EQ(notices.log, (std::vector<std::string>{"in B"}));
    stats.OnStatsReset();
    EXPECT_EQ(notices.log, (std::vector<std::string>{"in B", "out B"})) << "a reset forces the stretch left";
    // Both extremes start out of reach, the maximum at -1 and the minimum at 100000, so the first
    // measured speed replaces either one.
    EXPECT_FLOAT_EQ(Value(stats, "A", CareerStatKind::MaximumSpeed), -1.0f);
    EXPECT_FLOAT_EQ(Value(stats, "B", CareerStatKind::MinimumSpeed), 100000.0f);
}

TEST(CareerStageStats, AnOpenEndedStretchMeasuresWhileEnoughRemains)
{
    Objective o(R"(Key="SPEED" MaximumSpeed="1")", "<SpecificSplineStartPosition>500</SpecificSplineStartPosition>");
    CareerStageStats stats;
    Notices notices;
    SubscriberHelper<GameData::ICareerHiddenObjectiveSubscriber> link(&notices);
    link.SetPublisher(&stats.m_HiddenObjectiveListeners);
    Add(stats, o.record);
    Car car;
    // The stretch has a start at 500 and no end, so it holds while at least 500 remains. The frame
    // at exactly 500 is inside and the one at 499 leaves. Had the last frame counted too, the
    // maximum would be 40 * 3.6 = 144 instead of 108.
    const struct {
        float left, speed;
    } frames[] = {{900.0f, 10.0f}, {500.0f, 20.0f}, {499.0f, 30.0f}, {100.0f, 40.0f}};
    for (const auto& f : frames) {
        car.vehicle.m_fSpeed = f.speed;
        stats.Step(kDt, car.vehicle, f.left);
    }
    // The frame that leaves still measures its speed once (on leaving); later ones do not.
    EXPECT_FLOAT_EQ(Value(stats, "SPEED", CareerStatKind::MaximumSpeed), 30.0f * 3.6f);
    EXPECT_EQ(notices.log, (std::vector<std::string>{"in SPEED", "out SPEED"}));
}

TEST(CareerStageStats, AStretchNeverEnteredKeepsTheStartingValuesAndFailsAZeroThreshold)
{
    Objective o(R"(Key="A" MaximumSpeed="0" MinimumSpeed="0" StageKey="TRACK_A")",
                "<SpecificSplineStartPosition>100</SpecificSplineStartPosition>"
                "<SpecificSplineEndPosition>200</SpecificSplineEndPosition>");
    CareerStageStats stats;
    Add(stats, o.record);
    Car car;
    car.vehicle.m_fSpeed = 30.0f;
    // Each frame tests only its own position. The step from 400 to 50 passes over the whole
    // stretch between 100 and 200, and it is still never entered.
    for (float left : {1000.0f, 400.0f, 50.0f}) stats.Step(kDt, car.vehicle, left);
    EXPECT_FLOAT_EQ(Value(stats, "A", CareerStatKind::MaximumSpeed), -1.0f);
    EXPECT_FLOAT_EQ(Value(stats, "A", CareerStatKind::MinimumSpeed), 100000.0f);
    GameData::CareerHiddenObjectiveContext context;
    context.m_oStage = kStage;
    context.m_pStats = &stats;
    // This record is never added; it shares the key A, and so is judged by the statistics tracked
    // above. The untouched maximum of -1 does not reach even a threshold of 0.
    Objective onlyMax(R"(Key="A" MaximumSpeed="0")");
    EXPECT_FALSE(GameData::EvaluateHiddenObjective(context, onlyMax.record));
    float unused = 0.0f;
    EXPECT_FALSE(stats.FindStatValue(CObjectId("A"), CareerStatKind::JumpHeight, unused)) << "never created";
    EXPECT_FALSE(stats.FindStatValue(CObjectId("NONE"), CareerStatKind::MaximumSpeed, unused));
}

TEST(CareerStageStats, AJumpEndingOnTheRoofKeepsItsHeightWithoutLength)
{
    Objective o(R"(Key="JUMP" JumpHeight="1" JumpLength="1")");
    CareerStageStats stats;
    Add(stats, o.record);
    Car car;
    car.At(0.0f);
    stats.Step(kDt, car.vehicle, 900.0f);
    car.Ground(false); // take-off
    stats.Step(kDt, car.vehicle, 890.0f);
    car.At(10.0f);
    car.Ground(false);
    // The up axis now points down, so the car is on its roof in mid-flight. That alone costs the
    // jump its length, although the car moved 10 m before landing.
    car.vehicle.m_oReference.m_mRotation.m[1][1] = -1.0f;
    stats.Step(kDt, car.vehicle, 880.0f);
    car.Ground(true);
    stats.Step(kDt, car.vehicle, 870.0f);
    EXPECT_FLOAT_EQ(Value(stats, "JUMP", CareerStatKind::JumpHeight), 2.0f);
    EXPECT_FLOAT_EQ(Value(stats, "JUMP", CareerStatKind::JumpLength), 0.0f);
}

// The race's fall-off test during a flight spoils the jump as a turnover does: its height
// stays, its length is 0. A flight that never falls off keeps its length.
TEST(CareerStageStats, AJumpThatFallsOffTheRoadKeepsItsHeightWithoutLength)
{
    struct Case {
        bool fallsOff;
        float length;
    };
    // Each case gets fresh statistics, because a best length of 10 m from the first would hide the
    // 0 of the second.
    for (const Case& c : {Case{false, 10.0f}, Case{true, 0.0f}}) {
        Objective o(R"(Key="JUMP" JumpHeight="1" JumpLength="1")");
        CareerStageStats stats;
        Add(stats, o.record);
        Car car;
        car.At(0.0f);
        stats.Step(kDt, car.vehicle, 900.0f, false);
        car.Ground(false); // take-off
        stats.Step(kDt, car.vehicle, 890.0f, false);
        car.At(10.0f);
        car.Ground(false);
        // The fall-off is passed for this one frame and the landing frame passes false again, so
        // the jump has to remember it until it ends.
        stats.Step(kDt, car.vehicle, 880.0f, c.fallsOff);
        car.Ground(true);
        stats.Step(kDt, car.vehicle, 870.0f, false);
        EXPECT_FLOAT_EQ(Value(stats, "JUMP", CareerStatKind::JumpHeight), 2.0f) << c.fallsOff;
        EXPECT_FLOAT_EQ(Value(stats, "JUMP", CareerStatKind::JumpLength), c.length) << c.fallsOff;
    }
}

TEST(CareerStageStats, LeavingTheStretchInTheAirEndsTheJumpThere)
{
    Objective o(R"(Key="JUMP" JumpLength="1")", "<SpecificSplineStartPosition>500</SpecificSplineStartPosition>");
    CareerStageStats stats;
    Add(stats, o.record);
    Car car;
    car.At(0.0f);
    stats.Step(kDt, car.vehicle, 600.0f);
    car.Ground(false);
    stats.Step(kDt, car.vehicle, 550.0f);
    car.At(30.0f);
    car.Ground(false);
    // With 450 left the car is below the start of 500, and the jump closes at x = 30. The landing
    // at x = 60 comes too late to lengthen it.
    stats.Step(kDt, car.vehicle, 450.0f); // out of the stretch, still flying
    car.At(60.0f);
    car.Ground(true);
    stats.Step(kDt, car.vehicle, 400.0f);
    EXPECT_FLOAT_EQ(Value(stats, "JUMP", CareerStatKind::JumpLength), 30.0f);
}

TEST(CareerStageStats, TimesAddUpAndLengthsKeepTheBestSingleUse)
{
    Objective o(R"(Key="A" DriftTimeSeconds="1" DriftLength="1" HandBrakeTimeSeconds="1" HandBrakeLength="1")");
    CareerStageStats stats;
    Add(stats, o.record);
    Car car;
    // Lengths come from the positions, not from this speed: 10 m/s over half a second would be 5 m
    // a step, while the car is moved 1 m.
    car.vehicle.m_fSpeed = 10.0f;
    // Two uses: 4 m then 2 m, each a drift with the handbrake held.
    float x = 0.0f;
    for (int steps : {4, 2}) {
        car.vehicle.m_cosDriftAngle = 0.5f;
        car.vehicle.m_sInput.cRearBrake = 255;
        // The first use starts at x = 0 and is closed by the step at x = 5, a length of 5. The
        // second runs from 10 to 13, a length of 3. Added up they would give 8, so the expected 5
        // shows that only the best one is kept.
        for (int i = 0; i <= steps; ++i) {
            car.At(x);
            stats.Step(kDt, car.vehicle, 900.0f);
            x += 1.0f;
        }
        // Drift and handbrake end together here, and it takes one more step for the statistics to
        // see it and close both uses.
        car.vehicle.m_cosDriftAngle = 1.0f;
        car.vehicle.m_sInput.cRearBrake = 0;
        car.At(x);
        stats.Step(kDt, car.vehicle, 900.0f);
        x += 5.0f;
    }
    EXPECT_FLOAT_EQ(Value(stats, "A", CareerStatKind::DriftLength), 5.0f) << "the longer drift";
    EXPECT_FLOAT_EQ(Value(stats, "A", CareerStatKind::HandBrakeLength), 5.0f);
    // Each use lasts its steps plus the closing one: 5 and 3 half-seconds.
    EXPECT_FLOAT_EQ(Value(stats, "A", CareerStatKind::DriftTime), 4.0f);
    EXPECT_FLOAT_EQ(Value(stats, "A", CareerStatKind::HandBrakeTime), 4.0f);
}

TEST(CareerStageStats, AResetKeepsADriftInProgress)
{
    Objective o(R"(Key="A" DriftLength="1")");
    CareerStageStats stats;
    Add(stats, o.record);
    Car car;
    car.vehicle.m_fSpeed = 10.0f;
    car.vehicle.m_cosDriftAngle = 0.5f;
    car.At(0.0f);
    stats.Step(kDt, car.vehicle, 900.0f);
    car.At(3.0f);
    stats.Step(kDt, car.vehicle, 900.0f);
    // The reset puts the stored length back to -1 but leaves the starting point of the running
    // drift at x = 0. The drift closed at x = 5 therefore measures 5, not the 2 covered since the
    // reset.
    stats.OnStatsReset();
    EXPECT_FLOAT_EQ(Value(stats, "A", CareerStatKind::DriftLength), -1.0f);
    car.At(5.0f);
    stats.Step(kDt, car.vehicle, 900.0f);
    car.vehicle.m_cosDriftAngle = 1.0f;
    stats.Step(kDt, car.vehicle, 900.0f);
    EXPECT_FLOAT_EQ(Value(stats, "A", CareerStatKind::DriftLength), 5.0f) << "measured from before the reset";
}

TEST(CareerStageStats, AnObjectiveIsTrackedOnceAndOnlyWhenItsKeysMatch)
{
    Objective a(R"(Key="A" MaximumSpeed="1" StageKey="TRACK_A" RallyKey="RALLY")");
    Objective wrongStage(R"(Key="B" MaximumSpeed="1" StageKey="TRACK_B")");
    Objective rally(R"(Key="C" Context="Rally" MaximumSpeed="1")");
    Objective nothing(R"(Key="D")");
    CareerStageStats stats;
    Add(stats, a.record);
    Add(stats, a.record);
    Add(stats, wrongStage.record);
    Add(stats, rally.record);
    Add(stats, nothing.record);
    ASSERT_EQ(stats.GetTrackedCount(), 2u) << "a repeated key and a wrong stage add nothing";
    // A's maximum speed is the only statistic among the two, so an objective can be tracked
    // without measuring anything.
    EXPECT_EQ(stats.GetTracked(0)->m_pStats->Count() + stats.GetTracked(1)->m_pStats->Count(), 1u);
    // The order is that of the 64-bit hashes, which need not follow the names or the order in
    // which objectives were added.
    EXPECT_LT(stats.GetTracked(0)->m_oKey.Get64(), stats.GetTracked(1)->m_oKey.Get64()) << "kept in key order";
    stats.Clear();
    EXPECT_EQ(stats.GetTrackedCount(), 0u);
    EXPECT_EQ(stats.FindStat(CObjectId("A"), CareerStageStats::ObjectiveStat::kType), nullptr);
}

TEST(CareerStageStats, WithoutAPlayerCarNothingIsStepped)
{
    Objective o(R"(Key="A" MaximumSpeed="1")");
    CareerStageStats stats;
    Add(stats, o.record);
    // Without a car the update leaves the values alone, so the maximum is still its starting -1.
    stats.Update(kDt, nullptr, nullptr);
    EXPECT_FLOAT_EQ(Value(stats, "A", CareerStatKind::MaximumSpeed), -1.0f);
    EXPECT_EQ(stats.FindStat(CObjectId("A"), CareerStageStats::ObjectiveStat::kType), nullptr)
        << "only the exact class answers";
}

TEST(CareerStageStats, RaceNoticesCopyGreenSectorsAndRewindFromTheRegisteredStatistics)
{
    CareerStageStats stats;
    // The notice looks the statistics up in the registry when it arrives, and finding none is no
    // error: the count simply stays 0.
    stats.OnRaceNotice(0, 0, 0, nullptr);
    EXPECT_EQ(stats.m_uGreenSectors, 0u) << "no statistics registered";
    GameStats::StatsContainer container;
    dblib::GetGameStatsRegistry()->Register("GameStats_StatsContainer", &container,
                                            GameStats::StatsContainer::GetMetaClass());
    container.Race.GreenSectors = 5;
    // The number of rewinds is reduced to a flag, so 2 becomes true.
    container.Race.UsedRewind = 2;
    stats.OnRaceNotice(0, 0, 0, nullptr);
    // The registry is shared by the whole program and holds the address of a local object, which
    // has to be taken out before the test ends. The values checked next are copies and do not need
    // the container any more.
    dblib::GetGameStatsRegistry()->Unregister(&container, GameStats::StatsContainer::GetMetaClass());
    EXPECT_EQ(stats.m_uGreenSectors, 5u);
    EXPECT_TRUE(stats.m_bRewindUsed);
    stats.OnStatsReset();
    EXPECT_EQ(stats.m_uGreenSectors, 0u);
    EXPECT_FALSE(stats.m_bRewindUsed);
}

} // namespace careerstagestatstest
