// The track graphics entries: found by track id over the packages in order, counted and
// indexed across them, dropped with their package, and replaced by a test run's stand-in.
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"

#include <string>

#include <gtest/gtest.h>

#include "libs/genericlib/Memory.h"

namespace {

CTrackGfxZun* Track(const char* id, const char* scene)
{
    auto* t = MemNew<CTrackGfxZun>();
    t->m_id = ZUN::CObjectId(id);
    t->m_szId = id;
    t->m_szSceneFile = scene;
    return t;
}

} // namespace

TEST(TrackGfxZunMng, TracksAreFoundByIdInPackageOrderAndGoWithTheirPackage)
{
    CTrackGfxZunMng tracks;
    const ZUN::CObjectId base("DEFAULT_CONTENT"), pack("ExtraTracks");
    tracks.AddTrack(base, Track("Forest", "Data\\Tracks\\Forest\\Forest.scn"));
    tracks.AddTrack(pack, Track("Coast", "Data\\Tracks\\Coast\\Coast.scn"));
    tracks.AddTrack(pack, Track("Forest", "Data\\Tracks\\Forest2\\Forest.scn"));
    tracks.AddTrack(base, Track("Desert", "Data\\Tracks\\Desert\\Desert.scn"));

    const CTrackGfxZun* forest = tracks.FindTrackGfx(ZUN::CObjectId("Forest"));
    ASSERT_NE(forest, nullptr);
    EXPECT_EQ(forest->m_szSceneFile, "Data\\Tracks\\Forest\\Forest.scn") << "the first package's entry";
    EXPECT_EQ(tracks.FindTrackGfx(ZUN::CObjectId("Moon")), nullptr);

    ASSERT_EQ(tracks.GetTrackCount(), 4u);
    const char* order[] = {"Forest", "Desert", "Coast", "Forest"};
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_NE(tracks.GetTrackAt(i), nullptr);
        EXPECT_EQ(tracks.GetTrackAt(i)->m_szId, order[i]) << i;
    }
    EXPECT_EQ(tracks.GetTrackAt(4), nullptr);

    tracks.UnloadPackage(base);
    EXPECT_EQ(tracks.GetTrackCount(), 2u);
    forest = tracks.FindTrackGfx(ZUN::CObjectId("Forest"));
    ASSERT_NE(forest, nullptr);
    EXPECT_EQ(forest->m_szSceneFile, "Data\\Tracks\\Forest2\\Forest.scn");
    tracks.UnloadPackage(ZUN::CObjectId("Nothing"));
    EXPECT_EQ(tracks.GetTrackCount(), 2u);
}

// A test run's stand-in: the tracks it replaces are found as its entry; a track it does not
// replace, one without graphics of its own and the stand-in itself are found as they are; an
// empty stand-in sets none.
TEST(TrackGfxZunMng, AStandInReplacesTheTracksItNamesOnly)
{
    CTrackGfxZunMng tracks;
    const ZUN::CObjectId base("DEFAULT_CONTENT");
    tracks.AddTrack(base, Track("Hill", "Data\\Tracks\\Hill\\Hill.scn"));
    tracks.AddTrack(base, Track("Loop", "Data\\Tracks\\Loop\\Loop.scn"));
    tracks.AddTrack(base, Track("Straight", "Data\\Tracks\\Straight\\Straight.scn"));
    const auto scene = [&](const char* id) -> std::string {
        const CTrackGfxZun* t = tracks.FindTrackGfx(ZUN::CObjectId(id));
        return t ? std::string(t->m_szSceneFile) : std::string("none");
    };
    const auto roads = [](const ZUN::CObjectId& id) { return id != ZUN::CObjectId("Loop"); };

    tracks.SetStandIn(ZUN::CObjectId("Straight"), roads);
    EXPECT_EQ(tracks.GetStandIn(), ZUN::CObjectId("Straight"));
    const struct {
        const char* id;
        const char* scene;
    } cases[] = {{"Hill", "Data\\Tracks\\Straight\\Straight.scn"},
                 {"Loop", "Data\\Tracks\\Loop\\Loop.scn"},
                 {"Straight", "Data\\Tracks\\Straight\\Straight.scn"},
                 {"Moon", "none"}};
    for (const auto& c : cases) EXPECT_EQ(scene(c.id), c.scene) << c.id;

    tracks.SetStandIn(ZUN::CObjectId(""), roads);
    EXPECT_TRUE(tracks.GetStandIn().IsEmpty());
    EXPECT_EQ(scene("Hill"), "Data\\Tracks\\Hill\\Hill.scn");
    // A stand-in with no graphics of its own leaves every track its own.
    tracks.SetStandIn(ZUN::CObjectId("Moon"), roads);
    EXPECT_EQ(scene("Hill"), "Data\\Tracks\\Hill\\Hill.scn");
}

// A stand-in named by an entry's id (its files' folder, as the database's stand-in takes the
// stage's map from) replaces the tracks as one named by the entry's key: "ForestStage" stands
// for the entry keyed "TRACK_FOREST"; a key wins over another entry's id.
TEST(TrackGfxZunMng, AStandInNamedByTheEntrysIdReplacesTheTracksAsByItsKey)
{
    CTrackGfxZunMng tracks;
    const ZUN::CObjectId base("DEFAULT_CONTENT");
    CTrackGfxZun* forest = Track("TRACK_FOREST", "Data\\Tracks\\ForestStage\\ForestStage.scn");
    forest->m_szId = "ForestStage";
    tracks.AddTrack(base, forest);
    CTrackGfxZun* mixed = Track("TRACK_MIXED", "Data\\Tracks\\MixedStage\\MixedStage.scn");
    mixed->m_szId = "MixedStage";
    tracks.AddTrack(base, mixed);
    CTrackGfxZun* odd = Track("MixedStage", "Data\\Tracks\\Odd\\Odd.scn");
    tracks.AddTrack(base, odd);
    const auto roads = [](const ZUN::CObjectId&) { return true; };
    const auto scene = [&](const char* key) -> std::string {
        const CTrackGfxZun* t = tracks.FindTrackGfx(ZUN::CObjectId(key));
        return t ? std::string(t->m_szSceneFile) : std::string("none");
    };
    tracks.SetStandIn(ZUN::CObjectId("ForestStage"), roads);
    EXPECT_EQ(scene("TRACK_MIXED"), "Data\\Tracks\\ForestStage\\ForestStage.scn") << "by the entry's id";
    EXPECT_EQ(scene("TRACK_FOREST"), "Data\\Tracks\\ForestStage\\ForestStage.scn");
    tracks.SetStandIn(ZUN::CObjectId("MixedStage"), roads);
    EXPECT_EQ(scene("TRACK_FOREST"), "Data\\Tracks\\Odd\\Odd.scn") << "the key before another entry's id";
}
