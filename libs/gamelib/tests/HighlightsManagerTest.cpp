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
