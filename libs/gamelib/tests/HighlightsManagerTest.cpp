// The race's highlights: which moments are kept, which push out others, the replay marks
// they take and give back, and their playback order.
#include <gtest/gtest.h>

#include <vector>

#include "libs/gamelib/HighlightsManager.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace {

// A replay that hands out marks 1, 2, 3 ... and notes what is given back and sought.
class ScriptedReplay : public HighlightsManager::Replay {
public:
    int32_t MakeMarker(float time) override { return time < 0.0f ? 0 : ++made; }
    void ReleaseMarker(int32_t marker) override { released.push_back(marker); }
    void SeekToMarker(int32_t marker) override { sought.push_back(marker); }
    int32_t made = 0;
    std::vector<int32_t> released, sought;
};

HighlightEvent Event(float start, int score, float distance, float duration = 5.0f)
{
    HighlightEvent e;
    e.StartTime = start;
    e.Score = score;
    e.DistanceFromEnd = distance;
    e.Duration = duration;
    return e;
}

std::vector<int> Scores(const HighlightsManager& m)
{
    std::vector<int> out;
    for (int i = 0; i < m.GetCount(); ++i) out.push_back(m.GetEvent(i).Score);
    return out;
}

TEST(HighlightsManager, WhichMomentsAreKept)
{
    struct Case {
        const char* what;
        std::vector<HighlightEvent> events;
        std::vector<int> kept;
    } cases[] = {
        {"far apart in time and track", {Event(1, 10, 1000), Event(20, 5, 900)}, {10, 5}},
        {"the same start time as the latest is dropped", {Event(1, 10, 1000), Event(1, 50, 500)}, {10}},
        {"an earlier start is dropped", {Event(10, 10, 1000), Event(5, 50, 500)}, {10}},
        {"50 m apart within one duration: the better kept", {Event(1, 10, 1000), Event(3, 20, 950)}, {20}},
        {"50 m apart within one duration: the weaker dropped", {Event(1, 20, 1000), Event(3, 10, 950)}, {20}},
        {"within the duration but 150 m apart: both", {Event(1, 10, 1000), Event(3, 20, 850)}, {10, 20}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ScriptedReplay replay;
        HighlightsManager m;
        m.SetReplay(&replay);
        for (const HighlightEvent& e : k.events) m.AddEvent(e);
        EXPECT_EQ(Scores(m), k.kept);
    }
}

TEST(HighlightsManager, TheSixteenthReplacesTheLowestOnlyWhenHigher)
{
    ScriptedReplay replay;
    HighlightsManager m;
    m.SetReplay(&replay);
    // 15 moments far apart, scores 20, 21, ... except the sixth, 3.
    for (int i = 0; i < 15; ++i) m.AddEvent(Event(10.0f * float(i + 1), i == 5 ? 3 : 20 + i, 5000.0f - 200.0f * float(i)));
    ASSERT_EQ(m.GetCount(), 15);
    const std::vector<int> before = Scores(m);
    m.AddEvent(Event(200.0f, 2, 10.0f));
    EXPECT_EQ(Scores(m), before) << "a weaker sixteenth is not kept";
    EXPECT_EQ(replay.made, 15) << "nor given a mark";
    m.AddEvent(Event(210.0f, 4, 10.0f));
    ASSERT_EQ(m.GetCount(), 15);
    EXPECT_EQ(m.GetEvent(14).Score, 4) << "appended last";
    EXPECT_EQ(m.GetEvent(5).Score, 26) << "the lowest (3) went, the later ones moved down";
    EXPECT_EQ(replay.released, std::vector<int32_t>{6}) << "its mark is given back";
    EXPECT_EQ(m.GetEvent(14).MarkerId, replay.made);
}

TEST(HighlightsManager, WithoutAReplayNothingIsKept)
{
    HighlightsManager m;
    m.AddEvent(Event(1, 10, 1000));
    EXPECT_EQ(m.GetCount(), 0);
}

TEST(HighlightsManager, PlaybackMovesOnAtTheEndOfEachMoment)
{
    ScriptedReplay replay;
    HighlightsManager m;
    m.SetReplay(&replay);
    m.AddEvent(Event(10, 10, 1000, 5));
    m.AddEvent(Event(30, 10, 500, 5));
    m.StartPlayback();
    EXPECT_EQ(replay.sought, std::vector<int32_t>{1});
    m.UpdatePlayback(14.0f);
    EXPECT_EQ(m.GetPlayHighlightCounter(), 0);
    m.UpdatePlayback(15.5f);
    EXPECT_EQ(m.GetPlayHighlightCounter(), 1);
    EXPECT_EQ(replay.sought, (std::vector<int32_t>{1, 2}));
    m.UpdatePlayback(40.0f);
    m.UpdatePlayback(50.0f);
    EXPECT_EQ(m.GetPlayHighlightCounter(), 2);
    EXPECT_EQ(replay.sought.size(), 2u) << "nothing after the last";
}

TEST(HighlightsManager, ThePlayManagersIsPublishedAndClearedAtEachReset)
{
    ScriptedReplay replay;
    CXR_PlayManager play;
    const ZUN::RegistryBinding* b = GetGlobalMetadataRegistry()->Find("HighlightsManager");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->pObject, &play.GetHighlights());
    play.GetHighlights().SetReplay(&replay);
    play.GetHighlights().AddEvent(Event(1, 10, 1000));
    ASSERT_EQ(play.GetHighlights().GetCount(), 1);
    play.Reset();
    EXPECT_EQ(play.GetHighlights().GetCount(), 0);
}

} // namespace

// The detector: what each vehicle's moments become.
#include "PlayTestSupport.h"
#include "libs/gamelib/HighlightsDetector.h"
#include "libs/gamelib/TrickPerformer.h"
#include "libs/physics/VehicleElement.h"

namespace RaceTest {
namespace {

// n cars on a 400 m stage at the given heights, a detector each, the race running (state
// type 3) with a replay that gives marks.
struct DetectorRig : PlayRig {
    DetectorRig(const std::vector<float>& at, bool running = true) : PlayRig(int(at.size()))
    {
        DrawStage(play->EditTrackSpline(0), 400.0f);
        play->UpdateSplineRecords();
        for (size_t i = 0; i < at.size(); ++i) Place(int(i), {0.0f, 0.0f, at[i]});
        params.LapBonus = 0;
        params.HumanBonus = 0;
        params.JumpMultiScore = 40;
        params.OvertakesScore = 60;
        params.OvertakesMultiScore = 70;
        play->AddPlayElement(params);
        play->StartRace();
        play->GetHighlights().SetReplay(&replay);
        if (running) race.SetStateType(3);
    }
    std::vector<int> Types() const
    {
        std::vector<int> out;
        for (int i = 0; i < play->GetHighlights().GetCount(); ++i) out.push_back(play->GetHighlights().GetEvent(i).Type);
        return out;
    }
    HighlightsDetector::Params params;
    ScriptedReplay replay;
};

TEST(HighlightsDetector, AJumpWithThePackNeedsFourAirborneWithinFiveMetres)
{
    // Cars that are not built have no wheel on the ground: all of them are in the air. The
    // detector of the last car (at 10 m) counts those up to 5 m ahead of it, itself included.
    struct Case {
        std::vector<float> at;
        bool jump;
    } cases[] = {
        {{13.0f, 14.0f, 30.0f, 10.0f}, false},      // three in the window
        {{13.0f, 14.0f, 12.0f, 10.0f}, true},       // four
        {{13.0f, 14.0f, 15.5f, 10.0f}, false},      // the third one 5.5 m ahead
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.at[2]);
        DetectorRig rig(k.at);
        // Nobody human: no start moment, which would come later in the same step.
        rig.settings.Partecipant[0]->Flags = 0;
        rig.clock = 20.0f;
        rig.Step();
        int jumps = 0;
        for (int i = 0; i < rig.play->GetHighlights().GetCount(); ++i) {
            const HighlightEvent& e = rig.play->GetHighlights().GetEvent(i);
            if (e.Type == HighlightsDetector::kJump && e.VehicleIndex_Target == 3) ++jumps;
        }
        EXPECT_EQ(jumps, k.jump ? 1 : 0);
    }
}

TEST(HighlightsDetector, PlacesGainedCountOnceHeldTwoSecondsAndNotAtTheStart)
{
    struct Case {
        const char* what;
        float clock;
        float passTo; // where the last car goes
        std::vector<int> types;
    } cases[] = {
        {"one place, held", 20.0f, 35.0f, {HighlightsDetector::kOvertake}},
        {"three places at once", 20.0f, 60.0f, {HighlightsDetector::kMultipleOvertakes}},
        {"in the first 10 s", 5.0f, 60.0f, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Far apart, so that no jump is seen; the last car passes one or three others.
        DetectorRig rig({50.0f, 40.0f, 30.0f, 10.0f});
        rig.clock = k.clock;
        rig.Step();
        rig.replay.made = 0;
        rig.play->GetHighlights().Clear();
        rig.Place(3, {0.0f, 0.0f, k.passTo});
        for (int i = 0; i < 40; ++i) rig.Step(0.04f); // 1.6 s: not yet
        EXPECT_TRUE(rig.Types().empty());
        for (int i = 0; i < 20; ++i) rig.Step(0.04f); // 2.4 s
        EXPECT_EQ(rig.Types(), k.types);
    }
}

// A bike's trick element as the detector sees it: whether a container is attached and
// whether its trick is being performed (the race's tricks set both).
struct TrickElementStandIn : Physics::VehicleElement, TrickPerformer {
    bool HasTrickContainer() const override { return container; }
    bool IsPerformingTrick() const override { return performing; }
    bool container = true;
    bool performing = false;
};

TEST(HighlightsDetector, ATrickIsAMomentWhenItBeginsAndOnlyWithItsContainer)
{
    // Far apart: nobody jumps with the pack; nobody human: no start moment.
    DetectorRig rig({50.0f, 40.0f, 30.0f, 10.0f});
    rig.settings.Partecipant[0]->Flags = 0;
    rig.params.TricksScore = 30;
    auto* tricks = MemNew<TrickElementStandIn>();
    rig.Physics(2).GetElements().PushBack(tricks); // the vehicle owns it
    rig.clock = 20.0f;
    const auto tricksSeen = [&rig] {
        int n = 0;
        for (int i = 0; i < rig.play->GetHighlights().GetCount(); ++i) {
            const HighlightEvent& e = rig.play->GetHighlights().GetEvent(i);
            if (e.Type == HighlightsDetector::kTricks) {
                EXPECT_EQ(e.VehicleIndex_Target, 2);
                ++n;
            }
        }
        return n;
    };
    struct Stage {
        const char* what;
        bool container, performing;
        int seen; // trick moments stored after the stage's steps
    } stages[] = {
        {"no trick yet", true, false, 0},
        {"a trick begins", true, true, 1},
        {"the same trick goes on", true, true, 1},
        {"the trick is over", true, false, 1},
        {"the next trick begins", true, true, 2},
        {"without its container nothing changes", false, false, 2},
        {"the trick still counted as going on", true, true, 2},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.what);
        tricks->container = stage.container;
        tricks->performing = stage.performing;
        // Far enough apart in time and along the stage not to overlap the last moment.
        for (int i = 0; i < 200; ++i) rig.Step(0.04f);
        EXPECT_EQ(tricksSeen(), stage.seen);
    }
}

TEST(HighlightsDetector, NothingIsSeenOutsideTheRunningRace)
{
    DetectorRig rig({13.0f, 14.0f, 12.0f, 10.0f}, false);
    rig.clock = 20.0f;
    rig.Step();
    EXPECT_TRUE(rig.Types().empty());
    rig.race.SetStateType(2);
    rig.Step();
    EXPECT_TRUE(rig.Types().empty());
    rig.race.SetStateType(4);
    rig.Step();
    EXPECT_FALSE(rig.Types().empty());
}

} // namespace
} // namespace RaceTest
